// The SY77/TG77 voice editor: the page switcher and element level strip that follow the voice
// mode, the common page, the element level panel and the element page that picks the AFM page,
// the AWM page or the placeholder for the element's kind.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Fx.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// This mode has no elements: elementCount gives 0 for it, so the element items hide without a case
// of their own.
constexpr int drumSetMode = 10;

/// The seven controller panels of the common page, in page order, with their prefixes.
struct CtrlPanel {
  // The same id names the panel when it is built, when it is hidden and in the bottom row of the
  // layout, so it must differ from the page's other keys.
  const char* id;
  const char* selectLabel;
};
// Entries pair by index with the prefixes in ctrlPanelPrefix. Reordering one list alone would put
// a label on a panel that edits something else. The volume panel is not listed, because
// commonModeChanges hides everything listed here for the drum set.
constexpr std::array<CtrlPanel, 7> ctrlPanels{{
    {"pitch", "Pitch Ctrl"},
    {"amp", "Amp Ctrl"},
    {"filter", "Filter Ctrl"},
    {"pan", "Pan LFO Ctrl"},
    {"filterBias", "Filter Cutoff Ctrl"},
    {"panBias", "Pan Bias Ctrl"},
    {"envBias", "EG Bias Ctrl"},
}};

SynthPath ctrlPanelPrefix(std::size_t k) {
  static const std::array<SynthPath, 7> prefixes{
      SynthPath{common, pitch},        SynthPath{common, amp},         SynthPath{common, filter}, SynthPath{common, pan},
      SynthPath{common, filter, bias}, SynthPath{common, pan, bias}, SynthPath{common, env, bias},
  };
  return prefixes[k];
}

/// What the drum set has no use for on the common page.
const std::vector<SynthPath>& melodicOnlyItems() {
  static const std::vector<SynthPath> items{{common, porta},  {common, porta, sp::time}, {common, micro},
                                            {common, sp::random, pitch}, {common, bend}, {common, aftertouch, bend}};
  return items;
}

// The parameter hides the vocabulary's item of the same name, hence sp::element for the start of
// the path.
SynthPath levelKnobPath(int element) { return {sp::element, i(element), common, level}; }

Changes headerModeChanges(int mode) {
  // Mode 8, with two elements, shows level knobs 1 and 2 and hides 3 and 4, and the switch
  // positions follow. Both states are set for all four elements each time, so nothing is left over
  // from the mode before.
  const int count = elementCount(mode);
  Changes out;
  for (int e = 0; e < 4; ++e) {
    out.push_back(AttrChange::hideItem(e >= count, levelKnobPath(e)));
    // Switch position 0 is the common page, so element e sits at e + 1 and the drum page at 5.
    // Position 0 is left alone and stays available in every mode.
    out.push_back(AttrChange::enableItem(e < count, {switcher, i(e + 1)}));
  }
  out.push_back(AttrChange::enableItem(mode == drumSetMode, {switcher, i(5)}));
  return out;
}

Changes commonModeChanges(int mode, bool isSY77) {
  const int count = elementCount(mode);
  const bool drums = mode == drumSetMode;
  Changes out;
  for (int e = 0; e < 4; ++e) out.push_back(AttrChange::hidePanel(e >= count, "el" + std::to_string(e)));
  for (const auto& panel : ctrlPanels) out.push_back(AttrChange::hidePanel(drums, panel.id));
  for (const auto& path : melodicOnlyItems()) out.push_back(AttrChange::hideItem(drums, path));
  // The SY77 flag is repeated here although setup already hides the item: without it, a change to
  // a melodic mode would ask for the item to be shown.
  out.push_back(AttrChange::hideItem(drums || isSY77, {common, sp::out, sp::select}));
  return out;
}

Builder ctrlPanel(const std::string& id, SynthPath prefix, const std::string& knobLabel, const std::string& selectLabel) {
  // Both items hang below the prefix: with common/pitch the knob edits common/pitch/range and the
  // select common/pitch/ctrl.
  return Builder::panel(id, std::move(prefix), 1, false,
                        {{Item::knob(knobLabel, SynthPath{range})}, {Item::select(selectLabel, SynthPath{ctrl})}});
}

/// The user pans as the editor names them, then the 64 presets after them.
Changes panTableChanges(const Parm& panNames) {
  OptionMap options = panNames.span.options();
  static const std::vector<std::string> presets(presetPanNames.begin(), presetPanNames.end());
  // Works on a copy of the options. The presets take keys 32-95 and replace what stood there, so
  // user names below 32 stay as they are.
  addNamedOptions(presets, options);
  return {AttrChange::configCtrl({common, pan}, ConfigParam::span(ParmSpan::options(std::move(options))))};
}

/// Which page of the element kind pages an element shows in the voice's mode.
Changes elementKindChanges(int element, const PatchControllerState& state) {
  // A missing mode counts as 0, which has one AFM element: element 0 then shows the AFM page and
  // the others the placeholder.
  const int mode = state.values[{structure}].value_or(0);
  return {AttrChange::setIndex("sw", elementPageIndex(element, mode))};
}

}  // namespace

int elementPageIndex(int element, int voiceMode) {
  // The count has to be tested first, as isFMElement also answers for elements the mode lacks:
  // element 0 in mode 10 would otherwise get the AFM page. The results are positions in
  // elementKindController's list of pages.
  if (element >= elementCount(voiceMode)) return 2;
  return isFMElement(element, voiceMode) ? 0 : 1;
}

const PatchController& elementLevelController() {
  static const PC page = [] {
    const std::vector<std::vector<Item>> rows{
        {Item::label("", ZVTextAlignment::center, 13, true, SynthPath{lag}, 2), Item::knob("Level", SynthPath{level})},
        {Item::knob("Note Shift", SynthPath{note, shift}), Item::knob("Detune", SynthPath{detune})},
        {Item::knob("Lo Note", SynthPath{note, lo}), Item::knob("Hi Note", SynthPath{note, hi})},
        {Item::knob("Lo Velo", SynthPath{velo, lo}), Item::knob("Hi Velo", SynthPath{velo, hi})},
        {Item::select("Pan Table", std::nullopt, SynthPath{common, pan}), Item::checkbox("Microtun", SynthPath{micro})},
        {Item::checkbox("Grp 1", SynthPath{out, i(0)}), Item::checkbox("Grp 2", SynthPath{out, i(1)})},
    };
    // The pan table select is set up without a parameter path, so the first two effects tie it to
    // common/pan; the third renews its options when the parameter at pan/name changes.
    return PC::index({element}, {lag}, [](int n) { return numberedLabel(n, "Elem "); }, std::nullopt, std::nullopt,
                     {Builder::grid(SynthPath{common}, 2, false, rows)},
                     {Effect::basicPatchChange({common, pan}), Effect::basicControlChange({common, pan}),
                      Effect::paramChange({pan, name}, Effect::ParmFn(panTableChanges))});
  }();
  return page;
}

const PatchController& fmElementController() {
  static const PC page = PC::patch(PatchControllerPrefix::fixed({fm}), std::nullopt, std::nullopt,
                                   {Builder::child(afmAlgorithmController(), "fm")}, {}, {Constraint::simpleGrid({{{"fm", 1}}})});
  return page;
}

const PatchController& elementKindController() {
  // The order of the pages is the one elementPageIndex counts on: AFM, AWM, placeholder. Nothing
  // here picks a page; elementController sets the index through the key it gives this child.
  static const PC page =
      PC::paged(std::nullopt, std::nullopt, std::nullopt, {}, {}, {Constraint::simpleGrid({{{"page", 1}}})},
                PatchControllerPageSetup::controllers({fmElementController(), awmElementController(), disabledController()}));
  return page;
}

const PatchController& elementController() {
  // The index that completes the element prefix also decides the page, so turning to another
  // element can replace an AFM page with an AWM one.
  static const PC page = PC::patch(
      PatchControllerPrefix::index({element}), std::nullopt, std::nullopt, {Builder::child(elementKindController(), "sw")},
      {Effect::indexChange(Effect::ChangeFn(
          [](const PatchControllerState& state, const PatchControllerControls&) { return elementKindChanges(state.index, state); }))},
      {Constraint::simpleGrid({{{"sw", 1}}})});
  return page;
}

// Built anew and returned by value, since the flag changes what it holds; the element controllers
// above are built once and shared.
PatchController voiceCommonController(bool isSY77) {
  // Children get their key with a number from 0, such as el0 to el3, and the layout and
  // commonModeChanges spell these keys out.
  PC::Builders builders{
      Builder::children(4, "el", std::nullopt, false, elementLevelController()),
      Builder::children(2, "chorus", std::nullopt, false, chorusController()),
      Builder::children(2, "reverb", std::nullopt, false, reverbController()),
      Builder::panel("common", {}, 1, false,
                     {{Item::select("Voice Mode", SynthPath{structure}), Item::knob("Volume", SynthPath{common, volume}),
                       Item::switsch("Porta", SynthPath{common, porta}), Item::knob("Porta Time", SynthPath{common, porta, sp::time})},
                      {Item::select("Microtune", SynthPath{common, micro}), Item::knob("Random Pitch", SynthPath{common, sp::random, pitch}),
                       Item::knob("Indiv Out", SynthPath{common, out, sp::select}), Item::knob("Wh Bend", SynthPath{common, bend}),
                       Item::knob("After Bend", SynthPath{common, aftertouch, bend})}}),
      Builder::panel("fx", {}, 1, false,
                     {{Item::imgSelect("FX Mode", SynthPath{fx, sp::mode}, 280, 60, std::nullopt, 12)},
                      {Item::checkbox("St Mix 1", SynthPath{fx, mix, i(0)}), Item::checkbox("St Mix 2", SynthPath{fx, mix, i(1)})}}),
  };
  for (std::size_t k = 0; k < ctrlPanels.size(); ++k) {
    builders.push_back(ctrlPanel(ctrlPanels[k].id, ctrlPanelPrefix(k), "Depth", ctrlPanels[k].selectLabel));
  }
  // Made like the seven panels of the loop but outside their table, so it stays visible for the
  // drum set, whose keys include common/volume/range and common/volume/ctrl.
  builders.push_back(ctrlPanel("vol", {common, volume}, "Vol Low Limit", "Volume Ctrl"));

  PatchControllerEffects effects{
      Effect::setup({AttrChange::hideItem(isSY77, {common, out, sp::select})}),
      Effect::patchChange({structure}, Effect::ValueFn([isSY77](int mode) { return commonModeChanges(mode, isSY77); })),
  };
  std::vector<LayoutKeyWeight> bottomRow{{"vol", 2}};
  for (const auto& panel : ctrlPanels) bottomRow.push_back({panel.id, 2});
  // The common and vol panels stand both in a row and in the left column, which ties the rows
  // together. The element panels end level with reverb1, beside the whole stack of effect panels.
  PC::Layout layout{
      Constraint::row({{"common", 5}, {"fx", 3}, {"el0", 2}, {"el1", 2}, {"el2", 2}, {"el3", 2}}, {Opt::alignAllTop}),
      Constraint::row(std::move(bottomRow), {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"common", 2}, {"chorus0", 1}, {"chorus1", 1}, {"reverb0", 1}, {"reverb1", 1}, {"vol", 2}}, {Opt::alignAllLeading}),
      Constraint::eq({"common", "fx"}, Constraint::Attribute::bottom),
      Constraint::eq({"el0", "el1", "el2", "el3", "reverb1"}, Constraint::Attribute::bottom),
      Constraint::eq({"fx", "chorus0", "chorus1", "reverb0", "reverb1"}, Constraint::Attribute::trailing),
  };
  return PC::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

PatchController voiceController(bool isSY77) {
  // Position k of the switcher opens key k, so this order, the six labels below and the positions
  // headerModeChanges enables must change together.
  const std::vector<SynthPath> keys{{common}, {element, i(0)}, {element, i(1)}, {element, i(2)}, {element, i(3)}, {rhythm}};
  // The four elements share one page, told apart by the index their key carries.
  SynthPathMap<PC> pages{
      {{common}, voiceCommonController(isSY77)},
      {{element}, elementController()},
      {{rhythm}, rhythmPageController()},
  };
  // The panel has an empty prefix, so each knob carries its full path from the element down.
  std::vector<Item> levels{Item::knob("Level 1", levelKnobPath(0))};
  for (int e = 1; e < 4; ++e) levels.push_back(Item::knob(std::to_string(e + 1), levelKnobPath(e)));
  return PC::paged(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::switcher(std::nullopt, {"Common", "Elem 1", "Elem 2", "Elem 3", "Elem 4", "Drum"}, std::nullopt, 1),
                    Builder::panel("level", {}, 1, false, {levels})},
                   {Effect::patchChange({structure}, Effect::ValueFn(headerModeChanges))},
                   {Constraint::row({{"switch", 8}, {"level", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
                    Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading})},
                   PatchControllerPageSetup::map(keys, std::move(pages)));
}

}  // namespace Omberly::TG77
