// The FS1R effect lists: slot by slot, as records, turned into runtime lists on first use.
// Spans are named, not written out, so every list holds the one span value of its display:
// the two large delay maps are made once for the whole program.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RFx.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::FS1R {

using zv::ParmSpan;

namespace {

// The position in this table is the stored value: 34 is "1.0k". Each frequency display is a cut
// from it that keeps those positions. "thru" stands at both ends, so the high-pass cut includes
// the one at 0 and the low-pass cut the one at 60, while the three EQ cuts include neither.
constexpr std::string_view freqTexts[] = {
    "thru", "22",   "25",   "28",   "32",   "36",   "40",   "45",   "50",   "56",   "63",    "70",    "80",    "90",    "100",   "110",
    "125",  "140",  "160",  "180",  "200",  "225",  "250",  "280",  "315",  "355",  "400",   "450",   "500",   "560",   "630",   "700",
    "800",  "900",  "1.0k", "1.1k", "1.2k", "1.4k", "1.6k", "1.8k", "2.0k", "2.2k", "2.5k",  "2.8k",  "3.2k",  "3.6k",  "4.0k",  "4.5k",
    "5.0k", "5.6k", "6.3k", "7.0k", "8.0k", "9.0k", "10.0k", "11.0k", "12.0k", "14.0k", "16.0k", "18.0k", "thru",
};
// A text lost or added in the middle would shift the meaning of the values after it. The count
// catches that, and keeps 60, the last key of fxFreqLPF, inside the table.
static_assert(std::size(freqTexts) == 61);

// Shared by width, height and depth, which all start at 0 and end at different positions. The
// steps are uneven (0.8, 1.0, 1.3), so the texts are listed, not computed with one step.
constexpr std::string_view roomSizeTexts[] = {
    "0.5",  "0.8",  "1.0",  "1.3",  "1.5",  "1.8",  "2.0",  "2.3",  "2.6",  "2.8",  "3.1",  "3.3",  "3.6",  "3.9",  "4.1",
    "4.4",  "4.6",  "4.9",  "5.2",  "5.4",  "5.7",  "5.9",  "6.2",  "6.5",  "6.7",  "7.0",  "7.2",  "7.5",  "7.8",  "8.0",
    "8.3",  "8.6",  "8.8",  "9.1",  "9.4",  "9.6",  "9.9",  "10.2", "10.4", "10.7", "11.0", "11.2", "11.5", "11.8", "12.1",
    "12.3", "12.6", "12.9", "13.1", "13.4", "13.7", "14.0", "14.2", "14.5", "14.8", "15.1", "15.4", "15.6", "15.9", "16.2",
    "16.5", "16.8", "17.1", "17.3", "17.6", "17.9", "18.2", "18.5", "18.8", "19.1", "19.4", "19.7", "20.0", "20.2", "20.5",
    "20.8", "21.1", "21.4", "21.7", "22.0", "22.4", "22.7", "23.0", "23.3", "23.6", "23.9", "24.2", "24.5", "24.9", "25.2",
    "25.5", "25.8", "26.1", "26.5", "26.8", "27.1", "27.5", "27.8", "28.1", "28.5", "28.8", "29.2", "29.5", "29.9", "30.2",
};
// The depth display uses the table to its end, key 104, so it needs all 105 texts.
static_assert(std::size(roomSizeTexts) == 105);

// For the displays computed in floating point. The format is made once and shared by all calls;
// displays whose keys are already tenths go through tenths() instead.
std::string oneDecimal(double value) {
  static const zv::NumberFormat format("%.1f");
  return format.format(value);
}

/// Keys lo...hi, each shown as key ÷ 10 with one decimal. Written from the integer, so no
/// rounding can move a tenth.
OptionMap tenths(int lo, int hi) {
  // 5 becomes "0.5", 123 becomes "12.3" and 13650 becomes "1365.0". Keys must not be negative, as
  // the remainder would bring a second minus sign. They arrive in ascending order, so the hint at
  // the end makes each insertion cheap, which matters for the map of 13650. With lo above hi the
  // map is empty.
  OptionMap map;
  for (int k = lo; k <= hi; ++k) map.emplace_hint(map.end(), k, std::to_string(k / 10) + "." + std::to_string(k % 10));
  return map;
}

/// Keys 0..<count, key k shown as f(k) with one decimal.
template <class F>
ParmSpan computed(int count, F f) {
  // The texts are stored by position, so f is called for each key from 0 up with no gaps. A
  // display that starts at another key needs a map of its own, as in tenths() or textSubrange().
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) texts.push_back(oneDecimal(f(k)));
  return ParmSpan::options(ParmSpan::makeOptions(texts));
}

// ---- Records ----

enum class SpanId : std::uint8_t {
  // The default in Entry, so a record with nothing but a label gets this span.
  full,  // 0-127
  max4,
  max10,
  max30,
  // From here on each id leads to one of the fx functions under Displays, which own their spans.
  feedback,
  eqGain,
  revTime,
  delay200,
  delay400,
  delay99,
  damp,
  q,
  delay1365,
  delay682,
  erRev,
  freqHPF,
  freqLPF,
  freqEQLow,
  freqEQHigh,
  freqMid,
  width,
  height,
  depth,
};

// Turns the id of a compile-time record into the runtime span. The result refers to a static, here
// or in the function called, so it stays valid and no map is built twice. There is no default
// case, so a compiler that warns about unhandled enumerators can point out a new id without a
// span.
const ParmSpan& span(SpanId id) {
  static const ParmSpan full = ParmSpan::rng();
  static const ParmSpan max4 = ParmSpan::max(4);
  static const ParmSpan max10 = ParmSpan::max(10);
  static const ParmSpan max30 = ParmSpan::max(30);
  switch (id) {
    case SpanId::full: return full;
    case SpanId::max4: return max4;
    case SpanId::max10: return max10;
    case SpanId::max30: return max30;
    case SpanId::feedback: return fxFeedback();
    case SpanId::eqGain: return fxEQGain();
    case SpanId::revTime: return fxRevTime();
    case SpanId::delay200: return fxDelay200();
    case SpanId::delay400: return fxDelay400();
    case SpanId::delay99: return fxDelay99();
    case SpanId::damp: return fxDamp();
    case SpanId::q: return fxQ();
    case SpanId::delay1365: return fxDelay1365();
    case SpanId::delay682: return fxDelay682();
    case SpanId::erRev: return fxERRev();
    case SpanId::freqHPF: return fxFreqHPF();
    case SpanId::freqLPF: return fxFreqLPF();
    case SpanId::freqEQLow: return fxFreqEQLow();
    case SpanId::freqEQHigh: return fxFreqEQHigh();
    case SpanId::freqMid: return fxFreqMid();
    case SpanId::width: return fxWidth();
    case SpanId::height: return fxHeight();
    case SpanId::depth: return fxDepth();
  }
  // Reached only by a value that none of the cases names, which takes a cast to produce.
  zv::fatal("FS1R effects: unknown span");
}

// The label is a view so that the records can be constexpr. The views here point to string
// literals, and param() copies the text when the runtime list is made.
struct Entry {
  std::string_view label;
  SpanId span = SpanId::full;
};

// The slot is the knob's number in the block, 0 to 15. Numbers a list skips are left out of its
// map, and fxSlotChanges dims those knobs.
struct Slot {
  int slot;
  Entry entry;
};

using S = SpanId;

// The shared entries.
constexpr Entry eqLowFreq{"EQ LowFreq", S::freqEQLow};
// The low, high, mid and distortion gains all show the same -12 to +12, so they name one span.
constexpr Entry eqLowGain{"EQ Low Gain", S::eqGain};
constexpr Entry eqHiFreq{"EQ HiFreq", S::freqEQHigh};
constexpr Entry eqHiGain{"EQ Hi Gain", S::eqGain};
constexpr Entry highDamp{"High Damp", S::damp};
constexpr Entry midFreq{"Mid Freq", S::freqMid};
constexpr Entry midGain{"Mid Gain", S::eqGain};
constexpr Entry midQ{"Mid Q", S::q};
// No span is given, so the knob shows the plain 0 to 127. The same holds for the other entries
// here that are just a label.
constexpr Entry lfoFreq{"LFO Freq"};
constexpr Entry lfoDepth{"LFO Depth"};
// Shown with a sign, from -63 to +63, and used by delays, modulation effects and reverbs alike.
constexpr Entry fbLevel{"FB Level", S::feedback};
constexpr Entry fxMode{"Mode"};
constexpr Entry delayOfst{"Delay Ofst"};
constexpr Entry phaseShift{"Phase Shift"};
constexpr Entry dryWet{"Dry/Wet"};
constexpr Entry drive{"Drive"};
constexpr Entry dsLowGain{"DS Low Gain", S::eqGain};
constexpr Entry dsMidGain{"DS Mid Gain", S::eqGain};
constexpr Entry lpfCutoff{"LPF Cutoff"};
constexpr Entry outputLevel{"Output Level"};
constexpr Entry cutoff{"Cutoff"};
constexpr Entry reson{"Reson"};
constexpr Entry sensitivity{"Sensitivity"};
// This and the next six entries share the longest delay map, up to 1365.0. Sharing the id is what
// keeps its 13650 texts from being made for each label.
constexpr Entry delay{"Delay", S::delay1365};
constexpr Entry lchDelay{"LchDelay", S::delay1365};
constexpr Entry rchDelay{"RchDelay", S::delay1365};
constexpr Entry cchDelay{"CchDelay", S::delay1365};
constexpr Entry fbDelay{"FB Delay", S::delay1365};
constexpr Entry fbDelay1{"FBDelay1", S::delay1365};
constexpr Entry fbDelay2{"FBDelay2", S::delay1365};
// The two-stage echo and the cross delay run to 682.0, so these six entries use the shorter map.
constexpr Entry lchDelay1{"LchDelay1", S::delay682};
constexpr Entry rchDelay1{"RchDelay1", S::delay682};
constexpr Entry lchDelay2{"LchDelay2", S::delay682};
constexpr Entry rchDelay2{"RchDelay2", S::delay682};
constexpr Entry lrDelay{"L>R Delay", S::delay682};
constexpr Entry rlDelay{"R>L Delay", S::delay682};

// The shared entries gathered so that they can be counted. One added above has to be added here
// and to the count as well: the assert sees this array alone.
constexpr Entry templates[] = {eqLowFreq, eqLowGain,  eqHiFreq, eqHiGain,    highDamp,  midFreq,     midGain,   midQ,      lfoFreq,
                               lfoDepth,  fbLevel,    fxMode,   delayOfst,   phaseShift, dryWet,     drive,     dsLowGain, dsMidGain,
                               lpfCutoff, outputLevel, cutoff,  reson,       sensitivity, delay,     lchDelay,  rchDelay,  cchDelay,
                               fbDelay,   fbDelay1,   fbDelay2, lchDelay1,   rchDelay1, lchDelay2,   rchDelay2, lrDelay,   rlDelay};
static_assert(std::size(templates) == 36);

// Entries that recur with one span but are not shared templates.
constexpr Entry attack{"Attack"};
constexpr Entry release{"Release"};
constexpr Entry threshold{"Threshold"};
constexpr Entry ratio{"Ratio"};
constexpr Entry edge{"Edge"};
constexpr Entry lfoPhase{"LFO Phase"};
constexpr Entry stage{"Stage"};
constexpr Entry delayMix{"Delay Mix"};
constexpr Entry ampType{"Amp Type"};

// Slots 5 to 9 and 15 are unused, so those knobs are dimmed for this list.
constexpr Slot hall[] = {
    {0, {"Time", S::revTime}}, {1, {"Diffusion", S::max10}}, {2, {"InitDelay", S::delay200}}, {3, {"HPF Cutoff", S::freqHPF}},
    {4, {"LPF Cutoff", S::freqLPF}}, {10, {"Rev Delay", S::delay99}}, {11, {"Density", S::max4}}, {12, {"ER/Rev", S::erRev}},
    {13, highDamp}, {14, fbLevel},
};
// The hall list with the room's width, height and depth and the wall setting in slots 5 to 8,
// which hall leaves empty. The other slots match, so a change to one of them belongs in both
// lists.
constexpr Slot space[] = {
    {0, {"Time", S::revTime}}, {1, {"Diffusion", S::max10}}, {2, {"InitDelay", S::delay200}}, {3, {"HPF Cutoff", S::freqHPF}},
    {4, {"LPF Cutoff", S::freqLPF}}, {5, {"Width", S::width}}, {6, {"Height", S::height}}, {7, {"Depth", S::depth}},
    {8, {"Wall Vary", S::max30}}, {10, {"Rev Delay", S::delay99}}, {11, {"Density", S::max4}}, {12, {"ER/Rev", S::erRev}},
    {13, highDamp}, {14, fbLevel},
};
// Three delays and the feedback delay come first and the EQ is at the end, in slots 12 to 15. The
// other delay lists of this group keep the EQ in the same place.
constexpr Slot delayLCR[] = {
    {0, lchDelay},  {1, rchDelay},  {2, cchDelay}, {3, fbDelay},   {4, fbLevel},   {5, {"CchLevel"}},
    {6, highDamp},  {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
// Without a center channel the two feedback delays move into slots 2 and 3, and the damping sits
// in slot 5, not 6 as in the list above.
constexpr Slot delayLR[] = {
    {0, lchDelay}, {1, rchDelay}, {2, fbDelay1}, {3, fbDelay2}, {4, fbLevel}, {5, highDamp},
    {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
// The first delay and its feedback level alternate by channel in slots 0 to 3; the second delay
// has one level for both channels, in slot 7.
constexpr Slot echo[] = {
    {0, lchDelay1}, {1, {"Lch FB Lvl"}}, {2, rchDelay1}, {3, {"Rch FB Lvl"}}, {4, highDamp}, {5, lchDelay2},
    {6, rchDelay2}, {7, {"Delay2 Lvl"}}, {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
constexpr Slot crossDelay[] = {
    {0, lrDelay}, {1, rlDelay}, {2, fbLevel}, {3, {"InputSelect"}}, {4, highDamp},
    {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
// Slot 4 is empty here and in the modulation lists that follow with the EQ in slots 5 to 8, so the
// EQ stays on the same knobs when the type changes between them.
constexpr Slot chorus[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, fbLevel}, {3, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {14, fxMode},
};
// The same as chorus up to slot 8; after that it has the LFO phase in 13 where chorus has the mode
// in 14.
constexpr Slot flanger[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, fbLevel}, {3, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {13, lfoPhase},
};
// There is no feedback, so the delay offset moves up to slot 2. A slot number means something only
// together with its list.
constexpr Slot symphonic[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain},
};
// Not used as it stands: phaserParams adds one more slot, which has to be one that is free here,
// such as 4, 9 or 11.
constexpr Slot phaser[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, phaseShift}, {3, fbLevel}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {10, stage},
};
// The EQ is in slots 10 to 13, away from the 5 to 8 of the lists around it. The initial delays
// show plain numbers, unlike the "InitDelay" of the reverbs, which has a map.
constexpr Slot ensDetune[] = {
    {0, {"Detune"}}, {1, {"InitDelayL"}}, {2, {"InitDelayR"}}, {10, eqLowFreq}, {11, eqLowGain}, {12, eqHiFreq}, {13, eqHiGain},
};
constexpr Slot rotarySp[] = {
    {0, lfoFreq}, {1, lfoDepth}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain},
};
constexpr Slot tremolo[] = {
    {0, lfoFreq}, {1, {"AM Depth"}}, {2, {"PM Depth"}}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {13, lfoPhase}, {14, fxMode},
};
constexpr Slot autoPan[] = {
    {0, lfoFreq}, {1, {"L/R Depth"}}, {2, {"F/R Depth"}}, {3, {"Pan Dir"}}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain},
};
constexpr Slot autoWah[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, cutoff}, {3, reson}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain},
};
constexpr Slot touchWah[] = {
    {0, sensitivity}, {1, cutoff}, {2, reson}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain},
};
// The label "HPF Cutoff" also appears in the reverb lists, but there it shows frequencies and here
// 0 to 127. The span belongs to the entry, not to the label.
constexpr Slot hmEnhancer[] = {{0, {"HPF Cutoff"}}, {1, drive}, {2, {"Mix Level"}}};
constexpr Slot noiseGate[] = {{0, attack}, {1, release}, {2, threshold}, {3, outputLevel}};
constexpr Slot compressor[] = {{0, attack}, {1, release}, {2, threshold}, {3, ratio}, {4, outputLevel}};
// The EQ has a low and a mid band but no high one; the low-pass cutoff takes its place in the row.
// Slots 5 and 9 are empty.
constexpr Slot distortion[] = {
    {0, drive}, {1, eqLowFreq}, {2, eqLowGain}, {3, lpfCutoff}, {4, outputLevel}, {6, midFreq}, {7, midGain}, {8, midQ}, {10, edge},
};
constexpr Slot ampSim[] = {{0, drive}, {1, ampType}, {2, lpfCutoff}, {3, outputLevel}, {10, edge}};
// The delay time uses the map that ends at 400.0, not the long one of the delay effects.
constexpr Slot karaoke[] = {{0, {"Delay Time", S::delay400}}, {1, fbLevel}, {2, {"HPF Cutoff"}}, {3, lpfCutoff}};

// From here on come the lists for the insert block. This is the chorus list with dry/wet in slot 9
// and a mid band in 10 to 12; several lists below extend their plain form in the same way. The
// copies are separate, so a change to the shared part has to be made in both.
constexpr Slot insChorus[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, fbLevel},  {3, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq},
    {8, eqHiGain}, {9, dryWet},  {10, midFreq}, {11, midGain},  {12, midQ},     {14, fxMode},
};
constexpr Slot insFlanger[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, fbLevel},  {3, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq},
    {8, eqHiGain}, {9, dryWet},  {10, midFreq}, {11, midGain},  {12, midQ},     {13, lfoPhase},
};
constexpr Slot insSymphonic[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, delayOfst}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq},
    {8, eqHiGain}, {9, dryWet},  {10, midFreq},  {11, midGain},  {12, midQ},
};
// Adds just the dry/wet to the phaser list, as slot 10 is already taken by the stage. Since 9 is
// used here, insPhaserParams cannot add its slot there, though phaserParams could.
constexpr Slot insPhaser[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, phaseShift}, {3, fbLevel}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {9, dryWet}, {10, stage},
};
// Two voices, each with a fine tuning, a pan and a level; the coarse pitch, the delay and the
// feedback appear once.
constexpr Slot pitchChange[] = {
    {0, {"Pitch"}}, {1, {"Init Delay", S::delay400}}, {2, {"Fine 1"}}, {3, {"Fine 2"}}, {4, fbLevel},
    {9, dryWet},    {10, {"Pan 1"}}, {11, {"Out Level 1"}}, {12, {"Pan 2"}}, {13, {"Out Level 2"}},
};
constexpr Slot insEnsDetune[] = {
    {0, {"Detune"}}, {1, {"InitDelayL"}}, {2, {"InitDelayR"}}, {9, dryWet}, {10, eqLowFreq}, {11, eqLowGain}, {12, eqHiFreq}, {13, eqHiGain},
};
constexpr Slot insRotarySp[] = {
    {0, lfoFreq}, {1, lfoDepth}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {9, dryWet}, {10, midFreq}, {11, midGain}, {12, midQ},
};
// It has two drives and a crossover frequency, but neither the mid band nor the dry/wet of the
// rotary list above; slots 10 and 11 hold other settings instead.
constexpr Slot twoWayRotary[] = {
    {0, {"Rotor Spd"}}, {1, {"Drive Low"}}, {2, {"Drive Hi"}}, {3, {"Low/High"}}, {5, eqLowFreq},
    {6, eqLowGain},     {7, eqHiFreq},      {8, eqHiGain},     {10, {"CrossFreq"}}, {11, {"Mic Angle"}},
};
// The tremolo list with a mid band in 10 to 12. Slot 9 stays empty, since this list and the auto
// pan below have no dry/wet.
constexpr Slot insTremolo[] = {
    {0, lfoFreq}, {1, {"AM Depth"}}, {2, {"PM Depth"}}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq},
    {8, eqHiGain}, {10, midFreq},    {11, midGain},     {12, midQ},     {13, lfoPhase},  {14, fxMode},
};
constexpr Slot insAutoPan[] = {
    {0, lfoFreq}, {1, {"L/R Depth"}}, {2, {"F/R Depth"}}, {3, {"Pan Dir"}}, {5, eqLowFreq}, {6, eqLowGain},
    {7, eqHiFreq}, {8, eqHiGain},     {10, midFreq},      {11, midGain},    {12, midQ},
};
constexpr Slot ambience[] = {
    {0, {"Delay Time"}}, {1, {"Phase"}}, {5, eqLowFreq}, {6, eqLowGain}, {7, eqHiFreq}, {8, eqHiGain}, {9, dryWet},
};
// The auto wah list followed by a distortion stage in slots 10 to 14, with the dry/wet between
// them in 9.
constexpr Slot autoWahDist[] = {
    {0, lfoFreq}, {1, lfoDepth}, {2, cutoff}, {3, reson},      {5, eqLowFreq},  {6, eqLowGain},  {7, eqHiFreq},
    {8, eqHiGain}, {9, dryWet},  {10, drive}, {11, dsLowGain}, {12, dsMidGain}, {13, lpfCutoff}, {14, outputLevel},
};
// The release goes into slot 15, the last a block has, as the distortion stage already fills 10 to
// 14.
constexpr Slot touchWahDist[] = {
    {0, sensitivity}, {1, cutoff}, {2, reson},      {5, eqLowFreq},  {6, eqLowGain},  {7, eqHiFreq},     {8, eqHiGain},
    {9, dryWet},      {10, drive}, {11, dsLowGain}, {12, dsMidGain}, {13, lpfCutoff}, {14, outputLevel}, {15, release},
};
// The order is turned around: delay and distortion come first and the wah follows from slot 10.
// The compressor version below has the same slots 0 to 9 and differs from 10 on.
constexpr Slot wahDistDelay[] = {
    {0, delay},     {1, fbLevel}, {2, delayMix},     {3, drive},  {4, outputLevel}, {5, dsLowGain},
    {6, dsMidGain}, {9, dryWet},  {10, sensitivity}, {11, cutoff}, {12, reson},     {13, release},
};
constexpr Slot loFi[] = {
    {0, {"Smpl Freq"}}, {1, {"Word Length"}}, {2, {"Output Gain"}}, {3, lpfCutoff}, {4, {"Filter"}},
    {5, {"LPF Reso"}},  {6, {"Bit Assign"}},  {7, {"Emphasis"}},    {9, dryWet},
};
// The gains and the mid band come first and the outer two frequencies follow in 5 and 6, so a
// band's gain and frequency are not neighbors here.
constexpr Slot threeBandEQ[] = {
    {0, eqLowGain}, {1, midFreq}, {2, midGain}, {3, midQ}, {4, eqHiGain}, {5, eqLowFreq}, {6, eqHiFreq}, {14, fxMode},
};
// The distortion list with dry/wet in 9 and the four compressor settings in 11 to 14, where there
// are no free slots before them.
constexpr Slot compDist[] = {
    {0, drive}, {1, eqLowFreq}, {2, eqLowGain}, {3, lpfCutoff}, {4, outputLevel}, {6, midFreq},    {7, midGain},
    {8, midQ},  {9, dryWet},    {10, edge},     {11, attack},   {12, release},    {13, threshold}, {14, ratio},
};
constexpr Slot compDistDelay[] = {
    {0, delay},     {1, fbLevel}, {2, delayMix}, {3, drive},    {4, outputLevel}, {5, dsLowGain},
    {6, dsMidGain}, {9, dryWet},  {10, attack},  {11, release}, {12, threshold},  {13, ratio},
};
constexpr Slot insDistortion[] = {
    {0, drive}, {1, eqLowFreq}, {2, eqLowGain}, {3, lpfCutoff}, {4, outputLevel}, {6, midFreq}, {7, midGain}, {8, midQ}, {9, dryWet}, {10, edge},
};
// Slots 0 to 9 are used without a gap and 10 to 15 not at all, so the last six knobs are dimmed.
constexpr Slot distDelay[] = {
    {0, lchDelay}, {1, rchDelay}, {2, fbDelay}, {3, fbLevel}, {4, delayMix}, {5, drive}, {6, outputLevel}, {7, dsLowGain}, {8, dsMidGain}, {9, dryWet},
};
constexpr Slot insAmpSim[] = {{0, drive}, {1, ampType}, {2, lpfCutoff}, {3, outputLevel}, {9, dryWet}, {10, edge}};
// This list and the three after it are the plain delay lists with a dry/wet added in slot 9, which
// all four leave empty.
constexpr Slot insDelayLCR[] = {
    {0, lchDelay}, {1, rchDelay},   {2, cchDelay},   {3, fbDelay},   {4, fbLevel},  {5, {"CchLevel"}},
    {6, highDamp}, {9, dryWet},     {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
constexpr Slot insDelayLR[] = {
    {0, lchDelay}, {1, rchDelay},   {2, fbDelay1},   {3, fbDelay2},  {4, fbLevel},  {5, highDamp},
    {9, dryWet},   {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
constexpr Slot insEcho[] = {
    {0, lchDelay1}, {1, {"Lch FB Lvl"}}, {2, rchDelay1}, {3, {"Rch FB Lvl"}}, {4, highDamp},  {5, lchDelay2}, {6, rchDelay2},
    {7, {"Delay2 Lvl"}}, {9, dryWet},    {12, eqLowFreq}, {13, eqLowGain},    {14, eqHiFreq}, {15, eqHiGain},
};
constexpr Slot insCrossDelay[] = {
    {0, lrDelay}, {1, rlDelay}, {2, fbLevel}, {3, {"InputSelect"}}, {4, highDamp}, {9, dryWet},
    {12, eqLowFreq}, {13, eqLowGain}, {14, eqHiFreq}, {15, eqHiGain},
};
// Slot 0 is the builder's argument.
constexpr Slot earlyRef[] = {
    {1, {"Room Size"}}, {2, {"Diffusion"}}, {3, {"Init Delay", S::delay200}}, {4, fbLevel}, {5, {"HPF Cutoff"}},
    {6, lpfCutoff},     {9, dryWet},        {10, {"Liveness"}},              {11, {"Density"}}, {12, highDamp},
};

// A list names each slot once, in order, within the sixteen a block has.
constexpr bool wellFormed(std::span<const Slot> list) {
  // One below the first slot, so that a list may begin at 0. It need not: earlyRef begins at 1.
  int last = -1;
  for (const auto& s : list) {
    // Each number has to be above the one before it, which rules out both duplicates and disorder.
    // entries() depends on this: a duplicate would be dropped silently by the map, and its hint
    // assumes ascending order.
    if (s.slot <= last || s.slot > 15 || s.entry.label.empty()) return false;
    last = s.slot;
  }
  return true;
}
// Checked while compiling, so a misplaced slot stops the build instead of showing up as a wrong
// knob. A new list has to be added to one of these two asserts to be checked.
static_assert(wellFormed(hall) && wellFormed(space) && wellFormed(delayLCR) && wellFormed(delayLR) && wellFormed(echo) &&
              wellFormed(crossDelay) && wellFormed(chorus) && wellFormed(flanger) && wellFormed(symphonic) && wellFormed(phaser) &&
              wellFormed(ensDetune) && wellFormed(rotarySp) && wellFormed(tremolo) && wellFormed(autoPan) && wellFormed(autoWah) &&
              wellFormed(touchWah) && wellFormed(hmEnhancer) && wellFormed(noiseGate) && wellFormed(compressor) &&
              wellFormed(distortion) && wellFormed(ampSim) && wellFormed(karaoke));
static_assert(wellFormed(insChorus) && wellFormed(insFlanger) && wellFormed(insSymphonic) && wellFormed(insPhaser) &&
              wellFormed(pitchChange) && wellFormed(insEnsDetune) && wellFormed(insRotarySp) && wellFormed(twoWayRotary) &&
              wellFormed(insTremolo) && wellFormed(insAutoPan) && wellFormed(ambience) && wellFormed(autoWahDist) &&
              wellFormed(touchWahDist) && wellFormed(wahDistDelay) && wellFormed(loFi) && wellFormed(threeBandEQ) &&
              wellFormed(compDist) && wellFormed(compDistDelay) && wellFormed(insDistortion) && wellFormed(distDelay) &&
              wellFormed(insAmpSim) && wellFormed(insDelayLCR) && wellFormed(insDelayLR) && wellFormed(insEcho) &&
              wellFormed(insCrossDelay) && wellFormed(earlyRef));

// The step from a compile-time record to a runtime value: the label becomes a string of its own,
// and the id is looked up in span(), which builds the display the first time it is needed.
FxParam param(const Entry& e) { return FxParam{std::string(e.label), span(e.span)}; }

// The lists are sorted by slot, so each entry goes to the end of the map.
FxParams entries(std::span<const Slot> list) {
  FxParams out;
  for (const auto& s : list) out.emplace_hint(out.end(), s.slot, param(s.entry));
  return out;
}

// The result is const because it is shared: the accessors below hand out references to one list
// each.
FxParamsRef build(std::span<const Slot> list) { return std::make_shared<const FxParams>(entries(list)); }

/// The list with one more slot, full range. A slot the list already names, or one past the
/// sixteen, is a broken description.
FxParamsRef withSlot(std::span<const Slot> list, int slot, std::string_view label) {
  // Starts from a fresh map, so the slot added for one effect type does not appear in the list of
  // another.
  FxParams out = entries(list);
  // The range is tested first, so a number outside it never reaches the map. After that emplace
  // refuses a slot that is taken: adding slot 10 to the phaser list would meet "Stage" and end
  // here.
  if (slot < 0 || slot > 15 || !out.emplace(slot, param(Entry{label})).second) {
    zv::fatal("FS1R effects: slot " + std::to_string(slot) + " (" + std::string(label) + ") cannot be added");
  }
  // A new list for each call, unlike build() behind a static; the caller has to keep it if it
  // wants the same one again.
  return std::make_shared<const FxParams>(std::move(out));
}

}  // namespace

// ---- Displays ----

const ParmSpan& fxFeedback() {
  // Stored 1 to 127 with an offset of -64: 1 shows as -63, 64 as 0 and 127 as +63. Stored 0 is
  // outside the range, which keeps the two sides equal.
  static const ParmSpan s = ParmSpan::rng(zv::IntRange{1, 127}, -64);
  return s;
}

const ParmSpan& fxEQGain() {
  // The same center as the feedback with a narrower range: 52 shows as -12, 64 as 0 and 76 as +12.
  static const ParmSpan s = ParmSpan::rng(zv::IntRange{52, 76}, -64);
  return s;
}

const ParmSpan& fxRevTime() {
  // The steps grow with the time, and the pieces meet at their ends: 47 gives 0.3 + 4.7 = 5.0 and
  // 48 gives 5.5; 57 gives 10.0 and 58 gives 11.0; 67 gives 20.0. The last two keys, 68 and 69,
  // jump to 25.0 and 30.0. The count of 70 keeps larger keys from reaching the final line.
  static const ParmSpan s = computed(70, [](int k) {
    if (k <= 47) return 0.3 + 0.1 * k;
    if (k <= 57) return 5.0 + 0.5 * (k - 47);
    if (k <= 67) return 10.0 + (k - 57);
    return k == 68 ? 25.0 : 30.0;
  });
  return s;
}

const ParmSpan& fxDelay200() {
  // Spreads 0.1 to 200.0 evenly over 128 keys, so the texts are rounded: key 64 is 100.837 and
  // shows as "100.8". k is multiplied by a floating-point number first, so the division by 127
  // loses nothing to integers.
  static const ParmSpan s = computed(128, [](int k) { return k * 199.9 / 127 + 0.1; });
  return s;
}

const ParmSpan& fxDelay400() {
  // The same 128 keys over twice the range: 0 shows "0.1", 1 shows "3.2" and 127 shows "400.0".
  static const ParmSpan s = computed(128, [](int k) { return k * 399.9 / 127 + 0.1; });
  return s;
}

const ParmSpan& fxDelay99() {
  // Only 64 keys, so the divisor is 63: 1 shows "1.7" and 63 shows "99.3".
  static const ParmSpan s = computed(64, [](int k) { return k * 99.2 / 63 + 0.1; });
  return s;
}

const ParmSpan& fxDamp() {
  // "0.1" to "1.0". The keys start at 1, so 0 has no text.
  static const ParmSpan s = ParmSpan::options(tenths(1, 10));
  return s;
}

const ParmSpan& fxQ() {
  // "1.0" to "12.0" under the keys 10 to 120; the key is ten times the shown value and does not
  // start at 0.
  static const ParmSpan s = ParmSpan::options(tenths(10, 120));
  return s;
}

const ParmSpan& fxDelay1365() {
  // "0.1" to "1365.0", one text for each tenth. This is the largest map of the file, so it should
  // be reached through this function and not rebuilt.
  static const ParmSpan s = ParmSpan::options(tenths(1, 13650));
  return s;
}

const ParmSpan& fxDelay682() {
  // The second large map, "0.1" to "682.0". It is built separately, not cut from the longer one.
  static const ParmSpan s = ParmSpan::options(tenths(1, 6820));
  return s;
}

const OptionMap& eqQOptions() {
  // A plain map, not a span, and it starts lower than fxQ: key 1, "0.1", where fxQ begins at 10,
  // "1.0". The two agree on the keys they share.
  static const OptionMap map = tenths(1, 120);
  return map;
}

const ParmSpan& fxERRev() {
  // The balance around 64, with the number giving the distance from it: 1 shows "E63>R", 63 shows
  // "E1>R", 65 shows "E<R1" and 127 shows "E<R63". Key 0 has no text.
  static const ParmSpan s = [] {
    OptionMap map;
    for (int k = 1; k <= 63; ++k) map.emplace(k, "E" + std::to_string(64 - k) + ">R");
    map.emplace(64, "E=R");
    for (int k = 65; k <= 127; ++k) map.emplace(k, "E<R" + std::to_string(k - 64));
    return ParmSpan::options(std::move(map));
  }();
  return s;
}

// A view of the static table, so it stays valid; textSubrange can cut other ranges from it.
std::span<const std::string_view> fxFreqTexts() { return freqTexts; }

OptionMap textSubrange(int first, int last, std::span<const std::string_view> table) {
  // The order of the tests matters. Once first is at least 0 and last is not below it, last cannot
  // be negative, so its cast to an unsigned size is exact. Both ends are included, which is why
  // last has to be below the size.
  if (first < 0 || first > last || static_cast<std::size_t>(last) >= table.size()) {
    zv::fatal("FS1R effects: keys " + std::to_string(first) + "..." + std::to_string(last) + " cut from a table of " +
              std::to_string(table.size()) + " texts");
  }
  // Keys are positions in the table, not counted from the start of the cut: a cut that starts at
  // 34 has 34 as its first key. The stored value can then be looked up directly.
  OptionMap map;
  for (int k = first; k <= last; ++k) map.emplace_hint(map.end(), k, std::string(table[static_cast<std::size_t>(k)]));
  return map;
}

const ParmSpan& fxFreqHPF() {
  // "thru" at 0, then "22" up to "8.0k" at 52.
  static const ParmSpan s = ParmSpan::options(textSubrange(0, 52, freqTexts));
  return s;
}

const ParmSpan& fxFreqLPF() {
  // "1.0k" at 34 up to "18.0k" at 59, then "thru" at 60.
  static const ParmSpan s = ParmSpan::options(textSubrange(34, 60, freqTexts));
  return s;
}

const ParmSpan& fxFreqEQLow() {
  // "32" at 4 up to "2.0k" at 40.
  static const ParmSpan s = ParmSpan::options(textSubrange(4, 40, freqTexts));
  return s;
}

const ParmSpan& fxFreqEQHigh() {
  // "500" at 28 up to "16.0k" at 58. It overlaps the low band between 28 and 40, where a key shows
  // the same text in both.
  static const ParmSpan s = ParmSpan::options(textSubrange(28, 58, freqTexts));
  return s;
}

const ParmSpan& fxFreqMid() {
  // "100" at 14 up to "10.0k" at 54.
  static const ParmSpan s = ParmSpan::options(textSubrange(14, 54, freqTexts));
  return s;
}

const ParmSpan& fxWidth() {
  // "0.5" up to "10.2" at key 37. Height goes on to "20.2" at 73 and depth to "30.2" at 104, with
  // the same text wherever they share a key.
  static const ParmSpan s = ParmSpan::options(textSubrange(0, 37, roomSizeTexts));
  return s;
}

const ParmSpan& fxHeight() {
  static const ParmSpan s = ParmSpan::options(textSubrange(0, 73, roomSizeTexts));
  return s;
}

const ParmSpan& fxDepth() {
  static const ParmSpan s = ParmSpan::options(textSubrange(0, 104, roomSizeTexts));
  return s;
}

// ---- Lists ----

const FxParamsRef& hallParams() { static const FxParamsRef l = build(hall); return l; }
// Each accessor of this form makes its list on the first call and returns the same one from then
// on, so type tables that use an effect more than once can share it. The initialization of a local
// static is also safe when two threads arrive together.
const FxParamsRef& spaceParams() { static const FxParamsRef l = build(space); return l; }
const FxParamsRef& delayLCRParams() { static const FxParamsRef l = build(delayLCR); return l; }
const FxParamsRef& delayLRParams() { static const FxParamsRef l = build(delayLR); return l; }
const FxParamsRef& echoParams() { static const FxParamsRef l = build(echo); return l; }
const FxParamsRef& crossDelayParams() { static const FxParamsRef l = build(crossDelay); return l; }
const FxParamsRef& chorusParams() { static const FxParamsRef l = build(chorus); return l; }
const FxParamsRef& flangerParams() { static const FxParamsRef l = build(flanger); return l; }
const FxParamsRef& symphonicParams() { static const FxParamsRef l = build(symphonic); return l; }
// Returned by value because the added slot and its label depend on the caller, so there is no
// single list to keep. The new slot shows 0 to 127.
FxParamsRef phaserParams(int slot, std::string_view label) { return withSlot(phaser, slot, label); }
const FxParamsRef& ensDetuneParams() { static const FxParamsRef l = build(ensDetune); return l; }
const FxParamsRef& rotarySpParams() { static const FxParamsRef l = build(rotarySp); return l; }
const FxParamsRef& tremoloParams() { static const FxParamsRef l = build(tremolo); return l; }
const FxParamsRef& autoPanParams() { static const FxParamsRef l = build(autoPan); return l; }
const FxParamsRef& autoWahParams() { static const FxParamsRef l = build(autoWah); return l; }
const FxParamsRef& touchWahParams() { static const FxParamsRef l = build(touchWah); return l; }
const FxParamsRef& hmEnhancerParams() { static const FxParamsRef l = build(hmEnhancer); return l; }
const FxParamsRef& noiseGateParams() { static const FxParamsRef l = build(noiseGate); return l; }
const FxParamsRef& compressorParams() { static const FxParamsRef l = build(compressor); return l; }
const FxParamsRef& distortionParams() { static const FxParamsRef l = build(distortion); return l; }
const FxParamsRef& ampSimParams() { static const FxParamsRef l = build(ampSim); return l; }
const FxParamsRef& karaokeParams() { static const FxParamsRef l = build(karaoke); return l; }
const FxParamsRef& insChorusParams() { static const FxParamsRef l = build(insChorus); return l; }
const FxParamsRef& insFlangerParams() { static const FxParamsRef l = build(insFlanger); return l; }
const FxParamsRef& insSymphonicParams() { static const FxParamsRef l = build(insSymphonic); return l; }
// As phaserParams, but on the insert list, where slot 9 is taken too. The free ones are 4 and 11
// to 15.
FxParamsRef insPhaserParams(int slot, std::string_view label) { return withSlot(insPhaser, slot, label); }
const FxParamsRef& pitchChangeParams() { static const FxParamsRef l = build(pitchChange); return l; }
const FxParamsRef& insEnsDetuneParams() { static const FxParamsRef l = build(insEnsDetune); return l; }
const FxParamsRef& insRotarySpParams() { static const FxParamsRef l = build(insRotarySp); return l; }
const FxParamsRef& twoWayRotaryParams() { static const FxParamsRef l = build(twoWayRotary); return l; }
const FxParamsRef& insTremoloParams() { static const FxParamsRef l = build(insTremolo); return l; }
const FxParamsRef& insAutoPanParams() { static const FxParamsRef l = build(insAutoPan); return l; }
const FxParamsRef& ambienceParams() { static const FxParamsRef l = build(ambience); return l; }
const FxParamsRef& autoWahDistParams() { static const FxParamsRef l = build(autoWahDist); return l; }
const FxParamsRef& touchWahDistParams() { static const FxParamsRef l = build(touchWahDist); return l; }
const FxParamsRef& wahDistDelayParams() { static const FxParamsRef l = build(wahDistDelay); return l; }
const FxParamsRef& loFiParams() { static const FxParamsRef l = build(loFi); return l; }
const FxParamsRef& threeBandEQParams() { static const FxParamsRef l = build(threeBandEQ); return l; }
const FxParamsRef& compDistParams() { static const FxParamsRef l = build(compDist); return l; }
const FxParamsRef& compDistDelayParams() { static const FxParamsRef l = build(compDistDelay); return l; }
const FxParamsRef& insDistortionParams() { static const FxParamsRef l = build(insDistortion); return l; }
const FxParamsRef& distDelayParams() { static const FxParamsRef l = build(distDelay); return l; }
const FxParamsRef& insAmpSimParams() { static const FxParamsRef l = build(insAmpSim); return l; }
const FxParamsRef& insDelayLCRParams() { static const FxParamsRef l = build(insDelayLCR); return l; }
const FxParamsRef& insDelayLRParams() { static const FxParamsRef l = build(insDelayLR); return l; }
const FxParamsRef& insEchoParams() { static const FxParamsRef l = build(insEcho); return l; }
const FxParamsRef& insCrossDelayParams() { static const FxParamsRef l = build(insCrossDelay); return l; }
// The early reflection list leaves slot 0 open for this label. The other slots are the same
// whatever the label is.
FxParamsRef earlyRefParams(std::string_view typeLabel) { return withSlot(earlyRef, 0, typeLabel); }

}  // namespace Omberly::FS1R
