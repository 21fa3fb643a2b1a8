// The generic effect-parameter knobs of the XV effect panels and what a type change does to them.

#include "Velkor/XV/XVFxPages.h"

#include "Velkor/XV/XVFX.h"
#include "ZVAPI/PatchControllerEffect.h"
#include "ZVAPI/SynthPathTree.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

SynthPath slot(int n) { return {param, i(n)}; }

using Controller = PatchController;
using Item = PatchControllerPanelItem;

/// The chorus and reverb pages: a type row, a row of slots, dimmed whole while the type is Off.
PatchController chorusReverbController(SynthPathItem block, std::vector<Item> typeRow, int count,
                                       const FXParams& (*paramsFor)(int)) {
  std::vector<Item> slots;
  for (int n = 0; n < count; ++n) slots.push_back(xvFXParamKnob(n));
  PatchControllerEffects effects{
      PatchControllerEffect::dimsOn(SynthPath{type}, std::optional<std::string>()),
      PatchControllerEffect::patchChange(std::vector<SynthPath>{{type}},
                                         [paramsFor, count](const SynthPathInts& values, const PatchControllerState& state,
                                                            const PatchControllerControls&) {
                                           return xvFXParamConfigChanges(values, state, paramsFor, count);
                                         }),
  };
  for (int n = 0; n < count; ++n) {
    for (auto& effect : xvFXParamBindings(n)) effects.push_back(std::move(effect));
  }
  return Controller::patch(PatchControllerPrefix::fixed({block}), 3, 3,
                           {PatchControllerBuilder::panel("type", {}, std::nullopt, false, {std::move(typeRow)}),
                            PatchControllerBuilder::panel("param", {}, std::nullopt, false, {std::move(slots)})},
                           std::move(effects), {PatchControllerConstraint::simpleGrid({{{"type", 5}, {"param", 12}}})});
}

}  // namespace

PatchControllerPanelItem xvFXParamKnob(int n) { return PatchControllerPanelItem::knob("?", std::nullopt, slot(n)); }

std::vector<PatchControllerEffect> xvFXParamBindings(int n) {
  return {PatchControllerEffect::basicPatchChange(slot(n)), PatchControllerEffect::basicControlChange(slot(n))};
}

PatchControllerAttrChanges xvFXParamChanges(int n, const FXParams& params, const PatchControllerState& state) {
  const auto found = params.find(n);
  if (found == params.end()) return {PatchControllerAttrChange::hideItem(true, slot(n))};
  return {
      PatchControllerAttrChange::configCtrl(slot(n), PatchControllerConfigParam::span(found->second.span)),
      PatchControllerAttrChange::setValue(slot(n), state.prefixedValue(slot(n)).value_or(0)),
      PatchControllerAttrChange::setCtrlLabel(slot(n), found->second.label),
      PatchControllerAttrChange::dimItem(false, slot(n)),
  };
}

PatchControllerAttrChanges xvFXParamConfigChanges(const SynthPathInts& values, const PatchControllerState& state,
                                                  const std::function<const FXParams&(int)>& paramsFor, int count) {
  // A type no table has (a file or a device may hold any byte) maps to no slots at all.
  const FXParams& params = paramsFor(values[{type}].value_or(0));
  PatchControllerAttrChanges out;
  for (int n = 0; n < count; ++n) {
    for (auto& change : xvFXParamChanges(n, params, state)) out.push_back(std::move(change));
  }
  return out;
}


PatchController xvChorusController() {
  return chorusReverbController(chorus,
                                {Item::switsch("Chorus", SynthPath{type}), Item::knob("Level", SynthPath{level}),
                                 Item::switsch("Out Assign", SynthPath{out, assign}), Item::switsch("Out Select", SynthPath{out, sp::select})},
                                8, static_cast<const FXParams& (*)(int)>(&xvChorusTypeParams));
}

PatchController xvReverbController() {
  return chorusReverbController(reverb,
                                {Item::switsch("Reverb", SynthPath{type}), Item::knob("Level", SynthPath{level}),
                                 Item::switsch("Out Assign", SynthPath{out, assign})},
                                10, static_cast<const FXParams& (*)(int)>(&xvReverbTypeParams));
}

}  // namespace Velkor::XV
