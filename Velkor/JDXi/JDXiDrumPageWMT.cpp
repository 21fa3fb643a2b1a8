// The JD-Xi drum partial's four wave-mix layers: one at a time behind a layer switch (with the
// layer's copy menu), or all four as columns. Paths are relative to the partial.

#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {

namespace drumWMTPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;

// Shared by the single-layer page and the four-column page, so both show the layers in one colour.
constexpr int drumLayerColour = 3;

// Paths here are relative to one layer: the page's index prefix puts wave and the layer number in
// front, so the second layer's gain is wave, 1, wave, gain. Indices 0 and 1 under number are the
// left and right wave, and drumWaveOffEffects() refers to the same two paths.
constexpr PanelItemRecord drumLayerOnRow[] = {
    {.kind = Kind::checkbox, .label = "On", .path = {on}},
    {.kind = Kind::select, .label = "Wave L", .path = {number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .path = {number, i(1)}},
    {.label = "Gain", .path = {wave, gain}},
};
// Used by both pages, so an edit here changes the single layer and the columns alike.
constexpr PanelItemRecord drumLayerFxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Color", .path = {fxm, color}},
    {.label = "Depth", .path = {fxm, depth}},
};
constexpr PanelItemRecord drumLayerLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::checkbox, .label = "Rand Pan", .path = {sp::random, pan}},
    {.kind = Kind::switsch, .label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
};
// Ordered as the velocity window runs, from the lower fade through the low and high bounds to the
// upper fade. Both pages use this row.
constexpr PanelItemRecord drumLayerVeloRow[] = {
    {.label = "Fade\u2192", .path = {velo, fade, lo}},
    {.label = "Velo Lo", .path = {velo, range, lo}},
    {.label = "Velo Hi", .path = {velo, range, hi}},
    {.label = "\u2190Fade", .path = {velo, fade, hi}},
};

// The column shows the gain as a switch and its waves on a row of their own.
constexpr PanelItemRecord drumColumnOnRow[] = {
    // Headed "WMT 1" ... "WMT 4" by the column's index.
    {.kind = Kind::checkbox, .label = "WMT", .path = {on}},
    {.kind = Kind::switsch, .label = "Gain", .path = {wave, gain}},
};
constexpr PanelItemRecord drumColumnWaveRow[] = {
    {.kind = Kind::select, .label = "Wave L", .path = {number, i(0)}},
    {.kind = Kind::select, .label = "Wave R", .path = {number, i(1)}},
};
// Together with drumColumnPanRow this holds the same seven controls as drumLayerLevelRow, split
// three and four to suit a narrow column; a control added to one page has to be added to the other
// by hand.
constexpr PanelItemRecord drumColumnLevelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
constexpr PanelItemRecord drumColumnPanRow[] = {
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::checkbox, .label = "Rand Pan", .path = {sp::random, pan}},
    {.kind = Kind::switsch, .label = "Alt Pan", .path = {alt, pan}},
    {.kind = Kind::checkbox, .label = "Tempo Sync", .path = {tempo, sp::sync}},
};

// Each inner vector becomes one row of the panel, top to bottom.
Builder drumLayerPanel(const char* id, std::vector<std::vector<Item>> rows) {
  return Builder::panel(id, {}, drumLayerColour, false, std::move(rows));
}

std::vector<Item> drumLayerItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

/// The parameters of one layer, layer-relative, in the map's order: what a layer copy carries.
const std::vector<SynthPath>& drumLayerCopyPaths() {
  static const std::vector<SynthPath> paths = [] {
    // Only layer 0 is read, and its list serves whichever layer is copied, which relies on the
    // four layers having the same parameters.
    const SynthPath firstLayer{wave, i(0)};
    std::vector<SynthPath> out;
    for (const Parm& p : jdxiDrumPartialParms()) {
      // Dropping the first two items makes the path layer-relative: wave, 0, fxm, on becomes fxm,
      // on, while wave, 0, wave, gain keeps its inner wave. A path such as wave, velo belongs to
      // the whole partial, fails the prefix test and stays out of the copy.
      if (p.path.starts(firstLayer)) out.push_back(p.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

/// Each wave select fades while its wave is "Off".
PatchControllerEffects drumWaveOffEffects() {
  const SynthPath left{number, i(0)};
  const SynthPath right{number, i(1)};
  // The path is given twice because the select is both the value watched and the control dimmed,
  // so left and right fade independently.
  return {Effect::dimsOn(left, left), Effect::dimsOn(right, right)};
}

}  // namespace drumWMTPageParts

using namespace drumWMTPageParts;

// Layers count from 0 but labels from 1, so layer 2 reads "WMT 3". The label goes to the control
// at path on, which must stay in the column's first panel.
PatchControllerAttrChanges jdxiWMTLayerLabelChange(int layer) {
  return {PatchControllerAttrChange::setCtrlLabel(SynthPath{on}, "WMT " + std::to_string(layer + 1))};
}

// The switch sets the page's index and the index prefix turns it into a path, so choosing "3"
// gives index 2 and every layer-relative control then edits wave, 2.
const PatchController& jdxiDrumWMTController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        Builder::switcher(std::string("WMT"), {"1", "2", "3", "4"}, std::nullopt, drumLayerColour),
        drumLayerPanel("on", {drumLayerItems(drumLayerOnRow)}),
        drumLayerPanel("fxm", {drumLayerItems(drumLayerFxmRow)}),
        Builder::button("WMT", drumLayerColour),
        drumLayerPanel("level", {drumLayerItems(drumLayerLevelRow)}),
        drumLayerPanel("velo", {drumLayerItems(drumLayerVeloRow)}),
    };
    PatchControllerEffects effects = drumWaveOffEffects();
    effects.push_back(Effect::dimsOn(SynthPath{fxm, on}, std::optional<std::string>("fxm")));
    // The button path ties the menu to the "WMT" button built above.
    effects.push_back(Effect::editMenu(SynthPath{button}, drumLayerCopyPaths(), "JDXiDrWMT", std::nullopt, nullptr));
    // A layer switched off fades its panels; the layer switch and the copy button stay usable.
    for (const char* panel : {"on", "fxm", "level", "velo"})
      effects.push_back(Effect::dimsOn(SynthPath{on}, std::optional<std::string>(panel)));
    // The names must match the panel ids above; "switch" and "button" stand for the switcher and
    // the copy button.
    return PatchController::patch(
        PatchControllerPrefix::index(SynthPath{wave}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
        {Constraint::simpleGrid({{{"switch", 4}, {"on", 6}, {"fxm", 3}}, {{"level", 7}, {"velo", 4}, {"button", 1.5}}})});
  }();
  return page;
}

// One column is described once and repeated for the four layers, each repeat taking its own index,
// which drives both its parameter prefix and its heading.
const PatchController& jdxiDrumWMTPageController() {
  static const PatchController page = [] {
    PatchControllerBuilders builders{
        drumLayerPanel("on", {drumLayerItems(drumColumnOnRow), drumLayerItems(drumColumnWaveRow)}),
        drumLayerPanel("fxm", {drumLayerItems(drumLayerFxmRow)}),
        drumLayerPanel("level", {drumLayerItems(drumColumnLevelRow), drumLayerItems(drumColumnPanRow)}),
        drumLayerPanel("velo", {drumLayerItems(drumLayerVeloRow)}),
    };
    // The cast names which callback form is meant: this one takes only the index, unlike the
    // octave page's ChangeFn, which also reads the controls.
    PatchControllerEffects effects{Effect::indexChange(Effect::IndexFn(&jdxiWMTLayerLabelChange))};
    effects = std::move(effects) << drumWaveOffEffects();
    effects.push_back(Effect::dimsOn(SynthPath{fxm, on}, std::optional<std::string>("fxm")));
    // With no panel named the effect covers the column as a whole; there is no layer switch or
    // copy button here to keep usable.
    effects.push_back(Effect::dimsOn(SynthPath{on}));
    // Heights 2, 1, 2, 1 follow the number of rows in each panel, so a row added to a panel needs
    // its height raised too.
    PatchController column = PatchController::patch(
        PatchControllerPrefix::index(SynthPath{wave}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
        {Constraint::grid({{{{"on", 1}}, 2}, {{{"fxm", 1}}, 1}, {{{"level", 1}}, 2}, {{{"velo", 1}}, 1}})});
    return PatchController::oneRow(std::nullopt, 4, std::move(column));
  }();
  return page;
}

}  // namespace Velkor::JDXi
