// The microQ multi editor (16 part columns, eight to a page) and drum map editor (32
// instrument rows, twelve to a page, a Play row that sounds each instrument, the two effects and
// the arpeggiator).

#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "Fennix/MicroQ/MicroQPanels.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using PartItem = PatchControllerPanelItem;
using PartBuilder = PatchControllerBuilder;
using PartConstraint = PatchControllerConstraint;
using PartAttr = PatchControllerAttrChange;
using PartEffect = PatchControllerEffect;
using PartConfig = PatchControllerConfigParam;
using PartKind = PanelItemRecord::Kind;

// Sets three things in drumPage: the number of child rows, the number of layout pairs and the
// index step from page to page. Keep it even, since the layout puts rows side by side in twos. The
// page titles in drumMapController are written out separately and have to follow any change.
constexpr int drumRowsPerPage = 12;
constexpr int drumNoteVelocity = 100;
constexpr int drumNoteLength = 500;

// clang-format off
constexpr PanelItemRecord partRow2[] = {{.kind = PartKind::switsch, .label = "Bank", .path = {bank}}, {.label = "Channel", .path = {channel}}};
constexpr PanelItemRecord partRow3[] = {{.label = "Volume", .path = {volume}}, {.label = "Pan", .path = {pan}}};
constexpr PanelItemRecord partRow4[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord partRow6[] = {{.label = "Velo Lo", .path = {velo, lo}}, {.label = "Velo Hi", .path = {velo, hi}}};
constexpr PanelItemRecord partRow7[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
// These paths are used without a prefix, so this volume belongs to the whole multi. The volume in
// partRow3 is a different parameter, because the part column puts it under part/index.
constexpr PanelItemRecord multiCtrlRow[] = {
    {.label = "Volume", .path = {volume}},
    {.kind = PartKind::select, .label = "Ctrl W", .path = {ctrl, i(0)}},
    {.kind = PartKind::select, .label = "Ctrl X", .path = {ctrl, i(1)}},
    {.kind = PartKind::select, .label = "Ctrl Y", .path = {ctrl, i(2)}},
    {.kind = PartKind::select, .label = "Ctrl Z", .path = {ctrl, i(3)}},
};
// Paths are relative to the prefix part/index that drumRowController adds. The "Sound" label is a
// placeholder that its index effect overwrites with the instrument's number.
constexpr PanelItemRecord drumRow[] = {
    {.kind = PartKind::select, .label = "Sound", .path = {number}},
    {.kind = PartKind::switsch, .label = "Bank", .path = {bank}},
    {.kind = PartKind::switsch, .label = "Output", .path = {out}},
    {.label = "Volume", .path = {volume}},
    {.label = "Transpose", .path = {transpose}},
    {.label = "Pan", .path = {pan}},
    {.label = "Key", .path = {key}},
};
// clang-format on

PartConfig noSounds() { return PartConfig::span(ParmSpan::options({})); }

}  // namespace

// Turns a bank value into the place where the select finds its names: 1 gives patch/1/name and 4
// gives rhythm/name. Value 3, like anything negative or above 4, gets an empty option list, so no
// path is built for a bank without names.
PartConfig partSoundOptions(int bankValue) {
  if (bankValue >= 0 && bankValue <= 2) return PartConfig::fullPath({patch, i(bankValue), name});
  if (bankValue == 4) return PartConfig::fullPath({rhythm, name});
  return noSounds();
}

// The bank value goes straight into the path, 2 giving patch/2/name. There is no rhythm case here
// as there is for a multi part, so a drum instrument is offered single sounds but no drum maps.
PartConfig drumSoundOptions(int bankValue) { return PartConfig::fullPath({patch, i(bankValue), name}); }

// One template serves the sixteen parts. The index prefix at the end points the same relative
// paths at part/0 to part/15, depending on which column and page hosts it.
const PatchController& multiPartController() {
  static const PatchController column = [] {
    const std::vector<std::vector<PartItem>> rows{
        {PartItem::select("Sound", SynthPath{number})},
        PanelItemRecord::items(partRow2),
        PanelItemRecord::items(partRow3),
        PanelItemRecord::items(partRow4),
        {PartItem::select("Output", SynthPath{out})},
        PanelItemRecord::items(partRow6),
        PanelItemRecord::items(partRow7),
        {PartItem::switsch("Part ?", SynthPath{on})},
    };
    // The column dims by its own `on` switch. The index effect then replaces both the "Sound" and
    // "Part ?" labels, so index 0 shows "Part 1" at the top and the bottom of its column.
    PatchControllerEffects effects{PartEffect::dimsOn(SynthPath{on}),
                                   PartEffect::indexChange(PartEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
                                     const std::string label = "Part " + std::to_string(index + 1);
                                     return {PartAttr::setCtrlLabel({number}, label), PartAttr::setCtrlLabel({on}, label)};
                                   }))};
    // Ties the Sound select to the Bank switch: the bank value is passed to partSoundOptions,
    // whose result supplies the names on offer.
    effects = effects << PatchControllerEffects::patchSelector(SynthPath{number}, SynthPath{bank}, &partSoundOptions);
    return PatchController::patch(PatchControllerPrefix::index({part}), 1, std::nullopt,
                                  {PartBuilder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
  }();
  return column;
}

// Both page keys, part/0 and part/1, resolve to the single {part} entry, a row of eight columns.
// The page number is turned into a part index by 8 * page + c: on the second page, column 3 is
// part 11, labelled "Part 12".
const PatchController& multiController() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {PartBuilder::switcher(std::nullopt, {"Main 1–8", "Main 9–16"}, std::nullopt, 1),
       PartBuilder::panel("ctrl", {}, 1, false, {PanelItemRecord::items(multiCtrlRow)})},
      {}, {PartConstraint::grid({{{{"switch", 9}, {"ctrl", 7}}, 1}, {{{"page", 1}}, 8}})},
      PatchControllerPageSetup::map(
          {{part, i(0)}, {part, i(1)}},
          {{{part}, PatchController::oneRow(std::nullopt, 8, multiPartController(), [](int page, int c) { return 8 * page + c; })}}));
  return page;
}

// Built like a multi part column, but laid out as one horizontal row with seven controls and with
// no on switch to dim it.
const PatchController& drumRowController() {
  static const PatchController row = [] {
    // On the third page the indexes run from 24 to 35. Index 31 is still shown as "Sound 32",
    // while 32 to 35 are hidden, which leaves four empty places in the grid.
    PatchControllerEffects effects{PartEffect::indexChange(PartEffect::IndexFn([](int index) -> PatchControllerAttrChanges {
      // The third page has room for twelve rows; the map holds 32 instruments.
      return {PartAttr::setCtrlLabel({number}, "Sound " + std::to_string(index + 1)), PartAttr::hidePanel(index >= 32, std::nullopt)};
    }))};
    effects = effects << PatchControllerEffects::patchSelector(SynthPath{number}, SynthPath{bank}, &drumSoundOptions);
    return PatchController::patch(PatchControllerPrefix::index({part}), 1, std::nullopt,
                                  {PartBuilder::grid(std::nullopt, std::nullopt, false, {PanelItemRecord::items(drumRow)})},
                                  std::move(effects));
  }();
  return row;
}

const PatchController& drumPage() {
  static const PatchController page = [] {
    std::vector<std::vector<LayoutKeyWeight>> rows;
    // Pairs the children as part0 with part1, up to part10 with part11, giving six lines of two.
    // The names must match the "part" id passed to the children builder below.
    for (int r = 0; r < drumRowsPerPage / 2; ++r) {
      rows.push_back({{"part" + std::to_string(2 * r), 1}, {"part" + std::to_string(2 * r + 1), 1}});
    }
    // The index function makes the page reusable: row 5 of page 2 becomes 12 * 2 + 5 = 29, which
    // is instrument 30.
    return PatchController::patch(std::nullopt, std::nullopt, std::nullopt,
                                  {PartBuilder::children(drumRowsPerPage, "part", 1, false, drumRowController(),
                                                         [](int page, int c) { return drumRowsPerPage * page + c; })},
                                  {}, {PartConstraint::simpleGrid(rows)});
  }();
  return page;
}

// The two effect slots take one share of the height apiece. The empty "bottom" panel fills the
// other four, so the slots don't stretch over the whole page.
const PatchController& drumFxPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PartBuilder::children(2, "fx", 1, false, fxController()), PartBuilder::panel("bottom", {}, std::nullopt, false, {{}})}, {},
      {PartConstraint::grid({{{{"fx0", 1}}, 1}, {{{"fx1", 1}}, 1}, {{{"bottom", 1}}, 4}})});
  return page;
}

// The grid names must match the ids that arpPanels gives its panels: "mode" first, then the five
// lanes. Both effects come along because the panels themselves carry neither the dimming past the
// pattern length nor the hiding of the lanes.
const PatchController& arpPage() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, arpPanels(1), {arpLengthEffect(), arpPatternEffect()},
      {PartConstraint::simpleGrid({{{"mode", 1}}, {{"step", 1}}, {{"length", 1}}, {{"time", 1}}, {{"accent", 1}}, {{"glide", 1}}})});
  return page;
}

// Looks up part/cell/key among the values handed in, so cell 5 sounds the key of instrument 6. The
// lookup succeeds for paths that drumMapController lists for the command.
PatchControllerAttrChanges drumNotePlayer(int cell, const SynthPathInts& keys, int) {
  const auto note = keys[{part, i(cell), key}];
  if (!note) return {};
  // Channel 0, whatever channel the module is set to.
  return {PartAttr::midiNote(0, *note, drumNoteVelocity, drumNoteLength)};
}

const PatchController& drumMapController() {
  static const PatchController page = [] {
    std::vector<SynthPath> keys;
    // The player needs the keys of the whole map, since a Play cell can sound an instrument whose
    // row is on another page. The count must stay equal to the 32 instruments that
    // drumRowController shows.
    for (int n = 0; n < 32; ++n) keys.push_back({part, i(n), key});
    // The five switcher titles and the five page keys correspond by position. The three `normal`
    // keys share one drumPage, whose index function tells them apart, while FX and Arp have pages
    // of their own.
    return PatchController::paged(
        std::nullopt, std::nullopt, std::nullopt,
        {PartBuilder::panel("note", {}, 1, true, {{PartItem::grid("Play", std::nullopt, 16, SynthPath{note})}}),
         PartBuilder::switcher(std::nullopt, {"Drum 1–12", "Drum 13–24", "Drum 25–32", "FX", "Arp"}, std::nullopt, 1)},
        {PartEffect::setup(
             {PartAttr::configCtrl({note}, PartConfig::span(ParmSpan::options(drumKeyOptions()))), PartAttr::setValue({note}, 0)}),
         PartEffect::controlCommand({note}, std::move(keys), &drumNotePlayer)},
        {PartConstraint::grid({{{{"note", 1}}, 2}, {{{"switch", 9}}, 1}, {{{"page", 1}}, 6}})},
        PatchControllerPageSetup::map({{normal, i(0)}, {normal, i(1)}, {normal, i(2)}, {fx}, {arp}},
                                      {{{normal}, drumPage()}, {{fx}, drumFxPage()}, {{arp}, arpPage()}}));
  }();
  return page;
}

}  // namespace Fennix::MicroQ
