// The three effect blocks every XV voice, rhythm set and performance carries: the family's base
// lists, the menus they offer, the builders and randomizers, and the XV-5080's four-output
// variants.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/Rsrc.h"
#include "Velkor/XV/XV.h"
#include "Velkor/XV/XVFX.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {
namespace {

using namespace zv;
using namespace zv::sp;

// A type-dependent slot: four nibbles, most significant first, wherever the slot lands.
constexpr auto slotNibbles = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0));
constexpr ParmRecord slotRecord[] = {{.b = 0, .span = rngRecord(12768, 52768, -32768), .pack = velRelSplitRecord(slotNibbles)}};

constexpr std::string_view twoOuts[] = {"A", "B"};
constexpr std::string_view fourOuts[] = {"A", "B", "C", "D"};
constexpr std::string_view chorusTypes[] = {"Off", "Chorus", "Delay", "GM2 Chorus"};
constexpr std::string_view chorusOutSelects[] = {"Main", "Reverb", "Main+Rev"};
constexpr std::string_view reverbTypes[] = {"Off", "Reverb", "SRV Room", "SRV Hall", "SRV Plate", "GM2 Reverb"};

/// `count` slots from byte `first`, four bytes apart.
Parms slots(int first, int count) {
  return Parms::prefix({param}, count, VelkorAddress(4), Parms::offset(VelkorAddress(first), parmsFromRecords(slotRecord)));
}

Parm byteParm(SynthPath path, int b, ParmSpan span = ParmSpan::rng()) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

ParmSpan textSpan(std::span<const std::string_view> list) { return ParmSpan::opts(std::vector<std::string>(list.begin(), list.end())); }

int between(int lo, int hi) { return lo + static_cast<int>(randomUniform(static_cast<std::uint32_t>(hi - lo + 1))); }

SingleWerkRef sharedWerk(VelkorSinglePatchTrussWerk werk) { return std::make_shared<const VelkorSinglePatchTrussWerk>(std::move(werk)); }

}  // namespace

// ---- Menus ----

const OptionMap& xvFXCtrlSourceOptions() {
  static const OptionMap map = [] {
    OptionMap out{{0, "Off"}, {96, "Bend"}, {97, "Aftertouch"}, {98, "System 1"}, {99, "System 2"}, {100, "System 3"}, {101, "System 4"}};
    // CC 32 is the bank select's low byte, never a controller.
    for (int cc = 1; cc <= 95; ++cc) {
      if (cc != 32) out.emplace(cc, "CC " + std::to_string(cc));
    }
    return out;
  }();
  return map;
}

const OptionMap& xvFXCtrlAssignOptions() {
  static const OptionMap map = [] {
    OptionMap out{{0, "Off"}};
    for (int n = 1; n <= 16; ++n) out.emplace(n, std::to_string(n));
    return out;
  }();
  return map;
}

const OptionMap& xvFXOutOptions() {
  static const OptionMap map = ParmSpan::makeOptions(std::vector<std::string>(std::begin(fourOuts), std::end(fourOuts)));
  return map;
}

const std::set<int>& xvMFXBCTypes() {
  static const std::set<int> types = [] {
    std::set<int> out;
    for (const auto& [lo, hi] : {std::pair{0, 23}, {26, 41}, {44, 45}, {52, 58}, {62, 63}}) {
      for (int t = lo; t <= hi; ++t) out.insert(t);
    }
    return out;
  }();
  return types;
}

const OptionMap& xvMFXTypeOptions() {
  static const OptionMap map = [] {
    OptionMap out;
    for (int t = 0; t < static_cast<int>(FX::all().size()); ++t) out.emplace(t, FX::numberedName(t));
    return out;
  }();
  return map;
}

const OptionMap& xvMFXATypeOptions() {
  static const OptionMap map = [] {
    OptionMap out = xvMFXTypeOptions();
    for (const int t : xvMFXBCTypes()) out.at(t) += " \u2662";
    return out;
  }();
  return map;
}

const OptionMap& xvMFXBCTypeOptions() {
  static const OptionMap map = [] {
    OptionMap out;
    for (const int t : xvMFXBCTypes()) out.emplace(t, xvMFXTypeOptions().at(t));
    return out;
  }();
  return map;
}

// ---- Builders ----

VelkorSinglePatchTrussWerk xvEffectBlockWerk(const Parms& parms, int size, int start, const std::string& name,
                                             std::function<SynthPathInts()> randomize) {
  return sysexWerk().singlePatchWerk(
      name, parms, {.size = VelkorAddress(size), .start = VelkorAddress(start), .randomize = std::move(randomize)});
}

namespace {

/// The types a block's list offers below `limit`: a model with fewer types than the tables
/// has no others to draw.
std::vector<int> offeredTypes(const Parms& parms, int limit) {
  std::vector<int> out;
  const auto all = parms.parms();
  const auto found = all.find(SynthPath{type});
  if (found == all.end()) return out;
  const ParmSpan& span = found->second.span;
  if (span.isOptions()) {
    for (const auto& [t, name] : span.options()) {
      if (t >= 0 && t < limit) out.push_back(t);
    }
  } else {
    const IntRange range = span.range();
    for (int t = std::max(range.lo, 0); t <= range.hi && t < limit; ++t) out.push_back(t);
  }
  return out;
}

/// The fixed values, a type the block offers and, for each slot the type uses, a value its
/// span holds: the block's own generic span would give the type's controls values they cannot
/// show.
SynthPathInts typedBlockRandomize(const std::vector<int>& types, const std::vector<FXParams>& table) {
  SynthPathInts values = xvChorusReverbRandomize();
  if (types.empty()) return values;
  const int t = types[randomUniform(static_cast<std::uint32_t>(types.size()))];
  values.set({type}, t);
  for (const auto& [slot, p] : table.at(static_cast<std::size_t>(t))) values.set({param, i(slot)}, p.span.randomize());
  return values;
}

}  // namespace

SingleWerkRef xvFXWerk(const Parms& parms) { return xvFXWerk(parms, offeredTypes(parms, 64)); }

SingleWerkRef xvFXWerk(const Parms& parms, std::vector<int> types) {
  // Alone, a new block passes the sound through untouched; its blank bytes would set every
  // control depth and effect value at the far end of its span.
  return sharedWerk(sysexWerk().singlePatchWerk("FX", parms,
                                                {.size = VelkorAddress(0x0111),
                                                 .start = VelkorAddress(0x0200),
                                                 .initURL = Rsrc::syx("xv-fx"),
                                                 .randomize = [types = std::move(types)] { return xvMFXRandomize(types); }}));
}

SingleWerkRef xvChorusWerk(const Parms& parms) {
  const auto types = offeredTypes(parms, static_cast<int>(xvChorusTypeParams().size()));
  return sharedWerk(xvEffectBlockWerk(parms, 0x34, 0x0400, "Chorus", [types] { return typedBlockRandomize(types, xvChorusTypeParams()); }));
}

SingleWerkRef xvReverbWerk(const Parms& parms) {
  const auto types = offeredTypes(parms, static_cast<int>(xvReverbTypeParams().size()));
  return sharedWerk(xvEffectBlockWerk(parms, 0x53, 0x0600, "Reverb", [types] { return typedBlockRandomize(types, xvReverbTypeParams()); }));
}

// ---- Randomizers ----

SynthPathInts xvMFXRandomize(const std::vector<int>& types) {
  // The first 64 types are the ones every model from the XV-3080 up offers; a model with fewer
  // draws among its own.
  if (types.empty()) return {};
  const int t = types[randomUniform(static_cast<std::uint32_t>(types.size()))];
  SynthPathInts values;
  values.set({out}, 0);
  values.set({type}, t);
  values.set({dry}, between(64, 127));
  values.set({chorus}, between(64, 127));
  values.set({reverb}, between(64, 127));
  const FX& fx = FX::all().at(static_cast<std::size_t>(t));
  for (int k = 0; k < 4; ++k) {
    values.set({ctrl, i(k), amt}, 64);
    // A control moves one of what the type lets a controller move ("Off" or one of its
    // destinations), never a destination the type does not have.
    values.set({ctrl, i(k), assign}, between(0, static_cast<int>(fx.dests.size())));
  }
  // A slot the type leaves undefined keeps the block's own random value.
  for (const auto& [slot, p] : fx.params) {
    const IntRange range = p.span.range();
    values.set({param, i(slot)}, between(range.lo, range.hi));
  }
  return values;
}

SynthPathInts xvChorusReverbRandomize() { return SynthPathInts{{{level}, 127}, {{out, assign}, 0}}; }

// ---- The XV-5080's four outputs ----

Parms xv5080EffectParms(const Parms& base) { return base << Parms{byteParm({out, assign}, 0x02, ParmSpan::options(xvFXOutOptions()))}; }

const Parms& xv5080FXParms() {
  static const Parms list = XV5050::fxParms() << Parms{byteParm({out}, 0x04, ParmSpan::options(xvFXOutOptions()))};
  return list;
}

const Parms& xv5080ChorusParms() {
  static const Parms list = xv5080EffectParms(XV5050::chorusParms());
  return list;
}

const Parms& xv5080ReverbParms() {
  static const Parms list = xv5080EffectParms(XV5050::reverbParms());
  return list;
}

const SingleWerkRef& xv5080FXWerk() {
  static const SingleWerkRef werk = xvFXWerk(xv5080FXParms());
  return werk;
}

const SingleWerkRef& xv5080ChorusWerk() {
  static const SingleWerkRef werk = xvChorusWerk(xv5080ChorusParms());
  return werk;
}

const SingleWerkRef& xv5080ReverbWerk() {
  static const SingleWerkRef werk = xvReverbWerk(xv5080ReverbParms());
  return werk;
}

}  // namespace Velkor::XV

// ---- The family's lists, on which every model builds ----

namespace Velkor {

using namespace zv;
using namespace zv::sp;

const Parms& XV5050::fxParms() {
  static const Parms list = [] {
    Parms head{
        XV::byteParm({type}, 0x00, ParmSpan::options(XV::xvMFXTypeOptions())),
        XV::byteParm({dry}, 0x01),
        XV::byteParm({chorus}, 0x02),
        XV::byteParm({reverb}, 0x03),
        XV::byteParm({out}, 0x04, XV::textSpan(XV::twoOuts)),
    };
    const Parms ctrlPair{
        XV::byteParm({src}, 0x05, ParmSpan::options(XV::xvFXCtrlSourceOptions())),
        XV::byteParm({amt}, 0x06, ParmSpan::rng(IntRange{1, 127}, -64)),
    };
    const Parms ctrlAssign{XV::byteParm({assign}, 0x0D, ParmSpan::options(XV::xvFXCtrlAssignOptions()))};
    return std::move(head) << Parms::prefix({ctrl}, 4, VelkorAddress(2), ctrlPair)
                           << Parms::prefix({ctrl}, 4, VelkorAddress(1), ctrlAssign) << XV::slots(0x11, 32);
  }();
  return list;
}

const Parms& XV5050::chorusParms() {
  static const Parms list = Parms{
                                XV::byteParm({type}, 0x00, XV::textSpan(XV::chorusTypes)),
                                XV::byteParm({level}, 0x01),
                                XV::byteParm({out, assign}, 0x02, XV::textSpan(XV::twoOuts)),
                                XV::byteParm({out, sp::select}, 0x03, XV::textSpan(XV::chorusOutSelects)),
                            } <<
                            XV::slots(0x04, 12);
  return list;
}

const XV::SingleWerkRef& XV5050::fxWerk() {
  static const XV::SingleWerkRef werk = XV::xvFXWerk(fxParms());
  return werk;
}

const XV::SingleWerkRef& XV5050::fxBCWerk() {
  static const XV::SingleWerkRef werk = XV::xvFXWerk(fxParms(), {XV::xvMFXBCTypes().begin(), XV::xvMFXBCTypes().end()});
  return werk;
}

const XV::SingleWerkRef& XV5050::chorusWerk() {
  static const XV::SingleWerkRef werk = XV::xvChorusWerk(chorusParms());
  return werk;
}

const XV::SingleWerkRef& XV5050::reverbWerk() {
  static const XV::SingleWerkRef werk = XV::xvReverbWerk(reverbParms());
  return werk;
}

const Parms& XV5050::reverbParms() {
  static const Parms list = Parms{
                                XV::byteParm({type}, 0x00, XV::textSpan(XV::reverbTypes)),
                                XV::byteParm({level}, 0x01),
                                XV::byteParm({out, assign}, 0x02, XV::textSpan(XV::twoOuts)),
                            } <<
                            XV::slots(0x03, 20);
  return list;
}

}  // namespace Velkor
