// The CZ voices and banks as data: the voice message and the instrument's shorter reply, banks
// of 16, 32 and 64 filed by location or in order, the CZ-1's name, and the wave pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Gorran/Rsrc.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace CZVoiceTrussTests {

using namespace zv;
using namespace Gorran;

namespace {

const SinglePatchTruss& cz101() { return *CZ101::Voice::patchTruss(); }
const SinglePatchTruss& cz1() { return *CZ1::Voice::patchTruss(); }

/// A body of nibbles, 0-15 each.
Bytes seededBody(std::uint32_t seed, int count) {
  std::mt19937 gen(seed);
  Bytes body(static_cast<std::size_t>(count));
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x0F);
  return body;
}

Bytes header(std::uint8_t form, std::uint8_t location) { return {0xF0, 0x44, 0x00, 0x00, 0x70, form, location}; }

Bytes message(std::uint8_t form, std::uint8_t location, const Bytes& body) {
  Bytes out = header(form, location);
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0xF7);
  return out;
}

/// The instrument's answer: no location byte.
Bytes reply(const Bytes& body) {
  Bytes out{0xF0, 0x44, 0x00, 0x00, 0x70, 0x30};
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0xF7);
  return out;
}

Bytes joined(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes repeated(const Bytes& part, int count) { return joined(std::vector<Bytes>(static_cast<std::size_t>(count), part)); }

/// Another maker's bank of the CZ-101 bank's length: 64 voices, each a program change, a 57-byte
/// data dump (F0 42 30 03 40, 51 data bytes, F7) and a write request (F0 42 30 03 11 ll F7).
Bytes programChangedBank() {
  Bytes out;
  for (std::uint8_t k = 0; k < 64; ++k) {
    out.insert(out.end(), {0xC0, k, 0xF0, 0x42, 0x30, 0x03, 0x40});
    out.insert(out.end(), 51, 0x10);
    out.insert(out.end(), {0xF7, 0xF0, 0x42, 0x30, 0x03, 0x11, k, 0xF7});
  }
  return out;
}

/// Another maker's tone of the CZ-1 voice's length: five data sets F0 41 10 16 12, a three-byte
/// address, the data and its checksum (a common block of 14 bytes and four partials of 58).
Bytes dataSetTone() {
  Bytes out;
  const auto dataSet = [&out](std::uint8_t lo, std::uint8_t mid, int count) {
    Bytes set{0x02, mid, lo};
    set.insert(set.end(), static_cast<std::size_t>(count), 0x20);
    int sum = 0;
    for (auto b : set) sum += b;
    out.insert(out.end(), {0xF0, 0x41, 0x10, 0x16, 0x12});
    out.insert(out.end(), set.begin(), set.end());
    out.insert(out.end(), {static_cast<std::uint8_t>((128 - sum % 128) % 128), 0xF7});
  };
  dataSet(0x00, 0x00, 14);
  dataSet(0x0E, 0x00, 58);
  dataSet(0x48, 0x00, 58);
  dataSet(0x02, 0x01, 58);
  dataSet(0x3C, 0x01, 58);
  return out;
}

}  // namespace

TEST(CZVoiceTruss, TheVoiceMessageAndItsReply) {
  EXPECT_EQ(cz101().displayId(), "cz101.voice");
  const Bytes body = seededBody(1, 256);
  EXPECT_EQ(cz101().fileData(body), message(0x20, 0x60, body));
  EXPECT_EQ(cz101().fileData(body).size(), 264u);
  // The location is not read; a reply starts one byte earlier.
  EXPECT_EQ(cz101().bodyData(message(0x20, 0x25, body)), body);
  EXPECT_EQ(cz101().bodyData(reply(body)), body);
  // A CZ-1 message gives its first 256 bytes.
  const Bytes cz1Body = seededBody(2, 288);
  EXPECT_EQ(cz101().bodyData(message(0x21, 0x60, cz1Body)), Bytes(cz1Body.begin(), cz1Body.begin() + 256));
  // Any other size reads as a voice of zeros.
  Bytes longer = body;
  longer.push_back(0);
  EXPECT_EQ(cz101().bodyData(message(0x20, 0x60, longer)), Bytes(256, 0));
  for (int size : {263, 264, 295, 296}) EXPECT_TRUE(cz101().isValidSize(size)) << size;
  for (int size : {262, 265, 288}) EXPECT_FALSE(cz101().isValidSize(size)) << size;
  for (std::uint32_t seed = 3; seed < 8; ++seed) {
    const Bytes b = seededBody(seed, 256);
    EXPECT_EQ(cz101().bodyData(cz101().fileData(b)), b) << seed;
  }
  // The initial voice is ours and keeps every value inside its span.
  const Bytes& init = cz101().core.initBodyData;
  ASSERT_EQ(init.size(), 256u);
  EXPECT_EQ(cz101().fileData(init).size(), 264u);
  for (const auto& [path, value] : cz101().allValues(init)) {
    const auto range = cz101().parm(path)->span.range();
    EXPECT_TRUE(value >= range.lo && value <= range.hi) << path.stringPath() << " " << value;
  }
}

TEST(CZVoiceTruss, BanksFileTheirVoicesByLocationOrInOrder) {
  const auto bank16 = CZ101::Voice::bankTruss(16);
  EXPECT_EQ(bank16->displayId(), "cz101.voice.bank");
  std::vector<Bytes> bodies;
  for (std::uint32_t k = 0; k < 16; ++k) bodies.push_back(seededBody(10 + k, 256));
  // Locations 2F down to 20: slot 0 holds the voice of 20.
  std::vector<Bytes> messages;
  for (int k = 0; k < 16; ++k) messages.push_back(message(0x20, static_cast<std::uint8_t>(0x2F - k), bodies[static_cast<std::size_t>(k)]));
  const auto byLocation = bank16->bodyData(joined(messages));
  ASSERT_EQ(byLocation.size(), 16u);
  EXPECT_EQ(byLocation[0], bodies[15]);
  EXPECT_EQ(byLocation[15], bodies[0]);
  // One moved outside the bank leaves its slot empty.
  messages[3][6] = 0x1F;
  const auto moved = bank16->bodyData(joined(messages));
  EXPECT_EQ(moved[0x2F - 3 - 0x20], Bytes(256, 0));
  EXPECT_EQ(moved[0], bodies[15]);
  // Replies carry no location: they are filed in order.
  std::vector<Bytes> replies;
  for (const auto& b : bodies) replies.push_back(reply(b));
  EXPECT_EQ(bank16->bodyData(joined(replies)), bodies);
  EXPECT_TRUE(bank16->isValidSize(4208));
  EXPECT_TRUE(bank16->isValidSize(4224));
  // Written, each slot goes to 20 + its number; a new bank is zeros.
  const Bytes file = bank16->fileData(bodies);
  ASSERT_EQ(file.size(), 16u * 264);
  EXPECT_EQ(file[6], 0x20);
  EXPECT_EQ(file[15 * 264 + 6], 0x2F);
  EXPECT_EQ(bank16->bodyData(file), bodies);
  EXPECT_EQ(bank16->core.initBodyData, BankBody(16, Bytes(256, 0)));

  const auto bank32 = CZ101::Voice::bankTruss(32);
  const BankBody thirtyTwo(32, seededBody(40, 256));
  const Bytes file32 = bank32->fileData(thirtyTwo);
  ASSERT_EQ(file32.size(), 32u * 264);
  EXPECT_EQ(file32[31 * 264 + 6], 0x3F);
  for (int size : {8416, 8448}) EXPECT_TRUE(bank32->isValidSize(size)) << size;
  EXPECT_FALSE(bank32->isValidSize(4224));
}

// The instrument dumps a bank as one voice message per tone, each to the temporary area (60), the
// place its own voice writer sends to: no message names a slot, so the tones are the bank in order.
TEST(CZVoiceTruss, ABankOfTemporaryAreaMessagesReadsItsTonesInOrder) {
  struct Case {
    std::string name;
    CZ101::Voice::BankTrussRef bank;
    const SinglePatchTruss* voice;
    int count;
  };
  const Case cases[] = {
      {"CZ-101 and CZ-1000", CZ101::Voice::bankTruss(16), &cz101(), 16},
      {"CZ-3000 and CZ-5000", CZ101::Voice::bankTruss(32), &cz101(), 32},
      {"CZ-1", CZ1::Voice::bankTruss(), &cz1(), 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BankBody tones;
    Bytes file;
    for (int k = 0; k < c.count; ++k) {
      Bytes tone = c.voice->core.initBodyData;
      c.voice->setValue(tone, SynthPath{sp::amp, sp::i(0), sp::env, sp::rate, sp::i(0)}, k);
      c.voice->setValue(tone, SynthPath{sp::osc, sp::i(0), sp::wave, sp::i(0)}, k % 8);
      const Bytes dump = c.voice->fileData(tone);
      ASSERT_EQ(dump[6], 0x60);
      file.insert(file.end(), dump.begin(), dump.end());
      tones.push_back(std::move(tone));
    }
    ASSERT_TRUE(c.bank->isValidSize(static_cast<int>(file.size())));
    const BankBody read = c.bank->bodyData(file);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(read, tones);
    for (int k = 0; k < c.count; ++k) {
      EXPECT_EQ(c.voice->getValue(read[static_cast<std::size_t>(k)], {sp::amp, sp::i(0), sp::env, sp::rate, sp::i(0)}), k) << k;
    }
    // Written back, each tone goes to its own slot.
    const Bytes written = c.bank->fileData(read);
    EXPECT_EQ(c.bank->bodyData(written), tones);
  }
}

TEST(CZVoiceTruss, TheCZ1VoiceCarriesANameAndABankOf64) {
  EXPECT_EQ(cz1().displayId(), "cz1.voice");
  const Bytes body = seededBody(50, 288);
  EXPECT_EQ(cz1().fileData(body), message(0x21, 0x60, body));
  EXPECT_EQ(cz1().fileData(body).size(), 296u);
  EXPECT_EQ(cz1().bodyData(reply(body)), body);
  // A CZ-101 family voice loads with an empty name.
  const Bytes small = seededBody(51, 256);
  Bytes padded = small;
  padded.resize(288, 0);
  EXPECT_EQ(cz1().bodyData(message(0x20, 0x60, small)), padded);
  EXPECT_EQ(cz1().getName(padded), "");

  Bytes named(288, 0);
  cz1().setName(named, "Brass");
  Bytes expected{2, 4, 2, 7, 1, 6, 3, 7, 3, 7};
  for (int k = 0; k < 11; ++k) expected.insert(expected.end(), {0, 2});
  EXPECT_EQ(Bytes(named.begin() + 256, named.end()), expected);
  EXPECT_EQ(cz1().getName(named), "Brass");
  cz1().setName(named, "Ch\xC3\xA9lo Ensemble Strings");
  EXPECT_EQ(cz1().getName(named), "Chlo Ensemble St");
  // Too short a body: nothing written, nothing read.
  Bytes shortBody(256, 0);
  CZ1::Voice::namePack().pack(shortBody, "Brass");
  EXPECT_EQ(shortBody, Bytes(256, 0));
  EXPECT_EQ(CZ1::Voice::namePack().unpack(shortBody), "");

  const auto& bank = *CZ1::Voice::bankTruss();
  EXPECT_EQ(bank.displayId(), "cz1.voice.bank");
  BankBody voices;
  for (std::uint32_t k = 0; k < 64; ++k) voices.push_back(seededBody(60 + k, 288));
  const Bytes file = bank.fileData(voices);
  ASSERT_EQ(file.size(), 64u * 296);
  EXPECT_EQ(Bytes(file.begin() + 5 * 296, file.begin() + 5 * 296 + 7), header(0x21, 0x05));
  // By location, in any order.
  std::vector<Bytes> shuffled;
  for (int k = 63; k >= 0; --k) shuffled.push_back(message(0x21, static_cast<std::uint8_t>(k), voices[static_cast<std::size_t>(k)]));
  EXPECT_EQ(bank.bodyData(joined(shuffled)), voices);
  // A CZ-101 family bank of 16 fills the first 16 slots.
  std::vector<Bytes> family;
  for (int k = 0; k < 16; ++k) family.push_back(message(0x20, static_cast<std::uint8_t>(0x20 + k), seededBody(200 + k, 256)));
  const auto loaded = bank.bodyData(joined(family));
  ASSERT_EQ(loaded.size(), 64u);
  Bytes first = seededBody(200, 256);
  first.resize(288, 0);
  EXPECT_EQ(loaded[0], first);
  EXPECT_EQ(loaded[16], Bytes(288, 0));
  for (int size : {18880, 18944, 4208, 4224}) EXPECT_TRUE(bank.isValidSize(size)) << size;
  EXPECT_FALSE(bank.isValidSize(8448));
}

// A file is a voice or a bank only when it holds the instrument's voice messages: other makers'
// data of the same length would open as garbage and go out over the instrument's voices.
TEST(CZVoiceTruss, OnlyTheInstrumentsOwnVoiceMessagesAreTaken) {
  const auto bank16 = CZ101::Voice::bankTruss(16);
  const auto bank32 = CZ101::Voice::bankTruss(32);
  const auto& bank64 = *CZ1::Voice::bankTruss();
  const Bytes voice = seededBody(70, 256);
  const Bytes named = seededBody(71, 288);
  std::vector<Bytes> slots;
  std::vector<Bytes> replies;
  for (int k = 0; k < 16; ++k) {
    slots.push_back(message(0x20, static_cast<std::uint8_t>(0x20 + k), voice));
    replies.push_back(reply(voice));
  }
  Bytes zeroChannel = message(0x20, 0x60, voice);
  zeroChannel[4] = 0x00;
  Bytes otherForm = message(0x20, 0x60, voice);
  otherForm[5] = 0x21;
  // Sixteen replies and eight program changes: a bank's length, but not a bank's messages.
  Bytes withProgramChanges;
  for (int k = 0; k < 16; ++k) {
    const Bytes r = reply(voice);
    withProgramChanges.insert(withProgramChanges.end(), r.begin(), r.end());
    if (k % 2) withProgramChanges.insert(withProgramChanges.end(), {0xC0, static_cast<std::uint8_t>(k)});
  }
  ASSERT_EQ(withProgramChanges.size(), 4224u);
  const Bytes tone = dataSetTone();
  const Bytes dw8000 = programChangedBank();
  ASSERT_EQ(tone.size(), 296u);
  ASSERT_EQ(dw8000.size(), 4224u);

  struct Case {
    std::string what;
    const SysexTruss* truss;
    Bytes file;
    bool taken;
  };
  const Case cases[] = {
      {"a voice message", &cz101(), message(0x20, 0x60, voice), true},
      {"a reply", &cz101(), reply(voice), true},
      {"a CZ-1 voice", &cz101(), message(0x21, 0x60, named), true},
      {"a CZ-1 reply", &cz101(), reply(named), true},
      {"a CZ-1 voice in the CZ-1", &cz1(), message(0x21, 0x60, named), true},
      {"a CZ-101 voice in the CZ-1", &cz1(), message(0x20, 0x60, voice), true},
      {"a bank by location", bank16.get(), joined(slots), true},
      {"a bank of replies", bank16.get(), joined(replies), true},
      {"a bank of 32", bank32.get(), repeated(reply(voice), 32), true},
      {"a CZ-1 bank", &bank64, repeated(message(0x21, 0x05, named), 64), true},
      {"a CZ-1 bank of replies", &bank64, repeated(reply(named), 64), true},
      {"a CZ-101 bank in the CZ-1", &bank64, joined(slots), true},

      {"another maker's tone of 296 bytes", &cz101(), tone, false},
      {"another maker's tone of 296 bytes in the CZ-1", &cz1(), tone, false},
      {"64 such tones in the CZ-1 bank", &bank64, repeated(tone, 64), false},
      {"a bank of 64 voices with program changes", bank16.get(), dw8000, false},
      {"a bank of 64 voices with program changes in the CZ-1", &bank64, dw8000, false},
      {"4224 bytes without sysex", bank16.get(), Bytes(4224, 0x00), false},
      {"a voice without its channel command", &cz101(), zeroChannel, false},
      {"a short voice that says it is the CZ-1's", &cz101(), otherForm, false},
      {"a bank with program changes in it", bank16.get(), withProgramChanges, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.truss->isValidFileData(c.file), c.taken) << c.what;
    EXPECT_EQ(c.truss->isCompleteFetch(c.file), c.taken) << c.what;
  }
}

TEST(CZVoiceTruss, TheNineWavePicturesAreFound) {
  std::vector<std::string> names;
  for (int n = 1; n <= 8; ++n) names.push_back("cz-wav-" + std::to_string(n));
  names.push_back("cz-wav-off");
  for (const auto& name : names) {
    const auto data = Rsrc::find(name, "png");
    ASSERT_TRUE(data) << name;
    ASSERT_GT(data->size(), 8u) << name;
    EXPECT_EQ((Bytes{(*data)[1], (*data)[2], (*data)[3]}), (Bytes{'P', 'N', 'G'})) << name;
  }
}

}  // namespace CZVoiceTrussTests
