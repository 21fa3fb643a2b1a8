// "Rhythm FX": the pattern's one effect, a type out of thirteen and one parameter whose label
// and scale depend on the type.

#include <array>
#include <string_view>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200FX.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Omberly::DX200 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr SpanRecord fxFullRange = rngRecord(noValue, noValue);

// The type is stored as two bytes, high part first, and the parameter follows. The rows below join
// the two type bytes into one number.
constexpr ParmRecord fxRecords[] = {
    {.path = {type, hi}, .b = 0, .span = fxFullRange},
    {.path = {type, lo}, .b = 1, .span = fxFullRange},
    {.path = {param}, .b = 2, .span = fxFullRange},
};

// Each note length covers a run of keys, the last two longer than the rest.
struct Run {
  // The last key of the run, inclusive; a run begins one past the end of the run before it.
  int last;
  std::string_view text;
};
// Ends must rise and finish at 127, or some keys would have no text. The first ten runs hold 8
// keys, then 80-95 holds 16 and 96-127 holds 32.
constexpr Run syncRuns[] = {
    {7, "1/32"}, {15, "1/24"}, {23, "1/16"}, {31, "1/12"}, {39, "3/32"}, {47, "1/8"},
    {55, "1/6"}, {63, "3/16"}, {71, "1/4"},  {79, "1/3"},  {95, "3/8"},  {127, "1/2"},
};

// The position in the table is the stored value, so an entry added or dropped shifts the texts
// after it; the assertion below catches a changed count.
constexpr std::string_view lfoSpeeds[] = {
    "0",    "0.04", "0.08", "0.12", "0.16", "0.21", "0.25", "0.29", "0.33", "0.37", "0.42", "0.46", "0.5",  "0.54", "0.58", "0.63",
    "0.67", "0.71", "0.75", "0.79", "0.84", "0.88", "0.92", "0.96", "1",    "1.05", "1.09", "1.13", "1.17", "1.22", "1.26", "1.3",
    "1.34", "1.38", "1.43", "1.47", "1.51", "1.55", "1.59", "1.64", "1.68", "1.72", "1.76", "1.8",  "1.85", "1.89", "1.93", "1.97",
    "2.01", "2.06", "2.1",  "2.14", "2.18", "2.22", "2.27", "2.31", "2.35", "2.39", "2.43", "2.48", "2.52", "2.56", "2.6",  "2.65",
    "2.69", "2.77", "2.86", "2.94", "3.02", "3.11", "3.19", "3.28", "3.36", "3.44", "3.53", "3.61", "3.7",  "3.86", "4.03", "4.2",
    "4.37", "4.54", "4.71", "4.87", "5.04", "5.21", "5.38", "5.55", "5.72", "6.05", "6.39", "6.72", "7.06", "7.4",  "7.73", "8.07",
    "8.41", "8.74", "9.08", "9.42", "9.75", "10",   "10.7", "11.4", "12.1", "12.7", "13.4", "14.1", "14.8", "15.4", "16.1", "16.8",
    "17.5", "18.1", "19.5", "20.8", "22.2", "23.5", "24.8", "26.2", "27.5", "28.9", "30.2", "31.6", "32.9", "34.3", "37",   "39.7",
};
static_assert(std::size(lfoSpeeds) == 128);

// Picks the parameter's label and the span of its values in fxDefs.
enum class Kind { tempoSync, time, lfoSpeed, drive };

struct Row {
  // High type byte times 256 plus the low one: 0x102 is high 1, low 2.
  int value;
  std::string_view name;
  Kind kind;
};
constexpr Row rows[] = {
    {0x000, "Delay 1 (mono)", Kind::tempoSync}, {0x001, "Delay 2 (stereo)", Kind::tempoSync}, {0x002, "Delay 3 (cross)", Kind::tempoSync},
    {0x003, "Reverb", Kind::time},              {0x100, "Flanger 1", Kind::lfoSpeed},         {0x101, "Flanger 2", Kind::lfoSpeed},
    {0x102, "Chorus", Kind::lfoSpeed},          {0x200, "Phaser 1", Kind::lfoSpeed},          {0x201, "Phaser 2", Kind::lfoSpeed},
    {0x202, "Phaser 3", Kind::lfoSpeed},        {0x300, "AmpSim 1", Kind::drive},             {0x301, "AmpSim 2", Kind::drive},
    {0x302, "AmpSim 3", Kind::drive},
};
static_assert(std::size(rows) == 13);

// The reverb time of a key, in single precision as the instrument's own table is made.
float reverbTime(int k) {
  // Integer division gives two neighbouring keys the same time: 0 and 1 are both 0.3, and 93 gives
  // 0.3 + 4.6 = 4.9. The next range takes over at 94 with 5.0, the last at 114 with 10.0, and key
  // 127 ends at 16.0.
  if (k < 94) return 0.3f + 0.1f * static_cast<float>(k / 2);
  if (k < 114) return 5.0f + 0.5f * static_cast<float>((k - 94) / 2);
  return 10.0f + static_cast<float>((k - 114) / 2);
}

}  // namespace

namespace Rhythm::FX {

const OptionMap& tempoSyncOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    // Declared outside the loop over the runs, so that each run carries on at the key where the
    // one before it stopped.
    int k = 0;
    for (const auto& run : syncRuns)
      for (; k <= run.last; ++k) m.emplace(k, std::string(run.text));
    return m;
  }();
  return map;
}

// The times become texts once, at first use, and the map is then shared by reference.
const OptionMap& timeOptions() {
  static const OptionMap map = [] {
    const NumberFormat oneDecimal("%.1f");
    OptionMap m;
    for (int k = 0; k <= 127; ++k) m.emplace(k, oneDecimal.format(static_cast<double>(reverbTime(k))));
    return m;
  }();
  return map;
}

const OptionMap& lfoSpeedOptions() {
  static const OptionMap map = optionList(lfoSpeeds);
  return map;
}

// Joins the rows with their labels and spans, in the order of the rows. The type menu, the lookup
// by value and the random command draw on this list, so a new effect needs a row and nothing in
// those three.
const std::vector<FxDef>& fxDefs() {
  static const std::vector<FxDef> list = [] {
    // One span per kind, shared by its rows.
    const ParmSpan tempoSync = ParmSpan::options(tempoSyncOptions());
    const ParmSpan seconds = ParmSpan::options(timeOptions());
    const ParmSpan lfoSpeed = ParmSpan::options(lfoSpeedOptions());
    // The drive kind has a plain number range, with no table of texts.
    const ParmSpan drive = ParmSpan::rng();
    std::vector<FxDef> l;
    for (const auto& row : rows) {
      // A new kind needs its own case here: without one, its rows would be left out of the list.
      switch (row.kind) {
        case Kind::tempoSync: l.push_back({row.value, std::string(row.name), "Tempo Sync", tempoSync}); break;
        case Kind::time: l.push_back({row.value, std::string(row.name), "Time", seconds}); break;
        case Kind::lfoSpeed: l.push_back({row.value, std::string(row.name), "LFO Speed", lfoSpeed}); break;
        case Kind::drive: l.push_back({row.value, std::string(row.name), "Drive", drive}); break;
      }
    }
    return l;
  }();
  return list;
}

const OptionMap& fxTypeOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    // The key is the joined type number and not the position in the list, so the keys have gaps,
    // such as from 3 to 0x100.
    for (const auto& d : fxDefs()) m.emplace(d.value, d.name);
    return m;
  }();
  return map;
}

// Holds copies of the definitions, found by joined type number; a number between the listed types
// has no entry.
const std::map<int, FxDef>& fxDefsByValue() {
  static const std::map<int, FxDef> map = [] {
    std::map<int, FxDef> m;
    for (const auto& d : fxDefs()) m.emplace(d.value, d);
    return m;
  }();
  return map;
}

}  // namespace Rhythm::FX

const Parms& rhythmFXParms() {
  static const Parms list = parmsFromRecords(fxRecords);
  return list;
}

Values rhythmFXRandomize() {
  // Always one of the listed types: the values between them name none.
  const auto& defs = Rhythm::FX::fxDefs();
  // Draws a position first and then reads the type number there; the size less one keeps the
  // position inside the list.
  const int value = defs[static_cast<std::size_t>(randomIn(0, static_cast<int>(defs.size()) - 1))].value;
  Values v;
  // Splits the joined number back into its two bytes: 0x302 is stored as high 3 and low 2.
  v.set({type, hi}, (value >> 8) & 0x0F);
  v.set({type, lo}, value & 0x0F);
  v.set({param}, randomIn(0, 127));
  return v;
}

const Werk& rhythmFXWerk() {
  // The size of 3 bytes matches the records at 0 to 2 and must grow with them.
  static const Werk werk{"Rhythm FX", rhythmFXParms, 3, VelkorAddress(0x020100), rhythmFXRandomize, Werk::Model::rhythm};
  return werk;
}

const SingleTrussRef& rhythmFXTruss() {
  static const SingleTrussRef truss = rhythmFXWerk().truss();
  return truss;
}

}  // namespace Omberly::DX200
