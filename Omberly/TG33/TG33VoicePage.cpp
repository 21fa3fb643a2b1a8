// The TG33 voice page: a switch between the two pairs of elements and the common settings,
// beside the elements' levels and pans; the sample and FM element editors with their
// envelopes and copy-and-paste menus.

#include <optional>
#include <string>
#include <vector>

#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::TG33 {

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
using Attr = Constraint::Attribute;
using DisplayMap = PatchControllerDisplayMap;
using Display = PatchControllerDisplay;

// The instrument stores attenuation and such; the controls read the other way up.
int inverted(int v) { return 127 - v; }

// Initialised at program start, unlike the pages, which are built on demand. The page builders
// read it, so no page may be requested from another file's static initialiser.
const std::vector<Opt> topAndBottom{Opt::alignAllTop, Opt::alignAllBottom};
const std::vector<Opt> leading{Opt::alignAllLeading};

// A shorthand for the element editors' panels; the id is what their layouts refer to.
Builder panel(std::string id, std::vector<std::vector<Item>> rows) { return Builder::panel(std::move(id), {}, 2, false, rows); }

// ---- Envelopes ----

const std::vector<SynthPath>& envPaths() {
  // Rates come first, then levels. Every envelope's copy and paste shares this list, so its order
  // is part of the copied format: moving an entry would change which value lands on which
  // parameter.
  static const std::vector<SynthPath> paths{{attack, rate},         {decay, i(0), rate},  {decay, i(1), rate},
                                            {release, rate},        {innit, level},       {attack, level},
                                            {decay, i(0), level},   {decay, i(1), level}};
  return paths;
}

// The levels alone, since these are the controls that read upside down. The list must cover the
// level knobs in envEditor() that have no parameter of their own.
const std::vector<SynthPath>& envLevelPaths() {
  static const std::vector<SynthPath> paths{{innit, level}, {attack, level}, {decay, i(0), level}, {decay, i(1), level}};
  return paths;
}

// The modulator's envelope and the amplitude envelopes differ only in where they sit and in
// what heads them.
PC envEditor(SynthPath prefix, Item first, const std::optional<std::string>& displayLabel) {
  // The level knobs are given an id but no parameter (the std::nullopt), because a direct link
  // would show the stored value. Their link comes from invertedCtrlBlocks() below. The rate knobs
  // need no conversion and name their parameter directly.
  const std::vector<std::vector<Item>> rows{
      {std::move(first), Item::imgSelect("Level Scale", SynthPath{level, scale}, 150, 60),
       Item::imgSelect("Rate Scale", SynthPath{rate, scale}, 150, 60)},
      {Item::checkbox("Delay", SynthPath{delay}), Item::knob("Attack R", SynthPath{attack, rate}),
       Item::knob("D1 R", SynthPath{decay, i(0), rate}), Item::knob("D2 R", SynthPath{decay, i(1), rate}),
       Item::knob("Release", SynthPath{release, rate})},
      {Item::knob("Init L", std::nullopt, SynthPath{innit, level}), Item::knob("Attack L", std::nullopt, SynthPath{attack, level}),
       Item::knob("D1 L", std::nullopt, SynthPath{decay, i(0), level}),
       Item::knob("D2 L", std::nullopt, SynthPath{decay, i(1), level})},
      {envDisplay(displayLabel)},
  };
  // The menu belongs to the control with the id [env], which is the display that envDisplay() adds
  // as the last row.
  Effects effects{envEditMenu()};
  effects = std::move(effects) << invertedCtrlBlocks(envLevelPaths());
  // The prefix is put in front of the paths above, so one set of relative paths serves both [env]
  // and [mod, env].
  return PC::patch(PatchControllerPrefix::fixed(std::move(prefix)), 2, std::nullopt,
                   {Builder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

// ---- Element editors ----

PC fmElementPage() {
  // Paths under [mod] belong to the modulator and the matching ones without it to the carrier, so
  // "mWave" and "cWave" hold the same controls in the same order. Tone Level and the LFO's Rate
  // carry no parameter here, because they are shown inverted.
  const std::vector<Builder> builders{
      Builder::button("?", 2),
      panel("wave", {{Item::select("Wave Type", SynthPath{wave}), Item::knob("Freq Shift", SynthPath{note, shift}),
                      Item::knob("Aftertouch", SynthPath{aftertouch}), Item::knob("Velo", SynthPath{velo})}}),
      panel("fm", {{Item::knob("Feedback", SynthPath{feedback}), Item::knob("Tone Level", std::nullopt, SynthPath{tone, level})},
                   {Item::switsch("Op Mode", SynthPath{algo})}}),
      panel("lfo", {{Item::select("LFO", SynthPath{lfo}), Item::knob("Speed", SynthPath{lfo, speed}),
                     Item::knob("Delay", SynthPath{lfo, delay}), Item::knob("Rate", std::nullopt, SynthPath{lfo, rate}),
                     Item::checkbox("AM", SynthPath{lfo, amp, mod, on}), Item::knob("AM Depth", SynthPath{lfo, amp, mod}),
                     Item::checkbox("PM", SynthPath{lfo, pitch, mod, on}), Item::knob("PM Depth", SynthPath{lfo, pitch, mod})}}),
      panel("mWave", {{Item::select("Mod Wave", SynthPath{mod, wave, type}), Item::knob("Mult", SynthPath{mod, ratio}),
                       Item::knob("Detune", SynthPath{mod, detune}), Item::checkbox("Fixed", SynthPath{mod, fixed})},
                      {Item::knob("Scale", SynthPath{mod, scale}), Item::checkbox("Amp Mod", SynthPath{mod, amp, mod}),
                       Item::checkbox("Pitch Mod", SynthPath{mod, pitch, mod})}}),
      panel("cWave", {{Item::select("Carrier Wave", SynthPath{wave, type}), Item::knob("Mult", SynthPath{ratio}),
                       Item::knob("Detune", SynthPath{detune}), Item::checkbox("Fixed", SynthPath{fixed})},
                      {Item::knob("Scale", SynthPath{scale}), Item::checkbox("Amp Mod", SynthPath{amp, mod}),
                       Item::checkbox("Pitch Mod", SynthPath{pitch, mod})}}),
      Builder::child(modEnvController(), "mEnv"),
      Builder::child(carrierEnvController(), "cEnv"),
  };
  // The menu opens from the button that also carries the element's label. The format name differs
  // from the sample element's, because the two kinds of element have different parameter lists.
  Effects effects{Effect::editMenu(SynthPath{button}, fmElementCopyPaths(), "com.mrkwl.TG33FMElement", std::nullopt, nullptr)};
  // These two paths must match the ids of the knobs that were given std::nullopt above.
  effects = std::move(effects) << invertedCtrlBlocks({{tone, level}, {lfo, rate}});
  // "fm" is as tall as the button and LFO rows together, which is why the first row is aligned at
  // the top only. The bottom rules end "wave" level with the button and "fm" level with "lfo", and
  // the trailing rule stops "lfo" where "wave" ends, leaving room for "fm" beside it.
  const PC::Layout layout{
      Constraint::row({{"button", 2}, {"wave", 5.5}, {"fm", 2}}, {Opt::alignAllTop}),
      Constraint::row({{"mWave", 1}, {"cWave", 1}}, topAndBottom),
      Constraint::row({{"mEnv", 1}, {"cEnv", 1}}, topAndBottom),
      Constraint::col({{"button", 1}, {"lfo", 1}, {"mWave", 2}, {"mEnv", 4}}, leading),
      Constraint::eq({"button", "wave"}, Attr::bottom),
      Constraint::eq({"lfo", "fm"}, Attr::bottom),
      Constraint::eq({"wave", "lfo"}, Attr::trailing),
  };
  // The index is the element number in the voice, not the number of the pair: elementPage() sets
  // it to 1 or 3. It picks the parameters under [element] and, through elementLabel(), the text
  // that replaces the "?" on the button.
  return PC::index({sp::element}, {button}, elementLabel, std::nullopt, 2, builders, std::move(effects), layout);
}

// Built like the FM element's page but with a single envelope and no operators. Its index is 0 or
// 2.
PC pcmElement() {
  const std::vector<Builder> builders{
      Builder::button("?", 2),
      panel("wave", {{Item::select("Wave Type", SynthPath{wave}), Item::knob("Freq Shift", SynthPath{note, shift})}}),
      panel("after", {{Item::knob("Aftertouch", SynthPath{aftertouch}), Item::knob("Velo", SynthPath{velo}),
                       Item::knob("Scale", SynthPath{scale}), Item::knob("Detune", SynthPath{detune})}}),
      panel("lfo", {{Item::select("LFO", SynthPath{lfo}), Item::knob("Speed", SynthPath{lfo, speed}),
                     Item::knob("Delay", SynthPath{lfo, delay}), Item::knob("Rate", std::nullopt, SynthPath{lfo, rate})},
                    {Item::checkbox("AM", SynthPath{lfo, amp, mod, on}), Item::knob("AM Depth", SynthPath{lfo, amp, mod}),
                     Item::checkbox("PM", SynthPath{lfo, pitch, mod, on}), Item::knob("PM Depth", SynthPath{lfo, pitch, mod})}}),
      Builder::child(pcmEnvController(), "env"),
  };
  Effects effects{Effect::editMenu(SynthPath{button}, pcmElementCopyPaths(), "com.mrkwl.TG33PCMElement", std::nullopt, nullptr)};
  // The LFO's Rate is the one inverted control on this page outside the envelope, which brings its
  // own.
  effects = std::move(effects) << invertedCtrlBlocks({{lfo, rate}});
  // The heights 1, 1, 2 and 4 are those of the FM element's page, so the LFO and envelope rows of
  // the two line up when elementPage() sets them side by side.
  const PC::Layout layout{
      Constraint::row({{"button", 2}, {"wave", 2.5}}, topAndBottom),
      Constraint::row({{"after", 1}}, topAndBottom),
      Constraint::row({{"lfo", 1}}, topAndBottom),
      Constraint::row({{"env", 1}}, topAndBottom),
      Constraint::col({{"button", 1}, {"after", 1}, {"lfo", 2}, {"env", 4}}, leading),
  };
  return PC::index({sp::element}, {button}, elementLabel, std::nullopt, 2, builders, std::move(effects), layout);
}

// ---- The voice page ----

PC voicePage() {
  // The four level knobs have only an id, since they are shown inverted; the pan switches name
  // their parameter directly. The paths are full ones from the top of the voice, because this page
  // has no prefix.
  const std::vector<std::vector<Item>> config{{
      Item::switsch("Config", SynthPath{common, structure}),
      Item::knob("Level A", std::nullopt, SynthPath{sp::element, i(0), volume}),
      Item::knob("B", std::nullopt, SynthPath{sp::element, i(1), volume}),
      Item::knob("C", std::nullopt, SynthPath{sp::element, i(2), volume}),
      Item::knob("D", std::nullopt, SynthPath{sp::element, i(3), volume}),
      Item::switsch("Pan A", SynthPath{sp::element, i(0), pan}),
      Item::switsch("B", SynthPath{sp::element, i(1), pan}),
      Item::switsch("C", SynthPath{sp::element, i(2), pan}),
      Item::switsch("D", SynthPath{sp::element, i(3), pan}),
  }};
  const SynthPath structurePath{common, structure};
  // Elements C and D sound only in the four-element structure.
  Effects effects{
      Effect::dimsOn(structurePath, SynthPath{sp::element, i(2), volume}),
      Effect::dimsOn(structurePath, SynthPath{sp::element, i(3), volume}),
      Effect::dimsOn(structurePath, SynthPath{sp::element, i(2), pan}),
      Effect::dimsOn(structurePath, SynthPath{sp::element, i(3), pan}),
  };
  std::vector<SynthPath> levels;
  for (int k = 0; k < 4; ++k) levels.push_back({sp::element, i(k), volume});
  // Covers all four elements, including the two that may be dimmed: dimming changes how a control
  // looks, while this links it to its parameter.
  effects = std::move(effects) << invertedCtrlBlocks(levels);
  // The switch and the config panel share the top row at 4 to 12, and the chosen page takes eight
  // times that row's height. "page" stands for whichever page the switch has selected.
  const PC::Layout layout{
      Constraint::row({{"switch", 4}, {"config", 12}}, topAndBottom),
      Constraint::row({{"page", 1}}, topAndBottom),
      Constraint::col({{"switch", 1}, {"page", 8}}, leading),
      Constraint::eq({"config", "page"}, Attr::trailing),
  };
  // The three paths follow the order of the switch's labels. The index after [element] counts
  // pairs here, not elements: "C/D" leads to index 1, which elementPage() turns into elements 2
  // and 3. Both pairs share one controller, and the common settings have their own.
  auto pages = PC::PageSetup::map({{sp::element, i(0)}, {sp::element, i(1)}, {common}},
                                  {{{sp::element}, elementPageController()}, {{common}, commonPageController()}});
  return PC::paged(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::switcher(std::nullopt, {"A/B", "C/D", "Common"}, std::nullopt, 1),
                    Builder::panel("config", {}, 1, false, config)},
                   std::move(effects), layout, std::move(pages));
}

PC elementPage() {
  // The second pair means nothing while the voice has two elements.
  auto dimming = [](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) -> Changes {
    // A missing structure value counts as 0, the two-element voice. The first pair, at index 0, is
    // never dimmed.
    const bool dim = state.index > 0 && values[SynthPath{common, structure}].value_or(0) == 0;
    // The flag is sent when it is false too, so that the panels brighten again once the structure
    // changes to four elements.
    return {AttrChange::dimPanel(dim, "pcm"), AttrChange::dimPanel(dim, "fm")};
  };
  Effects effects{
      Effect::patchChange(std::vector<SynthPath>{{common, structure}}, Effect::TreeContextFn(dimming)),
      Effect::indexChange(Effect::IndexFn([](int index) -> Changes {
        // The elements alternate between sample and FM, so a pair is always an even number and the
        // odd one after it: index 0 gives 0 and 1, index 1 gives 2 and 3.
        return {AttrChange::setIndex("pcm", index <= 0 ? 0 : 2), AttrChange::setIndex("fm", index <= 0 ? 1 : 3)};
      })),
  };
  // The FM editor gets twice the width of the sample editor, as it has two envelopes and two wave
  // panels side by side.
  const PC::Layout layout{
      Constraint::row({{"pcm", 1}, {"fm", 2}}, topAndBottom),
      Constraint::col({{"pcm", 1}}, leading),
  };
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::child(pcmElementController(), "pcm"), Builder::child(fmElementController(), "fm")}, std::move(effects),
                   layout);
}

PC commonPage() {
  // The builders are listed vector first, but the layout decides the places: the common settings
  // on top and the vector editor below, at seven times the height.
  const PC::Layout layout{
      Constraint::row({{"common", 1}}, topAndBottom),
      Constraint::row({{"vector", 1}}, topAndBottom),
      Constraint::col({{"common", 1}, {"vector", 7}}, leading),
  };
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::child(vectorController(), "vector"), Builder::child(commonController(), "common")}, {}, layout);
}

// The panel ids and the control paths are separate names: "env" is a place in the layout, while
// [env, delay] is a parameter under the [common] prefix.
PC commonPanels() {
  // Wraps a single row of controls, so that each panel below can be given as a plain list.
  auto commonPanel = [](std::string id, std::vector<Item> row) { return Builder::panel(std::move(id), {}, 1, false, {std::move(row)}); };
  // The widths in the grid roughly follow the number of controls in each panel, so adding a
  // control usually means adjusting its panel's share as well.
  return PC::patch(PatchControllerPrefix::fixed({sp::common}), std::nullopt, std::nullopt,
                   {commonPanel("fx", {Item::select("Effect", SynthPath{fx, type}), Item::knob("Balance", SynthPath{fx, balance}),
                                       Item::knob("Send", SynthPath{fx, sp::send})}),
                    commonPanel("bend", {Item::knob("Bend", SynthPath{bend}), Item::checkbox("AfterT Level", SynthPath{aftertouch, level, mod}),
                                         Item::checkbox("AfterT PM", SynthPath{aftertouch, pitch, mod}),
                                         Item::checkbox("AfterT AM", SynthPath{aftertouch, amp, mod}),
                                         Item::checkbox("ModW PM", SynthPath{modWheel, pitch, mod}),
                                         Item::checkbox("ModW AM", SynthPath{modWheel, amp, mod})}),
                    commonPanel("bias", {Item::knob("Pitch Bias", SynthPath{pitch, bias})}),
                    commonPanel("env", {Item::knob("Env Delay", SynthPath{env, delay}), Item::knob("Attack", SynthPath{env, attack}),
                                        Item::knob("Release", SynthPath{env, release})})},
                   {}, {Constraint::simpleGrid({{{"fx", 3.5}, {"bend", 6}, {"bias", 1}, {"env", 3}}})});
}

}  // namespace

// ---- Shared pieces ----

std::string elementLabel(int index) {
  static constexpr const char* letters[] = {"A", "B", "C", "D"};
  // The index must not be negative, as the remainder keeps its sign in C++: -1 % 4 is -1. The
  // std::string in front is needed because two character pointers cannot be added.
  return std::string("Element ") + letters[index % 4];
}

PatchControllerEffects invertedCtrlBlocks(const std::vector<SynthPath>& paths) {
  Effects out;
  // One function serves both directions because it undoes itself: a stored 30 is shown as 97, and
  // setting 97 stores 30 again. This holds for values from 0 to 127, which keep within that range.
  for (const auto& path : paths) out = std::move(out) << Effects::ctrlBlocks(path, inverted, inverted);
  return out;
}

std::vector<SynthPath> elementCopyPaths(int element) {
  // The parameter hides the path item of the same name, hence the sp:: in front.
  const SynthPath prefix{sp::element, i(element)};
  std::vector<SynthPath> out;
  for (const auto& parm : Voice::parms()) {
    // Dropping the first two items, [element] and its number, leaves a path that fits any element:
    // the volume of element 1 becomes just [volume]. Everything under the prefix is taken,
    // including the volume and pan that are edited on the voice page.
    if (parm.path.starts(prefix)) out.push_back(parm.path.subpath(2));
  }
  return out;
}

const std::vector<SynthPath>& fmElementCopyPaths() {
  // Element 1 stands for both FM elements. The list is relative, so it serves element 3 as well.
  static const std::vector<SynthPath> paths = elementCopyPaths(1);
  return paths;
}

const std::vector<SynthPath>& pcmElementCopyPaths() {
  // Element 0 stands for both sample elements in the same way.
  static const std::vector<SynthPath> paths = elementCopyPaths(0);
  return paths;
}

PatchControllerPanelItem envDisplay(const std::optional<std::string>& label) {
  // The inner function keeps its own copy of the maximum, because it is called long after this one
  // has returned. A rate of 63 gives 1.
  const auto over = [](double max) { return [max](double v) { return v / max; }; };
  // Levels are stored upside down, so 0 draws at full height and 127 at the bottom. This matches
  // the inverted knobs beside the display.
  const auto fromTop = [](double v) { return 1 - v / 127; };
  // The first path of each entry is the parameter, relative to the envelope; the second is the
  // display's own name for the value. The display numbers its rates 0 to 3 from attack to release,
  // and its levels 0 to 2 from attack to the second decay, with the initial level kept apart.
  std::vector<DisplayMap> maps{
      DisplayMap::src({attack, rate}, SynthPath{rate, i(0)}, over(63)),
      DisplayMap::src({decay, i(0), rate}, SynthPath{rate, i(1)}, over(63)),
      DisplayMap::src({decay, i(1), rate}, SynthPath{rate, i(2)}, over(63)),
      DisplayMap::src({release, rate}, SynthPath{rate, i(3)}, over(63)),
      DisplayMap::src({innit, level}, SynthPath{start, level}, fromTop),
      DisplayMap::src({attack, level}, SynthPath{level, i(0)}, fromTop),
      DisplayMap::src({decay, i(0), level}, SynthPath{level, i(1)}, fromTop),
      DisplayMap::src({decay, i(1), level}, SynthPath{level, i(2)}, fromTop),
  };
  // Nothing feeds the fourth level: the release always ends at silence.
  return Item::display(Display::rateLevelEnv(4, 1000, false), label, std::move(maps), SynthPath{env});
}

const PatchControllerEffect& envEditMenu() {
  // The id must stay the same as the one envDisplay() gives its display, or the menu would have
  // nothing to attach to.
  static const Effect effect = Effect::editMenu(SynthPath{env}, envPaths(), "com.mrkwl.TG33Envelope", std::nullopt, nullptr);
  return effect;
}

// Returns a new controller on each call; the carrier and sample accessors below keep theirs in a
// static.
PatchController envController(const std::optional<std::string>& label) {
  // The envelope's type is the parameter at the envelope's own path.
  return envEditor({env}, Item::select("Env Type", SynthPath{}), label);
}

const PatchController& modEnvController() {
  // A plain label stands where the other envelopes have their type selector, so the rows keep the
  // same shape.
  static const PC page = envEditor({mod, env}, Item::label("Mod Env", ZVTextAlignment::center, 13, true, std::nullopt, 2), "Mod Env");
  return page;
}

const PatchController& carrierEnvController() {
  static const PC page = envController("Carrier Env");
  return page;
}

const PatchController& pcmEnvController() {
  // With no label the display goes unnamed, as the sample element has just one envelope to tell
  // apart.
  static const PC page = envController(std::nullopt);
  return page;
}

const PatchController& fmElementController() {
  static const PC page = fmElementPage();
  return page;
}

const PatchController& pcmElementController() {
  static const PC page = pcmElement();
  return page;
}

// The first call builds the pages beneath it as well, each through its own accessor. The accessors
// must therefore never form a circle: a page that asked for itself while being built would
// re-enter the initialisation of its own static, which C++ leaves undefined.
const PatchController& voiceController() {
  static const PC page = voicePage();
  return page;
}

const PatchController& elementPageController() {
  static const PC page = elementPage();
  return page;
}

const PatchController& commonPageController() {
  static const PC page = commonPage();
  return page;
}

const PatchController& commonController() {
  static const PC page = commonPanels();
  return page;
}

}  // namespace Omberly::TG33
