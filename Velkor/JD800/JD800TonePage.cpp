// The JD-800 tone: its page, and its pitch, filter, amp and LFO sections in the two shapes the
// voice page shows them in (all of one tone, or one section of all four tones side by side),
// with the envelope drawings and their copy menus.

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace Velkor::JD800 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using Display = PatchControllerDisplay;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;
using Rows = std::vector<std::vector<Item>>;

// Knobs, drawings and copy menus all build their envelope paths here, so they address the same
// parameters. Filter, time and 2 give filter/env/time/2, the third time; the index may be -1, for
// the pitch envelope's start level.
SynthPath envPath(SynthPathItem section, SynthPathItem kind, int n) { return {section, env, kind, i(n)}; }

// Most labels count from 1 but indexes from 0: "T1" goes with index 0.
Item envKnob(const std::string& label, SynthPathItem section, SynthPathItem kind, int n) { return Item::knob(label, envPath(section, kind, n)); }

/// A section: its rows in one grid, its effects, no layout of its own.
PatchController section(const Rows& rows, std::optional<int> gridColor, PatchControllerEffects effects) {
  // No prefix is set, so the paths stay relative to whatever tone the host page stands for, be it
  // a voice tone or a key of the special setup. Without a grid colour, the section takes the one
  // its host gives the child.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, gridColor, false, rows)},
                                std::move(effects));
}

// The items of the sections, named as the rows list them.
struct PitchItems {
  // Its value also decides which waves the select below offers: waveEffects listens to this path.
  Item source = Item::switsch("Source", SynthPath{wave, group});
  // The select is bound to no parameter of its own. The path serves as its control's name, and
  // waveEffects ties it to the parameter and fills its list.
  Item wave_ = Item::select("Wave", std::nullopt, SynthPath{wave, number});
  Item coarseKnob = Item::knob("Pitch", SynthPath{pitch, coarse});
  Item fine_ = Item::knob("Fine", SynthPath{pitch, fine});
  Item keyfollow = Item::knob("Keyfollow", SynthPath{pitch, keyTrk});
  // Draws the envelope from T1-T3 and L0-L2. It carries the control path to which pitchEnvMenu is
  // attached.
  Item display = pitchEnvDisplay();
  Item velo_ = Item::knob("Velo", SynthPath{pitch, env, velo});
  Item random_ = Item::knob("Random", SynthPath{pitch, sp::random});
  Item lever = Item::knob("Lever Sens", SynthPath{pitch, ctrl, depth});
  Item t1 = envKnob("T1", pitch, sp::time, 0);
  Item t2 = envKnob("T2", pitch, sp::time, 1);
  Item t3 = envKnob("T3", pitch, sp::time, 2);
  // The start level sits at index -1, so that L1 and L2 are 0 and 1.
  Item l0 = envKnob("L0", pitch, level, -1);
  Item l1 = envKnob("L1", pitch, level, 0);
  Item l2 = envKnob("L2", pitch, level, 1);
  Item bend_ = Item::knob("Bend", SynthPath{bend});
  Item bendAfterT = Item::knob("Bend AfterT", SynthPath{pitch, aftertouch});
  Item veloTime = Item::knob("Velo > Time", SynthPath{pitch, env, sp::time, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{pitch, env, sp::time, keyTrk});
  Item afterTMod = Item::knob("AfterT Mod", SynthPath{pitch, aftertouch, mod});
  // Pitch has a depth for each of the two LFOs, where filter and amp have a switch and a single
  // depth. The label counts from 1, the path from 0.
  Item lfo1 = Item::knob("LFO 1", SynthPath{pitch, lfo, i(0), depth});
  Item lfo2 = Item::knob("LFO 2", SynthPath{pitch, lfo, i(1), depth});
};

// Declaring an item here does not show it: filterSection must also list it in a row, in both
// shapes.
struct FilterItems {
  Item type_ = Item::switsch("Filter", SynthPath{filter, type});
  Item cutoff_ = Item::knob("Cutoff", SynthPath{cutoff});
  Item reson_ = Item::knob("Reson", SynthPath{reson});
  Item keyCutoff = Item::knob("Key > Cutoff", SynthPath{filter, keyTrk});
  Item display = filterEnvDisplay();
  Item velo_ = Item::knob("Velo", SynthPath{filter, env, velo});
  Item envDepth = Item::knob("Env Depth", SynthPath{filter, env, depth});
  // Times and levels are kept as vectors because each goes into the grid whole, as a row of its
  // own.
  std::vector<Item> times{envKnob("T1", filter, sp::time, 0), envKnob("T2", filter, sp::time, 1), envKnob("T3", filter, sp::time, 2),
                          envKnob("T4", filter, sp::time, 3)};
  std::vector<Item> levels{envKnob("L1", filter, level, 0), envKnob("L2", filter, level, 1), envKnob("L3", filter, level, 2),
                           envKnob("L4", filter, level, 3)};
  Item veloTime = Item::knob("Velo > Time", SynthPath{filter, env, sp::time, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{filter, env, sp::time, keyTrk});
  Item afterT = Item::knob("AfterT", SynthPath{filter, aftertouch, depth});
  // This path is a parameter and at the same time the parent of another: the depth lies one step
  // below it.
  Item lfo_ = Item::switsch("LFO", SynthPath{filter, lfo});
  Item depth_ = Item::knob("Depth", SynthPath{filter, lfo, depth});
};

// Built like the filter's items, so that ampSection can lay out its rows in the same way.
struct AmpItems {
  Item level_ = Item::knob("Level", SynthPath{level});
  Item biasDir = Item::switsch("Bias Dir", SynthPath{bias, direction});
  Item biasPt = Item::knob("Bias Pt", SynthPath{bias, pt});
  Item biasLevel = Item::knob("Bias Level", SynthPath{bias, level});
  Item display = ampEnvDisplay();
  Item velo_ = Item::knob("Velo", SynthPath{amp, env, velo});
  std::vector<Item> times{envKnob("T1", amp, sp::time, 0), envKnob("T2", amp, sp::time, 1), envKnob("T3", amp, sp::time, 2),
                          envKnob("T4", amp, sp::time, 3)};
  // The amp envelope ends in silence: it has no fourth level.
  std::vector<Item> levels{envKnob("L1", amp, level, 0), envKnob("L2", amp, level, 1), envKnob("L3", amp, level, 2)};
  Item veloTime = Item::knob("Velo > Time", SynthPath{amp, env, sp::time, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{amp, env, sp::time, keyTrk});
  Item afterT = Item::knob("AfterT", SynthPath{amp, aftertouch, depth});
  Item lfo_ = Item::switsch("LFO", SynthPath{amp, lfo});
  Item depth_ = Item::knob("Depth", SynthPath{amp, lfo, depth});
};

// waveEffects returns a list shared by its callers, so the menu is appended to a copy.
PatchControllerEffects pitchEffects() { return PatchControllerEffects(waveEffects()) << PatchControllerEffects{pitchEnvMenu()}; }

// Both shapes hold the same controls. The palette keeps to four items a row and needs six rows;
// the other shape allows five items and needs five rows. Filter and amp come to the same row
// counts, so the rows of sections placed side by side correspond. An item added to one branch must
// be added to the other as well.
PatchController pitchSection(bool palette) {
  const PitchItems p;
  Rows rows{{p.source, p.wave_, p.coarseKnob, p.fine_}, {p.keyfollow, p.display, p.velo_, p.random_}, {p.lever, p.t1, p.t2, p.t3}};
  if (palette) {
    rows.push_back({p.l0, p.l1, p.l2});
    rows.push_back({p.veloTime, p.keyTime, p.afterTMod});
    rows.push_back({p.bend_, p.bendAfterT, p.lfo1, p.lfo2});
  } else {
    rows.push_back({p.l0, p.l1, p.l2, p.bend_, p.bendAfterT});
    rows.push_back({p.veloTime, p.keyTime, p.afterTMod, p.lfo1, p.lfo2});
  }
  // A palette brings its own grid colour; the plain shape leaves colour to the page that holds it.
  return section(rows, palette ? std::optional(1) : std::nullopt, pitchEffects());
}

// The first four rows are common to both shapes. The palette splits the last five items into rows
// of three and two, which gives it six rows, the same as the pitch palette.
PatchController filterSection(bool palette) {
  const FilterItems f;
  Rows rows{{f.type_, f.cutoff_, f.reson_, f.keyCutoff}, {f.display, f.velo_, f.envDepth}, f.times, f.levels};
  if (palette) {
    rows.push_back({f.veloTime, f.keyTime, f.afterT});
    rows.push_back({f.lfo_, f.depth_});
  } else {
    rows.push_back({f.veloTime, f.keyTime, f.afterT, f.lfo_, f.depth_});
  }
  // Coloured as the pitch and amp palettes beside it: without a colour its switches keep the
  // controls' unreadable defaults.
  return section(rows, palette ? std::optional(1) : std::nullopt, {filterEnvMenu()});
}

// The row of levels has three knobs against four times, as the last stage has no level to set.
PatchController ampSection(bool palette) {
  const AmpItems a;
  Rows rows{{a.level_, a.biasDir, a.biasPt, a.biasLevel}, {a.display, a.velo_}, a.times, a.levels};
  if (palette) {
    rows.push_back({a.veloTime, a.keyTime, a.afterT});
    rows.push_back({a.lfo_, a.depth_});
  } else {
    rows.push_back({a.veloTime, a.keyTime, a.afterT, a.lfo_, a.depth_});
  }
  return section(rows, palette ? std::optional(1) : std::nullopt, {ampEnvMenu()});
}

// The paths in the rows are relative to one LFO: with index 0, the rate is lfo/0/rate within the
// tone. Callers set one of the two colours: the first colours the controller, the second its grid.
PatchController lfoSection(std::optional<int> color, std::optional<int> gridColor) {
  const Rows rows{{Item::knob("Rate", SynthPath{rate}), Item::knob("Delay", SynthPath{delay}), Item::knob("Fade", SynthPath{fade})},
                  {Item::select("LFO", SynthPath{wave}), Item::switsch("Offset", SynthPath{offset}),
                   Item::checkbox("Key Trig", SynthPath{key, sp::sync})}};
  return PatchController::index(SynthPath{lfo}, SynthPath{wave}, &lfoTitle, color, std::nullopt,
                                {Builder::grid(std::nullopt, gridColor, false, rows)});
}

// All three drawings carry the control path env, the one envMenu attaches to; the two must stay
// equal for a menu to open on its drawing. The shared name causes no clash, as each section has
// one drawing and one menu.
Item envDisplay(Display display, const std::string& label, std::vector<DisplayMap> maps) {
  return Item::display(std::move(display), label, std::move(maps), SynthPath{env});
}

// The type names the kind of envelope the menu handles; filter and amp pass the same one. Neither
// initial values nor a random function are given, in contrast to the special setup's key menu,
// which does pass initial values.
PatchControllerEffect envMenu(std::vector<SynthPath> paths, const std::string& type) {
  return Effect::editMenu(SynthPath{env}, std::move(paths), type, std::nullopt, nullptr);
}

}  // namespace

// The tone page and the special setup's key page both hold this same section, so a change to it
// shows in both.
const PatchController& pitchController() {
  static const PatchController page = pitchSection(false);
  return page;
}
const PatchController& pitchPaletteController() {
  static const PatchController page = pitchSection(true);
  return page;
}
const PatchController& filterController() {
  static const PatchController page = filterSection(false);
  return page;
}
const PatchController& filterPaletteController() {
  static const PatchController page = filterSection(true);
  return page;
}
const PatchController& ampController() {
  static const PatchController page = ampSection(false);
  return page;
}
const PatchController& ampPaletteController() {
  static const PatchController page = ampSection(true);
  return page;
}
// The colour given here belongs to the controller and leaves the grid's unset; the palette below
// does the reverse.
const PatchController& lfoController() {
  static const PatchController page = lfoSection(2, std::nullopt);
  return page;
}
const PatchController& lfoPaletteController() {
  static const PatchController page = lfoSection(std::nullopt, 1);
  return page;
}

// Shows both LFOs of a tone one above the other. The layout names vc0 and vc1 are the child name
// "vc" with the indexes 0 and 1.
const PatchController& lfoPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, {Builder::children(2, "vc", std::nullopt, false, lfoPaletteController())}, {},
      {Constraint::simpleGrid({{{"vc0", 1}}, {{"vc1", 1}}})});
  return page;
}

// The prefix puts the tone and its index before every path in the sections, so one controller
// serves each of the tones.
const PatchController& toneController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::child(pitchController(), "pitch", 1),
        Builder::child(filterController(), "filter", 1),
        Builder::child(ampController(), "amp", 1),
        Builder::children(2, "lfo", 2, false, lfoController()),
        Builder::panel("velo", {}, 2, false, {{Item::knob("Velo Curve", SynthPath{velo, curve})}, {Item::checkbox("Hold", SynthPath{hold, ctrl})}}),
    };
    // Shares count within one row only: the sections split theirs 5:5:5, the LFO row 3.5:3.5:1.
    // The column sets the heights of the two rows, 5 to 2, through the first item of each.
    PatchController::Layout layout{
        Constraint::row({{"pitch", 5}, {"filter", 5}, {"amp", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::row({{"lfo0", 3.5}, {"lfo1", 3.5}, {"velo", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
        Constraint::col({{"pitch", 5}, {"lfo0", 2}}, {Opt::alignAllLeading}),
    };
    // The page fades while its tone is switched off.
    return PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), std::nullopt, std::nullopt, std::move(builders),
                                  {Effect::dimsOnFullPath(&toneOnPath, std::nullopt, 0.4)}, std::move(layout));
  }();
  return page;
}

PatchControllerConfigParam waveParamMap(int group) {
  // Any group but the instrument's own plays the card: the editor publishes its waves at [pcm].
  if (group == 0) return PatchControllerConfigParam::span(ParmSpan::options(internalWaveOptions()));
  // A full path, so the tone's prefix is not put in front: the card belongs to the whole
  // instrument and not to one tone.
  return PatchControllerConfigParam::fullPath(SynthPath{pcm});
}

// The wave select has no parameter of its own, so its link is spelled out here. The first two
// effects carry changes from control to patch and from patch to control; the selector swaps the
// list of waves through waveParamMap whenever the wave group changes.
const PatchControllerEffects& waveEffects() {
  static const PatchControllerEffects effects =
      PatchControllerEffects{Effect::basicControlChange(SynthPath{wave, number}), Effect::basicPatchChange(SynthPath{wave, number})}
      << PatchControllerEffects::patchSelector(SynthPath{wave, number}, SynthPath{wave, group}, &waveParamMap);
  return effects;
}

// Puts the middle of 0-100 on the zero line: 0 gives -1, 25 gives -0.5, 50 gives 0 and 100 gives
// 1. The division is in floating point, so no step is lost.
double bipolarLevel(double value) { return (value - 50) / 50; }

// Translates a parameter's path into the drawing's own key, dropping the section:
// filter/env/time/2 becomes time/2. That lets one kind of drawing serve all sections. With 100 as
// full scale, a value of 40 is drawn at 0.4.
DisplayMap envUnitMap(SynthPathItem section_, SynthPathItem kind, int index) {
  return DisplayMap::unit(envPath(section_, kind, index), SynthPath{kind, i(index)}, 100);
}

// Pitch levels run both ways from the centre, so they go through bipolarLevel and not through the
// 0-1 scale of envUnitMap.
DisplayMap pitchLevelMap(int index) { return DisplayMap::src(envPath(pitch, level, index), SynthPath{level, i(index)}, &bipolarLevel); }

const PatchControllerPanelItem& pitchEnvDisplay() {
  // The first argument matches the number of time maps, three here and four for filter and amp.
  // The start level has a key of its own in the drawing, so index -1 is mapped to start/level and
  // not to level/-1.
  static const Item item = envDisplay(Display::timeLevelEnv(3, 2, true), "Pitch",
                                      {envUnitMap(pitch, sp::time, 0), envUnitMap(pitch, sp::time, 1), envUnitMap(pitch, sp::time, 2),
                                       pitchLevelMap(0), pitchLevelMap(1),
                                       DisplayMap::src(envPath(pitch, level, -1), SynthPath{start, level}, &bipolarLevel)});
  return item;
}

const PatchControllerPanelItem& filterEnvDisplay() {
  static const Item item = [] {
    std::vector<DisplayMap> maps;
    for (int n = 0; n < 4; ++n) maps.push_back(envUnitMap(filter, sp::time, n));
    // The filter's levels are drawn from 0 upwards, on the same scale as its times, unlike the
    // pitch levels.
    for (int n = 0; n < 4; ++n) maps.push_back(envUnitMap(filter, level, n));
    return envDisplay(Display::timeLevelEnv(4, 2, false), "Filter", std::move(maps));
  }();
  return item;
}

const PatchControllerPanelItem& ampEnvDisplay() {
  static const Item item = [] {
    std::vector<DisplayMap> maps;
    for (int n = 0; n < 4; ++n) maps.push_back(envUnitMap(amp, sp::time, n));
    // Stops at three: the amp has no parameter at level index 3, so a fourth map would point at
    // nothing.
    for (int n = 0; n < 3; ++n) maps.push_back(envUnitMap(amp, level, n));
    return envDisplay(Display::timeLevelEnv(4, 2, false), "Amp", std::move(maps));
  }();
  return item;
}

// A type of its own, since this envelope differs in shape from the others: three times, a start
// level and two further levels, six values in all.
const PatchControllerEffect& pitchEnvMenu() {
  static const PatchControllerEffect menu = envMenu({envPath(pitch, sp::time, 0), envPath(pitch, sp::time, 1), envPath(pitch, sp::time, 2),
                                                     envPath(pitch, level, -1), envPath(pitch, level, 0), envPath(pitch, level, 1)},
                                                    "JD800PitchEnvelope");
  return menu;
}

// Eight paths, the four times before the four levels. ampEnvMenu uses the same type and the same
// order, so its seven paths stand for the same stages as the first seven here; reordering one list
// alone would break that match.
const PatchControllerEffect& filterEnvMenu() {
  static const PatchControllerEffect menu = [] {
    std::vector<SynthPath> paths;
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(filter, sp::time, n));
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(filter, level, n));
    return envMenu(std::move(paths), "JD800RateLevelEnvelope");
  }();
  return menu;
}

const PatchControllerEffect& ampEnvMenu() {
  static const PatchControllerEffect menu = [] {
    std::vector<SynthPath> paths;
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(amp, sp::time, n));
    // One level fewer than the filter's list, and it is the last one that is absent, so the
    // positions before it still agree.
    for (int n = 0; n < 3; ++n) paths.push_back(envPath(amp, level, n));
    return envMenu(std::move(paths), "JD800RateLevelEnvelope");
  }();
  return menu;
}

}  // namespace Velkor::JD800
