/*
 * Checks how a performance of 160 bytes and a bank of sixteen are turned into SysEx dumps and read
 * back, and which messages an edit sends. An edit takes the editor's own path: sentValue writes
 * the value into a body, sent hands that body to midiCommand, and sentFor unpacks the command into
 * bytes and pauses. The body must be changed before the command is built, because whole dumps are
 * made from it. Random bodies come from fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01PerfTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FB01;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

const SinglePatchTruss& perf() { return *Perf::patchTruss(); }
const SingleBankTruss& perfBank() { return *Perf::bankTruss(); }

// The range has to lie within `b`; nothing is clamped.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// Two lists in step: pauses[i] belongs to messages[i].
struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// No command gives empty lists, so a test has to check the count before it indexes. Any command
// other than SendMulti makes std::get throw.
Sent sentFor(const std::optional<RxMidi::Command>& command) {
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// What the editor sends for a change of the performance, its body already changed.
Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor = {}) {
  return sentFor(midiCommand(Perf::patchTransform(), change, SysexBodyData::single(body), perf(), editor));
}

/// One changed value, written into the body as the editor does before it sends.
Sent sentValue(const SynthPath& path, int value, Bytes body, const FakeEditor& editor = {}) {
  perf().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, editor);
}

/// A body of any bytes below 0x80 with a name: what the instrument could send.
Bytes somePerf(std::mt19937& gen, int k) {
  Bytes body(160);
  // Performance bytes go into the message as they are, without splitting into nibbles, and SysEx
  // data has to stay below 0x80.
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  // Comes after the random fill, which would otherwise overwrite the name.
  perf().setName(body, "Perf " + std::to_string(k));
  return body;
}

}  // namespace

TEST(FB01Perf, Message) {
  EXPECT_EQ(perf().displayId(), "Performance");
  EXPECT_EQ(Perf::parms().size(), 126u);
  std::mt19937 gen(132);
  const Bytes body = somePerf(gen, 1);
  const Bytes file = perf().fileData(body);
  ASSERT_EQ(file.size(), 171u);
  EXPECT_EQ(perf().fileDataCount(), 171);
  // The last two bytes are the data length in seven-bit halves: 0x01 * 128 + 0x20 = 160. Nine
  // header bytes, 160 data bytes, checksum and F7 make 171.
  EXPECT_EQ(slice(file, 0, 9), (Bytes{0xF0, 0x43, 0x75, 0x00, 0x00, 0x01, 0x00, 0x01, 0x20}));
  EXPECT_EQ(slice(file, 9, 160), body);
  EXPECT_EQ(file[169], ombChecksum(body));
  EXPECT_EQ(file[170], 0xF7);
  EXPECT_EQ(perf().bodyData(file), body);

  const Bytes init = perf().core.initBodyData;
  ASSERT_EQ(init.size(), 160u);
  EXPECT_EQ(perf().getName(init), "INIT");
  EXPECT_EQ(perf().bodyData(perf().fileData(init)), init);
  // Missing bytes read as zeros.
  Bytes front = slice(body, 0, 11);
  // A message cut at 20 bytes has 11 body bytes behind the 9 of the header. It is still read,
  // though its checksum and F7 are gone.
  front.resize(160, 0);
  EXPECT_EQ(perf().fromMidiFn.call({MidiMessage::sysex(slice(file, 0, 20))}), front);
}

TEST(FB01Perf, ParameterPositions) {
  struct Case {
    SynthPath path;
    int value;
    int byte;
    std::uint8_t stored;
  };
  // Instrument n's block starts at byte 32 + 16 * n. The level is at offset 8, so instrument 2 has
  // it at 32 + 32 + 8 = 72, and the last field of this table, offset 14 of instrument 7, is at
  // 158. Lower positions belong to the shared settings.
  const Case cases[] = {
      {{voice, load, mode}, 1, 8, 0x01},
      {{lfo, speed}, 127, 9, 0x7F},
      {{lfo, wave}, 3, 12, 0x03},
      {{key, rcv, mode}, 2, 13, 0x02},
      {{part, i(0), voice, reserve}, 8, 32, 0x08},
      {{part, i(2), level}, 100, 72, 100},
      {{part, i(7), pitch, mod, depth, ctrl}, 4, 158, 0x04},
      {{part, i(1), pan}, 127, 57, 0x7F},
      // The detune keeps to seven bits: bit 6 is its sign.
      {{part, i(3), detune}, -1, 86, 0x7F},
      {{part, i(3), detune}, -64, 86, 0x40},
      {{part, i(3), detune}, 63, 86, 0x3F},
      // The LFO switch is stored inverted.
      {{part, i(0), lfo, on}, 0, 42, 0x01},
      {{part, i(0), lfo, on}, 1, 42, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    Bytes body(160, 0);
    // Starts from a filled byte, because switching the LFO on stores 00 and a zeroed body could
    // not show whether anything was written. The whole byte has to be replaced, not one bit.
    if (c.byte == 42) body[42] = 0x55;
    perf().setValue(body, c.path, c.value);
    Bytes expected(160, 0);
    expected[static_cast<std::size_t>(c.byte)] = c.stored;
    EXPECT_EQ(body, expected);
    EXPECT_EQ(perf().getValue(body, c.path), c.value);
  }
  // A byte of 00 is the LFO on.
  EXPECT_EQ(perf().getValue(Bytes(160, 0), {part, i(0), lfo, on}), 1);

  EXPECT_EQ(perf().parm({part, i(0), channel})->span.dispOff(), 1);
  EXPECT_EQ(perf().parm({part, i(0), octave})->span.dispOff(), -2);
  EXPECT_EQ(perf().parm({part, i(4), pan})->span.options(), (OptionMap{{0, "Left"}, {64, "L+R"}, {127, "Right"}}));
  EXPECT_EQ(perf().parm({part, i(4), bank})->span.options().at(6), "7");
  EXPECT_EQ(perf().parm({key, rcv, mode})->span.options().at(1), "Even");
  EXPECT_EQ(perf().parm({part, i(0), detune})->span.range(), (IntRange{-64, 63}));
}

TEST(FB01Perf, Changes) {
  const Bytes init = perf().core.initBodyData;
  struct Case {
    SynthPath path;
    int value;
    Bytes message;
  };
  // Instrument parameters go to 0x18 plus the instrument, followed by the offset in its block:
  // level of instrument 2 is 1A 08. Shared settings use 0x18 with addresses of their own from 0x10
  // up, unrelated to their body positions: the speed is byte 9 but address 0x10. The data is the
  // stored form, so LFO on sends 00 and a detune of -1 sends 7F.
  const Case cases[] = {
      {{part, i(2), level}, 100, {0xF0, 0x43, 0x75, 0x00, 0x1A, 0x08, 0x64, 0xF7}},
      {{lfo, speed}, 77, {0xF0, 0x43, 0x75, 0x00, 0x18, 0x10, 0x4D, 0xF7}},
      {{voice, load, mode}, 1, {0xF0, 0x43, 0x75, 0x00, 0x18, 0x14, 0x01, 0xF7}},
      {{lfo, wave}, 2, {0xF0, 0x43, 0x75, 0x00, 0x18, 0x13, 0x02, 0xF7}},
      {{part, i(0), lfo, on}, 1, {0xF0, 0x43, 0x75, 0x00, 0x18, 0x0A, 0x00, 0xF7}},
      {{part, i(5), detune}, -1, {0xF0, 0x43, 0x75, 0x00, 0x1D, 0x06, 0x7F, 0xF7}},
      {{part, i(7), pitch, mod, depth, ctrl}, 3, {0xF0, 0x43, 0x75, 0x00, 0x1F, 0x0E, 0x03, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto s = sentValue(c.path, c.value, init);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.03);
  }
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{channel}, 4}});
  // The default editor has no channel settings and gives 00 in this place.
  EXPECT_EQ(sentValue({part, i(2), level}, 1, init, editor).messages.at(0)[3], 0x04);
}

TEST(FB01Perf, WholeDumps) {
  Bytes body = perf().core.initBodyData;
  perf().setValue(body, {key, rcv, mode}, 1);
  const Bytes whole = perf().fileData(body);
  // The key receive mode has no short message here: changing this one value sends the complete
  // performance, followed by a longer pause than a single parameter gets.
  auto s = sent(PatchChange::paramsChange(SynthPathInts{{{key, rcv, mode}, 1}}), body);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0], whole);
  EXPECT_DOUBLE_EQ(s.pauses[0], 0.1);

  perf().setName(body, "Strings");
  s = sent(PatchChange::nameChange({}, "Strings"), body);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0], perf().fileData(body));
  EXPECT_DOUBLE_EQ(s.pauses[0], 0.1);

  // Eight values at once go out as the whole performance, seven one by one.
  SynthPathInts values;
  // One value below the limit of eight. The loop leaves out instrument 7, which is added for the
  // second half.
  for (int n = 0; n < 7; ++n) values.set({part, i(n), level}, 90);
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body).messages.size(), 7u);
  values.set({part, i(7), level}, 90);
  s = sent(PatchChange::paramsChange(values), body);
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0].size(), 171u);
  EXPECT_EQ(Perf::patchTransform().throttle(), 30);
}

TEST(FB01PerfBank, Message) {
  EXPECT_EQ(perfBank().displayId(), "Performance.bank");
  EXPECT_EQ(perfBank().patchCount(), 16);
  std::mt19937 gen(2616);
  BankBody bodies;
  for (int k = 0; k < 16; ++k) bodies.push_back(somePerf(gen, k));
  const Bytes file = perfBank().fileData(bodies);
  ASSERT_EQ(file.size(), 2616u);
  EXPECT_EQ(perfBank().fileDataCount(), 2616);
  EXPECT_EQ(slice(file, 0, 9), (Bytes{0xF0, 0x43, 0x75, 0x00, 0x00, 0x03, 0x00, 0x01, 0x20}));
  for (std::size_t k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    // The bank's header is 7 bytes, and each packet takes 2 length bytes, 160 data bytes and a
    // checksum, 163 in all. Packet 1 therefore starts at 170, and the last one ends just before
    // the F7 at 2615.
    const std::size_t at = 7 + 163 * k;
    EXPECT_EQ(slice(file, at, 2), (Bytes{0x01, 0x20}));
    EXPECT_EQ(slice(file, at + 2, 160), bodies[k]);
    EXPECT_EQ(file[at + 162], ombChecksum(bodies[k]));
  }
  EXPECT_EQ(file[169], ombChecksum(bodies[0]));
  EXPECT_EQ(file[2615], 0xF7);
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  EXPECT_EQ(perfBank().bodyData(file), bodies);

  // Whole packets only; the bank holds 16 all the same.
  EXPECT_EQ(Perf::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 7 + 163 * 3 + 100))}),
            BankBody(bodies.begin(), bodies.begin() + 3));
  // The first packet ends after byte 7 + 163 = 170, so at 169 bytes its checksum is missing and
  // the packet does not count.
  EXPECT_TRUE(Perf::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 169))}).empty());
  const BankBody& init = perfBank().core.initBodyData;
  ASSERT_EQ(init.size(), 16u);
  for (const auto& p : init) EXPECT_EQ(p, perf().core.initBodyData);
}

TEST(FB01PerfBank, ChangesSendTheWholeBank) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{channel}, 1}});
  const auto body = perfBank().sysexBodyData(perfBank().core.initBodyData);
  // One replaced patch, a swap and a push all have to give the same message, since the bank is
  // sent only as a whole.
  for (const auto& change : {BankChange::patchChange({{3, std::make_shared<FakePatch>()}}), BankChange::patchSwap(0, 1), BankChange::push()}) {
    const auto s = sentFor(midiCommand(Perf::bankTransform(), change, body, editor));
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].size(), 2616u);
    // The system channel comes from the editor, and 03 00 marks the performance bank, the same
    // pair that its request uses.
    EXPECT_EQ(slice(s.messages[0], 0, 7), (Bytes{0xF0, 0x43, 0x75, 0x01, 0x00, 0x03, 0x00}));
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }
  EXPECT_EQ(Perf::bankTransform().throttle(), 30);
}

}  // namespace FB01PerfTests
