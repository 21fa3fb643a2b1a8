/*
 * Pins down how the drum kit is stored and sent, from single bytes up to a full bank. The
 * parameter table gives each value its place in a partial's 195-byte body, a kit joins one common
 * block and 37 partials, and a bank holds 128 kits. Trusses read and write the bodies, while werks
 * give them addresses and turn them into sysex messages. The tests write values and look at the
 * raw bytes, or send seeded kits through the file form and back. Addresses are seven-bit
 * throughout, so a digit carries at 0x80 and not at 0x100.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiDrumTests {

using namespace zv;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;

namespace {

const Parm& partialParm(const std::string& path) { return parmIn(jdxiDrumPartialParms(), path); }

/// A kit whose every block holds seeded 7-bit bytes and a name of its own.
MultiBody namedKit(std::uint32_t seed) {
  const auto& werk = *jdxiDrumWerk();
  MultiBody body;
  // Walking the werk's own map gives the body exactly the blocks a kit has, under the paths the
  // truss will look for.
  for (const auto& entry : werk.map()) {
    // The seed moves on with each block, so no two blocks of a kit start from the same one. The
    // product is unsigned and may wrap without harm.
    Bytes block = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++ * 7919u);
    // The name goes in after the random bytes because it overwrites some of them. The seed has
    // already advanced, so namedKit(11) calls its first block "Kit 12".
    entry.werk.truss()->setName(block, "Kit " + std::to_string(seed % 1000));
    body[entry.path] = std::move(block);
  }
  return body;
}

std::vector<VelkorAddress> addressesOf(const MidiMessages& messages) {
  std::vector<VelkorAddress> out;
  for (const auto& m : messages) out.push_back(jdxiSysexWerk().address(m.bytes()));
  return out;
}

/// The body bytes some parameter of the partial writes: every byte of a body full of 7F that
/// changes when one parameter alone is set to the low end of its span.
std::set<int> bytesWritten() {
  const auto& truss = *jdxiDrumPartialWerk()->truss();
  std::set<int> out;
  for (const auto& p : jdxiDrumPartialParms()) {
    // A fresh body for each parameter keeps their writes apart. For a wave number the low end is
    // 0, which alters all four of its bytes, so the whole width is recorded and not just the first
    // byte.
    Bytes body(195, 0x7F);
    truss.setValue(body, p.path, p.span.range().lo);
    for (std::size_t k = 0; k < body.size(); ++k) {
      if (body[k] != 0x7F) out.insert(static_cast<int>(k));
    }
  }
  return out;
}

}  // namespace

TEST(JDXiDrumPartial, SettingsThenFourLayersThenEnvelopesInTheTablesOrder) {
  const auto& parms = jdxiDrumPartialParms();
  // The total is 18 settings, 4 layers of 18 and 46 envelope and filter entries: 18 + 72 + 46 =
  // 136.
  ASSERT_EQ(parms.size(), 136u);
  const std::vector<std::string> head = {"assign/type", "mute/group", "level",   "coarse",         "fine",      "random/pitch",
                                         "pan",         "random/pan", "alt/pan", "env/mode",       "out/level", "chorus",
                                         "reverb",      "out/assign", "bend",    "rcv/expression", "rcv/hold",  "wave/velo"};
  const std::vector<std::string> layer = {"on",        "number/0",   "number/1",      "wave/gain",     "fxm/on",       "fxm/color",
                                          "fxm/depth", "tempo/sync", "coarse",        "fine",          "pan",          "random/pan",
                                          "alt/pan",   "level",      "velo/range/lo", "velo/range/hi", "velo/fade/lo", "velo/fade/hi"};
  std::vector<std::string> expected = head;
  for (int n = 0; n < 4; ++n) {
    for (const auto& path : layer) expected.push_back("wave/" + std::to_string(n) + "/" + path);
  }
  std::vector<std::string> paths;
  for (const auto& p : parms) paths.push_back(pathText(p));
  // The first 90 paths are compared one by one, 18 + 4 * 18; the rest is held by a few fixed
  // positions. The order matters because the partial's copy menu lists the table as it stands.
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 90), expected);
  EXPECT_EQ(paths[90], "pitch/env/depth");
  EXPECT_EQ(paths[98], "pitch/env/level/-1");
  EXPECT_EQ(paths[118], "filter/env/level/-1");
  EXPECT_EQ(paths[124], "level/velo");
  EXPECT_EQ(paths.back(), "level/adjust");

  // Addresses are seven-bit: layer 3 crosses into the second page.
  const std::pair<const char*, int> addresses[] = {
      {"wave/0/on", 0x21},
      {"wave/1/on", 0x3E},
      {"wave/2/velo/fade/hi", 0x77},
      {"wave/3/on", 0x78},
      {"wave/3/number/0", 0x7E},
      {"wave/3/number/1", 0x0102},
      {"wave/3/wave/gain", 0x0106},
      {"wave/3/velo/fade/hi", 0x0114},
      {"pitch/env/depth", 0x0115},
      {"pitch/env/level/-1", 0x011D},
      {"filter/env/level/-1", 0x0131},
      {"level/adjust", 0x0142},
  };
  // The upper byte counts pages of 128: 0x0102 is byte 128 + 2 = 130. Layers lie 29 bytes apart,
  // so layer 3 starts at 33 + 3 * 29 = 120, or 0x78. The last entry, 0x0142, is byte 194, the end
  // of the body.
  for (const auto& [path, b] : addresses) EXPECT_EQ(partialParm(path).b, b) << path;
}

TEST(JDXiDrumPartial, EveryByteButTheNameAndTheFreeOnesIsWritten) {
  std::set<int> free = {23, 24, 31};
  for (int n = 0; n < 4; ++n) {
    // Each layer has five bytes that no parameter uses, at the same place within its 29: 34 to 38
    // in layer 0, 63 to 67 in layer 1.
    for (int k = 34; k <= 38; ++k) free.insert(k + 29 * n);
  }
  std::set<int> expected;
  // Bytes 0 to 11 hold the name, so the parameters start at 12. Comparing whole sets catches a
  // parameter that strays into a free byte as well as one that is absent.
  for (int b = 12; b < 195; ++b) {
    if (!free.count(b)) expected.insert(b);
  }
  EXPECT_EQ(bytesWritten(), expected);
}

TEST(JDXiDrumPartial, WaveNumbersTakeTheLowNibblesOfFourBytesInEachLayer) {
  const auto& truss = *jdxiDrumPartialWerk()->truss();
  ASSERT_EQ(jdxiDrumWaveOptions().size(), 454u);

  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 195u);
  truss.setValue(body, {sp::wave, sp::i(3), sp::number, sp::i(1)}, 453);
  // 453 is 0x1C5, stored one nibble to a byte with the highest first: 0, 1, C, 5. Layer 3's right
  // wave begins at 43 + 3 * 29 = 130.
  EXPECT_EQ(Bytes(body.begin() + 130, body.begin() + 134), (Bytes{0x00, 0x01, 0x0C, 0x05}));
  // The bytes on either side must stay 0, which shows that the write is exactly four bytes wide.
  EXPECT_EQ(body[129], 0);
  EXPECT_EQ(body[134], 0);
  EXPECT_EQ(truss.getValue(body, {sp::wave, sp::i(3), sp::number, sp::i(1)}), 453);
  EXPECT_EQ(truss.getValue(body, {sp::wave, sp::i(3), sp::number, sp::i(0)}), 0);

  // Layer 0's left wave at bytes 39-42, layer 1's right wave 29 bytes after its own.
  truss.setValue(body, {sp::wave, sp::i(0), sp::number, sp::i(0)}, 0x123);
  EXPECT_EQ(Bytes(body.begin() + 39, body.begin() + 43), (Bytes{0x00, 0x01, 0x02, 0x03}));
  truss.setValue(body, {sp::wave, sp::i(1), sp::number, sp::i(1)}, 200);
  // 43 + 29 = 72, and 200 is 0xC8, so only the last two bytes are nonzero.
  EXPECT_EQ(Bytes(body.begin() + 72, body.begin() + 76), (Bytes{0x00, 0x00, 0x0C, 0x08}));
  EXPECT_EQ(truss.getValue(body, {sp::wave, sp::i(0), sp::number, sp::i(0)}), 0x123);

  for (const char* path : {"wave/0/number/0", "wave/3/number/1"}) {
    const auto& span = partialParm(path).span;
    // The 454 options run from 0 to 453, with 0 meaning "Off" and not a wave.
    EXPECT_EQ(span.range(), (IntRange{0, 453})) << path;
    EXPECT_EQ(shown(span, 0), "Off") << path;
    EXPECT_EQ(shown(span, 1), "78 Kick P") << path;
    EXPECT_EQ(shown(span, 453), "SH2 U Zap 5") << path;
  }
  EXPECT_EQ(jdxiDrumWaveOptions().at(409), "Udo");
}

TEST(JDXiDrumPartial, SpansAndOptionTexts) {
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // Centred values show as the stored value less 64, so 52 reads -12 and 14 reads -50. The pitch
  // envelope's level/-1 is not centred and reads as stored, unlike the four levels after it.
  // Option lists map a position to a text, so random/pitch 11 reads "20".
  const Case cases[] = {
      {"pitch/env/level/-1", 0, "0"},
      {"pitch/env/level/-1", 127, "127"},
      {"pitch/env/level/0", 1, "-63"},
      {"pitch/env/level/3", 127, "63"},
      {"pitch/env/depth", 52, "-12"},
      {"pitch/env/depth", 76, "12"},
      {"coarse", 0, "-64"},
      {"fine", 14, "-50"},
      {"level/adjust", 127, "63"},
      {"random/pitch", 0, "0"},
      {"random/pitch", 11, "20"},
      {"random/pitch", 30, "1200"},
      {"wave/velo", 2, "Random"},
      {"filter/type", 6, "LPF3"},
      {"out/assign", 4, "Direct"},
      {"wave/2/wave/gain", 0, "-6db"},
      {"wave/2/wave/gain", 3, "12dB"},
      {"wave/1/fxm/color", 0, "1"},
      {"wave/1/fxm/color", 3, "4"},
      {"wave/0/coarse", 16, "-48"},
      {"wave/3/alt/pan", 2, "Reverse"},
      {"alt/pan", 1, "-63"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(partialParm(c.path).span, c.value), c.text) << c.path << " " << c.value;

  const std::pair<const char*, IntRange> ranges[] = {
      {"pitch/env/level/-1", {0, 127}},  {"pitch/env/level/1", {1, 127}},
      {"filter/env/level/-1", {0, 127}}, {"wave/0/velo/range/lo", {1, 127}},
      {"wave/0/fxm/depth", {0, 16}},     {"bend", {0, 48}},
      {"random/pan", {0, 63}},           {"wave/0/random/pan", {0, 1}},
      {"mute/group", {0, 31}},
  };
  // The same last name can have another range elsewhere: random/pan is an amount from 0 to 63 for
  // the partial but a switch for a layer. Envelope levels of the pitch begin at 1, except for
  // level/-1, which allows 0.
  for (const auto& [path, range] : ranges) EXPECT_EQ(partialParm(path).span.range(), range) << path;

  EXPECT_EQ(partialParm("random/pitch").span.options().size(), 31u);
  EXPECT_EQ(partialParm("out/assign").span.options(), jdxiOutAssignOptions());
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(partialParm("wave/" + std::to_string(n) + "/wave/gain").span.options(),
              (OptionMap{{0, "-6db"}, {1, "0dB"}, {2, "6dB"}, {3, "12dB"}}));
  }
}

TEST(JDXiDrumKit, CommonAndThirtySevenPartialsTwoPagesApart) {
  const auto& werk = *jdxiDrumWerk();
  // Both accessors must return the same object, not two equal ones.
  EXPECT_EQ(&werk, jdxiDrumKitWerk().get());
  EXPECT_EQ(werk.truss()->displayId(), "Drum");
  EXPECT_EQ(werk.start(), VelkorAddress(0x19700000));
  ASSERT_EQ(werk.map().size(), 38u);
  EXPECT_EQ(werk.map()[0].path, (SynthPath{sp::common}));
  EXPECT_EQ(werk.map()[0].address, VelkorAddress(0));
  for (int n = 0; n < 37; ++n) {
    const auto& entry = werk.map()[static_cast<std::size_t>(n + 1)];
    EXPECT_EQ(entry.path, (SynthPath{sp::partial, sp::i(n)}));
    // A partial's 195 bytes don't fit in one page of 128, so each takes two: number 1 is at 0x3000
    // and number 36 at (0x2E + 72) << 8 = 0x7600. Entry 0 of the map is the common block, hence n
    // + 1 above.
    EXPECT_EQ(entry.address, VelkorAddress((0x2E + 2 * n) << 8));
    EXPECT_EQ(entry.werk.truss()->displayId(), "Drum Partial");
  }
  const auto& last = werk.map().back();
  EXPECT_EQ(last.address, VelkorAddress(0x7600));
  // The last byte is 194 places on, which is 0x0142 in seven-bit digits, giving 0x7742. Plain
  // addition of 194 would give a wrong address.
  EXPECT_EQ(last.address + last.werk.size() - VelkorAddress(1), VelkorAddress(0x7742));
  EXPECT_EQ(werk.start() + last.address, VelkorAddress(0x19707600));
  EXPECT_EQ(werk.start() + last.address + last.werk.size() - VelkorAddress(1), VelkorAddress(0x19707742));

  EXPECT_EQ(jdxiDrumCommonWerk()->size().intValue(), 18);
  EXPECT_EQ(jdxiDrumPartialWerk()->size().intValue(), 195);
  EXPECT_EQ(jdxiDrumPartialWerk()->start(), VelkorAddress(0x2E00));
  const auto& common = jdxiDrumCommonParms();
  ASSERT_EQ(common.size(), 1u);
  EXPECT_EQ(pathText(common[0]), "level");
  Bytes body = jdxiDrumCommonWerk()->truss()->blankBody();
  jdxiDrumCommonWerk()->truss()->setValue(body, {sp::level}, 101);
  // The level follows directly after the twelve bytes of the name.
  EXPECT_EQ(body[12], 101);
}

TEST(JDXiDrumKit, ANamedKitIsThirtyEightMessagesAndReadsBack) {
  const auto& werk = *jdxiDrumWerk();
  const MultiBody kit = namedKit(11);
  const auto sent = werk.sysexDataFn()(kit, 16, werk.start());
  ASSERT_EQ(sent.size(), 38u);
  // Each message adds 14 bytes to its data: 195 + 14 = 209 for a partial and 18 + 14 = 32 for the
  // common block. The file is then 32 + 37 * 209 = 7765 bytes.
  std::vector<std::size_t> sizes(38, 209);
  sizes[0] = 32;
  EXPECT_EQ(velkorSizes(sent), sizes);
  const auto addresses = addressesOf(sent);
  EXPECT_EQ(addresses[0], VelkorAddress(0x19700000));
  EXPECT_EQ(addresses[1], VelkorAddress(0x19702E00));
  EXPECT_EQ(addresses[37], VelkorAddress(0x19707600));

  const Bytes file = concat(sent);
  ASSERT_EQ(file.size(), 7765u);
  EXPECT_EQ(werk.truss()->fileData(kit), file);
  EXPECT_TRUE(werk.truss()->isValidSize(7765));
  const MultiBody back = werk.truss()->bodyData(file);
  EXPECT_EQ(back, kit);
  EXPECT_EQ(werk.truss()->getName(back), jdxiDrumCommonWerk()->truss()->getName(kit.at({sp::common})));
  EXPECT_EQ(jdxiDrumPartialWerk()->truss()->getName(back.at({sp::partial, sp::i(36)})),
            jdxiDrumPartialWerk()->truss()->getName(kit.at({sp::partial, sp::i(36)})));
}

// A new kit plays: every key a wave of its own, in tune, centred and at full level, and the
// lone partial and every slot of a new bank are those keys.
TEST(JDXiDrumKit, ANewKitSoundsEveryKeyOnAWaveOfItsOwn) {
  ASSERT_TRUE(Velkor::Rsrc::find("jdxi-drum", "syx"));
  const MultiBody init = jdxiDrumWerk()->truss()->core.initBodyData;
  ASSERT_EQ(init.size(), 38u);
  const auto& partial = *jdxiDrumPartialWerk()->truss();
  std::set<int> waves;
  for (int n = 0; n < 37; ++n) {
    const Bytes& key = init.at({sp::partial, sp::i(n)});
    // A value that can't be read becomes -1, which none of the expectations accept, so it fails
    // the check instead of passing as 0.
    const auto value = [&](const char* path) { return partial.getValue(key, parmIn(jdxiDrumPartialParms(), path).path).value_or(-1); };
    EXPECT_EQ(value("wave/0/on"), 1) << n;
    EXPECT_EQ(value("wave/0/number/0"), value("wave/0/number/1")) << n;
    waves.insert(value("wave/0/number/0"));
    for (const char* path : {"level", "out/level", "wave/0/level", "amp/env/level/0", "amp/env/level/2", "cutoff"}) {
      EXPECT_EQ(value(path), 127) << n << " " << path;
    }
    for (const char* path : {"coarse", "fine", "pan", "wave/0/coarse", "wave/0/fine", "wave/0/pan", "pitch/env/depth"}) {
      // Compared as text because these are stored with an offset: what must be "0" is the value
      // shown, not the byte.
      EXPECT_EQ(shown(parmIn(jdxiDrumPartialParms(), path).span, *partial.getValue(key, parmIn(jdxiDrumPartialParms(), path).path)), "0")
          << n << " " << path;
    }
    EXPECT_EQ(value("wave/0/velo/range/lo"), 1) << n;
    EXPECT_EQ(value("wave/0/velo/range/hi"), 127) << n;
  }
  // A set drops repeats, so 37 entries mean 37 different waves, and the next check rules out 0,
  // which is "Off".
  EXPECT_EQ(waves.size(), 37u);
  EXPECT_EQ(waves.count(0), 0u);
  EXPECT_EQ(partial.core.initBodyData, init.at({sp::partial, sp::i(0)}));
  for (const auto& slot : jdxiDrumBankWerk()->truss()->core.initBodyData) EXPECT_EQ(slot, init);
}

TEST(JDXiDrumBank, KitsFourPagesApartAndSlotsReadFromTheFirstTwoDigits) {
  const auto& bank = *jdxiDrumBankWerk();
  EXPECT_EQ(&bank, jdxiDrumKitBankWerk().get());
  EXPECT_EQ(bank.start(), VelkorAddress(0x50000000));
  const auto& iso = bank.iso();
  const std::pair<int, VelkorAddress> offsets[] = {
      {0, VelkorAddress(0)},           {1, VelkorAddress(0x00040000)},   {31, VelkorAddress(0x007C0000)},
      {32, VelkorAddress(0x01000000)}, {127, VelkorAddress(0x037C0000)},
  };
  // Slots are 0x00040000 apart. Slot 31 gives 31 * 4 = 0x7C; slot 32 would give 0x80, which
  // carries into the first digit as 0x01000000. Slot 127 is 508 = 3 * 128 + 0x7C.
  for (const auto& [slot, offset] : offsets) {
    EXPECT_EQ(iso.address(static_cast<std::uint8_t>(slot)), offset) << slot;
    EXPECT_EQ(iso.location(offset), slot) << slot;
    // A slot is found both from an offset within the bank and from a full address.
    EXPECT_EQ(iso.location(bank.start() + offset), slot) << slot;
  }
  EXPECT_EQ(iso.location(VelkorAddress(0x537C0000)), 127);
  EXPECT_EQ(iso.location(VelkorAddress(0x037C0000)), 127);
  EXPECT_EQ(iso.location(VelkorAddress(0x51000000)), 32);
  // A partial's message names its kit by the same two digits.
  EXPECT_EQ(iso.location(VelkorAddress(0x537D7600)), 127);
  EXPECT_EQ(iso.location(VelkorAddress(0x50052E00)), 1);
}

TEST(JDXiDrumBank, ASeededBankOf128KitsRoundTrips) {
  const auto& bank = *jdxiDrumBankWerk();
  MultiBankBody kits;
  // A kit uses up 38 seeds, so steps of 40 keep the seeds of neighbouring kits from overlapping. A
  // kit read into the wrong slot would then show.
  for (std::uint32_t n = 0; n < 128; ++n) kits.push_back(namedKit(100 + n * 40));
  const Bytes file = bank.truss()->fileData(kits);
  // 128 kits of 7765 bytes each make 993920.
  ASSERT_EQ(file.size(), 993920u);
  EXPECT_TRUE(bank.truss()->isValidSize(993920));
  const MultiBankBody back = bank.truss()->bodyData(file);
  EXPECT_EQ(back, kits);
  EXPECT_EQ(bank.truss()->fileData(back), file);

  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 128u * 38u);
  // Messages lie kit by kit, 38 to each, with the common block first. Index 32 * 38 is therefore
  // the start of slot 32, and 127 * 38 + 37 the last partial of the last kit.
  EXPECT_EQ(jdxiSysexWerk().address(messages[32 * 38].bytes()), VelkorAddress(0x51000000));
  EXPECT_EQ(jdxiSysexWerk().address(messages[127 * 38 + 37].bytes()), VelkorAddress(0x537C7600));
  EXPECT_EQ(jdxiSysexWerk().address(messages[31 * 38 + 1].bytes()), VelkorAddress(0x507C2E00));
}

}  // namespace JDXiDrumTests
