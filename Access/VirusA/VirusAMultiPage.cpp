// The Virus A multi page: the tempo and the delay in a strip beside the switch between parts 1-8
// and 9-16, and below it eight part columns with each part's channel, patch, key range, tuning,
// levels, output and MIDI switches.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

using VmpKind = PanelItemRecord::Kind;
using VmpBuilder = PatchControllerBuilder;
using VmpConstraint = PatchControllerConstraint;
using VmpRecords = std::span<const PanelItemRecord>;

// Builds the page from record tables in two halves that virusMultiPage puts together: a common
// strip with clock, delay and output, and a row of eight part columns. All columns come from one
// part controller, which the row repeats, and the switch decides which eight parts they show. The
// grids and panels are joined by id strings, so the ids in the constraints must match those of the
// children.
constexpr int vmpColumns = 8;
constexpr auto vmpTop = VmpConstraint::FormatOption::alignAllTop;
constexpr auto vmpBottom = VmpConstraint::FormatOption::alignAllBottom;
constexpr auto vmpLeading = VmpConstraint::FormatOption::alignAllLeading;

// clang-format off
constexpr PanelItemRecord vmpClock[] = {{.label = "Clock", .path = {sp::clock}}};
// These paths leave out the delay item, unlike the one in vmpOut, because the grid is handed to
// virusDelayController. The clock here is therefore the delay's, not the tempo that vmpClock names
// by the same short path.
constexpr PanelItemRecord vmpDelay[] = {
    {.kind = VmpKind::select, .label = "Delay Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
    {.label = "Color", .path = {color}},
    {.kind = VmpKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};
// Stays outside the delay child and so needs its full path. It is also the one delay setting whose
// edit sends the whole multi.
constexpr PanelItemRecord vmpOut[] = {{.kind = VmpKind::select, .label = "Delay Out", .path = {delay, out}}};

// The part's switch carries no label of its own: the column's title is set on it.
constexpr PanelItemRecord vmpPart1[] = {{.kind = VmpKind::checkbox, .path = {on}}, {.label = "Channel", .path = {channel}}};
// Bank and patch work as a pair: virusMultiPartPage picks the patch choices by the bank value, so
// both paths must match the ones it passes to patchSelector.
constexpr PanelItemRecord vmpPart2[] = {{.kind = VmpKind::switsch, .label = "Bank", .path = {bank}},
                                        {.kind = VmpKind::select, .label = "Patch", .path = {pgm}}};
constexpr PanelItemRecord vmpPart3[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
constexpr PanelItemRecord vmpPart4[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord vmpPart5[] = {{.label = "Volume", .path = {volume}}, {.label = "Init Vol", .path = {innit, volume}}};
// Volume RX is one bit of a byte it shares with the part's on switch, hold, priority and program
// change, although the page shows them in separate rows.
constexpr PanelItemRecord vmpPart6[] = {{.label = "FX Send", .path = {fx}},
                                        {.kind = VmpKind::checkbox, .label = "Volume RX", .path = {rcv, volume}}};
constexpr PanelItemRecord vmpPart7[] = {{.kind = VmpKind::select, .label = "Output", .path = {out}}};
constexpr PanelItemRecord vmpPart8[] = {{.kind = VmpKind::checkbox, .label = "Hold Pdl", .path = {hold}},
                                        {.kind = VmpKind::switsch, .label = "Priority", .path = {priority}},
                                        {.kind = VmpKind::checkbox, .label = "Pgm Ch", .path = {rcv, pgmChange}}};
// clang-format on

VmpBuilder vmpGrid(std::initializer_list<VmpRecords> rows) {
  std::vector<std::vector<PatchControllerPanelItem>> items;
  // The rows keep the order of the arguments, so the order in the call is the order down the
  // column.
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return VmpBuilder::grid(items);
}

}  // namespace

// The widths 1, 8 and 1.5 are shares of the strip, most of it for the seven delay controls. Each
// id in the grid must name one of the three children above it.
const PatchController& virusMultiCommonController() {
  static const PatchController page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                                             {VmpBuilder::panel("clock", {}, 2, false, {PanelItemRecord::items(vmpClock)}),
                                                              VmpBuilder::child(virusDelayController(vmpGrid({vmpDelay})), "delay", 2),
                                                              VmpBuilder::panel("out", {}, 2, false, {PanelItemRecord::items(vmpOut)})},
                                                             {}, {VmpConstraint::simpleGrid({{{"clock", 1}, {"delay", 8}, {"out", 1.5}}})});
  return page;
}

// Describes one part, with paths relative to it, so the same page can serve any part index. The on
// switch takes the part's title and also dims the column. Grid and preset names come from the
// caller, which lets another model reuse the behaviour.
PatchController virusMultiPartPage(const PatchControllerBuilder& grid,
                                   const std::vector<std::optional<std::vector<std::string>>>& presets) {
  return PatchController::index(
      {part}, {on}, &virusPartTitle, 1, std::nullopt, {grid},
      PatchControllerEffects{PatchControllerEffect::dimsOn(SynthPath{on})} << PatchControllerEffects::patchSelector(
          {pgm}, {bank}, [presets](int bankValue) { return virusPatchSelectParam(bankValue, presets); }));
}

const PatchController& virusAMultiPartController() {
  static const PatchController page = virusMultiPartPage(
      vmpGrid({vmpPart1, vmpPart2, vmpPart3, vmpPart4, vmpPart5, vmpPart6, vmpPart7, vmpPart8}), virusAPresetNames());
  return page;
}

// The column count and virusEightColumnIndexMap both assume eight parts at a time, as do the two
// switch titles in virusMultiPage. A different count means changing all three.
const PatchController& virusAMultiPartsRow() {
  static const PatchController page = PatchController::oneRow(std::nullopt, vmpColumns, virusAMultiPartController(),
                                                              &virusEightColumnIndexMap);
  return page;
}

// Both switch positions lead to the same partsRow, since the map has a single entry for part; only
// the index in the page path differs. The top row splits 5 to 11 between switch and common strip,
// and the column gives the parts eight times the height of the strip, in line with their eight
// rows of controls.
PatchController virusMultiPage(const PatchController& common, const PatchController& partsRow) {
  return PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {VmpBuilder::switcher(std::nullopt, {"Parts 1\u20138", "Parts 9\u201316"}, std::nullopt, 1), VmpBuilder::child(common, "common")}, {},
      {VmpConstraint::row({{"switch", 5}, {"common", 11}}, {vmpTop, vmpBottom}), VmpConstraint::row({{"page", 1}}, {vmpTop, vmpBottom}),
       VmpConstraint::col({{"switch", 1}, {"page", 8}}, {vmpLeading})},
      PatchControllerPageSetup::map({{part, i(0)}, {part, i(1)}}, {{{part}, partsRow}}));
}

const PatchController& virusAMultiController() {
  static const PatchController page = virusMultiPage(virusMultiCommonController(), virusAMultiPartsRow());
  return page;
}

}  // namespace Access::VirusA
