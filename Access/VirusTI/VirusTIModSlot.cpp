// The Virus TI's modulation slot panel: one source, three destinations with their amounts.

#include <span>
#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiSlotKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord tiSlotRow[] = {
    {.kind = TiSlotKind::select, .label = "Src", .path = {src}},
    {.kind = TiSlotKind::select, .label = "Dest 1", .path = {dest, i(0)}},
    {.label = "\u2190 Amt", .path = {amt, i(0)}},
    {.kind = TiSlotKind::select, .label = "Dest 2", .path = {dest, i(1)}},
    {.label = "\u2190 Amt", .path = {amt, i(1)}},
    {.kind = TiSlotKind::select, .label = "Dest 3", .path = {dest, i(2)}},
    {.label = "\u2190 Amt", .path = {amt, i(2)}},
};
// clang-format on

constexpr int tiSlotDestinations = 3;

}  // namespace

PatchControllerAttrChanges modSlotSourceChanges(int source) {
  PatchControllerAttrChanges out;
  for (int k = 0; k < tiSlotDestinations; ++k) {
    out.push_back(PatchControllerAttrChange::hideItem(source == 0, {dest, i(k)}));
    out.push_back(PatchControllerAttrChange::hideItem(source == 0, {amt, i(k)}));
  }
  return out;
}

const PatchController& modSlotController() {
  static const PatchController page = [] {
    PatchControllerEffects effects{PatchControllerEffect::patchChange(SynthPath{src}, &modSlotSourceChanges)};
    // An amount without a destination does nothing: dimmed, still at hand. Without a source the
    // amount stays hidden with its destination; a plain dim would show it again.
    for (int k = 0; k < tiSlotDestinations; ++k) {
      const SynthPath destination{dest, i(k)}, amount{amt, i(k)};
      effects.push_back(PatchControllerEffect::patchChange(
          std::vector<SynthPath>{{src}, destination}, [destination, amount](const SynthPathInts& values) {
            if (values[SynthPath{src}].value_or(0) == 0)
              return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(true, amount)};
            return PatchControllerAttrChanges{PatchControllerAttrChange::dimItem(values[destination].value_or(0) == 0, amount)};
          }));
    }
    return PatchController::index(
        {mod}, {src}, [](int index) { return "Mod " + std::to_string(index + 1) + " Src"; }, 1, std::nullopt,
        {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiSlotRow})}, std::move(effects));
  }();
  return page;
}

}  // namespace Access::VirusTI
