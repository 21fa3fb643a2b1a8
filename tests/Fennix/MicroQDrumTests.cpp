// The microQ drum map: its 393-byte dump and bank of 20, where its instruments, effects and
// arpeggiator lie, what they show, and that every edit sends the whole drum map.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQFixture.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/RandomKeeps.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQDrumTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

const SinglePatchTruss& drum() { return *MicroQ::drumTruss(); }

// The fixture masks each byte to 0 to 127 but does not hold it inside any parameter's span, so
// these bodies suit checks of layout and round trips, not of displayed values. A fixed seed gives
// the same bytes on each run.
Bytes seededBody(unsigned seed) { return MicroQFixture::seededBody(MicroQ::drumBodyCount, seed); }

}  // namespace

// The sizes follow from the frame: seven bytes in front of the body and two behind it leave 384 of
// the 393 for the body itself.
TEST(MicroQDrum, DumpTableAndFreeBytes) {
  EXPECT_EQ(drum().displayId(), "Drum");
  Bytes body = seededBody(8);
  drum().setName(body, "Kit 808");
  const Bytes file = drum().fileData(body);
  EXPECT_EQ(file, MicroQFixture::dump({0x12, 0x20, 0x00}, body));
  // The name begins at body byte 368. In the file that is seven bytes further on, after F0 3E 10,
  // the device ID and the three head bytes.
  EXPECT_EQ(Bytes(file.begin() + 7 + 368, file.begin() + 7 + 375), (Bytes{'K', 'i', 't', ' ', '8', '0', '8'}));
  EXPECT_EQ(drum().bodyData(file), body);
  EXPECT_TRUE(drum().isValidSize(393));
  EXPECT_FALSE(drum().isValidSize(392));

  const auto& list = MicroQ::drumParms();
  // There are more parameters than bytes to hold them: without the two free bytes of each of the
  // 32 instruments, 320 of the 384 are left, so some parameters must share a byte.
  ASSERT_EQ(list.size(), 350u);
  struct Case {
    std::string path;
    int byte;
  };
  // An instrument takes nine bytes, so part/4/pan is 9 * 4 + 3 = 39 and part/31/volume is 9 * 31 +
  // 6 = 285. The effects follow at 9 * 32 = 288 with sixteen bytes each, which puts the
  // arpeggiator at 320.
  for (const auto& c : std::vector<Case>{{"part/0/bank", 0},
                                         {"part/4/pan", 39},
                                         {"part/31/key", 283},
                                         {"part/31/volume", 285},
                                         {"fx/0/type", 288},
                                         {"fx/1/type", 304},
                                         {"fx/1/param/13", 319},
                                         {"arp/mode", 320},
                                         {"arp/tempo", 335},
                                         {"arp/15/timing", 367}}) {
    EXPECT_EQ(zv::testing::parmIn(list, c.path).b, c.byte) << c.path;
  }
  EXPECT_EQ(zv::testing::parmIn(list, "fx/0/type").span.options().size(), 7u);
  EXPECT_EQ(zv::testing::parmIn(list, "fx/1/type").span.options().size(), 11u);
  // Bytes 9i+7 and 9i+8 are no parameter's, and come back as they went.
  std::set<int> covered;
  // Dereferencing b relies on every parameter of the table naming a byte. The set folds together
  // those that share one.
  for (const auto& p : list) covered.insert(*p.b);
  for (int n = 0; n < 32; ++n) {
    EXPECT_FALSE(covered.contains(9 * n + 7)) << n;
    EXPECT_FALSE(covered.contains(9 * n + 8)) << n;
  }
  // Byte 367 is the last one before the name, so the table has to reach it and stop there.
  EXPECT_TRUE(covered.contains(367));
  EXPECT_FALSE(covered.contains(368));
}

TEST(MicroQDrum, EveryEditSendsTheWholeDrumMap) {
  Bytes body = seededBody(9);
  // The value goes into the body before the expected dump is built from it, because the transform
  // is handed the body as it stands after the edit.
  drum().setValue(body, {part, i(4), pan}, 20);
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  const SentMessages whole{{MicroQFixture::dump({0x12, 0x20, 0x00}, body, 0x05), 10}};
  const auto send = [&](const PatchChange& change) {
    return zv::testing::sentMessages(MicroQ::drumTransform(), change, body, drum(), editor);
  };
  EXPECT_EQ(send(PatchChange::paramsChange(SynthPathInts{{{part, i(4), pan}, 20}})), whole);
  // Neither this name nor the eight volumes below are written into the body, yet the same dump is
  // expected: the bytes sent come from the body passed in, not from the change.
  EXPECT_EQ(send(PatchChange::nameChange({}, "Kit")), whole);
  SynthPathInts eight;
  for (int n = 0; n < 8; ++n) eight.set({part, i(n), volume}, 100);
  EXPECT_EQ(send(PatchChange::paramsChange(eight)), whole);
}

TEST(MicroQDrum, WhatTheValuesShow) {
  struct Case {
    std::string path;
    int value;
    std::string text;
  };
  // Transpose and pan show the stored value minus 64, so 4 reads -60. A key's octave is its value
  // divided by 12, minus 2: 61 is 5 * 12 + 1, which gives C# in octave 3.
  for (const auto& c : std::vector<Case>{{"part/0/transpose", 64, "0"},
                                         {"part/0/transpose", 4, "-60"},
                                         {"part/0/transpose", 124, "60"},
                                         {"part/0/number", 0, "1"},
                                         {"part/0/key", 36, "C1"},
                                         {"part/0/key", 61, "C#3"},
                                         {"part/31/key", 127, "G8"},
                                         {"part/0/bank", 2, "C"},
                                         {"part/0/out", 2, "Sub2"},
                                         {"part/0/pan", 0, "-64"}}) {
    EXPECT_EQ(zv::testing::shown(zv::testing::parmIn(MicroQ::drumParms(), c.path).span, c.value), c.text) << c.path << " " << c.value;
  }
  EXPECT_EQ(zv::testing::parmIn(MicroQ::drumParms(), "part/0/transpose").span.range(), (IntRange{4, 124}));
  const auto& keys = MicroQ::drumKeyOptions();
  ASSERT_EQ(keys.size(), 32u);
  EXPECT_EQ(keys.at(0), "1");
  EXPECT_EQ(keys.at(31), "32");
}

// A random drum map keeps the effects it has, as a random sound does: their slots mean what the
// effect type makes of them. Everything else is drawn inside its span.
TEST(MicroQDrum, ARandomDrawKeepsTheEffects) { zv::testing::expectRandomKeeps(drum(), SynthPath{fx}, SynthPath{part, i(0), volume}); }

TEST(MicroQDrum, BankOfTwenty) {
  const auto& bank = *MicroQ::drumBankTruss();
  EXPECT_EQ(bank.displayId(), "Drum.bank");
  std::vector<Bytes> bodies;
  // A seed of its own for each slot makes the bodies differ, so a dump read into the wrong slot
  // shows up.
  for (unsigned s = 0; s < 20; ++s) bodies.push_back(seededBody(300 + s));
  const Bytes file = bank.fileData(bodies);
  ASSERT_EQ(file.size(), 7860u);
  // In a bank file byte 5 is 0x40 and byte 6 the slot, where the single file has 0x20 and 0x00.
  EXPECT_EQ(Bytes(file.begin() + 393 * 7, file.begin() + 393 * 8), MicroQFixture::dump({0x12, 0x40, 0x07}, bodies[7]));
  EXPECT_EQ(bank.bodyData(file), bodies);

  // Read by byte 6 whatever the order; a dump for slot 20 or beyond lands nowhere.
  Bytes reversed;
  // The counter is signed because the loop ends when it drops below zero.
  for (int s = 19; s >= 0; --s) {
    // Byte 5 is 0x00 here and 0x40 in the bank's own file; both have to read back alike.
    const Bytes d = MicroQFixture::dump({0x12, 0x00, static_cast<std::uint8_t>(s)}, bodies[static_cast<std::size_t>(s)]);
    reversed.insert(reversed.end(), d.begin(), d.end());
  }
  EXPECT_EQ(bank.bodyData(reversed), bodies);
  // 0x14 is 20, the first number past the last slot, 19. This dump stands first, so reading must
  // carry on beyond it to reach slot 3.
  Bytes stray = MicroQFixture::dump({0x12, 0x40, 0x14}, seededBody(1));
  const Bytes slot3 = MicroQFixture::dump({0x12, 0x40, 0x03}, bodies[3]);
  stray.insert(stray.end(), slot3.begin(), slot3.end());
  const auto read = bank.bodyData(stray);
  ASSERT_EQ(read.size(), 20u);
  // Slots that no dump fills hold the initial drum map, so the result has twenty bodies whatever
  // was read.
  for (std::size_t s = 0; s < 20; ++s) EXPECT_EQ(read[s], s == 3 ? bodies[3] : drum().core.initBodyData) << s;

  // The change names slot 7 with a null patch, so the body sent is the one in the bank passed
  // alongside. It goes out with byte 5 as 0x00, unlike in the file.
  const auto out = zv::testing::sentMessages(MicroQ::drumBankTransform(), BankChange::patchChange({{7, nullptr}}), bodies,
                                             MicroQFixture::deviceFiveEditor());
  EXPECT_EQ(out, (SentMessages{{MicroQFixture::dump({0x12, 0x00, 0x07}, bodies[7], 0x05), 10}}));
}

TEST(MicroQDrum, OurInitialDataParses) {
  for (const char* name : {"microq-drum", "microq-drum-bank"}) EXPECT_TRUE(Rsrc::syx(name)) << name;
  const Bytes init = drum().core.initBodyData;
  EXPECT_EQ(drum().getName(init), "Init Drums");
  // The instruments lie on successive keys from 36 to 67, which is C1 to G3.
  for (int n = 0; n < 32; ++n) EXPECT_EQ(drum().getValue(init, {part, i(n), key}), 36 + n) << n;
  MicroQFixture::expectInitialValuesInSpan(drum(), MicroQ::drumParms());
  const auto bank = MicroQ::drumBankTruss()->core.initBodyData;
  ASSERT_EQ(bank.size(), 20u);
  for (const auto& b : bank) EXPECT_EQ(b, init);
}

}  // namespace MicroQDrumTests
