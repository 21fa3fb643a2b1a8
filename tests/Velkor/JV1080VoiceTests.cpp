/*
 * Tests the JV1080, XP-80 and JV-2080 voices as whole sysex data: block addresses, file sizes,
 * round trips, random values, edits, fetch requests and the bundled initial files. Most tests loop
 * over the table from variants(), which pairs each model's voice and bank with the sizes expected
 * of them. Bodies come from seeded bytes, so a failure can be repeated. A voice is one common
 * block and four tones, one message each, and a bank is 128 such voices in a row. The edit test
 * follows a single change from a body to the exact bytes sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Efx.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080VoiceTests {

using namespace zv;
using namespace Velkor::JV1080;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

using zv::testing::seeded;

/// Seeded 7-bit blocks for every part of a voice, named in its common block.
MultiBody seededVoice(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

// Both refs are held by pointer and are themselves dereferenced, hence the double star at their
// uses. Sizes follow from the framing: 0x48 is 72, so 72 + 11 for the common plus 4 * (129 + 11)
// for the tones makes 643, and 128 of those make 82304.
struct Variant {
  const char* name;
  const MultiWerkRef* voice;
  const MultiBankWerkRef* bank;
  int commonSize, fileSize, bankFileSize;
};

// Made on first use rather than while the program loads, where every test of the executable
// would wait for these descriptions.
std::span<const Variant> variants() {
  // The local static is built once, on the first call, and lives until the program ends, so the
  // returned span stays valid.
  static const Variant table[] = {
      {"jv1080", &jv1080VoiceWerk(), &jv1080VoiceBankWerk(), 0x48, 643, 82304},
      {"xp80", &xp80VoiceWerk(), &xp80VoiceBankWerk(), 0x49, 644, 82432},
      {"jv2080", &jv2080VoiceWerk(), &jv2080VoiceBankWerk(), 0x4A, 645, 82560},
  };
  return table;
}

/// The messages of a send command, each followed by 30 ms.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  // No command gives an empty list, which a caller can compare like any other. A command of
  // another kind throws, since its messages would carry no pauses to check.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  for (const auto& [message, pause] : multi->messages) {
    EXPECT_DOUBLE_EQ(pause, 0.030);
    out.push_back(message.bytes());
  }
  return out;
}

}  // namespace

TEST(JV1080Voice, FiveBlocksCommonFirst) {
  for (const auto& v : variants()) {
    SCOPED_TRACE(v.name);
    const auto& werk = **v.voice;
    ASSERT_EQ(werk.map().size(), 5u);
    EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
    EXPECT_EQ(werk.map()[0].address, VelkorAddress(0));
    EXPECT_EQ(werk.map()[0].werk.size(), VelkorAddress(v.commonSize));
    for (int n = 0; n < 4; ++n) {
      const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
      EXPECT_EQ(entry.path, (SynthPath{sp::tone, sp::i(n)}));
      // Tones sit 0x200 apart from 0x1000, so the last starts at 0x1600. Adding its size of 0x101
      // gives the voice size of 0x1701 checked below.
      EXPECT_EQ(entry.address, VelkorAddress(0x1000 + 0x200 * n));
      // Address digits hold 7 bits each, so 0x101 means 128 + 1 = 129 bytes.
      EXPECT_EQ(entry.werk.size(), VelkorAddress(0x101));
    }
    EXPECT_EQ(werk.start(), VelkorAddress(0x03000000));
    EXPECT_EQ(werk.size(), VelkorAddress(0x1701));
    EXPECT_EQ(werk.truss()->fileDataCount(), v.fileSize);
  }
  // The later models extend the common block at its end: the XP-80 adds the clock source, and the
  // JV-2080 adds a category after it. New parameters must stay last for the back() and index 59
  // checks to hold.
  EXPECT_EQ(xp80VoiceCommonParms().size(), 60u);
  EXPECT_EQ(xp80VoiceCommonParms().back().span.options().at(1), "Sequencer");
  EXPECT_EQ(jv2080VoiceCommonParms().size(), 61u);
  EXPECT_EQ(jv2080VoiceCommonParms()[59].span.options().at(1), "System");
  EXPECT_EQ(jv2080VoiceCommonParms().back().b, 0x49);
  const auto categories = jv2080VoiceCommonParms().back().span.options();
  EXPECT_EQ(jv2080VoiceCommonParms().back().path, (SynthPath{sp::category}));
  EXPECT_EQ(categories.size(), 39u);
  EXPECT_EQ(categories.at(0), "None");
  EXPECT_EQ(categories.at(38), "Combination");
}

TEST(JV1080Voice, WritesEachBlockAtItsAddressAndParsesBack) {
  for (const auto& v : variants()) {
    SCOPED_TRACE(v.name);
    const auto& werk = **v.voice;
    const MultiBody body = seededVoice(werk, 11, "Round Trip 1");
    const Bytes file = werk.truss()->fileData(body);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(v.fileSize));
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 5u);
    const std::int64_t addresses[] = {0x03000000, 0x03001000, 0x03001200, 0x03001400, 0x03001600};
    for (std::size_t k = 0; k < 5; ++k) {
      const Bytes row = messages[k].bytes();
      EXPECT_EQ(jvFamilySysexWerk().address(row), VelkorAddress(addresses[k])) << k;
      // The 11 extra bytes are the five of the header, four of address, the checksum and the
      // closing 0xF7.
      EXPECT_EQ(row.size(), (k == 0 ? static_cast<std::size_t>(v.commonSize) : 129u) + 11) << k;
    }
    const MultiBody parsed = werk.truss()->bodyData(file);
    EXPECT_EQ(parsed, body);
    EXPECT_EQ(werk.truss()->getName(parsed, {}), "Round Trip 1");

    // The same voice sent to bank slot 5 reads back the same.
    const auto slotMessages = werk.anySysexData(SysexBodyData::multi(body), 16, VelkorAddress(0x11050000));
    EXPECT_EQ(jvFamilySysexWerk().address(slotMessages[0].bytes()), VelkorAddress(0x11050000));
    EXPECT_EQ(jvFamilySysexWerk().address(slotMessages[4].bytes()), VelkorAddress(0x11051600));
    Bytes slotFile;
    for (const auto& m : slotMessages) {
      const Bytes b = m.bytes();
      slotFile.insert(slotFile.end(), b.begin(), b.end());
    }
    // The same truss reads messages addressed to a bank slot, so parsing must not depend on the
    // voice's own start at 0x03000000.
    EXPECT_EQ(werk.truss()->bodyData(slotFile), body);
  }
}

TEST(JV1080Voice, CommonRandomize) {
  // Replaces the random source for as long as this object lives, which makes the draws repeatable.
  // It has to exist before the first randomize call.
  ScopedRandomSource source(seeded(3));
  const auto& jv1080 = *jv1080VoiceCommonWerk()->truss();
  std::set<int> fxLevels;
  for (int draw = 0; draw < 300; ++draw) {
    const auto values = jv1080.randomize();
    ASSERT_EQ(values[at("level")], 127);
    ASSERT_EQ(values[at("pan")], 64);
    ASSERT_EQ(values[at("fx/out/assign")], 0);
    ASSERT_EQ(values[at("velo/range/on")], 0);
    // A missing value becomes -1, which falls outside the range and fails the check instead of
    // passing unseen.
    const int fxLevel = values[at("fx/out/level")].value_or(-1);
    ASSERT_TRUE(fxLevel >= 90 && fxLevel <= 127) << fxLevel;
    fxLevels.insert(fxLevel);
  }
  // Both ends must turn up among the draws, so the range is inclusive and not cut short by one.
  EXPECT_TRUE(fxLevels.count(90) && fxLevels.count(127));
  EXPECT_EQ(*xp80VoiceCommonWerk()->truss()->randomize()[at("clock/src")], 0);

  std::set<int> clocks, categories, levels;
  const auto& jv2080 = *jv2080VoiceCommonWerk()->truss();
  for (int draw = 0; draw < 300; ++draw) {
    const auto values = jv2080.randomize();
    clocks.insert(values[at("clock/src")].value_or(-1));
    categories.insert(values[at("category")].value_or(-1));
    levels.insert(values[at("level")].value_or(-1));
  }
  // The JV-2080 draws both clock values, while the XP-80 draw above must give 0. Level varies here
  // too, although the JV1080 holds it at 127: the models do not share one set of random rules.
  EXPECT_EQ(clocks, (std::set<int>{0, 1}));
  EXPECT_GT(categories.size(), 20u);

  // The effect's knobs take values their type shows, on every model of the family.
  for (const auto* truss : {&jv1080, &jv2080, &*xp80VoiceCommonWerk()->truss()}) {
    std::set<int> types;
    for (int draw = 0; draw < 300; ++draw) {
      const auto values = truss->randomize();
      const int t = values[at("fx/type")].value_or(-1);
      // The knobs' meaning depends on the type drawn in the same call, so the table is fetched for
      // each draw. A value suited to another type could fall outside this one's span.
      const auto table = jv1080EfxParams(t);
      ASSERT_TRUE(table) << t;
      types.insert(t);
      for (const auto& [n, p] : *table) {
        const int v = values[SynthPath{sp::fx, sp::param, sp::i(n)}].value_or(-1);
        // Options are checked by key, not by range, because a key map may have gaps.
        const bool inside = p.span.isOptions() ? p.span.options().count(v) > 0 : p.span.range().contains(v);
        ASSERT_TRUE(inside) << "type " << t << " knob " << n << " (" << p.label << ") = " << v;
      }
    }
    EXPECT_GT(types.size(), 30u);
  }
  EXPECT_LE(*categories.rbegin(), 38);
  EXPECT_GT(levels.size(), 20u);
}

TEST(JV1080Voice, TheRoadOfAnEdit) {
  const auto editor = jvFamilySysexWerk().editorWerk("JV test", std::nullopt, {{{sp::voice}, VelkorAddress(0x03000000), jv1080VoiceWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 1u);
  const auto& out = outs[0].second;
  FakeEditor fake;
  const auto& werk = *jv1080VoiceWerk();
  // The initial voice: nibble bytes without high bits, as an instrument sends them.
  MultiBody body = werk.truss()->core.initBodyData;
  // Writes the value into the body first and then describes the same change by its full path, so
  // body and change agree when the command is made. The body is captured by reference and keeps
  // the earlier edits.
  const auto send = [&](const SynthPath& sub, const SynthPath& path, int value) {
    werk.dict().at(sub).werk.truss()->setValue(body[sub], path, value);
    SynthPathInts change;
    change.set(sub + path, value);
    return sentRows(midiCommand(out, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake));
  };
  // Tone index 1 starts at 0x1200 and the cutoff lies 0x51 into it. Address and data add up to
  // 202, which is 74 past 128, so the checksum is 128 - 74 = 0x36.
  EXPECT_EQ(send({sp::tone, sp::i(1)}, at("cutoff"), 100),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x03, 0x00, 0x12, 0x51, 0x64, 0x36, 0xF7}}));
  // One edit sends both tempo bytes in one message: 120 is 0x78, sent as 7 and 8.
  EXPECT_EQ(send({sp::common}, at("tempo"), 120),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x03, 0x00, 0x00, 0x2C, 0x07, 0x08, 0x42, 0xF7}}));
  // 254 is 0xFE and is split in the same way, into 0x0F and 0x0E.
  EXPECT_EQ(send({sp::tone, sp::i(0)}, at("wave/number"), 254),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x03, 0x00, 0x10, 0x03, 0x0F, 0x0E, 0x4D, 0xF7}}));

  // Fetched block by block: the common, then each tone.
  const auto transform = editor.multiFetchTransform(SynthPath{sp::voice});
  ASSERT_TRUE(transform);
  const auto& custom = std::get<FetchTransform::Custom>(transform->kind);
  const auto steps = custom.fn({{editor.deviceId(), 0x10}}, {sp::voice});
  ASSERT_TRUE(steps);
  std::vector<Bytes> requests;
  std::vector<int> awaited;
  for (const auto& step : *steps) {
    // Steps that are not requests are passed over. A request without an expected reply length is
    // recorded as -1, so it fails the comparison below.
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&step.kind)) {
      requests.push_back(r->message.bytes());
      awaited.push_back(r->intent ? r->intent->count() : -1);
    }
  }
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0], (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x48, 0x35, 0xF7}));
  // These eight bytes are the address and size fields of the second tone's request: start
  // 0x03001200, length 0x101.
  EXPECT_EQ(Bytes(requests[2].begin() + 5, requests[2].begin() + 13), (Bytes{0x03, 0x00, 0x12, 0x00, 0x00, 0x00, 0x01, 0x01}));
  // Replies are counted with their framing: 72 + 11 = 83 for the common and 129 + 11 = 140 for a
  // tone.
  EXPECT_EQ(awaited, (std::vector<int>{83, 140, 140, 140, 140}));

  const auto whole = editor.singleFetchTransform({sp::voice});
  ASSERT_TRUE(whole);
  const Bytes request = std::get<FetchTransform::Truss>(whole->kind).fn(0x10);
  // The single request spans the whole voice as one address range, so its size field is 0x1701
  // with the gaps between blocks included, not the number of data bytes.
  EXPECT_EQ(request, (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x17, 0x01, 0x65, 0xF7}));
}

TEST(JV1080VoiceBank, HundredTwentyEightVoices) {
  for (const auto& v : variants()) {
    SCOPED_TRACE(v.name);
    const auto& bank = **v.bank;
    const auto& truss = *bank.truss();
    EXPECT_EQ(bank.start(), VelkorAddress(0x11000000));
    // Slots are 0x10000 apart. The last one starts at 0x7F0000, and one voice's 0x1701 is added to
    // reach the end.
    EXPECT_EQ(bank.size(), VelkorAddress(0x7F1701));
    EXPECT_EQ(truss.fileDataCount(), v.bankFileSize);
    MultiBankBody voices;
    // A voice uses five seeds in a row, so steps of 7 keep neighbouring voices from sharing a
    // seed.
    for (std::uint32_t n = 0; n < 128; ++n) voices.push_back(seededVoice(**v.voice, 1000 + 7 * n, "Voice " + std::to_string(n)));
    const Bytes file = truss.fileData(voices);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(v.bankFileSize));
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 640u);
    // Five messages per voice place message 635 at 127 * 5, the common block of the last slot.
    // Message 27 is 5 * 5 + 2, the second tone of slot 5.
    EXPECT_EQ(jvFamilySysexWerk().address(messages[635].bytes()), VelkorAddress(0x117F0000));
    EXPECT_EQ(jvFamilySysexWerk().address(messages[27].bytes()), VelkorAddress(0x11051200));
    EXPECT_EQ(truss.bodyData(file), voices);
  }
  const auto editor = jvFamilySysexWerk().editorWerk("JV test", std::nullopt, {{{sp::bank}, VelkorAddress(0x11000000), jv1080VoiceBankWerk()}});
  const auto whole = editor.singleFetchTransform({sp::bank});
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::get<FetchTransform::Truss>(whole->kind).fn(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x11, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x17, 0x01, 0x58, 0xF7}));
}

namespace {

/// Every value of a block inside its parameter's span.
void expectInsideSpans(const SinglePatchTruss& truss, const Parms& parms, const Bytes& body, const std::string& where) {
  for (const auto& p : parms) {
    const auto value = truss.getValue(body, p.path);
    ASSERT_TRUE(value) << where << " " << p.path.stringPath();
    const auto range = p.span.range();
    EXPECT_TRUE(*value >= range.lo && *value <= range.hi) << where << " " << p.path.stringPath() << " = " << *value;
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(*value)) << where << " " << p.path.stringPath();
    }
  }
}

// Picks the parameter table for each block: the caller's for the common, which differs by model,
// and one shared table for the tones. The block's path is added to the failure text.
void expectInsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body, const Parms& commonParms, const std::string& where) {
  for (const auto& entry : werk.map()) {
    const bool common = entry.path == SynthPath{sp::common};
    expectInsideSpans(*entry.werk.truss(), common ? commonParms : jv1080VoiceToneParms(), body.at(entry.path), where + entry.path.stringPath());
  }
}

}  // namespace

TEST(JV1080InitialFiles, ParseInsideTheirSpansAndWriteBackTheSame) {
  // Copies the resource into Bytes of its own, and throws when the name is not found so that a
  // missing file is reported by name.
  const auto file = [](const char* name) {
    const auto bytes = Velkor::Rsrc::find(name, "syx");
    if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
    return Bytes(bytes->begin(), bytes->end());
  };
  {
    const auto& truss = *jv1080VoiceToneWerk()->truss();
    const Bytes data = file("jv1080-tone");
    // The length is compared before parsing, so a file of the wrong size stops the test here.
    ASSERT_EQ(static_cast<int>(data.size()), truss.fileDataCount());
    const Bytes body = truss.bodyData(data);
    expectInsideSpans(truss, jv1080VoiceToneParms(), body, "tone");
    // Writing the parsed body must give the file back byte for byte, framing and checksums
    // included.
    EXPECT_EQ(truss.fileData(body), data);
    EXPECT_EQ(truss.core.initBodyData, body);
  }
  // Indexed in step with variants(), so the two lists must keep the same order. Swapping entries
  // in one of them would check a model against another model's parameters.
  const Parms* commonParms[] = {&jv1080VoiceCommonParms(), &xp80VoiceCommonParms(), &jv2080VoiceCommonParms()};
  for (std::size_t k = 0; k < std::size(variants()); ++k) {
    const auto& v = variants()[k];
    SCOPED_TRACE(v.name);
    const auto& voiceTruss = *(*v.voice)->truss();
    const Bytes voiceData = file((std::string(v.name) + "-voice").c_str());
    ASSERT_EQ(static_cast<int>(voiceData.size()), voiceTruss.fileDataCount());
    const MultiBody voice = voiceTruss.bodyData(voiceData);
    expectInsideSpans(**v.voice, voice, *commonParms[k], "voice");
    EXPECT_EQ(voiceTruss.fileData(voice), voiceData);
    EXPECT_EQ(voiceTruss.core.initBodyData, voice);
    EXPECT_EQ(voiceTruss.getName(voice, {}), "Init Voice");
    // In the initial voice the first tone is on and the last is off.
    EXPECT_EQ(jv1080VoiceToneWerk()->truss()->getValue(voice.at({sp::tone, sp::i(0)}), {sp::on}), 1);
    EXPECT_EQ(jv1080VoiceToneWerk()->truss()->getValue(voice.at({sp::tone, sp::i(3)}), {sp::on}), 0);

    const auto& bankTruss = *(*v.bank)->truss();
    const Bytes bankData = file((std::string(v.name) + "-voice-bank").c_str());
    ASSERT_EQ(static_cast<int>(bankData.size()), bankTruss.fileDataCount());
    const MultiBankBody bank = bankTruss.bodyData(bankData);
    ASSERT_EQ(bank.size(), 128u);
    // Spans are checked for the first and last voice only. The comparisons below still cover the
    // whole bank, both as bytes and as the initial body.
    for (const auto& slot : {bank.front(), bank.back()}) expectInsideSpans(**v.voice, slot, *commonParms[k], "bank");
    EXPECT_EQ(bankTruss.fileData(bank), bankData);
    EXPECT_EQ(bankTruss.core.initBodyData, bank);
  }
}

}  // namespace JV1080VoiceTests
