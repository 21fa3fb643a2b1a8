// The D-50 tone page and tone column, each serving the upper tone (index 0) or the lower tone,
// and the small panels they share: structure, EQ, chorus, LFOs and the tone's name.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::D50 {

namespace tonePageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Opt = Constraint::FormatOption;

// Key modes in which only the upper tone plays.
constexpr int wholeKeyMode = 0;
// These numbers are compared with the raw value at common/key/mode, so they must follow the order
// of that parameter's options.
constexpr int wholeSoloKeyMode = 4;

// The path includes common here, while the EQ and chorus records leave it out, so
// d50StructurePanel gives its page no prefix.
constexpr PanelItemRecord toneStructureRow[] = {
    {.kind = Kind::imgSelect, .label = "Structure", .path = {common, structure}, .w = 200, .h = 70, .spacing = 12},
};
// Under common.
constexpr PanelItemRecord toneEQRow[] = {
    {.label = "Lo Freq", .path = {lo, freq}}, {.label = "Lo Gain", .path = {lo, gain}}, {.label = "Hi Freq", .path = {hi, freq}},
    {.label = "Hi Q", .path = {hi, q}},       {.label = "Hi Gain", .path = {hi, gain}},
};
// Under common/chorus.
constexpr PanelItemRecord toneChorusRow[] = {
    {.kind = Kind::select, .label = "Chorus", .path = {type}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
    {.label = "Balance", .path = {balance}},
};
// Under common/lfo/k.
constexpr PanelItemRecord toneLFOWaveRate[] = {
    {.kind = Kind::switsch, .label = "Wave", .path = {wave}},
    {.label = "Rate", .path = {rate}},
};
// A table of its own, so that d50ToneLFOPanel can show it as a separate row and d50CompactLFOPanel
// can join it to the others. sync is qualified because the C library may declare a global function
// of that name, which would make the bare name ambiguous.
constexpr PanelItemRecord toneLFODelaySync[] = {
    {.label = "Delay", .path = {delay}},
    {.kind = Kind::switsch, .label = "Sync", .path = {sp::sync}},
};

// Built during static initialisation, so the LFO panel functions below must not first be called
// from another file's static initialiser.
const std::vector<std::string> toneLFONumbers{"1", "2", "3"};

/// One grid of colour 1 with a background; no colour, border, effects or layout of its own.
PatchController toneGridPage(std::optional<PatchControllerPrefix> prefix, const PanelRows& rows) {
  return PatchController::patch(std::move(prefix), std::nullopt, std::nullopt, {Builder::grid(std::nullopt, 1, false, rows)});
}

// The page's index picks the LFO: index 2 turns the record path rate into common/lfo/2/rate. The
// rows passed in need to hold the switcher that changes the index.
PatchController toneLFOPage(const PanelRows& rows) { return toneGridPage(PatchControllerPrefix::index(SynthPath{common, lfo}), rows); }

// The new items follow those already in a, and an empty span returns the row unchanged.
std::vector<Item> toneJoinedRow(std::vector<Item> a, std::span<const PanelItemRecord> records) {
  for (auto& item : PanelItemRecord::items(records)) a.push_back(std::move(item));
  return a;
}

}  // namespace tonePageParts

using namespace tonePageParts;

// hi and lo mean the tone here but the band in toneEQRow, so the lower tone's high gain is
// lo/common/hi/gain. An index other than 0 is taken as the lower tone.
const PatchControllerPrefix& d50ToneSidePrefix() {
  static const PatchControllerPrefix prefix = PatchControllerPrefix::indexFn([](int n) { return SynthPath{n == 0 ? hi : lo}; });
  return prefix;
}

// The key mode belongs to the whole patch and lies outside the tone's prefix, hence the full path.
const PatchControllerEffect& d50LowerToneDimEffect() {
  static const Effect effect = Effect::patchChangeFullPath(
      SynthPath{common, key, mode}, Effect::ValueContextFn([](int v, const PatchControllerState& state, const PatchControllerControls&) {
        // With mode 4, index 1 dims and index 0 does not. The result is sent when false too, so a
        // panel dimmed in mode 0 is restored when the mode becomes 1.
        const bool dimmed = state.index == 1 && (v == wholeKeyMode || v == wholeSoloKeyMode);
        return AttrChanges{AttrChange::dimPanel(dimmed, std::nullopt)};
      }));
  return effect;
}

const PatchController& d50StructurePanel() {
  static const PatchController page = toneGridPage(std::nullopt, {PanelItemRecord::items(toneStructureRow)});
  return page;
}

const PatchController& d50EQPanel() {
  static const PatchController page = toneGridPage(PatchControllerPrefix::fixed(SynthPath{common}), {PanelItemRecord::items(toneEQRow)});
  return page;
}

const PatchController& d50ChorusPanel() {
  static const PatchController page = toneGridPage(PatchControllerPrefix::fixed(SynthPath{common, chorus}),
                                                   {PanelItemRecord::items(toneChorusRow)});
  return page;
}

// The taller form, with the switcher and each record table on its own row. d50PitchWaveStrip uses
// it; the tone page and the other two strips take the compact form.
const PatchController& d50ToneLFOPanel() {
  static const PatchController page = toneLFOPage({
      {Item::switcher("LFO", toneLFONumbers, SynthPath{switcher})},
      PanelItemRecord::items(toneLFOWaveRate),
      PanelItemRecord::items(toneLFODelaySync),
  });
  return page;
}

// The inner call puts wave and rate behind the switcher and the outer call adds delay and sync,
// which gives one row of five items.
const PatchController& d50CompactLFOPanel() {
  static const PatchController page = toneLFOPage(
      {toneJoinedRow(toneJoinedRow({Item::switcher("LFO", toneLFONumbers)}, toneLFOWaveRate), toneLFODelaySync)});
  return page;
}

// The layouts refer to this panel by its id, "name"; d50ToneNameLabelEffect finds the item inside
// it by the path name.
const PatchControllerBuilder& d50ToneNamePanel() {
  static const Builder panel = Builder::panel("name", {}, 1, false, {{Item::name("Tone Name", SynthPath{common}, SynthPath{name})}});
  return panel;
}

const PatchControllerEffect& d50ToneNameLabelEffect() {
  static const Effect effect = Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
    return {AttrChange::setCtrlLabel(SynthPath{name}, std::string(n == 0 ? "Upper" : "Lower") + " Tone Name")};
  }));
  return effect;
}

// The paths carry no hi or lo, so one list serves both tones. The common parameters come first,
// then all of partial 0, then all of partial 1, with paths such as partial/1/amp/level.
const std::vector<SynthPath>& d50ToneCopyPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const Parm& p : d50ToneCommonParms()) out.push_back(SynthPath{common} + p.path);
    for (const int n : {0, 1}) {
      for (const Parm& p : d50TonePartialParms()) out.push_back(SynthPath{partial, i(n)} + p.path);
    }
    return out;
  }();
  return paths;
}

// Each id in the constraints has to match a child's id or the name panel's own, so a rename must
// be made in both places.
const PatchController& d50ToneColumnController() {
  static const PatchController page = PatchController::patch(
      d50ToneSidePrefix(), std::nullopt, 1,
      {
          Builder::child(d50EQPanel(), "eq"),
          Builder::child(d50ChorusPanel(), "chorus"),
          Builder::child(d50StructurePanel(), "structure"),
          d50ToneNamePanel(),
      },
      {d50ToneNameLabelEffect(), d50LowerToneDimEffect()},
      {
          Constraint::row({{"name", 4}, {"eq", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"structure", 3}, {"chorus", 4.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"name", 1}, {"structure", 1}}, {Opt::alignAllLeading}),
      });
  return page;
}

// The pitch panel begins in the top row and shares its bottom edge with lfo, so it spans the three
// rows above the partials; eq, chorus and lfo end at one right edge beside it. The button is
// referred to twice: the edit menu effect uses SynthPath{button} and the layout uses "button".
const PatchController& d50ToneController() {
  static const PatchController page = PatchController::patch(
      d50ToneSidePrefix(), std::nullopt, std::nullopt,
      {
          Builder::child(d50PitchEnvPanel(), "pitch"),
          Builder::child(d50EQPanel(), "eq"),
          Builder::child(d50ChorusPanel(), "chorus"),
          Builder::child(d50CompactLFOPanel(), "lfo"),
          Builder::child(d50StructurePanel(), "structure"),
          d50ToneNamePanel(),
          Builder::button("Tone + Partials", 1),
          Builder::child(d50PartialController(), "partial"),
      },
      {
          Effect::editMenu(SynthPath{button}, d50ToneCopyPaths(), "D50ToneAndPartials", std::nullopt, nullptr),
          d50LowerToneDimEffect(),
          d50ToneNameLabelEffect(),
      },
      {
          Constraint::row({{"name", 3}, {"eq", 5}, {"pitch", 6}}, {Opt::alignAllTop}),
          Constraint::rowPart({{"button", 3}, {"chorus", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::rowPart({{"structure", 2}, {"lfo", 6}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"partial", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"name", 1}, {"button", 1}, {"structure", 1}, {"partial", 5}}, {Opt::alignAllLeading}),
          Constraint::eq({"eq", "chorus", "lfo"}, Constraint::Attribute::trailing),
          Constraint::eq({"name", "eq"}, Constraint::Attribute::bottom),
          Constraint::eq({"lfo", "pitch"}, Constraint::Attribute::bottom),
      });
  return page;
}

}  // namespace Velkor::D50
