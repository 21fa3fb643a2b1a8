#pragma once

// The FS1R's descriptions that its performance, its module and the application use. Every
// value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. An effect list's entries are defined in FS1RFx.h.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct ParmSpan;
}  // namespace zv

namespace Omberly::FS1R {

using OptionMap = std::map<int, std::string>;

/// Text k at key k, counting from 0. Callers keep the map in a static of their own.
OptionMap optionList(std::span<const std::string_view> texts);
OptionMap optionList(const std::vector<std::string>& texts);

// ---- Effects ----
//
// A performance has three effect blocks, each a type and sixteen slots. The type decides what
// each slot means: its list maps the slots in use to a label and a span; slots it does not
// name are unused by that type.

struct FxParam;
using FxParams = std::map<int, FxParam>;
using FxParamsRef = std::shared_ptr<const FxParams>;
/// One list per type number; several types hold the same list.
using FxTypeTable = std::vector<FxParamsRef>;

/// The type names: reverb 0-16, variation 0-28, insertion 0-40.
const OptionMap& reverbTypeOptions();
const OptionMap& variationTypeOptions();
const OptionMap& insertTypeOptions();

const FxTypeTable& reverbTypeParams();
const FxTypeTable& variationTypeParams();
const FxTypeTable& insertTypeParams();
/// The list of a type, or null for a type the table has no list for: a type byte read from a
/// file may hold anything up to 127.
FxParamsRef typeParams(const FxTypeTable& table, int type);

// The lists.
const FxParamsRef& hallParams();
const FxParamsRef& spaceParams();
const FxParamsRef& delayLCRParams();
const FxParamsRef& delayLRParams();
const FxParamsRef& echoParams();
const FxParamsRef& crossDelayParams();
const FxParamsRef& chorusParams();
const FxParamsRef& flangerParams();
const FxParamsRef& symphonicParams();
/// The two phasers differ in one slot: its number and label are the arguments.
FxParamsRef phaserParams(int slot, std::string_view label);
const FxParamsRef& ensDetuneParams();
const FxParamsRef& rotarySpParams();
const FxParamsRef& tremoloParams();
const FxParamsRef& autoPanParams();
const FxParamsRef& autoWahParams();
const FxParamsRef& touchWahParams();
const FxParamsRef& hmEnhancerParams();
const FxParamsRef& noiseGateParams();
const FxParamsRef& compressorParams();
const FxParamsRef& distortionParams();
const FxParamsRef& ampSimParams();
const FxParamsRef& karaokeParams();
const FxParamsRef& insChorusParams();
const FxParamsRef& insFlangerParams();
const FxParamsRef& insSymphonicParams();
FxParamsRef insPhaserParams(int slot, std::string_view label);
const FxParamsRef& pitchChangeParams();
const FxParamsRef& insEnsDetuneParams();
const FxParamsRef& insRotarySpParams();
const FxParamsRef& twoWayRotaryParams();
const FxParamsRef& insTremoloParams();
const FxParamsRef& insAutoPanParams();
const FxParamsRef& ambienceParams();
const FxParamsRef& autoWahDistParams();
const FxParamsRef& touchWahDistParams();
const FxParamsRef& wahDistDelayParams();
const FxParamsRef& loFiParams();
const FxParamsRef& threeBandEQParams();
const FxParamsRef& compDistParams();
const FxParamsRef& compDistDelayParams();
const FxParamsRef& insDistortionParams();
const FxParamsRef& distDelayParams();
const FxParamsRef& insAmpSimParams();
const FxParamsRef& insDelayLCRParams();
const FxParamsRef& insDelayLRParams();
const FxParamsRef& insEchoParams();
const FxParamsRef& insCrossDelayParams();
/// Early reflections and gate reverbs: slot 0 is labelled by the argument.
FxParamsRef earlyRefParams(std::string_view typeLabel);

/// The entries many lists share, each built once.
const std::vector<FxParam>& fxTemplates();

// The value displays. Each is built once; every list holds the same span, so the large delay
// maps exist once in the process.
const zv::ParmSpan& fxFeedback();  // 1-127 shown -63...+63
const zv::ParmSpan& fxEQGain();    // 52-76 shown -12...+12
const zv::ParmSpan& fxRevTime();
const zv::ParmSpan& fxDelay200();
const zv::ParmSpan& fxDelay400();
const zv::ParmSpan& fxDelay99();
const zv::ParmSpan& fxDamp();
const zv::ParmSpan& fxQ();
const zv::ParmSpan& fxDelay1365();
const zv::ParmSpan& fxDelay682();
const zv::ParmSpan& fxERRev();
const zv::ParmSpan& fxFreqHPF();
const zv::ParmSpan& fxFreqLPF();
const zv::ParmSpan& fxFreqEQLow();
const zv::ParmSpan& fxFreqEQHigh();
const zv::ParmSpan& fxFreqMid();
const zv::ParmSpan& fxWidth();
const zv::ParmSpan& fxHeight();
const zv::ParmSpan& fxDepth();

/// The Q of the performance's EQ bands: 1-120 shown "0.1" ... "12.0".
const OptionMap& eqQOptions();

/// The 61 filter frequency texts ("thru", "22" ... "18.0k", "thru") and the 105 room sizes.
std::span<const std::string_view> fxFreqTexts();
std::span<const std::string_view> fxRoomSizeTexts();
/// Keys first...last with the table's texts at those indexes: the keys stay the table's, so
/// a control's range is the cut's. A cut past the table is a broken description and stops
/// the program.
OptionMap textSubrange(int first, int last, std::span<const std::string_view> table);

}  // namespace Omberly::FS1R
