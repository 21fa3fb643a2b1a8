// The pages an element shows whatever its kind: the two filters with their envelope and copy
// menus, and the placeholder; and the AWM element with its wave, pitch and amplitude panels.

#include <string>
#include <vector>

#include "Omberly/TG77/TG77.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using DisplayMap = PatchControllerDisplayMap;
using DisplayMaps = std::vector<DisplayMap>;

// Gives copies of the maps with `prefix` set in front of each source path, in the same order; the
// list passed in stays as it was. The displays below build their maps on short paths and shift
// them here: a start level read from {level, i(-1)} is read from {env, level, i(-1)} after a shift
// by {env}.
DisplayMaps withSrcPrefix(const DisplayMaps& maps, const SynthPath& prefix) {
  DisplayMaps out;
  out.reserve(maps.size());
  for (const auto& m : maps) out.push_back(m.srcPrefix(prefix));
  return out;
}

/// `count` rate/level pairs, then `releases` release pairs, in that order.
DisplayMaps pointMaps(int count, int releases, double levelOffset) {
  DisplayMaps out;
  // Points count from 0, as in the parameter paths, so a count of 4 gives points 0 to 3. The
  // moved-from `out` is assigned the result at each step, and a count of 0 adds nothing.
  for (int n = 0; n < count; ++n) out = std::move(out) << envPointMaps(n, levelOffset);
  for (int n = 0; n < releases; ++n) out = std::move(out) << releasePointMaps(n, levelOffset);
  return out;
}

// Index -1 holds the level the envelope starts from, the L0 knob of the panels. The offset has to
// suit the level's span: the centred filter and pitch levels pass 64, the amplitude side passes 0.
// The lambda captures it by value because the map outlives this call.
DisplayMap startLevelMap(double levelOffset) {
  return DisplayMap::src({level, i(-1)}, SynthPath{start, level}, [levelOffset](double x) { return displayLevel(x, levelOffset); });
}

/// The wave list a wave source offers: presets for 0, a card's numbered waves otherwise.
ParmSpan waveSpan(int source) {
  // Tested against 0, so each other source gets the card names, the third one too;
  // waveSourceEffect hides the select in that case. The preset list is built once and kept, while
  // the card names are asked for on each call.
  if (source != 0) return ParmSpan::opts(cardWaveNames());
  static const std::vector<std::string> presets(std::begin(presetWaveNames), std::end(presetWaveNames));
  return ParmSpan::opts(presets);
}

/// Shows and fills the wave select `wave` for the wave source: a third source plays no wave
/// of a list.
Effect waveSourceEffect(const SynthPath& sourcePath, const SynthPath& wave) {
  // Both paths are relative to the page that uses the effect: {src} and {wave} for the AWM
  // element, {wave, src} and {wave, wave} for a drum key. The lambda takes its own copy of `wave`,
  // since it runs after the reference passed in here may be gone.
  return Effect::patchChange(sourcePath, Effect::ValueFn([wave](int v) -> Changes {
                               // Both changes go out for each value, so a select hidden earlier
                               // comes back with the right names. Source 0 shows it with the
                               // presets, 1 shows it with the card waves, and 2 hides it.
                               return {AttrChange::hideItem(!(v == 0 || v == 1), wave),
                                       AttrChange::configCtrl(wave, PatchControllerConfigParam::span(waveSpan(v)))};
                             }));
}

std::vector<SynthPath> pathVector(std::initializer_list<SynthPath> paths) { return std::vector<SynthPath>(paths); }

// ---- Filter ----

const std::vector<SynthPath>& filterEnvPaths() {
  // The order counts. The first nine paths stand in the same order as the nine of the AWM pitch
  // envelope's menu, which goes by the same name, "TG77PitchFilterEnv"; the four a pitch envelope
  // lacks (rate 3, level 3 and the second release pair) come last. Change one list and the other
  // has to follow.
  static const std::vector<SynthPath> paths = pathVector({
      {env, rate, i(0)},
      {env, rate, i(1)},
      {env, rate, i(2)},
      {env, release, rate, i(0)},
      {env, level, i(0)},
      {env, level, i(1)},
      {env, level, i(2)},
      {env, level, i(-1)},
      {env, release, level, i(0)},
      {env, rate, i(3)},
      {env, level, i(3)},
      {env, release, level, i(1)},
      {env, release, rate, i(1)},
  });
  return paths;
}

// What the filter's LFO mode makes meaningless: the whole envelope and its rate scaling.
const std::vector<SynthPath>& filterEnvItems() {
  // These are item ids, not just parameter paths: {env} is the envelope display, the others are
  // the fourteen knobs of the "ratelevel" panel. A knob added to that panel stays lit in LFO mode
  // unless its id is added here. The order has no effect, as each id gets its own change.
  static const std::vector<SynthPath> ids = pathVector({
      {env},
      {rate, scale},
      {env, release, level, i(0)},
      {env, release, level, i(1)},
      {env, release, rate, i(0)},
      {env, release, rate, i(1)},
      {env, rate, i(0)},
      {env, rate, i(1)},
      {env, rate, i(2)},
      {env, rate, i(3)},
      {env, level, i(-1)},
      {env, level, i(0)},
      {env, level, i(1)},
      {env, level, i(2)},
      {env, level, i(3)},
  });
  return ids;
}

}  // namespace

const std::vector<SynthPath>& filterPastePaths() {
  // Built on the first call from the voice's own parameter list, so the paths follow the filter
  // record table without a second list to keep up. The order is that of the voice's parameters.
  static const std::vector<SynthPath> paths = [] {
    // One filter block can serve as the model for the others, since filterParms() gives both
    // filters the same records and elementFilterParms() puts that same list under {fm} and {wave}.
    const SynthPath head{element, i(0), fm, filter, i(0)};
    std::vector<SynthPath> out;
    for (const auto& [path, parm] : voicePatchTruss()->parms) {
      // The length is tested first, so a path no longer than the head is never cut and no empty
      // path gets into the list.
      if (path.size() > head.size() && path.prefix(4) == head) out.push_back(path.subpath(5));
    }
    return out;
  }();
  return paths;
}

const Item& filterEnvItem() {
  static const Item item = [] {
    // The counts here and in tg77Env below must agree: four points and two releases in both.
    DisplayMaps maps = pointMaps(4, 2, 64);
    maps.push_back(startLevelMap(64));
    // The prefix goes on before the sustain constant is added, so here it touches just the maps
    // that read a parameter. The paths are then relative to one filter, which the index page
    // supplies.
    maps = withSrcPrefix(maps, {env});
    maps.push_back(DisplayMap::constant({sustain}, 3));
    return Item::display(tg77Env(4, true, 2), "Filter", std::move(maps), SynthPath{env}, 4);
  }();
  return item;
}

// A page for one filter at a time: the paths in its panels leave out the filter's number, which
// comes from the page's index. The same panels therefore serve both filters, and moving the index
// is what changes the values they show.
const PC& filterController() {
  static const PC page = [] {
    const Builder typePanel = Builder::panel("type", {}, 2, false,
                                        {{Item::switsch("Filter", std::nullopt, SynthPath{type}), Item::knob("Cutoff", SynthPath{cutoff}),
                                          Item::switsch("Mode", SynthPath{sp::mode})},
                                         {filterEnvItem()}});
    // Two rows built side by side, so that breakpoint n stands right above its offset.
    std::vector<Item> points;
    std::vector<Item> offsets;
    for (int n = 0; n < 4; ++n) {
      points.push_back(levelScalingKnob(n, "BP ", pt));
      offsets.push_back(levelScalingKnob(n, "Offset ", offset));
    }
    const Builder bp = Builder::panel("bp", {}, 2, false, {points, offsets});
    // Labels count from 1 where paths count from 0: L1 is level 0 and R1 is rate 0, while L0 is
    // level -1. Both rows have seven knobs, which puts each rate under the level of the same
    // number and Rate Scale under L0.
    const Builder rateLevel = Builder::panel(
        "ratelevel", {}, 2, false,
        {{Item::knob("L0", SynthPath{env, level, i(-1)}), Item::knob("L1", SynthPath{env, level, i(0)}),
          Item::knob("L2", SynthPath{env, level, i(1)}), Item::knob("L3", SynthPath{env, level, i(2)}),
          Item::knob("L4", SynthPath{env, level, i(3)}), Item::knob("RL1", SynthPath{env, release, level, i(0)}),
          Item::knob("RL2", SynthPath{env, release, level, i(1)})},
         {Item::knob("Rate Scale", SynthPath{rate, scale}), Item::knob("R1", SynthPath{env, rate, i(0)}),
          Item::knob("R2", SynthPath{env, rate, i(1)}), Item::knob("R3", SynthPath{env, rate, i(2)}),
          Item::knob("R4", SynthPath{env, rate, i(3)}), Item::knob("RR1", SynthPath{env, release, rate, i(0)}),
          Item::knob("RR2", SynthPath{env, release, rate, i(1)})}});
    // The type switch was made with an id but no parameter path, because its choices depend on the
    // filter shown. The first two effects tie it to {type} in both directions, patch to control
    // and control to patch.
    Effects effects{
        Effect::basicPatchChange({type}),
        Effect::basicControlChange({type}),
        Effect::indexChange(Effect::IndexFn([](int n) -> Changes {
          // Only the first filter of an element can pass the highs.
          const std::vector<std::string> types = n == 0 ? std::vector<std::string>{"Thru", "LPF", "HPF"} : std::vector<std::string>{"Thru", "LPF"};
          // The names common to both lists keep their places, so 0 is Thru and 1 is LPF for either
          // filter. The record table gives both filters all three names; the narrowing happens in
          // this control alone.
          return {AttrChange::configCtrl({type}, PatchControllerConfigParam::span(ParmSpan::opts(types)))};
        })),
        Effect::patchChange({sp::mode}, Effect::ValueFn([](int v) -> Changes {
                              Changes out;
                              // Mode 1 is "LFO" in the filter mode names. Each id is sent a change
                              // for each value, true or false, so going back to mode 0 or 2 lights
                              // the knobs again.
                              for (const auto& id : filterEnvItems()) out.push_back(AttrChange::dimItem(v == 1, id));
                              return out;
                            })),
        Effect::editMenu(SynthPath{env}, filterEnvPaths(), "TG77PitchFilterEnv", std::nullopt, nullptr),
    };
    // The layout finds its panels by name, so "type", "bp" and "ratelevel" must match the names
    // given to the builders above.
    return PC::index({filter}, {type}, [](int n) { return numberedLabel(n, "Filter "); }, std::nullopt, std::nullopt,
                     {typePanel, bp, rateLevel}, std::move(effects),
                     {Constraint::grid({{{{"type", 3}, {"bp", 4}}, 2}, {{{"ratelevel", 1}}, 2}})});
  }();
  return page;
}

// A page of its own for one button, so that the menu acts on an indexed filter just as the filter
// page does. The "?" is a placeholder title; the text shown comes from the label function. The
// menu paths are relative to a filter, and the {filter} index supplies the rest.
const PC& filterButtonController() {
  static const PC page = PC::index({filter}, {button}, [](int n) { return numberedLabel(n, "Filter "); }, std::nullopt, std::nullopt,
                                   {Builder::button("?", 1)},
                                   {Effect::editMenu(SynthPath{button}, filterPastePaths(), "TG77Filter", std::nullopt, nullptr)},
                                   {Constraint::simpleGrid({{{"button", 1}}})});
  return page;
}

const PC& filtersController() {
  static const PC page = [] {
    // These three paths carry no filter number: resonance, velocity and modulation sensitivity are
    // stored once per element, so they stay put when the switch moves between the filters.
    const Builder common = Builder::panel("common", {}, 1, false,
                                          {{Item::knob("Reson", SynthPath{filter, sp::common, reson}),
                                            Item::knob("Velo", SynthPath{filter, sp::common, velo}),
                                            Item::knob("Mod Sens", SynthPath{filter, sp::common, mod})}});
    // The switch has to move both children together. If just "filter" followed it, the button's
    // menu would copy from and paste to a filter other than the one on screen.
    Effects effects{Effect::indexChange(Effect::IndexFn(
        [](int n) -> Changes { return {AttrChange::setIndex("filter", n), AttrChange::setIndex("button", n)}; }))};
    return PC::patch(std::nullopt, std::nullopt, 1,
                     {Builder::child(filterController(), "filter"), Builder::child(filterButtonController(), "button"),
                      Builder::switcher("Filter", {"1", "2"}, std::nullopt, 1), common},
                     std::move(effects),
                     {Constraint::row({{"filter", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::row({{"switch", 2.5}, {"button", 1.5}, {"common", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::col({{"filter", 4}, {"switch", 1}}, {Opt::alignAllLeading})});
  }();
  return page;
}

// A page with one label, no parameters and no effects, so it can stand in for an element of any
// kind.
const PC& disabledController() {
  static const PC page = PC::patch(std::nullopt, std::nullopt, std::nullopt,
                                   {Builder::grid(std::nullopt, 2, true, {{Item::label("Disabled", ZVTextAlignment::center, 13, true)}})});
  return page;
}

// ---- AWM element ----

const Item& awmAmpEnvDisplay() {
  static const Item item = [] {
    // The offset is 0 because the amplitude levels are plain values up to 63, unlike the centred
    // levels of the filter and pitch envelopes.
    DisplayMaps maps = pointMaps(4, 1, 0);
    maps.push_back(startLevelMap(0));
    maps.push_back(DisplayMap::constant({sustain}, 2));
    // Passes the EG mode on to the drawing. It has to join the list before the prefixing below,
    // which turns {mode} into {env, mode}, the path the EG Mode switch uses.
    maps.push_back(DisplayMap::ident({sp::mode}));
    return Item::display(tg77AmpEnv(4, false, 1), "Amp", withSrcPrefix(maps, {env}), SynthPath{env}, 4);
  }();
  return item;
}

const PC& awmAmpEnvController() {
  static const PC page = [] {
    // Just two level knobs, as the amplitude record table stores levels 1 and 2 alone; they carry
    // the labels L2 and L3.
    const std::vector<std::vector<Item>> rows{
        {awmAmpEnvDisplay(), Item::knob("Velo Sens", SynthPath{velo}), Item::knob("Amp Mod", SynthPath{mod})},
        {Item::switsch("EG Mode", SynthPath{env, sp::mode}), Item::knob("L2", SynthPath{env, level, i(1)}),
         Item::knob("L3", SynthPath{env, level, i(2)}), Item::knob("Rate Scale", SynthPath{rate, scale}),
         Item::checkbox("Attack Velo", SynthPath{attack, velo})},
        {Item::knob("R1", SynthPath{env, rate, i(0)}), Item::knob("R2", SynthPath{env, rate, i(1)}),
         Item::knob("R3", SynthPath{env, rate, i(2)}), Item::knob("R4", SynthPath{env, rate, i(3)}),
         Item::knob("RR", SynthPath{env, release, rate, i(0)})},
        {levelScalingKnob(0, "BP ", pt), levelScalingKnob(1, "BP ", pt), levelScalingKnob(2, "BP ", pt), levelScalingKnob(3, "BP ", pt)},
        {levelScalingKnob(0, "Offset ", offset), levelScalingKnob(1, "Offset ", offset), levelScalingKnob(2, "Offset ", offset),
         levelScalingKnob(3, "Offset ", offset)},
    };
    // The envelope proper: its rates, its two levels and its mode. Velocity, rate scaling and
    // level scaling are on the page but not in the list, so a copied envelope leaves them alone.
    const std::vector<SynthPath> menuPaths = pathVector({{env, rate, i(0)},
                                                         {env, rate, i(1)},
                                                         {env, rate, i(2)},
                                                         {env, rate, i(3)},
                                                         {env, release, rate, i(0)},
                                                         {env, level, i(1)},
                                                         {env, level, i(2)},
                                                         {env, sp::mode}});
    // The fixed {amp} prefix is what lets the rows use short paths: {env, rate, i(0)} here is
    // {amp, env, rate, i(0)} in the element's records.
    return PC::patch(PatchControllerPrefix::fixed({amp}), std::nullopt, std::nullopt, {Builder::grid(std::nullopt, 1, false, rows)},
                     {Effect::editMenu(SynthPath{env}, menuPaths, "TG77AmpEnv", std::nullopt, nullptr)});
  }();
  return page;
}

const Item& awmPitchEnvDisplay() {
  static const Item item = [] {
    DisplayMaps maps = pointMaps(3, 1, 64);
    maps.push_back(startLevelMap(64));
    maps.push_back(DisplayMap::constant({sustain}, 2));
    // The maps need the whole {pitch, env} prefix, since the page that holds this display sets
    // none. The item's id is still plain {env}, and that is what the edit menu is attached to.
    return Item::display(tg77Env(3, true, 1), "Pitch", withSrcPrefix(maps, {pitch, env}), SynthPath{env}, 4);
  }();
  return item;
}

// No prefix here, unlike the amplitude page: the wave, frequency and fixed note parameters lie
// beside {pitch} in the element, not under it, so each path is written out.
const PC& awmPitchEnvController() {
  static const PC page = [] {
    const std::vector<std::vector<Item>> rows{
        {Item::switsch("Wave Src", SynthPath{src}), Item::select("Wave", std::nullopt, SynthPath{wave}),
         Item::switsch("Freq Mode", SynthPath{freq, sp::mode}), Item::knob("Fine", SynthPath{freq, fine}),
         Item::knob("Fixed Note", SynthPath{fixed, note})},
        {awmPitchEnvDisplay(), Item::checkbox("Velo", SynthPath{pitch, velo}), Item::switsch("Range", SynthPath{pitch, env, range}),
         Item::knob("Pitch Mod", SynthPath{pitch, mod})},
        {Item::knob("L0", SynthPath{pitch, env, level, i(-1)}), Item::knob("L1", SynthPath{pitch, env, level, i(0)}),
         Item::knob("L2", SynthPath{pitch, env, level, i(1)}), Item::knob("L3", SynthPath{pitch, env, level, i(2)}),
         Item::knob("RL", SynthPath{pitch, env, release, level, i(0)})},
        {Item::knob("Rate Scale", SynthPath{pitch, rate, scale}), Item::knob("R1", SynthPath{pitch, env, rate, i(0)}),
         Item::knob("R2", SynthPath{pitch, env, rate, i(1)}), Item::knob("R3", SynthPath{pitch, env, rate, i(2)}),
         Item::knob("RR", SynthPath{pitch, env, release, rate, i(0)})},
    };
    // Keep this in the order of the first nine paths of filterEnvPaths(), whose menu has the same
    // name. The two kinds of envelope also agree in their spans, with rates up to 63 and centred
    // levels, so values from one fit the other.
    const std::vector<SynthPath> menuPaths = pathVector({{pitch, env, rate, i(0)},
                                                         {pitch, env, rate, i(1)},
                                                         {pitch, env, rate, i(2)},
                                                         {pitch, env, release, rate, i(0)},
                                                         {pitch, env, level, i(0)},
                                                         {pitch, env, level, i(1)},
                                                         {pitch, env, level, i(2)},
                                                         {pitch, env, level, i(-1)},
                                                         {pitch, env, release, level, i(0)}});
    // Mode 0 is "Normal", where the fixed note plays no part and its knob is hidden. The wave
    // select has an id but no path, since its names depend on the source: waveSourceEffect fills
    // it, and the two basic effects tie it to {wave}.
    Effects effects{
        Effect::patchChange({freq, sp::mode}, Effect::ValueFn([](int v) -> Changes { return {AttrChange::hideItem(v == 0, {fixed, note})}; })),
        Effect::basicPatchChange({wave}),
        Effect::basicControlChange({wave}),
        waveSourceEffect({src}, {wave}),
        Effect::editMenu(SynthPath{env}, menuPaths, "TG77PitchFilterEnv", std::nullopt, nullptr),
    };
    return PC::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, 2, false, rows)}, std::move(effects));
  }();
  return page;
}

const std::vector<SynthPath>& awmElementPaths() {
  static const std::vector<SynthPath> paths = elementParmPaths(wave);
  return paths;
}

const PC& awmElementController() {
  static const PC page = [] {
    const Builder lfoPanel = Builder::panel(
        "lfo", {}, 2, false,
        {{Item::select("LFO", SynthPath{lfo, i(0), wave}), Item::knob("Speed", SynthPath{lfo, i(0), speed}),
          Item::knob("Delay", SynthPath{lfo, i(0), delay}), Item::knob("Phase", SynthPath{lfo, i(0), phase})},
         {Item::knob("Pitch", SynthPath{lfo, i(0), pitch}), Item::knob("Amp", SynthPath{lfo, i(0), amp}),
          Item::knob("Filter", SynthPath{lfo, i(0), filter})}});
    // All the children sit under {wave}, and prefixes add up: the amplitude page's {env, rate,
    // i(0)} becomes {wave, amp, env, rate, i(0)} within an element. The heights of each column
    // come to six (4 and 2, 5 and 1, 1 and 5), with the empty "space2" panel filling up the filter
    // column.
    return PC::patch(PatchControllerPrefix::fixed({wave}), std::nullopt, std::nullopt,
                     {Builder::child(filtersController(), "filter"), Builder::child(awmPitchEnvController(), "pitch"),
                      Builder::child(awmAmpEnvController(), "amp"), lfoPanel, Builder::button("AWM Element", 2),
                      Builder::panel("space2", {}, std::nullopt, false, {{}})},
                     {Effect::editMenu(SynthPath{button}, awmElementPaths(), "TG77AWMElement", std::nullopt, nullptr)},
                     {Constraint::row({{"pitch", 5}, {"filter", 7}, {"button", 5}}, {Opt::alignAllTop}),
                      Constraint::col({{"pitch", 4}, {"lfo", 2}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
                      Constraint::col({{"filter", 5}, {"space2", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
                      Constraint::col({{"button", 1}, {"amp", 5}}, {Opt::alignAllLeading, Opt::alignAllTrailing})});
  }();
  return page;
}

// ---- Drum set ----

const PC& drumKeyController() {
  static const PC page = [] {
    const Builder main = Builder::panel(
        "main", {}, 1, false,
        {{Item::switsch("Wave Src", SynthPath{wave, src}), Item::select("Wave", std::nullopt, SynthPath{wave, wave}),
          Item::knob("Note Shift", SynthPath{note, shift}), Item::knob("Tune", SynthPath{fine}), Item::knob("Volume", SynthPath{volume}),
          Item::knob("Pan", SynthPath{pan}), Item::checkbox("Alt Group", SynthPath{alt, group}), Item::checkbox("Out 1", SynthPath{out, i(0)}),
          Item::checkbox("Out 2", SynthPath{out, i(1)}), Item::knob("Indiv Out", SynthPath{out, sp::select})}});
    // The ten paths are those of the ten controls above, in the same order. A control added to the
    // panel is left out of copy and paste until its path is added here as well.
    const std::vector<SynthPath> menuPaths = pathVector({{wave, src},
                                                         {wave, wave},
                                                         {note, shift},
                                                         {fine},
                                                         {volume},
                                                         {pan},
                                                         {alt, group},
                                                         {out, i(0)},
                                                         {out, i(1)},
                                                         {out, sp::select}});
    // As on the AWM page, the wave select has no path of its own. The source effect gives it its
    // names and the basic pair links it to {wave, wave}.
    Effects effects{
        waveSourceEffect({wave, src}, {wave, wave}),
        Effect::basicPatchChange({wave, wave}),
        Effect::basicControlChange({wave, wave}),
        Effect::editMenu(SynthPath{button}, menuPaths, "TG77Drum", std::nullopt, nullptr),
    };
    return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                     {main, Builder::button("Drum", 1), Builder::panel("space", {}, std::nullopt, false, {{}})}, std::move(effects),
                     {Constraint::row({{"main", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::row({{"space", 5}, {"button", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                      Constraint::col({{"main", 1}, {"space", 1}}, {Opt::alignAllLeading})});
  }();
  return page;
}

}  // namespace Omberly::TG77
