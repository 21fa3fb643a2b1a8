// The DX200 pattern editor: a strip with the voice's file button, the page switch, tempo,
// swing, scene and the rhythm effect, over the voice, common, free EG and sequencer pages.

#include "Omberly/DX200/DX200Pages.h"

#include <string>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200FX.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace Omberly::DX200 {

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
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;
using DisplayMap = PatchControllerDisplayMap;
using MenuItem = PatchControllerMenuItem;
using Rows = std::vector<std::vector<Item>>;

// Passing both flags makes the panels of a row share their top and bottom edges, so they come out
// equally tall. Layouts leave one off when a panel has to run past its row. This is a
// namespace-scope object, so a page built from another unit's static initializer could read it
// before it is constructed.
const std::vector<Opt> topAndBottom{Opt::alignAllTop, Opt::alignAllBottom};

// Sets no prefix for the panel, so the item paths are taken relative to the page that holds it.
// voiceExtra() calls Builder::panel directly because its panels do need one.
Builder panel(std::string id, std::optional<int> color, Rows rows, bool clearBG = false) {
  return Builder::panel(std::move(id), {}, color, clearBG, rows);
}

// Harmonic, FM depth and envelope decay of modulators 1-3, under `prefix`.
Rows modRows(const SynthPath& prefix) {
  // Labels count from 1 and paths from 0: k = 0 gives "Harmonic 1" at mod, 0, harmonic below the
  // prefix. The common page passes voice, common; the scene page passes an empty path because its
  // own index prefix already leads to the scene.
  Rows rows;
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    const SynthPath m = prefix + SynthPath{mod, i(k)};
    rows.push_back({Item::knob("Harmonic " + n, m + SynthPath{harmonic}), Item::knob("FM Depth " + n, m + SynthPath{fm, amt}),
                    Item::knob("Env Decay " + n, m + SynthPath{env, decay})});
  }
  return rows;
}

// Portamento, bend and unison settings, shown inside the DX7 voice page by voiceController(). The
// paths here start below extra; with that page's prefix the Time knob edits voice, voice, extra,
// porta, time, the same value as "Porta T" on the common page.
PC voiceExtra() {
  auto extraPanel = [](std::string id, std::vector<Item> row) { return Builder::panel(std::move(id), {extra}, 2, false, {std::move(row)}); };
  // The row weights 3, 3 and 1 follow the number of controls in each panel, which keeps the
  // controls about equally wide; adding a control means raising its panel's weight. The empty
  // "space" panel takes the lower three of four height shares, so the controls stay in the top
  // quarter.
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {extraPanel("porta", {Item::switsch("Porta", SynthPath{porta, mode}), Item::knob("Time", SynthPath{porta, sp::time}),
                                         Item::knob("Step", SynthPath{porta, step})}),
                    extraPanel("bend", {Item::knob("Bend Range", SynthPath{bend, range}), Item::knob("Step", SynthPath{bend, step}),
                                        Item::switsch("Mode", SynthPath{bend, mode})}),
                    extraPanel("other", {Item::knob("Unison Detune", SynthPath{unison, detune})}),
                    panel("space", std::nullopt, {{}})},
                   {}, {Constraint::grid({{{{"porta", 3}, {"bend", 3}, {"other", 1}}, 1}, {{{"space", 1}}, 3}})});
}

// This page has no prefix and spells its paths from the root of the pattern, because it mixes
// three sources: the voice common block, the mix settings under part, voice, and two values of the
// DX7 voice under voice, voice.
PC voiceCommon() {
  const SynthPath c{voice, common};
  // Captures c by reference, which is fine only while the page is being built; it must not be
  // stored in an effect or anything else that outlives this call.
  auto at = [&c](SynthPath p) { return c + p; };
  const SynthPath fe = at({filter, env});
  Rows filterRows{
      {Item::switsch("Filter", at({filter, type})), Item::knob("Velo", fe + SynthPath{velo}),
       Item::knob("Scal Depth", at({filter, cutoff, scale, amt})), Item::knob("Mod Depth", at({filter, cutoff, mod, amt}))},
      {filterEnvDisplay(), Item::knob("Cutoff", at({cutoff})), Item::knob("Reson", at({reson})), Item::knob("Env Amt", fe + SynthPath{amt})},
      {Item::knob("Attack", fe + SynthPath{attack}), Item::knob("Decay", fe + SynthPath{decay}), Item::knob("Sustain", fe + SynthPath{sustain}),
       Item::knob("Release", fe + SynthPath{release}), Item::knob("Gain", at({filter, gain}))},
  };
  // Filter and mods stand beside three stacked rows: dist with lfo, eq with volume, amp with
  // noise. The rowPart rows get their ends from the shared leading and trailing edges, so their
  // weights count only as proportions: amp and noise at 5 to 2.5 split the same width two to one
  // that eq and volume split 5 to 3. Tying filter and mods to the bottom of amp stretches them
  // over all three rows.
  const PC::Layout layout{
      Constraint::row({{"filter", 5}, {"dist", 6}, {"lfo", 2}, {"mods", 3}}, {Opt::alignAllTop}),
      Constraint::rowPart({{"eq", 5}, {"volume", 3}}, topAndBottom),
      Constraint::rowPart({{"amp", 5}, {"noise", 2.5}}, topAndBottom),
      Constraint::col({{"dist", 1}, {"eq", 1}, {"amp", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"dist", "eq", "amp"}, Attr::leading),
      Constraint::eq({"lfo", "volume", "noise"}, Attr::trailing),
      Constraint::eq({"filter", "amp", "mods"}, Attr::bottom),
      Constraint::eq({"dist", "lfo"}, Attr::bottom),
  };
  return PC::patch(
      std::nullopt, 1, std::nullopt,
      {panel("dist", std::nullopt,
             {{Item::checkbox("Distortion", at({dist, on})), Item::knob("Drive", at({dist, drive})), Item::switsch("Type", at({dist, type})),
               Item::knob("Cutoff", at({dist, cutoff})), Item::knob("Level", at({dist, level})), Item::knob("Mix", at({dist, amt}))}}),
       panel("eq", std::nullopt,
             {{Item::knob("Lo Freq", at({eq, lo, freq})), Item::knob("Lo Gain", at({eq, lo, gain})), Item::knob("Mid Freq", at({eq, mid, freq})),
               Item::knob("Mid Gain", at({eq, mid, gain})), Item::knob("Mid Q", at({eq, mid, q}))}}),
       panel("volume", std::nullopt,
             {{Item::knob("Volume", SynthPath{part, voice, volume}), Item::knob("Pan", SynthPath{part, voice, pan}),
               Item::knob("FX Send", SynthPath{part, voice, fx, sp::send})}}),
       panel("lfo", std::nullopt,
             {{Item::knob("LFO Speed", SynthPath{voice, voice, voice, lfo, speed}),
               Item::knob("Porta T", SynthPath{voice, voice, extra, porta, sp::time})}}),
       panel("filter", std::nullopt, filterRows),
       panel("amp", std::nullopt,
             {{Item::knob("Amp Attack", at({amp, env, attack})), Item::knob("Decay", at({amp, env, decay})),
               Item::knob("Sustain", at({amp, env, sustain})), Item::knob("Release", at({amp, env, release})),
               Item::knob("Voice Level", at({voice, level}))}}),
       panel("noise", std::nullopt, {{Item::select("Noise Type", at({noise, type})), Item::knob("Level", at({noise, level}))}}),
       panel("mods", std::nullopt, modRows(c))},
      {}, layout);
}

// One description serves both scenes. The index prefix adds the number of the copy, so the plain
// path cutoff means scene, 0, cutoff in the first copy and scene, 1, cutoff in the second. Paths
// added here must stay relative to a single scene.
PC scenePage() {
  Rows mods = modRows({});
  // The button starts out as plain "Scene" and is relabelled from the copy's index, 0 giving
  // "Scene 1". The edit menu works on sceneParmPaths(), which is relative to the scene like the
  // knobs, so the same list fits either copy.
  Effects effects{
      Effect::indexChange(Effect::IndexFn([](int k) -> Changes { return {AttrChange::setCtrlLabel({button}, "Scene " + std::to_string(k + 1))}; })),
      Effect::editMenu(SynthPath{button}, sceneParmPaths(), "DX200Scene", std::nullopt, nullptr),
  };
  // The column shares 2, 1 and 1 match the rows of controls in filter, amp and fx. Mods ends level
  // with amp and so covers three shares, one for each modulator row. Amp belongs to no row: it
  // takes its left edge from the column, its right edge from filter and its bottom from mods.
  const PC::Layout layout{
      Constraint::row({{"filter", 4.5}, {"mods", 3}}, {Opt::alignAllTop}),
      Constraint::row({{"fx", 2}, {"lfo", 4}, {"menu", 2}}, topAndBottom),
      Constraint::col({{"filter", 2}, {"amp", 1}, {"fx", 1}}, {Opt::alignAllLeading}),
      Constraint::eq({"filter", "amp"}, Attr::trailing),
      Constraint::eq({"mods", "amp"}, Attr::bottom),
  };
  return PC::patch(
      PatchControllerPrefix::index({sp::scene}), std::nullopt, 2,
      {panel("filter", 2,
             {{Item::switsch("Filter", SynthPath{filter, type}), Item::knob("Cutoff", SynthPath{cutoff}), Item::knob("Reson", SynthPath{reson}),
               Item::knob("Env Amt", SynthPath{filter, env, amt})},
              {Item::knob("Attack", SynthPath{filter, env, attack}), Item::knob("Decay", SynthPath{filter, env, decay}),
               Item::knob("Sustain", SynthPath{filter, env, sustain}), Item::knob("Release", SynthPath{filter, env, release})}}),
       panel("fx", 2, {{Item::knob("FX Send", SynthPath{fx, sp::send}), Item::knob("Param", SynthPath{param})}}),
       panel("amp", 2,
             {{Item::knob("Amp Attack", SynthPath{amp, env, attack}), Item::knob("Decay", SynthPath{amp, env, decay}),
               Item::knob("Sustain", SynthPath{amp, env, sustain}), Item::knob("Release", SynthPath{amp, env, release}),
               Item::knob("Volume", SynthPath{volume})}}),
       panel("mods", 2, mods),
       panel("lfo", 2,
             {{Item::knob("LFO Speed", SynthPath{voice, lfo, speed}), Item::knob("Porta T", SynthPath{extra, porta, sp::time}),
               Item::knob("Noise Level", SynthPath{noise, level}), Item::knob("Pan", SynthPath{pan})}}),
       panel("menu", 2, {{Item::button("Scene")}}, true)},
      std::move(effects), layout);
}

// The page of one free EG track, used for all four; the index prefix supplies the track number.
PC freeEGTrack() {
  const PC param = PC::patch(std::nullopt, std::nullopt, std::nullopt,
                             {Builder::grid(std::nullopt, std::nullopt, false,
                                            {{Item::select("Param", SynthPath{sp::param}), Item::checkbox("On", SynthPath{sp::scene, on})}})});
  // The 192 points of the track, for the edit menu. The count has to agree with the curve in
  // freeEGDataController() and with the 192 values handed to the menu below, one for each path.
  std::vector<SynthPath> points;
  for (int k = 0; k < 192; ++k) points.push_back({data, i(k)});
  const PC menu = PC::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::button("Free EG", 2)},
                            {Effect::editMenu(SynthPath{button}, points, "DX200-FreeEG", std::vector<int>(192, 128), nullptr)},
                            {Constraint::simpleGrid({{{"button", 1}}})});
  // The blank "space" panel takes 7.5 of the 12 width shares, which keeps the button and the
  // parameter menu narrow, while the curve below gets the full width and five times the height.
  return PC::patch(PatchControllerPrefix::index({trk}), std::nullopt, std::nullopt,
                   {Builder::child(param, "param", 2), Builder::child(menu, "menu", 2, true), Builder::child(freeEGDataController(), "env", 2),
                    panel("space", 2, {{Item::spacer(1)}}, true)},
                   {},
                   {Constraint::row({{"menu", 2}, {"param", 2.5}, {"space", 7.5}}, topAndBottom),
                    Constraint::row({{"env", 1}}, topAndBottom), Constraint::col({{"menu", 1}, {"env", 5}}, {Opt::alignAllLeading})});
}

// The trigger, loop, length and key tracking controls sit outside the paged area because they
// belong to the whole free EG and stay in view when the track changes.
PC freeEG() {
  // The switcher's labels and the page paths pair up by position, so "2" opens trk, 1. The second
  // map gives one controller for the trk prefix, which spares a separate page for each track. With
  // the fixed prefix, the first point of track 2 is voice, env, trk, 1, data, 0.
  return PC::paged(PatchControllerPrefix::fixed({voice, env}), std::nullopt, std::nullopt,
                   {Builder::switcher("Track", {"1", "2", "3", "4"}, std::nullopt, 2),
                    panel("trig", 1,
                          {{Item::select("Trigger", SynthPath{trigger}), Item::select("Loop Type", SynthPath{loop, type}),
                            Item::select("Length", SynthPath{length}), Item::knob("Key Trk", SynthPath{keyTrk})}})},
                   {}, {Constraint::grid({{{{"switch", 6}, {"trig", 5}}, 1}, {{{"page", 16}}, 7}})},
                   PC::PageSetup::map({{trk, i(0)}, {trk, i(1)}, {trk, i(2)}, {trk, i(3)}}, {{{trk}, freeEGTrackController()}}));
}

PC pattern() {
  // The effect type is one menu on screen but two values in the pattern, so the menu has no
  // parameter of its own and these effects connect it. Setup fills in its options, a change to
  // either stored half goes through fxTypeFromPatch(), and a choice in the menu goes back through
  // fxTypeToPatch().
  Effects effects{
      Effect::setup({AttrChange::configCtrl({fx, type}, ConfigParam::span(ParmSpan::options(Rhythm::FX::fxTypeOptions())))}),
      Effect::patchChange(std::vector<SynthPath>{{voice, fx, type, hi}, {voice, fx, type, lo}}, Effect::TreeFn(fxTypeFromPatch)),
      Effect::controlChange(SynthPath{fx, type}, Effect::ChangeFn(fxTypeToPatch),
                            std::vector<SynthPath>{{voice, fx, type, lo}, {voice, fx, type, hi}}),
  };
  const PC::Layout layout{
      Constraint::row({{"file", 1.5}, {"switch", 10.5}, {"tempo", 3}, {"fx", 2.5}}, topAndBottom),
      Constraint::row({{"page", 1}}, topAndBottom),
      Constraint::col({{"file", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // The order of these seven paths must match the seven switcher labels below, since they pair up
  // by position. The three rhythm paths share the controller registered under rhythm and differ
  // only in their index.
  auto pages = PC::PageSetup::map({{voice}, {common}, {env}, {voice, seq}, {rhythm, i(0)}, {rhythm, i(1)}, {rhythm, i(2)}},
                                  {{{voice}, voiceController()},
                                   {{common}, commonController()},
                                   {{env}, freeEGController()},
                                   {{voice, seq}, synthSeqController()},
                                   {{rhythm}, rhythmTrackController()}});
  // The FX Type item carries no parameter path, only the control id fx, type that the effects
  // refer to. The Param knob is an ordinary parameter, whose label and span fxTypeFromPatch()
  // replaces to suit the type.
  return PC::paged(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::switcher(std::nullopt, {"Synth", "Common", "Free EG", "Synth Seq", "Rhythm 1", "Rhythm 2", "Rhythm 3"},
                                      std::nullopt, 1),
                    Builder::child(voiceFileController(), "file"),
                    panel("tempo", 1,
                          {{Item::knob("Tempo", SynthPath{common, extra, tempo}), Item::knob("Swing", SynthPath{common, extra, swing}),
                            Item::knob("Scene", SynthPath{common, extra, sp::scene})}}),
                    panel("fx", 1, {{Item::knob("Param", SynthPath{voice, fx, param}), Item::select("FX Type", std::nullopt, SynthPath{fx, type})}})},
                   std::move(effects), layout, std::move(pages));
}

}  // namespace

// ---- Voice page ----

const PatchController& voiceExtraController() {
  // Built on the first call and kept for the life of the program, as with the other accessors
  // here, so the returned reference stays valid. Pages build their children while being built
  // themselves; a child that called back to its parent's accessor would re-enter an unfinished
  // static, which is undefined behaviour.
  static const PC page = voiceExtra();
  return page;
}

const PatchController& voiceController() {
  static const PC page = PC::patch(PatchControllerPrefix::fixed({voice, voice}), std::nullopt, std::nullopt,
                                   {Builder::child(TX802::voiceController(voiceExtraController(), {voice, voice}), "tx")}, {},
                                   {Constraint::simpleGrid({{{"tx", 1}}})});
  return page;
}

// ---- Common page ----

const PatchControllerPanelItem& filterEnvDisplay() {
  // The paths run from the root of the pattern, so the display fits a page that adds no prefix, as
  // the common page does.
  static const Item item = [] {
    const SynthPath fe{voice, common, filter, env};
    std::vector<DisplayMap> maps;
    // 127 is given as the full scale for all four values.
    for (auto word : {attack, decay, sustain, release}) maps.push_back(DisplayMap::unit(fe + SynthPath{word}, std::nullopt, 127.0));
    return Item::display(PatchControllerDisplay::adsrEnv(), "Filter", std::move(maps));
  }();
  return item;
}

const PatchController& voiceCommonController() {
  static const PC page = voiceCommon();
  return page;
}

const std::vector<SynthPath>& sceneParmPaths() {
  // Taken from the parameter list itself, so a parameter added to the scene block reaches the
  // scene's edit menu without a change here.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const auto& parm : voiceSceneParms()) out.push_back(parm.path);
    return out;
  }();
  return paths;
}

const PatchController& sceneController() {
  static const PC page = scenePage();
  return page;
}

const PatchController& commonController() {
  // Builder::children numbers its copies from the id, which is where the layout's "scene0" and
  // "scene1" come from. The heights of 3 to 4 follow the three rows of the common page and the
  // four of a scene.
  static const PC page = PC::patch(std::nullopt, std::nullopt, std::nullopt,
                                   {Builder::child(voiceCommonController(), "common"),
                                    Builder::children(2, "scene", std::nullopt, false, sceneController())},
                                   {},
                                   {Constraint::row({{"common", 1}}, topAndBottom), Constraint::row({{"scene0", 1}, {"scene1", 1}}, topAndBottom),
                                    Constraint::col({{"common", 3}, {"scene0", 4}}, {Opt::alignAllLeading})});
  return page;
}

// ---- Free EG ----

const PatchController& freeEGDataController() {
  // The curve's zero line is the stored 127.
  static const PC page = PC::data(192, ParmSpan::rng(IntRange{-127, 127}, 0), 127, [](int k) { return SynthPath{data, i(k)}; });
  return page;
}

const PatchController& freeEGTrackController() {
  static const PC page = freeEGTrack();
  return page;
}

const PatchController& freeEGController() {
  static const PC page = freeEG();
  return page;
}

// ---- Pattern editor ----

const std::vector<SynthPath>& voiceParmKeys() {
  static const std::vector<SynthPath> keys = DX7ii::voiceTruss()->keysOf(nullptr);
  return keys;
}

const PatchController& voiceFileController() {
  // voiceParmKeys() are paths within the DX7 voice itself; the fixed prefix places them at the
  // voice inside the pattern, so the menu acts on that voice and not on the whole pattern.
  static const PC page = PC::patch(
      PatchControllerPrefix::fixed({voice, voice}), std::nullopt, std::nullopt, {Builder::button("Synth", 0)},
      {Effect::editMenu(SynthPath{button}, voiceParmKeys(), "DX200Voice", std::nullopt, nullptr,
                        {MenuItem::filePopover("Load/Save...", SynthPath{voice})})},
      {Constraint::simpleGrid({{{"button", 1}}})});
  return page;
}

// Runs when either half of the type changes and always works from both. Family 2 with variant 5
// gives 2 * 256 + 5 = 517, the key used by the effect table; a half missing from the values counts
// as 0.
PatchControllerAttrChanges fxTypeFromPatch(const SynthPathInts& values) {
  const int lo = values[SynthPath{voice, fx, type, sp::lo}].value_or(0);
  const int hi = values[SynthPath{voice, fx, type, sp::hi}].value_or(0);
  const int value = hi * 256 + lo;
  Changes changes{AttrChange::setValue({fx, type}, value)};
  const auto& defs = Rhythm::FX::fxDefsByValue();
  // A pattern can hold a number the table lacks. The menu value is still set then, but the knob
  // keeps the label and span it had, as there is no row to take new ones from.
  if (auto it = defs.find(value); it != defs.end()) {
    changes.push_back(AttrChange::setCtrlLabel({voice, fx, param}, it->second.paramLabel));
    changes.push_back(AttrChange::configCtrl({voice, fx, param}, ConfigParam::span(it->second.paramSpan)));
  }
  return changes;
}

// The reverse of fxTypeFromPatch(): 517 splits into 517 & 0xFF = 5 for lo and 517 >> 8 = 2 for hi.
// Both must keep to the same base of 256, or a type would come back as another one. A control that
// has no value yet is written as type 0.
PatchControllerAttrChanges fxTypeToPatch(const PatchControllerState&, const PatchControllerControls& controls) {
  auto it = controls.find(SynthPath{fx, type});
  const int v = it == controls.end() ? 0 : it->second;
  SynthPathInts values;
  values.set({voice, fx, type, sp::lo}, v & 0xFF);
  values.set({voice, fx, type, sp::hi}, v >> 8);
  // Both halves go out in a single change, so that no step in between pairs the new variant with
  // the old family.
  return {AttrChange::paramsChange(std::move(values))};
}

const PatchController& patternController() {
  static const PC page = pattern();
  return page;
}

}  // namespace Omberly::DX200
