// "Voice Common 1" (distortion, equaliser, filter, noise, modulators, amplitude envelope) and
// "Voice Common 2" (modulator select, scene, tempo, swing).

#include <array>
#include <string_view>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Omberly::DX200 {
namespace {

using namespace zv;
using namespace zv::sp;

// One table of labels serves three parameters, each taking a slice by position. Inserting or
// removing an entry shifts the slices behind it.
constexpr std::string_view freqTexts[] = {
    "0",    "0",    "0",    "0",    "32",   "39",   "46",   "53",   "60",   "67",   "74",   "81",   "88",   "95",   "100",  "115",
    "125",  "140",  "190",  "240",  "290",  "340",  "390",  "440",  "490",  "540",  "590",  "640",  "690",  "740",  "790",  "840",
    "890",  "940",  "1000", "1175", "1350", "1525", "1700", "1875", "2000", "2350", "2700", "3050", "3400", "3750", "4100", "4450",
    "5000", "5750", "6500", "7250", "8000", "8750", "10k",  "12k",  "14k",  "16k",  "18k",  "20k",  "Thru",
};
// The slices below rely on this count: the distortion cutoff starts at 34 and takes 27 entries,
// which ends exactly at 61.
static_assert(std::size(freqTexts) == 61);

// From "1000" at position 34 to "Thru" at 60.
constexpr std::span<const std::string_view> distCutoffOptions = std::span(freqTexts).subspan(34, 27);
// From "32" at position 4 to "2000" at 40, which passes over the four "0" entries at the front.
constexpr std::span<const std::string_view> eqLoFreqOptions = std::span(freqTexts).subspan(4, 37);
// From "100" at position 14 to "10k" at 54.
constexpr std::span<const std::string_view> eqMidFreqOptions = std::span(freqTexts).subspan(14, 41);

constexpr std::string_view noiseTypeOptions[] = {
    "White",         "Pink",          "Up Slow",       "Up Mid",        "Up High",     "Down Slow",   "Down Mid",    "Down High",
    "Pitch Scale 1", "Pitch Scale 2", "Pitch Scale 3", "Pitch Scale 4", "Variation 1", "Variation 2", "Variation 3", "Variation 4",
};
constexpr std::string_view distTypes[] = {"Off", "Stack", "Combo", "Tube"};

constexpr SpanRecord voiceFullRange = rngRecord(noValue, noValue);
constexpr SpanRecord voiceCentred = rngRecord(noValue, noValue, -64);
// Stored 52 to 76 with 64 as the zero point, so the ends stand for 52 - 64 = -12 and 76 - 64 =
// +12.
constexpr SpanRecord gainSpan = rngRecord(52, 76, -64);
// Key 0 with value 2 makes packValue and unpackValue treat the parameter as two 7-bit bytes. Tempo
// needs this, since 300 does not fit in one.
constexpr std::pair<int, int> twoBytes[] = {{0, 2}};

// Each b is the parameter's offset in the 41-byte body. Offsets 11 and 24 have no entry, so
// packing a value never writes those two bytes.
constexpr ParmRecord common1[] = {
    {.path = {dist, on}, .b = 0, .span = maxRecord(1)},
    {.path = {dist, drive}, .b = 1, .span = maxRecord(64)},
    {.path = {dist, type}, .b = 2, .span = optsRecord(distTypes)},
    {.path = {dist, cutoff}, .b = 3, .span = optsRecord(distCutoffOptions)},
    {.path = {dist, level}, .b = 4, .span = maxRecord(100)},
    {.path = {dist, amt}, .b = 5, .span = voiceFullRange},
    {.path = {eq, lo, freq}, .b = 6, .span = optsRecord(eqLoFreqOptions)},
    {.path = {eq, lo, gain}, .b = 7, .span = gainSpan},
    {.path = {eq, mid, freq}, .b = 8, .span = optsRecord(eqMidFreqOptions)},
    {.path = {eq, mid, gain}, .b = 9, .span = gainSpan},
    {.path = {eq, mid, q}, .b = 10},  // its texts are formatted at first use
    {.path = {cutoff}, .b = 12, .span = voiceFullRange},
    {.path = {reson}, .b = 13, .span = maxRecord(116, -16)},
    {.path = {filter, type}, .b = 14, .span = optsRecord(filterTypeOptions)},
    {.path = {filter, cutoff, scale, amt}, .b = 15, .span = voiceCentred},
    {.path = {filter, cutoff, mod, amt}, .b = 16, .span = maxRecord(99)},
    {.path = {filter, gain}, .b = 17, .span = gainSpan},
    {.path = {filter, env, attack}, .b = 18, .span = voiceFullRange},
    {.path = {filter, env, decay}, .b = 19, .span = voiceFullRange},
    {.path = {filter, env, sustain}, .b = 20, .span = voiceFullRange},
    {.path = {filter, env, release}, .b = 21, .span = voiceFullRange},
    {.path = {filter, env, amt}, .b = 22, .span = voiceCentred},
    {.path = {filter, env, velo}, .b = 23, .span = voiceCentred},
    {.path = {noise, type}, .b = 25, .span = optsRecord(noiseTypeOptions)},
    {.path = {voice, level}, .b = 26, .span = voiceFullRange},
    {.path = {noise, level}, .b = 27, .span = voiceFullRange},
    {.path = {mod, i(0), harmonic}, .b = 28, .span = voiceCentred},
    {.path = {mod, i(1), harmonic}, .b = 29, .span = voiceCentred},
    {.path = {mod, i(2), harmonic}, .b = 30, .span = voiceCentred},
    {.path = {mod, i(0), fm, amt}, .b = 31, .span = voiceCentred},
    {.path = {mod, i(1), fm, amt}, .b = 32, .span = voiceCentred},
    {.path = {mod, i(2), fm, amt}, .b = 33, .span = voiceCentred},
    {.path = {mod, i(0), env, decay}, .b = 34, .span = voiceCentred},
    {.path = {mod, i(1), env, decay}, .b = 35, .span = voiceCentred},
    {.path = {mod, i(2), env, decay}, .b = 36, .span = voiceCentred},
    {.path = {amp, env, attack}, .b = 37, .span = voiceCentred},
    {.path = {amp, env, decay}, .b = 38, .span = voiceCentred},
    {.path = {amp, env, sustain}, .b = 39, .span = voiceCentred},
    {.path = {amp, env, release}, .b = 40, .span = voiceCentred},
};
// Offsets 0 to 40 without 11 and 24 leave 39 entries.
static_assert(std::size(common1) == 39);

// Tempo fills bytes 2 and 3, so swing follows at 4 and the block is five bytes long.
constexpr ParmRecord common2[] = {
    {.path = {mod, sp::select}, .b = 0, .span = voiceFullRange},
    {.path = {scene}, .b = 1, .span = voiceFullRange},
    {.path = {tempo}, .b = 2, .span = rngRecord(20, 300), .extra = twoBytes},
    {.path = {swing}, .b = 4, .span = rngRecord(50, 83)},
};

}  // namespace

// Value k is shown as (k + 10) / 10: 0 reads "1.0", 5 reads "1.5" and 110 reads "12.0".
const OptionMap& eqMidQOptions() {
  static const OptionMap map = [] {
    const NumberFormat oneDecimal("%.1f");
    OptionMap m;
    for (int k = 0; k <= 110; ++k) m.emplace(k, oneDecimal.format((k + 10) / 10.0));
    return m;
  }();
  return map;
}

const Parms& voiceCommon1Parms() {
  static const Parms list = [] {
    Parms l = parmsFromRecords(common1);
    // The record for this path carries no span, so it is filled in here before the list becomes
    // const and shared. Renaming the path in the table alone would make parmAt stop with a fatal
    // error on first use.
    parmAt(l, {eq, mid, q}).span = ParmSpan::options(eqMidQOptions());
    return l;
  }();
  return list;
}

const Parms& voiceCommon2Parms() {
  static const Parms list = parmsFromRecords(common2);
  return list;
}

// Starts from a random value for every parameter, then overwrites those that could leave the voice
// silent or extreme. The order matters: the fixed values must come after the random ones, and the
// filter type must be drawn before the branches read it.
Values voiceCommon1Randomize() {
  Values v = randomValues(voiceCommon1Parms());
  v.set({voice, level}, 127);
  v.set({filter, gain}, randomIn(60, 65));
  // 64 is the zero point of the gain span, so both equaliser bands stay flat.
  v.set({eq, lo, gain}, 64);
  v.set({eq, mid, gain}, 64);
  for (auto stage : {attack, decay, sustain, release}) v.set({amp, env, stage}, 64);
  // Low-pass voices open up and sweep down; a high-pass stays low; band filters stay near
  // the centre of their sweep.
  const auto chosen = v[{filter, type}];
  // Types 0 to 2 take this branch, and so does a missing type.
  if (!chosen || *chosen < 3) {
    v.set({cutoff}, randomIn(25, 127));
    v.set({filter, env, amt}, randomIn(56, 127));
  } else if (*chosen == 4) {
    v.set({cutoff}, randomIn(0, 90));
    v.set({filter, env, amt}, randomIn(0, 110));
  } else {
    // Type 3 and those above 4 end here. The amount stays within 10 of the centre 64, and the
    // cutoff keeps the value randomValues drew for it.
    v.set({filter, env, amt}, randomIn(54, 74));
  }
  return v;
}

// Tempo may be 20 to 300, but a random one is held to 60 to 150. Modulator select, scene and swing
// keep their random values.
Values voiceCommon2Randomize() {
  Values v = randomValues(voiceCommon2Parms());
  v.set({tempo}, randomIn(60, 150));
  return v;
}

// 41 is the highest offset in the table, 40, plus one. truss() takes the length of the received
// body from it, so a parameter added past the end needs a larger size here.
const Werk& voiceCommon1Werk() {
  static const Werk werk{"Voice Common 1", voiceCommon1Parms, 41, VelkorAddress(0x100000), voiceCommon1Randomize, Werk::Model::synth};
  return werk;
}

// Five bytes: the last parameter, swing, is at offset 4.
const Werk& voiceCommon2Werk() {
  static const Werk werk{"Voice Common 2", voiceCommon2Parms, 5, VelkorAddress(0x100100), voiceCommon2Randomize, Werk::Model::synth};
  return werk;
}

// Werk::truss() builds a new object on each call; the static keeps one for all callers.
const SingleTrussRef& voiceCommon1Truss() {
  static const SingleTrussRef truss = voiceCommon1Werk().truss();
  return truss;
}

const SingleTrussRef& voiceCommon2Truss() {
  static const SingleTrussRef truss = voiceCommon2Werk().truss();
  return truss;
}

}  // namespace Omberly::DX200
