// Where each microQ sound parameter lives in the 383-byte body, what it shows, and the blocks it
// shares with the Blofeld.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "Fixtures/ParmText.h"
#include "ZVAPI/Parameters/PackIso.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQSoundParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using zv::testing::parmIn;

namespace {

// Paths are written as text with slashes, as in osc/2/sync. What comes back is a reference to the
// entry in the sound's own list, so the tests read the real definition.
const Parm& at(const std::string& path) { return parmIn(MicroQ::soundParms(), path); }

/// The text the instrument shows; number mappings as "%g".
std::string shownText(const std::string& path, int v) {
  // Spans that map to a number are computed and printed here; the other kinds go to the shared
  // text helper.
  const auto& span = at(path).span;
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    char text[32];
    // At most six significant digits are printed, so the text fits the 32 bytes with room to
    // spare.
    std::snprintf(text, sizeof text, "%g", f->iso.forward(static_cast<float>(v)));
    return text;
  }
  return zv::testing::shown(span, v);
}

}  // namespace

// Order and bytes are separate facts: the index is the place in the list, the byte the place in
// the sound body. Moving an entry can break one without the other.
TEST(MicroQSoundParms, TheTableInItsOrderAndBytes) {
  const auto& list = MicroQ::soundParms();
  // An ASSERT, because the indexes below go up to 341, the last entry of a list of 342.
  ASSERT_EQ(list.size(), 342u);
  // The first row of each block, at its place in the list.
  struct First {
    std::size_t index;
    std::string path;
  };
  // The distances give the block sizes. An effect slot takes 107 - 91 = 16 entries, the type, the
  // mix and fourteen parameters. The four modifiers share 199 - 183 = 16, the eight rows of hi/mod
  // 24, and the sixteen arpeggiator steps 341 - 261 = 80, which is five each. Adding an entry
  // shifts every index after it.
  for (const auto& f : std::vector<First>{{0, "osc/0/octave"},
                                          {13, "osc/1/octave"},
                                          {26, "osc/2/octave"},
                                          {37, "osc/2/sync"},
                                          {40, "glide/on"},
                                          {52, "noise/level"},
                                          {58, "filter/0/type"},
                                          {72, "filter/1/type"},
                                          {86, "filter/routing"},
                                          {91, "fx/0/type"},
                                          {107, "fx/1/type"},
                                          {123, "lfo/0/shape"},
                                          {147, "env/0/mode"},
                                          {183, "modif/0/src/0"},
                                          {199, "hi/mod/0/src"},
                                          {223, "lo/mod/0/src"},
                                          {247, "arp/mode"},
                                          {261, "arp/0/step"},
                                          {341, "category"}}) {
    EXPECT_EQ(zv::testing::pathText(list[f.index]), f.path) << f.index;
  }

  struct Case {
    std::string path;
    int byte;
  };
  // Many cases sit at the end of a block, where a wrong stride shows most. The last amount of
  // hi/mod is at 284 and lo/mod begins right after it at 285; its eight rows of three bytes end at
  // 308.
  for (const auto& c : std::vector<Case>{{"osc/1/coarse", 18},
                                         {"osc/1/sub/volume", 29},
                                         {"osc/2/pw/amt", 43},
                                         {"osc/2/sync", 49},
                                         {"noise/select/1", 76},
                                         {"filter/1/pan/amt", 115},
                                         {"amp/mod/amt", 124},
                                         {"fx/1/param/13", 159},
                                         {"lfo/2/keyTrk", 194},
                                         {"env/3/release", 241},
                                         {"modif/3/const", 260},
                                         {"hi/mod/7/amt", 284},
                                         {"lo/mod/0/src", 285},
                                         {"lo/mod/7/amt", 308},
                                         {"arp/pattern/length", 323},
                                         {"arp/tempo", 326},
                                         {"arp/15/accent", 342},
                                         {"arp/15/timing", 358},
                                         {"category", 379}}) {
    EXPECT_EQ(at(c.path).b, c.byte) << c.path;
  }
  // Bit ranges include both ends: 0...2 and 4...6 are three bits each, and 3...3 is a single bit
  // for the checkbox.
  EXPECT_EQ(at("arp/15/timing").bits, (IntRange{0, 2}));
  EXPECT_EQ(at("arp/0/step").bits, (IntRange{4, 6}));
  EXPECT_EQ(at("arp/0/glide").bits, (IntRange{3, 3}));

  // Oscillator 3 has no sub oscillator and fewer shapes; its sync checkbox has a parameter, and
  // no other oscillator has one.
  const auto map = list.parms();
  EXPECT_FALSE(map.contains({osc, i(2), sub, freq, divide}));
  EXPECT_FALSE(map.contains({osc, i(1), sp::sync}));
  // No entry may claim these three bytes of the body.
  for (const auto& p : list) EXPECT_TRUE(p.b != 44 && p.b != 45 && p.b != 362) << zv::testing::pathText(p);
  EXPECT_EQ(at("osc/2/shape").span.options().size(), 5u);
  EXPECT_EQ(at("osc/1/shape").span.options().size(), 7u);
  // Only the envelope triggers carry a number: they go out with the whole sound.
  for (const auto& p : list) {
    // Matches paths such as env/0/trigger. The size is checked first, so the third element is read
    // only where it exists.
    const bool trigger = p.path.size() == 3 && p.path[2] == sp::trigger;
    // An entry without a number holds nullopt and not some default, so -1 is a deliberate mark on
    // the triggers.
    EXPECT_EQ(p.p, trigger ? std::optional<int>(-1) : std::nullopt) << zv::testing::pathText(p);
  }
}

// Each entry of the three Blofeld blocks must be found in the microQ list under the same path,
// with the same byte, bits, range and options. A change to a shared block therefore reaches both
// instruments.
TEST(MicroQSoundParms, TheBlofeldBlocksAreSharedWhole) {
  // Pointers, so that the loop can go over the three lists without copying them.
  for (const auto* block : {&Blofeld::commonParms(), &Blofeld::lfoParms(), &Blofeld::envParms()}) {
    for (const auto& p : *block) {
      const auto& q = at(zv::testing::pathText(p));
      EXPECT_EQ(q.b, p.b) << zv::testing::pathText(p);
      EXPECT_EQ(q.bits, p.bits) << zv::testing::pathText(p);
      EXPECT_EQ(q.span.range(), p.span.range()) << zv::testing::pathText(p);
      EXPECT_EQ(q.span.options(), p.span.options()) << zv::testing::pathText(p);
    }
  }
  Bytes body(383, 0);
  defaultPack(body, at("mono"), 1);
  defaultPack(body, at("unison"), 2);
  // Both parameters live in byte 58: mono gives 0x01, and unison's 2 sits four bits higher as
  // 0x20. The result 0x21 shows that packing the second leaves the first alone.
  EXPECT_EQ(body[58], 0x21);
}

TEST(MicroQSoundParms, WhatTheValuesShow) {
  struct Case {
    std::string path;
    int value;
    std::string text;
  };
  // Many values are centred on 64. Semitones show 52 - 64 = -12, and the octave moves in steps of
  // 12, so 16 is four octaves below 8' and reads 128'. Key tracking goes up 3.125% a step: 96
  // gives 32 * 3.125 = 100%, and 0 gives -200%. A phase of 64 is half a turn, and 0 is free
  // running. Some lists are shifted by special entries: arpeggiator patterns start with Off and
  // User, so value 2 is pattern 1.
  const std::vector<Case> cases{
      {"osc/0/octave", 64, "8'"},
      {"osc/0/octave", 16, "128'"},
      {"osc/2/octave", 112, "1/2'"},
      {"osc/0/coarse", 52, "-12"},
      {"osc/0/keyTrk", 96, "100%"},
      {"osc/0/keyTrk", 0, "-200%"},
      {"osc/1/sub/freq/divide", 0, "1"},
      {"arp/clock", 0, "3"},
      {"arp/clock", 127, "130"},
      {"arp/tempo", 50, "115"},
      {"arp/tempo", 110, "215"},
      {"lfo/0/phase", 0, "Free"},
      {"lfo/0/phase", 64, "180°"},
      {"arp/pattern", 0, "Off"},
      {"arp/pattern", 1, "User"},
      {"arp/pattern", 2, "1"},
      {"arp/length", 127, "Legato"},
      {"arp/length", 0, "1"},
      {"arp/length", 126, "127"},
      {"arp/note", 15, "16"},
      {"arp/octave", 0, "1"},
      {"arp/velo", 2, "Last Note"},
      {"noise/balance", 64, "Bal"},
      {"filter/0/type", 10, "Comb-"},
      {"noise/select/0", 3, "Ext L+R"},
      {"modif/0/src/1", 0, "Const"},
      {"modif/0/src/0", 0, "Off"},
      {"modif/0/src/1", 39, "U De-Oct"},
      {"lo/mod/0/dest", 57, "O2 Sub Vol"},
      {"hi/mod/0/dest", 30, "Volume"},
      {"hi/mod/0/src", 4, "LFO2*Prs"},
      {"lo/mod/0/src", 4, "LFO2*Press"},
      {"arp/3/timing", 0, "Random"},
      {"arp/3/length", 0, "Legato"},
      {"fx/1/type", 10, "5.1 D.Clk"},
      {"category", 16, "RAND"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownText(c.path, c.value), c.text) << c.path << " " << c.value;

  struct Count {
    std::string path;
    std::size_t options;
  };
  // A count is one more than the last valid value. The 31 destinations of hi/mod end with Volume
  // at 30, and the 58 of lo/mod with O2 Sub Vol at 57. The two effect slots differ, since the
  // second offers four more types, and so do the short and long source lists of 14 and 40.
  for (const auto& c : std::vector<Count>{{"fx/0/type", 7},
                                          {"fx/1/type", 11},
                                          {"hi/mod/0/src", 14},
                                          {"lo/mod/0/src", 40},
                                          {"modif/0/src/1", 40},
                                          {"osc/0/pw/src", 14},
                                          {"hi/mod/0/dest", 31},
                                          {"lo/mod/0/dest", 58},
                                          {"category", 22}}) {
    EXPECT_EQ(at(c.path).span.options().size(), c.options) << c.path;
  }
  // The offset moves only what is shown, so a stored 4 reads as 0.
  EXPECT_EQ(at("arp/0/accent").span.dispOff(), -4);
  // Seventeen values: off, the user pattern and fifteen presets numbered from 1.
  EXPECT_EQ(at("arp/pattern").span.range(), (IntRange{0, 16}));
  // The limits lie 24 to each side of the centre at 64, not at the ends of the 0...127 a byte
  // could hold.
  EXPECT_EQ(at("osc/0/bend").span.range(), (IntRange{40, 88}));
}

}  // namespace MicroQSoundParmsTests
