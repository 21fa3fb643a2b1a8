// The Circuit synth patch: its dump and request, its parameter table, the controller messages of
// an edit on the part's channel, and the bank of 64.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/Circuit/Circuit.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace CircuitSynthTests {

using namespace zv;
using namespace zv::sp;
namespace Synth = Corvale::Circuit::Synth;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& synth() { return *Synth::patchTruss(); }

// The standard fixes the output of mt19937, so a seed gives the same body on every platform. The
// mask keeps each byte below 0x80, as data inside a sysex message must be; a 0xF7 in the body
// would end the message early.
Bytes seededSynth(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Synth::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

// The nine bytes before the body. Byte 6 is the command, 0x00 for a synth part and 0x01 for a
// memory slot in these tests, and byte 7 is the part or the slot.
Bytes circuitHead(std::uint8_t command, std::uint8_t location) { return {0xF0, 0x00, 0x20, 0x29, 0x01, 0x60, command, location, 0x00}; }

/// What a change of part `part` sends, with channel settings for both parts.
std::vector<std::pair<Bytes, int>> sentBy(int part, const SynthPath& path, int value, int channel0, int channel1) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{sp::channel, i(0)}, channel0}, {{sp::channel, i(1)}, channel1}});
  // The body gets the new value before the transform runs, so a message built from the whole
  // sound, as for the category, already contains the edit.
  Bytes body = synth().core.initBodyData;
  synth().setValue(body, path, value);
  const auto command = midiCommand(Synth::midiTransform(part), PatchChange::paramsChange(SynthPathInts{{path, value}}),
                                   SysexBodyData::single(body), synth(), editor);
  std::vector<std::pair<Bytes, int>> out;
  // No command gives an empty list, which a test can tell from a message that was sent.
  if (!command) return out;
  for (const auto& [m, wait] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    // Waits come in seconds and are compared in whole milliseconds. The cast cuts off the
    // fraction, so 0.5 is added first to round: a product just under 10 still counts as 10.
    out.emplace_back(m.bytes(), static_cast<int>(wait * 1000 + 0.5));
  }
  return out;
}

// One parameter edit as three controller messages: 99 and 98 select the parameter by its high and
// low number, then 6 carries the value. The order matters, because the value goes to whichever
// parameter is selected when it arrives.
std::vector<std::pair<Bytes, int>> nrpn(int channel, int msb, int lsb, int value) {
  const auto status = static_cast<std::uint8_t>(0xB0 + channel);
  return {{{status, 99, static_cast<std::uint8_t>(msb)}, 10},
          {{status, 98, static_cast<std::uint8_t>(lsb)}, 10},
          {{status, 6, static_cast<std::uint8_t>(value)}, 10}};
}

}  // namespace

TEST(CircuitSynth, DumpsAndRequests) {
  const Bytes body = seededSynth(4);
  const Bytes dump = synth().fileData(body);
  // The size is the 9 bytes of the head, the 340 of the body and the closing 0xF7.
  ASSERT_EQ(dump.size(), 350u);
  EXPECT_EQ(Bytes(dump.begin(), dump.begin() + 9), circuitHead(0x00, 0x00));
  EXPECT_EQ(Bytes(dump.begin() + 9, dump.end() - 1), body);
  EXPECT_EQ(dump.back(), 0xF7);
  // Location -2 stands for Synth 2's part and goes out as command 0x00 with location 1, while a
  // location from 0 up is a memory slot and goes out as command 0x01.
  const Bytes synth2 = joinedBytes(Synth::sysex(-2).call(body, nullptr));
  EXPECT_EQ(Bytes(synth2.begin(), synth2.begin() + 9), circuitHead(0x00, 0x01));
  const Bytes memory5 = joinedBytes(Synth::sysex(5).call(body, nullptr));
  EXPECT_EQ(Bytes(memory5.begin(), memory5.begin() + 9), circuitHead(0x01, 0x05));
  EXPECT_EQ(joinedBytes(Synth::request(1).call({}, nullptr)), (Bytes{0xF0, 0x00, 0x20, 0x29, 0x01, 0x60, 0x40, 0x01, 0xF7}));

  const Bytes init = synth().core.initBodyData;
  ASSERT_EQ(init.size(), 340u);
  EXPECT_EQ(synth().getName(init), "Init");
  // The body is taken out of a dump and packed again; equal dumps show that neither direction
  // loses a byte.
  EXPECT_EQ(synth().fileData(synth().bodyData(synth().fileData(init))), synth().fileData(init));
  // The initial sound has to be a legal one: each value is either a key of its parameter's options
  // or within its range, both ends included.
  for (const auto& parm : Synth::parms()) {
    const int v = *synth().getValue(init, parm.path);
    const auto range = parm.span.range();
    EXPECT_TRUE(parm.span.isOptions() ? parm.span.options().count(v) == 1 : (v >= range.lo && v <= range.hi)) << parm.path.stringPath();
  }
  EXPECT_EQ(synth().bodyData(dump), body);
  EXPECT_TRUE(synth().isValidSize(350));
  for (int size : {349, 351}) EXPECT_FALSE(synth().isValidSize(size)) << size;
}

TEST(CircuitSynth, ParameterTable) {
  const auto& parms = Synth::parms();
  ASSERT_EQ(parms.size(), 310u);
  struct Case {
    SynthPath path;
    int p;
    int b;
  };
  // A number such as 10123 is sent as a high and a low number, 0 and 123, while 87 is a plain
  // controller. In the body a mod slot takes four bytes: slot 9 starts at 160, so slot 14's second
  // source is at 160 + 5 * 4 + 1 = 181. A macro takes 17, its level and four destinations of four
  // bytes: the level at 323 puts the last depth at 339, the body's last byte.
  for (const auto& c : std::vector<Case>{{{mod, i(9), src, i(0)}, 12045, 160},
                                         {{mod, i(14), src, i(1)}, 12072, 181},
                                         {{mod, i(8), dest}, 11127, 159},
                                         {{macro, i(7), level}, 87, 323},
                                         {{macro, i(7), part, i(3), depth}, 13127, 339},
                                         {{lfo, i(1), fade}, 10123, 99}}) {
    const Parm* parm = synth().parm(c.path);
    ASSERT_NE(parm, nullptr) << c.path.stringPath();
    EXPECT_EQ(parm->p, c.p) << c.path.stringPath();
    EXPECT_EQ(parm->b, c.b) << c.path.stringPath();
  }
  // Phase is shown in steps of three degrees, so the value 119 reads 357.
  EXPECT_EQ(synth().parm({lfo, i(0), phase})->span.options().at(119), "357");
  EXPECT_EQ(Synth::macroDestOptions().at(70), "Mod Matrix 20");

  std::set<int> written;
  for (const auto& p : parms) written.insert(*p.b);
  std::set<int> unwritten;
  // Collects the bytes from 16 on that no parameter writes. Several parameters may share a byte,
  // as the five fields of byte 91 do, so bytes are counted in a set and not by the number of
  // parameters.
  for (int b = 16; b < Synth::bodyCount; ++b) {
    if (!written.count(b)) unwritten.insert(b);
  }
  std::set<int> expected{101, 103, 104, 111, 112, 113, 114, 115};
  for (int b = 18; b <= 31; ++b) expected.insert(b);
  EXPECT_EQ(unwritten, expected);

  // The five fields of byte 91.
  Bytes body(Synth::bodyCount, 0);
  const std::vector<std::pair<SynthPath, int>> fields{{{lfo, i(0), oneShot}, 1},
                                                      {{lfo, i(0), key, sp::sync}, 1},
                                                      {{lfo, i(0), common, sp::sync}, 1},
                                                      {{lfo, i(0), delay, trigger}, 1},
                                                      {{lfo, i(0), fade}, 2}};
  for (const auto& [path, v] : fields) synth().setValue(body, path, v);
  // The four flags fill bits 0 to 3, which makes 0x0F, and the fade of 2 sits above them as 2 << 4
  // = 0x20. Turning key sync off clears bit 1 alone, giving 0x2D, and the other four fields must
  // still read as they were set.
  EXPECT_EQ(body[91], 0x2F);
  synth().setValue(body, {lfo, i(0), key, sp::sync}, 0);
  EXPECT_EQ(body[91], 0x2D);
  for (const auto& [path, v] : fields) {
    if (path != SynthPath{lfo, i(0), key, sp::sync}) {
      EXPECT_EQ(synth().getValue(body, path), v) << path.stringPath();
    }
  }
}

// Each macro destination's range runs upward, as its page keeps it, and reaches both ends; the
// rest of the patch is random as before.
TEST(CircuitSynth, ARandomPatchKeepsEveryMacroRangeUpward) {
  // Replaces the random source for this scope with a seeded one, so each run makes the same draws
  // and the counts at the end cannot fail by chance.
  ScopedRandomSource source(zv::testing::seeded(31));
  const auto& truss = *Synth::patchTruss();
  std::set<int> starts, ends, levels;
  for (int draw = 0; draw < 10; ++draw) {
    const SynthPathInts values = truss.randomize();
    for (int knob = 0; knob < 8; ++knob) {
      // A missing level enters the set as -1 and does not stop the test; a missing start or end
      // does, since both are dereferenced below.
      levels.insert(values[SynthPath{macro, i(knob), level}].value_or(-1));
      for (int n = 0; n < 4; ++n) {
        const SynthPath at{macro, i(knob), part, i(n)};
        const auto lo = values[at + SynthPath{start}];
        const auto hi = values[at + SynthPath{end}];
        ASSERT_TRUE(lo && hi) << at.stringPath();
        ASSERT_LE(*lo, *hi) << at.stringPath();
        starts.insert(*lo);
        ends.insert(*hi);
      }
    }
  }
  // Ten draws give 320 ranges but only 80 levels, hence the lower bound for the levels. The bounds
  // catch a randomizer that keeps ranges upward by hardly varying them, for example by always
  // starting at 0.
  EXPECT_GT(starts.size(), 60u);
  EXPECT_GT(ends.size(), 60u);
  EXPECT_GT(levels.size(), 30u);
}

TEST(CircuitSynth, EditsGoOutOnThePartsChannel) {
  const Bytes init = synth().core.initBodyData;
  EXPECT_EQ(sentBy(1, {osc, i(0), wave}, 13, 0, 1), (std::vector<std::pair<Bytes, int>>{{{0xB1, 0x13, 0x0D}, 10}}));
  // Synth 1 is on channel 2 here and Synth 2 on channel 0, so a transform that used the part's
  // number or the other part's setting would give another status byte than 0xB2.
  EXPECT_EQ(sentBy(0, {env, i(1), attack}, 100, 2, 0), nrpn(2, 0, 1, 100));
  // Both LFOs share the low numbers 122 and 123, so the value itself has to say which LFO is
  // meant. A fade of 3 on the second LFO goes out as 4 + 3 = 7, and the flags likewise send 13 and
  // 24 in place of 1 and 0.
  EXPECT_EQ(sentBy(0, {lfo, i(0), oneShot}, 1, 0, 1), nrpn(0, 0, 122, 13));
  EXPECT_EQ(sentBy(0, {lfo, i(1), key, sp::sync}, 0, 0, 1), nrpn(0, 0, 122, 24));
  EXPECT_EQ(sentBy(0, {lfo, i(1), fade}, 3, 0, 1), nrpn(0, 0, 123, 7));
  // The flag and fade arithmetic belongs to the LFOs' numbers alone: a mod slot or a macro
  // destination that shares the low number sends its plain value.
  EXPECT_EQ(sentBy(0, {mod, i(7), dest}, 9, 0, 1), nrpn(0, 1, 122, 9));
  EXPECT_EQ(sentBy(0, {mod, i(8), src, i(0)}, 5, 0, 1), nrpn(0, 1, 123, 5));
  EXPECT_EQ(sentBy(0, {macro, i(7), part, i(2), end}, 100, 0, 1), nrpn(0, 3, 122, 100));
  EXPECT_EQ(sentBy(0, {macro, i(7), part, i(2), depth}, 127, 0, 1), nrpn(0, 3, 123, 127));

  // A category has no controller: the part's whole sound goes.
  Bytes withCategory = init;
  // Repeats the edit that sentBy makes on its own copy of the initial body, so that the two whole
  // dumps can be compared.
  synth().setValue(withCategory, {category}, 3);
  const auto whole = sentBy(1, {category}, 3, 0, 1);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].first, joinedBytes(Synth::sysex(-2).call(withCategory, nullptr)));
  EXPECT_EQ(Bytes(whole[0].first.begin(), whole[0].first.begin() + 9), circuitHead(0x00, 0x01));
  EXPECT_EQ(whole[0].second, 10);
}

TEST(CircuitSynth, BankWrittenByLocationAndReadBothWays) {
  const auto& bank = *Synth::bankTruss();
  BankBody patches;
  // Each slot gets its own seed, 50 to 113, so that a patch stored in the wrong slot shows up as a
  // difference.
  for (std::uint32_t k = 0; k < 64; ++k) patches.push_back(seededSynth(50 + k));
  const Bytes file = bank.fileData(patches);
  // 64 dumps of 350 bytes each.
  ASSERT_EQ(file.size(), 22400u);
  const MidiMessages messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 64u);
  for (std::size_t k = 0; k < 64; ++k) {
    EXPECT_EQ(messages[k].bytes()[6], 0x01);
    EXPECT_EQ(messages[k].bytes()[7], k);
  }
  EXPECT_EQ(bank.bodyData(file), patches);

  // Synth-part dumps in file order, whatever their location bytes say.
  MidiMessages parts;
  for (std::size_t k = 0; k < 64; ++k) {
    Bytes m = synth().fileData(patches[k]);
    // Locations alternate between 0 and 1, so placing by location would put all 64 patches into
    // two slots. Only the order of the messages can give the expected bank.
    m[7] = static_cast<std::uint8_t>(k % 2);
    parts.push_back(MidiMessage::sysex(m));
  }
  EXPECT_EQ(Synth::bankFromMidi(parts), patches);

  // Memory dumps by location AND 0x3F: location 70 is slot 6.
  Bytes seventy = joinedBytes(Synth::sysex(70).call(patches[1], nullptr));
  const BankBody read = Synth::bankFromMidi({MidiMessage::sysex(seventy)});
  EXPECT_EQ(read[6], patches[1]);
  EXPECT_EQ(read[0], synth().core.initBodyData);
}

}  // namespace CircuitSynthTests
