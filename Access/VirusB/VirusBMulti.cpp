// The Virus B multi: the Virus A multi with a delay mode, eight banks per part and a keyboard-to-
// MIDI switch; its delay, which can be a reverb, shown by mode; and its page.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusATexts.h"
#include "Access/VirusB/VirusB.h"
#include "Access/VirusB/VirusBTexts.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusB {

using namespace zv;
using namespace zv::sp;

namespace {

using VbmKind = PanelItemRecord::Kind;
using VbmBuilder = PatchControllerBuilder;
using VbmConstraint = PatchControllerConstraint;
using VbmChange = PatchControllerAttrChange;
using VbmRecords = std::span<const PanelItemRecord>;

// Used as the repeat count in virusBMultiParms, so it fixes how many copies of the part parameters
// exist.
constexpr int vbmPartCount = 16;
// Half the part count: the row shows eight parts at a time, with virusEightColumnIndexMap relating
// columns to parts.
constexpr int vbmColumns = 8;
// Delay modes 2-4 are reverbs; from 9 on, patterns that follow no clock.
constexpr int vbmFirstReverb = 2;
constexpr int vbmLastReverb = 4;
// Modes 1 and 5 to 8 lie outside both ranges and get the ordinary delay controls, with clock and
// time available.
constexpr int vbmFirstPattern = 9;

// Passing noValue for p, or leaving out bit, leaves that field unset; without a bit the parameter
// isn't narrowed to one bit of its byte.
constexpr ParmRecord vbmRow(PathRecord path, int b, int p, SpanRecord span, int bit = noValue) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.bitLo = bit;
  r.span = span;
  return r;
}

// Position is the stored bank, so 2 is "C", the first of the six banks that virusBPresetNames
// lists.
constexpr std::array<std::string_view, 8> vbmBankTexts{"A", "B", "C", "D", "E", "F", "G", "H"};
// Shown for the depth value in a reverb mode, where 0 reads "Ambience" and 3 "Hall".
constexpr std::array<std::string_view, 4> vbmRoomTexts{"Ambience", "Small Rm", "Large Rm", "Hall"};

constexpr ParmRecord vbmCommonRows[] = {vbmRow({delay, mode}, 16, noValue, optsRecord(Texts::delayMode))};
// Bank replaces the Virus A's row for the same path. The keyboard switch is new and takes bit 3
// alone, so writing it must leave the other bits of byte 240 as they are.
constexpr ParmRecord vbmPartRows[] = {
    vbmRow({bank}, 32, 32, optsRecord(vbmBankTexts)),
    vbmRow({key, midi}, 240, 75, maxRecord(1), 3),
};

// clang-format off
constexpr PanelItemRecord vbmClock[] = {{.label = "Clock", .path = {sp::clock}}};
// Paths are relative to delay/, which virusBDelayController adds. The labels are those of a plain
// delay; virusBDelayChanges rewrites the last four for reverbs.
constexpr PanelItemRecord vbmDelay[] = {
    {.kind = VbmKind::select, .label = "Delay", .path = {mode}},
    {.kind = VbmKind::select, .label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
    {.label = "Color", .path = {color}},
    {.kind = VbmKind::select, .label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};
// Spells out delay/ in its path because this panel sits on the page itself, outside the delay
// child and its prefix.
constexpr PanelItemRecord vbmOut[] = {{.kind = VbmKind::select, .label = "Delay Out", .path = {delay, out}}};

// The part's switch carries no label of its own: the column's title is set on it.
constexpr PanelItemRecord vbmPart1[] = {{.kind = VbmKind::checkbox, .path = {on}}, {.label = "Channel", .path = {channel}}};
constexpr PanelItemRecord vbmPart2[] = {{.kind = VbmKind::select, .label = "Bank", .path = {bank}},
                                        {.kind = VbmKind::select, .label = "Patch", .path = {pgm}}};
constexpr PanelItemRecord vbmPart3[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
constexpr PanelItemRecord vbmPart4[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord vbmPart5[] = {{.label = "Volume", .path = {volume}}, {.label = "Init Vol", .path = {innit, volume}}};
constexpr PanelItemRecord vbmPart6[] = {{.label = "FX Send", .path = {fx}},
                                        {.kind = VbmKind::checkbox, .label = "Volume RX", .path = {rcv, volume}}};
// The second item needs the key/midi row in vbmPartRows, which the Virus A part doesn't have.
constexpr PanelItemRecord vbmPart7[] = {{.kind = VbmKind::select, .label = "Output", .path = {out}},
                                        {.kind = VbmKind::checkbox, .label = "Keyb\u2192MIDI", .path = {key, midi}}};
constexpr PanelItemRecord vbmPart8[] = {{.kind = VbmKind::checkbox, .label = "Hold Pdl", .path = {hold}},
                                        {.kind = VbmKind::switsch, .label = "Priority", .path = {priority}},
                                        {.kind = VbmKind::checkbox, .label = "Pgm Ch", .path = {rcv, pgmChange}}};
// clang-format on

template <std::size_t N>
VbmBuilder vbmGrid(const std::array<VbmRecords, N>& rows) {
  // Each span is one row of the grid: the delay passes a single row of eight controls, a part
  // eight short rows stacked into a column.
  return VbmBuilder::gridRecords(rows);
}

}  // namespace

const Parms& virusBMultiCommonParms() {
  static const Parms list = parmsFromRecords(vbmCommonRows);
  return list;
}

const Parms& virusBMultiPartParms() {
  static const Parms list = parmsFromRecords(vbmPartRows);
  return list;
}

const Parms& virusBMultiParms() {
  // The part lists are merged before the prefix repeats them, so the Virus B bank row replaces the
  // old one in every part. That accounts for the 16 entries between 298 and 282. With bx 1, part n
  // sits n bytes further on: banks fill 32 to 47 and the keyboard bits 240 to 255, the last byte
  // values that fit in one byte.
  static const Parms list = (VirusA::virusMultiCommonParms() << virusBMultiCommonParms()) << Parms::prefix(
                                {part}, Repeat{.count = vbmPartCount, .bx = 1}, VirusA::virusMultiPartParms() << virusBMultiPartParms());
  return list;
}

const MultiTrussRef& virusBMultiTruss() {
  static const auto truss = VirusA::virusMultiTruss(virusBMultiParms(), "virusb-multi");
  return truss;
}

const MultiBankRef& virusBMultiBankTruss() {
  // Built on the multi truss above, so the bank and the edit buffer share one parameter list.
  static const auto truss = VirusA::virusMultiBankTruss(virusBMultiTruss(), "virusb-multi-bank");
  return truss;
}

PatchControllerAttrChanges virusBDelayChanges(const SynthPathInts& values) {
  // A missing mode counts as 0, which is "Off", so until a value arrives the mode select stands
  // alone.
  const int m = values[SynthPath{mode}].value_or(0);
  // Kept optional: a missing clock doesn't hide the time, as a value above 0 does.
  const auto c = values[SynthPath{sp::clock}];
  const bool off = m == 0;
  const bool pattern = m >= vbmFirstPattern;
  const bool reverb = m >= vbmFirstReverb && m <= vbmLastReverb;
  // Neither list depends on the mode, so both are made once and reused on each change.
  static const auto roomSpan = Parm::Span::opts(std::vector<std::string>(vbmRoomTexts.begin(), vbmRoomTexts.end()));
  static const auto shapeSpan = Parm::Span::opts(VirusA::virusLfoShapeOptions());
  const auto plain = Parm::Span::rng(std::nullopt, 0);
  // Every change is returned on every call, with both outcomes spelled out, so leaving a reverb
  // restores the plain labels and spans. Mode 3 with clock 0 shows everything, with depth as
  // "Room" and time as "PreDelay". Mode 2 does the same but hides feedback. Mode 10 hides clock
  // and time and keeps the plain labels.
  return {
      VbmChange::hideItem(off || m == vbmFirstReverb, {feedback}),
      VbmChange::hideItem(off || pattern, {sp::clock}),
      VbmChange::hideItem(off || pattern || (c && *c > 0), {sp::time}),
      VbmChange::hideItem(off, {sp::send}),
      VbmChange::hideItem(off, {color}),
      VbmChange::hideItem(off, {rate}),
      VbmChange::hideItem(off, {shape}),
      VbmChange::hideItem(off, {depth}),
      VbmChange::setCtrlLabel({depth}, reverb ? "Room" : "Depth"),
      VbmChange::setCtrlLabel({shape}, reverb ? "Damping" : "LFO Wave"),
      VbmChange::setCtrlLabel({rate}, reverb ? "Decay" : "Rate"),
      VbmChange::setCtrlLabel({sp::time}, reverb ? "PreDelay" : "Time"),
      VbmChange::configCtrl({depth}, PatchControllerConfigParam::span(reverb ? roomSpan : plain)),
      VbmChange::configCtrl({shape}, PatchControllerConfigParam::span(reverb ? plain : shapeSpan)),
  };
}

const PatchControllerEffects& virusBDelayEffects() {
  // Both paths are watched because time depends on the clock as well as the mode. They are
  // relative to delay/, so the effect has to be attached to a controller with that prefix.
  static const PatchControllerEffects effects{
      PatchControllerEffect::patchChange(std::vector<SynthPath>{{mode}, {sp::clock}}, PatchControllerEffect::TreeFn(&virusBDelayChanges))};
  return effects;
}

PatchController virusBDelayController(const PatchControllerBuilder& builder) {
  // The fixed prefix lets the same items and rules serve any patch that keeps its delay settings
  // under delay/.
  return PatchController::patch(PatchControllerPrefix::fixed({delay}), std::nullopt, std::nullopt, {builder}, virusBDelayEffects());
}

const PatchController& virusBMultiCommonController() {
  // The "clock" panel edits the multi's own clock, not delay/clock, which is the select inside the
  // child. The child is named "delay" so the grid can place it between the panels; the widths 1,
  // 8.5 and 1.5 are shares of 11.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {VbmBuilder::panel("clock", {}, 2, false, {PanelItemRecord::items(vbmClock)}),
       VbmBuilder::child(virusBDelayController(vbmGrid(std::array<VbmRecords, 1>{vbmDelay})), "delay", 2),
       VbmBuilder::panel("out", {}, 2, false, {PanelItemRecord::items(vbmOut)})},
      {}, {VbmConstraint::simpleGrid({{{"clock", 1}, {"delay", 8.5}, {"out", 1.5}}})});
  return page;
}

const PatchController& virusBMultiPartController() {
  // Row order here is the order down the column. The preset names go along because banks C to H
  // have fixed names.
  static const PatchController page = VirusA::virusMultiPartPage(
      vbmGrid(std::array<VbmRecords, 8>{vbmPart1, vbmPart2, vbmPart3, vbmPart4, vbmPart5, vbmPart6, vbmPart7, vbmPart8}),
      virusBPresetNames());
  return page;
}

const PatchController& virusBMultiPartsRow() {
  // One part controller is repeated across the columns, so an edit to the part page shows in all
  // eight.
  static const PatchController page = PatchController::oneRow(std::nullopt, vbmColumns, virusBMultiPartController(),
                                                              &virusEightColumnIndexMap);
  return page;
}

const PatchController& virusBMultiController() {
  static const PatchController page = VirusA::virusMultiPage(virusBMultiCommonController(), virusBMultiPartsRow());
  return page;
}

}  // namespace Access::VirusB
