/*
 * Checks the performance data of both models: the parameter lists, the byte layout of the common
 * and part blocks, the addresses and sizes of a performance and its bank, the patch name lists and
 * the bundled initial files. The tests take their objects from the library's getters, and models()
 * pairs those of each model with the sizes expected of them, so one loop covers both. Bodies made
 * of seeded bytes, or read from a resource, go through fileData() and bodyData() and have to come
 * back equal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80PerfTests {

using namespace zv;
using namespace Velkor::JV80;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Hands back a reference into the list, so the list has to outlive the result. A path that isn't
// there throws, which fails the running test with the path in its message.
const Parm& find(const Parms& list, const char* path) {
  for (const auto& p : list) {
    if (p.path == at(path)) return p;
  }
  throw std::runtime_error(std::string("no parameter ") + path);
}

// Seeds count up from block to block, so a start of 70 gives the nine blocks 70 to 78. Two blocks
// swapped on the way back would then differ from what was sent.
MultiBody seededPerf(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // The name goes in after the loop, because the random bytes for the common block would overwrite
  // it.
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

Bytes resource(const std::string& name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error("no resource " + name);
  return Bytes(bytes->begin(), bytes->end());
}

void expectInsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body, const std::string& where) {
  for (const auto& entry : werk.map()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto value = truss.getValue(body.at(entry.path), path);
      // Stops before an empty optional is dereferenced below. The stop leaves this helper, not the
      // calling test, which goes on with its next step.
      ASSERT_TRUE(value) << where << " " << path.stringPath();
      EXPECT_TRUE(*value >= p.span.range().lo && *value <= p.span.range().hi) << where << " " << entry.path.stringPath() << path.stringPath();
      if (p.span.isOptions()) {
        // Option keys can have gaps, so a value inside the range may still have no text.
        EXPECT_TRUE(p.span.options().count(*value)) << where << " " << path.stringPath();
      }
    }
  }
}

// Holds references to what the getters return, so those objects have to live longer than the list
// of models. The sizes are written out as numbers, since sizes computed from the werks would only
// compare the code with itself.
struct Model {
  std::string name;
  const MultiWerkRef& perf;
  const MultiBankWerkRef& bank;
  int partSize, fileSize, bankSize;
};

std::vector<Model> models() {
  // A message adds 11 bytes to its data. For jv80 that is 31 common bytes, 8 parts of 34 and 9
  // times 11: 31 + 272 + 99 = 402, and 16 performances make 6432. With parts of 35 bytes it is 410
  // and 6560.
  return {{"jv80", jv80PerfWerk(), jv80PerfBankWerk(), 34, 402, 6432}, {"jv880", jv880PerfWerk(), jv880PerfBankWerk(), 35, 410, 6560}};
}

}  // namespace

TEST(JV80PerfCommon, NineteenParametersANameAndEightVoiceReserves) {
  const auto& parms = jv80PerfCommonParms();
  ASSERT_EQ(parms.size(), 19u);
  std::set<int> bytes;
  // insert() reports false for a byte already taken. With 19 distinct bytes between 12 and 30,
  // none in that stretch is left without a parameter.
  for (const auto& p : parms) EXPECT_TRUE(bytes.insert(*p.b).second) << p.path.stringPath();
  EXPECT_EQ(*bytes.begin(), 12);
  EXPECT_EQ(*bytes.rbegin(), 30);
  for (int n = 0; n < 8; ++n) {
    // The list runs in byte order from 12, so index 11 sits at byte 23 and the eight reserves end
    // the block at byte 30.
    const auto& reserve = parms[static_cast<std::size_t>(11 + n)];
    EXPECT_EQ(reserve.path, (SynthPath{sp::part, sp::i(n), sp::voice, sp::reserve}));
    EXPECT_EQ(reserve.b, 23 + n);
    EXPECT_EQ(reserve.span.range(), (IntRange{0, 28}));
  }
  EXPECT_EQ(find(parms, "reverb/type").span.options().at(7), "Pan Delay");
  EXPECT_EQ(find(parms, "chorus/out/assign").span.options().at(1), "Reverb");

  const auto& truss = *jv80PerfCommonWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 31u);
  // Nine characters are padded with three spaces to the twelve of the name field. The thirteen of
  // the next name are cut to twelve, and byte 12, the first parameter, must stay 0.
  truss.setName(body, "Split Kit");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Split Kit   ");
  truss.setName(body, "Thirteen Char");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Thirteen Cha");
  EXPECT_EQ(body[12], 0);
}

TEST(JV80PerfPart, ThirtyParametersWithTheirNibblePairs) {
  for (const auto* list : {&jv80PerfPartParms(), &jv880PerfPartParms()}) {
    std::set<int> bytes;
    for (const auto& p : *list) {
      std::vector<int> own{*p.b};
      // A packed parameter owns its own byte and the one after it. Four such pairs explain how 30
      // parameters fill 34 bytes.
      if (p.packIso) own.push_back(*p.b + 1);
      for (int b : own) EXPECT_TRUE(bytes.insert(b).second) << "byte " << b << " " << p.path.stringPath();
    }
    // The model is told by the list's address, so the getter has to return the same object on
    // every call.
    const int size = list == &jv80PerfPartParms() ? 34 : 35;
    EXPECT_EQ(static_cast<int>(bytes.size()), size);
    EXPECT_EQ(*bytes.rbegin(), size - 1);
  }
  EXPECT_EQ(jv80PerfPartParms().size(), 30u);
  ASSERT_EQ(jv880PerfPartParms().size(), 31u);
  const auto& out = jv880PerfPartParms().back();
  EXPECT_EQ(out.path, at("out/assign"));
  EXPECT_EQ(out.span.options(), (OptionMap{{0, "Main"}, {1, "Sub"}, {2, "Patch"}}));

  const auto& truss = *jv880PerfPartWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 35u);
  // A value and the two bytes it is stored in, high nibble first: 200 is 0xC8, so byte 23 gets
  // 0x0C and byte 24 gets 0x08. MIDI data bytes end at 127, which is why larger values are split.
  struct Stored {
    const char* path;
    int value;
    std::size_t b;
    std::uint8_t hi, lo;
  };
  const Stored table[] = {
      {"patch/number", 200, 23, 0x0C, 0x08}, {"patch/number", 255, 23, 0x0F, 0x0F}, {"send/pgmChange", 128, 2, 0x08, 0x00},
      {"send/volume", 128, 4, 0x08, 0x00},   {"send/pan", 128, 6, 0x08, 0x00},      {"send/pan", 0, 6, 0x00, 0x00},
  };
  // The rows share one body, so order counts: send/pan is set to 128 and then to 0, which shows
  // that the earlier nibbles are cleared.
  for (const auto& row : table) {
    truss.setValue(body, at(row.path), row.value);
    EXPECT_EQ(body[row.b], row.hi) << row.path << " " << row.value;
    EXPECT_EQ(body[row.b + 1], row.lo) << row.path << " " << row.value;
    EXPECT_EQ(truss.getValue(body, at(row.path)), row.value) << row.path;
  }
  EXPECT_EQ(find(jv80PerfPartParms(), "patch/number").span.range(), (IntRange{0, 255}));
  const auto& transpose = find(jv80PerfPartParms(), "int/key/transpose").span;
  // The display offset is -64, so the stored 28 to 100 reads as -36 to 36.
  EXPECT_EQ(28 + transpose.dispOff(), -36);
  EXPECT_EQ(transpose.range(), (IntRange{28, 100}));
  EXPECT_EQ(find(jv80PerfPartParms(), "send/velo/sens").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(find(jv80PerfPartParms(), "send/velo/sens").span.dispOff(), 0);
  EXPECT_EQ(find(jv80PerfPartParms(), "channel").span.dispOff(), 1);

  // The same 34 bytes mean the same on both models.
  Bytes jv880Body = velkorSeededBytes(35, 3);
  // The byte left off is the last one, which belongs to out/assign, so the offsets of the shared
  // parameters don't move.
  const Bytes jv80Body(jv880Body.begin(), jv880Body.begin() + 34);
  for (const auto& p : jv80PerfPartParms()) {
    EXPECT_EQ(jv80PerfPartWerk()->truss()->getValue(jv80Body, p.path), truss.getValue(jv880Body, p.path)) << p.path.stringPath();
  }
}

TEST(JV80Perf, AddressesAndSizesOfPerformanceAndBank) {
  for (const auto& m : models()) {
    const auto& werk = *m.perf;
    ASSERT_EQ(werk.map().size(), 9u);
    EXPECT_EQ(werk.start(), VelkorAddress(0x00001000));
    // Parts lie 0x100 apart: part 0 at offset 0x800, part 7 at 0xF00.
    EXPECT_EQ(werk.start() + werk.dict().at({sp::part, sp::i(0)}).address, VelkorAddress(0x00001800));
    EXPECT_EQ(werk.start() + werk.dict().at({sp::part, sp::i(7)}).address, VelkorAddress(0x00001F00));
    EXPECT_EQ(werk.truss()->fileDataCount(), m.fileSize) << m.name;

    const MultiBody body = seededPerf(werk, 70, "Seeded Perf");
    const Bytes file = werk.truss()->fileData(body);
    ASSERT_EQ(static_cast<int>(file.size()), m.fileSize);
    EXPECT_EQ(SysexParser::midiMessages(file).size(), 9u);
    EXPECT_EQ(werk.truss()->bodyData(file), body) << m.name;
    EXPECT_EQ(werk.truss()->getName(body, {}), "Seeded Perf");

    const auto& bank = *m.bank;
    EXPECT_EQ(bank.start(), VelkorAddress(0x01001000));
    EXPECT_EQ(bank.truss()->fileDataCount(), m.bankSize) << m.name;
    MultiBankBody perfs;
    // Starts 20 apart keep the nine seeds of one performance clear of the next, 500 to 508 and
    // then 520 to 528, so a mixed-up slot is noticed.
    for (int k = 0; k < 16; ++k) perfs.push_back(seededPerf(werk, 500 + 20 * static_cast<std::uint32_t>(k), "Perf " + std::to_string(k)));
    const Bytes bankFile = bank.truss()->fileData(perfs);
    ASSERT_EQ(static_cast<int>(bankFile.size()), m.bankSize);
    const auto messages = SysexParser::midiMessages(bankFile);
    ASSERT_EQ(messages.size(), 144u);
    // Nine messages a performance put the common block of the last one at 15 * 9 = 135 and its
    // last part at 143. Performances lie 0x10000 apart.
    EXPECT_EQ(jv80SysexWerk().address(messages[135].bytes()), VelkorAddress(0x010F1000));
    EXPECT_EQ(jv80SysexWerk().address(messages[143].bytes()), VelkorAddress(0x010F1F00));
    EXPECT_EQ(bank.truss()->bodyData(bankFile), perfs) << m.name;
  }
}

TEST(JV80Perf, PatchNames) {
  EXPECT_EQ(jv80PatchGroupOptions(), (OptionMap{{0, "Internal"}, {1, "Card"}, {2, "Preset-A"}, {3, "Preset-B"}}));
  ASSERT_EQ(jv80CardPatchOptions().size(), 64u);
  EXPECT_EQ(jv80CardPatchOptions().at(0), "1");
  EXPECT_EQ(jv80CardPatchOptions().at(63), "64");
  ASSERT_EQ(jv80PresetAPatchOptions().size(), 64u);
  ASSERT_EQ(jv80PresetBPatchOptions().size(), 64u);
  EXPECT_EQ(jv80PresetAPatchOptions().at(2), "3: Mellow Piano");
  EXPECT_EQ(jv80PresetBPatchOptions().at(14), "15: JP-  8 Strings");
  EXPECT_EQ(jv80PresetBPatchOptions().at(31), "32: Brass Swell\u00B7");
  EXPECT_EQ(jv80PresetBPatchOptions().at(63), "64: Analog Seq");
  for (const auto* list : {&jv80PresetAPatchOptions(), &jv80PresetBPatchOptions()}) {
    // rfind() from position 0 tests the beginning of the text: keys count from 0 and the shown
    // numbers from 1, so key 2 starts with "3: ".
    for (const auto& [value, text] : *list) EXPECT_EQ(text.rfind(std::to_string(value + 1) + ": ", 0), 0u) << text;
  }
}

TEST(JV80PerfInitialFiles, FoundInsideTheirSpansAndWrittenBackTheSame) {
  for (const auto& m : models()) {
    const Bytes data = resource(m.name + "-perf");
    ASSERT_EQ(static_cast<int>(data.size()), m.fileSize);
    const auto& truss = *m.perf->truss();
    const MultiBody body = truss.bodyData(data);
    expectInsideSpans(*m.perf, body, m.name);
    // The resource must be reproduced byte for byte, so the framing around the data is compared
    // too, not just the values.
    EXPECT_EQ(truss.fileData(body), data);
    EXPECT_EQ(truss.core.initBodyData, body);

    const Bytes bankData = resource(m.name + "-perf-bank");
    ASSERT_EQ(static_cast<int>(bankData.size()), m.bankSize);
    const auto& bankTruss = *m.bank->truss();
    const MultiBankBody perfs = bankTruss.bodyData(bankData);
    ASSERT_EQ(perfs.size(), 16u);
    for (const auto& perf : perfs) expectInsideSpans(*m.perf, perf, m.name + " bank");
    EXPECT_EQ(bankTruss.fileData(perfs), bankData);
    EXPECT_EQ(bankTruss.core.initBodyData, perfs);
  }
}

}  // namespace JV80PerfTests
