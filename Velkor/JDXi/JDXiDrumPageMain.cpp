// The JD-Xi drum partial's "Main" page: output and name, a wave-mix layer at a time, and pitch,
// filter and amp, each with its rate-level envelope drawn and copied as a whole. Paths are
// relative to the partial.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {

namespace drumMainPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;

constexpr int drumMainColour = 2;
constexpr int drumEnvPoints = 4;

constexpr PanelItemRecord drumPitchRow1[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Rand Pitch", .path = {sp::random, pitch}},
    {.label = "Bend", .path = {bend}},
};
constexpr PanelItemRecord drumPitchRow2[] = {
    {.label = "Env Depth", .path = {pitch, env, depth}},
    {.label = "\u2190 Velo", .path = {pitch, env, velo}},
    {.label = "Velo\u2192T4", .path = {pitch, env, sp::time, i(3), velo}},
};
constexpr PanelItemRecord drumPitchVeloT1[] = {{.label = "Velo\u2192T1", .path = {pitch, env, sp::time, i(0), velo}}};

constexpr PanelItemRecord drumFilterRow1[] = {
    {.kind = Kind::select, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "\u2190 Velo", .path = {cutoff, velo}},
    {.label = "Velo Crv", .path = {cutoff, velo, curve}},
    {.label = "Reson", .path = {reson}},
    {.label = "\u2190 Velo", .path = {reson, velo}},
};
constexpr PanelItemRecord drumFilterRow2[] = {
    {.label = "Env Depth", .path = {filter, env, depth}},
    {.label = "Velo\u2192Env", .path = {filter, env, velo}},
    {.label = "Velo\u2192T4", .path = {filter, env, sp::time, i(3), velo}},
};
constexpr PanelItemRecord drumFilterVeloT1[] = {{.label = "Velo\u2192T1", .path = {filter, env, sp::time, i(0), velo}}};
constexpr PanelItemRecord drumFilterVeloCurve[] = {{.label = "Env Velo Crv", .path = {filter, env, velo, curve}}};

constexpr PanelItemRecord drumAmpRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.label = "Rand Pan", .path = {sp::random, pan}},
    {.label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Env Sustain", .path = {env, mode}},
};
constexpr PanelItemRecord drumAmpRow2[] = {
    {.label = "\u2190 Velo", .path = {level, velo}},
    {.label = "Velo Curve", .path = {level, velo, curve}},
    {.label = "Velo\u2192T4", .path = {amp, env, sp::time, i(3), velo}},
};
constexpr PanelItemRecord drumAmpVeloT1[] = {{.label = "Velo\u2192T1", .path = {amp, env, sp::time, i(0), velo}}};
constexpr PanelItemRecord drumMuteGroup[] = {{.label = "Mute Group", .path = {mute, group}}};
constexpr PanelItemRecord drumLevelAdjust[] = {{.label = "Rltv Lvl", .path = {level, adjust}}};

constexpr PanelItemRecord drumOutRow2[] = {
    {.label = "Direct", .path = {out, level}},
    // The instrument's delay send lives at the address its older models gave the chorus send.
    {.label = "Delay", .path = {chorus}},
    {.label = "Reverb", .path = {reverb}},
};

std::vector<Item> drumMainItems(std::initializer_list<std::span<const PanelItemRecord>> parts) {
  std::vector<Item> out;
  for (const auto& part : parts) {
    const auto items = PanelItemRecord::items(part);
    out.insert(out.end(), items.begin(), items.end());
  }
  return out;
}

SynthPath drumEnvTime(int k) { return {sp::time, i(k)}; }
SynthPath drumEnvLevel(int k) { return {level, i(k)}; }

std::vector<Item> drumEnvTimeKnobs(SynthPathItem section) {
  std::vector<Item> out;
  for (int k = 0; k < drumEnvPoints; ++k) out.push_back(Item::knob("T" + std::to_string(k + 1), SynthPath{section, env} + drumEnvTime(k)));
  return out;
}

/// "L0" (the start level, index -1) when `fromStart`, then L1 ... L`count`.
std::vector<Item> drumEnvLevelKnobs(SynthPathItem section, int count, bool fromStart) {
  std::vector<Item> out;
  for (int k = fromStart ? -1 : 0; k < count; ++k) {
    out.push_back(Item::knob("L" + std::to_string(k + 1), SynthPath{section, env} + drumEnvLevel(k)));
  }
  return out;
}

double drumEnvBipolarLevel(double v) { return (v - 64) / 63; }
double drumEnvUnipolarLevel(double v) { return v / 127; }

/// The span of every partial parameter, by partial-relative path.
const SynthPathMap<IntRange>& drumPartialRanges() {
  static const SynthPathMap<IntRange> ranges = [] {
    SynthPathMap<IntRange> out;
    for (const Parm& p : jdxiDrumPartialParms()) out.emplace(p.path, p.span.range());
    return out;
  }();
  return ranges;
}

/// What an envelope paste writes onto the envelope at `envPath`. The three envelopes share one
/// copy type but not their spans (a pitch level can't be 0, a filter level can) nor their
/// lengths (the amp envelope's last entry names no parameter): each value is kept inside its
/// target's span, and a path that names no parameter is left out. An amp envelope's copy has
/// no fourth level and no start level; onto an envelope that has them its implied end at 0
/// becomes the fourth level, as the amp envelope is drawn.
SynthPathInts drumEnvPaste(const SynthPathInts& values, const SynthPath& envPath, bool hasEndAndStart) {
  const auto& ranges = drumPartialRanges();
  SynthPathInts out;
  for (const auto& [path, v] : values) {
    const auto found = ranges.find(path);
    if (found != ranges.end()) out.set(path, std::clamp(v, found->second.lo, found->second.hi));
  }
  const SynthPath end = envPath + drumEnvLevel(3);
  const SynthPath start = envPath + drumEnvLevel(-1);
  if (hasEndAndStart && !values[end] && !values[start] && values[envPath + drumEnvLevel(2)]) {
    const auto found = ranges.find(end);
    if (found != ranges.end()) out.set(end, std::clamp(0, found->second.lo, found->second.hi));
  }
  return out;
}

struct DrumEnvelope {
  Item display;
  Effect menu;
};

/// The pitch and filter envelopes have four levels and a start level; the amp envelope three
/// levels and neither, and its copy ends with its own path in place of a fourth level.
DrumEnvelope drumEnvelope(SynthPathItem section, const char* label, bool bipolar) {
  const SynthPath envPath{section, env};
  const bool hasEndAndStart = section != amp;
  const int levels = hasEndAndStart ? 4 : 3;
  std::vector<DisplayMap> maps;
  std::vector<SynthPath> paths;
  for (int k = 0; k < drumEnvPoints; ++k) {
    maps.push_back(jdxiEnvTimeMap(k));
    paths.push_back(drumEnvTime(k));
  }
  for (int k = 0; k < levels; ++k) {
    maps.push_back(jdxiEnvLevelMap(k, bipolar));
    paths.push_back(drumEnvLevel(k));
  }
  if (hasEndAndStart) {
    maps.push_back(DisplayMap::src(drumEnvLevel(-1), SynthPath{start, level}, bipolar ? &drumEnvBipolarLevel : &drumEnvUnipolarLevel));
    paths.push_back(drumEnvLevel(-1));
  } else {
    paths.push_back(SynthPath{});
  }
  for (auto& m : maps) m = m.srcPrefix(envPath);
  for (auto& p : paths) p = envPath + p;
  auto paste = [envPath, hasEndAndStart](const SynthPathInts& values, const PatchControllerState&, const PatchControllerControls&) {
    return drumEnvPaste(values, envPath, hasEndAndStart);
  };
  return {Item::display(PatchControllerDisplay::timeLevelEnv(drumEnvPoints, 2, bipolar), std::string(label), std::move(maps), envPath),
          Effect::editMenu(envPath, [paths](int) { return paths; }, "JDXiRateLevelEnvelope", nullptr, nullptr, paste, {})};
}

Builder drumMainPanel(const char* id, std::vector<std::vector<Item>> rows) {
  return Builder::panel(id, {}, drumMainColour, false, std::move(rows));
}

}  // namespace drumMainPageParts

using namespace drumMainPageParts;

PatchControllerDisplayMap jdxiEnvTimeMap(int k) { return DisplayMap::unit(drumEnvTime(k), std::nullopt, 127); }

PatchControllerDisplayMap jdxiEnvLevelMap(int k, bool bipolar) {
  return DisplayMap::src(drumEnvLevel(k), std::nullopt, bipolar ? &drumEnvBipolarLevel : &drumEnvUnipolarLevel);
}

const PatchController& jdxiDrumPartialMainController() {
  static const PatchController page = [] {
    DrumEnvelope pitchEnv = drumEnvelope(pitch, "Pitch", true);
    DrumEnvelope filterEnv = drumEnvelope(filter, "Filter", false);
    DrumEnvelope ampEnv = drumEnvelope(amp, "Amp", false);
    std::vector<Item> pitchRow2{pitchEnv.display};
    for (auto& item : drumMainItems({drumPitchRow2})) pitchRow2.push_back(std::move(item));
    std::vector<Item> filterRow2{filterEnv.display};
    for (auto& item : drumMainItems({drumFilterRow2})) filterRow2.push_back(std::move(item));
    std::vector<Item> ampRow2{ampEnv.display};
    for (auto& item : drumMainItems({drumAmpRow2})) ampRow2.push_back(std::move(item));

    std::vector<Item> pitchRow3 = drumMainItems({drumPitchVeloT1});
    for (auto& item : drumEnvTimeKnobs(pitch)) pitchRow3.push_back(std::move(item));
    std::vector<Item> filterRow3 = drumMainItems({drumFilterVeloT1});
    for (auto& item : drumEnvTimeKnobs(filter)) filterRow3.push_back(std::move(item));
    for (auto& item : drumMainItems({drumFilterVeloCurve})) filterRow3.push_back(std::move(item));
    std::vector<Item> ampRow3 = drumMainItems({drumAmpVeloT1});
    for (auto& item : drumEnvTimeKnobs(amp)) ampRow3.push_back(std::move(item));
    std::vector<Item> ampRow4 = drumMainItems({drumMuteGroup});
    for (auto& item : drumEnvLevelKnobs(amp, 3, false)) ampRow4.push_back(std::move(item));
    for (auto& item : drumMainItems({drumLevelAdjust})) ampRow4.push_back(std::move(item));

    PatchControllerBuilders builders{
        Builder::child(jdxiDrumWMTController(), "wmt"),
        drumMainPanel("pitch",
                      {drumMainItems({drumPitchRow1}), std::move(pitchRow2), std::move(pitchRow3), drumEnvLevelKnobs(pitch, 4, true)}),
        drumMainPanel("filter",
                      {drumMainItems({drumFilterRow1}), std::move(filterRow2), std::move(filterRow3), drumEnvLevelKnobs(filter, 4, true)}),
        drumMainPanel("amp", {drumMainItems({drumAmpRow1}), std::move(ampRow2), std::move(ampRow3), std::move(ampRow4)}),
        drumMainPanel("out",
                      {{Item::name("Name", SynthPath{}), Item::select("Output", SynthPath{out, assign})}, drumMainItems({drumOutRow2})}),
    };
    PatchControllerEffects effects{pitchEnv.menu, filterEnv.menu, ampEnv.menu};
    PatchController::Layout layout{
        Constraint::row({{"out", 4}, {"wmt", 12}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"out", 2}, {"pitch", 4}}, {Opt::alignAllLeading}),
    };
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
  }();
  return page;
}

}  // namespace Velkor::JDXi
