// The LFOs of a JV-80/JV-880 tone, its controller matrix and the "FX/Other" column of the
// four-tone section page.

#include <span>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "Velkor/JV80/JV80Pages.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Rows = std::vector<std::vector<Item>>;

// Expands one row's constexpr records into fresh panel items each time a controller is built.
std::vector<Item> ctrlItems(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// ---- LFO (under [lfo, i(k)]) ----

constexpr PanelItemRecord lfoRow[] = {
    {.kind = Kind::select, .label = "LFO", .path = {wave}},
    {.kind = Kind::switsch, .label = "Offset", .path = {level, offset}},
    {.kind = Kind::checkbox, .label = "Sync", .path = {key, trigger}},
    {.label = "Rate", .path = {rate}},
    {.label = "Delay", .path = {delay}},
    {.kind = Kind::switsch, .label = "Fade", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.label = "Pitch", .path = {pitch}},
    {.label = "Filter", .path = {filter}},
    {.label = "Amp", .path = {amp}},
};
// The column form spreads the ten parameters of lfoRow over three rows of three, four and three.
// The two forms share no records, so a parameter added to one must be added to the other by hand.
constexpr PanelItemRecord lfoColumnRow1[] = {
    {.kind = Kind::select, .label = "LFO", .path = {wave}},
    {.label = "Rate", .path = {rate}},
    {.kind = Kind::checkbox, .label = "Sync", .path = {key, trigger}},
};
constexpr PanelItemRecord lfoColumnRow2[] = {
    {.label = "Delay", .path = {delay}},
    {.kind = Kind::switsch, .label = "Fade", .path = {fade, mode}},
    {.label = "Fade Time", .path = {fade, sp::time}},
    {.kind = Kind::switsch, .label = "Offset", .path = {level, offset}},
};
// Under [lfo, i(k)] these are the same parameters that the pitch, filter and amplitude columns
// reach by their full paths, such as [lfo, i(0), pitch].
constexpr PanelItemRecord lfoColumnRow3[] = {
    {.label = "Pitch", .path = {pitch}},
    {.label = "Filter", .path = {filter}},
    {.label = "Amp", .path = {amp}},
};

// ---- Controller matrix (under [mod], [aftertouch] or [expression]) ----

constexpr PanelItemRecord ctrlRow1[] = {
    {.kind = Kind::select, .label = "Dest 1", .path = {dest, i(0)}},
    {.label = "Amt 1", .path = {depth, i(0)}},
    {.kind = Kind::select, .label = "Dest 2", .path = {dest, i(1)}},
    {.label = "Amt 2", .path = {depth, i(1)}},
};
// Labels count from 1 and paths from 0, so "Dest 3" is i(2). The paths name no controller: with
// Aftertouch chosen in the switcher, this knob edits [aftertouch, dest, i(2)].
constexpr PanelItemRecord ctrlRow2[] = {
    {.kind = Kind::select, .label = "Dest 3", .path = {dest, i(2)}},
    {.label = "Amt 3", .path = {depth, i(2)}},
    {.kind = Kind::select, .label = "Dest 4", .path = {dest, i(3)}},
    {.label = "Amt 4", .path = {depth, i(3)}},
};

// ---- FX/Other column ----

constexpr PanelItemRecord fxmRow[] = {
    {.kind = Kind::checkbox, .label = "FXM", .path = {fxm, on}},
    {.label = "Depth", .path = {fxm, depth}},
};
constexpr PanelItemRecord rangeRow[] = {
    {.label = "Velo Lo", .path = {velo, range, lo}},
    {.label = "Velo Hi", .path = {velo, range, hi}},
};
constexpr PanelItemRecord volumeRow[] = {
    {.kind = Kind::checkbox, .label = "Volume", .path = {volume, ctrl}},
    {.kind = Kind::checkbox, .label = "Hold", .path = {hold, ctrl}},
};
// This column has no prefix, so [delay, ...] is the tone's own delay and not the [delay] of an
// LFO, which lies under [lfo, i(k)].
constexpr PanelItemRecord delayRow[] = {
    {.kind = Kind::switsch, .label = "Delay Mode", .path = {delay, mode}},
    {.label = "Time", .path = {delay, sp::time}},
};
constexpr PanelItemRecord outsRow[] = {
    {.label = "Dry", .path = {out, level}},
    {.label = "Reverb", .path = {reverb}},
    {.label = "Chorus", .path = {chorus}},
    {.kind = Kind::switsch, .label = "Output", .path = {out, assign}},
};
// Mod, aftertouch and expression are shown at once here, so each path names its controller in full
// instead of taking it from a switcher. Only the first two of the four destinations appear; the
// other two are edited through jv80ToneCtrlController.
constexpr PanelItemRecord modRow[] = {
    {.kind = Kind::select, .label = "Mod Dest 1", .path = {mod, dest, i(0)}},
    {.label = "Amt", .path = {mod, depth, i(0)}},
    {.kind = Kind::select, .label = "Mod Dest 2", .path = {mod, dest, i(1)}},
    {.label = "Amt", .path = {mod, depth, i(1)}},
};
constexpr PanelItemRecord afterRow[] = {
    {.kind = Kind::select, .label = "After Dest 1", .path = {aftertouch, dest, i(0)}},
    {.label = "Amt", .path = {aftertouch, depth, i(0)}},
    {.kind = Kind::select, .label = "After Dest 2", .path = {aftertouch, dest, i(1)}},
    {.label = "Amt", .path = {aftertouch, depth, i(1)}},
};
constexpr PanelItemRecord exprRow[] = {
    {.kind = Kind::select, .label = "Expr Dest 1", .path = {expression, dest, i(0)}},
    {.label = "Amt", .path = {expression, depth, i(0)}},
    {.kind = Kind::select, .label = "Expr Dest 2", .path = {expression, dest, i(1)}},
    {.label = "Amt", .path = {expression, depth, i(1)}},
};

/// An LFO page: [lfo, i(k)], its waveform select relabelled "LFO k+1".
PatchController lfoIndexed(const Rows& rows) {
  // The rows name their parameters without the LFO, so the index has to supply it: for k = 1 the
  // path {rate} means [lfo, i(1), rate].
  return PatchController::index({lfo}, {wave}, &jd800LFOName, std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, rows)});
}

// Wraps one row of records in a panel of its own. The id is the name by which the layout of
// jv80PaletteExtraController places the panel, so the two strings must agree.
Builder ctrlRowPanel(const char* id, std::span<const PanelItemRecord> records) {
  return Builder::panel(id, {}, std::nullopt, false, {ctrlItems(records)});
}

}  // namespace

PatchController jv80ToneLFOController() { return lfoIndexed({ctrlItems(lfoRow)}); }

PatchController jv80PaletteLFOController() {
  // The two children, one for each LFO, take their names from the "vc" stem plus a number, and the
  // layout refers to them as vc0 and vc1. Changing the stem or the count means changing the layout
  // too.
  return PatchController::patch(std::nullopt, 1, std::nullopt,
                                {Builder::children(2, "vc", std::nullopt, false,
                                                   lfoIndexed({ctrlItems(lfoColumnRow1), ctrlItems(lfoColumnRow2), ctrlItems(lfoColumnRow3)}))},
                                {}, {Constraint::simpleGrid({{{"vc0", 1}}, {{"vc1", 1}}})});
}

PatchController jv80ToneCtrlController() {
  // The captions stand in the same order as the prefixes of the select below, because the
  // switcher's position picks the prefix: position 1 reads "Aftertouch" and leads to {aftertouch}.
  // Reordering one list alone would make a caption edit another controller's values.
  std::vector<Item> switcher{Item::switcher(std::nullopt, {"Mod", "Aftertouch", "Expression"})};
  return PatchController::patch(PatchControllerPrefix::select({{mod}, {aftertouch}, {expression}}), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, {switcher, ctrlItems(ctrlRow1), ctrlItems(ctrlRow2)})});
}

// The flag changes nothing but the dimming of [out, assign]. Both models get the same eight panels
// and the same layout, and only the JV-880's parameter list contains that path.
PatchController jv80PaletteExtraController(bool jv80) {
  PatchControllerBuilders builders{
      ctrlRowPanel("fxm", fxmRow),       ctrlRowPanel("range", rangeRow), ctrlRowPanel("volume", volumeRow), ctrlRowPanel("delay", delayRow),
      ctrlRowPanel("outs", outsRow),     ctrlRowPanel("mod", modRow),     ctrlRowPanel("after", afterRow),   ctrlRowPanel("expr", exprRow),
  };
  // The JV-80's tone has no output assign: hidden, so the column keeps its shape.
  PatchControllerEffects effects{Effect::setup({AttrChange::dimItem(jv80, {out, assign}, 0.0)})};
  // Each id must match a panel built above. The widths in every row add up to 4, so two half-width
  // panels (2 + 2) take the same space as one full row such as "outs".
  PatchController::Layout layout{Constraint::simpleGrid({{{"fxm", 2}, {"range", 2}},
                                                         {{"volume", 2}, {"delay", 2}},
                                                         {{"outs", 4}},
                                                         {{"mod", 4}},
                                                         {{"after", 4}},
                                                         {{"expr", 4}}})};
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

}  // namespace Velkor::JV80
