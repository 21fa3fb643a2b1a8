// The shown texts, option lists and picture names that the D-50 family's parameter tables use.
// The numbered lists are made by loops, once, on first use.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/D50/D50.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::D50 {

namespace {

namespace d50Miso = zv::Miso;
using D50TextCheck = zv::Miso::SwitcherCheck<std::string>;

// clang-format off
constexpr std::array<std::string_view, 100> d50PcmWaves = {
    "Marimba", "Vibraphone", "Xylophone 1", "Xylophone 2", "Log Bass", "Hammer", "Japanese Drum", "Kalimba",
    "Pluck 1", "Chink", "Agogo", "Triangle", "Bells", "Nail File", "Pick", "Low Piano", "Mid Piano", "High Piano",
    "Harpsichord", "Harp", "Organ Percussion", "Steel Strings", "Nylon Strings", "Electric Guitar 1",
    "Electric Guitar 2", "Dirty Guitar", "Pick Bass", "Pop Bass", "Thump", "Upright Bass", "Clarinet", "Breath",
    "Steamer", "High Flute", "Low Flute", "Guiro", "Indian Flute", "Flute Harmonics", "Lips 1", "Lips 2",
    "Trumpet", "Trombones", "Contrabass", "Cello", "Violin Bow", "Violins", "Pizzicart", "Draw bars (Lp)",
    "High Organ (Lp)", "Low Organ (Lp)", "Electric Piano (Lp 1)", "Electric Piano (Lp 2)", "Clavi (Lp)",
    "Harpsichord (Lp)", "Electric Bass (Lp 1)", "Acoustic Bass (Lp)", "Electric Bass (Lp 2)",
    "Electric Bass (Lp 3)", "Electric Guitar (Lp)", "Cello (Lp)", "Violin (Lp)", "Reed (Lp)", "Sax (Lp 1)",
    "Sax (Lp 2)", "Aah (Lp)", "Ooh (Lp)", "Male (Lp 1)", "Spectrum 1 (Lp)", "Spectrum 2 (Lp)", "Spectrum 3 (Lp)",
    "Spectrum 4 (Lp)", "Spectrum 5 (Lp)", "Spectrum 6 (Lp)", "Spectrum 7 (Lp)", "Male (Lp 2)", "Noise (Lp)",
    "Loop 1", "Loop 2", "Loop 3", "Loop 4", "Loop 5", "Loop 6", "Loop 7", "Loop 8", "Loop 9",
    // The instrument's own display writes this one with the capital letter O.
    "Loop 1O",
    "Loop 11", "Loop 12", "Loop 13", "Loop 14", "Loop 15", "Loop 16", "Loop 17", "Loop 18", "Loop 19", "Loop 20",
    "Loop 21", "Loop 22", "Loop 23", "Loop 24",
};
// clang-format on

/// `first`, then the decimal texts 1 ... count.
zv::OptionMap d50NumberedOptions(std::string_view first, int count) {
  // The position is the value: 0 shows first and n shows n, so a count of 16 makes 17 texts. A
  // count of 0 leaves first alone.
  std::vector<std::string> texts{std::string(first)};
  for (int n = 1; n <= count; ++n) texts.push_back(std::to_string(n));
  return zv::ParmSpan::makeOptions(texts);
}

zv::OptionMap d50ImageOptions(std::string_view prefix, int count) {
  std::vector<std::string> names;
  for (int n = 0; n < count; ++n) names.push_back(d50ImageName(prefix, n));
  return zv::ParmSpan::makeOptions(names);
}

}  // namespace

// Each side counts its distance from the centre: 20 becomes -20, then 30, with the low text, and
// 70 becomes 20 with the high text. 0 and 100 both read 50. The centre has its own entry, so 50
// shows a plain 0 with no side.
TextIso d50BalanceIso(std::string_view low, std::string_view high) {
  return d50Miso::switcher({
      D50TextCheck::range({0, 49}, d50Miso::m(-1) >> d50Miso::a(50) >> d50Miso::unitFormat(low)),
      D50TextCheck::int_(50, "0"),
      D50TextCheck::range({51, 100}, d50Miso::a(-50) >> d50Miso::unitFormat(high)),
  });
}

const TextIso& d50ToneBalanceIso() {
  static const TextIso iso = d50BalanceIso("L", "U");
  return iso;
}

// The same scale as the tone balance, with the partials' texts: 49 reads 1 with P1, and 51 reads 1
// with P2.
const TextIso& d50PartialBalanceIso() {
  static const TextIso iso = d50BalanceIso("P1", "P2");
  return iso;
}

// Built from C2 where d50CoarseNoteIso is built from C1, so one value reads as different notes in
// the two and they cannot be exchanged.
const TextIso& d50SplitNoteIso() {
  static const TextIso iso = d50Miso::noteName("C2");
  return iso;
}

const TextIso& d50CoarseNoteIso() {
  static const TextIso iso = d50Miso::noteName("C1");
  return iso;
}

// Value 0 is "Basic Ch", and a channel's number is its own value, with no shift by one: 16 is
// channel 16.
const OptionMap& d50MidiSendOptions() {
  static const OptionMap options = d50NumberedOptions("Basic Ch", 16);
  return options;
}

const OptionMap& d50MidiRcvOptions() {
  static const OptionMap options = d50NumberedOptions("Off", 16);
  return options;
}

// Makes 101 options, 0 for "Off" and then 1 to 100.
const OptionMap& d50PgmChangeOptions() {
  static const OptionMap options = d50NumberedOptions("Off", 100);
  return options;
}

const OptionMap& d50PcmWaveOptions() {
  // The value is the position in d50PcmWaves, from 0 for Marimba to 99 for Loop 24, so entries
  // must keep their order. The array's fixed size rejects a 101st entry at compile time, but a
  // removed one would leave an empty text at the end.
  static const OptionMap options = zv::ParmSpan::makeOptions(std::vector<std::string>(d50PcmWaves.begin(), d50PcmWaves.end()));
  return options;
}

// index counts from 0 and file names from 1: "d50-outmode_" with index 0 gives d50-outmode_1.png.
// The prefix brings its own separator, and index is not checked.
std::string d50ImageName(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index + 1) + ".png"; }

const OptionMap& d50OutModeImageOptions() {
  static const OptionMap options = d50ImageOptions("d50-outmode_", 4);
  return options;
}

// Values 0 to 6 give d50_Structure-1.png to d50_Structure-7.png.
const OptionMap& d50StructureImageOptions() {
  static const OptionMap options = d50ImageOptions("d50_Structure-", 7);
  return options;
}

}  // namespace Velkor::D50
