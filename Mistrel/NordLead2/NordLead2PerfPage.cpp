// The Nord Lead 2 performance page: the settings of the whole instrument across the top, a
// switch between the four part rows and the voice pages of slots A-D, and the Slot button with
// the edit menu of the voice shown.

#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Mistrel::NordLead2::Perf {

using namespace zv;
using namespace zv::sp;

namespace {

using PerfKind = PanelItemRecord::Kind;
using PerfBuilder = PatchControllerBuilder;
using PerfConstraint = PatchControllerConstraint;

// clang-format off
constexpr PanelItemRecord nl2PerfTopRow[] = {
    {.label = "Global Ch", .path = {deviceId}},
    {.label = "Uni Detune", .path = {unison, detune}},
    {.kind = PerfKind::switsch, .label = "Out Mode AB", .path = {out, mode, i(0)}},
    {.kind = PerfKind::switsch, .label = "Out Mode CD", .path = {out, mode, i(1)}},
    {.kind = PerfKind::select, .label = "Bend Range", .path = {bend}},
    {.kind = PerfKind::checkbox, .label = "Key Split", .path = {split}},
    {.label = "Split Pt", .path = {split, pt}},
};
// Paths here are relative to one part. partController() puts them under its {part} index, so
// {channel} in the third row is part/2/channel. The voice's paramToMidi() looks up that same key
// to find the MIDI channel for an edit in that slot, so the two spellings have to stay alike.
constexpr PanelItemRecord nl2PerfPartRow1[] = {
    {.kind = PerfKind::checkbox, .label = "On", .path = {on}},
    {.label = "Channel", .path = {channel}},
    {.kind = PerfKind::select, .label = "LFO 1 Sync", .path = {lfo, i(0), sp::sync}},
    {.kind = PerfKind::select, .label = "LFO 2 Sync", .path = {lfo, i(1), sp::sync}},
    {.kind = PerfKind::checkbox, .label = "Flt Env Ext", .path = {filter, env, trigger}},
    {.label = "Flt Chan", .path = {filter, env, trigger, channel}},
    {.label = "Flt Note", .path = {filter, env, trigger, note}},
    {.kind = PerfKind::checkbox, .label = "Amp Env Ext", .path = {amp, env, trigger}},
    {.label = "Amp Chan", .path = {amp, env, trigger, channel}},
    {.label = "Amp Note", .path = {amp, env, trigger, note}},
};
constexpr PanelItemRecord nl2PerfPartRow2[] = {
    {.kind = PerfKind::checkbox, .label = "Morph Ext", .path = {morph, trigger}},
    {.label = "Morph Chan", .path = {morph, trigger, channel}},
    {.label = "Morph Note", .path = {morph, trigger, note}},
    {.kind = PerfKind::switsch, .label = "Bank", .path = {bank}},
    {.label = "Pgm", .path = {pgm}},
    {.label = "Ch Press Amt", .path = {channel, pressure, amt}},
    {.kind = PerfKind::switsch, .label = "Ch Press Dest", .path = {channel, pressure, dest}},
    {.label = "Pedal Amt", .path = {foot, amt}},
    {.kind = PerfKind::switsch, .label = "Pedal Dest", .path = {foot, dest, note}},
};
// clang-format on

/// "Slot A" ... "Slot D"; an index below 0 (no slot shown) wraps round to "Slot D".
std::string nl2PerfSlotLabel(int index) { return "Slot " + slotLetters()[static_cast<std::size_t>(((index % 4) + 4) % 4)]; }

}  // namespace

// One page serves the four parts. The index goes into the {part} prefix and, through
// nl2PerfSlotLabel(), into the caption of the On box, so index 1 reads "Slot B". The effect on
// {on} dims the row by that switch. The page is built on the first call and shared by reference.
const PatchController& partController() {
  static const PatchController page = PatchController::index(
      {part}, {on}, &nl2PerfSlotLabel, std::nullopt, std::nullopt,
      {PerfBuilder::grid(std::nullopt, 1, false, {PanelItemRecord::items(nl2PerfPartRow1), PanelItemRecord::items(nl2PerfPartRow2)})},
      {PatchControllerEffect::dimsOn(SynthPath{on})});
  return page;
}

const PatchController& commonController() {
  // The four copies of the part page get the id stem "p", and the grid names them p0 to p3, so the
  // count and the grid have to change together. Equal weights of 2 give the rows the same height.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt, {PerfBuilder::children(4, "p", std::nullopt, false, partController())}, {},
      {PerfConstraint::grid({{{{"p0", 1}}, 2}, {{{"p1", 1}}, 2}, {{{"p2", 1}}, 2}, {{{"p3", 1}}, 2}})});
  return page;
}

const PatchController& slotButtonController() {
  // The edit menu hangs on the control {button} and its keys are relative to a voice; the {patch}
  // index in front of them picks the slot, so at index 2 the menu works on patch/2.
  static const PatchController page = PatchController::index({patch}, {button}, &nl2PerfSlotLabel, std::nullopt, std::nullopt,
                                                             {PerfBuilder::button("Slot", 2)}, {Voice::editMenu()},
                                                             {PerfConstraint::simpleGrid({{{"button", 1}}})});
  return page;
}

// Tab 0 is the performance and tabs 1 to 4 are the slots, hence the subtraction: tab 3 gives index
// 2, Slot C. Tab 0 gives -1, which the label function still turns into a letter, and the button is
// hidden then because no slot is on show.
PatchControllerAttrChanges pageSwitch(int index) {
  return {PatchControllerAttrChange::setIndex("button", index - 1), PatchControllerAttrChange::hidePanel(index == 0, "button")};
}

const PatchController& controller() {
  // The five captions of the switch and the five paths of the page map go by position: "B" is
  // index 2 and opens {patch, i(1)}. A change of order in one needs the same in the other and in
  // pageSwitch(). Two pages cover the five paths, since the slots share one voice page under a
  // {patch} index.
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {
          PerfBuilder::switcher(std::nullopt, {"Performance", "A", "B", "C", "D"}, std::nullopt, 2),
          PerfBuilder::child(slotButtonController(), "button"),
          PerfBuilder::panel("top", {}, 2, false, {PanelItemRecord::items(nl2PerfTopRow)}),
      },
      {PatchControllerEffect::indexChange(PatchControllerEffect::IndexFn(&pageSwitch))},
      {PerfConstraint::grid({{{{"switch", 6.5}, {"top", 7.5}, {"button", 2.0}}, 1.0}, {{{"page", 1.0}}, 8.0}})},
      PatchControllerPageSetup::map({{common}, {patch, i(0)}, {patch, i(1)}, {patch, i(2)}, {patch, i(3)}},
                                    {{{common}, commonController()}, {{patch}, Voice::controller(PatchControllerPrefix::index({patch}))}}));
  return page;
}

}  // namespace Mistrel::NordLead2::Perf
