// The D-50 tone strips: the Pitch/Wave, Filter and Amp pages of the patch editor, each shown
// twice side by side so the upper tone (index 0) and the lower tone compare at a glance.

#include <optional>
#include <string>
#include <vector>

#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::D50 {

namespace toneStripParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Opt = Constraint::FormatOption;

// Under common/pitch.
constexpr PanelItemRecord stripPitchTimes[] = {
    {.label = "T1", .path = {env, sp::time, i(0)}},
    {.label = "T2", .path = {env, sp::time, i(1)}},
    {.label = "T3", .path = {env, sp::time, i(2)}},
    {.label = "T4", .path = {env, sp::time, i(3)}},
};
// Index n - 1 holds level n, so T2 and L2 share index 1. L0 has index -1 and is not listed here:
// d50PitchEnvStripPanel puts it in its top row.
constexpr PanelItemRecord stripPitchLevels[] = {
    {.label = "L1", .path = {env, level, i(0)}},
    {.label = "L2", .path = {env, level, i(1)}},
    {.label = "Sus L", .path = {env, level, i(2)}},
    {.label = "End L", .path = {env, level, i(3)}},
};
// The mod panel supplies common/pitch, so LFO1→Pitch is common/pitch/lfo, a different parameter
// from the LFO's own settings under common/lfo/k.
constexpr PanelItemRecord stripPitchModTop[] = {
    {.label = "Velo→Pitch", .path = {env, velo}},
    {.label = "LFO1→Pitch", .path = {lfo}},
};
constexpr PanelItemRecord stripPitchModBottom[] = {
    {.label = "After→Vib", .path = {aftertouch}},
    {.label = "Lever→Vib", .path = {bend}},
};

/// The strip around its builders: the tone side's prefix, border 1.
PatchController stripPage(PatchControllerBuilders builders, PatchControllerEffects effects, PatchController::Layout layout) {
  // Paths inside a strip leave out the tone: index 0 turns common/structure into
  // hi/common/structure and index 1 into lo/common/structure.
  return PatchController::patch(d50ToneSidePrefix(), std::nullopt, 1, std::move(builders), std::move(effects), std::move(layout));
}

/// The Filter and Amp strips: label, compact LFOs and the two partials' panels of one kind.
PatchController partialKindStrip(const std::string& kind, const PatchController& panel) {
  // Builder::children numbers its two panels from the kind, so "filter" gives the ids filter0 and
  // filter1 that the constraints build again from kind. The column names just the first, since the
  // second shares its row and edges.
  return stripPage(
      {
          d50ToneLabelPanel(),
          Builder::child(d50CompactLFOPanel(), "lfo"),
          Builder::children(2, kind, std::nullopt, false, panel),
      },
      {d50ToneLabelEffect()},
      {
          Constraint::row({{"label", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"lfo", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{kind + "0", 1}, {kind + "1", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"label", 0.33}, {"lfo", 1}, {kind + "0", 7}}, {Opt::alignAllLeading}),
      });
}

}  // namespace toneStripParts

using namespace toneStripParts;

// The question mark shows until d50ToneLabelEffect sets the text. The effect finds the label by
// tone/text, so the path must be the same in both places, and a strip needs the panel and the
// effect together.
const PatchControllerBuilder& d50ToneLabelPanel() {
  static const Builder panel = Builder::panel("label", {}, std::nullopt, false,
                                              {{Item::label("? Tone", ZVTextAlignment::center, 13, true, SynthPath{tone, text})}});
  return panel;
}

// Runs on a change of the strip's index: 0 gives "Upper Tone", any other index "Lower Tone".
const PatchControllerEffect& d50ToneLabelEffect() {
  static const Effect effect = Effect::indexChange(Effect::IndexFn([](int n) -> PatchControllerAttrChanges {
    return {AttrChange::setCtrlLabel(SynthPath{tone, text}, std::string(n == 0 ? "Upper" : "Lower") + " Tone")};
  }));
  return effect;
}

// The rows are L0 with the drawing and key tracking, then the four times, then the four levels, so
// each time stands above the level of the same index.
const PatchController& d50PitchEnvStripPanel() {
  static const PatchController page = d50PitchEnvController({
      {Item::knob("L0", SynthPath{env, level, i(-1)}), d50PitchEnvDisplay(), Item::knob("Key > Env T", SynthPath{env, sp::time, keyTrk})},
      PanelItemRecord::items(stripPitchTimes),
      PanelItemRecord::items(stripPitchLevels),
  });
  return page;
}

// structure sits under mod, and pitch, structure and lfo share a bottom edge, so mod and structure
// together are as tall as the pitch panel beside them. The structure picker is built here, not
// taken from d50StructurePanel, but has the same path and size, so a change to one needs the same
// change in the other.
const PatchController& d50PitchWaveStrip() {
  static const PatchController page = stripPage(
      {
          Builder::child(d50PitchEnvStripPanel(), "pitch"),
          Builder::child(d50ToneLFOPanel(), "lfo"),
          Builder::children(2, "wave", std::nullopt, false, d50StripWavePanel()),
          d50ToneLabelPanel(),
          Builder::panel("mod", SynthPath{common, pitch}, 1, false,
                         {PanelItemRecord::items(stripPitchModTop), PanelItemRecord::items(stripPitchModBottom)}),
          // The pictures are named by the structure's own options.
          Builder::panel("structure", {}, 1, false, {{Item::imgSelect("Structure", SynthPath{common, structure}, 200, 70)}}),
      },
      {d50LowerToneDimEffect(), d50ToneLabelEffect()},
      {
          Constraint::row({{"label", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"pitch", 4}, {"mod", 2}, {"lfo", 2}}, {Opt::alignAllTop}),
          Constraint::row({{"wave0", 1}, {"wave1", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"label", 0.33}, {"pitch", 3}, {"wave0", 5}}, {Opt::alignAllLeading}),
          Constraint::colPart({{"mod", 2}, {"structure", 1}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
          Constraint::eq({"pitch", "structure", "lfo"}, Constraint::Attribute::bottom),
      });
  return page;
}

// This strip and the Amp strip differ in kind and panel alone, so a layout change in
// partialKindStrip reaches both.
const PatchController& d50FilterStrip() {
  static const PatchController page = partialKindStrip("filter", d50StripFilterPanel());
  return page;
}

const PatchController& d50AmpStrip() {
  static const PatchController page = partialKindStrip("amp", d50StripAmpPanel());
  return page;
}

}  // namespace Velkor::D50
