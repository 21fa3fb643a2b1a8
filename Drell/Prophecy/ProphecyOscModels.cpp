// The panels of the Prophecy's seven oscillator models. Each sits under its model's block of
// the oscillator (normal, filter, fm, mod, brass, reed, pluck), so the same panel serves either
// oscillator.

#include <span>
#include <vector>

#include "Drell/Prophecy/ProphecyPages.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using ModelsKind = PanelItemRecord::Kind;
using ModelsPC = PatchController;
using ModelsBuilder = PatchControllerBuilder;
using ModelsRows = std::span<const PanelItemRecord>;
using ModelsGrid = std::vector<std::vector<LayoutKeyWeight>>;

// clang-format off
constexpr PanelItemRecord prophecyStdWaveRow[] = {
    {.kind = ModelsKind::switsch, .label = "Wave", .path = {wave}},
    {.label = "Edge", .path = {edge}},
    {.label = "Wave Level", .path = {wave, level}},
    {.label = "Ramp Level", .path = {ramp, level}},
};
// An "←Int" label refers to the control on its left, so an amount must directly follow its source.
// Here the first belongs to the LFO and the second to the modulation source; moving one alone
// would mislabel it.
constexpr PanelItemRecord prophecyStdModRow[] = {
    {.label = "Form", .path = {form}},
    {.kind = ModelsKind::switsch, .label = "LFO", .path = {lfo}},
    {.label = "←Int", .path = {lfo, amt}},
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};

// Paths are relative to the model's block, so {wave} here ends in filter, wave and does not meet
// the {wave} of the standard model.
constexpr PanelItemRecord prophecyCombInputRow[] = {
    {.label = "Noise", .path = {noise}},
    {.kind = ModelsKind::switsch, .label = "Wave", .path = {wave}},
    {.label = "Wave Level", .path = {wave, level}},
    {.label = "In Gain", .path = {gain}},
    {.label = "Cutoff", .path = {cutoff}},
};
// The envelope and the modulation source each bring their own amount, at {env, amt} and {mod,
// amt}, so the two equal labels edit different parameters.
constexpr PanelItemRecord prophecyCombModRow[] = {
    {.label = "Feedback", .path = {feedback}},
    {.kind = ModelsKind::select, .label = "Env", .path = {env}},
    {.label = "←Int", .path = {env, amt}},
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};

// A select and the amount of what it chooses, as many panels end.
constexpr PanelItemRecord prophecyModSrcPair[] = {
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};

// The panel that uses this row adds the carrier prefix: {wave} becomes fm, carrier, wave, while
// the modulator's row with the same {wave} becomes fm, mod, wave.
constexpr PanelItemRecord prophecyVpmCarrierRow[] = {
    {.kind = ModelsKind::switsch, .label = "Carrier Wave", .path = {wave}},
    {.label = "Level", .path = {level}},
    {.label = "Feedback", .path = {feedback}},
};
// Kept as its own run so that it forms the second row of the carrier panel, between the wave row
// and the modulation source pair.
constexpr PanelItemRecord prophecyVpmEnvPair[] = {
    {.kind = ModelsKind::select, .label = "Env", .path = {env}},
    {.label = "←Int", .path = {env, amt}},
};
// Relative to the table prefix, where it sits under the Carrier Shape knob and above the
// modulation source pair.
constexpr PanelItemRecord prophecyVpmTableLfoRow[] = {
    {.kind = ModelsKind::switsch, .label = "LFO", .path = {lfo}},
    {.label = "←Int", .path = {lfo, amt}},
};
// The Semi knob edits {coarse}; label and path word differ, so search by path when tracing the
// parameter.
constexpr PanelItemRecord prophecyVpmModWaveRow[] = {
    {.kind = ModelsKind::switsch, .label = "Mod Wave", .path = {wave}},
    {.label = "Level", .path = {level}},
    {.label = "Semi", .path = {coarse}},
    {.label = "Fine", .path = {fine}},
};
// The down arrow in "↓Key→Lvl" points at the level row, which the mod panel places directly
// beneath this one. Its path {env, key} belongs to that level envelope, so the two rows must stay
// in this order.
constexpr PanelItemRecord prophecyVpmModPitchRow[] = {
    {.label = "↓Key→Lvl", .path = {env, key}},
    {.label = "Key→Pitch", .path = {pitch, key}},
    {.kind = ModelsKind::select, .label = "Pitch Mod Src", .path = {pitch, mod, src}},
    {.label = "←Int", .path = {pitch, mod, amt}},
};
// The first word of {mod, src} is not the panel's prefix: under the modulator's block the full
// path is fm, mod, mod, src. Dropping the seemingly doubled word would address something else.
constexpr PanelItemRecord prophecyVpmModLevelRow[] = {
    {.kind = ModelsKind::select, .label = "Level Env", .path = {env}},
    {.label = "←Int", .path = {env, amt}},
    {.kind = ModelsKind::select, .label = "Level Mod", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};

// The value of Type decides which of the ring, cross and sync panels is on show, through the
// effect in modOscController(). This panel itself is never hidden by it.
constexpr PanelItemRecord prophecyModType[] = {
    {.kind = ModelsKind::switsch, .label = "Type", .path = {type}},
    {.kind = ModelsKind::switsch, .label = "Input", .path = {input}},
};
// On show only while the type is 0.
constexpr PanelItemRecord prophecyModRing[] = {{.kind = ModelsKind::switsch, .label = "Carrier", .path = {ringMod}}};
// On show only while the type is 2. The path word is written sp::sync because system headers may
// declare a POSIX function called sync, which would make the plain name ambiguous.
constexpr PanelItemRecord prophecyModSync[] = {
    {.kind = ModelsKind::switsch, .label = "Sync Wave", .path = {sp::sync, wave}},
    {.label = "Edge", .path = {sp::sync, edge}},
};
// On show only while the type is 1. Its paths repeat the cross word because the panel is given no
// prefix of its own.
constexpr PanelItemRecord prophecyModCross[] = {
    {.kind = ModelsKind::switsch, .label = "Carrier", .path = {cross, carrier}},
    {.label = "Depth", .path = {cross, depth}},
    {.kind = ModelsKind::switsch, .label = "Env", .path = {cross, env}},
    {.label = "←Int", .path = {cross, env, amt}},
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {cross, mod, src}},
    {.label = "←Int", .path = {cross, mod, amt}},
};

// Brass and reed: the type control comes first in the first row and differs between them.
constexpr PanelItemRecord prophecyBrassType[] = {{.kind = ModelsKind::switsch, .label = "Type", .path = {type}}};
// Brass and reed can both use {type}, since the page prefix keeps them apart; reed offers it as a
// select where brass has a switch.
constexpr PanelItemRecord prophecyReedType[] = {{.kind = ModelsKind::select, .label = "Type", .path = {type}}};
// Shared by brass and reed, so an item added here appears in both, and both models need a
// parameter at its path.
constexpr PanelItemRecord prophecyWindBendRow[] = {
    {.kind = ModelsKind::select, .label = "Bend Ctrl", .path = {bend, ctrl}},
    {.label = "Bend Amt", .path = {bend, amt}},
    {.kind = ModelsKind::switsch, .label = "Bend Dir", .path = {bend, direction}},
    {.kind = ModelsKind::select, .label = "Pressure EG", .path = {pressure, env}},
    {.label = "←Int", .path = {pressure, env, amt}},
};
// Also shared by the two wind models. The pressure envelope has a modulation of its own, at
// {pressure, env, mod}, apart from the direct one at {pressure, mod}.
constexpr PanelItemRecord prophecyWindPressureRow[] = {
    {.kind = ModelsKind::select, .label = "Press EG Mod", .path = {pressure, env, mod, src}},
    {.label = "←Int", .path = {pressure, env, mod, amt}},
    {.kind = ModelsKind::switsch, .label = "Press LFO", .path = {pressure, lfo}},
    {.label = "←Int", .path = {pressure, lfo, amt}},
    {.kind = ModelsKind::select, .label = "Press Mod Src", .path = {pressure, mod, src}},
    {.label = "←Int", .path = {pressure, mod, amt}},
};
// Brass appends this to the shared pressure row. It can't move into that row, because reed already
// has its noise control in its last row and would then show it twice.
constexpr PanelItemRecord prophecyNoiseKnob[] = {{.label = "Noise", .path = {noise}}};
// Brass only. The lip modulation is nested under {lip, mod}, while reed keeps its own directly
// under {mod}.
constexpr PanelItemRecord prophecyBrassLipRow[] = {
    {.label = "Lip Char", .path = {lip, character}},
    {.kind = ModelsKind::select, .label = "Lip Mod", .path = {lip, mod, src}},
    {.label = "←Int", .path = {lip, mod, amt}},
    {.kind = ModelsKind::switsch, .label = "Bell Type", .path = {bell, type}},
    {.label = "Bell Tone", .path = {bell, tone}},
    {.label = "Bell Reson", .path = {bell, reson}},
};
// The third and last row of the reed page, with the noise control that brass shows one row higher.
constexpr PanelItemRecord prophecyReedModRow[] = {
    {.kind = ModelsKind::select, .label = "Reed Mod", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
    {.label = "Noise", .path = {noise}},
};

// A "←Velo" amount belongs to the control on its left and lives one step below it: {attack, level,
// velo} goes with {attack, level}.
constexpr PanelItemRecord prophecyPluckAttack[] = {
    {.label = "Attack Level", .path = {attack, level}},
    {.label = "←Velo", .path = {attack, level, velo}},
    {.label = "Noise Bal", .path = {noise, level}},
    {.label = "←Velo", .path = {noise, level, velo}},
};
// This filter belongs to the noise, hence the noise word in its paths. Its velocity amount follows
// Cutoff on the panel but is stored at {noise, filter, velo}, not below the cutoff.
constexpr PanelItemRecord prophecyPluckFilter[] = {
    {.kind = ModelsKind::switsch, .label = "Filter", .path = {noise, filter, type}},
    {.label = "Cutoff", .path = {noise, filter, cutoff}},
    {.label = "←Velo", .path = {noise, filter, velo}},
    {.label = "Reson", .path = {noise, filter, reson}},
};
// Attack Edge is placed with the curves although its path lies under attack; the panels here group
// by place on the page, not by path.
constexpr PanelItemRecord prophecyPluckCurve[] = {
    {.label = "Curve Up", .path = {curve, up}},
    {.label = "←Velo", .path = {curve, up, velo}},
    {.label = "Curve Down", .path = {curve, down}},
    {.label = "←Velo", .path = {curve, down, velo}},
    {.label = "Attack Edge", .path = {attack, edge}},
};
// Two kinds of amount follow the position: velocity, directly below it, and the amount of the
// chosen modulation source, one level deeper under mod.
constexpr PanelItemRecord prophecyPluckPos[] = {
    {.label = "String Pos", .path = {string, position}},
    {.label = "←Velo", .path = {string, position, velo}},
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {string, position, mod, src}},
    {.label = "← Int", .path = {string, position, mod, amt}},
};
// Built like the position row, but with key instead of velocity. The label says loss where the
// path word is damp.
constexpr PanelItemRecord prophecyPluckLoss[] = {
    {.label = "String Loss", .path = {string, damp}},
    {.label = "←Key", .path = {string, damp, key}},
    {.kind = ModelsKind::select, .label = "Mod Src", .path = {string, damp, mod, src}},
    {.label = "←Int", .path = {string, damp, mod, amt}},
};
// Label and path differ here too: the amount is at {off, harmonic, amt} and its key amount beside
// it, not below it.
constexpr PanelItemRecord prophecyPluckInharm[] = {
    {.label = "Inharm", .path = {off, harmonic, amt}},
    {.label = "←Key", .path = {off, harmonic, key}},
};
// Decay and release each carry a key amount one step below their own path.
constexpr PanelItemRecord prophecyPluckDecay[] = {
    {.label = "Decay", .path = {decay}},
    {.label = "←Key", .path = {decay, key}},
    {.label = "Release", .path = {release}},
    {.label = "←Key", .path = {release, key}},
};
// clang-format on

/// One row of several record runs.
std::vector<PatchControllerPanelItem> prophecyJoinedRow(std::initializer_list<ModelsRows> parts) {
  // The parts are only views of the constant tables. Their items are built into this vector, so
  // the row does not depend on the list once the call is over.
  std::vector<PatchControllerPanelItem> out;
  for (const auto& part : parts) {
    const auto items = PanelItemRecord::items(part);
    // Appending keeps the order of the parts, left to right: the type control and the bend row
    // give 1 + 5 = 6 items with the type first. An empty part adds nothing.
    out.insert(out.end(), items.begin(), items.end());
  }
  return out;
}

// The word becomes a fixed prefix for everything on the page, which is why the tables above leave
// it out. Effects and grid may be omitted.
ModelsPC prophecyModelPage(SynthPathItem word, PatchControllerBuilders builders, PatchControllerEffects effects = {},
                           const ModelsGrid& grid = {}) {
  PatchController::Layout layout;
  // Pages made of one unnamed grid pass no layout and get no constraint. Pages with several panels
  // must name each panel's id in the grid.
  if (!grid.empty()) layout.push_back(PatchControllerConstraint::simpleGrid(grid));
  return ModelsPC::patch(PatchControllerPrefix::fixed({word}), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                         std::move(layout));
}

// The rows go in without an id, so a page built this way has nothing for a layout grid to refer
// to.
ModelsBuilder prophecyModelGrid(const std::vector<std::vector<PatchControllerPanelItem>>& rows) {
  return ModelsBuilder::grid(std::nullopt, 1, false, rows);
}

}  // namespace

// One page object, built on the first call, serves both oscillators because its paths are relative
// to whichever one is on show.
const PatchController& standardOscController() {
  static const ModelsPC page = prophecyModelPage(
      normal, {prophecyModelGrid({prophecyJoinedRow({prophecyStdWaveRow}), prophecyJoinedRow({prophecyStdModRow})})});
  return page;
}

// Two rows of five controls each, in the order of the signal: what goes in first, then feedback
// and its modulation.
const PatchController& combOscController() {
  static const ModelsPC page = prophecyModelPage(
      filter, {prophecyModelGrid({prophecyJoinedRow({prophecyCombInputRow}), prophecyJoinedRow({prophecyCombModRow})})});
  return page;
}

const PatchController& vpmOscController() {
  // A lambda builds the page because the shape row is made by hand: its knob has an empty path,
  // unlike the record runs around it.
  static const ModelsPC page = [] {
    // The carrier's shape is the table's own value: its knob edits the panel's prefix itself.
    std::vector<PatchControllerPanelItem> shape{PatchControllerPanelItem::knob("Carrier Shape", SynthPath{})};
    // The three panels stand side by side with weights 3, 2.5 and 5, so the modulator, with rows
    // of four, gets twice the weight of the table.
    return prophecyModelPage(
        fm,
        {recordPanel("carrier", {carrier}, 1, {prophecyVpmCarrierRow, prophecyVpmEnvPair, prophecyModSrcPair}),
         ModelsBuilder::panel("table", {table}, 1, false,
                              {shape, prophecyJoinedRow({prophecyVpmTableLfoRow}), prophecyJoinedRow({prophecyModSrcPair})}),
         recordPanel("mod", {mod}, 1, {prophecyVpmModWaveRow, prophecyVpmModPitchRow, prophecyVpmModLevelRow})},
        {}, {{{"carrier", 3}, {"table", 2.5}, {"mod", 5}}});
  }();
  return page;
}

const PatchController& modOscController() {
  // The panels have empty prefixes, as their paths already start with sync or cross where needed.
  // Their ids serve both the layout and the hiding below, so a renamed id must change in all three
  // places.
  static const ModelsPC page = prophecyModelPage(
      mod,
      {recordPanel("type", {}, 1, {prophecyModType}), recordPanel("ring", {}, 1, {prophecyModRing}),
       recordPanel("sync", {}, 1, {prophecyModSync}), recordPanel("cross", {}, 1, {prophecyModCross})},
      {PatchControllerEffect::patchChange(SynthPath{type}, PatchControllerEffect::ValueFn([](int t) -> PatchControllerAttrChanges {
                                            // Exactly one panel shows for types 0 to 2: ring,
                                            // cross, sync, in that order, which is not the order
                                            // of the panel list. Type 1, for example, hides ring
                                            // and sync and leaves cross. Any other value hides all
                                            // three.
                                            return {PatchControllerAttrChange::hidePanel(t != 0, "ring"),
                                                    PatchControllerAttrChange::hidePanel(t != 1, "cross"),
                                                    PatchControllerAttrChange::hidePanel(t != 2, "sync")};
                                          }))},
      {{{"type", 2}, {"ring", 1}, {"sync", 2}}, {{"cross", 6.5}}});
  return page;
}

const PatchController& brassOscController() {
  // The rows come to 6, 7 and 6 controls: the noise control makes the middle one longer than its
  // reed counterpart.
  static const ModelsPC page = prophecyModelPage(brass, {prophecyModelGrid({prophecyJoinedRow({prophecyBrassType, prophecyWindBendRow}),
                                                                            prophecyJoinedRow({prophecyWindPressureRow, prophecyNoiseKnob}),
                                                                            prophecyJoinedRow({prophecyBrassLipRow})})});
  return page;
}

const PatchController& reedOscController() {
  // The first two rows reuse the wind tables, led by reed's own type select; only the last row is
  // reed's own.
  static const ModelsPC page = prophecyModelPage(
      reed, {prophecyModelGrid({prophecyJoinedRow({prophecyReedType, prophecyWindBendRow}), prophecyJoinedRow({prophecyWindPressureRow}),
                                prophecyJoinedRow({prophecyReedModRow})})});
  return page;
}

const PatchController& pluckOscController() {
  // Ids exist for the layout alone, since the records hold the full paths below pluck. The weights
  // roughly follow the number of controls in a panel: 4 for the four of attack, 5 for the five of
  // curve, 2 for the two of inharm. A control added to a table calls for a look at its weight.
  static const ModelsPC page = prophecyModelPage(
      pluck,
      {recordPanel("attack", {}, 1, {prophecyPluckAttack}), recordPanel("filter", {}, 1, {prophecyPluckFilter}),
       recordPanel("curve", {}, 1, {prophecyPluckCurve}), recordPanel("pos", {}, 1, {prophecyPluckPos}),
       recordPanel("loss", {}, 1, {prophecyPluckLoss}), recordPanel("inharm", {}, 1, {prophecyPluckInharm}),
       recordPanel("decay", {}, 1, {prophecyPluckDecay})},
      {}, {{{"attack", 4}, {"filter", 4}}, {{"curve", 5}, {"pos", 4.5}}, {{"loss", 4.5}, {"inharm", 2}, {"decay", 4}}});
  return page;
}

}  // namespace Drell::Prophecy::Voice
