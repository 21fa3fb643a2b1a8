/*
 * Checks the multi and the multi bank of the TG33 as bytes: how a body of 208 bytes becomes a dump
 * and comes back, where the parameters sit in it, and what is sent when a value, a name or a bank
 * slot changes. Changes to a multi pass through sent, which runs them through the real MIDI
 * transform with a fake editor that supplies the channel. Random bodies come from seeded
 * generators, so a failing test fails the same way on each run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33MultiTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG33;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;
using zv::testing::sevenBitInside;

namespace {

const SinglePatchTruss& multi() { return *Multi::patchTruss(); }
const SingleBankTruss& multiBank() { return *Multi::bankTruss(); }

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

// Masking with 0x7F keeps each byte below 0x80, as the inside of a sysex message requires.
// Different seeds give different bodies.
Bytes someBody(unsigned seed = 208) {
  std::mt19937 gen(seed);
  Bytes body(208);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

const Bytes text{0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32};

Parm parmAt(const SynthPath& path) { return Multi::parms().parms().at(path); }

std::string shown(const SynthPath& path, int value) {
  const Parm parm = parmAt(path);
  const auto& iso = std::get<ParmSpan::IsoF>(parm.span.kind).iso;
  return std::to_string(static_cast<int>(iso.forward(static_cast<float>(value))));
}

struct Sent {
  std::vector<Bytes> messages;
  std::vector<double> pauses;
};

// No command gives an empty Sent, so tests check the message count before they index. The change
// is not written into body here: a caller that wants the two to agree must do that first.
Sent sent(const PatchChange& change, const Bytes& body, const FakeEditor& editor) {
  const auto command = midiCommand(Multi::midiTransform(), change, SysexBodyData::single(body), multi(), editor);
  Sent out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.messages.push_back(m.bytes());
    out.pauses.push_back(pause);
  }
  return out;
}

/// One changed value, written into the body as the editor does before it sends.
Sent sentValue(const SynthPath& path, int value, int channel = 0, Bytes body = Bytes(208, 0)) {
  FakeEditor editor;
  editor.channel = channel;
  multi().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, editor);
}

}  // namespace

TEST(TG33Multi, Dump) {
  EXPECT_EQ(multi().displayId(), "Multi");
  const Bytes zero = multi().fileData(Bytes(208, 0));
  ASSERT_EQ(zero.size(), 226u);
  EXPECT_EQ(multi().fileDataCount(), 226);
  // The last two bytes are the length in two seven-bit halves: 0x01 0x5A is 1 * 128 + 90 = 218,
  // which is eight bytes of text, two of type and 208 of body.
  Bytes head{0xF0, 0x43, 0x00, 0x7E, 0x01, 0x5A};
  head.insert(head.end(), text.begin(), text.end());
  head.insert(head.end(), {0x4D, 0x45});
  EXPECT_EQ(slice(zero, 0, 16), head);
  EXPECT_EQ(slice(zero, 16, 208), Bytes(208, 0));
  // With an all-zero body only the text and type count: they add up to 0x22E, whose low seven bits
  // are 0x2E, and 0x80 - 0x2E = 0x52.
  EXPECT_EQ(zero[224], 0x52);
  EXPECT_EQ(zero[225], 0xF7);

  // The checksum covers text and body only, so it follows the body.
  const Bytes body = someBody();
  const Bytes file = multi().fileData(body);
  EXPECT_EQ(file[224], ombChecksum(slice(file, 6, 218)));
  EXPECT_TRUE(sevenBitInside(file));
  EXPECT_EQ(multi().bodyData(file), body);

  // The initial multi comes from its own file and survives a round trip.
  const Bytes& init = multi().core.initBodyData;
  ASSERT_EQ(init.size(), 208u);
  EXPECT_EQ(multi().getName(init), "Init");
  const Bytes initFile = multi().fileData(init);
  EXPECT_EQ(multi().bodyData(initFile), init);
  EXPECT_EQ(multi().fileData(multi().bodyData(initFile)), initFile);

  // A short message still gives a whole body; what lies past its end reads as zeros.
  Bytes shortFile = slice(file, 0, 100);
  shortFile.push_back(0xF7);
  const Bytes parsed = multi().bodyData(shortFile);
  ASSERT_EQ(parsed.size(), 208u);
  // 100 bytes less the head of 16 leave 84 of the body. Body byte 84 falls where 0xF7 stands and
  // is not compared; the check goes on from byte 85, and 208 - 85 = 123 zeros.
  EXPECT_EQ(slice(parsed, 0, 84), slice(file, 16, 84));
  EXPECT_EQ(slice(parsed, 85, 123), Bytes(123, 0));
}

// Bytes no parameter describes are carried as they came, whatever is set around them.
TEST(TG33Multi, UndescribedBytesAndTheName) {
  const Bytes original = someBody(7);
  Bytes body = original;
  for (const auto& parm : Multi::parms()) {
    const auto range = parm.span.range();
    const auto options = parm.span.options();
    // Each parameter goes to its highest value: the last option key, since the options are sorted,
    // or the top of the range where there are none.
    multi().setValue(body, parm.path, options.empty() ? range.hi : options.rbegin()->first);
  }
  multi().setName(body, "Strings");
  std::vector<std::size_t> loose{2, 3, 4, 8, 9, 10, 11, 12};
  for (std::size_t b = 22; b <= 31; ++b) loose.push_back(b);
  // The 16 part blocks start at byte 32 and take 11 bytes each, which ends at 32 + 11 * 16 = 208.
  // The last two bytes of a block have no parameter.
  for (std::size_t n = 0; n < 16; ++n) {
    loose.push_back(32 + 11 * n + 9);
    loose.push_back(32 + 11 * n + 10);
  }
  for (auto b : loose) EXPECT_EQ(body[b], original[b]) << "byte " << b;
  EXPECT_EQ(multi().bodyData(multi().fileData(body)), body);

  multi().setName(body, "A long multi name");
  // The name fills bytes 13 to 20: a longer one is cut after eight characters, a shorter one is
  // padded with spaces, which getName takes off again.
  EXPECT_EQ(slice(body, 13, 8), (Bytes{'A', ' ', 'l', 'o', 'n', 'g', ' ', 'm'}));
  multi().setName(body, "Pad");
  EXPECT_EQ(slice(body, 13, 8), (Bytes{'P', 'a', 'd', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(multi().getName(body), "Pad");
}

TEST(TG33Multi, ParameterList) {
  const auto& parms = Multi::parms();
  ASSERT_EQ(parms.size(), 135u);
  const std::vector<SynthPath> commons{{common, fx, type},       {common, fx, balance}, {common, fx, sp::send, i(0)},
                                       {common, fx, sp::send, i(1)}, {common, out, i(0)},  {common, out, i(1)},
                                       {common, assign}};
  const std::vector<SynthPath> block{SynthPath{on},     SynthPath{group},  SynthPath{bank},        SynthPath{sp::number},
                                     SynthPath{volume}, SynthPath{detune}, SynthPath{note, shift}, SynthPath{pan}};
  // Byte positions for part 0; part n adds 11 * n, so the volume of part 3 is at 35 + 33 = 68. The
  // settings on and group share byte 32.
  const std::vector<int> bytes{32, 32, 33, 34, 35, 36, 38, 40};
  for (std::size_t k = 0; k < commons.size(); ++k) EXPECT_EQ(parms[k].path, commons[k]) << k;
  for (std::size_t n = 0; n < 16; ++n) {
    for (std::size_t k = 0; k < block.size(); ++k) {
      const auto& parm = parms[7 + 8 * n + k];
      EXPECT_EQ(parm.path, (SynthPath{part, i(static_cast<int>(n))} + block[k])) << n << " " << k;
      EXPECT_EQ(parm.b, bytes[k] + 11 * static_cast<int>(n)) << parm.path.stringPath();
      // p and extra are the same for each part, so the part number in a message has to come from
      // the path.
      EXPECT_EQ(parm.p, parms[7 + k].p);
      EXPECT_EQ(parm.extra, parms[7 + k].extra);
    }
  }
  // Six bits hold a part's voice number.
  EXPECT_EQ(parmAt({part, i(4), sp::number}).span.range(), (IntRange{0, 63}));
}

TEST(TG33Multi, Values) {
  Bytes body = someBody(3);
  multi().setValue(body, {part, i(5), note, shift}, -24);
  // Part 5 starts at 32 + 55 = 87, and the shift takes bytes 6 and 7 of the block. -24 is stored
  // as 256 - 24 = 232, split into 1 * 128 + 0x68.
  EXPECT_EQ(body[32 + 55 + 6], 0x01);
  EXPECT_EQ(body[32 + 55 + 7], 0x68);
  EXPECT_EQ(multi().getValue(body, {part, i(5), note, shift}), -24);
  multi().setValue(body, {part, i(5), detune}, -5);
  EXPECT_EQ(multi().getValue(body, {part, i(5), detune}), -5);
  multi().setValue(body, {part, i(5), detune}, 16);
  EXPECT_EQ(multi().getValue(body, {part, i(5), detune}), 16);

  struct Shown {
    SynthPath path;
    int value;
    std::string text;
  };
  // The detune texts fit value * 50 / 16 with halves going to the even number: 4 gives 12.5 and
  // shows 12, 12 gives 37.5 and shows 38.
  for (const auto& c : std::vector<Shown>{{{part, i(0), detune}, 16, "50"},
                                          {{part, i(0), detune}, -5, "-16"},
                                          {{part, i(0), detune}, 4, "12"},
                                          {{part, i(0), detune}, 12, "38"},
                                          {{part, i(0), detune}, -16, "-50"},
                                          {{part, i(0), detune}, 0, "0"},
                                          {{part, i(9), volume}, 127, "99"}}) {
    EXPECT_EQ(shown(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
  }

  // One-bit settings keep the other bits of their byte.
  body[54] = 0x55;  // bit 3 clear
  // The values are the bit's own weight, not 0 and 1: on is 8 and sets bit 3, so 0x55 becomes
  // 0x5D; group is 4, and clearing it gives 0x59.
  multi().setValue(body, {part, i(2), on}, 8);
  EXPECT_EQ(body[54], 0x5D);
  EXPECT_EQ(multi().getValue(body, {part, i(2), on}), 8);
  multi().setValue(body, {part, i(2), group}, 0);
  EXPECT_EQ(body[54], 0x59);
  multi().setValue(body, {part, i(2), on}, 0);
  EXPECT_EQ(body[54], 0x51);
  EXPECT_EQ(multi().getValue(body, {part, i(2), on}), 0);

  body[7] = 0x01;
  multi().setValue(body, {common, out, i(1)}, 2);
  EXPECT_EQ(body[7], 0x03);
  EXPECT_EQ(multi().getValue(body, {common, out, i(1)}), 2);
  EXPECT_EQ(multi().getValue(body, {common, out, i(0)}), 1);
  EXPECT_EQ(parmAt({common, out, i(1)}).span.options().at(2), "Out 2");
}

TEST(TG33Multi, ParameterChanges) {
  struct Case {
    SynthPath path;
    int value;
    int channel;
    Bytes message;
  };
  // Byte 2 is 0x10 plus the channel, and bytes 11 and 12 hold the value as two seven-bit halves,
  // negative ones in 14-bit two's complement: -5 is 16384 - 5 = 16379, sent as 0x7F 0x7B. For the
  // one-bit settings here byte 10 is 0x7F without that bit, so 0x7D for 2 and 0x7B for 4.
  const std::vector<Case> cases{
      {{part, i(3), volume}, 100, 2, {0xF0, 0x43, 0x12, 0x26, 0x04, 0x01, 0x03, 0x00, 0x03, 0x01, 0x7F, 0x00, 0x64, 0xF7}},
      {{common, out, i(1)}, 2, 0, {0xF0, 0x43, 0x10, 0x26, 0x04, 0x07, 0x00, 0x00, 0x07, 0x01, 0x7D, 0x00, 0x02, 0xF7}},
      {{part, i(0), detune}, -5, 0, {0xF0, 0x43, 0x10, 0x26, 0x04, 0x02, 0x00, 0x00, 0x04, 0x01, 0x7F, 0x7F, 0x7B, 0xF7}},
      {{part, i(15), group}, 4, 15, {0xF0, 0x43, 0x1F, 0x26, 0x04, 0x06, 0x0F, 0x00, 0x00, 0x01, 0x7B, 0x00, 0x04, 0xF7}},
      {{common, fx, sp::send, i(0)}, 127, 0, {0xF0, 0x43, 0x10, 0x26, 0x04, 0x0A, 0x00, 0x00, 0x05, 0x01, 0x7F, 0x00, 0x7F, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const auto s = sentValue(c.path, c.value, c.channel);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0], c.message);
    EXPECT_DOUBLE_EQ(s.pauses[0], 0.01);
  }

  // A part's setting that names no part goes nowhere.
  FakeEditor editor;
  const Parm volumeParm = parmAt({part, i(0), volume});
  // The parameter handed in is a real one, so the path without a part index is the reason nothing
  // comes out. Null and an empty list count as the same answer.
  const auto none = Multi::paramData().fn(editor, Bytes(208, 0), {part, volume}, &volumeParm, 1);
  EXPECT_TRUE(!none || none->empty());
}

TEST(TG33Multi, WholeMultis) {
  FakeEditor editor;
  editor.channel = 4;
  const Bytes body = someBody(11);
  const Bytes whole = multi().fileData(body);
  ASSERT_EQ(whole.size(), 226u);

  // The on switch has no address of its own; a name has none either.
  const auto on = sent(PatchChange::paramsChange(SynthPathInts{{{part, i(6), sp::on}, 8}}), body, editor);
  ASSERT_EQ(on.messages.size(), 1u);
  EXPECT_EQ(on.messages[0].size(), 226u);
  EXPECT_EQ(on.messages[0][2], 0x04);
  // Byte 2 carries channel 4 in the message and 0 in the file, so the comparison begins at byte 3.
  // The checksum still agrees because it starts at byte 6.
  EXPECT_EQ(slice(on.messages[0], 3, 223), slice(whole, 3, 223));
  EXPECT_DOUBLE_EQ(on.pauses[0], 0.01);
  // body still has its old name, and the dump matches it: the bytes sent come from the body, not
  // from the change.
  const auto renamed = sent(PatchChange::nameChange({}, "Strings"), body, editor);
  ASSERT_EQ(renamed.messages.size(), 1u);
  EXPECT_EQ(slice(renamed.messages[0], 3, 223), slice(whole, 3, 223));

  SynthPathInts values;
  for (int n = 0; n < 7; ++n) values.set({part, i(n), volume}, 1);
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body, editor).messages.size(), 7u);
  values.set({part, i(7), volume}, 1);
  // Seven changes went out one by one; the eighth turns the lot into a single dump.
  const auto eight = sent(PatchChange::paramsChange(values), body, editor);
  ASSERT_EQ(eight.messages.size(), 1u);
  EXPECT_EQ(slice(eight.messages[0], 3, 223), slice(whole, 3, 223));
  EXPECT_EQ(Multi::midiTransform().throttle(), 100);
}

BankBody someMultis() {
  BankBody out;
  for (unsigned k = 0; k < 16; ++k) out.push_back(someBody(100 + k));
  return out;
}

TEST(TG33Multi, Bank) {
  const BankBody multis = someMultis();
  const Bytes file = multiBank().fileData(multis);
  ASSERT_EQ(file.size(), 3346u);
  EXPECT_EQ(multiBank().fileDataCount(), 3346);
  Bytes head{0xF0, 0x43, 0x00, 0x7E, 0x1A, 0x0A};
  head.insert(head.end(), text.begin(), text.end());
  head.insert(head.end(), {0x4D, 0x55});
  EXPECT_EQ(slice(file, 0, 16), head);
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(slice(file, 16 + 208 * k, 208), multis[k]) << k;
  EXPECT_EQ(file[3344], ombChecksum(slice(file, 6, 3338)));
  EXPECT_EQ(file[3345], 0xF7);
  EXPECT_EQ(multiBank().bodyData(file), multis);
  EXPECT_EQ(multiBank().fileData(BankBody(16, Bytes(208, 0)))[3344], 0x42);

  // Short data give as many bodies as have begun, the last padded with zeros.
  const auto few = Multi::bankFromMidi().call({MidiMessage::sysex(slice(file, 0, 2000))});
  // 2000 - 16 = 1984 bytes hold nine whole multis and 112 bytes of a tenth, so ten come back and
  // the last gets 96 zeros.
  ASSERT_EQ(few.size(), 10u);
  EXPECT_EQ(few[8], multis[8]);
  Bytes last = slice(file, 16 + 208 * 9, 2000 - (16 + 208 * 9));
  last.resize(208, 0);
  EXPECT_EQ(few[9], last);

  // Written again, what the short bank lacks goes out as the initial multi.
  const Bytes completed = multiBank().fileData(few);
  ASSERT_EQ(completed.size(), 3346u);
  EXPECT_EQ(slice(completed, 16 + 208 * 9, 208), last);
  // Only multis that are missing altogether are filled in; the tenth, cut short, keeps its zeros.
  for (std::size_t k = 10; k < 16; ++k) EXPECT_EQ(slice(completed, 16 + 208 * k, 208), multi().core.initBodyData) << k;

  // The initial bank is a whole one.
  const auto& init = multiBank().core.initBodyData;
  ASSERT_EQ(init.size(), 16u);
  EXPECT_EQ(multi().getName(init[15]), "Multi 16");
  EXPECT_EQ(multiBank().fileData(init).size(), 3346u);
}

TEST(TG33Multi, BankEditsSendTheWholeBank) {
  FakeEditor editor;
  editor.channel = 2;
  const auto body = multiBank().sysexBodyData(someMultis());
  // All three kinds of edit take the same way out: one message with the whole bank, however few
  // slots the change touches.
  for (const auto& change : {BankChange::patchChange({{3, std::make_shared<FakePatch>()}}), BankChange::patchSwap(0, 1), BankChange::push()}) {
    const auto command = midiCommand(Multi::bankMidiTransform(), change, body, editor);
    ASSERT_TRUE(command);
    const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
    ASSERT_EQ(messages.size(), 1u);
    const Bytes m = messages[0].first.bytes();
    EXPECT_EQ(m.size(), 3346u);
    EXPECT_EQ(m[2], 0x02);
    EXPECT_DOUBLE_EQ(messages[0].second, 0.01);
  }
}

}  // namespace TG33MultiTests
