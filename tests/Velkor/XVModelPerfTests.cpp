/*
 * Tests the performance memory of the XV models: block maps and sizes, part parameters, menus of
 * patch groups, banks of 64 and randomizing. A table drives the checks that three models share;
 * the randomizing tests have their own tables because they add a fourth model with 32 parts.
 * Bodies come from seeded bytes for round trips through files and from the stored initial files
 * for checks against the parameter ranges. Random tests install a source for the length of a
 * scope, so the order of scopes decides which numbers a draw sees.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/Rsrc.h"
#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVModelPerfTests {

using namespace zv;
using namespace Velkor;
using XV::OptionMap;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// Expected numbers per model. entries counts the blocks of one performance, and thus its messages;
// size is the address distance to one past the last byte; fileSize is the written length; partSize
// is the byte count of one part.
struct Model {
  const char* name;
  const XV::MultiWerkRef* perf;
  const XV::MultiBankWerkRef* bank;
  std::size_t entries;
  std::int64_t size;
  std::size_t fileSize;
  int partSize;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Model> models() {
  // Sizes check each other: two more effects of 145 bytes, each with 12 bytes of message around
  // it, make 2055 - 1741 = 314, and sixteen parts longer by 16 bytes make 1741 - 1485 = 256.
  static const Model table[] = {
      {"XV-5050", &XV5050::perfWerk(), &XV5050::perfBankWerk(), 38, 0x2F31, 2055, 49},
      {"XV-2020", &XV2020::perfWerk(), &XV2020::perfBankWerk(), 36, 0x2F31, 1741, 49},
      {"XV-3080", &XV3080::perfWerk(), &XV3080::perfBankWerk(), 36, 0x2F21, 1485, 33},
  };
  return table;
}

std::string shown(const Parm& p, int v) {
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  // Held in a local so that the iterator into it remains valid for the lines below.
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

std::vector<std::string> texts(const OptionMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, name] : map) out.push_back(name);
  return out;
}

// Fills each block from its own seed, starting at the given one, so bodies stay unrelated only if
// callers space their seeds by at least the number of blocks.
MultiBody seededPerf(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  // The name is written after the random bytes, which would otherwise replace it.
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

// Lists each value outside its range or option table as text; an empty list means that the body
// fits the model.
std::vector<std::string> outsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body) {
  std::vector<std::string> out;
  for (const auto& [path, entry] : werk.dict()) {
    const auto& block = *entry.werk.truss();
    const auto found = body.find(path);
    if (found == body.end()) {
      // Without the block there are no bytes to check, so the loop reports it once and moves on.
      out.push_back(path.stringPath() + " missing");
      continue;
    }
    for (const auto& [parmPath, parm] : block.parms) {
      const int v = block.getValue(found->second, parmPath).value_or(-1);
      const IntRange range = parm.span.range();
      // Option tables can have holes, so the key itself must be present; lying between the lowest
      // and highest key is not enough. A value that cannot be read counts as -1.
      const bool inside = parm.span.isOptions() ? parm.span.options().contains(v) : v >= range.lo && v <= range.hi;
      if (!inside) out.push_back((path + parmPath).stringPath() + " = " + std::to_string(v));
    }
  }
  return out;
}

Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

}  // namespace

// A random performance of every model gives each part a patch its page can name (one of the
// user memory's 128: three random bank bytes mostly named no group, or a bank past the
// group's last), and the XV-5050's multi-effects B and C types they offer.
TEST(XVModelPerfRandomize, PartsPlayUserPatchesAndEffectsBAndCTheirOwnTypes) {
  // The source stays in place for all models of this test, so the draws of a later model depend on
  // how many numbers the earlier ones used.
  ScopedRandomSource source(zv::testing::seeded(26));
  const struct {
    const char* model;
    const XV::MultiWerkRef& werk;
    int parts;
  } perfs[] = {{"XV-2020", XV2020::perfWerk(), 16},
               {"XV-3080", XV3080::perfWerk(), 16},
               {"XV-5050", XV5050::perfWerk(), 16},
               {"XV-5080", XV::xv5080PerfWerk(), 32}};
  // The sets are new for each model, so one model's variety cannot cover for another's lack of it.
  for (const auto& perf : perfs) {
    std::set<int> numbers, effectTypes;
    for (int draw = 0; draw < 10; ++draw) {
      const auto values = perf.werk->truss()->randomize();
      for (int n = 0; n < perf.parts; ++n) {
        const SynthPath part{sp::part, sp::i(n)};
        const int msb = values[part + SynthPath{sp::bank, sp::hi}].value_or(-1);
        const int lsb = values[part + SynthPath{sp::bank, sp::lo}].value_or(-1);
        // The two bank bytes are only meaningful together, so they are checked by the group they
        // name and not one by one.
        ASSERT_EQ(XV::xvPartGroupPath(msb, lsb), (SynthPath{sp::int_, sp::user})) << perf.model << " part " << n;
        // In the user group an odd high byte means a patch and an even one a rhythm set.
        ASSERT_EQ(msb % 2, 1) << perf.model << " part " << n << " plays a rhythm set";
        const int number = values[part + SynthPath{sp::pgm, sp::number}].value_or(-1);
        ASSERT_TRUE(number >= 0 && number <= 127) << perf.model << " part " << n;
        numbers.insert(number);
      }
      if (std::string(perf.model) == "XV-5050") {
        // Effects B and C have the indexes 1 and 2; index 0 is not held to this set of types.
        for (int fx = 1; fx <= 2; ++fx) {
          const int t = values[SynthPath{sp::fx, sp::i(fx), sp::type}].value_or(-1);
          ASSERT_TRUE(XV::xvMFXBCTypes().count(t)) << "MFX " << fx << " type " << t;
          effectTypes.insert(t);
        }
      }
    }
    // Ten draws with 16 parts give 160 numbers. Spread evenly over 128 values they would name
    // about 91 different ones, so 80 leaves room for chance but catches a generator stuck on few
    // values.
    EXPECT_GT(numbers.size(), 80u) << perf.model;
    if (std::string(perf.model) == "XV-5050") {
      EXPECT_GT(effectTypes.size(), 5u);
    }
  }
}

// A random performance deals out the instrument's voices (128 on the XV-3080 and XV-5080, 64 on
// the others) among the 32 reserves, none "Full" even when every draw names the first part, and
// no part's key range runs backwards.
TEST(XVModelPerfRandomize, ReservesDealTheInstrumentsVoicesAndKeyRangesRunUpward) {
  const struct {
    const char* model;
    const XV::MultiWerkRef& werk;
    int parts;
    int voices;
  } perfs[] = {{"XV-2020", XV2020::perfWerk(), 16, 64},
               {"XV-3080", XV3080::perfWerk(), 16, 128},
               {"XV-5050", XV5050::perfWerk(), 16, 64},
               {"XV-5080", XV::xv5080PerfWerk(), 32, 128}};
  // Reads all 32 reserves even for models with 16 parts, since the voices are dealt over the whole
  // list. A missing one becomes -1 and fails the checks.
  const auto reserves = [](const SynthPathInts& values) {
    std::vector<int> out;
    for (int n = 0; n < 32; ++n) out.push_back(values[SynthPath{sp::common, sp::voice, sp::reserve, sp::i(n)}].value_or(-1));
    return out;
  };
  for (const auto& perf : perfs) {
    {
      // A source that returns nothing but zero makes each draw pick the first candidate. It lives
      // in its own braces so that it is gone before the seeded source takes over.
      ScopedRandomSource first([](std::uint32_t) { return 0u; });
      const auto dealt = reserves(perf.werk->truss()->randomize());
      // A reserve takes at most 63 voices and the rest spills over to the next one: 64 voices
      // become 63 + 1, and 128 become 63 + 63 + 2.
      std::vector<int> expected(32, 0);
      expected[0] = 63;
      expected[1] = perf.voices - 63;
      if (perf.voices > 126) {
        expected[1] = 63;
        expected[2] = perf.voices - 126;
      }
      EXPECT_EQ(dealt, expected) << perf.model << ", every draw naming the first part";
    }
    ScopedRandomSource source(zv::testing::seeded(27));
    for (int draw = 0; draw < 10; ++draw) {
      const auto values = perf.werk->truss()->randomize();
      int sum = 0;
      for (const int r : reserves(values)) {
        ASSERT_TRUE(r >= 0 && r <= 63) << perf.model << " reserve " << r;
        sum += r;
      }
      // The full count has to be handed out, so neither a lost voice nor one dealt twice gets
      // through.
      EXPECT_EQ(sum, perf.voices) << perf.model;
      for (int n = 0; n < perf.parts; ++n) {
        const SynthPath part{sp::part, sp::i(n)};
        const int lo = values[part + SynthPath{sp::key, sp::lo}].value_or(-1);
        const int hi = values[part + SynthPath{sp::key, sp::hi}].value_or(-1);
        // Equal ends are allowed, as a range of one key is still valid; -1 for a missing value
        // fails on either side.
        ASSERT_TRUE(lo >= 0 && lo <= hi && hi <= 127) << perf.model << " part " << n << " keys " << lo << "-" << hi;
      }
    }
  }
}

TEST(XVModelPerfPart, OutputsAndTheXV5050Additions) {
  const auto& part5050 = *XV5050::perfPartWerk()->truss();
  const auto& part2020 = *XV2020::perfPartWerk()->truss();
  const auto& part3080 = *XV3080::perfPartWerk()->truss();
  EXPECT_EQ(XV5050::perfPartWerk()->size().intValue(), 49);
  EXPECT_EQ(XV2020::perfPartWerk()->size().intValue(), 49);
  EXPECT_EQ(XV3080::perfPartWerk()->size().intValue(), 33);

  // The XV-3080's entry is in the XV-5050 list too; the later one answers.
  EXPECT_EQ(texts(part5050.parm(at("out/assign"))->span.options()), (std::vector<std::string>{"MFX", "A", "B", "1", "2", "3", "4", "Patch"}));
  EXPECT_EQ(texts(part5050.parm(at("out/fx"))->span.options()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(texts(part2020.parm(at("out/assign"))->span.options()), (std::vector<std::string>{"MFX", "A", "1", "2", "Patch"}));
  EXPECT_EQ(texts(part2020.parm(at("out/fx"))->span.options()), (std::vector<std::string>{"A"}));
  // Key 3 has a name in this model, but key 4 has none in all three, as the loop below checks.
  EXPECT_EQ(part3080.parm(at("out/assign"))->span.options().at(3), "C");
  for (const auto* part : {&part5050, &part2020, &part3080}) {
    EXPECT_EQ(shown(*part->parm(at("out/assign")), 4), "<none>");
    // The menus differ between the models while the stored byte stays at offset 31.
    EXPECT_EQ(part->parm(at("out/assign"))->b, 31);
  }

  // The longer part continues where the 33-byte one ends: four single values at 33 to 36, then
  // twelve notes of scale tuning at 37 to 48.
  const std::pair<const char*, int> added[] = {{"decay", 33}, {"vib/rate", 34}, {"vib/depth", 35}, {"vib/delay", 36},
                                               {"scale/tune/0", 37}, {"scale/tune/11", 48}};
  for (const auto& [path, b] : added) {
    for (const auto* part : {&part5050, &part2020}) {
      const Parm* p = part->parm(at(path));
      ASSERT_TRUE(p) << path;
      EXPECT_EQ(p->b, b) << path;
      EXPECT_EQ(shown(*p, 64), "0") << path;
      EXPECT_EQ(shown(*p, 0), "-64") << path;
    }
    // The shorter part must not know these paths, because their bytes would lie beyond its end.
    EXPECT_FALSE(part3080.parm(at(path))) << path;
  }
  // The sixteen extra values are the four single ones and the twelve notes.
  EXPECT_EQ(part5050.parms.size(), 32u + 16u);
  EXPECT_EQ(part3080.parms.size(), 32u);
}

TEST(XVModelPartGroups, XV5050MenusAndPresets) {
  // Key 10 has no entry, so a menu position is not the same as a key: "GM2" is the tenth entry but
  // has key 11.
  const OptionMap internal{{0, "---"},      {1, "User"},     {2, "Preset A"}, {3, "Preset B"}, {4, "Preset C"}, {5, "Preset D"},
                           {6, "Preset E"}, {7, "Preset F"}, {8, "Preset G"}, {9, "Preset H"}, {11, "GM2"}};
  EXPECT_EQ(XV5050::internalPartGroups(), internal);
  const auto& groups = XV5050::voicePartGroups();
  EXPECT_FALSE(groups.contains(10));
  // The sizes add up only if the two tables share no key; a collision would make the merged table
  // smaller.
  EXPECT_EQ(groups.size(), internal.size() + XV::xvSRXGroupOptions().size());
  for (const auto& [key, name] : groups) EXPECT_FALSE(key >= 100 && key <= 199) << key;
  for (const auto& [key, name] : XV::xvSRXGroupOptions()) EXPECT_EQ(groups.at(key), name);
  EXPECT_EQ(XV5050::rhythmPartGroups(), groups);

  const auto& config = XV5050::partConfig();
  EXPECT_EQ(config.voicePartGroups, groups);
  EXPECT_EQ(config.rhythmPartGroups, groups);
  EXPECT_EQ(config.voicePresets, XV3080::voicePresets());
  EXPECT_EQ(config.rhythmPresets, XV3080::rhythmPresets());
}

TEST(XVModelPerf, MapsSizesAndAddresses) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.perf;
    const auto& map = werk.map();
    // The count must hold before the fixed indexes below are used.
    ASSERT_EQ(map.size(), m.entries);
    EXPECT_EQ(werk.start(), VelkorAddress(0x10000000));
    EXPECT_EQ(werk.size(), VelkorAddress(m.size));
    const SynthPath heads[] = {{sp::common}, {sp::fx, sp::i(0)}, {sp::chorus}, {sp::reverb}};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(map[k].path, heads[k]);
      // The first four blocks lie 0x200 apart: 0, 0x0200, 0x0400 and 0x0600.
      EXPECT_EQ(map[k].address, VelkorAddress(0x200 * static_cast<int>(k)));
    }
    EXPECT_EQ(map[0].werk.size().intValue(), 53);
    for (int n = 0; n < 16; ++n) {
      // Entries 4 to 19 are the MIDI blocks and 20 to 35 the parts, in all three models.
      const auto& midiEntry = map[4 + static_cast<std::size_t>(n)];
      EXPECT_EQ(midiEntry.path, (SynthPath{sp::midi, sp::i(n)}));
      EXPECT_EQ(midiEntry.werk.size().intValue(), 12);
      const auto& partEntry = map[20 + static_cast<std::size_t>(n)];
      EXPECT_EQ(partEntry.path, (SynthPath{sp::part, sp::i(n)}));
      EXPECT_EQ(partEntry.werk.size().intValue(), m.partSize);
    }
    // MIDI block 15 covers 1F 00 to 1F 0B; part 15 ends at 2F 30 (33 bytes: 2F 20).
    EXPECT_EQ(map[19].address, VelkorAddress(0x1F00));
    EXPECT_EQ(map[19].address + VelkorAddress(11), VelkorAddress(0x1F0B));
    EXPECT_EQ(map[35].address + VelkorAddress(m.partSize - 1), VelkorAddress(m.partSize == 49 ? 0x2F30 : 0x2F20));
    // Scale tuning begins at byte 37, so only the 49-byte part has it.
    EXPECT_EQ(werk.truss()->parm(at("part/0/scale/tune/0")) != nullptr, m.partSize == 49);
  }
  const auto& map5050 = XV5050::perfWerk()->map();
  // The two extra effects come last in the map although their addresses lie below the MIDI blocks.
  // This keeps the indexes of the other entries equal across models, so do not rely on the map
  // being in address order.
  EXPECT_EQ(map5050[36].path, at("fx/1"));
  EXPECT_EQ(map5050[36].address, VelkorAddress(0x0800));
  EXPECT_EQ(map5050[37].path, at("fx/2"));
  EXPECT_EQ(map5050[37].address, VelkorAddress(0x0A00));
  EXPECT_EQ(map5050[37].werk.size().intValue(), 145);
}

TEST(XVModelPerf, SeededPerformancesRoundTrip) {
  std::uint32_t seed = 1200;
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& truss = *(*m.perf)->truss();
    // The counter moves by 50 per model, more than the 38 blocks of the largest one, so no two
    // models share a seed.
    const MultiBody perf = seededPerf(**m.perf, seed += 50, m.name);
    const Bytes file = truss.fileData(perf);
    ASSERT_EQ(file.size(), m.fileSize);
    EXPECT_EQ(SysexParser::midiMessages(file).size(), m.entries);
    EXPECT_EQ(truss.bodyData(file), perf);
  }
}

TEST(XVModelPerf, APartLevelChangeIsOneMessage) {
  const auto& werk = *XV5050::perfWerk();
  // The editor places the performance at its own base address, which supplies the leading 10 in
  // the message below.
  const auto editor = XV::sysexWerk().editorWerk("XV test", std::nullopt, {{{sp::perf}, VelkorAddress(0x10000000), XV5050::perfWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  FakeEditor fake;
  MultiBody body = werk.truss()->core.initBodyData;
  // The value is set in the block of part 15 and repeated in the change with its full path, so
  // both describe the same edit.
  werk.dict().at(at("part/15")).werk.truss()->setValue(body[at("part/15")], at("level"), 100);
  SynthPathInts change;
  change.set(at("part/15/level"), 100);
  const auto command = midiCommand(outs[0].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake);
  ASSERT_TRUE(command);
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->messages.size(), 1u);
  // Part 15 is at 0x2F00 and level is its byte 7. The checksum completes the sum to a multiple of
  // 128: 10 + 2F + 07 + 64 is 0xAA, and 0x56 more makes 0x100.
  EXPECT_EQ(multi->messages[0].first.bytes(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x10, 0x00, 0x2F, 0x07, 0x64, 0x56, 0xF7}));
}

TEST(XVModelPerfBank, SixtyFourPerformances) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& bank = **m.bank;
    EXPECT_EQ(bank.start(), VelkorAddress(0x20000000));
    // All 64 slots hold the same initial performance, as only the length of the file and the
    // addresses matter here.
    const MultiBankBody perfs(64, (*m.perf)->truss()->core.initBodyData);
    const Bytes file = bank.truss()->fileData(perfs);
    EXPECT_EQ(file.size(), 64 * m.fileSize);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 64 * m.entries);
    // Slots are 0x10000 apart, so slot 63 starts at 0x20000000 + 0x3F0000. Its message 20 is part
    // 0, because messages follow the order of the map.
    EXPECT_EQ(XV::sysexWerk().address(messages[63 * m.entries].bytes()), VelkorAddress(0x203F0000));
    EXPECT_EQ(XV::sysexWerk().address(messages[63 * m.entries + 20].bytes()), VelkorAddress(0x203F2000));
  }
  const auto& truss = *XV3080::perfBankWerk()->truss();
  MultiBankBody perfs;
  // The seeds are 41 apart and a performance uses 36, so all 64 differ and a slot read into the
  // wrong place would be noticed.
  for (std::uint32_t n = 0; n < 64; ++n) perfs.push_back(seededPerf(*XV3080::perfWerk(), 3000 + 41 * n, "P" + std::to_string(n)));
  const Bytes file = truss.fileData(perfs);
  // 64 performances of 1485 bytes each.
  ASSERT_EQ(file.size(), 95040u);
  EXPECT_EQ(truss.bodyData(file), perfs);
}

TEST(XVModelPerf, InitialFilesFitTheirModels) {
  for (const auto& m : models()) {
    SCOPED_TRACE(m.name);
    const auto& werk = **m.perf;
    const MultiBody& perf = werk.truss()->core.initBodyData;
    EXPECT_EQ(werk.truss()->getName(perf, {}), "INIT PERF");
    EXPECT_EQ(outsideSpans(werk, perf), std::vector<std::string>{});
    const MultiBankBody& bank = (*m.bank)->truss()->core.initBodyData;
    ASSERT_EQ(bank.size(), 64u);
    // The stored bank is checked slot by slot, and the slot number is added to the message of a
    // failure.
    for (std::size_t n = 0; n < bank.size(); ++n) EXPECT_EQ(outsideSpans(werk, bank[n]), std::vector<std::string>{}) << n;
  }
  // The XV-5050 reads its own file; the XV-5080's "xv5050-perf" would leave its longer parts
  // and second and third multi-effects at zero.
  const Bytes own = resource("xv5050-perf16");
  EXPECT_EQ(own.size(), 2055u);
  // Writing the initial body must reproduce the stored file byte for byte, which also shows that
  // this file is the one it was read from.
  EXPECT_EQ(XV5050::perfWerk()->truss()->fileData(XV5050::perfWerk()->truss()->core.initBodyData), own);
  const MultiBody fromOther = XV5050::perfWerk()->truss()->bodyData(resource("xv5050-perf"));
  // Reading the other file does not fail; it leaves zeros where data is absent, and some values do
  // not allow zero. Only the range check reveals the mismatch.
  EXPECT_NE(outsideSpans(*XV5050::perfWerk(), fromOther), std::vector<std::string>{});
  // The XV-3080 bank is written in the XV-5080 layout; its first 16 parts read as the XV-3080's
  // own initial performance, the rest is left out.
  const Bytes bank3080 = resource("xv3080-perf-bank");
  // That is 2205 bytes per slot, 720 more than the 1485 of this model: sixteen further parts of 33
  // bytes plus 12 around each.
  EXPECT_EQ(bank3080.size(), 141120u);
  const MultiBankBody read3080 = XV3080::perfBankWerk()->truss()->bodyData(bank3080);
  ASSERT_EQ(read3080.size(), 64u);
  // Comparing the last slot also shows that the surplus parts of the slots before it did not shift
  // the reading.
  EXPECT_EQ(read3080[63], XV3080::perfWerk()->truss()->core.initBodyData);
}

}  // namespace XVModelPerfTests
