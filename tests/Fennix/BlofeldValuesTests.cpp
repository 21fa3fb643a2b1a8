// The Blofeld's frame, its value lists and display mappings, and the microQ mappings both sound
// tables share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/SysexTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldValuesTests {

using namespace zv;
using namespace Fennix;
using zv::testing::FakeEditor;

namespace {

// The count is checked with EXPECT because gtest's ASSERT macros only work in functions returning
// void. With no message the helper returns empty bytes instead of calling front() on an empty
// list, so the caller's comparison fails too.
Bytes onlyMessage(const ToMidiFn<Bytes>& fn, const Bytes& body, const AnySynthEditor* editor) {
  const auto messages = fn.call(body, editor);
  EXPECT_EQ(messages.size(), 1u);
  return messages.empty() ? Bytes{} : messages.front().bytes();
}

}  // namespace

TEST(BlofeldValues, FrameCarriesTheDeviceIdOrItsDefault) {
  const Bytes body{0x11, 0x22};
  // The true flag puts 7F 00 between the command byte and the body, where the bank and slot go.
  // With false the body follows the command directly.
  EXPECT_EQ(onlyMessage(Blofeld::sysexData(0x10, true), body, nullptr),
            (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x10, 0x7F, 0x00, 0x11, 0x22, 0x7F, 0xF7}));
  EXPECT_EQ(onlyMessage(Blofeld::sysexData(0x14, false), body, nullptr), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x14, 0x11, 0x22, 0x7F, 0xF7}));

  FakeEditor editor;
  editor.setPatch({sp::global}, SynthPathInts{{{sp::deviceId}, 5}});
  // The editor's device id 5 replaces the default 7F, and the explicit bank 2 and slot 12 appear
  // as 02 0C.
  EXPECT_EQ(onlyMessage(Blofeld::sysexData(0x10, 2, 12), body, &editor),
            (Bytes{0xF0, 0x3E, 0x13, 0x05, 0x10, 0x02, 0x0C, 0x11, 0x22, 0x7F, 0xF7}));
  // An editor without global settings still frames with the default.
  FakeEditor bare;
  // The bare wrapper adds no 7F before the closing F7, and the payload supplies its own command
  // byte, here 04.
  EXPECT_EQ(onlyMessage(Blofeld::sysexWrapper(), {0x04}, &bare), (Bytes{0xF0, 0x3E, 0x13, 0x7F, 0x04, 0xF7}));
}

TEST(BlofeldValues, NoResourceForAnEmptyOrUnknownName) {
  EXPECT_FALSE(Rsrc::syx(""));
  EXPECT_FALSE(Rsrc::syx("blofeld-nothing"));
}

TEST(BlofeldValues, ListsHaveTheInstrumentsEntries) {
  struct Case {
    const char* list;
    // Only a reference is kept, so each list function has to return an object that outlives the
    // cases vector.
    const OptionMap& map;
    std::size_t count;
    std::vector<std::pair<int, std::string>> entries;
  };
  // Keys need not start at 0 or be consecutive: octave runs from 16 to 112, and steps of 12 give
  // its 9 entries. Reserved and user wave names carry the value less 6, as 73 gives 67 and 124
  // gives 118. Trailing spaces such as in "1/32 " are part of the expected text.
  const std::vector<Case> cases{
      {"wave",
       Blofeld::waveOptions(),
       125,
       {{0, "off"}, {72, "UpperWaves"}, {73, "Rsrvd 67"}, {85, "Rsrvd 79"}, {86, "User WT 80"}, {124, "User WT 118"}}},
      {"sample", Blofeld::sampleOptions(), 128, {{0, "Sample 1"}, {127, "Sample 128"}}},
      {"arpClock", Blofeld::arpClockOptions(), 43, {{2, "1/32 "}, {17, "1 bar"}, {42, "64 bars"}}},
      {"arpLength", Blofeld::arpLengthOptions(), 44, {{2, "1/32"}, {5, "1/16"}, {42, "64 bars"}, {43, "legato"}}},
      {"fxClock", Blofeld::fxClockOptions(), 30, {{2, "1/32 "}, {29, "10 bars"}}},
      {"octave", Blofeld::octaveOptions(), 9, {{16, "128'"}, {64, "8'"}, {112, "1/2'"}}},
      {"fx1Type", Blofeld::fx1TypeOptions(), 6, {{5, "Triple FX"}}},
      {"fx2Type", Blofeld::fx2TypeOptions(), 9, {{8, "Reverb"}}},
      {"fxDriveCurve", Blofeld::fxDriveCurveOptions(), 12, {{11, "Sine Shaper"}}},
      {"driveCurve", Blofeld::driveCurveOptions(), 13, {{12, "Osc 1 Mod"}}},
      {"modDest", Blofeld::modDestOptions(), 56, {{0, "Pitch"}, {55, "O2 WT/Smp"}}},
      {"category", Blofeld::categoryOptions(), 13, {{1, "Arp "}, {5, "FX  "}, {12, "Seq"}}},
      {"envMode", Blofeld::envModeOptions(), 5, {{4, "Loop All"}}},
  };
  for (const auto& c : cases) {
    // The size catches missing or extra rows that the few sampled entries would not show.
    EXPECT_EQ(c.map.size(), c.count) << c.list;
    for (const auto& [value, text] : c.entries) EXPECT_EQ(c.map.at(value), text) << c.list << " " << value;
  }
  EXPECT_EQ(Blofeld::modSourceList().size(), 31u);
  EXPECT_EQ(Blofeld::modSourceList().back(), "MAXIMUM");
}

TEST(BlofeldValues, MappingsShowTheInstrumentsTexts) {
  struct Case {
    const char* mapping;
    const Iso<float, std::string>& iso;
    std::vector<std::pair<int, std::string>> texts;
  };
  // Key tracking is not plainly linear: (97 - 64) * 200 / 64 is about 103, yet 97 reads 102%.
  // Balance counts away from 64, so its ends are uneven, 64 F1 against 63 F2. Where value 0 is a
  // word, numbers start later: LFO phase 64 gives (64 - 1) * 360 / 126 = 180°, and arpeggio
  // pattern 16 reads 15.
  const std::vector<Case> cases{
      {"keyTrack", Blofeld::keyTrackIso(), {{0, "-200%"}, {64, "0%"}, {96, "100%"}, {97, "102%"}, {127, "196%"}}},
      {"balance", Blofeld::balanceIso(), {{0, "64 F1"}, {63, "1 F1"}, {64, "Bal"}, {65, "1 F2"}, {127, "63 F2"}}},
      {"lfoSpeed",
       Blofeld::lfoSpeedIso(),
       {{0, "1280bars"}, {1, "1280bars"}, {85, "3.5bars"}, {94, "1bar"}, {95, "1bar"}, {96, "1/2."}, {100, "1/2 "}, {127, "1/48"}}},
      {"arpPattern", Blofeld::arpPatternIso(), {{0, "Off"}, {1, "User"}, {2, "1"}, {16, "15"}}},
      {"lfoPhase", MicroQ::lfoPhaseIso(), {{0, "Free"}, {1, "0°"}, {64, "180°"}, {127, "360°"}}},
      {"arpAccent", MicroQ::arpAccentIso(), {{0, "❌"}, {4, "-"}, {7, "↑↑↑"}}},
      {"arpTiming", MicroQ::arpTimingIso(), {{0, "Random"}, {4, "0"}, {7, "3"}}},
      {"arpLength", MicroQ::arpLengthIso(), {{0, "Legato"}, {1, "-3"}}},
  };
  for (const auto& c : cases) {
    for (const auto& [value, text] : c.texts) EXPECT_EQ(c.iso.forward(static_cast<float>(value)), text) << c.mapping << " " << value;
  }
  // 99% never shows: no stored value reads so.
  for (int v = 0; v < 128; ++v) EXPECT_NE(Blofeld::keyTrackIso().forward(static_cast<float>(v)), "99%") << v;

  // The tempo has three slopes, and the samples sit on both sides of each change: steps of 2 up to
  // 25 (40 + 25 * 2 = 90), steps of 1 up to 100 (91 + 74 = 165), then steps of 5 up to 127 (170 +
  // 26 * 5 = 300).
  const std::vector<std::pair<int, float>> tempos{{0, 40}, {25, 90}, {26, 91}, {100, 165}, {101, 170}, {127, 300}};
  // Exact comparison of floats works here because whole numbers of this size are held without
  // rounding.
  for (const auto& [v, bpm] : tempos) EXPECT_EQ(MicroQ::arpTempoIso().forward(static_cast<float>(v)), bpm) << v;
}

}  // namespace BlofeldValuesTests
