// The JV-1080 effect types: their names, the table of each type as records, and the shared
// displays. Tables name their spans, so every table holds the one value of a display and the
// long lists exist once in the process.

#include "Velkor/JV1080/JV1080Efx.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JV1080 {

using zv::ParmSpan;

namespace {

// Turns compile-time tables of effect parameters into shared run-time lists, one per effect type.
// Each table row gives a slot number, a label and a SpanId; build() resolves the id through
// span(), which returns either one of its own statics or the result of a public display function.
// jv1080EfxParams() does this once for the forty types, and types that copy another's table
// receive the same pointer. Position is the type number throughout, so these names, the tables and
// copyOf have to keep the same order. Static assertions check the tables before anything runs.
constexpr std::string_view typeNames[] = {
    "Stereo-eq",         "Overdrive",          "Distortion",         "Phaser",
    "Spectrum",          "Enhancer",           "Auto-wah",           "Rotary",
    "Compressor",        "Limiter",            "Hexa-chorus",        "Tremolo-chorus",
    "Space-d",           "Stereo-chorus",      "Stereo-flanger",     "Step-flanger",
    "Stereo-delay",      "Modulation-delay",   "Triple-tap-delay",   "Quadruple-tap-delay",
    "Time-control-delay", "2Voice-pitch-shifter", "Fbk-pitch-shifter", "Reverb",
    "Gate-reverb",       "Overdrive->Chorus",  "Overdrive->Flanger", "Overdrive->Delay",
    "Distortion->Chorus", "Distortion->Flanger", "Distortion->Delay", "Enhancer->Chorus",
    "Enhancer->Flanger", "Enhancer->Delay",    "Chorus->Delay",      "Flanger->Delay",
    "Chorus->Flanger",   "Chorus/Delay",       "Flanger/Delay",      "Chorus/Flanger",
};
// Forty is also the length of tables and copyOf. The count is checked here, the order is not: a
// name moved to another position would label a different table.
static_assert(std::size(typeNames) == 40);

// The order of these texts is data: optionSpan() passes on the bare list without numbers, so a
// text inserted in the middle shifts the position of the ones after it.
constexpr std::string_view eqFreqs[] = {"200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000", "1250",
                                        "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000"};
constexpr std::string_view eqQs[] = {"0.5", "1.0", "2.0", "4.0", "9.0"};
constexpr std::string_view ampTypes[] = {"Small", "Built-in", "2-Stack", "3-Stack"};
constexpr std::string_view lowFreqs[] = {"200", "400"};
constexpr std::string_view highFreqs[] = {"4000", "8000"};
constexpr std::string_view filterTypes[] = {"Off", "LPF", "HPF"};
constexpr std::string_view wahFilterTypes[] = {"LPF", "BPF"};
constexpr std::string_view speeds[] = {"Slow", "Fast"};
constexpr std::string_view postGains[] = {"x1", "x2", "x4", "x8"};
constexpr std::string_view ratios[] = {"1.5:1", "2:1", "4:1", "100:1"};
constexpr std::string_view noteValues[] = {"16th", "8th trip", "Dot 16th", "8th",     "1/4 trip",
                                           "Dot 8th", "1/4",   "1/2 trip", "Dot 1/4", "1/2"};

// The braces select the vector's iterator-range constructor, which builds each std::string
// explicitly; a string_view does not convert to a string by itself.
std::vector<std::string> strings(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

ParmSpan optionSpan(std::span<const std::string_view> texts) { return ParmSpan::opts(strings(texts)); }

/// `units` (tenths or hundredths of the unit `scale`) as a decimal with at least one digit
/// after the point and no further trailing zeros. Written from the integer: no binary
/// fraction can show up as "0.30000000000000004".
std::string decimal(int units, int scale) {
  // Expects units of zero or more and a power of ten as scale. With 510 hundredths the whole part
  // is 5 and the fraction 10, which loses its trailing zero and gives 5.1.
  const int whole = units / scale;
  int frac = units % scale;
  // A fraction of 0 survives the trimming below as a single digit: 100 hundredths gives the digits
  // 0, then 00 after padding, then 0 again, and the text 1.0.
  std::string digits = std::to_string(frac);
  // Leading zeros of the fraction: 5 hundredths is ".05".
  for (int s = scale / 10; s > 1 && frac < s; s /= 10) digits.insert(digits.begin(), '0');
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return std::to_string(whole) + "." + digits;
}

/// One run of a list: `count` values from `first` stepping by `step`, in units of 1/`scale`.
struct Run {
  int first;
  int step;
  // The last value is first + step * (count - 1), so the next run should start beyond that: {510,
  // 10, 20} ends at 700.
  int count;
};

// Joins the runs in the order given, without sorting or dropping repeats. The sum of the counts is
// therefore the number of options, and a changed count moves the positions of the runs that
// follow.
ParmSpan decimalList(std::span<const Run> runs, int scale) {
  std::vector<std::string> texts;
  for (const auto& r : runs) {
    for (int i = 0; i < r.count; ++i) texts.push_back(decimal(r.first + r.step * i, scale));
  }
  return ParmSpan::opts(texts);
}

// ---- Records ----

enum class SpanId : std::uint8_t {
  full,  // 0-127
  // From here to longDelay the ids stand for the public display functions at the end of the file.
  // Using an id instead of a ParmSpan lets the tables stay compile-time constants.
  gain,
  pan,
  coarse,
  eqFreq,
  eqQ,
  ampType,
  hfDamp,
  rate,
  fine,
  feedback,
  balance,
  delayTime,
  preDelay,
  tapDelay,
  longDelay,
  // From here on, the spans are statics inside span() and have no public function. A new id needs
  // a case there as well.
  lowFreq,
  highFreq,
  filterType,
  wahFilterType,
  oneToFive,
  max15,
  speed,
  postGain,
  ratio,
};

// Returns references to objects that live as long as the process. The function-local statics are
// built on the first call, so no order of initialization between source files matters.
const ParmSpan& span(SpanId id) {
  static const ParmSpan full = ParmSpan::rng();
  static const ParmSpan lowFreq = optionSpan(lowFreqs);
  static const ParmSpan highFreq = optionSpan(highFreqs);
  static const ParmSpan filterType = optionSpan(filterTypes);
  static const ParmSpan wahFilterType = optionSpan(wahFilterTypes);
  // The second argument shifts the display: stored 0-4 reads as 1-5.
  static const ParmSpan oneToFive = ParmSpan::max(4, 1);
  static const ParmSpan max15 = ParmSpan::max(15);
  static const ParmSpan speed = optionSpan(speeds);
  static const ParmSpan postGain = optionSpan(postGains);
  static const ParmSpan ratio = optionSpan(ratios);
  // There is no default label, so a compiler that warns about unhandled enumerators can point at a
  // new id without a case.
  switch (id) {
    case SpanId::full: return full;
    case SpanId::gain: return jv1080EfxGainSpan();
    case SpanId::pan: return jv1080EfxPanSpan();
    case SpanId::coarse: return jv1080EfxCoarseSpan();
    case SpanId::eqFreq: return jv1080EfxEqFreqSpan();
    case SpanId::eqQ: return jv1080EfxEqQSpan();
    case SpanId::ampType: return jv1080EfxAmpTypeSpan();
    case SpanId::hfDamp: return jv1080EfxHFDampSpan();
    case SpanId::rate: return jv1080EfxRateSpan();
    case SpanId::fine: return jv1080EfxFineSpan();
    case SpanId::feedback: return jv1080EfxFeedbackSpan();
    case SpanId::balance: return jv1080EfxBalanceSpan();
    case SpanId::delayTime: return jv1080EfxDelayTimeSpan();
    case SpanId::preDelay: return jv1080EfxPreDelaySpan();
    case SpanId::tapDelay: return jv1080EfxTapDelaySpan();
    case SpanId::longDelay: return jv1080EfxLongDelaySpan();
    case SpanId::lowFreq: return lowFreq;
    case SpanId::highFreq: return highFreq;
    case SpanId::filterType: return filterType;
    case SpanId::wahFilterType: return wahFilterType;
    case SpanId::oneToFive: return oneToFive;
    case SpanId::max15: return max15;
    case SpanId::speed: return speed;
    case SpanId::postGain: return postGain;
    case SpanId::ratio: return ratio;
  }
  // Reached only when id holds a value for which no case exists.
  zv::fatal("JV-1080 effects: unknown span");
}

struct Entry {
  // A view of a string literal, which lives as long as the program; build() copies it into a
  // std::string.
  std::string_view label;
  // A row that gives only a label gets the plain 0-127 display.
  SpanId span = SpanId::full;
};

struct Slot {
  // The position within the effect block, 0-11. It is written out rather than counted because some
  // tables leave slots unused.
  int slot;
  Entry entry;
};

using S = SpanId;

// The shared entries.
constexpr Entry lowFreq{"Low-Freq", S::lowFreq};
constexpr Entry highFreq{"High-Freq", S::highFreq};
constexpr Entry lowGain{"Low-Gain", S::gain};
constexpr Entry highGain{"High-Gain", S::gain};
constexpr Entry levelEntry{"Level"};
constexpr Entry driveEntry{"Drive"};
constexpr Entry lfoDepth{"LFO-Depth"};
constexpr Entry choDepth{"Cho-Depth"};
constexpr Entry phaDepth{"Pha-Depth"};
constexpr Entry panEntry{"Pan", S::pan};
constexpr Entry lfoRate{"LFO-Rate", S::rate};
constexpr Entry choRate{"Cho-Rate", S::rate};
constexpr Entry phaRate{"Pha-Rate", S::rate};
constexpr Entry feedbackEntry{"Feedback", S::feedback};
constexpr Entry balanceEntry{"Balance", S::balance};
constexpr Entry hfDamp{"HF-Damp", S::hfDamp};
// Three choices, Off included. The auto-wah has only LPF and BPF, so its table spells out its own
// entry with the same label.
constexpr Entry filterType{"Filter-Type", S::filterType};

constexpr Slot stereoEq[] = {
    {0, lowFreq}, {1, lowGain}, {2, highFreq}, {3, highGain}, {4, {"P1-Freq", S::eqFreq}}, {5, {"P1-Q", S::eqQ}},
    {6, {"P1-Gain", S::gain}}, {7, {"P2-Freq", S::eqFreq}}, {8, {"P2-Q", S::eqQ}}, {9, {"P2-Gain", S::gain}}, {10, levelEntry},
};
// Also serves Distortion, type 2, through copyOf, so a change here shows up in both types.
constexpr Slot overdrive[] = {{0, driveEntry}, {1, panEntry}, {2, {"Amp-Type", S::ampType}}, {3, lowGain}, {4, highGain}, {5, levelEntry}};
constexpr Slot phaser[] = {
    {0, {"Manual"}}, {1, phaRate}, {2, phaDepth}, {3, {"Resonance"}}, {4, {"Mix"}}, {5, panEntry}, {6, levelEntry},
};
constexpr Slot spectrum[] = {
    {0, {"Band-1", S::gain}}, {1, {"Band-2", S::gain}}, {2, {"Band-3", S::gain}}, {3, {"Band-4", S::gain}},
    {4, {"Band-5", S::gain}}, {5, {"Band-6", S::gain}}, {6, {"Band-7", S::gain}}, {7, {"Band-8", S::gain}},
    {8, {"Width", S::oneToFive}}, {9, panEntry}, {10, levelEntry},
};
constexpr Slot enhancer[] = {{0, {"Sens"}}, {1, {"Mix"}}, {2, lowGain}, {3, highGain}, {4, levelEntry}};
constexpr Slot autoWah[] = {
    {0, {"Filter-Type", S::wahFilterType}}, {1, lfoRate}, {2, lfoDepth}, {3, {"Sens"}}, {4, {"Manual"}}, {5, {"Peak"}}, {6, levelEntry},
};
// The four speeds use the rate list, while the two acceleration values have a range of their own
// that stops at 15.
constexpr Slot rotary[] = {
    {0, {"Hi-Slow", S::rate}}, {1, {"Low-Slow", S::rate}}, {2, {"Hi-Fast", S::rate}}, {3, {"Low-Fast", S::rate}},
    {4, {"Speed", S::speed}},  {5, {"Hi-Accl", S::max15}}, {6, {"Low-Accl", S::max15}}, {7, {"Hi-Level"}},
    {8, {"Low-Level"}},        {9, {"Separation"}},        {10, levelEntry},
};
constexpr Slot compressor[] = {
    {0, {"Sustain"}}, {1, {"Attack"}}, {2, panEntry}, {3, {"Post-Gain", S::postGain}}, {4, lowGain}, {5, highGain}, {6, levelEntry},
};
constexpr Slot limiter[] = {
    {0, {"Threshold"}}, {1, {"Release"}}, {2, {"Ratio", S::ratio}}, {3, panEntry}, {4, {"Post-Gain", S::postGain}},
    {5, lowGain},       {6, highGain},    {7, levelEntry},
};
constexpr Slot hexaChorus[] = {
    {0, {"Pre-Delay", S::preDelay}}, {1, choRate},      {2, choDepth}, {3, {"PreDelay-Dev"}}, {4, {"Depth-Dev"}},
    {5, {"Pan-Dev"}},                {6, balanceEntry}, {7, levelEntry},
};
constexpr Slot tremoloChorus[] = {
    {0, {"Pre-Delay", S::preDelay}}, {1, choRate},      {2, choDepth}, {3, {"Tremolo-Rate", S::rate}}, {4, {"Tremolo-Sep"}},
    {5, {"Phase"}},                  {6, balanceEntry}, {7, levelEntry},
};
constexpr Slot spaceD[] = {
    {0, {"Pre-Delay", S::preDelay}}, {1, choRate}, {2, choDepth}, {3, {"Phase"}}, {4, lowGain}, {5, highGain}, {6, balanceEntry}, {7, levelEntry},
};
// Slot 6 is left out. The stereo flanger has its feedback there, and the gap keeps slots 7-10 the
// same in both tables.
constexpr Slot stereoChorus[] = {
    {0, filterType}, {1, {"Cutoff"}}, {2, {"Pre-Delay", S::preDelay}}, {3, choRate}, {4, choDepth}, {5, {"Phase"}},
    {7, lowGain},    {8, highGain},   {9, balanceEntry},               {10, levelEntry},
};
constexpr Slot stereoFlanger[] = {
    {0, filterType},    {1, {"Cutoff"}}, {2, {"Pre-Delay", S::preDelay}}, {3, lfoRate},      {4, lfoDepth}, {5, {"Phase"}},
    {6, feedbackEntry}, {7, lowGain},    {8, highGain},                   {9, balanceEntry}, {10, levelEntry},
};
// Without filter entries, the numbering differs from the stereo flanger: feedback is slot 3 here,
// not 6. Step-Rate is a plain 0-127 number and does not use the rate list.
constexpr Slot stepFlanger[] = {
    {0, {"Pre-Delay", S::preDelay}}, {1, lfoRate}, {2, lfoDepth}, {3, feedbackEntry}, {4, {"Step-Rate"}},
    {5, {"Phase"}},                  {6, lowGain}, {7, highGain}, {8, balanceEntry},  {9, levelEntry},
};
constexpr Slot stereoDelay[] = {
    {0, {"FBK-Mode"}}, {1, {"Delay-Time-L", S::delayTime}}, {2, {"Delay-Time-R", S::delayTime}}, {3, {"Phase-L"}},
    {4, {"Phase-R"}},  {5, feedbackEntry},  {6, hfDamp}, {7, lowGain}, {8, highGain}, {9, balanceEntry}, {10, levelEntry},
};
// Fills all twelve slots, 0-11, the most that wellFormed() accepts; a further row would stop the
// build.
constexpr Slot modulationDelay[] = {
    {0, {"FBK-Mode"}},        {1, {"Delay-Time-L", S::delayTime}}, {2, {"Delay-Time-R", S::delayTime}}, {3, feedbackEntry},
    {4, hfDamp},              {5, {"Mod-Rate", S::rate}},          {6, {"Mod-Depth"}},                  {7, {"Phase"}},
    {8, lowGain},             {9, highGain},                       {10, balanceEntry},                       {11, levelEntry},
};
constexpr Slot tripleTapDelay[] = {
    {0, {"Delay-Time-L", S::tapDelay}}, {1, {"Delay-Time-R", S::tapDelay}}, {2, {"Delay-C", S::tapDelay}}, {3, feedbackEntry},
    {4, hfDamp},                        {5, {"Level-L"}},                   {6, {"Level-R"}},              {7, {"Level-C"}},
    {8, lowGain},                       {9, highGain},                      {10, balanceEntry},            {11, levelEntry},
};
// Feedback and damping come after the four levels here, in slots 8 and 9, while the triple-tap
// table has them in slots 3 and 4.
constexpr Slot quadrupleTapDelay[] = {
    {0, {"Delay-1", S::tapDelay}}, {1, {"Delay-2", S::tapDelay}}, {2, {"Delay-3", S::tapDelay}}, {3, {"Delay-4", S::tapDelay}},
    {4, {"Level-1"}},              {5, {"Level-2"}},              {6, {"Level-3"}},              {7, {"Level-4"}},
    {8, feedbackEntry},            {9, hfDamp},                   {10, balanceEntry},            {11, levelEntry},
};
constexpr Slot timeControlDelay[] = {
    {0, {"Delay", S::longDelay}}, {1, feedbackEntry}, {2, {"Accel"}}, {3, hfDamp}, {4, panEntry}, {5, lowGain}, {6, highGain},
    {7, balanceEntry}, {8, levelEntry},
};
// Both Pre-Delay rows use the delayTime span, which runs to 500 ms. The chorus and reverb tables
// give the same label the preDelay span, which ends at 100 ms.
constexpr Slot twoVoicePitchShifter[] = {
    {0, {"Mode", S::oneToFive}},          {1, {"Coarse-A", S::coarse}}, {2, {"Coarse-B", S::coarse}}, {3, {"Fine-A", S::fine}},
    {4, {"Fine-B", S::fine}},             {5, {"Pre-Delay-A", S::delayTime}}, {6, {"Pre-Delay-B", S::delayTime}},
    {7, {"Pan-A", S::pan}},               {8, {"Pan-B", S::pan}},      {9, {"Level-Balance"}},       {10, balanceEntry},
    {11, levelEntry},
};
constexpr Slot fbkPitchShifter[] = {
    {0, {"Mode", S::oneToFive}}, {1, {"Coarse", S::coarse}}, {2, {"Fine", S::fine}}, {3, {"Pre-Delay", S::delayTime}},
    {4, feedbackEntry},          {5, panEntry},              {6, lowGain},           {7, highGain},
    {8, balanceEntry},           {9, levelEntry},
};
constexpr Slot reverbTable[] = {
    {0, {"Type"}}, {1, {"Pre-Delay", S::preDelay}}, {2, {"Reverb-Time"}}, {3, hfDamp}, {4, lowGain}, {5, highGain}, {6, balanceEntry},
    {7, levelEntry},
};
constexpr Slot gateReverb[] = {
    {0, {"Type"}}, {1, {"Pre-Delay", S::preDelay}}, {2, {"Gate-Time"}}, {3, lowGain}, {4, highGain}, {5, balanceEntry}, {6, levelEntry},
};
// Slot 5 is unused; the flanger variant below has its feedback there. Type 28, Distortion->Chorus,
// shares this table.
constexpr Slot overdriveChorus[] = {
    {0, driveEntry}, {1, panEntry}, {2, {"Pre-Delay", S::preDelay}}, {3, {"Rate", S::rate}}, {4, {"Depth"}}, {6, balanceEntry}, {7, levelEntry},
};
constexpr Slot overdriveFlanger[] = {
    {0, driveEntry}, {1, panEntry}, {2, {"Pre-Delay", S::preDelay}}, {3, {"Rate", S::rate}}, {4, {"Depth"}}, {5, feedbackEntry},
    {6, balanceEntry}, {7, levelEntry},
};
// Balance and level sit in slots 5 and 6 here, but in 6 and 7 in the enhancer delay table, which
// skips slot 5. The two tables therefore cannot share their tails. Type 30 copies this one.
constexpr Slot overdriveDelay[] = {
    {0, driveEntry}, {1, panEntry}, {2, {"Delay", S::delayTime}}, {3, feedbackEntry}, {4, hfDamp}, {5, balanceEntry}, {6, levelEntry},
};
constexpr Slot enhancerChorus[] = {
    {0, {"Sens"}}, {1, {"Mix"}}, {2, {"Pre-Delay", S::preDelay}}, {3, {"Rate", S::rate}}, {4, {"Depth"}}, {6, balanceEntry}, {7, levelEntry},
};
constexpr Slot enhancerFlanger[] = {
    {0, {"Sens"}},  {1, {"Mix"}},   {2, {"Pre-Delay", S::preDelay}}, {3, {"Rate", S::rate}}, {4, {"Depth"}},
    {5, feedbackEntry}, {6, balanceEntry}, {7, levelEntry},
};
constexpr Slot enhancerDelay[] = {
    {0, {"Sens"}}, {1, {"Mix"}}, {2, {"Delay", S::delayTime}}, {3, feedbackEntry}, {4, hfDamp}, {6, balanceEntry}, {7, levelEntry},
};
// Slot 3 is unused, where the flanger table below has Flg-Feedback, so both tables agree from slot
// 4 on. Chorus/Delay, type 37, copies this table.
constexpr Slot chorusDelay[] = {
    {0, {"Cho-Delay", S::preDelay}}, {1, choRate}, {2, choDepth}, {4, {"Cho-Balance", S::balance}},
    {5, {"Delay", S::delayTime}},    {6, {"Delay-Fbk", S::feedback}}, {7, hfDamp}, {8, {"Delay-Blc", S::balance}}, {9, levelEntry},
};
constexpr Slot flangerDelay[] = {
    {0, {"Flg-Delay", S::preDelay}},  {1, {"Flg-Rate", S::rate}},      {2, {"Flg-Depth"}},
    {3, {"Flg-Feedback", S::feedback}}, {4, {"Flg-Balance", S::balance}}, {5, {"Delay", S::delayTime}},
    {6, {"Delay-Fbk", S::feedback}},  {7, hfDamp},                     {8, {"Delay-Blc", S::balance}}, {9, levelEntry},
};
// Both halves are listed in full, chorus in slots 0-3 and flanger in 4-8. Chorus/Flanger, type 39,
// copies it.
constexpr Slot chorusFlanger[] = {
    {0, {"Cho-Delay", S::preDelay}}, {1, choRate},                   {2, choDepth},
    {3, {"Cho-Bal", S::balance}},    {4, {"Flg-Delay", S::preDelay}}, {5, {"Flg-Rate", S::rate}},
    {6, {"Flg-Depth"}},              {7, {"Flg-Feedback", S::feedback}}, {8, {"Flg-Blc", S::balance}}, {9, levelEntry},
};

// A table names each slot once, in order, within the twelve a block has.
constexpr bool wellFormed(std::span<const Slot> list) {
  // Starting at -1 lets slot 0 pass as the first row and makes the comparison below refuse
  // negative slots too.
  int last = -1;
  for (const auto& s : list) {
    // Using <= refuses repeats as well as a wrong order: after slots 0 and 1, another 1 fails.
    // Gaps pass, and so does an empty list, which tablesWellFormed() judges separately.
    if (s.slot <= last || s.slot > 11 || s.entry.label.empty()) return false;
    last = s.slot;
  }
  return true;
}

// Position = type; an empty table stands for a type that copies another's (`copyOf`).
constexpr std::array<std::span<const Slot>, 40> tables{
    stereoEq,        overdrive,        {},             phaser,          spectrum,         enhancer,
    autoWah,         rotary,           compressor,     limiter,         hexaChorus,       tremoloChorus,
    spaceD,          stereoChorus,     stereoFlanger,  stepFlanger,     stereoDelay,      modulationDelay,
    tripleTapDelay,  quadrupleTapDelay, timeControlDelay, twoVoicePitchShifter, fbkPitchShifter, reverbTable,
    gateReverb,      overdriveChorus,  overdriveFlanger, overdriveDelay, {},              {},
    {},              enhancerChorus,   enhancerFlanger, enhancerDelay,  chorusDelay,      flangerDelay,
    chorusFlanger,   {},               {},             {},
};
// -1 marks a type with its own table; any other value is the type whose table it shares. Entry 28
// holds 25, so Distortion->Chorus uses the rows of Overdrive->Chorus.
constexpr std::array<int, 40> copyOf{
    -1, -1, 1,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, 25, 26, 27, -1, -1, -1, -1, -1, -1, 34, 35, 36,
};

constexpr bool tablesWellFormed() {
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const bool copies = copyOf[t] >= 0;
    // Each type needs exactly one source: an empty table without a copy fails, and so does a
    // filled table that also names a copy.
    if (copies != tables[t].empty()) return false;
    // The source has to come earlier and must not be a copy itself. For type 28 that means 25 < 28
    // and copyOf[25] = -1. jv1080EfxParams() depends on this, since it looks the source up in the
    // part of the list already built.
    if (copies && (copyOf[t] >= static_cast<int>(t) || copyOf[copyOf[t]] >= 0)) return false;
    if (!wellFormed(tables[t])) return false;
  }
  return true;
}
// A mistake in the tables stops compilation here instead of surfacing while an editor is running.
static_assert(tablesWellFormed());

EfxParamsRef build(std::span<const Slot> list) {
  EfxParams out;
  // The end hint fits because wellFormed() has established that slots only rise. The map is keyed
  // by slot number, so unused slots simply have no entry.
  for (const auto& s : list) out.emplace_hint(out.end(), s.slot, EfxParam{std::string(s.entry.label), span(s.entry.span)});
  // The list is const from here on, which matters because several types can hold the same pointer.
  return std::make_shared<const EfxParams>(std::move(out));
}

}  // namespace

const OptionMap& jv1080EfxTypeOptions() {
  static const OptionMap map = ParmSpan::makeOptions(strings(typeNames));
  return map;
}

const std::vector<EfxParamsRef>& jv1080EfxParams() {
  // The lambda runs once, on the first call. The language makes this initialization safe across
  // threads, and later calls return the same vector.
  static const std::vector<EfxParamsRef> list = [] {
    std::vector<EfxParamsRef> out;
    out.reserve(tables.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
      // Works only from low types to high: when t is 28, out[25] is already filled. The pointer is
      // copied, not the map, so types 25 and 28 refer to one object.
      out.push_back(copyOf[t] >= 0 ? out[static_cast<std::size_t>(copyOf[t])] : build(tables[t]));
    }
    return out;
  }();
  return list;
}

EfxParamsRef jv1080EfxParams(int type) {
  const auto& list = jv1080EfxParams();
  // The sign is checked before the cast, which would turn -1 into a huge number. Types such as -1
  // or 40 give a null pointer, so callers have to test the result.
  if (type < 0 || static_cast<std::size_t>(type) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(type)];
}

// ---- Displays ----

const ParmSpan& jv1080EfxGainSpan() {
  // Stored 0-30 reads as -15 to 15, with 15 as the middle position for no gain.
  static const ParmSpan s = ParmSpan::max(30, -15);
  return s;
}

const ParmSpan& jv1080EfxPanSpan() {
  // Without an explicit range the span keeps its 0-127, shifted by -64 to read -64 to 63.
  static const ParmSpan s = ParmSpan::rng(std::nullopt, -64);
  return s;
}

const ParmSpan& jv1080EfxCoarseSpan() {
  // Stored 0-36 reads as -24 to 12, so the range is not symmetrical: 24 is the stored value for no
  // shift.
  static const ParmSpan s = ParmSpan::max(36, -24);
  return s;
}

const ParmSpan& jv1080EfxEqFreqSpan() {
  static const ParmSpan s = optionSpan(eqFreqs);
  return s;
}

const ParmSpan& jv1080EfxEqQSpan() {
  static const ParmSpan s = optionSpan(eqQs);
  return s;
}

const ParmSpan& jv1080EfxAmpTypeSpan() {
  static const ParmSpan s = optionSpan(ampTypes);
  return s;
}

const ParmSpan& jv1080EfxHFDampSpan() {
  // Takes its choices from the reverb's damping options, so a change to those changes the effects
  // as well.
  static const ParmSpan s = ParmSpan::options(jv1080ReverbHFDampOptions());
  return s;
}

const ParmSpan& jv1080EfxRateSpan() {
  // In hundredths: 0.05 steps to 5.0, tenths to 7.0, halves to 10.0.
  static constexpr Run runs[] = {{5, 5, 100}, {510, 10, 20}, {750, 50, 6}};
  // The runs give 100 + 20 + 6 = 126 texts, from 0.05 to 10.0. Counting from 0, position 99 is
  // 5.0, position 100 is 5.1 and position 120 is 7.5.
  static const ParmSpan s = decimalList(runs, 100);
  return s;
}

const ParmSpan& jv1080EfxFineSpan() {
  static const ParmSpan s = [] {
    OptionMap map;
    // Steps of two around the middle: 0 gives -100, 50 gives 0 and 100 gives 100.
    for (int k = 0; k <= 100; ++k) map.emplace_hint(map.end(), k, std::to_string(2 * k - 100));
    return ParmSpan::options(std::move(map));
  }();
  return s;
}

const ParmSpan& jv1080EfxFeedbackSpan() {
  static const ParmSpan s = [] {
    OptionMap map;
    // Ends at 98 rather than 100, so the middle is 49: 0 gives -98, 49 gives 0 and 98 gives 98.
    for (int k = 0; k <= 98; ++k) map.emplace_hint(map.end(), k, std::to_string(2 * k - 98));
    return ParmSpan::options(std::move(map));
  }();
  return s;
}

const ParmSpan& jv1080EfxBalanceSpan() {
  static const ParmSpan s = [] {
    OptionMap map;
    // The two numbers always add up to 100: k = 0 gives D100:0E, k = 30 gives D70:30E and k = 100
    // gives D0:100E.
    for (int k = 0; k <= 100; ++k) map.emplace_hint(map.end(), k, "D" + std::to_string(100 - k) + ":" + std::to_string(k) + "E");
    return ParmSpan::options(std::move(map));
  }();
  return s;
}

const ParmSpan& jv1080EfxDelayTimeSpan() {
  // In tenths of a millisecond.
  static constexpr Run runs[] = {{0, 1, 50}, {50, 5, 10}, {100, 10, 30}, {400, 100, 26}, {3000, 200, 11}};
  // The counts add up to 127 texts, from 0.0 to 500.0. The steps grow with the time: position 89
  // is 39.0, position 90 is 40.0 and position 91 is already 50.0.
  static const ParmSpan s = decimalList(runs, 10);
  return s;
}

const ParmSpan& jv1080EfxPreDelaySpan() {
  // Tenths of a millisecond again, 126 texts ending at 100.0. It matches the delay-time list up to
  // position 90 and then stays finer: position 91 is 41.0 here, not 50.0.
  static constexpr Run runs[] = {{0, 1, 50}, {50, 5, 10}, {100, 10, 40}, {500, 20, 26}};
  static const ParmSpan s = decimalList(runs, 10);
  return s;
}

const ParmSpan& jv1080EfxTapDelaySpan() {
  static const ParmSpan s = [] {
    using Check = zv::Miso::SwitcherCheck<std::string>;
    // The three ranges join without gap or overlap and end at 125, the limit given to isoS below.
    // The ten note values fill 116-125, and their offset of 116 repeats the start of that range,
    // so a longer list means changing the range and the limit together.
    const auto iso = zv::Miso::switcher({
        Check::range({0, 69}, zv::Miso::m(5) >> zv::Miso::a(200) >> zv::Miso::str("%g")),
        Check::range({70, 115}, zv::Miso::a(-70) >> zv::Miso::m(10) >> zv::Miso::a(550) >> zv::Miso::str("%g")),
        Check::range({116, 125}, zv::Iso<float, std::string>::options(strings(noteValues), 116)),
    });
    return ParmSpan::isoS(iso, 125);
  }();
  return s;
}

const ParmSpan& jv1080EfxLongDelaySpan() {
  static const ParmSpan s = [] {
    using Check = zv::Miso::SwitcherCheck<float>;
    // Two ranges that meet at 79 and 80 and end at the 120 given to isoF. No note names occur
    // here, so the result stays a float instead of a string as in the tap delay. The -80 repeats
    // the start of the second range and has to move with it.
    const auto iso = zv::Miso::switcher({
        Check::range({0, 79}, zv::Miso::m(5) >> zv::Miso::a(200)),
        Check::range({80, 120}, zv::Miso::a(-80) >> zv::Miso::m(10) >> zv::Miso::a(600)),
    });
    return ParmSpan::isoF(iso, 120);
  }();
  return s;
}

}  // namespace Velkor::JV1080
