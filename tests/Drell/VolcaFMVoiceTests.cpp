// The volca FM voice and bank: the message with the operator switches in the checksum's place,
// DX7 voices and banks read from the ROM banks Debian's hexter package ships, and what a bank
// keeps and loses on its way out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFMVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace VFM = Drell::VolcaFM::Voice;
namespace DX7 = Omberly::DX7::Voice;

namespace {

const SinglePatchTruss& voice() { return *VFM::patchTruss(); }
const SingleBankTruss& bank() { return *VFM::bankTruss(); }

/// The first 32 ROM voices, packed, 128 bytes each.
Bytes hexterPacked() {
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return packed.size() < 4096 ? Bytes{} : Bytes(packed.begin(), packed.begin() + 4096);
}

/// The same as the DX7 sends its bank: 4104 bytes.
Bytes hexterBankDump() { return Omberly::sysexData(0, {0x09, 0x20, 0x00}, hexterPacked()); }

}  // namespace

TEST(VolcaFMVoice, MessageCarriesTheSwitchesWhereADX7DumpHasItsChecksum) {
  ASSERT_EQ(VFM::parms().size(), DX7::parms().size() + 6);
  Bytes body = voice().core.initBodyData;
  ASSERT_EQ(body.size(), 156u);
  // The initial voice sounds all six operators.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(voice().getValue(body, {op, i(n), on}), 1) << n;
  EXPECT_EQ(voice().getName(body), "INIT VOICE");

  for (int n = 0; n < 6; ++n) voice().setValue(body, {op, i(n), on}, n == 0 || n == 1 || n == 5 ? 1 : 0);
  const Bytes file = voice().fileData(body);
  ASSERT_EQ(file.size(), 163u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B}));
  EXPECT_EQ(file[161], 0x23);  // bits 0, 1 and 5
  EXPECT_EQ(file[162], 0xF7);
  // No checksum: the DX7 voice bytes go out as they are, the switches after them.
  EXPECT_EQ(Bytes(file.begin() + 6, file.begin() + 161), Bytes(body.begin(), body.begin() + 155));
  EXPECT_NE(file[161], Omberly::checksum(Bytes(file.begin() + 6, file.begin() + 161)));

  // The basic channel is the third byte.
  zv::testing::FakeEditor onFive;
  onFive.channel = 5;
  const Bytes five = joinedBytes(voice().toMidiFn.call(body, &onFive));
  EXPECT_EQ(Bytes(five.begin(), five.begin() + 6), (Bytes{0xF0, 0x43, 0x05, 0x00, 0x01, 0x1B}));
  EXPECT_EQ(Bytes(five.begin() + 6, five.end()), Bytes(file.begin() + 6, file.end()));
}

TEST(VolcaFMVoice, SeededVoicesReadBackAndShortOnesReadWithZeros) {
  std::mt19937 rng(172);
  for (int round = 0; round < 20; ++round) {
    Bytes body(156);
    for (int k = 0; k < 155; ++k) body[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(rng() % 100);
    body[155] = static_cast<std::uint8_t>(rng() % 64);
    const Bytes file = voice().fileData(body);
    ASSERT_EQ(file.size(), 163u);
    EXPECT_TRUE(zv::testing::sevenBitInside(file));
    EXPECT_EQ(voice().bodyData(file), body) << round;
  }

  // A message cut after its 100th body byte: the rest of the body reads as 0.
  const Bytes full = voice().fileData(voice().core.initBodyData);
  const Bytes cut(full.begin(), full.begin() + 106);
  const Bytes read = voice().fromMidiFn.call({MidiMessage::sysex(cut)});
  ASSERT_EQ(read.size(), 156u);
  EXPECT_EQ(Bytes(read.begin(), read.begin() + 100), Bytes(full.begin() + 6, full.begin() + 106));
  EXPECT_EQ(Bytes(read.begin() + 100, read.end()), Bytes(56, 0));
  EXPECT_EQ(voice().fromMidiFn.call({}), Bytes(156, 0));
}

TEST(VolcaFMVoice, ADX7VoiceLoadsWithItsChecksumAsTheSwitches) {
  const Bytes packed = hexterPacked();
  ASSERT_EQ(packed.size(), 4096u) << "the hexter package's ROM banks are needed";
  const auto dx7Bank = Omberly::DX7::Voice::bankTruss()->bodyData(hexterBankDump());
  for (int slot : {0, 7, 31}) {
    const Bytes& dx7Body = dx7Bank[static_cast<std::size_t>(slot)];
    const Bytes dump = DX7::patchTruss()->fileData(dx7Body);
    ASSERT_EQ(dump.size(), 163u);
    EXPECT_TRUE(voice().isValidFileData(dump)) << slot;
    const Bytes read = voice().bodyData(dump);
    for (const auto& parm : DX7::parms()) {
      EXPECT_EQ(voice().getValue(read, parm.path), DX7::patchTruss()->getValue(dx7Body, parm.path))
          << slot << " " << parm.path.stringPath();
    }
    EXPECT_EQ(voice().getName(read), DX7::patchTruss()->getName(dx7Body));
    EXPECT_EQ(read[155], dump[161]) << slot;
  }
}

TEST(VolcaFMVoice, BankReadsDX7BanksWithEveryOperatorOnAndLosesTheSwitchesOnItsWayOut) {
  ASSERT_EQ(hexterPacked().size(), 4096u) << "the hexter package's ROM banks are needed";
  const Bytes dump = hexterBankDump();
  ASSERT_EQ(dump.size(), 4104u);
  EXPECT_EQ(bank().fileDataCount(), 4104);
  EXPECT_TRUE(bank().isValidFileData(dump));
  const auto voices = bank().bodyData(dump);
  const auto dx7Voices = Omberly::DX7::Voice::bankTruss()->bodyData(dump);
  ASSERT_EQ(voices.size(), 32u);
  for (std::size_t s = 0; s < 32; ++s) {
    for (const auto& parm : DX7::parms()) {
      ASSERT_EQ(voice().getValue(voices[s], parm.path), DX7::patchTruss()->getValue(dx7Voices[s], parm.path))
          << s << parm.path.stringPath();
    }
    EXPECT_EQ(voice().getName(voices[s]), DX7::patchTruss()->getName(dx7Voices[s])) << s;
    EXPECT_EQ(voices[s][155], 0x3F) << s;
  }

  // Written back on any channel: the DX7's bank dump on channel 0, with its checksum.
  auto changed = voices;
  voice().setValue(changed[3], {op, i(2), on}, 0);
  zv::testing::FakeEditor onNine;
  onNine.channel = 9;
  const Bytes out = joinedBytes(bank().toMidiFn.call(changed, &onNine));
  ASSERT_EQ(out.size(), 4104u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}));
  EXPECT_EQ(out[4102], Omberly::checksum(Bytes(out.begin() + 6, out.begin() + 4102)));
  EXPECT_EQ(out[4103], 0xF7);
  EXPECT_EQ(out, dump) << "the same voices, packed as they came";
  // The packed form has no switches: operator 3 sounds again after the round trip.
  const auto back = bank().bodyData(out);
  EXPECT_EQ(voice().getValue(back[3], {op, i(2), on}), 1);
  EXPECT_EQ(back, voices);
}

// A four-operator bank is as long as a DX7 bank and differs in its format byte (04 where the
// DX7's is 09): every reader of DX7 banks, the volcas' among them, must refuse it and still open
// a DX7 bank, and the four-operator banks must refuse the DX7's.
TEST(VolcaFMVoice, SixOperatorBanksRefuseAFourOperatorBankAndOpenADX7Bank) {
  ASSERT_EQ(hexterPacked().size(), 4096u) << "the hexter package's ROM banks are needed";
  const auto& tx81zBank = *Omberly::TX81Z::Module::truss()->editorTruss()->sysexMap().at({sp::bank});
  const Bytes fourOperators = tx81zBank.fileData(tx81zBank.initSysexBodyData());
  const Bytes dx7 = hexterBankDump();
  ASSERT_EQ(fourOperators.size(), dx7.size());
  ASSERT_EQ(fourOperators[3], 0x04);

  struct Reader {
    const char* model;
    std::shared_ptr<const BasicModuleTruss> module;
    SynthPath path;
  };
  const Reader sixOperatorBanks[] = {
      {"DX7", Omberly::DX7::moduleTruss(), {sp::bank}},           {"TX7", Omberly::TX7::moduleTruss(), {sp::bank}},
      {"TX816", Omberly::TX816::moduleTruss(), {sp::bank}},       {"TX802", Omberly::TX802::moduleTruss(), {sp::bank, i(0)}},
      {"DX7ii", Omberly::DX7ii::moduleTruss(), {sp::bank, i(0)}}, {"DX200", Omberly::DX200::moduleTruss(), {sp::voice, sp::bank}},
      {"VolcaFM", Drell::VolcaFM::moduleTruss(), {sp::bank}},     {"VolcaFM2", Drell::VolcaFM2::Module::truss(), {sp::bank}},
  };
  for (const auto& r : sixOperatorBanks) {
    const auto& truss = *r.module->editorTruss()->sysexMap().at(r.path);
    EXPECT_FALSE(truss.isValidFileData(fourOperators)) << r.model;
    EXPECT_FALSE(truss.isCompleteFetch(fourOperators)) << r.model;
    EXPECT_TRUE(truss.isValidFileData(dx7)) << r.model;
    EXPECT_NO_THROW(truss.parseAnyBodyData(dx7)) << r.model;
  }
  const Reader fourOperatorBanks[] = {
      {"TX81Z", Omberly::TX81Z::Module::truss(), {sp::bank}},
      {"DX11", Omberly::DX11::Module::truss(), {sp::bank}},
      {"DX21", Omberly::DX21::Module::truss(), {sp::bank}},
      {"DX100", Omberly::DX100::Module::truss(), {sp::bank}},
  };
  for (const auto& r : fourOperatorBanks) {
    const auto& truss = *r.module->editorTruss()->sysexMap().at(r.path);
    EXPECT_TRUE(truss.isValidFileData(fourOperators)) << r.model;
    EXPECT_FALSE(truss.isValidFileData(dx7)) << r.model;
  }
}

}  // namespace VolcaFMVoiceTests
