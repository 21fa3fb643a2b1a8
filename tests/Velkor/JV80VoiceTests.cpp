/*
 * Pins down the voice format of the jv80 and jv880 models: which parameter owns which byte, how
 * values and names are stored and shown, where a voice and a 64-voice bank sit in the address
 * space, and which sysex an edit sends. Seeded bodies go through fileData and back through
 * bodyData and must come out equal. The stored resources go the opposite way, from file to body
 * and back to the same bytes. Several tests loop over two Model records, whose expected sizes are
 * written out as literals so that they don't depend on the code being tested.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV80VoiceTests {

using namespace zv;
using namespace Velkor::JV80;
using zv::testing::FakeEditor;
using zv::testing::velkorSeededBytes;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

// The returned reference points into the list, so the list must outlive it. A path that isn't
// there throws, which gtest reports as a failure of the running test with the path in its message.
const Parm& find(const Parms& list, const char* path) {
  for (const auto& p : list) {
    if (p.path == at(path)) return p;
  }
  throw std::runtime_error(std::string("no parameter ") + path);
}

using zv::testing::seeded;

// Each part of the voice takes the next seed, so a five-part voice started at 40 uses 40 to 44.
// Callers that want distinct voices must space their seeds at least five apart. The name is
// written last because the seeded bytes also fill the name field.
MultiBody seededVoice(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed, const std::string& name) {
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++);
  werk.dict().at({sp::common}).werk.truss()->setName(body[{sp::common}], {}, name);
  return body;
}

Bytes joined(const MidiMessages& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// An empty command, or one of another kind than SendMulti, gives an empty list, so an edit that
// sends nothing shows up as a mismatch against the expected rows. The pauses between messages are
// dropped and not checked.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  std::vector<Bytes> out;
  if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
    for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
  }
  return out;
}

// A missing resource throws with its name, rather than returning empty bytes that would only
// surface later as a size mismatch.
Bytes resource(const char* name) {
  const auto bytes = Velkor::Rsrc::find(name, "syx");
  if (!bytes) throw std::runtime_error(std::string("no resource ") + name);
  return Bytes(bytes->begin(), bytes->end());
}

// An ASSERT leaves only this helper, not the test that called it, so a missing value ends the
// check of this one body. Options get a second test because a value can lie between the lowest and
// highest key and still have no entry.
void expectInsideSpans(const SinglePatchTruss& truss, const Bytes& body, const std::string& where) {
  for (const auto& [path, p] : truss.parms) {
    const auto value = truss.getValue(body, path);
    ASSERT_TRUE(value) << where << " " << path.stringPath();
    EXPECT_TRUE(*value >= p.span.range().lo && *value <= p.span.range().hi) << where << " " << path.stringPath() << " = " << *value;
    if (p.span.isOptions()) {
      EXPECT_TRUE(p.span.options().count(*value)) << where << " " << path.stringPath();
    }
  }
}

void expectInsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body, const std::string& where) {
  for (const auto& entry : werk.map()) expectInsideSpans(*entry.werk.truss(), body.at(entry.path), where + " " + entry.path.stringPath());
}

// The sizes follow from the layout. A voice is 34 common bytes and four tones, sent as five
// messages with 11 bytes of framing each: 34 + 4 * 115 + 5 * 11 = 549. With 116-byte tones it is
// 553. A bank is 64 such voices: 64 * 549 = 35136 and 64 * 553 = 35392.
struct Model {
  const char* name;
  const MultiWerkRef& voice;
  const MultiBankWerkRef& bank;
  const SingleWerkRef& tone;
  int toneSize, fileSize, bankSize;
};

// The record is a function static, so the pointers that the test loops take to it stay valid.
const Model& jv80() {
  static const Model m{"jv80", jv80VoiceWerk(), jv80VoiceBankWerk(), jv80VoiceToneWerk(), 115, 549, 35136};
  return m;
}
const Model& jv880() {
  static const Model m{"jv880", jv880VoiceWerk(), jv880VoiceBankWerk(), jv880VoiceToneWerk(), 116, 553, 35392};
  return m;
}

}  // namespace

TEST(JV80VoiceCommon, TwentyTwoParametersAfterATwelveCharacterName) {
  const auto& parms = jv80VoiceCommonParms();
  ASSERT_EQ(parms.size(), 22u);
  // One byte per parameter in list order: the 22 parameters take bytes 12 to 33, right behind the
  // name, which gives the 34-byte body.
  for (std::size_t k = 0; k < parms.size(); ++k) EXPECT_EQ(parms[k].b, 12 + static_cast<int>(k)) << parms[k].path.stringPath();
  const auto& truss = *jv80VoiceCommonWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 34u);
  truss.setName(body, "Strings");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Strings     ");
  truss.setName(body, "A Much Longer Name");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "A Much Longe");
  // A name that is too long must be cut at twelve characters and not spill into the first
  // parameter, which still holds its blank 0.
  EXPECT_EQ(body[12], 0);
  EXPECT_EQ(find(parms, "bend/down").span.range(), (IntRange{16, 64}));
  // The display offset is added to the stored value: 16 - 64 shows as -48, and the top of the
  // range, 64, shows as 0.
  EXPECT_EQ(16 + find(parms, "bend/down").span.dispOff(), -48);
  EXPECT_EQ(find(parms, "reverb/type").span.options().at(7), "Pan Delay");
  EXPECT_EQ(find(parms, "porta/legato").span.options().at(0), "Legato");
}

TEST(JV80VoiceTone, EveryByteOwnedOnceAndTheJV880AddsItsOutputLast) {
  for (const auto* list : {&jv80VoiceToneParms(), &jv880VoiceToneParms()}) {
    std::map<int, SynthPath> owner;
    for (const auto& p : *list) {
      ASSERT_TRUE(p.b) << p.path.stringPath();
      std::vector<int> bytes{*p.b};
      // A parameter with packIso holds its value in two bytes, b and the one after it, so it
      // claims both. Emplace fails if another parameter already has the byte.
      if (p.packIso) bytes.push_back(*p.b + 1);
      for (int b : bytes) EXPECT_TRUE(owner.emplace(b, p.path).second) << "byte " << b << " twice: " << p.path.stringPath();
    }
    const int size = list == &jv80VoiceToneParms() ? 115 : 116;
    // No byte is claimed twice, so a count equal to the size together with a highest byte of size
    // - 1 means there is no gap either. Five parameters take two bytes, hence 110 parameters for
    // 115 bytes and 111 for 116.
    ASSERT_EQ(owner.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(owner.rbegin()->first, size - 1);
    // The second bytes of the two-nibble values.
    EXPECT_EQ(owner.at(2), at("wave/number"));
    EXPECT_EQ(owner.at(39), at("lfo/0/delay"));
    EXPECT_EQ(owner.at(50), at("lfo/1/delay"));
    EXPECT_EQ(owner.at(95), at("pan"));
    EXPECT_EQ(owner.at(99), at("delay/time"));
  }
  EXPECT_EQ(jv80VoiceToneParms().size(), 110u);
  ASSERT_EQ(jv880VoiceToneParms().size(), 111u);
  EXPECT_EQ(jv880VoiceToneParms().back().path, at("out/assign"));
  EXPECT_EQ(jv880VoiceToneParms().back().b, 115);
  for (const auto& p : jv80VoiceToneParms()) EXPECT_NE(p.path, at("out/assign"));

  // List order and byte order differ for the controllers. In the body each destination is followed
  // by its own depth, so mod/dest/0 is byte 10 and mod/depth/0 byte 11, while in the list they
  // stand four entries apart.
  const std::pair<const char*, int> placed[] = {
      {"mod/dest/0", 10},   {"mod/depth/0", 11},  {"aftertouch/dest/2", 22}, {"expression/depth/3", 33},
      {"lfo/0/wave", 34},   {"lfo/1/wave", 45},   {"lfo/1/amp", 55},         {"coarse", 56},
      {"bias/level", 93},   {"amp/env/time/3", 111}, {"chorus", 114},
  };
  for (const auto& [path, b] : placed) EXPECT_EQ(find(jv80VoiceToneParms(), path).b, b) << path;
  // Controllers list their four destinations before their four depths.
  EXPECT_EQ(jv80VoiceToneParms()[9].path, at("mod/dest/0"));
  EXPECT_EQ(jv80VoiceToneParms()[13].path, at("mod/depth/0"));
}

TEST(JV80VoiceTone, TwoNibbleValuesAndShownTexts) {
  const auto& truss = *jv80VoiceToneWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 115u);
  struct Stored {
    const char* path;
    int value;
    std::size_t b;
    std::uint8_t hi, lo;
  };
  const Stored table[] = {
      {"wave/number", 128, 1, 0x08, 0x00}, {"pan", 128, 94, 0x08, 0x00},     {"pan", 64, 94, 0x04, 0x00},
      {"lfo/1/delay", 100, 49, 0x06, 0x04}, {"delay/time", 128, 98, 0x08, 0x00}, {"wave/number", 200, 1, 0x0C, 0x08},
  };
  // The high nibble comes first: 200 is 0xC8 and is stored as 0x0C, 0x08. Each row is read back at
  // once because later rows write pan and wave/number again.
  for (const auto& row : table) {
    truss.setValue(body, at(row.path), row.value);
    EXPECT_EQ(body[row.b], row.hi) << row.path << " " << row.value;
    EXPECT_EQ(body[row.b + 1], row.lo) << row.path << " " << row.value;
    // Read back whole, even past the span (200 is no internal wave).
    EXPECT_EQ(truss.getValue(body, at(row.path)), row.value) << row.path;
  }
  // Bytes 0 and 3 are the neighbours of wave/number, which fills 1 and 2, so they show that a
  // two-byte write stays within its own pair.
  EXPECT_EQ(body[0], 0);
  EXPECT_EQ(body[3], 0);

  const auto& parms = jv80VoiceToneParms();
  EXPECT_EQ(find(parms, "wave/number").span.range(), (IntRange{0, 128}));
  // Options are keyed by the stored value, which counts from 0, while the text counts from 1. That
  // is why 128 reads as 129.
  EXPECT_EQ(find(parms, "wave/number").span.options().at(128), "129: REV Crash 1");
  EXPECT_EQ(find(parms, "pitch/keyTrk").span.options().at(12), "100");
  EXPECT_EQ(find(parms, "cutoff/keyTrk").span.options().at(5), "0");
  EXPECT_EQ(find(parms, "bias/level").span.options().at(7), "0");
  EXPECT_EQ(find(parms, "lfo/0/level/offset").span.options().at(2), "0");
  EXPECT_EQ(find(parms, "mod/dest/3").span.options().at(12), "LFO2 Rate");
  EXPECT_EQ(find(parms, "delay/mode").span.options().at(2), "Play-mate");
  struct Shown {
    const char* path;
    int stored, shown;
  };
  const Shown shown[] = {
      {"fxm/depth", 0, 1},         {"filter/env/velo/curve", 6, 7}, {"amp/env/velo/curve", 0, 1}, {"coarse", 16, -48},
      {"fine", 114, 50},           {"pitch/env/depth", 52, -12},    {"lfo/0/pitch", 4, -60},       {"pan", 128, 64},
      {"expression/depth/3", 1, -63},
  };
  // Shown is stored plus the display offset: pan 128 with an offset of -64 shows 64, and
  // filter/env/velo/curve 6 with an offset of 1 shows 7. The stored value must also be inside the
  // span, which is given in stored units.
  for (const auto& s : shown) {
    const auto& span = find(parms, s.path).span;
    EXPECT_EQ(s.stored + span.dispOff(), s.shown) << s.path;
    EXPECT_TRUE(span.range().lo <= s.stored && s.stored <= span.range().hi) << s.path;
  }
}

TEST(JV80Voice, AddressesSizesAndTheBank) {
  for (const Model* m : {&jv80(), &jv880()}) {
    const auto& werk = *m->voice;
    ASSERT_EQ(werk.map().size(), 5u);
    EXPECT_EQ(werk.map()[0].path, SynthPath{sp::common});
    EXPECT_EQ(werk.start(), VelkorAddress(0x00082000));
    EXPECT_EQ(werk.start() + werk.dict().at({sp::tone, sp::i(0)}).address, VelkorAddress(0x00082800));
    EXPECT_EQ(werk.start() + werk.dict().at({sp::tone, sp::i(3)}).address, VelkorAddress(0x00082B00));
    // The size is an address extent, from the start of the voice to the end of the last tone at
    // offset 0x0B00. It counts the unused addresses between the parts, so it is much larger than
    // the number of data bytes.
    EXPECT_EQ(werk.size(), VelkorAddress(0x0B00 + m->toneSize));
    EXPECT_EQ(werk.truss()->fileDataCount(), m->fileSize) << m->name;

    const MultiBody body = seededVoice(werk, 40, "Seeded");
    const Bytes file = werk.truss()->fileData(body);
    ASSERT_EQ(static_cast<int>(file.size()), m->fileSize);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(jv80SysexWerk().address(messages[4].bytes()), VelkorAddress(0x00082B00));
    EXPECT_EQ(werk.truss()->bodyData(file), body) << m->name;
    EXPECT_EQ(werk.truss()->getName(body, {}), "Seeded");

    const auto& bank = *m->bank;
    EXPECT_EQ(bank.start(), VelkorAddress(0x01402000));
    EXPECT_EQ(bank.start() + bank.iso().address(63), VelkorAddress(0x017F2000));
    EXPECT_EQ(bank.truss()->fileDataCount(), m->bankSize) << m->name;
  }
  // This address is relative to the start of the bank. Voices lie 0x00010000 apart, so voice 63 is
  // at 0x003F0000, and adding 0x01402000 gives the 0x017F2000 checked above.
  EXPECT_EQ(jv80VoiceBankAddress(63), VelkorAddress(0x003F0000));
  // An address inside a voice maps to that voice's slot, not just its start: 0x014A2000 and its
  // last tone at 0x014A2B00 both give 0x4A - 0x40 = 10.
  const std::pair<std::int64_t, int> locations[] = {{0x01402000, 0}, {0x014A2000, 10}, {0x014A2B00, 10}, {0x017F2B00, 63}};
  for (const auto& [address, location] : locations) EXPECT_EQ(jv80VoiceBankLocation(VelkorAddress(address)), location) << std::hex << address;
  // Below the bank no voice: the subtraction would wrap.
  EXPECT_GE(jv80VoiceBankLocation(VelkorAddress(0x013F2000)), 64);
  EXPECT_GE(jv80VoiceBankLocation(VelkorAddress(0x01002000)), 64);
}

TEST(JV80VoiceBank, SixtyFourDistinctVoicesWriteAndParseBack) {
  for (const Model* m : {&jv80(), &jv880()}) {
    const auto& bank = *m->bank;
    MultiBankBody voices;
    // Steps of ten keep the seeds of neighbouring voices apart, as one voice uses five. A voice
    // parsed into the wrong slot therefore breaks the comparison.
    for (int k = 0; k < 64; ++k) voices.push_back(seededVoice(*m->voice, 1000 + 10 * static_cast<std::uint32_t>(k), "Voice " + std::to_string(k)));
    const Bytes file = bank.truss()->fileData(voices);
    ASSERT_EQ(static_cast<int>(file.size()), m->bankSize);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 320u);
    // Five messages per voice put the common part of voice 63 at index 63 * 5 = 315 and its last
    // tone at 319.
    EXPECT_EQ(jv80SysexWerk().address(messages[315].bytes()), VelkorAddress(0x017F2000));
    EXPECT_EQ(jv80SysexWerk().address(messages[319].bytes()), VelkorAddress(0x017F2B00));
    EXPECT_EQ(bank.truss()->bodyData(file), voices) << m->name;

    // A voice sent one slot below the bank belongs to no slot and changes nothing.
    Bytes withStray = file;
    const Bytes stray = joined(m->voice->anySysexData(SysexBodyData::multi(seededVoice(*m->voice, 7, "Stray")), 16, VelkorAddress(0x013F2000)));
    withStray.insert(withStray.end(), stray.begin(), stray.end());
    EXPECT_EQ(bank.truss()->bodyData(withStray), voices) << m->name;
  }
}

TEST(JV80Voice, EditsSendTheirBytes) {
  const auto& werk = *jv80VoiceWerk();
  // The same voice werk is placed at two addresses, so the edits below show that the sent address
  // comes from the editor's entry and not from the werk's own start. The outs are used by index in
  // the order of these entries.
  const auto editor = jv80SysexWerk().editorWerk("jv80-test", std::nullopt,
                                                 {{{sp::patch}, VelkorAddress(0x00082000), jv80VoiceWerk()},
                                                  {{sp::voice}, VelkorAddress(0x014A2000), jv80VoiceWerk()}});
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 2u);
  FakeEditor fake;
  MultiBody body = werk.truss()->core.initBodyData;
  // The value goes into both the body and the change, so the two agree when they reach
  // midiCommand. The body is captured by reference and keeps earlier edits, yet each call must
  // send only the bytes of its own parameter.
  const auto send = [&](std::size_t out, const char* sub, const char* path, int value) {
    werk.dict().at(at(sub)).werk.truss()->setValue(body[at(sub)], at(path), value);
    SynthPathInts change;
    change.set(at(sub) + at(path), value);
    return sentRows(midiCommand(outs[out].second, PatchChange::paramsChange(change), SysexBodyData::multi(body), *werk.truss(), fake));
  };
  // Tone 2 starts at 0x00082A00 and cutoff is its byte 0x4A. The byte before 0xF7 is a checksum
  // over address and data: 0x08 + 0x2A + 0x4A + 0x64 = 224, which leaves 96 modulo 128, and 128 -
  // 96 = 0x20.
  EXPECT_EQ(send(0, "tone/2", "cutoff", 100), (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x08, 0x2A, 0x4A, 0x64, 0x20, 0xF7}}));
  EXPECT_EQ(send(0, "tone/0", "wave/number", 128),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x08, 0x28, 0x01, 0x08, 0x00, 0x47, 0xF7}}));
  // Pan takes two bytes, so both nibbles travel in one message at the address of the first, 0x5E:
  // 64 is 0x40 and goes out as 0x04, 0x00.
  EXPECT_EQ(send(1, "tone/3", "pan", 64),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x01, 0x4A, 0x2B, 0x5E, 0x04, 0x00, 0x28, 0xF7}}));

  werk.truss()->setName(body, {}, "Strings");
  // A name change sends all twelve characters, padded with spaces (0x20), so the rest of a longer
  // old name is overwritten too.
  EXPECT_EQ(sentRows(midiCommand(outs[0].second, PatchChange::nameChange({}, "Strings"), SysexBodyData::multi(body), *werk.truss(), fake)),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x46, 0x12, 0x00, 0x08, 0x20, 0x00, 0x53, 0x74, 0x72, 0x69, 0x6E, 0x67, 0x73, 0x20,
                                 0x20, 0x20, 0x20, 0x20, 0x4E, 0xF7}}));
}

TEST(JV80Voice, RandomizeKeepsTheFixedValuesAndEveryValueInItsSpan) {
  // The seeded source makes the draws repeatable. It has to be a named local, since a temporary
  // would be gone before the first draw.
  ScopedRandomSource source(seeded(11));
  // These are stored values, not shown ones: 64 for pan and for pitch/env/depth shows as 0, and 12
  // for pitch/keyTrk is the option with the text "100".
  const SynthPathInts fixed{
      {{sp::on}, 1},           {{sp::wave, sp::group}, 0},      {{sp::delay, sp::mode}, 0},   {{sp::delay, sp::time}, 0},
      {{sp::tone, sp::level}, 127}, {{sp::pan}, 64},            {{sp::random, sp::pitch}, 0}, {{sp::pitch, sp::keyTrk}, 12},
      {{sp::pitch, sp::env, sp::depth}, 64}, {{sp::velo, sp::range, sp::lo}, 1}, {{sp::velo, sp::range, sp::hi}, 127},
  };
  ASSERT_EQ(jv80VoiceToneRandom(), fixed);
  std::set<int> waves;
  for (int draw = 0; draw < 200; ++draw) {
    const auto& commonTruss = *jv80VoiceCommonWerk()->truss();
    const auto common = commonTruss.randomize();
    ASSERT_EQ(common[at("level")], 127);
    ASSERT_EQ(common[at("pan")], 64);
    for (const auto& [path, p] : commonTruss.parms) {
      const auto value = common[path];
      ASSERT_TRUE(value && *value >= p.span.range().lo && *value <= p.span.range().hi) << path.stringPath();
    }
    for (const auto* tone : {&jv80VoiceToneWerk(), &jv880VoiceToneWerk()}) {
      const auto& truss = *(*tone)->truss();
      const auto values = truss.randomize();
      for (const auto& [path, value] : fixed) ASSERT_EQ(values[path], value) << path.stringPath();
      // The models are told apart by the address of their werk. Only the jv880 tone has
      // out/assign, so a jv80 draw must leave the path without a value.
      if (tone == &jv880VoiceToneWerk()) {
        ASSERT_EQ(values[at("out/assign")], 0);
      } else {
        ASSERT_FALSE(values[at("out/assign")]);
      }
      for (const auto& [path, p] : truss.parms) {
        const auto value = values[path];
        ASSERT_TRUE(value) << path.stringPath();
        ASSERT_TRUE(*value >= p.span.range().lo && *value <= p.span.range().hi) << path.stringPath() << " = " << *value;
      }
      waves.insert(*values[at("wave/number")]);
    }
  }
  EXPECT_LE(*waves.rbegin(), 128);
  // The 400 tones drawn have 129 waves to choose from, so more than 60 different ones rules out a
  // draw that is stuck or covers a small part of the range.
  EXPECT_GT(waves.size(), 60u);
}

TEST(JV80VoiceInitialFiles, FoundInsideTheirSpansAndWrittenBackTheSame) {
  for (const Model* m : {&jv80(), &jv880()}) {
    const std::string name = m->name;
    {
      const auto& truss = *m->voice->truss();
      const Bytes data = resource((name + "-voice").c_str());
      ASSERT_EQ(static_cast<int>(data.size()), m->fileSize);
      const MultiBody body = truss.bodyData(data);
      expectInsideSpans(*m->voice, body, name);
      // The spans are checked first because an equal file alone proves little: a value outside its
      // span is also written back unchanged.
      EXPECT_EQ(truss.fileData(body), data);
      // The initial body has to be the parsed resource itself, so a new voice starts with exactly
      // the stored contents.
      EXPECT_EQ(truss.core.initBodyData, body);
      EXPECT_EQ(truss.getName(body, {}), "Init Voice");
    }
    {
      const auto& truss = *m->bank->truss();
      const Bytes data = resource((name + "-voice-bank").c_str());
      ASSERT_EQ(static_cast<int>(data.size()), m->bankSize);
      const MultiBankBody voices = truss.bodyData(data);
      ASSERT_EQ(voices.size(), 64u);
      for (const auto& voice : voices) expectInsideSpans(*m->voice, voice, name + " bank");
      EXPECT_EQ(truss.fileData(voices), data);
      EXPECT_EQ(truss.core.initBodyData, voices);
    }
  }
}

}  // namespace JV80VoiceTests
