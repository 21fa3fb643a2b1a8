// The sections of a JD-990 tone: wave source, pitch, filter and amp with their envelope
// drawings and copy menus, the two LFOs and the control matrix. Each comes wide (for the tone
// page) and narrow (one tone of a four-tone palette). The drawings and display maps the JD-800
// shares are taken from it.

#include <string>
#include <vector>

#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace Velkor {

// Turns a zero-based index into the number a player sees: 0 with "LFO " gives "LFO 1". The prefix
// brings its own trailing space.
std::string oneBasedLabel(int n, std::string_view prefix) { return std::string(prefix) + std::to_string(n + 1); }

}  // namespace Velkor

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Display = PatchControllerDisplay;
using DisplayMap = PatchControllerDisplayMap;
using Rows = std::vector<std::vector<Item>>;

// Joins two runs of items into one row. The left side is taken by value, so the shared item lists
// passed in are left as they were. A braced list cannot stand beside +, which is why callers spell
// out the vector type.
std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Puts env between the section and the kind, as the tone records do: pitch, level and -1 give
// pitch, env, level, -1, the record at 0x11. The index is the stored one, one lower than most
// labels.
SynthPath envPath(SynthPathItem section, SynthPathItem kind, int n) { return {section, env, kind, i(n)}; }
Item envKnob(const std::string& label, SynthPathItem section, SynthPathItem kind, int n) { return Item::knob(label, envPath(section, kind, n)); }

/// A section: its rows in one grid, no layout of its own.
PatchController section(std::optional<int> color, const Rows& rows, PatchControllerEffects effects) {
  return PatchController::patch(std::nullopt, color, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

// The menu is tied to the item called env, the id the pitch drawing carries, so it opens from the
// drawing. The type names the kind of data copied, and the order of the paths decides which value
// goes where on a paste, so menus sharing a type must list their paths in the same order.
PatchControllerEffect envMenu(std::vector<SynthPath> paths, const std::string& type) {
  return Effect::editMenu(SynthPath{env}, std::move(paths), type, std::nullopt, nullptr);
}

// The items of each section, named as the rows list them; wide and narrow pages share them.
struct PitchItems {
  // The trailing underscore matters: inside the struct a member called coarse would hide the path
  // word coarse, and the initializer would refer to the item being made. Members whose names are
  // not needed as path words go without it.
  Item coarse_ = Item::knob("Coarse", SynthPath{pitch, coarse});
  Item fine_ = Item::knob("Fine", SynthPath{pitch, fine});
  Item random_ = Item::knob("Random", SynthPath{pitch, sp::random});
  Item keyfollow = Item::knob("Keyfollow", SynthPath{pitch, keyTrk});
  // The LFO amounts belong to the LFO blocks, not to the pitch section: this one is byte 0x40 and
  // the next 0x49. The LFO column shows the same parameters, so both places edit one value.
  Item lfo1 = Item::knob("LFO 1", SynthPath{lfo, i(0), pitch});
  Item lfo2 = Item::knob("LFO 2", SynthPath{lfo, i(1), pitch});
  Item display = jd990PitchEnvDisplay();
  Item envDepth = Item::knob("Env > Pitch", SynthPath{pitch, env, depth});
  Item veloSens = Item::knob("Velo Sens", SynthPath{pitch, env, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{pitch, env, sp::time, keyTrk});
  Item t1 = envKnob("T1", pitch, sp::time, 0);
  Item t2 = envKnob("T2", pitch, sp::time, 1);
  Item t3 = envKnob("T3", pitch, sp::time, 2);
  Item veloTime = Item::knob("Velo > Time", SynthPath{pitch, env, sp::time, velo});
  // The start level sits at index -1, so that the sustain level is index 1.
  Item l0 = envKnob("L0", pitch, level, -1);
  Item l1 = envKnob("L1", pitch, level, 0);
  Item susL = envKnob("Sus L", pitch, level, 1);
  Item l3 = envKnob("L3", pitch, level, 2);
  // Takes the width of one knob, so that a row with an item fewer still lines up with its
  // neighbour.
  Item spacer = Item::spacer(2);
};

struct FilterItems {
  Item type_ = Item::switsch("Filter", SynthPath{filter, type});
  // Cutoff, resonance and their key follow sit directly under the tone.
  Item cutoff_ = Item::knob("Cutoff", SynthPath{cutoff});
  Item reson_ = Item::knob("Reson", SynthPath{reson});
  Item keyCutoff = Item::knob("Key > Cutoff", SynthPath{cutoff, keyTrk});
  Item lfo1 = Item::knob("LFO 1", SynthPath{lfo, i(0), filter});
  Item lfo2 = Item::knob("LFO 2", SynthPath{lfo, i(1), filter});
  Item display = jd990FilterEnvDisplay();
  Item envDepth = Item::knob("Env Depth", SynthPath{filter, env, depth});
  Item veloEnv = Item::knob("Velo > Env", SynthPath{filter, env, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{filter, env, sp::time, keyTrk});
  // Kept as a list, unlike the pitch times, because both page widths use the four as an unbroken
  // run.
  std::vector<Item> times{envKnob("T1", filter, sp::time, 0), envKnob("T2", filter, sp::time, 1), envKnob("T3", filter, sp::time, 2),
                          envKnob("T4", filter, sp::time, 3)};
  // Sustain is index 2 here, against index 1 for pitch, and there is no start level.
  std::vector<Item> levels{envKnob("L1", filter, level, 0), envKnob("L2", filter, level, 1), envKnob("Sus L", filter, level, 2),
                           envKnob("L4", filter, level, 3)};
  Item veloTime = Item::knob("Velo > Time", SynthPath{filter, env, sp::time, velo});
};

struct AmpItems {
  Item level_ = Item::knob("Level", SynthPath{level});
  Item biasDir = Item::switsch("Bias Dir", SynthPath{bias, direction});
  Item biasPt = Item::knob("Bias Pt", SynthPath{bias, pt});
  Item biasLevel = Item::knob("Bias Lvl", SynthPath{bias, level});
  Item lfo1 = Item::knob("LFO 1", SynthPath{lfo, i(0), amp});
  Item lfo2 = Item::knob("LFO 2", SynthPath{lfo, i(1), amp});
  Item display = jd990AmpEnvDisplay();
  Item veloEnv = Item::knob("Velo > Env", SynthPath{amp, env, velo});
  Item veloTime = Item::knob("Velo > Time", SynthPath{amp, env, sp::time, velo});
  Item keyTime = Item::knob("Key > Time", SynthPath{amp, env, sp::time, keyTrk});
  std::vector<Item> times{envKnob("T1", amp, sp::time, 0), envKnob("T2", amp, sp::time, 1), envKnob("T3", amp, sp::time, 2),
                          envKnob("T4", amp, sp::time, 3)};
  // The amp envelope ends in silence: it has no fourth level.
  std::vector<Item> levels{envKnob("L1", amp, level, 0), envKnob("L2", amp, level, 1), envKnob("Sus L", amp, level, 2), Item::spacer(2)};
  // The position is shown through the pan map named in the tone record, so the knob needs no text
  // of its own.
  Item pan_ = Item::knob("Pan", SynthPath{pan});
  Item keyPan = Item::knob("Key > Pan", SynthPath{pan, keyTrk});
};

// Both forms show the same parameters and differ only in how the rows are cut: the narrow one
// keeps to four items a row. The spacer stands above L0, which has no time of its own, so that T1,
// T2 and T3 fall above L1, the sustain level and L3.
PatchController pitchPage(bool narrow) {
  const PitchItems p;
  const Rows rows = narrow ? Rows{{p.coarse_, p.fine_, p.random_, p.keyfollow},
                                  {p.display, p.envDepth, p.keyTime},
                                  {p.spacer, p.t1, p.t2, p.t3},
                                  {p.l0, p.l1, p.susL, p.l3},
                                  {p.veloSens, p.veloTime},
                                  {p.lfo1, p.lfo2}}
                           : Rows{{p.coarse_, p.fine_, p.random_, p.keyfollow, p.lfo1, p.lfo2},
                                  {p.display, p.envDepth, p.veloSens, p.keyTime},
                                  {p.spacer, p.t1, p.t2, p.t3, p.veloTime},
                                  {p.l0, p.l1, p.susL, p.l3, p.spacer}};
  return section(1, rows, {jd990PitchEnvMenu()});
}

// The wide form appends the velocity knob to the times, and a spacer to the levels to keep both
// rows at five items. The narrow form uses the two lists as they are and moves the velocity knobs
// to a row below.
PatchController filterPage(bool narrow) {
  const FilterItems f;
  const Rows rows = narrow ? Rows{{f.type_, f.cutoff_, f.reson_, f.keyCutoff},
                                  {f.display, f.envDepth, f.keyTime},
                                  f.times,
                                  f.levels,
                                  {f.veloEnv, f.veloTime},
                                  {f.lfo1, f.lfo2}}
                           : Rows{{f.type_, f.cutoff_, f.reson_, f.keyCutoff, f.lfo1, f.lfo2},
                                  {f.display, f.envDepth, f.veloEnv, f.keyTime},
                                  f.times + std::vector<Item>{f.veloTime},
                                  f.levels + std::vector<Item>{Item::spacer(2)}};
  return section(2, rows, {jd990FilterEnvMenu()});
}

// Only the narrow form carries level, pan and pan key follow, so a page built from the wide one
// has to provide them elsewhere. In both forms T4 stands above the spacer that ends the levels.
PatchController ampPage(bool narrow) {
  const AmpItems a;
  const Rows rows = narrow ? Rows{{a.level_, a.biasDir, a.biasPt, a.biasLevel},
                                  {a.display, a.keyTime},
                                  a.times,
                                  a.levels,
                                  {a.veloEnv, a.veloTime, a.pan_, a.keyPan},
                                  {a.lfo1, a.lfo2}}
                           // The tone page shows the level and pan in panels of their own.
                           : Rows{{a.biasDir, a.biasPt, a.biasLevel, a.lfo1, a.lfo2},
                                  {a.display, a.veloEnv, a.veloTime, a.keyTime},
                                  a.times,
                                  a.levels};
  return section(1, rows, {jd990AmpEnvMenu()});
}

// The rows are written for one LFO, with paths relative to lfo and its index: rate stands for lfo,
// 0, rate on the first. The item at wave is the one whose label takes the number, so its plain
// "LFO" becomes "LFO 1" or "LFO 2".
PatchController lfoPage(const Rows& rows) {
  return PatchController::index(SynthPath{lfo}, SynthPath{wave}, &jd990LfoLabel, 1, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, rows)});
}

/// Both of a tone's LFOs or controls, stacked.
PatchController stacked(const PatchController& page) {
  // The two children are named from the prefix and their index, vc0 and vc1, and the grid has to
  // use exactly those names. The same page serves for both, since its paths are relative.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::children(2, "vc", std::nullopt, false, page)}, {},
                                {Constraint::simpleGrid({{{"vc0", 1}}, {{"vc1", 1}}})});
}

/// The control's source as "(Mod)"; "(?)" for a value without a name.
PatchControllerAttrChanges sourceCaption(int value) {
  // The options are keyed by stored value. Looking up with find leaves the shared map alone and
  // lets a value without an entry be told apart.
  const auto& names = jd990CtrlSrcOptions();
  const auto it = names.find(value);
  return {AttrChange::setCtrlLabel(SynthPath{dry}, "(" + (it == names.end() ? std::string("?") : it->second) + ")")};
}

// The number is that of the control, 0 or 1, so each control page watches its own source. It
// starts from common because the sources belong to the whole voice and not to one tone.
SynthPath commonSourcePath(int n) { return {common, ctrl, src, i(n)}; }

}  // namespace

// ---- Wave source ----

PatchControllerConfigParam jd990WaveOptionsParam(int group) {
  // Made once and reused, as the internal names do not change while the card and board lists may.
  static const ParmSpan internal = ParmSpan::opts(std::vector<std::string>(jd990WaveNames().begin(), jd990WaveNames().end()));
  // Groups follow waveGroups: 0 is "Int" and answered from the fixed list, 1 is "Card", and any
  // other value is treated as "Exp". Those two return only a path, so the menu shows whatever is
  // published there.
  if (group == 0) return PatchControllerConfigParam::span(internal);
  // The editor publishes the installed card's waves at [pcm] and the board's at [extra].
  return PatchControllerConfigParam::fullPath(SynthPath{group == 1 ? pcm : extra});
}

const PatchController& jd990WaveSourceController() {
  static const PatchController page = [] {
    // The menu has no parameter of its own: its list changes with the source, while the tone
    // record's wave number always names the internal waves.
    const Rows rows{{Item::switsch("Source", SynthPath{wave, group}), Item::select("Wave", std::nullopt, SynthPath{wave, number})}};
    // Having no parameter path, the menu must be wired by hand under its id. The first effect
    // carries a choice to the wave number, the second carries a changed wave number back to the
    // menu, and the selector swaps the list when the group changes. Without the first two the menu
    // would show names but neither set nor follow the tone.
    PatchControllerEffects effects =
        PatchControllerEffects{Effect::basicControlChange(SynthPath{wave, number}), Effect::basicPatchChange(SynthPath{wave, number})}
        << PatchControllerEffects::patchSelector(SynthPath{wave, number}, SynthPath{wave, group}, &jd990WaveOptionsParam);
    return section(1, rows, std::move(effects));
  }();
  return page;
}

// ---- Envelope drawings and menus ----

double jd990BipolarLevel(double value) { return JD800::bipolarLevel(value); }
// The arguments change places on the way: the index comes first here and last in the JD-800
// function.
DisplayMap jd990EnvDisplayMap(int n, SynthPathItem section_, SynthPathItem kind) { return JD800::envUnitMap(section_, kind, n); }
DisplayMap jd990PitchEnvLevelMap(int n) { return JD800::pitchLevelMap(n); }

// Draws seven parameters: three times, three levels and the start level. The start level stays out
// of the loop because its index is -1 and it feeds the drawing's own start point. The env id at
// the end is what the copy menu refers to.
const PatchControllerPanelItem& jd990PitchEnvDisplay() {
  static const Item item = [] {
    std::vector<DisplayMap> maps;
    for (int n = 0; n < 3; ++n) maps.push_back(jd990EnvDisplayMap(n, pitch, sp::time));
    for (int n = 0; n < 3; ++n) maps.push_back(jd990PitchEnvLevelMap(n));
    maps.push_back(DisplayMap::src(envPath(pitch, level, -1), SynthPath{start, level}, &jd990BipolarLevel));
    return Item::display(Display::timeLevelEnv(4, 2, true), "Pitch", std::move(maps), SynthPath{env});
  }();
  return item;
}

// The JD-800's filter and amp drawings are the JD-990's: four times, sustain after the third
// point, four (filter) or three (amp) levels.
const PatchControllerPanelItem& jd990FilterEnvDisplay() { return JD800::filterEnvDisplay(); }
const PatchControllerPanelItem& jd990AmpEnvDisplay() { return JD800::ampEnvDisplay(); }

// Lists the seven parameters of the drawing, with the start level ahead of the other levels. Pitch
// has a type of its own because its three times and start level do not line up with the filter and
// amp lists.
const PatchControllerEffect& jd990PitchEnvMenu() {
  static const Effect menu = envMenu({envPath(pitch, sp::time, 0), envPath(pitch, sp::time, 1), envPath(pitch, sp::time, 2),
                                      envPath(pitch, level, -1), envPath(pitch, level, 0), envPath(pitch, level, 1), envPath(pitch, level, 2)},
                                     "JD990PitchEnvelope");
  return menu;
}

// Times come first, then levels, eight paths in all. The type is shared with the amp menu, so an
// envelope can be copied between the two sections.
const PatchControllerEffect& jd990FilterEnvMenu() {
  static const Effect menu = [] {
    std::vector<SynthPath> paths;
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(filter, sp::time, n));
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(filter, level, n));
    return envMenu(std::move(paths), "JD990FilterAmpEnvelope");
  }();
  return menu;
}

// The same order as the filter list without its eighth entry, the fourth level. As that entry is
// last, the first seven still match one to one.
const PatchControllerEffect& jd990AmpEnvMenu() {
  static const Effect menu = [] {
    std::vector<SynthPath> paths;
    for (int n = 0; n < 4; ++n) paths.push_back(envPath(amp, sp::time, n));
    for (int n = 0; n < 3; ++n) paths.push_back(envPath(amp, level, n));
    return envMenu(std::move(paths), "JD990FilterAmpEnvelope");
  }();
  return menu;
}

// ---- Pitch, filter, amp ----

const PatchController& jd990PitchController() {
  // Built on the first call and kept, so everyone who asks gets the same page. The other page
  // functions here work the same way, and a page made of others builds those first.
  static const PatchController page = pitchPage(false);
  return page;
}
const PatchController& jd990PitchColumnController() {
  static const PatchController page = pitchPage(true);
  return page;
}
const PatchController& jd990PitchPaletteController() {
  // Stacks the wave source over the narrow pitch page with heights of 1 and 6. The first has one
  // row of controls and the second six, so all seven rows come out equally tall. The names in the
  // grid are the ids given to the children.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(jd990WaveSourceController(), "wave"), Builder::child(jd990PitchColumnController(), "pitch")}, {},
      {Constraint::grid({{{{"wave", 1}}, 1}, {{{"pitch", 1}}, 6}})});
  return page;
}
const PatchController& jd990FilterController() {
  static const PatchController page = filterPage(false);
  return page;
}
const PatchController& jd990FilterPaletteController() {
  // The narrow page is used directly; only the pitch palette has to make room for a second
  // section.
  static const PatchController page = filterPage(true);
  return page;
}
const PatchController& jd990AmpController() {
  // Leaves out level and pan, which the narrow form below includes.
  static const PatchController page = ampPage(false);
  return page;
}
const PatchController& jd990AmpPaletteController() {
  static const PatchController page = ampPage(true);
  return page;
}

// ---- LFOs and controls ----

std::string jd990LfoLabel(int n) { return oneBasedLabel(n, "LFO "); }
std::string jd990CtrlLabel(int n) { return oneBasedLabel(n, "Ctrl "); }

// Makes one of a numbered series: n = 0 with "Amt " and depth gives "Amt 1" at depth, 0. The maker
// decides the kind of control, so knobs and menus are numbered by the same rule. Id and width are
// passed as absent.
PatchControllerPanelItem jd990NumberedItem(int n, std::string_view labelPrefix, SynthPathItem item, const PanelItemMaker& make) {
  return make(oneBasedLabel(n, labelPrefix), SynthPath{item, i(n)}, std::nullopt, std::nullopt);
}

// [lag] and [dry] name the two captions only; no control parameter has these paths.
const PatchControllerPanelItem& jd990CtrlTitleLabel() {
  // The index controller finds this label by its lag id and writes "Ctrl 1" or "Ctrl 2" over the
  // text given here.
  static const Item item = Item::label("Ctrl", ZVTextAlignment::center, 13, true, SynthPath{lag}, 2);
  return item;
}
const PatchControllerPanelItem& jd990CtrlSourceLabel() {
  // Filled in by sourceCaption, which addresses it by dry. The two ids have to agree, or the
  // source name would have nowhere to appear.
  static const Item item = Item::label("", ZVTextAlignment::center, 13, true, SynthPath{dry}, 3);
  return item;
}

// The paths are relative to one control, so one set of four knobs serves both. They must stay in
// the same order as the destination menus, as the pages place the two lists one above the other.
const std::vector<PatchControllerPanelItem>& jd990CtrlAmountKnobs() {
  static const std::vector<Item> items = [] {
    // Item::knob is also called with fewer arguments, so the lambda spells out the four-argument
    // form that PanelItemMaker expects.
    const PanelItemMaker knob = [](Item::OptLabel l, Item::OptPath p, Item::OptPath id, Item::OptWidth w) { return Item::knob(l, p, id, w); };
    std::vector<Item> out;
    for (int k = 0; k < 4; ++k) out.push_back(jd990NumberedItem(k, "Amt ", depth, knob));
    return out;
  }();
  return items;
}

// The choices come from the destination span in the tone parameters; the item itself gives only a
// label and a path.
const std::vector<PatchControllerPanelItem>& jd990CtrlDestSelects() {
  static const std::vector<Item> items = [] {
    const PanelItemMaker select = [](Item::OptLabel l, Item::OptPath p, Item::OptPath id, Item::OptWidth w) { return Item::select(l, p, id, w); };
    std::vector<Item> out;
    for (int k = 0; k < 4; ++k) out.push_back(jd990NumberedItem(k, "Dest ", dest, select));
    return out;
  }();
  return items;
}

// Callers supply the items and the layout; the behaviour is added here, so every form of the
// control page acts alike. The items must include the lag and dry captions and the depth and dest
// controls 0 to 3, because the effects address them by those paths.
PatchController jd990CtrlIndexController(PatchControllerBuilders builders, PatchController::Layout layout) {
  // The caption follows the voice's (or rhythm set's) own source n, not a path under the tone.
  PatchControllerEffects effects{Effect::valueChange(&commonSourcePath, &sourceCaption)};
  // A stored 50 is an amount of zero: that destination does nothing.
  for (int k = 0; k < 4; ++k) {
    // k is captured by value because the effect runs long after the loop has ended. The value is
    // the stored one: 50 dims the knob and its destination menu together, while 49 or 51, an
    // amount of -1 or 1, shows both normally again. Dimming only changes the look, and the stored
    // destination is kept.
    effects.push_back(Effect::patchChange(SynthPath{depth, i(k)}, Effect::ValueFn([k](int v) -> PatchControllerAttrChanges {
                                            return {AttrChange::dimItem(v == 50, SynthPath{depth, i(k)}),
                                                    AttrChange::dimItem(v == 50, SynthPath{dest, i(k)})};
                                          })));
  }
  return PatchController::index(SynthPath{ctrl}, SynthPath{lag}, &jd990CtrlLabel, 1, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

// One row for the tone page. The LFO's amounts are absent, since the pitch, filter and amp
// sections there already show them as "LFO 1" and "LFO 2".
const PatchController& jd990LfoController() {
  static const PatchController page =
      lfoPage({{Item::select("LFO", SynthPath{wave}), Item::knob("Rate", SynthPath{rate}), Item::knob("Delay", SynthPath{delay}),
                Item::switsch("Offset", SynthPath{offset}), Item::checkbox("Key Trig", SynthPath{key, trigger}),
                Item::knob("Fade", SynthPath{fade})}});
  return page;
}

// Three rows of three, with the amounts for pitch, filter and amp in the last one, so a palette of
// LFOs is complete without the other sections.
const PatchController& jd990LfoColumnController() {
  static const PatchController page =
      lfoPage({{Item::select("LFO", SynthPath{wave}), Item::knob("Rate", SynthPath{rate}), Item::checkbox("Key Trig", SynthPath{key, trigger})},
               {Item::knob("Delay", SynthPath{delay}), Item::knob("Fade", SynthPath{fade}), Item::switsch("Offset", SynthPath{offset})},
               {Item::knob("Pitch", SynthPath{pitch}), Item::knob("Filter", SynthPath{filter}), Item::knob("Amp", SynthPath{amp})}});
  return page;
}

const PatchController& jd990CtrlController() {
  static const PatchController page = [] {
    // Two rows of five: the number caption stands over the source caption, and each amount over
    // the destination it belongs to.
    const Rows rows{std::vector<Item>{jd990CtrlTitleLabel()} + jd990CtrlAmountKnobs(),
                    std::vector<Item>{jd990CtrlSourceLabel()} + jd990CtrlDestSelects()};
    return jd990CtrlIndexController({Builder::grid(std::nullopt, std::nullopt, false, rows)}, {});
  }();
  return page;
}

const PatchController& jd990CtrlColumnController() {
  static const PatchController page = [] {
    // The captions get a row of their own, which keeps the amounts and destinations four to a row
    // and still in matching columns.
    const Rows rows{{jd990CtrlTitleLabel(), jd990CtrlSourceLabel()}, jd990CtrlAmountKnobs(), jd990CtrlDestSelects()};
    return jd990CtrlIndexController({Builder::grid(std::nullopt, std::nullopt, false, rows)}, {});
  }();
  return page;
}

const PatchController& jd990LfoPaletteController() {
  // Both LFOs are shown at once, the first on top. Each half is the column page bound to its own
  // index.
  static const PatchController page = stacked(jd990LfoColumnController());
  return page;
}

const PatchController& jd990CtrlPaletteController() {
  // Here the two halves also carry their own captions, so each shows the name of its own control
  // source.
  static const PatchController page = stacked(jd990CtrlColumnController());
  return page;
}

}  // namespace Velkor::JD990
