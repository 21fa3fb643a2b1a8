// The Virus C multi: its tempo, delay and 16 parts in the 256-byte body, what an edit sends, the
// bank of 128 multis, and its page. Its dump, slot dump and bank are the older models'; its
// parameters, messages and name field are its own.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusC/VirusCTexts.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

using VcmFn = MidiTransformFn<SinglePatchTruss>;
using VcmKind = PanelItemRecord::Kind;

constexpr int vcmThrottle = 100;
constexpr int vcmCoalesce = 8;
constexpr int vcmWait = 10;
// The name takes bytes 4 to 13 of the body: the field runs from 4 up to, but not including, 4 + 10
// = 14. The truss and the name messages both use this start.
constexpr int vcmNameStart = 4;
constexpr int vcmNameLength = 10;
constexpr int vcmPartCount = 16;
// This has to suit virusEightColumnIndexMap, which virusCMultiController passes along with it.
constexpr int vcmColumns = 8;
// A part's effect send and pan are single parameters of page A (70); the rest multi edits (72).
constexpr std::uint8_t vcmMultiCommand = 0x72;
constexpr std::uint8_t vcmSingleCommand = 0x70;

// A braced list of bytes refuses an int that is not a constant, so the message bytes are cast
// here. Only the low eight bits survive.
std::uint8_t vcmByte(int v) { return static_cast<std::uint8_t>(v); }

// Here b is the place in the body and p the number sent to the instrument, and the two can differ:
// a part's pan is stored at 208 but sent as 10. With noValue for p, virusCMultiParamMessage falls
// back to b.
constexpr ParmRecord vcmRow(PathRecord path, int b, int p, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.p = p;
  r.span = span;
  return r;
}

constexpr std::array<std::string_view, 8> vcmBankTexts{"A", "B", "C", "D", "E", "F", "G", "H"};

// The Virus A's multi holds every other parameter with the same byte, number and value space.
// clang-format off
constexpr ParmRecord vcmCommonRows[] = {vcmRow({delay, mode}, 16, noValue, optsRecord(Texts::delayMode))};
// The bytes are those of the first part, and each further part adds 1, so the bank of the part
// with index 3 is at 35 and its pan at 211. The transpose is stored as 16 to 112 and shown as -48
// to 48.
constexpr ParmRecord vcmPartRows[] = {
    vcmRow({bank}, 32, 32, optsRecord(vcmBankTexts)),
    vcmRow({transpose}, 112, 37, rngRecord(16, 112, -64)),
    vcmRow({pan}, 208, 10, isoSRecord(&virusCPartPanIso, 127)),
};

constexpr PanelItemRecord vcmClock[] = {{.label = "Clock", .path = {sp::clock}}};
// These paths leave out delay because delayController fixes that prefix. They must match the paths
// that delayModeChanges hides, relabels or configures, or the controls would not follow the mode.
constexpr PanelItemRecord vcmDelay[] = {
    {.kind = VcmKind::select, .label = "Delay", .path = {mode}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Time", .path = {sp::time}},
    {.label = "Feedbk", .path = {feedback}},
    {.label = "Color", .path = {color}},
    {.label = "LFO Wave", .path = {shape}},
    {.label = "Rate", .path = {rate}},
    {.label = "Depth", .path = {depth}},
};
// This panel stands beside the delay's child page, not inside it, so its path has to name delay
// itself.
constexpr PanelItemRecord vcmOut[] = {{.kind = VcmKind::select, .label = "Delay Out", .path = {delay, out}}};
// The part's switch carries no label of its own: the column's title is set on it.
constexpr PanelItemRecord vcmPart1[] = {{.kind = VcmKind::checkbox, .path = {on}}, {.label = "Channel", .path = {channel}}};
// The two selects belong together: the options of Patch depend on the value of Bank, through the
// patchSelector effect in virusCMultiPartController.
constexpr PanelItemRecord vcmPart2[] = {{.kind = VcmKind::select, .label = "Bank", .path = {bank}},
                                        {.kind = VcmKind::select, .label = "Patch", .path = {pgm}}};
constexpr PanelItemRecord vcmPart3[] = {{.label = "Key Lo", .path = {key, lo}}, {.label = "Key Hi", .path = {key, hi}}};
constexpr PanelItemRecord vcmPart4[] = {{.label = "Transpose", .path = {transpose}}, {.label = "Detune", .path = {detune}}};
constexpr PanelItemRecord vcmPart5[] = {{.label = "Volume", .path = {volume}}, {.label = "Pan", .path = {pan}}};
constexpr PanelItemRecord vcmPart6[] = {{.label = "FX Send", .path = {fx}}, {.label = "Init Vol", .path = {innit, volume}}};
constexpr PanelItemRecord vcmPart7[] = {{.kind = VcmKind::select, .label = "Output", .path = {out}},
                                        {.kind = VcmKind::checkbox, .label = "Volume RX", .path = {rcv, volume}}};
constexpr PanelItemRecord vcmPart8[] = {{.kind = VcmKind::checkbox, .label = "Hold Pdl", .path = {hold}},
                                        {.kind = VcmKind::switsch, .label = "Priority", .path = {priority}},
                                        {.kind = VcmKind::checkbox, .label = "Pgm Ch", .path = {rcv, pgmChange}}};
// clang-format on

PatchControllerBuilder vcmGrid(std::initializer_list<std::span<const PanelItemRecord>> rows) {
  return PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>(rows));
}

}  // namespace

// The check for 0 must win over the shift of -64, or 0 would read "-64". The other values are
// centred: 1 reads "-63", 64 reads "0" and 127 reads "63".
const TextIso& virusCPartPanIso() {
  // 0 leaves the pan to the part's single.
  static const TextIso iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(0, "Patch")}, Miso::a(-64) >> Miso::str("%g"));
  return iso;
}

const Parms& virusCMultiParms() {
  // The common parameters come first, then the part's set repeated 16 times under part and the
  // index. As bx is 1, the transpose of the last part, index 15, lands on byte 112 + 15 = 127.
  static const Parms list = (VirusA::virusMultiCommonParms() << parmsFromRecords(vcmCommonRows))
                            << Parms::prefix({part}, Repeat{.count = vcmPartCount, .bx = 1},
                                             VirusA::virusMultiPartParms() << parmsFromRecords(vcmPartRows));
  return list;
}

const TrussRef& virusCMultiTruss() {
  // Reading and writing dumps is shared with the Virus A, while the parameters, the name field and
  // the initial multi are given here. The accepted shape begins with 0x11.
  static const TrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Multi", virusCMultiParms(),
      SinglePatchTrussOptions{
          .fromMidi = VirusA::virusMultiFromMidi(),
          .toMidi = VirusA::virusMultiToMidi(),
          .name = NamePackIso::basic({vcmNameStart, vcmNameStart + vcmNameLength}),
          .initURL = Rsrc::syx("virusc-multi"),
          .valid = virusDumpsValidity(virusCFileCount, 1, {virusDumpShape(0x11, virusCFileCount)}),
      });
  return truss;
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> virusCMultiParamMessage(const SynthPath& path, const Parm* parm, int value) {
  // The last item of the path decides the command, so this holds for {part, 3, pan} whatever the
  // part. The empty check comes first because back() needs an item.
  const bool single = !path.empty() && (path.back() == SynthPathItem(fx) || path.back() == SynthPathItem(pan));
  // In {part, 3, pan} the second item is the number 3. A common path such as {delay, mode} has no
  // number there and goes out with part 0.
  const int part = static_cast<int>(path.i(1).value_or(0));
  const int number = parm ? parm->p.value_or(parm->b.value_or(0)) : 0;
  // In hex, the pan of the part with index 3 at 64 gives 70 03 0a 40, and its transpose at 64
  // gives 72 03 25 40. The delay mode has no p, so at 2 it gives 72 00 10 02. Unlike the global's
  // function, this one returns a message for every path.
  return std::make_pair(virusCmd({single ? vcmSingleCommand : vcmMultiCommand, vcmByte(part), vcmByte(number), vcmByte(value)}), vcmWait);
}

// Three kinds of change go out in three ways: a parameter as a short command, a whole multi as a
// dump, and a new name through messages that use the multi command.
const MidiTransform& virusCMultiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      vcmThrottle,
      VcmFn::patch(vcmCoalesce, VcmFn::Param::ppv(&virusCMultiParamMessage), VcmFn::Whole::patch(VirusA::virusMultiToMidi(), vcmWait),
                   VcmFn::Name::nameParms(VirusA::virusNameMessages(vcmMultiCommand, 0, vcmNameStart, vcmNameStart), vcmWait)));
  return transform;
}

const BankRef& virusCMultiBankTruss() {
  static const BankRef truss = VirusA::virusMultiBankTruss(virusCMultiTruss(), "virusc-multi-bank");
  return truss;
}

// Banks 0 and 1 take their names from {patch, name, bank}, which the editor fills from the RAM
// banks. Bank 2 is the first preset list, presets[0]. A bank with no list falls back to plain
// numbers from 0 to virusCBankCount - 1, so a patch can still be chosen.
PatchControllerConfigParam virusCPatchSelectParam(int bank) {
  constexpr int ramBanks = 2;
  if (bank >= 0 && bank < ramBanks) return PatchControllerConfigParam::fullPath({patch, name, i(bank)});
  const auto& presets = virusCPresetNames();
  // A bank below 2 wraps round to a huge index here. The test of bank >= ramBanks in the next line
  // keeps such a value from being used.
  const auto list = static_cast<std::size_t>(bank - ramBanks);
  if (bank >= ramBanks && list < presets.size()) return PatchControllerConfigParam::span(Parm::Span::opts(presets[list]));
  return PatchControllerConfigParam::span(Parm::Span::max(virusCBankCount - 1));
}

const PatchController& virusCMultiCommonController() {
  using B = PatchControllerBuilder;
  // The names "clock", "delay" and "out" are repeated in the grid constraint and must match. The
  // delay takes 8.5 of the 11 width units, as its child page holds eight controls in one row.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {B::panel("clock", {}, 2, false, {PanelItemRecord::items(vcmClock)}), B::child(delayController(vcmGrid({vcmDelay})), "delay", 2),
       B::panel("out", {}, 2, false, {PanelItemRecord::items(vcmOut)})},
      {}, {PatchControllerConstraint::simpleGrid({{{"clock", 1}, {"delay", 8.5}, {"out", 1.5}}})});
  return page;
}

const PatchController& virusCMultiPartController() {
  // One page serves all parts, with its paths relative to the part's index. The part's switch also
  // dims the page, and a change of bank makes virusCPatchSelectParam choose new options for the
  // patch select.
  static const PatchController page = PatchController::index(
      {part}, {on}, &virusPartTitle, 1, std::nullopt,
      {vcmGrid({vcmPart1, vcmPart2, vcmPart3, vcmPart4, vcmPart5, vcmPart6, vcmPart7, vcmPart8})},
      PatchControllerEffects{PatchControllerEffect::dimsOn(SynthPath{on})}
          << PatchControllerEffects::patchSelector({pgm}, {bank}, &virusCPatchSelectParam));
  return page;
}

const PatchController& virusCMultiController() {
  // The common controls and the row of parts are joined by the Virus A's page layout. The row
  // repeats the part page in eight columns, and virusEightColumnIndexMap settles which part each
  // column shows.
  static const PatchController page = VirusA::virusMultiPage(
      virusCMultiCommonController(),
      PatchController::oneRow(std::nullopt, vcmColumns, virusCMultiPartController(), &virusEightColumnIndexMap));
  return page;
}

}  // namespace Access::VirusC
