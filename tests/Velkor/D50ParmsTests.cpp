/*
 * Checks the D50 parameter tables and the sysex messages built from them against literal bytes,
 * texts and ranges. The table tests look parameters up by path text through parmIn, then compare
 * byte position, bit field, displayed text or value range with rows written out by hand. The
 * framing test sends one of those parameters through the werk, so table offsets and message
 * addresses are tied together. The tests only read the shared tables and pack into local blocks,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Velkor/D50/D50.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace D50ParmsTests {

using namespace zv;
using namespace Velkor::D50;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

TEST(D50Framing, RequestAndDataSetForTheBasicChannel) {
  const auto& werk = d50SysexWerk();
  const auto editor = werk.editorWerk("d50-test", std::nullopt, {});
  // The edited patch: 03-40 bytes at 00-00-00, device byte = basic channel 5.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0), VelkorAddress(0x0340), werk.addressCount)(5),
            (Bytes{0xF0, 0x41, 0x05, 0x14, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x40, 0x3D, 0xF7}));
  // Each address byte carries seven bits, so 03-40 is 3 * 128 + 64 = 448, not 0x340 = 832.
  EXPECT_EQ(VelkorAddress(0x0340).intValue(), 448);
  // The byte before F7 is a checksum that brings address plus data to a multiple of 128: 03 + 20 +
  // 64 is 0x87, its low seven bits are 7, and 0x80 - 7 = 0x79.
  EXPECT_EQ(werk.sysexMsg(5, VelkorAddress(0x0320), Bytes{0x64}).bytes(),
            (Bytes{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x03, 0x20, 0x64, 0x79, 0xF7}));
  // A message adds ten bytes to its data: five header bytes, three address bytes, the checksum and
  // F7. So 64 data bytes make 74.
  EXPECT_EQ(werk.sysexMsgCount(VelkorAddress::fromInt(64)), 74);
  EXPECT_EQ(werk.sysexMsgCount(VelkorAddress::fromInt(256)), 266);
  // Data begins right after the header and address, 5 + 3 bytes in.
  EXPECT_EQ(werk.parseOffset, 8);

  // One parameter of a block goes out at the block's address plus its byte.
  Bytes tone(64, 0);
  // A value distinct from the zeros around it, so a read from the wrong byte of the block shows up
  // in the message.
  tone[47] = 53;
  const auto sent = werk.paramSetData(tone, 5, VelkorAddress(0x0040), parmIn(d50ToneCommonParms(), "partial/balance"));
  ASSERT_EQ(sent.size(), 1u);
  // Block address 0x40 plus byte 47 (0x2F) gives 0x6F. The checksum follows from 0x6F + 0x35 =
  // 0xA4, low seven bits 0x24, and 0x80 - 0x24 = 0x5C.
  EXPECT_EQ(sent[0].bytes(), (Bytes{0xF0, 0x41, 0x05, 0x14, 0x12, 0x00, 0x00, 0x6F, 53, 0x5C, 0xF7}));
}

struct TableCase {
  const Parms* parms;
  std::size_t count;
  // Both ends are inclusive. The tone common run 10 to 47 spans 38 bytes yet holds 39 parameters,
  // because two of them share byte 46.
  int firstByte, lastByte;
};

TEST(D50Tables, CountsAndBytes) {
  const TableCase tables[] = {
      {&d50VoiceCommonParms(), 22, 18, 39},
      {&d50ToneCommonParms(), 39, 10, 47},
      {&d50TonePartialParms(), 54, 0, 53},
  };
  for (const auto& t : tables) {
    ASSERT_EQ(t.parms->size(), t.count);
    // Every byte of the run once, in order, but byte 46 of the tone common block, which holds
    // the two partial switches as bits 0 and 1.
    std::vector<int> bytes;
    std::set<std::string> paths;
    for (const Parm& p : *t.parms) {
      // Must stop the test here, since the next lines dereference p.b.
      ASSERT_TRUE(p.b) << pathText(p);
      bytes.push_back(*p.b);
      paths.insert(pathText(p));
      // The partial table has a byte 46 too, but there it is a whole-byte parameter. Comparing
      // table addresses tells the two apart, which relies on the accessor returning the same
      // object on each call.
      EXPECT_EQ(p.bits.has_value(), *p.b == 46 && t.parms == &d50ToneCommonParms()) << pathText(p);
    }
    // A repeated path would shrink the set below the parameter count.
    EXPECT_EQ(paths.size(), t.count);
    // Only adjacent repeats collapse, so the two switches must sit side by side in the table. A
    // byte repeated further on, or out of order, survives and fails the comparison with the run.
    bytes.erase(std::unique(bytes.begin(), bytes.end()), bytes.end());
    std::vector<int> run;
    for (int b = t.firstByte; b <= t.lastByte; ++b) run.push_back(b);
    EXPECT_EQ(bytes, run);
  }

  const auto& tone = d50ToneCommonParms();
  const auto& partial = d50TonePartialParms();
  struct Spot {
    const Parms* parms;
    const char* path;
    int b;
  };
  const Spot spots[] = {
      {&tone, "pitch/env/level/-1", 17},
      {&tone, "pitch/env/level/3", 21},
      {&tone, "lfo/1/rate", 30},
      {&tone, "lfo/0/sync", 28},
      {&tone, "lfo/2/sync", 36},
      {&tone, "hi/q", 40},
      {&tone, "partial/balance", 47},
      {&tone, "partial/0/on", 46},
      {&tone, "partial/1/on", 46},
      {&partial, "filter/env/level/4", 31},
      {&partial, "amp/env/time/keyTrk", 50},
      {&partial, "amp/aftertouch", 53},
      {&partial, "filter/env/time/4", 26},
      {&partial, "amp/env/level/3", 47},
      {&partial, "pcm/wave", 7},
  };
  for (const auto& s : spots) EXPECT_EQ(parmIn(*s.parms, s.path).b, s.b) << s.path;
  // Compares the path element itself, so the level index must be the integer -1 and not just text
  // that reads the same.
  EXPECT_EQ(parmIn(tone, "pitch/env/level/-1").path.back(), sp::i(-1));
  // A range with equal ends is a single bit.
  EXPECT_EQ(parmIn(tone, "partial/0/on").bits, (IntRange{0, 0}));
  EXPECT_EQ(parmIn(tone, "partial/1/on").bits, (IntRange{1, 1}));
}

TEST(D50Tables, PartialSwitchesKeepToTheirBits) {
  const Parm& first = parmIn(d50ToneCommonParms(), "partial/0/on");
  const Parm& second = parmIn(d50ToneCommonParms(), "partial/1/on");
  Bytes block(64, 0);
  // Bit 0 is clear and bits 1 to 6 are set, so a pack that disturbs its neighbours, or an unpack
  // that fails to mask them, is noticed.
  block[46] = 0x7E;
  defaultPack(block, second, 0);
  // 0x7E without bit 1 is 0x7C; bits 2 to 6 stay as they were.
  EXPECT_EQ(block[46], 0x7C);
  EXPECT_EQ(defaultUnpack(block, first), 0);
  EXPECT_EQ(defaultUnpack(block, second), 0);
  defaultPack(block, first, 1);
  // Setting bit 0 turns 0x7C into 0x7D and leaves the second switch off.
  EXPECT_EQ(block[46], 0x7D);
  EXPECT_EQ(defaultUnpack(block, second), 0);

  block[46] = 0x03;
  EXPECT_EQ(defaultUnpack(block, first), 1);
  EXPECT_EQ(defaultUnpack(block, second), 1);
}

TEST(D50Tables, ValueTexts) {
  const auto& common = d50VoiceCommonParms();
  const auto& tone = d50ToneCommonParms();
  const auto& partial = d50TonePartialParms();
  struct Case {
    const Parms* parms;
    const char* path;
    // The stored value, not the displayed one. Signed texts are offsets from it: lo/gain 24 shows
    // 24 - 12 = 12, and hi/transpose 48 shows 48 - 24 = 24.
    int value;
    // For the bias points the direction is part of the value: 0 to 63 run from <A1 to <C7, and 64
    // starts again at >A1, so value 3 is three semitones above A1, <C2.
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {&common, "tone/balance", 0, "50L"}, {&common, "tone/balance", 49, "1L"}, {&common, "tone/balance", 50, "0"},
      {&common, "tone/balance", 51, "1U"}, {&common, "tone/balance", 100, "50U"},
      {&tone, "partial/balance", 0, "50P1"}, {&tone, "partial/balance", 100, "50P2"},
      {&common, "split", 0, "C2"}, {&common, "split", 60, "C7"}, {&partial, "coarse", 0, "C1"},
      {&partial, "filter/bias/pt", 0, "<A1"}, {&partial, "filter/bias/pt", 3, "<C2"}, {&partial, "filter/bias/pt", 63, "<C7"},
      {&partial, "amp/bias/pt", 64, ">A1"}, {&partial, "amp/bias/pt", 127, ">C7"},
      {&common, "key/mode", 8, "Separate-S"}, {&common, "porta", 2, "U/L"},
      {&common, "reverb", 0, "Small Hall"}, {&common, "reverb", 10, "Single Delay (102ms)"}, {&common, "reverb", 31, "Space"},
      {&partial, "pcm/wave", 0, "Marimba"}, {&partial, "pcm/wave", 85, "Loop 1O"}, {&partial, "pcm/wave", 99, "Loop 24"},
      {&partial, "pitch/keyTrk", 3, "0"}, {&partial, "pitch/keyTrk", 15, "s1"}, {&partial, "pitch/keyTrk", 16, "s2"},
      {&partial, "filter/keyTrk", 14, "2"}, {&partial, "pw/lfo", 5, "LFO 3 (-)"}, {&partial, "filter/env/level/4", 1, "100"},
      {&common, "midi/send", 0, "Basic Ch"}, {&common, "midi/send", 16, "16"}, {&common, "midi/rcv", 0, "Off"},
      {&common, "midi/pgmChange", 100, "100"},
      {&tone, "lo/freq", 15, "840"}, {&tone, "hi/freq", 8, "1.0k"}, {&tone, "hi/freq", 21, "9.5k"}, {&tone, "hi/q", 8, "6.0"},
      {&partial, "amp/bias/level", 0, "-12"}, {&partial, "pw/velo", 0, "-7"}, {&partial, "amp/velo", 0, "-50"},
      {&tone, "lo/gain", 24, "12"}, {&tone, "pitch/env/level/-1", 0, "-50"}, {&common, "hi/transpose", 48, "24"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(*c.parms, c.path).span, c.value), c.text) << c.path << " " << c.value;

  // The lists end where the instrument's do: one past the last entry shows nothing.
  struct Size {
    const Parms* parms;
    const char* path;
    // Number of options, one more than the highest stored value where counting starts at 0:
    // midi/send has Basic Ch plus channels 1 to 16, hence 17.
    std::size_t count;
  };
  const Size sizes[] = {
      {&common, "reverb", 32},     {&common, "midi/send", 17},        {&common, "midi/rcv", 17},      {&common, "midi/pgmChange", 101},
      {&partial, "pcm/wave", 100}, {&partial, "filter/bias/pt", 128}, {&partial, "pitch/keyTrk", 17}, {&partial, "filter/keyTrk", 15},
      {&tone, "lfo/0/sync", 3},    {&tone, "lfo/1/sync", 2},          {&tone, "lfo/2/sync", 2},       {&tone, "hi/freq", 22},
  };
  for (const auto& s : sizes) EXPECT_EQ(parmIn(*s.parms, s.path).span.options().size(), s.count) << s.path;
  // Only the first LFO has this third choice; the other two stop at two options.
  EXPECT_EQ(parmIn(tone, "lfo/0/sync").span.options().at(2), "Key");

  // Typed text back to the stored value; text that matches nothing is -9999.
  const auto& balance = std::get<ParmSpan::IsoS>(parmIn(common, "tone/balance").span.kind).iso;
  // The centre is 50, so 3U is 50 + 3 and 3L is 50 - 3.
  EXPECT_EQ(balance.backward("3U"), 53);
  EXPECT_EQ(balance.backward("3L"), 47);
  EXPECT_EQ(balance.backward("0"), 50);
  // 100 is the last valid value (50U); beyond it the text is a question mark instead of 51U.
  EXPECT_EQ(balance.forward(101), "?");
}

TEST(D50Tables, Ranges) {
  const auto& tone = d50ToneCommonParms();
  const auto& partial = d50TonePartialParms();
  struct Case {
    const Parms* parms;
    const char* path;
    // Inclusive limits of the stored value, before any conversion to text.
    IntRange range;
  };
  const Case cases[] = {
      {&partial, "filter/env/depth/keyTrk", {0, 127}},
      {&partial, "filter/env/time/keyTrk", {0, 127}},
      {&partial, "amp/env/velo/keyTrk", {0, 127}},
      {&partial, "amp/env/time/keyTrk", {0, 127}},
      {&d50VoiceCommonParms(), "split", {0, 127}},
      {&partial, "coarse", {0, 127}},
      {&tone, "pitch/env/time/0", {0, 50}},
      {&tone, "pitch/env/time/3", {0, 50}},
      {&partial, "filter/reson", {0, 30}},
      {&tone, "partial/1/on", {0, 1}},
      {&tone, "pitch/env/time/keyTrk", {0, 4}},
      {&d50VoiceCommonParms(), "bend", {0, 12}},
  };
  for (const auto& c : cases) EXPECT_EQ(parmIn(*c.parms, c.path).span.range(), c.range) << c.path;
}

TEST(D50Tables, PicturesAmongTheLibrarysFiles) {
  struct Case {
    const Parms* parms;
    const char* path;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {&d50VoiceCommonParms(), "out/mode", 4, "d50-outmode_1.png", "d50-outmode_4.png"},
      {&d50ToneCommonParms(), "structure", 7, "d50_Structure-1.png", "d50_Structure-7.png"},
  };
  // Checked first because a missing folder on both sides could otherwise satisfy the url
  // comparison below.
  ASSERT_TRUE(Velkor::rsrcFolder());
  for (const auto& c : cases) {
    const auto& span = parmIn(*c.parms, c.path).span;
    // Yields null when the span is of another kind, so the assertion has to come before options is
    // used.
    const auto* options = std::get_if<ParmSpan::Options>(&span.kind);
    ASSERT_TRUE(options) << c.path;
    EXPECT_EQ(options->url, Velkor::rsrcFolder());
    // Also guards the next two lines, as begin and rbegin of an empty map must not be
    // dereferenced.
    ASSERT_EQ(options->map->size(), c.count);
    EXPECT_EQ(options->map->begin()->second, c.first);
    EXPECT_EQ(options->map->rbegin()->second, c.last);
  }
}

}  // namespace D50ParmsTests
