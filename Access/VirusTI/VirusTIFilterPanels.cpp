// The Virus TI's filter 2 panel, with the cutoff link, and the settings both filters share.

#include <vector>

#include "Access/Virus.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiFilterKind = PanelItemRecord::Kind;
// The routing in which each filter has a side of its own, so the voices can spread.
constexpr int tiSplitRouting = 3;

// clang-format off
constexpr PanelItemRecord tiFilter2Row[] = {
    {.kind = TiFilterKind::select, .label = "Filter 2 Mode", .path = {filter, i(1), mode}},
    {.label = "Cutoff", .path = {filter, i(1), cutoff}},
    {.label = "Reson", .path = {filter, reson, extra}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(1), reson}},
    {.label = "Env Amt", .path = {filter, env, extra}},
    {.label = "\u2190 Velo", .path = {velo, filter, i(1), env}},
    {.kind = TiFilterKind::switsch, .label = "Env Polar", .path = {filter, i(1), env, polarity}},
    {.label = "Key Trk", .path = {filter, keyTrk, extra}},
};
// These records are used without a prefix, so each path is complete. The unison pan path also
// serves as the name by which filterKeyController hides that knob, so the two must change
// together.
constexpr PanelItemRecord tiFilterKeyRow[] = {
    {.kind = TiFilterKind::checkbox, .label = "Cutoff Link", .path = {filter, cutoff, sp::link}},
    {.kind = TiFilterKind::switsch, .label = "Filter Sel", .path = {filter, sp::select}},
    {.kind = TiFilterKind::switsch, .label = "Routing", .path = {filter, routing}},
    {.label = "KeyFolBase", .path = {filter, keyTrk, start}},
    {.label = "Balance", .path = {filter, balance}},
    {.label = "Pan Sprd", .path = {unison, pan}},
    {.kind = TiFilterKind::select, .label = "Saturation", .path = {saturation, type}},
};
// clang-format on

}  // namespace

// Indices count from zero, so filter 2 is index 1 in the row's paths. Its resonance, envelope
// amount and key tracking are instead stored under the name extra, without an index. The link that
// drives this panel's effect has its checkbox in the row of filterKeyController. The two panels
// meet only through the patch value, and neither needs a reference to the other.
const PatchController& filter2Controller() {
  // Built once, on the first call, and shared by each later caller, who gets a reference that
  // lasts as long as the program.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiFilter2Row})},
      {PatchControllerEffect::patchChange(SynthPath{filter, cutoff, sp::link}, [](int v) { return cutoffLinkChanges(v); })});
  return page;
}

// Holds the settings that belong to neither filter alone, among them the cutoff link that
// filter2Controller reacts to. Its own effect follows the routing and touches a single knob.
const PatchController& filterKeyController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{tiFilterKeyRow})},
      {PatchControllerEffect::patchChange(SynthPath{filter, routing}, [](int v) {
        // The test runs for every new routing value, so the knob comes back as well as goes away:
        // 0, 1 and 2 hide the pan spread and 3 shows it.
        return PatchControllerAttrChanges{PatchControllerAttrChange::hideItem(v != tiSplitRouting, {unison, pan})};
      })});
  return page;
}

}  // namespace Access::VirusTI
