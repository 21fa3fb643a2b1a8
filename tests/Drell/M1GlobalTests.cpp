// The M1 global data: its table with the four drum kits, the 991-byte message it travels in,
// what survives reading and writing it, and how an edit is sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Drell/M1/M1.h"
#include "Drell/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace M1GlobalTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::M1;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& global() { return *m1GlobalTruss(); }

// The standard fixes the numbers mt19937 gives for a seed, so a failing body can be reproduced
// anywhere. The bytes cover 0-255 and not just 0-127, which exercises the top bits that the packed
// message has to carry separately.
Bytes seededGlobal(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(m1GlobalBodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

// Kit and key count from 0. The path element is written sp::key because the parameter named key
// hides it here.
SynthPath drumKey(int kit, int key, SynthPathItem last) { return {rhythm, i(kit), sp::key, i(key), last}; }

}  // namespace

TEST(M1Global, TheTableHoldsCommonScaleAndFourKits) {
  const auto& parms = m1GlobalParms();
  // Bytes 0-18 give 19 parameters, and 4 kits of 30 keys with 6 values each give 720 more.
  EXPECT_EQ(parms.size(), 739u);
  struct Case {
    SynthPath path;
    int b;
  };
  // The keys start at byte 21 and take seven bytes each, 30 keys to a kit. Pan is a key's third
  // byte, so kit 2, key 17 gives 21 + (2 * 30 + 17) * 7 + 2 = 562. Decay is the sixth, which puts
  // the last key's at 859, just before the body's final byte.
  const std::vector<Case> cases{
      {{tune}, 0},
      {{scale, key}, 6},
      {{scale, i(0)}, 7},
      {{scale, i(11)}, 18},
      {drumKey(0, 0, number), 21},
      {drumKey(2, 17, sp::pan), 562},
      {drumKey(3, 29, decay), 859},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* p = global().parm(c.path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->b, c.b);
    EXPECT_FALSE(p->p);
  }
  // The bytes that carry no parameter: 19, 20 and every key's seventh.
  for (const auto& p : parms) {
    const int b = *p.b;
    // The first key's seventh byte is 27, since (27 - 21) % 7 = 6, and the last key's is 860.
    EXPECT_FALSE(b == 19 || b == 20 || (b >= 21 && (b - 21) % 7 == 6)) << p.path.stringPath();
  }
  const auto note = global().parm(drumKey(0, 0, sp::note))->span.options();
  EXPECT_EQ(note.at(0), "C-1");
  EXPECT_EQ(global().parm(drumKey(1, 3, number))->span.options().at(45), "C00");
  EXPECT_EQ(global().parm({pedal, i(1)})->span.options().at(9), "Data Entry");
}

TEST(M1Global, TheMessageIsTheBodyPackedSevenToEight) {
  const Bytes zeros = global().fileData(Bytes(m1GlobalBodyCount, 0));
  // 861 body bytes make 123 groups of seven, each sent as eight: 984 bytes, plus six of header and
  // the closing F7.
  ASSERT_EQ(zeros.size(), 991u);
  EXPECT_EQ(Bytes(zeros.begin(), zeros.begin() + 6), (Bytes{0xF0, 0x42, 0x30, 0x19, 0x51, 0x00}));
  EXPECT_EQ(Bytes(zeros.begin() + 6, zeros.end() - 1), Bytes(984, 0));
  EXPECT_EQ(zeros.back(), 0xF7);

  Bytes body(m1GlobalBodyCount, 0);
  global().setValue(body, {transpose}, -12);
  EXPECT_EQ(body[1], 0xF4);
  EXPECT_EQ(global().getValue(body, {transpose}), -12);
  // -1 is stored as FF, as -12 was as F4. Both have the top bit set, which a data byte inside a
  // system exclusive message may not have.
  global().setValue(body, {tune}, -1);
  const Bytes file = global().fileData(body);
  // The first lead byte holds the top bits of body bytes 0-6: tune's is bit 0, transpose's bit 1.
  EXPECT_EQ(file[6], 0x03);
  EXPECT_EQ(global().bodyData(file), body);
  EXPECT_EQ(global().getValue(global().bodyData(file), {tune}), -1);

  global().setValue(body, drumKey(3, 29, decay), -50);
  EXPECT_EQ(body[859], static_cast<std::uint8_t>(-50));
}

TEST(M1Global, UnownedBytesSurviveReadingEditingAndWriting) {
  const Bytes original = seededGlobal(157);
  Bytes body = global().bodyData(global().fileData(original));
  // The edits below prove nothing about the untouched bytes unless the plain round trip holds
  // first.
  ASSERT_EQ(body, original);
  global().setValue(body, drumKey(2, 17, sp::pan), 13);
  global().setValue(body, {scale, i(4)}, -20);
  const Bytes back = global().bodyData(global().fileData(body));
  EXPECT_EQ(back[562], 13);
  EXPECT_EQ(back[19], original[19]);
  EXPECT_EQ(back[20], original[20]);
  for (int b = 21 + 6; b < m1GlobalBodyCount; b += 7)
    EXPECT_EQ(back[static_cast<std::size_t>(b)], original[static_cast<std::size_t>(b)]) << b;
}

TEST(M1Global, OnlyTheWholeMessageIsGlobalDataButTheReaderNeverFails) {
  EXPECT_TRUE(global().isValidSize(991));
  // The body's size, 861, and the packed size, 984, are refused just as the sizes one off the
  // whole message are.
  for (int n : {0, 861, 984, 990, 992}) EXPECT_FALSE(global().isValidSize(n)) << n;
  const Bytes file = global().fileData(seededGlobal(3));
  EXPECT_TRUE(global().isValidFileData(file));
  EXPECT_FALSE(global().isValidFileData(Bytes(file.begin(), file.end() - 1)));

  // Short data is read from its start, the rest as zeros.
  Bytes shortData{0xF0, 0x42, 0x30, 0x19, 0x51, 0x00, 0x00, 5, 6, 0xF7};
  // Bit 0 of F0 is clear, so 42 comes out with no top bit added.
  const Bytes read = m1GlobalParse().call({MidiMessage::sysex(shortData)});
  ASSERT_EQ(read.size(), 861u);
  EXPECT_EQ(read[0], 0x42);  // the unpacking starts at the message's first lead byte, F0
  EXPECT_EQ(m1GlobalParse().call({}).size(), 861u);
}

TEST(M1Global, AnyEditSendsTheWholeMessage) {
  EXPECT_EQ(m1GlobalMidiTransform().throttle(), 100);
  const Bytes body = seededGlobal(9);
  FakeEditor editor;
  // The channel is stored from 0; a 2 is added to the header's 30 and gives the 32 expected below.
  editor.setPatch({sp::global}, SynthPathInts{{{sp::channel}, 2}});
  const auto command = midiCommand(m1GlobalMidiTransform(), PatchChange::paramsChange(SynthPathInts{{drumKey(1, 4, sp::pan), 3}}),
                                   SysexBodyData::single(body), global(), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes bytes = messages[0].first.bytes();
  ASSERT_EQ(bytes.size(), 991u);
  EXPECT_EQ(bytes[2], 0x32);
  EXPECT_EQ(bytes[4], 0x51);
  // Adding a half before the cast rounds instead of truncating, so a 0.05 that comes out slightly
  // low still compares as 50.
  EXPECT_EQ(static_cast<int>(messages[0].second * 1000 + 0.5), 50);
}

TEST(M1Global, TheInitialFileRoundTrips) {
  const auto data = Drell::Rsrc::find("m1-global", "syx");
  ASSERT_TRUE(data);
  const Bytes file(data->begin(), data->end());
  ASSERT_EQ(file.size(), 991u);
  const Bytes body = global().core.initBodyData;
  ASSERT_EQ(body.size(), 861u);
  // fileData writes 30, channel 0, in the header, so the bytes match a file stored on that
  // channel.
  EXPECT_EQ(global().fileData(body), file);
  EXPECT_EQ(global().getValue(body, {scale, type}), 0);
  // Every kit plays something on its first key.
  for (int kit = 0; kit < 4; ++kit) EXPECT_NE(global().getValue(body, drumKey(kit, 0, number)), 0) << kit;
}

}  // namespace M1GlobalTests
