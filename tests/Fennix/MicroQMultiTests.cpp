// The microQ multi: its 393-byte dump and bank of 100, where its 16 parts lie, what their values
// show, and the messages an edit of the multi being played or of the bank sends.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQFixture.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQMultiTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

const SinglePatchTruss& multi() { return *MicroQ::multiTruss(); }

Bytes seededBody(unsigned seed) { return MicroQFixture::seededBody(MicroQ::multiBodyCount, seed); }

// The fake editor holds no global patch, so the messages carry device 0, as paramBytes has it.
// body is the multi after the change, and the values sent are read from it.
SentMessages sent(const PatchChange& change, const Bytes& body) {
  return zv::testing::sentMessages(MicroQ::multiTransform(), change, body, multi(), FakeEditor());
}

Bytes paramBytes(int byte, std::uint8_t value) {
  // A byte index can exceed 127, which a data byte of a sysex message cannot, so it is split into
  // 7-bit halves: 377 = 2 * 128 + 121 goes out as 02 79. The value is not masked and must be below
  // 128.
  return {0xF0, 0x3E, 0x10, 0x00, 0x21, static_cast<std::uint8_t>(byte >> 7), static_cast<std::uint8_t>(byte & 0x7F), value, 0xF7};
}

}  // namespace

TEST(MicroQMulti, DumpTableAndFreeBytes) {
  EXPECT_EQ(multi().displayId(), "Multi");
  Bytes body = seededBody(3);
  multi().setName(body, "Live Split");
  const Bytes file = multi().fileData(body);
  EXPECT_EQ(file, MicroQFixture::dump({0x11, 0x20, 0x00}, body));
  // The body follows 7 header bytes and the name starts at body byte 16, so its first letter is at
  // 23.
  EXPECT_EQ(file[23], 'L');
  EXPECT_EQ(multi().getName(multi().bodyData(file)), "Live Split");
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  EXPECT_EQ(zv::testing::concat(multi().toMidiFn.call(body, &editor)), MicroQFixture::dump({0x11, 0x20, 0x00}, body, 0x05));
  // 384 body bytes, 7 before them and 2 after them make 393.
  EXPECT_TRUE(multi().isValidSize(393));
  EXPECT_FALSE(multi().isValidSize(392));
  EXPECT_FALSE(multi().isValidSize(394));

  const auto& list = MicroQ::multiParms();
  ASSERT_EQ(list.size(), 213u);
  // Parts lie 22 bytes apart from byte 32 on: part 15 starts at 32 + 15 * 22 = 362 with its bank,
  // and its upper key limit is 15 bytes further.
  EXPECT_EQ(zv::testing::parmIn(list, "part/15/bank").b, 362);
  EXPECT_EQ(zv::testing::parmIn(list, "part/15/key/hi").b, 377);
  // The parts' list is the multi's after its five common values, part by part.
  const auto& parts = MicroQ::multiPartParms();
  ASSERT_EQ(parts.size(), 208u);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    EXPECT_EQ(parts[k].path, list[k + 5].path) << k;
    EXPECT_EQ(parts[k].b, list[k + 5].b) << k;
  }
  EXPECT_EQ(zv::testing::parmIn(parts, "part/15/key/hi").b, 377);
  // The bytes no parameter names: 5-15, the name, 41-43 and 48-53 of each part, 378-383.
  std::set<int> covered;
  for (const auto& p : list) covered.insert(*p.b);
  std::set<int> expected{0, 1, 2, 3, 4};
  for (int n = 0; n < 16; ++n) {
    for (int b : {32, 33, 34, 35, 36, 37, 38, 39, 40, 44, 45, 46, 47}) expected.insert(22 * n + b);
  }
  EXPECT_EQ(covered, expected);

  // Writing every value leaves them as they came.
  const Bytes before = seededBody(4);
  Bytes after = before;
  // A value that is 0 or cannot be read becomes 1, any other becomes 0. Each parameter is thus
  // given a new value, and a write that spilled into an unnamed byte would show below.
  for (const auto& p : list) multi().setValue(after, p.path, multi().getValue(before, p.path).value_or(0) == 0 ? 1 : 0);
  for (int b = 0; b < 384; ++b) {
    if (!covered.contains(b) && (b < 16 || b > 31)) {
      EXPECT_EQ(after[b], before[b]) << b;
    }
  }
  EXPECT_EQ(multi().bodyData(multi().fileData(after)), after);
}

TEST(MicroQMulti, EditsSendBytesOrTheWholeMulti) {
  Bytes body = seededBody(5);
  multi().setValue(body, {part, i(0), volume}, 100);
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{part, i(0), volume}, 100}}), body), (SentMessages{{paramBytes(35, 100), 10}}));
  // The change says 1, but the message has what the body holds at byte 377.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{part, i(15), key, hi}, 1}}), body),
            (SentMessages{{paramBytes(377, body[377]), 10}}));

  // Another sound for a part, eight values, or a path without a byte: the whole multi.
  const SentMessages whole{{MicroQFixture::dump({0x11, 0x20, 0x00}, body), 10}};
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{part, i(3), number}, 7}}), body), whole);
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{part, i(3), bank}, 1}}), body), whole);
  // velo is only the start of paths such as velo/lo and has no byte itself.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{part, i(3), velo}, 1}}), body), whole);
  SynthPathInts seven;
  for (int n = 0; n < 7; ++n) seven.set({part, i(n), pan}, 64);
  EXPECT_EQ(sent(PatchChange::paramsChange(seven), body).size(), 7u);
  // Seven values still go out one by one; the eighth turns the edit into one dump.
  seven.set({part, i(7), pan}, 64);
  EXPECT_EQ(sent(PatchChange::paramsChange(seven), body), whole);

  multi().setName(body, "Split");
  const auto rename = sent(PatchChange::nameChange({}, "Split"), body);
  // A rename is not held to that limit: it sends name bytes 16 to 31 as a message each, those
  // after the five letters of "Split" included.
  ASSERT_EQ(rename.size(), 16u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(rename[k], std::make_pair(paramBytes(16 + k, body[16 + k]), 10)) << k;
}

TEST(MicroQMulti, WhatTheValuesShow) {
  struct Case {
    std::string path;
    int value;
    std::string text;
  };
  // Channel values from 2 on show one less, so 17 is "16". Banks skip 3, D being 4. Keys start at
  // C-2, 12 to an octave, so 36 is three octaves up, C1. Transpose 16 shows 16 - 64 = -48.
  for (const auto& c : std::vector<Case>{{"part/0/channel", 0, "Global"},
                                         {"part/0/channel", 1, "Omni"},
                                         {"part/0/channel", 2, "1"},
                                         {"part/9/channel", 17, "16"},
                                         {"ctrl/2", 121, "Global"},
                                         {"ctrl/2", 7, "7"},
                                         {"part/0/bank", 4, "D"},
                                         {"part/0/bank", 3, "<none>"},
                                         {"part/0/number", 0, "1"},
                                         {"part/0/key/lo", 0, "C-2"},
                                         {"part/0/key/lo", 36, "C1"},
                                         {"part/0/key/hi", 127, "G8"},
                                         {"part/0/transpose", 16, "-48"},
                                         {"part/0/out", 7, "Aux"},
                                         {"part/0/on", 1, "Midi"}}) {
    EXPECT_EQ(zv::testing::shown(zv::testing::parmIn(MicroQ::multiParms(), c.path).span, c.value), c.text) << c.path << " " << c.value;
  }
  EXPECT_EQ(zv::testing::parmIn(MicroQ::multiParms(), "volume").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(zv::testing::parmIn(MicroQ::multiParms(), "part/0/velo/lo").span.range(), (IntRange{1, 127}));
}

TEST(MicroQMulti, BankOfOneHundred) {
  const auto& bank = *MicroQ::multiBankTruss();
  EXPECT_EQ(bank.displayId(), "Multi.bank");
  std::vector<Bytes> bodies;
  for (unsigned s = 0; s < 100; ++s) bodies.push_back(seededBody(200 + s));
  const Bytes file = bank.fileData(bodies);
  ASSERT_EQ(file.size(), 39300u);
  // Within a file the first location byte is 40, while a slot sent to the instrument has 00 there;
  // the byte after it is the slot.
  EXPECT_EQ(Bytes(file.begin() + 393 * 7, file.begin() + 393 * 8), MicroQFixture::dump({0x11, 0x40, 0x07}, bodies[7]));
  EXPECT_EQ(bank.bodyData(file), bodies);

  Bytes some;
  // The dumps of slots 11, 9, 7, 5, 3 and 1 go in from last to first, so each must be placed by
  // the slot in its header. The even slots are absent and keep the initial multi.
  for (int s = 11; s >= 0; s -= 2) {
    const Bytes d = MicroQFixture::dump({0x11, 0x00, static_cast<std::uint8_t>(s)}, bodies[static_cast<std::size_t>(s)], 0x05);
    some.insert(some.end(), d.begin(), d.end());
  }
  const auto read = bank.bodyData(some);
  for (std::size_t s = 0; s < 12; ++s) EXPECT_EQ(read[s], s % 2 ? bodies[s] : multi().core.initBodyData) << s;

  const auto out = zv::testing::sentMessages(MicroQ::multiBankTransform(), BankChange::patchChange({{7, nullptr}}), bodies,
                                             MicroQFixture::deviceFiveEditor());
  EXPECT_EQ(out, (SentMessages{{MicroQFixture::dump({0x11, 0x00, 0x07}, bodies[7], 0x05), 100}}));
}

TEST(MicroQMulti, OurInitialDataParses) {
  for (const char* name : {"microq-multi", "microq-multi-bank"}) EXPECT_TRUE(Rsrc::syx(name)) << name;
  const Bytes init = multi().core.initBodyData;
  EXPECT_EQ(multi().getName(init), "Init Multi");
  // Value n + 2 is shown as channel n + 1, so the first part is on channel 1 and the last on
  // channel 16.
  for (int n = 0; n < 16; ++n) EXPECT_EQ(multi().getValue(init, {part, i(n), channel}), n + 2) << n;
  MicroQFixture::expectInitialValuesInSpan(multi(), MicroQ::multiParms());
  const auto bank = MicroQ::multiBankTruss()->core.initBodyData;
  ASSERT_EQ(bank.size(), 100u);
  for (const auto& b : bank) EXPECT_EQ(b, init);
}

// A part plays a sound of a bank the multi page offers: Random keeps its number among the 100
// sounds of bank A, B or C, or the 20 drum maps of "D".
TEST(MicroQMulti, RandomPartsPlaySoundsTheirBankHas) {
  // The seed makes each run draw the same values, so a failure can be repeated.
  ScopedRandomSource source(zv::testing::seeded(250));
  std::set<int> banks, drumNumbers;
  for (int round = 0; round < 60; ++round) {
    const SynthPathInts values = multi().randomize();
    for (int n = 0; n < 16; ++n) {
      const int bankValue = values[{part, i(n), bank}].value_or(-1);
      // sp::number is needed because the int being declared already hides the plain name in its
      // own initializer.
      const int number = values[{part, i(n), sp::number}].value_or(-1);
      ASSERT_TRUE(multi().parm({part, i(n), bank})->span.options().count(bankValue)) << bankValue;
      EXPECT_GE(number, 0);
      EXPECT_LT(number, bankValue == 4 ? MicroQ::drumBankCount : MicroQ::soundBankCount) << "part " << n << " bank " << bankValue;
      banks.insert(bankValue);
      if (bankValue == 4) drumNumbers.insert(number);
    }
  }
  // The 60 * 16 = 960 draws must reach all four banks and each of the 20 drum map numbers, so that
  // a Random stuck on a few values fails too.
  EXPECT_EQ(banks.size(), 4u);
  EXPECT_EQ(static_cast<int>(drumNumbers.size()), MicroQ::drumBankCount);
}

}  // namespace MicroQMultiTests
