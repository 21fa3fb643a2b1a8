// The Blofeld multi page: volume and tempo beside a switcher over two pages of eight part
// columns and one page of every part's receive switches. A part's Sound list is the bank it
// names, as the editor publishes the banks' names.

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using MultiPageItem = PatchControllerPanelItem;
using MultiPageKind = PanelItemRecord::Kind;
using MultiPageEffect = PatchControllerEffect;
using MultiPageConstraint = PatchControllerConstraint;
using MultiPageOpt = MultiPageConstraint::FormatOption;

// Also the stride from page to part: multiController turns page 1, column 3 into part 1 * 8 + 3 =
// 11, which that column labels 12. The switcher titles "Main 1–8" and "Main 9–16" are plain text,
// so a change here has to be carried into them.
constexpr int multiPartsPerPage = 8;

// clang-format off
constexpr PanelItemRecord multiPartRows[][2] = {
    {{.kind = MultiPageKind::select, .label = "Bank", .path = {bank}}, {}},
    {{.kind = MultiPageKind::select, .label = "Sound", .path = {sound}}, {}},
    {{.label = "Volume", .path = {volume}}, {.label = "Pan", .path = {pan}}},
    {{.label = "Channel", .path = {sp::channel}}, {}},
    {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}},
    {{.label = "Velo Lo", .path = {velo, lo}}, {.label = "Velo Hi", .path = {velo, hi}}},
    {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}},
    {{.kind = MultiPageKind::switsch, .path = {mute}}, {}},
};
// The heading edits nothing and so has no path; its id `part` is what multiPartNumberLabel(part)
// addresses, and the "?" stands only until that effect sets the number. The switches below it use
// paths relative to `part/index`.
constexpr PanelItemRecord multiReceiveRows[][1] = {
    {{.kind = MultiPageKind::label, .label = "?", .id = {part}, .align = ZVTextAlignment::center, .size = 13, .bold = true}},
    {{.kind = MultiPageKind::checkbox, .label = "MIDI", .path = {midi}}},
    {{.kind = MultiPageKind::checkbox, .label = "USB", .path = {usb}}},
    {{.kind = MultiPageKind::checkbox, .label = "Local", .path = {local}}},
    {{.kind = MultiPageKind::checkbox, .label = "Bend", .path = {bend}}},
    {{.kind = MultiPageKind::checkbox, .label = "Mod W", .path = {modWheel}}},
    {{.kind = MultiPageKind::checkbox, .label = "Pressure", .path = {pressure}}},
    {{.kind = MultiPageKind::checkbox, .label = "Sustain", .path = {sustain}}},
    {{.kind = MultiPageKind::checkbox, .label = "Edits", .path = {edits}}},
    {{.kind = MultiPageKind::checkbox, .label = "Pgm Ch", .path = {pgmChange}}},
};
// clang-format on

/// Rows of records, an empty record (no path, no label) ending a row early.
template <std::size_t N, std::size_t M>
std::vector<std::vector<MultiPageItem>> multiRows(const PanelItemRecord (&rows)[N][M]) {
  // N and M are deduced from the table, so the two-wide part rows and the one-wide receive rows
  // both pass through here. Each table row gives one output row, in table order.
  std::vector<std::vector<MultiPageItem>> out;
  for (const auto& row : rows) {
    std::vector<MultiPageItem> items;
    for (const auto& record : row) {
      // A `{}` entry only pads a row of the two-wide table. All three tests are needed: the mute
      // switch has a path but no label, and the receive heading has an id but no path. The Bank
      // row thus yields one item, not two.
      if (record.label.empty() && record.path.count == 0 && record.id.count == 0) continue;
      items.push_back(record.item());
    }
    out.push_back(std::move(items));
  }
  return out;
}

/// The part number, index + 1, as the label of `item`.
MultiPageEffect multiPartNumberLabel(SynthPathItem item) {
  // `item` is captured by value because the effect outlives this call. It is the control's path or
  // id inside the column: `mute` for a part column, `part` for a receive heading. Index 0 gives
  // "1".
  return MultiPageEffect::indexChange(MultiPageEffect::IndexFn([item](int index) -> PatchControllerAttrChanges {
    return {PatchControllerAttrChange::setCtrlLabel({item}, std::to_string(index + 1))};
  }));
}

}  // namespace

// One shared column serves all the parts of both main pages; the index it is given selects
// `part/index`, and the paths in its rows are relative to that. The explicit test makes the
// dimming follow a mute value of 1.
const PatchController& multiPartController() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({part}), 1, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, multiRows(multiPartRows))},
      PatchControllerEffects{MultiPageEffect::dimsOn(SynthPath{mute}, std::nullopt, std::nullopt, [](int v) { return v == 1; }),
                             multiPartNumberLabel(mute)}
          << PatchControllerEffects::patchSelector(SynthPath{sound}, SynthPath{bank}, [](int b) {
               // Runs on the part's bank value: bank 2 points the Sound list at `patch/name/2`.
               return PatchControllerConfigParam::fullPath({patch, name, i(b)});
             }));
  return page;
}

// All parts sit on a single page, so column and part index coincide and no page arithmetic is
// passed, unlike on the main pages.
const PatchController& multiReceiveController() {
  static const PatchController page = PatchController::oneRow(
      std::nullopt, partCount,
      PatchController::patch(PatchControllerPrefix::index({part}), 1, std::nullopt,
                             {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false, multiRows(multiReceiveRows))},
                             {multiPartNumberLabel(part)}));
  return page;
}

// The switcher titles and the paths in the page map pair up by position, so they must keep the
// same order and count. The first two paths share one controller under `part` and differ only in
// the page number its index function receives; `rcv` has a controller of its own.
const PatchController& multiController() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {
          PatchControllerBuilder::switcher(std::nullopt, {"Main 1–8", "Main 9–16", "Receive"}, std::nullopt, 1),
          PatchControllerBuilder::panel(
              "ctrl", {}, 1, false, {{MultiPageItem::knob("Volume", SynthPath{volume}), MultiPageItem::knob("Tempo", SynthPath{tempo})}}),
      },
      {},
      {
          MultiPageConstraint::row({{"switch", 8}, {"ctrl", 8}}, {MultiPageOpt::alignAllTop, MultiPageOpt::alignAllBottom}),
          MultiPageConstraint::row({{"page", 1}}, {MultiPageOpt::alignAllTop, MultiPageOpt::alignAllBottom}),
          MultiPageConstraint::col({{"switch", 1}, {"page", 8}}, {MultiPageOpt::alignAllLeading}),
      },
      PatchControllerPageSetup::map({{part, i(0)}, {part, i(1)}, {rcv}},
                                    {{{part},
                                      PatchController::oneRow(std::nullopt, multiPartsPerPage, multiPartController(),
                                                              [](int page, int column) { return page * multiPartsPerPage + column; })},
                                     {{rcv}, multiReceiveController()}}));
  return page;
}

}  // namespace Fennix::Blofeld
