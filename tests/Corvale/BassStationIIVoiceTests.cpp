// The Bass Station II voice: its dump and packing, its parameter table and value texts, the
// controller messages of an edit, the bank of 128, and randomizing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace BassStationIIVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Corvale::BassStationII::Voice;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& voice() { return *Voice::patchTruss(); }
const SingleBankTruss& bank() { return *Voice::bankTruss(); }

/// Parameter bytes of any value, a printable name.
Bytes seededBody(std::uint32_t seed) {
  // A fixed seed gives the same bytes on every run, because the standard defines the output of
  // mt19937 exactly. Parameter bytes use all eight bits, which makes the packing work on high bits
  // too.
  std::mt19937 gen(seed);
  Bytes body(Voice::bodyCount);
  for (int k = 0; k < Voice::parmByteCount; ++k) body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(gen() & 0xFF);
  // The name fills the rest of the body. 32 + gen() % 95 ranges from 32 to 126, the printable
  // ASCII characters, so each byte is below 0x80 and can travel unpacked.
  for (int k = Voice::parmByteCount; k < Voice::bodyCount; ++k)
    body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(32 + gen() % 95);
  return body;
}

// The nine bytes before the packed data. Kind sits at index 7 and location at index 8, the two
// positions in which an edit-buffer dump and a memory dump differ.
Bytes header(std::uint8_t kind, std::uint8_t location) { return {0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00, kind, location}; }

std::string text(const SynthPath& path, int value) {
  // The options are held in one local so that find and end refer to the same map. The path must
  // name an existing parameter, as the result of parm is dereferenced unchecked.
  const auto options = voice().parm(path)->span.options();
  const auto found = options.find(value);
  return found == options.end() ? "<none>" : found->second;
}

/// The messages a change of the voice sends, as bytes, with their waits in ms.
std::vector<std::pair<Bytes, int>> sent(const PatchChange& change, const Bytes& body, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  const auto command = midiCommand(Voice::midiTransform(), change, SysexBodyData::single(body), voice(), editor);
  std::vector<std::pair<Bytes, int>> out;
  // No command gives an empty list, which then fails the comparison in the caller. A command of
  // another kind than SendMulti makes std::get throw.
  if (!command) return out;
  for (const auto& [message, wait] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // Waits come in seconds. Adding 0.5 before the cast rounds to the nearest millisecond: 0.01
    // becomes 10.5 and is cut to 10.
    out.emplace_back(message.bytes(), static_cast<int>(wait * 1000 + 0.5));
  }
  return out;
}

Bytes cc(int number, int value) { return {0xB0, static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)}; }

}  // namespace

TEST(BassStationIIVoice, DumpsRequestAndPacking) {
  const Bytes body = seededBody(7);
  const Bytes dump = voice().fileData(body);
  // 154 bytes are 9 of header, 128 of packed parameters, 16 of name and the closing 0xF7. The 112
  // parameter bytes grow to 128 because every 7 bytes of 8 bits become 8 bytes of 7 bits.
  ASSERT_EQ(dump.size(), 154u);
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 9), header(0, 0));
  // The name starts at 9 + 128 = 137 and is copied as it stands, without packing.
  EXPECT_EQ(Bytes(dump.begin() + 137, dump.begin() + 153), Bytes(body.begin() + 112, body.end()));
  EXPECT_EQ(dump.back(), 0xF7);
  // Between the opening 0xF0 and the closing 0xF7 a sysex message may carry only data bytes below
  // 0x80, whatever the body holds.
  EXPECT_TRUE(std::all_of(dump.begin() + 1, dump.end() - 1, [](std::uint8_t b) { return b < 0x80; }));

  const Bytes memory = SysexParser::midiMessages(joinedBytes(Voice::slotToMidi(5).call(body, nullptr)))[0].bytes();
  ASSERT_EQ(memory.size(), 154u);
  for (std::size_t k = 0; k < 154; ++k) {
    // Kind and location are the only bytes allowed to differ from the edit-buffer dump; they are
    // checked on their own after the loop.
    if (k == 7 || k == 8) continue;
    EXPECT_EQ(memory[k], dump[k]) << k;
  }
  EXPECT_EQ(memory[7], 0x01);
  EXPECT_EQ(memory[8], 0x05);

  Bytes ones(Voice::bodyCount, 0);
  // Seven bytes of 0xFF are 56 set bits, which fill exactly eight groups of seven, so eight times
  // 0x7F. The following group must stay 0, which shows that nothing spills over.
  std::fill(ones.begin(), ones.begin() + 7, 0xFF);
  const Bytes packed = voice().fileData(ones);
  EXPECT_EQ(Bytes(packed.begin() + 9, packed.begin() + 17), Bytes(8, 0x7F));
  EXPECT_EQ(packed[17], 0x00);
  // One set bit lands where the straight packing puts it: byte 0's top bit first.
  Bytes top(Voice::bodyCount, 0);
  // The first group takes the top seven bits of byte 0, so 0x80 becomes 0x40. The lowest bit of
  // byte 6 is the last of the 56 and ends up as 0x01 in the eighth byte.
  top[0] = 0x80;
  top[6] = 0x01;
  const Bytes topPacked = voice().fileData(top);
  EXPECT_EQ(Bytes(topPacked.begin() + 9, topPacked.begin() + 17), (Bytes{0x40, 0, 0, 0, 0, 0, 0, 0x01}));

  // The request has the same opening bytes with kind 0x40, but neither location nor data: 0xF7
  // follows at once.
  EXPECT_EQ(joinedBytes(Voice::request().call({}, nullptr)), (Bytes{0xF0, 0x00, 0x20, 0x29, 0x00, 0x33, 0x00, 0x40, 0xF7}));
}

TEST(BassStationIIVoice, FilesReadAndWriteTheSameBody) {
  const Bytes init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 128u);
  EXPECT_EQ(voice().getName(init), "Init");
  const Bytes initFile = voice().fileData(init);
  EXPECT_EQ(voice().fileData(voice().bodyData(initFile)), initFile);
  // The initial voice holds every value inside its span.
  for (const auto& parm : Voice::parms()) {
    const int v = *voice().getValue(init, parm.path);
    const auto range = parm.span.range();
    // An option list can have gaps, so being between its lowest and highest key is not enough and
    // the value must be a key itself.
    EXPECT_TRUE(parm.span.isOptions() ? parm.span.options().count(v) == 1 : (v >= range.lo && v <= range.hi)) << parm.path.stringPath();
  }

  for (std::uint32_t seed : {1u, 99u, 2024u}) {
    const Bytes body = seededBody(seed);
    // Random bodies also fill the bytes that no parameter owns, so this proves that reading and
    // writing keep the whole body and not just the known values.
    EXPECT_EQ(voice().bodyData(voice().fileData(body)), body) << seed;
    // A memory dump reads the same.
    EXPECT_EQ(voice().bodyData(joinedBytes(Voice::slotToMidi(77).call(body, nullptr))), body) << seed;
  }
  EXPECT_TRUE(voice().isValidSize(154));
  for (int size : {153, 155}) EXPECT_FALSE(voice().isValidSize(size)) << size;
  EXPECT_FALSE(voice().isValidFileData(Bytes(initFile.begin(), initFile.end() - 1)));
}

TEST(BassStationIIVoice, ParameterTable) {
  const auto& parms = Voice::parms();
  ASSERT_EQ(parms.size(), 102u);
  std::set<int> written;
  for (const auto& p : parms) written.insert(*p.b);
  std::set<int> unwritten;
  for (int b = 0; b < Voice::parmByteCount; ++b) {
    // The bytes left over are listed exactly, so a parameter added on one of them, or moved off
    // its own byte, fails the test until the list is changed too.
    if (!written.count(b)) unwritten.insert(b);
  }
  std::set<int> expected{0, 1, 2, 3, 5, 88, 100};
  for (int b = 102; b <= 111; ++b) expected.insert(b);
  EXPECT_EQ(unwritten, expected);

  // Writing every parameter leaves the bytes no parameter owns as they were.
  Bytes body = seededBody(5);
  const Bytes before = body;
  for (const auto& p : parms) voice().setValue(body, p.path, p.span.range().lo);
  for (int b : expected) EXPECT_EQ(body[static_cast<std::size_t>(b)], before[static_cast<std::size_t>(b)]) << b;

  // The three fields of byte 34.
  Bytes byte34(Voice::bodyCount, 0);
  voice().setValue(byte34, {filter, shape}, 2);
  voice().setValue(byte34, {filter, type}, 1);
  voice().setValue(byte34, {filter, slop}, 1);
  // 0x0E is shape 2 in the low bits (0x02), type at 0x04 and slop at 0x08. Clearing type takes
  // away 0x04 alone and leaves 0x0A.
  EXPECT_EQ(byte34[34], 0x0E);
  voice().setValue(byte34, {filter, type}, 0);
  EXPECT_EQ(byte34[34], 0x0A);
  EXPECT_EQ(voice().getValue(byte34, {filter, shape}), 2);
  EXPECT_EQ(voice().getValue(byte34, {filter, slop}), 1);
  voice().setValue(byte34, {filter, shape}, 1);
  EXPECT_EQ(voice().getValue(byte34, {filter, slop}), 1);
  EXPECT_EQ(voice().getValue(byte34, {filter, type}), 0);

  const Parm& oscCoarse = *voice().parm({osc, i(0), coarse});
  EXPECT_EQ(oscCoarse.p, 27);
  // The maps are compared whole, so a surplus key fails as well. The numbers here return in
  // EditsSendTheirControllers: 27 and 59 are the two controllers of this parameter, and 84 is the
  // NRPN of the sub oscillator's coarse tuning.
  EXPECT_EQ(oscCoarse.extra, (std::map<int, int>{{Voice::secondCCKey, 59}, {Voice::overlayByteKey, 5}}));
  EXPECT_EQ(voice().parm({sub, coarse})->extra, (std::map<int, int>{{Voice::nrpnKey, 84}, {Voice::overlayByteKey, 15}}));
  // With p at -1 and no controller to send, an edit of this parameter goes out as a whole dump.
  EXPECT_EQ(voice().parm({micro, tune})->p, -1);
  EXPECT_EQ(voice().parm({extra})->extra, (std::map<int, int>{{Voice::nrpnKey, 112}}));

  struct Case {
    SynthPath path;
    int value;
    std::string text;
  };
  // The rows take the ends and the middle of each scale, where a table is easiest to get wrong.
  // Several scales have an even number of steps, so two neighbours share the centre: pulse width
  // 63 and 64 both read 50, and envelope amounts 63 and 64 both read 0.
  for (const auto& c : std::vector<Case>{
           {{osc, i(0), pw}, 0, "5"},
           {{osc, i(0), pw}, 63, "50"},
           {{osc, i(0), pw}, 64, "50"},
           {{osc, i(1), pw}, 127, "95"},
           {{osc, i(0), mod, env, pitch, amt}, 0, "-63"},
           {{osc, i(0), mod, env, pitch, amt}, 63, "0"},
           {{osc, i(0), mod, env, pitch, amt}, 64, "0"},
           {{filter, mod, env, cutoff, amt}, 127, "63"},
           {{osc, i(0), fine}, 27, "-100"},
           {{osc, i(0), fine}, 127, "0"},
           {{osc, i(0), fine}, 228, "100"},
           {{osc, i(0), lfo, i(0), pitch, amt}, 0, "-127"},
           {{osc, i(0), lfo, i(0), pitch, amt}, 255, "127"},
           {{amp, env, retrigger, number}, 0, "Loop"},
           {{amp, env, retrigger, number}, 16, "16"},
           {{osc, i(0), coarse}, 0, "-12"},
           {{osc, i(0), coarse}, 127, "0"},
           {{osc, i(0), coarse}, 129, "0.1"},
           {{osc, i(0), coarse}, 255, "12"},
           {{osc, i(0), lfo, i(1), pw, amt}, 0, "-90"},
           {{osc, i(0), lfo, i(1), pw, amt}, 64, "0"},
           {{osc, i(0), octave}, 64, "8'"},
           {{sub, octave}, 67, "1'"},
           {{sub, sub, octave}, 62, "-2"},
           {{lfo, i(0), sp::sync}, 34, "1/32tr"},
           {{arp, octave}, 4, "4"},
           {{filter, trk}, 7, "None"},
       }) {
    EXPECT_EQ(text(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
  }
}

TEST(BassStationIIVoice, FittedTablesMeetEveryStatedPoint) {
  const auto& coarse = Voice::coarseTable();
  ASSERT_EQ(coarse.size(), 256u);
  const auto at = [&coarse](std::vector<int> indexes) {
    std::vector<float> out;
    for (int k : indexes) out.push_back(coarse[static_cast<std::size_t>(k)]);
    return out;
  };
  EXPECT_EQ(at({0, 10, 116, 117, 127, 128, 138, 139, 245, 255}), (std::vector<float>{-12, -11, -1, -1, 0, 0, 1, 1, 11, 12}));
  std::set<int> tenths;
  for (std::size_t k = 0; k < 256; ++k) {
    // The table is its own mirror image with the sign turned, so entry 0 at -12 answers entry 255
    // at 12, and 127 and 128 are both 0.
    EXPECT_FLOAT_EQ(coarse[255 - k], -coarse[k]) << k;
    if (k > 0) {
      const float step = coarse[k] - coarse[k - 1];
      // Values never fall, and they rise by at most 0.2. The small margins absorb float rounding;
      // a step of 0.2 occurs where a tenth is skipped.
      EXPECT_TRUE(step > -0.001F && step < 0.201F) << k;
    }
    // Rounding to whole tenths gives integers that a set can compare exactly, which floats such as
    // 0.1 would not allow reliably.
    tenths.insert(static_cast<int>(std::lround(coarse[k] * 10)));
  }
  for (int skipped : {-103, -69, -34, 34, 69, 103}) EXPECT_FALSE(tenths.count(skipped)) << skipped;
  // From -120 to 120 there are 241 tenths, and the six above are skipped, which leaves 235. The 21
  // semitones from -10 to 10 stand twice, and 235 + 21 makes the 256 entries.
  EXPECT_EQ(tenths.size(), 241u - 6u);
  // Whole semitones -10...10 each stand twice, 11 and 12 once.
  for (int semitone = -12; semitone <= 12; ++semitone) {
    const auto n = std::count(coarse.begin(), coarse.end(), static_cast<float>(semitone));
    EXPECT_EQ(n, std::abs(semitone) <= 10 ? 2 : 1) << semitone;
  }

  const auto& pw = Voice::pwAmountTable();
  ASSERT_EQ(pw.size(), 128u);
  EXPECT_EQ((std::vector<float>{pw[0], pw[1], pw[2], pw[3], pw[63], pw[64], pw[126], pw[127]}),
            (std::vector<float>{-90, -88, -86, -85, 0, 0, 88, 90}));
  // Starting at 1 avoids reading before the table in the step check. Entry 0 is still covered by
  // the mirror check, at k = 127.
  for (std::size_t k = 1; k < 128; ++k) {
    EXPECT_FLOAT_EQ(pw[127 - k], -pw[k]) << k;
    // Entries 63 and 64 are both 0, so this one step is neither 1 nor 2. The 63 steps from 0 up to
    // 90 are 36 of one and 27 of two.
    if (k != 64) {
      EXPECT_TRUE(pw[k] - pw[k - 1] == 1 || pw[k] - pw[k - 1] == 2) << k;
    }
  }
}

TEST(BassStationIIVoice, EditsSendTheirControllers) {
  const Bytes body = voice().core.initBodyData;
  const Bytes dump = voice().fileData(body);
  struct Case {
    SynthPath path;
    int value;
    std::vector<Bytes> messages;
  };
  // A value above 127 is split in two: 129 sends 129 / 2 = 64 on the first controller, and its
  // lowest bit as 64 on the second, where 128 sends 0. An NRPN edit first selects the number with
  // controllers 99 and 98, then sends the value with 6 and, for 200 or 201, the odd bit with 38.
  // The order matters, since the data applies to the number selected before it.
  for (const auto& c : std::vector<Case>{
           {{osc, i(0), coarse}, 129, {cc(27, 64), cc(59, 64)}},
           {{osc, i(0), coarse}, 128, {cc(27, 64), cc(59, 0)}},
           {{sub, coarse}, 200, {cc(99, 0), cc(98, 84), cc(6, 100), cc(38, 0)}},
           {{sub, coarse}, 201, {cc(99, 0), cc(98, 84), cc(6, 100), cc(38, 64)}},
           {{amp, env, trigger}, 2, {cc(99, 0), cc(98, 73), cc(6, 2)}},
           {{filter, reson}, 90, {cc(82, 90)}},
           {{filter, type}, 1, {cc(83, 1)}},
           {{sub, mode}, 1, {dump}},
           {{sub, wave}, 2, {dump}},
           {{sub, pw}, 30, {dump}},
           {{sub, mod, env, pw, amt}, 30, {dump}},
           {{micro, tune}, 3, {dump}},
       }) {
    std::vector<std::pair<Bytes, int>> expected;
    for (const auto& m : c.messages) expected.emplace_back(m, 10);
    // The expected dump is that of the unchanged body, so the transform takes its bytes from the
    // body it is handed and not from the change. A caller has to apply the edit to the body first.
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{c.path, c.value}}), body), expected) << c.path.stringPath();
  }
  // On the basic channel.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{filter, reson}, 5}}), body, 9),
            (std::vector<std::pair<Bytes, int>>{{{0xB9, 82, 5}, 10}}));

  // Eight values at once, a rename and a replaced voice: the whole dump.
  SynthPathInts eight;
  for (const auto stage : {attack, decay, sustain, release}) {
    eight.set({amp, env, stage}, 1);
    eight.set({mod, env, stage}, 2);
  }
  const std::vector<std::pair<Bytes, int>> whole{{dump, 10}};
  EXPECT_EQ(sent(PatchChange::paramsChange(eight), body), whole);
  EXPECT_EQ(sent(PatchChange::nameChange({}, "Acid Line"), body), whole);
  // The replacement carries no voice of its own here, so the dump can only come from the body.
  EXPECT_EQ(sent(PatchChange::replace(nullptr), body), whole);
}

TEST(BassStationIIVoice, BankWritesByLocationAndReadsBothKinds) {
  BankBody voices;
  // Each voice has its own seed and so its own bytes, which makes a voice in the wrong slot
  // visible in the comparisons below.
  for (std::uint32_t k = 0; k < 128; ++k) voices.push_back(seededBody(300 + k));
  const Bytes file = bank().fileData(voices);
  // 128 memory dumps of 154 bytes each, joined without anything between them.
  ASSERT_EQ(file.size(), 19712u);
  const MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u);
  for (std::size_t k = 0; k < 128; ++k) {
    const Bytes m = messages[k].bytes();
    ASSERT_EQ(m.size(), 154u);
    EXPECT_EQ(m[7], 1);
    EXPECT_EQ(m[8], k);
  }
  EXPECT_EQ(bank().bodyData(file), voices);

  // Edit-buffer dumps (as a fetch gathers them) fill the slots in order, whatever their locations say.
  MidiMessages editBuffers;
  for (std::size_t k = 0; k < 128; ++k) {
    Bytes m = voice().fileData(voices[k]);
    // The locations run backwards on purpose: a reader that trusted them in edit-buffer dumps
    // would return the bank in reverse order.
    m[8] = static_cast<std::uint8_t>(127 - k);
    editBuffers.push_back(MidiMessage::sysex(m));
  }
  EXPECT_EQ(Voice::bankFromMidi(editBuffers), voices);

  // Memory dumps in any order land in their own slots.
  MidiMessages shuffled = messages;
  std::mt19937 gen(11);
  std::shuffle(shuffled.begin(), shuffled.end(), gen);
  // std::shuffle may order differently from one standard library to another, even with the same
  // seed. This makes sure that slot 0 did not stay in front, so reading by position could not
  // pass.
  ASSERT_NE(shuffled[0].bytes()[8], 0);
  EXPECT_EQ(Voice::bankFromMidi(shuffled), voices);

  // One bank voice changed: its memory dump.
  std::vector<SysexBodyData> entries;
  for (const auto& v : voices) entries.push_back(SysexBodyData::single(v));
  FakeEditor editor;
  // The change names slot 42 without a voice, so the bytes must come from that entry of the bank.
  // They have to equal message 42 of the bank file, location included.
  const auto command = midiCommand(Voice::bankMidiTransform(), BankChange::patchChange({{42, nullptr}}), SysexBodyData::bank(entries),
                                   editor);
  ASSERT_TRUE(command);
  const auto& sentMessages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(sentMessages.size(), 1u);
  EXPECT_EQ(sentMessages[0].first.bytes(), messages[42].bytes());
  EXPECT_DOUBLE_EQ(sentMessages[0].second, 0.01);
}

TEST(BassStationIIVoice, RandomVoicesKeepOverlayTuningAndArpOff) {
  std::mt19937 gen(1234);
  // The source takes the place of the random numbers for this scope and returns 0 to upper - 1. It
  // holds gen by reference, so gen has to be declared before it and outlive it.
  ScopedRandomSource source([&gen](std::uint32_t upper) { return static_cast<std::uint32_t>(gen() % upper); });
  std::set<int> arpOctaves;
  for (int round = 0; round < 100; ++round) {
    const SynthPathInts values = voice().randomize();
    EXPECT_EQ((values[{extra}]), 0);
    EXPECT_EQ((values[{micro, tune}]), 0);
    EXPECT_EQ((values[{arp, on}]), 0);
    for (const auto& parm : Voice::parms()) {
      const auto v = values[parm.path];
      // A parameter missing from the result stops the test here, before v is dereferenced below.
      ASSERT_TRUE(v) << parm.path.stringPath();
      const auto range = parm.span.range();
      EXPECT_TRUE(parm.span.isOptions() ? parm.span.options().count(*v) == 1 : (*v >= range.lo && *v <= range.hi))
          << parm.path.stringPath() << " " << *v;
    }
    // The drawn octaves are gathered over all 100 rounds, enough for each of the four keys to turn
    // up. The fixed seed makes the outcome repeatable.
    arpOctaves.insert(*values[{arp, octave}]);
  }
  // The option keys start at 1: 0 is never drawn.
  EXPECT_EQ(arpOctaves, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace BassStationIIVoiceTests
