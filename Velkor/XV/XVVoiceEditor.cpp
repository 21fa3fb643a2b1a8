// The XV voice editor: twelve pages behind one switch (common, effects, control matrix, each
// tone, and five areas of all four tones side by side), with the tones' on switches always in
// view. The effects page serves the rhythm and performance editors as well.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Velkor/XV/XVFxPages.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// The rows below stay compile-time data; each call turns one of them into a fresh list of items
// that the caller owns and may move from.
std::vector<Item> editorItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// Paths are relative to `mix/tone`, the prefix xvVoiceController gives this panel, so the first
// box edits `mix/tone/0/on`. The cells made by palette() dim on these same full paths, so the two
// places have to change together.
constexpr PanelItemRecord onRow[] = {
    {.kind = Kind::checkbox, .label = "Tone 1", .path = {i(0), on}},
    {.kind = Kind::checkbox, .label = "2", .path = {i(1), on}},
    {.kind = Kind::checkbox, .label = "3", .path = {i(2), on}},
    {.kind = Kind::checkbox, .label = "4", .path = {i(3), on}},
};

// ---- Common page ----

constexpr PanelItemRecord catRow[] = {{.kind = Kind::select, .label = "Category", .path = {category}}};
constexpr PanelItemRecord levelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.kind = Kind::switsch, .label = "Priority", .path = {priority}},
};
constexpr PanelItemRecord coarseRow[] = {
    {.label = "Coarse", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
    {.label = "Oct Shift", .path = {octave, shift}},
};
constexpr PanelItemRecord stretchRow[] = {
    {.label = "Stretch Tune", .path = {stretchTune}},
    {.kind = Kind::checkbox, .label = "Analog Feel", .path = {analogFeel}},
    {.kind = Kind::switsch, .label = "Mono/Poly", .path = {poly}},
};
constexpr PanelItemRecord retriggerItem[] = {{.kind = Kind::checkbox, .label = "Retrigger", .path = {retrigger}}};
// `sp::clock` is qualified, as `sp::time` is further down, because the C library has global
// functions with those names and the bare word could mean either.
constexpr PanelItemRecord clockRow[] = {
    {.kind = Kind::switsch, .label = "Clock Src", .path = {sp::clock, src}},
    {.label = "Tempo", .path = {tempo}},
};
// These follow the switch that switchedPanel puts in front, so `mode` here means
// `common/porta/mode`.
constexpr PanelItemRecord portaRow[] = {
    {.kind = Kind::switsch, .label = "Mode", .path = {mode}},
    {.kind = Kind::switsch, .label = "Type", .path = {type}},
    {.kind = Kind::switsch, .label = "Start", .path = {start}},
    {.label = "Time", .path = {sp::time}},
};
constexpr PanelItemRecord outRow[] = {{.kind = Kind::select, .label = "Out Assign", .path = {out, assign}}};
// The paths start at the voice's root because the row mixes three `common` values with one from
// `mix`. Its panel therefore gets an empty prefix; a `common` prefix like its neighbours' would
// double that part in the first three paths.
constexpr PanelItemRecord tmtRow[] = {
    {.kind = Kind::checkbox, .label = "TMT Ctrl", .path = {common, tone, mix}},
    {.label = "Bend Up", .path = {common, bend, up}},
    {.label = "Bend Down", .path = {common, bend, down}},
    {.kind = Kind::switsch, .label = "TMT Velo", .path = {mix, velo}},
};
// With the panel's prefix these are the voice's `common/cutoff` and so on, separate from each
// tone's own `cutoff` on the Filter page.
constexpr PanelItemRecord cutoffRow[] = {
    {.label = "Cutoff", .path = {cutoff}},   {.label = "Reson", .path = {reson}}, {.label = "Attack", .path = {attack}},
    {.label = "Release", .path = {release}}, {.label = "Velo", .path = {velo}},
};
// Labels count from one and indices from zero: index 0 serves structure 1/2, and index 1 in the
// next row serves 3/4. The booster switch takes the same index as the structure image beside it.
constexpr PanelItemRecord struct1Row[] = {
    {.kind = Kind::imgSelect, .label = "Structure 1/2", .path = {mix, structure, i(0)}, .w = 200, .h = 70, .spacing = 12},
    {.kind = Kind::switsch, .label = "Boost", .path = {mix, booster, i(0)}},
};
constexpr PanelItemRecord struct2Row[] = {
    {.kind = Kind::imgSelect, .label = "Structure 3/4", .path = {mix, structure, i(1)}, .w = 200, .h = 70, .spacing = 12},
    {.kind = Kind::switsch, .label = "Boost", .path = {mix, booster, i(1)}},
};

// The page's grid places the panel by `id`, so the same string must appear in both. The prefix
// goes in front of each path in the row, and the empty optional leaves the panel without a colour
// of its own.
Builder commonPanel(const char* id, SynthPath prefix, std::span<const PanelItemRecord> row) {
  return Builder::panel(id, std::move(prefix), std::nullopt, false, {editorItems(row)});
}

/// A panel under a switch's own path: its first item, at the empty path, is the switch.
Builder switchedPanel(const char* id, SynthPath prefix, const char* label, std::span<const PanelItemRecord> rest) {
  // The switch must keep its empty path: under the prefix `common/legato` it edits `common/legato`
  // itself, while the retrigger item beside it resolves to `common/legato/retrigger`.
  std::vector<Item> row{Item::checkbox(label, SynthPath{})};
  for (auto& item : editorItems(rest)) row.push_back(std::move(item));
  return Builder::panel(id, std::move(prefix), std::nullopt, false, {std::move(row)});
}

// Turns a page for one tone into four copies side by side. With the prefix `tone`, copy n edits
// under `tone/n`; without a prefix the page has to place its own paths by index, as the Extra page
// does. The dimming path is given in full because the on switch lies in `mix/tone/n`, outside that
// prefix. Each caller passes a paste type of its own.
PatchController palette(PatchController page, std::optional<SynthPath> prefix, const char* pasteType) {
  // A cell dims with its tone switched off in the tone mix table.
  return PatchController::palettes(std::move(page), 4, std::move(prefix), "Tone", pasteType,
                                   {Effect::dimsOnFullPath([](int n) { return SynthPath{mix, tone, i(n), on}; })});
}

}  // namespace

// Takes a zero-based index, so 0 gives LFO 1. It stands outside the unnamed namespace because the
// LFO palette page, in another file, passes its address as a label function.
std::string lfoLabel(int n) { return "LFO " + std::to_string(n + 1); }

// Twelve panels from the two helpers above, laid out in four rows by id, so a panel added to the
// list needs a place in the grid too. The grid's numbers are relative widths: the first row adds
// up to 10.5, which gives the category panel, at 1.5, a seventh of it.
PatchController xvVoiceCommonController() {
  PatchControllerBuilders builders{
      commonPanel("cat", {common}, catRow),       commonPanel("level", {common}, levelRow),
      commonPanel("coarse", {common}, coarseRow), commonPanel("stretch", {common}, stretchRow),
      switchedPanel("legato", {common, legato}, "Legato", retriggerItem), commonPanel("clock", {common}, clockRow),
      switchedPanel("porta", {common, porta}, "Porta", portaRow), commonPanel("out", {common}, outRow),
      commonPanel("tmt", {}, tmtRow),             commonPanel("cutoff", {common}, cutoffRow),
      commonPanel("struct1", {}, struct1Row),     commonPanel("struct2", {}, struct2Row),
  };
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {},
                                {Constraint::simpleGrid({
                                    {{"cat", 1.5}, {"level", 3}, {"coarse", 3}, {"stretch", 3}},
                                    {{"legato", 2}, {"clock", 3}, {"porta", 5}, {"out", 1.5}},
                                    {{"tmt", 4}, {"cutoff", 5}},
                                    {{"struct1", 1}, {"struct2", 1}},
                                })});
}

// `index` goes straight to the MFX page; chorus and reverb take neither it nor the config. The
// voice editor passes -1. Of six parts of the height, MFX gets four and the other two get one
// each.
PatchController xvEffectsController(int index, const CtrlConfig& config) {
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::child(xvMFXController(index, config), "mfx"), Builder::child(xvChorusController(), "chorus"),
                                 Builder::child(xvReverbController(), "reverb")},
                                {}, {Constraint::grid({{{{"mfx", 1}}, 4}, {{{"chorus", 1}}, 1}, {{{"reverb", 1}}, 1}})});
}

// Builds one source of the control matrix: its select, then four destination panels. The source,
// destinations and amounts lie under `common/mtrx/ctrl/n`, but the switches lie inside each tone,
// so no single prefix fits and the paths are spelled out from the voice's root.
PatchController xvVoiceCtrlController(int n) {
  const SynthPath source{common, mtrx, ctrl, i(n)};
  // Source and destination together pick the switch. For source 1 and destination 2 of the first
  // tone the path is `tone/0/ctrl/1/on/2`, which the tone's records place at byte 0x17 + 4 + 2 =
  // 0x1D.
  const auto toneSwitch = [n](int t, int d) {
    return Item::switsch("Tone " + std::to_string(t + 1), SynthPath{tone, i(t), ctrl, i(n), on, i(d)});
  };
  PatchControllerBuilders builders{
      Builder::panel("src", {}, std::nullopt, false, {{Item::select("Src " + std::to_string(n + 1), source + SynthPath{src})}}),
  };
  PatchControllerEffects effects;
  for (int d = 0; d < 4; ++d) {
    // This id ties the panel, its dimming effect and its place in the grid together, so `dest0` to
    // `dest3` must read the same in all three.
    const std::string id = "dest" + std::to_string(d);
    builders.push_back(Builder::panel(
        id, {}, std::nullopt, false,
        {{Item::select("Dest " + std::to_string(d + 1), source + SynthPath{dest, i(d)}), toneSwitch(0, d), toneSwitch(1, d)},
         {Item::knob("Amount", source + SynthPath{amt, i(d)}), toneSwitch(2, d), toneSwitch(3, d)}}));
    // The target is the panel's id, so the destination's value governs the entire panel, amount
    // and tone switches included.
    effects.push_back(Effect::dimsOn(source + SynthPath{dest, i(d)}, std::optional<std::string>(id)));
    for (int t = 0; t < 4; ++t) {
      const SynthPath toneOn{tone, i(t), ctrl, i(n), on, i(d)};
      // Trigger and target are the same path: each tone switch dims by its own value,
      // independently of the panel's dimming.
      effects.push_back(Effect::dimsOn(toneOn, toneOn));
    }
  }
  return PatchController::patch(std::nullopt, 1, 1, std::move(builders), std::move(effects),
                                {Constraint::simpleGrid({{{"src", 1.5}, {"dest0", 3.5}, {"dest1", 3.5}, {"dest2", 3.5}, {"dest3", 3.5}}})});
}

PatchController xvVoiceCtrlsController() {
  PatchControllerBuilders builders;
  // Each child already carries its source number in its paths, so this page needs neither a prefix
  // nor an index change. Here the number only forms the ids that the grid stacks.
  for (int n = 0; n < 4; ++n) builders.push_back(Builder::child(xvVoiceCtrlController(n), "sub" + std::to_string(n)));
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {Constraint::simpleGrid({{{"sub0", 1}}, {{"sub1", 1}}, {{"sub2", 1}}, {{"sub3", 1}}})});
}

std::vector<SynthPath> xvToneCopyPaths(const CtrlConfig& config) {
  // The voice truss names every tone's parameters under `tone/n`; a copy is of one tone, to be
  // laid over whichever tone the page shows.
  std::vector<SynthPath> out;
  // Without a voice truss there is nothing to list, and the empty result goes on to the tone page.
  if (!config.voiceTruss) return out;
  const SynthPath first{tone, i(0)};
  // The truss lists the parameters of all four tones, so matching the first tone alone yields each
  // path once. Dropping the first two parts then turns `tone/0/cutoff` into `cutoff`, which fits
  // whichever tone is shown.
  for (const auto& path : config.voiceTruss->allParmKeys()) {
    if (path.starts(first)) out.push_back(path.subpath(2));
  }
  return out;
}

// A position in the switch picks the entry of `keys` at the same place, and that key picks the
// page. Labels and keys must therefore keep the same order and the same count of twelve.
PatchController xvVoiceController(const CtrlConfig& config) {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "FX", "Ctrls", "1", "2", "3", "4", "Pitch", "Filter", "Amp", "LFO", "Extra"}, std::nullopt, 1),
      Builder::panel("on", {mix, tone}, 1, false, {editorItems(onRow)}),
  };
  std::vector<SynthPath> keys{{common}, {fx}, {ctrl}};
  // Four keys, but one page: the map below has a single `tone` entry for them, which is why twelve
  // keys need only nine pages.
  for (int n = 0; n < 4; ++n) keys.push_back(xvTonePagePath(n));
  // The order follows the last five labels; swapping two keys would open the wrong page under a
  // label.
  for (SynthPathItem key : {pitch, filter, amp, lfo, extra}) keys.push_back({key});
  SynthPathMap<PatchController> pages;
  pages.emplace(SynthPath{common}, xvVoiceCommonController());
  pages.emplace(SynthPath{fx}, xvEffectsController(-1, config));
  pages.emplace(SynthPath{ctrl}, xvVoiceCtrlsController());
  pages.emplace(SynthPath{tone}, xvVoiceToneController(config.waveGroupOptions, xvToneCopyPaths(config)));
  pages.emplace(SynthPath{pitch}, palette(xvPitchPaletteController(config.waveGroupOptions), SynthPath{tone}, "PitchPal"));
  pages.emplace(SynthPath{filter}, palette(xvFilterPaletteController(), SynthPath{tone}, "FilterPal"));
  pages.emplace(SynthPath{amp}, palette(xvAmpPaletteController(), SynthPath{tone}, "AmpPal"));
  pages.emplace(SynthPath{lfo}, palette(xvLFOPaletteController(), SynthPath{tone}, "LFOPal"));
  // No prefix is given, because part of this page lies under `tone/n` and the rest under
  // `mix/tone/n`. The page sets both from the cell's index.
  pages.emplace(SynthPath{extra}, palette(xvExtraPaletteController(), std::nullopt, "ExtraPal"));
  // No builder above has the id `page`: it names the area that holds the chosen page. That area
  // gets eight parts of the height to the top strip's one, and the strip is split twelve to four
  // between the switch and the on boxes.
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {},
                                {Constraint::grid({{{{"switch", 12}, {"on", 4}}, 1}, {{{"page", 1}}, 8}})},
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::XV
