// The FS1R effect types: their names and the list each type gives its sixteen slots.

#include <string>
#include <string_view>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RFx.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FS1R {
namespace {

// The blocks name some types differently ("Cross Delay" and "CrossDelay"): the instrument's
// own texts, kept as they are.
constexpr std::string_view reverbNames[] = {
    "None",    "Hall 1", "Hall 2",     "Room 1", "Room 2",   "Room 3",    "Stage 1", "Stage 2", "Plate",
    "White Room", "Tunnel", "Basement", "Canyon", "Delay LCR", "Delay L,R", "Echo",    "Cross Delay",
};
// A text's place is its type number: "Hall" is 25 here, while reverbNames has "Hall 1" at 1.
// Inserting or moving a text renumbers those after it and unpairs them from variationTypeParams.
constexpr std::string_view variationNames[] = {
    "None",       "Chorus",    "Celeste",    "Flanger",  "Symphonic",   "Phaser 1",   "Phaser 2",  "Ens Detune",
    "Rotary Sp",  "Tremolo",   "Auto Pan",   "Auto Wah", "Touch Wah",   "3-Band EQ",  "HM Enhancer", "Noise Gate",
    "Compressor", "Distortion", "Overdrive", "Amp Sim",  "Delay LCR",   "Delay L,R",  "Echo",      "Cross Delay",
    "Karaoke",    "Hall",      "Room",       "Stage",    "Plate",
};
// Number 0 reads "Thru" in this block, but insertTypeParams gives it the same empty list that
// "None" gets in the other two.
constexpr std::string_view insertNames[] = {
    "Thru",       "Chorus",     "Celeste",    "Flanger",    "Symphonic",  "Phaser 1",   "Phaser 2",   "Pitch Chng", "Ens Detune",
    "Rotary Sp",  "2 Way Rotary", "Tremolo",  "Auto Pan",   "Ambience",   "A-Wah+Dist", "A-Wah+Odrv", "T-Wah+Dist", "T-Wah+Odrv",
    "Wah+DS+Dly", "Wah+OD+Dly", "Lo-Fi",      "3-Band EQ",  "HM Enhncr",  "Noise Gate", "Compressor", "Comp+Dist",  "Cmp+DS+Dly",
    "Cmp+OD+Dly", "Distortion", "Dist+Dly",   "Overdrive",  "Ovdrv+Dly",  "Amp Sim",    "Delay LCR",  "Delay L,R",  "Echo",
    "CrossDelay", "ER 1",       "ER 2",       "Gate Rev",   "Revrs Gate",
};
// Catches a text lost or doubled in an edit. It counts the names only, so the three parameter
// tables below have to be kept at 17, 29 and 41 entries, in the same order, by hand.
static_assert(std::size(reverbNames) == 17 && std::size(variationNames) == 29 && std::size(insertNames) == 41);

// An empty list rather than a null pointer, so that a known type without parameters can be told
// from the null typeParams returns for an unknown number.
const FxParamsRef& none() {
  static const FxParamsRef list = std::make_shared<const FxParams>();
  return list;
}

}  // namespace

// Keys each text by its index, so reverbNames yields 0 for "None" up to 16 for "Cross Delay". Keys
// arrive in ascending order, which makes the end of the map the right hint for every insertion. No
// texts give an empty map.
OptionMap optionList(std::span<const std::string_view> texts) {
  OptionMap map;
  for (std::size_t k = 0; k < texts.size(); ++k) map.emplace_hint(map.end(), static_cast<int>(k), std::string(texts[k]));
  return map;
}

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The other accessors here work the same way.
const OptionMap& reverbTypeOptions() {
  static const OptionMap map = optionList(reverbNames);
  return map;
}

const OptionMap& variationTypeOptions() {
  static const OptionMap map = optionList(variationNames);
  return map;
}

const OptionMap& insertTypeOptions() {
  static const OptionMap map = optionList(insertNames);
  return map;
}

// Indexed by the same number as reverbNames: 1 to 8, "Hall 1" to "Plate", share one list, and 9 to
// 12, "White Room" to "Canyon", share another.
const FxTypeTable& reverbTypeParams() {
  static const FxTypeTable table = [] {
    const auto& hall = hallParams();
    const auto& space = spaceParams();
    return FxTypeTable{none(), hall,  hall,  hall,  hall,  hall,  hall,  hall,  hall,
                       space,  space, space, space, delayLCRParams(), delayLRParams(), echoParams(), crossDelayParams()};
  }();
  return table;
}

// The delay, echo and hall lists are the ones the reverb block uses, so a change to one of them
// shows in both blocks. Here the hall list serves 25 to 28, "Hall" to "Plate".
const FxTypeTable& variationTypeParams() {
  static const FxTypeTable table = [] {
    const auto& hall = hallParams();
    const auto& chorus = chorusParams();
    const auto& dist = distortionParams();
    return FxTypeTable{
        none(),           chorus,           chorus,          flangerParams(),     symphonicParams(),
        phaserParams(11, "Diffuse"),        phaserParams(12, "LFO Phase"),        ensDetuneParams(), rotarySpParams(),
        tremoloParams(),  autoPanParams(),  autoWahParams(), touchWahParams(),    threeBandEQParams(),
        hmEnhancerParams(), noiseGateParams(), compressorParams(), dist,          dist,
        ampSimParams(),   delayLCRParams(), delayLRParams(), echoParams(),        crossDelayParams(),
        karaokeParams(),  hall,             hall,            hall,                hall,
    };
  }();
  return table;
}

// Many types have an insert version of their list, but the EQ, enhancer, noise gate and compressor
// come from the same functions as in the variation block. Distortion and overdrive twins share a
// list: 28 and 30 take dist, 29 and 31 distDelay.
const FxTypeTable& insertTypeParams() {
  static const FxTypeTable table = [] {
    const auto& chorus = insChorusParams();
    const auto& awDist = autoWahDistParams();
    const auto& twDist = touchWahDistParams();
    const auto& wahDelay = wahDistDelayParams();
    const auto& cmpDelay = compDistDelayParams();
    const auto& dist = insDistortionParams();
    const auto& distDelay = distDelayParams();
    const auto early = earlyRefParams("Early Type");
    const auto gate = earlyRefParams("Gate Type");
    return FxTypeTable{
        none(),          chorus,           chorus,           insFlangerParams(),    insSymphonicParams(),
        insPhaserParams(11, "Diffuse"),    insPhaserParams(12, "LFO Phase"),        pitchChangeParams(), insEnsDetuneParams(),
        insRotarySpParams(), twoWayRotaryParams(), insTremoloParams(), insAutoPanParams(), ambienceParams(),
        awDist,          awDist,           twDist,           twDist,                wahDelay,
        wahDelay,        loFiParams(),     threeBandEQParams(), hmEnhancerParams(), noiseGateParams(),
        compressorParams(), compDistParams(), cmpDelay,      cmpDelay,              dist,
        distDelay,       dist,             distDelay,        insAmpSimParams(),     insDelayLCRParams(),
        insDelayLRParams(), insEchoParams(), insCrossDelayParams(), early,          early,
        gate,            gate,
    };
  }();
  return table;
}

// Takes any number, so a type byte can be passed unchecked, but the caller must test for null.
// With the reverb table, 16 gives the cross delay list, while 17 and -1 give null.
FxParamsRef typeParams(const FxTypeTable& table, int type) {
  if (type < 0 || static_cast<std::size_t>(type) >= table.size()) return nullptr;
  return table[static_cast<std::size_t>(type)];
}

}  // namespace Omberly::FS1R
