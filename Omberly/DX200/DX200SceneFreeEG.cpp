// "Voice Scene" (one of a pattern's two scenes) and "Voice Free EG" (four tracks of 192 curve
// points, each driving one destination). A random command leaves both as they are.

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

// In this table and the next three the position is the stored value, so the order of the texts
// must not change.
constexpr std::string_view triggers[] = {"Free", "MIDI In Notes", "All Notes", "Seq Start"};
constexpr std::string_view loops[] = {"Off", "Forward", "Forward 1/2", "Alternate", "Alternate 1/2"};
constexpr std::string_view bars[] = {"1/2 bar", "1 bar", "3/2 bars", "2 bars", "3 bars", "4 bars", "6 bars", "8 bars"};
constexpr std::string_view destinations[] = {
    "Off",              "Porta Time",       "LFO Speed",       "Mod 1 Harmonic",  "Mod 2 Harmonic",  "Mod 3 Harmonic",
    "Mod All Harmonic", "Mod 1 FM Depth",   "Mod 2 FM Depth",  "Mod 3 FM Depth",  "Mod All FM Depth", "Mod 1 EG Decay",
    "Mod 2 EG Decay",   "Mod 3 EG Decay",   "Mod All EG Decay", "Noise Level",    "Filter Type",     "Filter Cutoff",
    "Filter Reson",     "FEG Attack",       "FEG Decay",       "FEG Sustain",     "FEG Release",     "FEG Depth",
    "AEG Attack",       "AEG Decay",        "AEG Sustain",     "AEG Release",     "FX Param",        "FX Wet Level",
    "Track Pan",        "Track Level",
};
static_assert(std::size(destinations) == 32);

constexpr SpanRecord full = rngRecord(noValue, noValue);
// The offset of -64 puts the middle value, 64, at zero.
constexpr SpanRecord centred = rngRecord(noValue, noValue, -64);

// Byte indexes run from 0 to 27 without a gap, one byte to a parameter. The assertion below checks
// the count of records, not their indexes.
constexpr ParmRecord sceneRecords[] = {
    {.path = {cutoff}, .b = 0, .span = full},
    {.path = {reson}, .b = 1, .span = full},
    {.path = {filter, env, attack}, .b = 2, .span = full},
    {.path = {filter, env, decay}, .b = 3, .span = full},
    {.path = {filter, env, sustain}, .b = 4, .span = full},
    {.path = {filter, env, release}, .b = 5, .span = full},
    {.path = {filter, env, amt}, .b = 6, .span = centred},
    {.path = {filter, type}, .b = 7, .span = optsRecord(filterTypeOptions)},
    {.path = {voice, lfo, speed}, .b = 8, .span = full},
    {.path = {extra, porta, sp::time}, .b = 9, .span = full},
    {.path = {noise, level}, .b = 10, .span = full},
    {.path = {mod, i(0), harmonic}, .b = 11, .span = centred},
    {.path = {mod, i(1), harmonic}, .b = 12, .span = centred},
    {.path = {mod, i(2), harmonic}, .b = 13, .span = centred},
    {.path = {mod, i(0), fm, amt}, .b = 14, .span = centred},
    {.path = {mod, i(1), fm, amt}, .b = 15, .span = centred},
    {.path = {mod, i(2), fm, amt}, .b = 16, .span = centred},
    {.path = {mod, i(0), env, decay}, .b = 17, .span = centred},
    {.path = {mod, i(1), env, decay}, .b = 18, .span = centred},
    {.path = {mod, i(2), env, decay}, .b = 19, .span = centred},
    {.path = {amp, env, attack}, .b = 20, .span = centred},
    {.path = {amp, env, decay}, .b = 21, .span = centred},
    {.path = {amp, env, sustain}, .b = 22, .span = centred},
    {.path = {amp, env, release}, .b = 23, .span = centred},
    {.path = {volume}, .b = 24, .span = full},
    {.path = {pan}, .b = 25, .span = centred},
    {.path = {fx, sp::send}, .b = 26, .span = full},
    {.path = {param}, .b = 27, .span = full},
};
static_assert(std::size(sceneRecords) == 28);

constexpr ParmRecord egSettings[] = {
    {.path = {trigger}, .b = 0, .span = optsRecord(triggers)},
    {.path = {loop, type}, .b = 1, .span = optsRecord(loops)},
    {.path = {length}, .b = 2},  // its texts are formatted at first use
    {.path = {keyTrk}, .b = 3, .span = centred},
};

// Indexes for track 0. The other tracks follow two bytes apart, so track 3 lies at 10 and 11, just
// before the points at 12.
constexpr ParmRecord egTrack[] = {
    {.path = {param}, .b = 4, .span = optsRecord(destinations)},
    {.path = {scene, on}, .b = 5, .span = maxRecord(1)},
};

constexpr int pointCount = 192;
constexpr int pointsStart = 12;
// A point takes two bytes, so a track takes 384.
constexpr int trackBytes = 2 * pointCount;

}  // namespace

const OptionMap& freeEGLengthOptions() {
  static const OptionMap map = [] {
    // The eight bar lengths take the keys 2 to 9, and the seconds carry on from 10. The values 0
    // and 1 have no text.
    OptionMap m = optionList(bars, 2);
    const NumberFormat seconds("%.1f sec");
    // Steps of a tenth of a second: key 10 reads 1.0 and key 79 reads 7.9.
    for (int k = 10; k <= 79; ++k) m.emplace(k, seconds.format(k / 10.0));
    // From here the steps are half a second: key 80 reads 8.0 and key 96 reads 16.0, so the two
    // ranges meet without a jump back.
    for (int k = 80; k <= 96; ++k) m.emplace(k, seconds.format(8 + 0.5 * (k - 80)));
    return m;
  }();
  return map;
}

const Parms& voiceSceneParms() {
  static const Parms list = parmsFromRecords(sceneRecords);
  return list;
}

// Puts the block together in byte order: four settings, four pairs of track settings, then the
// points track by track.
const Parms& voiceFreeEGParms() {
  static const Parms list = [] {
    Parms l = parmsFromRecords(egSettings);
    // Found by path, so the length record must be in the list before this line runs.
    parmAt(l, {length}).span = ParmSpan::options(freeEGLengthOptions());
    l = l << Parms::prefix({trk}, Repeat{.count = 4, .bx = 2}, parmsFromRecords(egTrack));
    // A point's byte index is written in address form, like every index of the block.
    const ParmSpan pointSpan = ParmSpan::max(255);
    // Makes room for the 768 points at once, which spares the list from growing again and again in
    // the loop.
    l.reserve(l.size() + 4 * pointCount);
    for (int t = 0; t < 4; ++t) {
      for (int p = 0; p < pointCount; ++p) {
        // The plain offset is worked out first and converted last. Point 3 of track 1 lies at 12 +
        // 384 + 6 = 402.
        const auto index = static_cast<int>(VelkorAddress::fromInt(pointsStart + trackBytes * t + 2 * p).value);
        // The pair 0, 2 marks a value of two bytes. An edit of a point is therefore sent as two
        // seven-bit parts, and the highest value, 255, goes out as 1 and 127.
        l.push_back(Parm::make(std::nullopt, {trk, i(t), data, i(p)}, index, std::nullopt, std::nullopt, {{0, 2}}, std::nullopt, pointSpan));
      }
    }
    return l;
  }();
  return list;
}

const Werk& voiceSceneWerk() {
  // The size must match the 28 scene records above.
  static const Werk werk{"Voice Scene", voiceSceneParms, 28, VelkorAddress(0x100300), noRandomize, Werk::Model::synth};
  return werk;
}

const Werk& voiceFreeEGWerk() {
  // The size comes to 12 + 4 * 384 = 1548 bytes, the end of the last track's points.
  static const Werk werk{"Voice Free EG", voiceFreeEGParms, pointsStart + 4 * trackBytes, VelkorAddress(0x100200), noRandomize,
                         Werk::Model::synth};
  return werk;
}

const SingleTrussRef& voiceSceneTruss() {
  static const SingleTrussRef truss = voiceSceneWerk().truss();
  return truss;
}

const SingleTrussRef& voiceFreeEGTruss() {
  static const SingleTrussRef truss = voiceFreeEGWerk().truss();
  return truss;
}

}  // namespace Omberly::DX200
