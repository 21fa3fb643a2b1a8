// The Blofeld sound as data and as edits: its 392-byte dump, the bank of 128, and the messages
// an edit of the sound being played or of a multi part's sound sends.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "BlofeldAllBanks.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/RandomKeeps.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldSoundTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& sound() { return *Blofeld::soundTruss(); }

Bytes seededBody(unsigned seed) {
  std::mt19937 rng(seed);
  Bytes body(Blofeld::soundBodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(rng() & 0x7F);
  return body;
}

Bytes dump(const Bytes& body, std::uint8_t bank, std::uint8_t slot, std::uint8_t device = 0x7F) {
  Bytes out{0xF0, 0x3E, 0x13, device, 0x10, bank, slot};
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0x7F);
  out.push_back(0xF7);
  return out;
}

struct Sent {
  Bytes bytes;
  double pause;  // seconds
};

std::vector<Sent> sent(const PatchChange& change, const Bytes& body, int location) {
  FakeEditor editor;
  const auto command = midiCommand(Blofeld::soundTransform(30, location), change, SysexBodyData::single(body), sound(), editor);
  std::vector<Sent> out;
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back({m.bytes(), pause});
  return out;
}

}  // namespace

TEST(BlofeldSound, OurInitialDataParses) {
  for (const char* name : {"blofeld-voice", "blofeld-voice-bank"}) EXPECT_TRUE(Rsrc::syx(name)) << name;
  const Bytes init = sound().core.initBodyData;
  ASSERT_EQ(init.size(), 383u);
  EXPECT_EQ(sound().getName(init), "Init");
  for (const auto& parm : Blofeld::soundParms()) {
    const int v = sound().getValue(init, parm.path).value_or(-1);
    if (parm.span.isOptions()) EXPECT_TRUE(parm.span.options().contains(v)) << parm.path.stringPath();
    else EXPECT_TRUE(parm.span.range().contains(v)) << parm.path.stringPath();
  }
  const auto bank = Blofeld::soundBankTruss()->core.initBodyData;
  ASSERT_EQ(bank.size(), 128u);
  for (const auto& b : bank) EXPECT_EQ(b, init);
}

TEST(BlofeldSound, DumpFrameSizesAndRoundTrip) {
  EXPECT_EQ(sound().displayId(), "blofeld.Voice");
  const Bytes body = seededBody(7);
  const Bytes file = sound().fileData(body);
  EXPECT_EQ(file, dump(body, 0x7F, 0x00));
  EXPECT_EQ(sound().bodyData(file), body);

  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, 5}});
  const auto messages = sound().toMidiFn.call(body, &editor);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].bytes(), dump(body, 0x7F, 0x00, 0x05));

  // Any bank and slot, any byte in place of the checksum, reads as a sound.
  Bytes other = dump(body, 0x02, 0x0C);
  other[390] = 0x33;
  EXPECT_TRUE(sound().isValidSize(static_cast<int>(other.size())));
  EXPECT_EQ(sound().bodyData(other), body);
  EXPECT_FALSE(sound().isValidSize(391));
  EXPECT_FALSE(sound().isValidSize(393));
  EXPECT_EQ(sound().fromMidiFn.call({}), Bytes(383, 0));
}

TEST(BlofeldSound, EditsSendBytesNamesOrTheWholeSound) {
  Bytes body = seededBody(11);
  const auto one = sent(PatchChange::paramsChange(SynthPathInts{{{osc, i(0), octave}, 64}}), body, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x20, 0x00, 0x00, 0x01, body[1], 0xF7}));
  EXPECT_DOUBLE_EQ(one[0].pause, 0.010);

  struct Case {
    SynthPath path;
    std::uint8_t hi, lo;
  };
  for (const auto& c : std::vector<Case>{{{fx, i(0), type}, 0x01, 0x00}, {{category}, 0x02, 0x7B}, {{unison}, 0x00, 0x3A}}) {
    const auto out = sent(PatchChange::paramsChange(SynthPathInts{{c.path, 1}}), body, 5);
    ASSERT_EQ(out.size(), 1u) << c.path.stringPath();
    EXPECT_EQ(out[0].bytes,
              (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x20, 0x05, c.hi, c.lo, body[static_cast<std::size_t>(c.hi * 128 + c.lo)], 0xF7}))
        << c.path.stringPath();
  }

  // A path the sound holds no byte for goes out with the whole sound.
  const auto unknown = sent(PatchChange::paramsChange(SynthPathInts{{{osc, i(2), limitWT}, 1}}), body, 0);
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0].bytes, dump(body, 0x7F, 0x00));

  SynthPathInts seven;
  for (int k = 0; k < 7; ++k) seven.set({mod, i(k), amt}, 64);
  EXPECT_EQ(sent(PatchChange::paramsChange(seven), body, 0).size(), 7u);
  seven.set({mod, i(7), amt}, 64);
  const auto whole = sent(PatchChange::paramsChange(seven), body, 5);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].bytes, dump(body, 0x7F, 0x05));

  sound().setName(body, "Pad Sweep");
  const auto rename = sent(PatchChange::nameChange({}, "Pad Sweep"), body, 0);
  ASSERT_EQ(rename.size(), 16u);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(rename[k].bytes[6], (363 + k) >> 7);
    EXPECT_EQ(rename[k].bytes[7], (363 + k) & 0x7F);
    EXPECT_EQ(rename[k].bytes[8], body[363 + k]);
  }
  EXPECT_EQ(rename[0].bytes[7], 0x6B);
  EXPECT_EQ(rename[15].bytes[7], 0x7A);
}

TEST(BlofeldSound, BankOfOneHundredTwentyEight) {
  const auto& bank = *Blofeld::soundBankTruss();
  EXPECT_EQ(bank.displayId(), "blofeld.Voice.bank");
  std::vector<Bytes> bodies;
  for (unsigned s = 0; s < 128; ++s) bodies.push_back(seededBody(100 + s));
  const Bytes file = bank.fileData(bodies);
  ASSERT_EQ(file.size(), 50176u);
  EXPECT_EQ(Bytes(file.begin() + 392 * 12, file.begin() + 392 * 12 + 7), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x10, 0x00, 0x0C}));
  EXPECT_EQ(bank.bodyData(file), bodies);
  EXPECT_TRUE(bank.isValidSize(50176));
  EXPECT_FALSE(bank.isValidSize(50175));
  EXPECT_FALSE(bank.isValidSize(50177));

  // Slot by byte 6, whatever the order and bank byte; slots without a dump keep the initial sound.
  Bytes some;
  for (int s = 9; s >= 0; --s) {
    const Bytes d = dump(bodies[static_cast<std::size_t>(s)], static_cast<std::uint8_t>(s % 8), static_cast<std::uint8_t>(s), 0x00);
    some.insert(some.end(), d.begin(), d.end());
  }
  const auto read = bank.bodyData(some);
  for (std::size_t s = 0; s < 10; ++s) EXPECT_EQ(read[s], bodies[s]) << s;
  EXPECT_EQ(read[10], sound().core.initBodyData);
  EXPECT_EQ(read[127], sound().core.initBodyData);
  // A sound without a name keeps it so.
  const Bytes unnamed = dump(Bytes(383, 0), 0x00, 0x04);
  EXPECT_EQ(sound().getName(bank.bodyData(unnamed)[4]), "");
  EXPECT_EQ(bank.bodyData(unnamed)[4], Bytes(383, 0));
}

TEST(BlofeldSound, TheInstrumentsEightBanks) {
  // The 1,024 sounds travel as eight banks of 128, one file each.
  const auto& bank = *Blofeld::soundBankTruss();
  std::size_t total = 0;
  for (std::uint8_t b = 0; b < 8; ++b) {
    std::vector<Bytes> bodies;
    for (unsigned s = 0; s < 128; ++s) {
      Bytes body = seededBody(1000u * b + s);
      sound().setName(body, "B" + std::to_string(b) + " S" + std::to_string(s));
      bodies.push_back(std::move(body));
    }
    const Bytes file = bank.fileData(bodies);
    total += file.size();
    EXPECT_EQ(bank.fileData(bank.bodyData(file)), file) << int(b);

    // As the instrument sends them: device 00, its own bank byte, a checksum in place of 7F.
    Bytes sentByInstrument;
    for (std::uint8_t s = 0; s < 128; ++s) {
      Bytes d = dump(bodies[s], b, s, 0x00);
      d[390] = static_cast<std::uint8_t>(s ^ b);
      sentByInstrument.insert(sentByInstrument.end(), d.begin(), d.end());
    }
    const auto read = bank.bodyData(sentByInstrument);
    EXPECT_EQ(read, bodies) << int(b);
    const Bytes again = bank.fileData(read);
    ASSERT_EQ(again.size(), sentByInstrument.size());
    for (std::size_t k = 0; k < again.size(); ++k) {
      const std::size_t at = k % 392;
      if (at != 3 && at != 5 && at != 390) {
        EXPECT_EQ(again[k], sentByInstrument[k]) << int(b) << " " << k;
      }
    }
  }
  EXPECT_EQ(total, 401408u);
  EXPECT_FALSE(sound().isValidSize(401408));
}

// All 1,024 sounds in one file: each bank window opens the bank of its own letter from it, in
// any order of the dumps; the bank truss without a letter is bank A's.
TEST(BlofeldSound, AFileOfAllEightBanksOpensEachBankFromIt) {
  const auto banks = BlofeldAllBanks::namedSounds(77);
  const Bytes file = BlofeldAllBanks::asSent(banks);
  const Bytes reversed = BlofeldAllBanks::asSent(banks, true);
  ASSERT_EQ(file.size(), 401408u);
  EXPECT_TRUE(Blofeld::isAllSoundBanks(file));
  EXPECT_TRUE(Blofeld::isAllSoundBanks(reversed));
  for (int b = 0; b < 8; ++b) {
    SCOPED_TRACE(b);
    const auto& bank = *Blofeld::soundBankTruss(b);
    EXPECT_EQ(bank.displayId(), "blofeld.Voice.bank");
    EXPECT_TRUE(bank.isValidSize(401408));
    EXPECT_TRUE(bank.isValidFileData(file));
    const auto read = bank.bodyData(file);
    // Compared whole: a bank of 128 sounds prints too long to read.
    EXPECT_TRUE(read == banks[static_cast<std::size_t>(b)]);
    EXPECT_EQ(sound().getName(read[127]), Blofeld::slotName(127, b));
    EXPECT_TRUE(bank.bodyData(reversed) == read);
    // Written, it is that one bank's file.
    EXPECT_EQ(bank.fileData(read).size(), 50176u);
    // A fetch is one bank.
    EXPECT_FALSE(bank.isCompleteFetch(file));
  }
  EXPECT_EQ(Blofeld::soundBankTruss(), Blofeld::soundBankTruss(0));

  // Of that size, only every slot of every bank once, in sound dumps; of a bank's own size, only
  // sound dumps.
  Bytes twice = file;
  twice[392 * 6 + 6] = 5;
  Bytes ninth = file;
  ninth[392 * 300 + 5] = 8;
  Bytes multi = file;
  multi[392 * 1000 + 4] = 0x11;
  for (const Bytes* refused : {&twice, &ninth, &multi}) {
    EXPECT_FALSE(Blofeld::isAllSoundBanks(*refused));
    EXPECT_FALSE(Blofeld::soundBankTruss(3)->isValidFileData(*refused));
  }
  EXPECT_FALSE(Blofeld::soundBankTruss(3)->isValidFileData(Bytes(401408, 0)));
  EXPECT_FALSE(Blofeld::soundBankTruss(3)->isValidFileData(Bytes(50176, 0)));
}

// A random sound keeps the effects it has, as a random sound does: their slots mean what the
// effect type makes of them. Everything else is drawn inside its span.
TEST(BlofeldSound, ARandomDrawKeepsTheEffects) { zv::testing::expectRandomKeeps(sound(), SynthPath{fx}, SynthPath{osc, i(0), octave}); }

}  // namespace BlofeldSoundTests
