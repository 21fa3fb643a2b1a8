// The volca FM2 sequence: where its parameters lie, its dumps and bank, what notes and gates
// show, and what an edit sends with and without the voice.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFM2SequenceTests {

using namespace zv;
using namespace zv::sp;
namespace Seq = Drell::VolcaFM2::Sequence;

namespace {

const SinglePatchTruss& sequence() { return *Seq::patchTruss(); }

// Every bit of all 1920 bytes is random, so a bit lost or moved in packing shows up in a
// comparison. The generator is taken by reference, so repeated calls give different bodies.
Bytes seeded(std::mt19937& rng) {
  Bytes body(1920);
  for (auto& b : body) b = static_cast<std::uint8_t>(rng() % 256);
  return body;
}

}  // namespace

TEST(VolcaFM2Sequence, BodyTable) {
  const auto& parms = Seq::parms();
  ASSERT_EQ(parms.size(), 1708u);
  // Values are read and written by path alone, so two parameters under one path could not be told
  // apart; insert reports a repeat as false.
  std::set<SynthPath> seen;
  for (const auto& p : parms) ASSERT_TRUE(seen.insert(p.path).second) << p.path.stringPath();

  // lo and hi are the inclusive bit numbers of the field, and -1 stands for a parameter that takes
  // its whole byte and so has no bit range. Gate and trigger of one step share a byte: bits 0-6
  // and bit 7.
  struct Case {
    SynthPath path;
    int byte, lo, hi;
  };
  const Case cases[] = {
      {{i(9), on}, 7, 1, 1},
      {{tempo}, 68, 3, 4},
      {{note, i(5), gate, i(15)}, 1789, 0, 6},
      {{note, i(5), trigger, i(15)}, 1789, 7, 7},
      {{reverb, motion, step, i(15), data, i(4)}, 1867, -1, -1},
      // The effect switches and the motion kinds' on flags are apart.
      {{chorus, on}, 68, 7, 7},
      {{chorus, motion, on}, 38, 0, 0},
      {{reverb, on}, 69, 2, 2},
      {{reverb, motion, on}, 40, 0, 0},
      {{motion, transpose, i(15)}, 1887, 0, 0},
      {{pgm}, 9, -1, -1},
  };
  for (const auto& c : cases) {
    // The lookup gives a null pointer for an unknown path, so the assertion has to come before the
    // fields are read.
    const Parm* p = sequence().parm(c.path);
    ASSERT_NE(p, nullptr) << c.path.stringPath();
    EXPECT_EQ(p->b, c.byte) << c.path.stringPath();
    if (c.lo < 0) {
      EXPECT_FALSE(p->bits) << c.path.stringPath();
    } else {
      ASSERT_TRUE(p->bits) << c.path.stringPath();
      EXPECT_EQ(p->bits->lo, c.lo) << c.path.stringPath();
      EXPECT_EQ(p->bits->hi, c.hi) << c.path.stringPath();
    }
  }
  // A bit field is written alone: tempo 2 is 1 0 in bits 4-3 of byte 68.
  Bytes body(1920, 0);
  // 0xE7 is 1110 0111, every bit set except the tempo's two. Writing 2 sets bit 4 and leaves bit 3
  // clear, which gives 1111 0111 or 0xF7; any change outside the field would show as a lost 1.
  body[68] = 0xE7;
  sequence().setValue(body, {tempo}, 2);
  EXPECT_EQ(body[68], 0xF7);
  sequence().setValue(body, {i(9), on}, 1);
  EXPECT_EQ(body[7], 0x02);

  // Bytes no parameter names survive a round trip.
  std::mt19937 rng(174);
  const Bytes original = seeded(rng);
  Bytes edited = original;
  // Each value is read from the original and written back to the copy, so nothing may change. A
  // parameter that gave no value would be written as 0 and show up as a difference.
  for (const auto& p : parms) sequence().setValue(edited, p.path, sequence().getValue(original, p.path).value_or(0));
  const Bytes back = sequence().bodyData(sequence().fileData(edited));
  EXPECT_EQ(back, original);
  for (int b : {0, 1, 2, 3, 4, 5, 8, 10, 11, 14, 15, 74, 79, 80 + 13, 80 + 30, 80 + 108, 1888, 1919}) EXPECT_EQ(back[b], original[b]) << b;
}

TEST(VolcaFM2Sequence, DumpsAndBank) {
  const Bytes zeros = sequence().fileData(Bytes(1920, 0));
  // The 1920 bytes pack as 274 full groups of seven (2192 bytes) and a last group of two with its
  // top-bit byte (3 bytes). With the 7 header bytes and the closing F7 that is 7 + 2195 + 1 =
  // 2203.
  ASSERT_EQ(zeros.size(), 2203u);
  EXPECT_EQ(Bytes(zeros.begin(), zeros.begin() + 7), (Bytes{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2F, 0x40}));
  EXPECT_TRUE(std::all_of(zeros.begin() + 7, zeros.end() - 1, [](auto b) { return b == 0; }));
  EXPECT_EQ(zeros.back(), 0xF7);
  Bytes last(1920, 0);
  // Byte 1919 is the second byte of the short last group. Its top bit therefore lands in bit 1 of
  // the group's first byte (0x02), the untouched byte 1918 follows as 0x00, and the low seven bits
  // as 0x7F.
  last[1919] = 0xFF;
  const Bytes lastDump = sequence().fileData(last);
  EXPECT_EQ(Bytes(lastDump.end() - 4, lastDump.end()), (Bytes{0x02, 0x00, 0x7F, 0xF7}));

  std::mt19937 rng(16);
  const Bytes body = seeded(rng);
  // The size argument is that of the dump without a slot; the slot byte after the function byte
  // makes the message one longer, 2204. Reading must therefore start the packed data one byte
  // later than in a 2203-byte dump.
  const Bytes slot = joinedBytes(Drell::VolcaFM2::slotDumpMsg(7, 0x4C, 2203).call(body, nullptr));
  ASSERT_EQ(slot.size(), 2204u);
  EXPECT_EQ(sequence().bodyData(slot), body);
  EXPECT_EQ(sequence().bodyData(sequence().fileData(body)), body);
  for (int n : {2203, 2204}) EXPECT_TRUE(sequence().isValidSize(n)) << n;
  EXPECT_FALSE(sequence().isValidSize(2205));

  BankBody bank;
  for (int s = 0; s < 16; ++s) bank.push_back(seeded(rng));
  const Bytes file = Seq::bankTruss()->fileData(bank);
  ASSERT_EQ(file.size(), 35264u);
  std::vector<Bytes> dumps;
  for (int s = 0; s < 16; ++s) dumps.push_back(Bytes(file.begin() + 2204 * s, file.begin() + 2204 * (s + 1)));
  // With the slot dumps back to front, slot 15 comes first. The bank comes out in its old order
  // only if each dump is placed by its slot byte and not by its position in the file.
  std::reverse(dumps.begin(), dumps.end());
  Bytes reversed;
  for (const auto& d : dumps) reversed.insert(reversed.end(), d.begin(), d.end());
  EXPECT_EQ(Seq::bankTruss()->bodyData(reversed), bank);
}

TEST(VolcaFM2Sequence, AFullSequenceSortsItsMessagesByFunctionByte) {
  std::mt19937 rng(40);
  const Bytes seqBody = seeded(rng);
  Bytes voiceBody(140, 0);
  voiceBody[110] = 17;
  const Bytes seqDump = sequence().fileData(seqBody);
  const Bytes voiceDump = Drell::VolcaFM2::Voice::patchTruss()->fileData(voiceBody);
  // The stray message differs from a real voice dump in its function byte alone, so its length and
  // header cannot be what excludes it. It stands first in the file, so the reader also has to pass
  // over it to reach the two parts.
  Bytes stray = voiceDump;
  stray[6] = 0x41;
  Bytes file = stray;
  file.insert(file.end(), voiceDump.begin(), voiceDump.end());
  file.insert(file.end(), seqDump.begin(), seqDump.end());
  const auto& full = *Seq::fullRefTruss();
  EXPECT_EQ(full.displayId(), "Full Sequence");
  const auto body = full.bodyData(file);
  ASSERT_EQ(body.size(), 2u) << "the message with byte 6 = 41 belongs to no part";
  EXPECT_EQ(std::get<SysexBodyData::Single>(body.at({perf}).value), seqBody);
  EXPECT_EQ(std::get<SysexBodyData::Single>(body.at({patch}).value), voiceBody);
}

TEST(VolcaFM2Sequence, NotesAndGatesShow) {
  struct Case {
    const Iso<float, std::string>* iso;
    int value;
    std::string text;
  };
  // Gate values run linearly to 72, so 36 is 36/72 or 50%; 73 to 126 stay at 100% and only 127 is
  // a tie. Notes count twelve to the octave from C-2: 60 is five octaves up, C3, and 127 is ten
  // octaves and seven semitones up, G8.
  const Case cases[] = {
      {&Seq::gateIso(), 0, "0%"},    {&Seq::gateIso(), 36, "50%"},   {&Seq::gateIso(), 72, "100%"},
      {&Seq::gateIso(), 73, "100%"}, {&Seq::gateIso(), 126, "100%"}, {&Seq::gateIso(), 127, "Tie"},
      {&Seq::noteIso(), 0, "C-2"},   {&Seq::noteIso(), 60, "C3"},    {&Seq::noteIso(), 127, "G8"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.iso->forward(static_cast<float>(c.value)), c.text) << c.value;
}

TEST(VolcaFM2Sequence, AnEditSendsTheSequenceAndWithSyncTheVoice) {
  const Bytes body(1920, 0);
  // Makes one parameter edit and returns the size and pause of each message it sends, or an empty
  // list when the transform gives no command. Pauses are held in seconds; adding 0.5 before the
  // cast rounds 0.05 to 50 ms even if the product falls just below it.
  auto sent = [&body](zv::testing::FakeEditor& editor) {
    const auto command = midiCommand(Seq::midiTransform(), PatchChange::paramsChange(SynthPathInts{{{pgm}, 3}}),
                                     SysexBodyData::single(body), sequence(), editor);
    std::vector<std::pair<std::size_t, int>> out;
    if (!command) return out;
    for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages)
      out.emplace_back(m.bytes().size(), static_cast<int>(pause * 1000 + 0.5));
    return out;
  };
  EXPECT_EQ(Seq::midiTransform().throttle(), 500);
  zv::testing::FakeEditor off;
  off.setPatch({global}, SynthPathInts{{{send, patch}, 0}});
  EXPECT_EQ(sent(off), (std::vector<std::pair<std::size_t, int>>{{2203, 50}}));

  // With the sync on and no voice in the editor, nothing goes out.
  zv::testing::FakeEditor on;
  on.setPatch({global}, SynthPathInts{{{send, patch}, 1}});
  EXPECT_TRUE(sent(on).empty());
  // A patch entry without any values is enough for the voice to count as present. The sequence
  // goes first, then the 168-byte voice, each with its own 50 ms pause.
  on.setPatch({patch}, SynthPathInts{});
  EXPECT_EQ(sent(on), (std::vector<std::pair<std::size_t, int>>{{2203, 50}, {168, 50}}));
}

}  // namespace VolcaFM2SequenceTests
