// The panels of one SY77/TG77 chorus or reverb block, shared by the voice and multi pages:
// the type, balance and level, and parameter knobs renamed, re-ranged and hidden by type.

#include <string>
#include <vector>

#include "Omberly/TG77/TG77Fx.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;

/// What a block shows for its stored type: nothing but the type for an empty entry, else the
/// entry's parameters under their own names and values.
Changes typeChanges(const FX::TypeParams& entry, int slots) {
  Changes out{AttrChange::hideItem(entry.empty(), {balance}), AttrChange::hideItem(entry.empty(), {level})};
  for (int n = 0; n < slots; ++n) {
    const SynthPath knob{param, i(n)};
    const auto it = entry.find(n);
    if (it == entry.end()) {
      out.push_back(AttrChange::hideItem(true, knob));
      continue;
    }
    out.push_back(AttrChange::setCtrlLabel(knob, it->second.first));
    out.push_back(AttrChange::configCtrl(knob, ConfigParam::span(it->second.second)));
    out.push_back(AttrChange::hideItem(false, knob));
  }
  return out;
}

PC block(SynthPathItem kind, const std::string& title, int slots, const std::vector<FX::TypeParams>& (*table)()) {
  std::vector<Item> row{Item::select("Type", SynthPath{type}), Item::knob("Balance", SynthPath{balance}),
                        Item::knob("Out Level", SynthPath{level})};
  for (int n = 0; n < slots; ++n) row.push_back(Item::knob(std::to_string(n + 1), SynthPath{param, i(n)}));
  PatchControllerEffects effects{
      Effect::patchChange(SynthPath{type}, Effect::ValueFn([table, slots](int t) { return typeChanges(FX::typeParams(table(), t), slots); })),
  };
  return PC::index({fx, kind}, {type}, [title](int n) { return title + std::to_string(n + 1); }, std::nullopt, std::nullopt,
                   {PatchControllerBuilder::grid(std::nullopt, 1, false, {row})}, std::move(effects));
}

}  // namespace

const PatchController& chorusController() {
  static const PC page = block(chorus, "Chorus ", 4, &FX::chorusParams);
  return page;
}

const PatchController& reverbController() {
  static const PC page = block(reverb, "Reverb ", 3, &FX::reverbParams);
  return page;
}

}  // namespace Omberly::TG77
