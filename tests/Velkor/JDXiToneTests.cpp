/*
 * Checks how digital and analog tones and their banks are stored and sent: the blocks and their
 * addresses, the parameter tables over the bytes, and the files made of sysex messages. Seeded
 * bytes are written through a truss, read back and compared, so that a lost or moved byte shows
 * up. The tables are checked for byte positions, ranges and the texts of their values. At the end
 * the initial files in the resources are parsed, compared with the default bodies and written out
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiToneTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;

namespace {

/// A tone whose every block, the unread ones too, holds seeded 7-bit bytes.
MultiBody seededTone(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  // The seed goes up by one for each block, so the blocks of a tone do not share a seed. The bytes
  // are not fitted to the parameters' spans, so a round trip has to keep bytes as they are and not
  // correct them.
  MultiBody body;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++ * 7919u);
  return body;
}

// Reads the address out of the finished message and not from the address map, so it tests what is
// really sent.
std::vector<VelkorAddress> addressesOf(const MidiMessages& messages) {
  std::vector<VelkorAddress> out;
  for (const auto& m : messages) out.push_back(jdxiSysexWerk().address(m.bytes()));
  return out;
}

std::vector<int> bytesOf(const Parms& parms) {
  std::vector<int> out;
  // A parameter without a byte gives -1, which cannot match a position. The order is that of the
  // table, so comparisons with this list also fix the order of the parameters.
  for (const auto& p : parms) out.push_back(p.b.value_or(-1));
  return out;
}

/// 0 ... 0x3F without the name's 12 bytes and the given free ones.
std::vector<int> bytesBut(std::vector<int> free) {
  std::vector<int> out;
  // Bytes 12 to 63 are 52 positions. Taking away the free ones leaves the number of parameters: 6
  // free bytes leave 46 for the analog tone, 31 leave 21 for the digital common block.
  for (int b = 12; b < 0x40; ++b) {
    if (std::find(free.begin(), free.end(), b) == free.end()) out.push_back(b);
  }
  return out;
}

/// A bank's whole life: 128 seeded tones written, read back and written again unchanged.
void expectBankRoundTrip(const VelkorMultiBankTrussWerk& bank, std::size_t fileSize) {
  MultiBankBody tones;
  // The same block gets a different seed in each of the 128 tones, so tones written to the wrong
  // slot would be noticed.
  for (std::uint32_t n = 0; n < 128; ++n) tones.push_back(seededTone(bank.patchWerk(), 1000 + n));
  const Bytes file = bank.truss()->fileData(tones);
  EXPECT_EQ(file.size(), fileSize);
  EXPECT_TRUE(bank.truss()->isValidSize(static_cast<int>(fileSize)));
  EXPECT_EQ(bank.truss()->bodyData(file), tones);
  // Comparing the tones alone would not show bytes outside their data, such as addresses and
  // checksums. Writing the file a second time covers these.
  EXPECT_EQ(bank.truss()->fileData(bank.truss()->bodyData(file)), file);
}

/// An initial file: ours, of its size, parsed into values inside their spans and written back
/// byte for byte.
template <class Truss, class Body>
void expectInitialFile(const char* name, std::size_t size, const Truss& truss, const Body& init) {
  const auto file = Velkor::Rsrc::find(name, "syx");
  ASSERT_TRUE(file) << name;
  const Bytes bytes(file->begin(), file->end());
  // A failed assertion ends only this helper. It stops before parsing a file of the wrong size,
  // and the calling test goes on.
  ASSERT_EQ(bytes.size(), size) << name;
  EXPECT_EQ(truss.bodyData(bytes), init) << name;
  EXPECT_EQ(truss.fileData(init), bytes) << name;
}

void expectInsideSpans(const VelkorMultiPatchTrussWerk& werk, const MultiBody& tone) {
  for (const auto& entry : werk.map()) {
    const auto& truss = *entry.werk.truss();
    for (const auto& [path, p] : truss.parms) {
      const auto v = truss.getValue(tone.at(entry.path), path);
      ASSERT_TRUE(v) << entry.path.stringPath() << path.stringPath();
      const auto range = p.span.range();
      EXPECT_TRUE(*v >= range.lo && *v <= range.hi) << entry.path.stringPath() << path.stringPath() << " " << *v;
      // Being inside the range is not enough where a parameter lists options, because the list can
      // have gaps. Category 35 lies within 0 to 40 and still has no text.
      if (p.span.isOptions()) {
        EXPECT_NE(shown(p.span, *v), "<none>") << entry.path.stringPath() << path.stringPath();
      }
    }
  }
}

}  // namespace

TEST(JDXiDigital, SixBlocksAtTheirOffsetsSentAMessageEach) {
  const auto& werk = *jdxiDigitalWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Digital");
  const std::pair<SynthPath, VelkorAddress> expected[] = {
      {{sp::common}, VelkorAddress(0x0000)},           {{sp::extra}, VelkorAddress(0x0200)},
      {{sp::partial, sp::i(0)}, VelkorAddress(0x2000)}, {{sp::partial, sp::i(1)}, VelkorAddress(0x2100)},
      {{sp::partial, sp::i(2)}, VelkorAddress(0x2200)}, {{sp::mod}, VelkorAddress(0x5000)},
  };
  ASSERT_EQ(werk.map().size(), 6u);
  // The order of the map is checked along with its content, because messages are sent in that
  // order and other tests here pick them by position.
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(werk.map()[k].path, expected[k].first);
    EXPECT_EQ(werk.map()[k].address, expected[k].second);
  }
  EXPECT_EQ(werk.start(), VelkorAddress(0x19010000));
  EXPECT_EQ(jdxiDigitalExtraWerk()->size().intValue(), 145);

  const MultiBody tone = seededTone(werk, 5);
  const auto sent = werk.sysexDataFn()(tone, 16, werk.start());
  // A message is 14 bytes longer than its block: the extra block of 145 gives 159 and the modify
  // block of 37 gives 51. The six add up to the 513 bytes of a tone's file.
  EXPECT_EQ(velkorSizes(sent), (std::vector<std::size_t>{78, 159, 75, 75, 75, 51}));
  EXPECT_EQ(addressesOf(sent), (std::vector<VelkorAddress>{VelkorAddress(0x19010000), VelkorAddress(0x19010200), VelkorAddress(0x19012000),
                                                           VelkorAddress(0x19012100), VelkorAddress(0x19012200), VelkorAddress(0x19015000)}));
  const Bytes file = concat(sent);
  ASSERT_EQ(file.size(), 513u);
  EXPECT_EQ(werk.truss()->fileData(tone), file);
  EXPECT_TRUE(werk.truss()->isValidSize(513));
  const MultiBody back = werk.truss()->bodyData(file);
  EXPECT_EQ(back, tone);
  // The extra block has no parameters in the pages or tables tested here, yet its bytes must come
  // back unchanged like those of the other blocks.
  EXPECT_EQ(back.at({sp::extra}), tone.at({sp::extra}));
}

TEST(JDXiDigital, TheInstrumentsToneOfFiveMessagesOpensWithItsExtraBlockInitial) {
  const auto& werk = *jdxiDigitalWerk();
  const auto& truss = *werk.truss();
  const MultiBody tone = seededTone(werk, 21);
  MultiBody expected = tone;
  expected[{sp::extra}] = jdxiDigitalExtraWerk()->truss()->core.initBodyData;
  // Guards the test itself: if the seeded extra block equalled the initial one, the comparison
  // below could not show that it had been replaced.
  ASSERT_NE(expected, tone);
  // As either digital part dumps it, on any device id: everything but the extra block's message.
  for (const auto& [deviceId, start] : {std::pair{16, VelkorAddress(0x19010000)}, std::pair{0x17, VelkorAddress(0x19210000)}}) {
    MidiMessages sent = werk.sysexDataFn()(tone, deviceId, start);
    ASSERT_EQ(sent.size(), 6u);
    // The extra block is second in the map, so its message has index 1. Without its 159 bytes the
    // file shrinks from 513 to 354.
    sent.erase(sent.begin() + 1);
    const Bytes file = concat(sent);
    ASSERT_EQ(file.size(), 354u);
    EXPECT_TRUE(truss.isValidSize(354));
    EXPECT_TRUE(truss.isValidFileData(file)) << deviceId;
    EXPECT_EQ(truss.bodyData(file), expected) << deviceId;
    // Written again it is our whole tone of six.
    EXPECT_EQ(truss.fileData(truss.bodyData(file)).size(), 513u);
  }
  // 354 bytes that are not those five data sets: another model's, or no data sets at all.
  MidiMessages sent = werk.sysexDataFn()(tone, 16, werk.start());
  sent.erase(sent.begin() + 1);
  Bytes otherModel = concat(sent);
  otherModel[7] = 0x0D;
  EXPECT_FALSE(truss.isValidFileData(otherModel));
  // The right length is not enough: 354 passes the size check above, but zeros of that length hold
  // no messages and are refused.
  EXPECT_FALSE(truss.isValidFileData(Bytes(354, 0)));
  for (int n : {353, 355}) EXPECT_FALSE(truss.isValidSize(n)) << n;
}

TEST(JDXiDigital, CommonBlockNamesItsTwelveBytesAndNamesItsChoices) {
  const auto& parms = jdxiDigitalCommonParms();
  ASSERT_EQ(parms.size(), 21u);
  EXPECT_EQ(bytesOf(parms), bytesBut({0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x18, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                                      0x2A, 0x2B, 0x2C, 0x2D, 0x2F, 0x30, 0x33, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3D, 0x3E, 0x3F}));
  EXPECT_EQ(pathText(parms.front()), "tone/level");
  EXPECT_EQ(pathText(parms.back()), "unison/number");

  const auto& ringMod = parmIn(parms, "ringMod").span;
  // The range runs over 1, but only 0 and 2 have a text.
  EXPECT_EQ(ringMod.range(), (IntRange{0, 2}));
  EXPECT_EQ(ringMod.options(), (OptionMap{{0, "Off"}, {2, "On"}}));

  const auto& category = parmIn(parms, "category").span;
  EXPECT_EQ(category.range(), (IntRange{0, 40}));
  EXPECT_EQ(category.options(), jdxiToneCategoryOptions());
  EXPECT_EQ(jdxiToneCategoryOptions().size(), 8u);
  const std::pair<int, std::string> categories[] = {{0, "None"}, {9, "Key"},     {21, "Bass"}, {26, "Brass"}, {34, "Lead"},
                                                    {36, "Str/Pad"}, {39, "FX/Other"}, {40, "Seq"}, {1, "<none>"}, {35, "<none>"}};
  for (const auto& [v, text] : categories) EXPECT_EQ(shown(category, v), text) << v;

  const auto& unison = parmIn(parms, "unison/number").span;
  EXPECT_EQ(shown(unison, 0), "2");
  EXPECT_EQ(shown(unison, 3), "8");
  const auto& octave = parmIn(parms, "octave/shift").span;
  // Stored values are centred on 64: 61 reads -3 and 67 reads 3.
  EXPECT_EQ(octave.range(), (IntRange{61, 67}));
  EXPECT_EQ(shown(octave, 61), "-3");
  EXPECT_EQ(shown(octave, 67), "3");
  EXPECT_EQ(parmIn(parms, "bend/down").span.range(), (IntRange{0, 24}));

  const auto& truss = *jdxiDigitalCommonWerk()->truss();
  Bytes body = truss.blankBody();
  // The name has 13 characters and the field 12, so the last one is dropped. Byte 12 belongs to
  // the first parameter, the tone level, and a longer copy would overwrite it.
  truss.setName(body, {}, "Thirteen Char");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Thirteen Cha");
  EXPECT_EQ(body[12], 0);
  // A shorter name is filled up with spaces, which also clears what the longer name left behind.
  // Reading it through the whole tone gives "Pad" without the spaces.
  truss.setName(body, {}, "Pad");
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), "Pad         ");
  EXPECT_EQ(jdxiDigitalWerk()->truss()->getName(MultiBody{{{sp::common}, body}}), "Pad");
}

TEST(JDXiDigital, ModifyBlockHasSixParameters) {
  const auto& parms = jdxiDigitalModifyParms();
  ASSERT_EQ(parms.size(), 6u);
  // The parameters take bytes 1 to 6 of a block of 37; byte 0 and those after 6 have no parameter
  // but are still part of the message.
  EXPECT_EQ(bytesOf(parms), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(parmIn(parms, "env/loop/mode").span.options(), (OptionMap{{0, "Off"}, {1, "Free Run"}, {2, "Tempo Sync"}}));
  EXPECT_EQ(parmIn(parms, "env/loop/sync/note").span.options(), jdxiSyncNoteOptions());
  EXPECT_EQ(jdxiDigitalModifyWerk()->size().intValue(), 37);
}

TEST(JDXiAnalog, CommonBlockHoldsTheWholeVoice) {
  const auto& parms = jdxiAnalogCommonParms();
  ASSERT_EQ(parms.size(), 46u);
  // Six of the 52 bytes after the name are free, which leaves the 46 parameters.
  EXPECT_EQ(bytesOf(parms), bytesBut({0x0C, 0x37, 0x3C, 0x3D, 0x3E, 0x3F}));
  EXPECT_EQ(pathText(parms.front()), "lfo/shape");
  EXPECT_EQ(pathText(parms.back()), "lfo/rate/mod");
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // The signed texts are the stored value less 64: 40 reads -24, 114 reads 50 and 127 reads 63.
  // The others are taken from lists of names.
  const Case cases[] = {
      {"sub/osc/type", 2, "Oct -2"}, {"osc/wave", 2, "Square"},  {"lfo/shape", 0, "Tri"},   {"lfo/shape", 5, "Random"},
      {"lfo/sync/note", 19, "1/32"}, {"coarse", 40, "-24"},     {"fine", 114, "50"},       {"filter/key/trk", 54, "-10"},
      {"amp/key/trk", 74, "10"},     {"octave/shift", 61, "-3"}, {"pitch/env/velo", 1, "-63"}, {"lfo/rate/mod", 127, "63"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(parms, c.path).span, c.value), c.text) << c.path;
  for (const char* path : {"lfo/pitch/depth", "filter/env/depth", "amp/velo", "lfo/amp/mod"}) {
    // Starting at 1 keeps the range even around 64, from -63 to 63, so a 0 is outside it.
    EXPECT_EQ(parmIn(parms, path).span.range(), (IntRange{1, 127})) << path;
  }
}

TEST(JDXiAnalog, TwoBlocksSentAndReadBackAndANewToneIsASaw) {
  const auto& werk = *jdxiAnalogWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Analog");
  EXPECT_EQ(werk.start(), VelkorAddress(0x19420000));
  const MultiBody tone = seededTone(werk, 9);
  const auto sent = werk.sysexDataFn()(tone, 16, werk.start());
  // The same extra block size as in the digital tone gives 159 again, and 78 with 159 makes the
  // file of 237 bytes.
  EXPECT_EQ(velkorSizes(sent), (std::vector<std::size_t>{78, 159}));
  EXPECT_EQ(addressesOf(sent), (std::vector<VelkorAddress>{VelkorAddress(0x19420000), VelkorAddress(0x19420200)}));
  const Bytes file = concat(sent);
  ASSERT_EQ(file.size(), 237u);
  EXPECT_EQ(werk.truss()->bodyData(file), tone);

  // A new tone is the saw a new bank's slots hold: through the open filter, sustained, in tune.
  ASSERT_TRUE(Velkor::Rsrc::find("jdxi-analog", "syx"));
  const MultiBody init = werk.truss()->core.initBodyData;
  EXPECT_EQ(init, jdxiAnalogBankWerk()->truss()->core.initBodyData.at(0));
  const auto& common = *jdxiAnalogCommonWerk()->truss();
  const Bytes& body = init.at({sp::common});
  // Finds the parameter by its text path in the table and reads it from the common block, so the
  // checks below do not depend on byte positions.
  const auto value = [&](const char* path) { return common.getValue(body, parmIn(jdxiAnalogCommonParms(), path).path); };
  EXPECT_EQ(value("osc/wave"), 0);
  EXPECT_EQ(value("sub/osc/type"), 0);
  EXPECT_EQ(value("filter/on"), 1);
  EXPECT_EQ(value("cutoff"), 127);
  EXPECT_EQ(value("amp/env/sustain"), 127);
  EXPECT_GT(*value("amp/level"), 0);
  for (const char* path : {"coarse", "fine", "octave/shift", "amp/key/trk", "filter/key/trk", "lfo/pitch/depth"}) {
    // For these parameters 64 is the middle of the range and stands for no shift, tracking or
    // depth.
    EXPECT_EQ(value(path), 64) << path;
  }
}

TEST(JDXiBanks, SlotsByTheSecondAddressByte) {
  const auto iso = jdxiSysexWerk().defaultIso();
  EXPECT_EQ(iso.address(5), VelkorAddress(0x00050000));
  // Only the slot byte counts for the location: in 0x60052100 the bank's 0x60 and the block's
  // 0x2100 are ignored and 05 gives slot 5.
  EXPECT_EQ(iso.location(VelkorAddress(0x60052100)), 5);
  EXPECT_EQ(jdxiDigitalBankWerk()->start(), VelkorAddress(0x60000000));
  EXPECT_EQ(jdxiAnalogBankWerk()->start(), VelkorAddress(0x70000000));
  EXPECT_EQ(jdxiDigitalBankWerk()->start() + jdxiDigitalBankWerk()->iso().address(127), VelkorAddress(0x607F0000));
}

TEST(JDXiBanks, DigitalBankOf128RoundTrips) {
  const auto& bank = *jdxiDigitalBankWerk();
  expectBankRoundTrip(bank, 65664);
  // The contents do not matter here, so one tone fills the 128 slots. What is checked is the
  // number of messages and their addresses.
  MultiBankBody tones(128, seededTone(bank.patchWerk(), 3));
  const auto messages = SysexParser::midiMessages(bank.truss()->fileData(tones));
  ASSERT_EQ(messages.size(), 128u * 6u);
  EXPECT_EQ(jdxiSysexWerk().address(messages[127 * 6].bytes()), VelkorAddress(0x607F0000));
  // Message 33 is the fourth of slot 5. The fourth block is the second partial at 0x2100, which
  // with the bank's start and the slot gives 0x60052100.
  EXPECT_EQ(jdxiSysexWerk().address(messages[5 * 6 + 3].bytes()), VelkorAddress(0x60052100));
}

TEST(JDXiBanks, AnalogBankOf128RoundTrips) {
  const auto& bank = *jdxiAnalogBankWerk();
  expectBankRoundTrip(bank, 30336);
  MultiBankBody tones(128, seededTone(bank.patchWerk(), 4));
  const auto messages = SysexParser::midiMessages(bank.truss()->fileData(tones));
  ASSERT_EQ(messages.size(), 256u);
  // The last message belongs to slot 127, or 0x7F, and carries the second block at offset 0x0200.
  EXPECT_EQ(jdxiSysexWerk().address(messages.back().bytes()), VelkorAddress(0x707F0200));
  EXPECT_EQ(messages.back().bytes().size(), 159u);
}

TEST(JDXiInitialFiles, OursParseInsideTheirSpansAndWriteBackByteForByte) {
  const auto& tone = *jdxiDigitalWerk();
  const MultiBody init = tone.truss()->core.initBodyData;
  expectInitialFile("jdxi-digital", 513, *tone.truss(), init);
  EXPECT_EQ(tone.truss()->getName(init), "Init Digital");
  // A byte-for-byte round trip would also succeed with values that mean nothing, so the values are
  // checked against their spans separately.
  expectInsideSpans(tone, init);
  // A new digital tone starts with its first partial on and the second off, its pitch and pan at
  // the centre value 64.
  EXPECT_EQ(tone.truss()->getValue(init, {sp::common, sp::partial, sp::i(0), sp::on}), 1);
  EXPECT_EQ(tone.truss()->getValue(init, {sp::common, sp::partial, sp::i(1), sp::on}), 0);
  EXPECT_EQ(tone.truss()->getValue(init, {sp::partial, sp::i(0), sp::coarse}), 64);
  EXPECT_EQ(tone.truss()->getValue(init, {sp::partial, sp::i(2), sp::pan}), 64);

  const auto& digitalBank = *jdxiDigitalBankWerk()->truss();
  const MultiBankBody digitalTones = digitalBank.core.initBodyData;
  expectInitialFile("jdxi-digital-bank", 65664, digitalBank, digitalTones);
  ASSERT_EQ(digitalTones.size(), 128u);
  // The last slot is compared with the single initial tone, which ties the bank file and the tone
  // file together: changing one means changing the other.
  EXPECT_EQ(digitalTones[127], init);

  const auto& analogBank = *jdxiAnalogBankWerk()->truss();
  const MultiBankBody analogTones = analogBank.core.initBodyData;
  expectInitialFile("jdxi-analog-bank", 30336, analogBank, analogTones);
  ASSERT_EQ(analogTones.size(), 128u);
  // The 128 analog tones are each checked against their spans, so a single bad slot is found.
  for (const auto& analog : analogTones) expectInsideSpans(*jdxiAnalogWerk(), analog);
  EXPECT_EQ(jdxiAnalogWerk()->truss()->getName(analogTones[0]), "Init Analog");
  EXPECT_EQ(jdxiAnalogWerk()->truss()->getValue(analogTones[0], {sp::common, sp::filter, sp::on}), 1);
}

}  // namespace JDXiToneTests
