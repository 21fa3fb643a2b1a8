// One effect slot of a sound: the stored parameters mean something else for every effect type,
// so 14 generic knobs follow the type, taking label, value space and stored slot from the type's
// page. A knob need not edit the slot of its own number.

#include <memory>

#include "Fennix/MicroQ/MicroQPanels.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using FxItem = PatchControllerPanelItem;
using FxAttr = PatchControllerAttrChange;
using FxEffect = PatchControllerEffect;

// Path of a stored parameter in the patch. The knobs themselves are addressed by a bare i(n), and
// this keeps the two numberings apart.
SynthPath fxParamPath(int slot) { return {param, i(slot)}; }

}  // namespace

// Translates a knob number to the stored slot for a given effect type, and is used in both
// directions, for display and for edits. It yields nothing for an unknown type or a knob past the
// end of the page. With a base of 146, knob 2 of type 1 has path 149 and so edits slot 3.
std::optional<int> fxSlot(const std::vector<FxPage>& table, int type, int knob) {
  if (type < 0 || type >= static_cast<int>(table.size())) return std::nullopt;
  const FxPage& page = table[type];
  if (knob < 0 || knob >= static_cast<int>(page.size())) return std::nullopt;
  // A path without a number falls back to the base itself and so to slot 0, not to an empty
  // result.
  const auto number = page[knob].path.i(0);
  return static_cast<int>(number.value_or(fxSlotBase)) - fxSlotBase;
}

// The index counts from 0 and the label from 1, so index 0 with prefix "FX " gives "FX 1".
PatchControllerAttrChanges indexLabel(int index, SynthPathItem item, const std::string& prefix) {
  return {FxAttr::setCtrlLabel({item}, prefix + std::to_string(index + 1))};
}

PatchController fxPanel(const std::vector<FxPage>& tableIn) {
  // Shared by the effects: both copies of the panel read the one table.
  const auto table = std::make_shared<const std::vector<FxPage>>(tableIn);

  std::vector<FxItem> row{FxItem::select("FX ?", SynthPath{type}), FxItem::knob("Mix", SynthPath{mix})};
  std::vector<SynthPath> watched{{type}};
  // The knobs get no patch path, only a control id, since their target depends on the type. All 14
  // slots are watched for the same reason: which of them matter is known only once the type is.
  for (int n = 0; n < fxKnobCount; ++n) {
    row.push_back(FxItem::knob(std::to_string(n), std::nullopt, SynthPath{i(n)}));
    watched.push_back(fxParamPath(n));
  }

  // The effects divide the work: one titles the selector, one copies stored values to the knobs,
  // one relabels the knobs for a new type, and those added below write knob edits back.
  PatchControllerEffects effects{
      FxEffect::indexChange(FxEffect::IndexFn([](int index) { return indexLabel(index, type, "FX "); })),
      FxEffect::patchChange(watched, FxEffect::TreeFn([table](const SynthPathInts& values) -> PatchControllerAttrChanges {
                              const auto t = values[{type}];
                              if (!t) return {};
                              PatchControllerAttrChanges out;
                              // Walks the knobs, not the slots, so each visible knob takes its
                              // value from the slot its page names. As the type is watched too, a
                              // type change also reloads the values. A slot with no value shows 0.
                              for (int n = 0; n < fxKnobCount; ++n) {
                                const auto slot = fxSlot(*table, *t, n);
                                if (slot) out.push_back(FxAttr::setValue({i(n)}, values[fxParamPath(*slot)].value_or(0)));
                              }
                              return out;
                            })),
      FxEffect::patchChange(SynthPath{type}, FxEffect::ValueFn([table](int t) -> PatchControllerAttrChanges {
                              // A type outside the table leaves labels, ranges and visibility as
                              // they were.
                              if (t < 0 || t >= static_cast<int>(table->size())) return {};
                              const FxPage& page = (*table)[t];
                              PatchControllerAttrChanges out;
                              for (int n = 0; n < fxKnobCount; ++n) {
                                // Type 1 has three entries, so knobs 0 to 2 are shown and 3 to 13
                                // are dimmed to 0.
                                const bool shown = n < static_cast<int>(page.size());
                                // A hidden knob keeps the label and range it had.
                                out.push_back(FxAttr::dimItem(!shown, {i(n)}, 0.0));
                                // Past this point page[n] is read, which would be out of range for
                                // a hidden knob.
                                if (!shown) continue;
                                out.push_back(FxAttr::setCtrlLabel({i(n)}, page[n].label));
                                out.push_back(FxAttr::configCtrl({i(n)}, PatchControllerConfigParam::span(page[n].span)));
                              }
                              return out;
                            })),
  };
  // One effect for each knob. The lambda copies n and shares ownership of the table, since it runs
  // long after this function has returned.
  for (int n = 0; n < fxKnobCount; ++n) {
    effects.push_back(FxEffect::controlChange(
        SynthPath{i(n)}, FxEffect::PatchChangeFn([table, n](const PatchControllerState& state,
                                                            const PatchControllerControls& controls) -> std::optional<PatchChange> {
          // The type is read from the state at the time of the edit, so the same knob writes to
          // another slot once the type has changed. With no type, no slot, or no control value
          // there is no patch change.
          const auto t = state.prefixedValue({type});
          if (!t) return std::nullopt;
          const auto slot = fxSlot(*table, *t, n);
          if (!slot) return std::nullopt;
          const auto value = controls.find(SynthPath{i(n)});
          if (value == controls.end()) return std::nullopt;
          return PatchChange::paramsChange(SynthPathInts{{fxParamPath(*slot), value->second}});
        })));
  }

  // The index prefix lets one panel serve every effect slot: the type, mix and param paths above
  // are relative to it.
  return PatchController::patch(PatchControllerPrefix::index({fx}), 1, std::nullopt,
                                {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, {row})}, std::move(effects));
}

}  // namespace Fennix::MicroQ
