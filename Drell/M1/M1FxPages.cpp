// The M1 effect panels the program and combination pages share: one effect's type, balances
// and eight knobs that take the labels, spans and values of whatever type is chosen, and the
// routing panel with the output pans and the two effect switches.

#include <optional>
#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

using M1FxAttr = PatchControllerAttrChange;
using M1FxItem = PatchControllerPanelItem;
using M1FxRecordKind = PanelItemRecord::Kind;

// Types here are zero-based indices, not stored bytes. 25 to 32 are the entries from "Delay/Hall"
// to "Delay/Tremolo", which pair a delay with a second effect. An empty type counts as not dual.
bool m1FxPageIsDual(std::optional<int> type) { return type && *type >= 25 && *type <= 32; }

// Paths are relative to one effect, since m1FxPanel puts the prefix in front. Knob captions count
// from one and slots from zero, so "P5" is slot 4. The "P" captions are placeholders that
// m1FxTypeEffect replaces for labelled slots.
constexpr PanelItemRecord m1FxSecondRow[] = {
    {.kind = M1FxRecordKind::select, .label = "Effect", .path = {type}},
    {.label = "Bal 2", .path = {sp::balance, right}},
    {.label = "P5", .path = {param, i(4)}},
    {.label = "P6", .path = {param, i(5)}},
    {.label = "P7", .path = {param, i(6)}},
    {.label = "P8", .path = {param, i(7)}},
};

constexpr PanelItemRecord m1FxFirstKnobs[] = {
    {.label = "Balance", .path = {sp::balance, left}},
    {.label = "P1", .path = {param, i(0)}},
    {.label = "P2", .path = {param, i(1)}},
    {.label = "P3", .path = {param, i(2)}},
    {.label = "P4", .path = {param, i(3)}},
};

// The panel's own prefix is the fx path alone, so the two switches have to name their effect, 0 or
// 1, themselves. The outputs are zero-based as well: "Out 3" is index 2.
constexpr PanelItemRecord m1FxRoutingRow[] = {
    {.kind = M1FxRecordKind::switsch, .label = "Placement", .path = {routing}},
    {.label = "Out 3 Pan", .path = {sp::out, i(2), pan}},
    {.label = "Out 4 Pan", .path = {sp::out, i(3), pan}},
    {.kind = M1FxRecordKind::checkbox, .label = "Fx1 On", .path = {i(0), on}},
    {.kind = M1FxRecordKind::checkbox, .label = "Fx2 On", .path = {i(1), on}},
};

}  // namespace

// Masking turns a value held as negative into its raw byte, so -5 gives 251. A value the state
// lacks reads as 0.
int m1FxSlotByte(int slot, const PatchControllerState& state) { return state.prefixedValue({param, i(slot)}).value_or(0) & 0xFF; }

// Works out what one knob should look like under the given type. The knob is hidden, or it gets
// the label, span and value that the type's slot table describes.
PatchControllerAttrChanges m1FxSlotChanges(int slot, std::optional<int> type, const PatchControllerState& state) {
  const SynthPath path{param, i(slot)};
  // No type is passed on as -1, which is out of range and yields the empty set, so the lookup
  // below finds no description and the knob is hidden.
  const auto& set = type ? m1FxParamSet(*type) : m1FxParamSet(-1);
  const FxSlot* described = slot < static_cast<int>(set.size()) ? &set[static_cast<std::size_t>(slot)] : nullptr;
  // Past this return the type surely holds a value, because the empty set has no slots to
  // describe. The dereferences of type below depend on that.
  if (!described || !described->label || !described->span) return {M1FxAttr::hideItem(true, path)};
  const Parm::Span& span = *described->span;
  const int r = state.prefixedValue(path).value_or(0);
  int shown = r & 0xFF;
  // The order of these cases matters: a wave slot or the low half of a word must be caught before
  // the signed reading, which applies to plain single bytes.
  if (m1FxIsWaveSlot(*type, slot)) {
    shown = r & 1;
  } else if (const auto high = m1FxWordHigh(*type, slot)) {
    // The slot holds the low byte and the slot named by high holds the upper one. With 244 here
    // and 1 there the knob shows 244 + 256 = 500.
    shown = (r & 0xFF) + 256 * m1FxSlotByte(*high, state);
  } else if (span.range().lo < 0 && shown >= 128) {
    // Spans that reach below zero store two's complement bytes, so 251 becomes -5. For a span
    // starting at 0 or above, 251 would stay as it is.
    shown -= 256;
  }
  return {M1FxAttr::hideItem(false, path), M1FxAttr::setCtrlLabel(path, *described->label),
          M1FxAttr::configCtrl(path, PatchControllerConfigParam::span(span)), M1FxAttr::setValue(path, shown)};
}

// Reshapes the whole panel when the effect's type changes. It takes the state as well as the new
// value because the slots' current bytes must be read again under the new type's spans.
PatchControllerEffect m1FxTypeEffect() {
  return PatchControllerEffect::patchChangeWithContext({type},
                                                       [](int value, const PatchControllerState& state, const PatchControllerControls&) {
                                                         // The stored byte names the type through the section's one mapping: "Thru" selects
                                                         // none.
                                                         const auto t = m1FxTypeIndex(value);
                                                         const bool dual = m1FxPageIsDual(t);
                                                         PatchControllerAttrChanges out{
                                                             M1FxAttr::hideItem(!t, {sp::balance, left}),
                                                             M1FxAttr::setCtrlLabel({sp::balance, left}, dual ? "Bal 1" : "Balance"),
                                                             M1FxAttr::hideItem(!dual, {sp::balance, right}),
                                                         };
                                                         // All eight slots are visited for every type,
                                                         // including none, so knobs left over from the
                                                         // previous type are hidden or relabelled.
                                                         for (int k = 0; k < 8; ++k) {
                                                           const auto slot = m1FxSlotChanges(k, t, state);
                                                           out.insert(out.end(), slot.begin(), slot.end());
                                                         }
                                                         return out;
                                                       });
}

PatchControllerEffect m1FxIndexLabelEffect() {
  return PatchControllerEffect::indexChange(
      [](int n) { return PatchControllerAttrChanges{M1FxAttr::setCtrlLabel({type}, "Effect " + std::to_string(n + 1))}; });
}

// Builds the panel for one effect at a time. Its index picks the effect under the fx path, and the
// same index drives the "Effect 1" or "Effect 2" caption.
PatchController m1FxPanel(bool showSwitcher) {
  std::vector<M1FxItem> first;
  // The switcher has to be pushed before the knobs to stand at the left of the first row.
  if (showSwitcher) first.push_back(M1FxItem::switcher("FX", {"1", "2"}, std::nullopt, 3));
  const auto knobs = PanelItemRecord::items(m1FxFirstKnobs);
  first.insert(first.end(), knobs.begin(), knobs.end());
  return PatchController::patch(
      PatchControllerPrefix::index({fx}), 2, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, {first, PanelItemRecord::items(m1FxSecondRow)})},
      {m1FxIndexLabelEffect(), m1FxTypeEffect()});
}

const PatchController& m1ProgramFxPanel() {
  static const PatchController panel = m1FxPanel(true);
  return panel;
}

// Without the switcher the panel offers no control for its index, so whatever embeds it has to
// choose the effect.
const PatchController& m1CombiFxPanelItem() {
  static const PatchController panel = m1FxPanel(false);
  return panel;
}

const PatchControllerBuilder& m1FxRoutingPanel() {
  static const PatchControllerBuilder panel = PatchControllerBuilder::panel("routing", {fx}, 2, false,
                                                                            {PanelItemRecord::items(m1FxRoutingRow)});
  return panel;
}

}  // namespace Drell::M1
