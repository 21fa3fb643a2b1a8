// The Virus A global settings: their 32 parameters in the 256-byte body, the dump, what an
// edit sends, and the "Global" page.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusA/VirusATexts.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;
using GlobalFn = MidiTransformFn<SinglePatchTruss>;
using Check = Miso::SwitcherCheck<std::string>;

namespace {

// Describes the global settings once, in vgRows, and derives the rest from that table:
// virusAGlobalParms turns the rows into the parameter list, and the page items name their
// parameters by the same paths. An edit goes through virusGlobalTransform, which has vgParamChange
// build a command for one parameter or sends the whole body as a dump. A received dump comes in
// through virusGlobalFromMidi. The shared objects are function-local statics, built on the first
// call and handed out by reference from then on.
constexpr int vgThrottle = 100;
constexpr int vgCoalesce = 8;
constexpr int vgWait = 10;
// The knob display's byte: the instrument takes it as one of four steps.
constexpr int vgKnobDisplayByte = 97;

// Assigns only path, byte and span, so the record's other fields keep their defaults; a row
// without a span, such as contrast, gets an empty SpanRecord. It has to stay constexpr because
// vgRows is a compile-time table.
constexpr ParmRecord vgRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// In these text lists the position is the stored value, here 0 for High and 2 for Low. Inserting
// or reordering an entry would change what existing dumps mean.
constexpr std::array<std::string_view, 3> vgSensTexts{"High", "Middle", "Low"};
constexpr std::array<std::string_view, 2> vgLoPageTexts{"Sysex", "Ctrl"};
constexpr std::array<std::string_view, 2> vgHiPageTexts{"Sysex", "PolyPrs"};
constexpr std::array<std::string_view, 2> vgClockRcvTexts{"Disable", "Auto"};
// virusGlobalKnobEffects tests for 1 and 2 as numbers, so Global and MIDI must keep those
// positions.
constexpr std::array<std::string_view, 3> vgKnobModeTexts{"Single", "Global", "MIDI"};
constexpr std::array<std::string_view, 4> vgKnobFeelTexts{"Off", "Jump", "Snap", "Relative"};
constexpr std::array<std::string_view, 3> vgPanelDestTexts{"Int", "Int+MIDI", "MIDI"};
constexpr std::array<std::string_view, 3> vgPlayModeTexts{"Single", "MultiSing", "Multi"};
constexpr std::array<std::string_view, 3> vgLedTexts{"LFO", "Input", "Auto"};
// Carries explicit values because they are not continuous: the parts take 0 to 15, then Single is
// 64. A plain text list would have given Single the value 16.
constexpr OptionRecord vgPartNumbers[] = {{0, "Part 1"},   {1, "Part 2"},   {2, "Part 3"},   {3, "Part 4"},   {4, "Part 5"},
                                          {5, "Part 6"},   {6, "Part 7"},   {7, "Part 8"},   {8, "Part 9"},   {9, "Part 10"},
                                          {10, "Part 11"}, {11, "Part 12"}, {12, "Part 13"}, {13, "Part 14"}, {14, "Part 15"},
                                          {15, "Part 16"}, {64, "Single"}};

constexpr SpanRecord vgSwitch = maxRecord(1);
constexpr SpanRecord vgKnobMode = optsRecord(vgKnobModeTexts);
constexpr SpanRecord vgKnobDest = optsRecord(Texts::knobDest);

// clang-format off
constexpr ParmRecord vgRows[] = {
    vgRow({knob, sens}, 53, optsRecord(vgSensTexts)),
    vgRow({global, pgmChange, on}, 85, vgSwitch),
    vgRow({multi, pgmChange, on}, 86, vgSwitch),
    vgRow({global, volume, on}, 87, vgSwitch),
    vgRow({input, level}, 90),
    vgRow({input, booster}, 91),
    vgRow({tune}, 92, rngRecord(noValue, noValue, -64)),
    vgRow({deviceId}, 93, isoSRecord(&virusDeviceIdIso, 16)),
    vgRow({midi, part, lo}, 94, optsRecord(vgLoPageTexts)),
    vgRow({midi, part, hi}, 95, optsRecord(vgHiPageTexts)),
    vgRow({midi, arp}, 96, vgSwitch),
    vgRow({knob, vib}, vgKnobDisplayByte, virusShownRecord(&virusKnobDisplayIso)),
    vgRow({midi, dump, sp::send}, 98, isoSRecord(&virusDumpSendIso, 4)),
    vgRow({midi, dump, rcv}, 99, isoSRecord(&virusDumpRcvIso, 4)),
    vgRow({multi, pgm}, 105),
    vgRow({midi, sp::clock, rcv}, 106, optsRecord(vgClockRcvTexts)),
    vgRow({knob, i(0), mode}, 110, vgKnobMode),
    vgRow({knob, i(1), mode}, 111, vgKnobMode),
    vgRow({knob, i(0), global}, 112, vgKnobDest),
    vgRow({knob, i(1), global}, 113, vgKnobDest),
    vgRow({knob, i(0), midi}, 114),
    vgRow({knob, i(1), midi}, 115),
    vgRow({extra, mode}, 116, vgSwitch),
    vgRow({knob, mode}, 117, optsRecord(vgKnobFeelTexts)),
    vgRow({memory, protect}, 118, vgSwitch),
    vgRow({thru}, 120, vgSwitch),
    vgRow({ctrl, dest}, 121, optsRecord(vgPanelDestTexts)),
    vgRow({play, mode}, 122, optsRecord(vgPlayModeTexts)),
    vgRow({part, number}, 123, optsRecord(vgPartNumbers)),
    vgRow({channel}, 124, maxRecord(15, 1)),
    vgRow({light, mode}, 125, optsRecord(vgLedTexts)),
    vgRow({contrast}, 126),
};
// clang-format on

static_assert(std::size(vgRows) == 32);

using VgKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord vgMidiRow1[] = {
    {.label = "Device ID", .path = {deviceId}},
    {.label = "Global Channel", .path = {channel}},
    {.kind = VgKind::checkbox, .label = "Glob PgmCh", .path = {global, pgmChange, on}},
    {.kind = VgKind::checkbox, .label = "Multi PgmCh", .path = {multi, pgmChange, on}},
    {.label = "Multi Pgm", .path = {multi, pgm}},
    {.kind = VgKind::checkbox, .label = "MIDI Volume", .path = {global, volume, on}},
    {.kind = VgKind::checkbox, .label = "Soft Thru", .path = {thru}},
};
constexpr PanelItemRecord vgMidiRow2[] = {
    {.kind = VgKind::switsch, .label = "MIDI Ctrl Lo Page", .path = {midi, part, lo}},
    {.kind = VgKind::switsch, .label = "MIDI Ctrl Hi Page", .path = {midi, part, hi}},
    {.kind = VgKind::checkbox, .label = "MIDI Arp Send", .path = {midi, arp}},
    {.kind = VgKind::switsch, .label = "MIDI Clock Rx", .path = {midi, sp::clock, rcv}},
    {.kind = VgKind::switsch, .label = "Dump Rx", .path = {midi, dump, rcv}},
    {.kind = VgKind::switsch, .label = "Panel Dest", .path = {ctrl, dest}},
};
// The Global and MIDI items are the ones virusGlobalKnobEffects dims, so their paths must stay
// equal to those built there. Knob Mode and Knob Sens have no knob number in their paths and apply
// to both knobs.
constexpr PanelItemRecord vgKnobRow1[] = {
    {.kind = VgKind::switsch, .label = "Knob 1 Mode", .path = {knob, i(0), mode}},
    {.kind = VgKind::select, .label = "Knob 1 Global", .path = {knob, i(0), global}},
    {.label = "Knob 1 MIDI", .path = {knob, i(0), midi}},
    {.kind = VgKind::switsch, .label = "Knob Mode", .path = {knob, mode}},
    {.kind = VgKind::switsch, .label = "Knob Sens", .path = {knob, sens}},
};
constexpr PanelItemRecord vgKnobRow2[] = {
    {.kind = VgKind::switsch, .label = "Knob 2 Mode", .path = {knob, i(1), mode}},
    {.kind = VgKind::select, .label = "Knob 2 Global", .path = {knob, i(1), global}},
    {.label = "Knob 2 MIDI", .path = {knob, i(1), midi}},
    {.label = "Knob Display", .path = {knob, vib}},
};
constexpr PanelItemRecord vgSystemRow1[] = {
    {.label = "Master Tune", .path = {tune}},
    {.kind = VgKind::switsch, .label = "Play Mode", .path = {play, mode}},
    {.label = "Input Thru", .path = {input, level}},
    {.label = "Input Boost", .path = {input, booster}},
};
// With this row the page shows 30 of the 32 parameters. The dump send choice and the part number
// are in vgRows, and so in the body, but have no control here.
constexpr PanelItemRecord vgSystemRow2[] = {
    {.kind = VgKind::checkbox, .label = "Expert Mode", .path = {extra, mode}},
    {.kind = VgKind::checkbox, .label = "Mem Protect", .path = {memory, protect}},
    {.kind = VgKind::switsch, .label = "LED Mode", .path = {light, mode}},
    {.label = "Contrast", .path = {contrast}},
};
// clang-format on

int vgKnobDisplayStep(int v) { return v <= 16 ? 0 : v <= 55 ? 1 : v <= 101 ? 2 : 3; }

// Builds the command for one edited parameter together with its wait. An empty result means that
// the edit yields no message, which happens for an unsent path, an unknown parameter or one
// without a byte number.
std::optional<std::pair<ToMidiFn<Bytes>, int>> vgParamChange(const SynthPath& path, const Parm* parm, int value) {
  const auto& unsent = virusGlobalUnsentPaths();
  if (std::find(unsent.begin(), unsent.end(), path) != unsent.end()) return std::nullopt;
  if (!parm || !parm->b) return std::nullopt;
  const int b = *parm->b;
  // The body keeps the full knob display value, and only the command carries the step. A value of
  // 60 lies in 56 to 101 and goes out as 2, while every other parameter is sent as stored.
  const int sent = b == vgKnobDisplayByte ? vgKnobDisplayStep(value) : value;
  // The body byte doubles as the parameter number in the command. Contrast at 64 gives 72 00 7E 40
  // in hex; knob display at 60 gives 72 00 61 02.
  return std::make_pair(virusCmd({0x72, 0x00, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(sent)}), vgWait);
}

}  // namespace

// The value 16 is matched first and reads Omni. The other ids fall through to the numeric text,
// which is why the row in vgRows has to allow 16 as its top value.
const TextIso& virusDeviceIdIso() {
  static const TextIso iso = Miso::switcher({Check::int_(16, "Omni")}, Miso::a(1) >> Miso::str("%g"));
  return iso;
}

// The four ranges cover 0 to 127 without a gap, so the numeric fallback serves only values outside
// them. Their edges repeat the limits in vgKnobDisplayStep; if one side moves alone, the page
// shows a different step from the one sent, for example at 55 and 56.
const TextIso& virusKnobDisplayIso() {
  static const TextIso iso = Miso::switcher({Check::rangeString({0, 16}, "Off"), Check::rangeString({17, 55}, "Short"),
                                             Check::rangeString({56, 101}, "Long"), Check::rangeString({102, 127}, "On")},
                                            Miso::str("%g"));
  return iso;
}

// The row for this parameter ends at 4, the last value named here, so adding a choice means
// raising that limit too.
const TextIso& virusDumpSendIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Single"), Check::int_(1, "Single Bank A"), Check::int_(2, "Single Bank B"),
                                             Check::int_(3, "Multi"), Check::int_(4, "Multi Bank")},
                                            Miso::str("%g"));
  return iso;
}

const TextIso& virusDumpRcvIso() {
  static const TextIso iso = Miso::switcher({Check::int_(0, "Disable"), Check::int_(1, "Enable"), Check::int_(2, "Force To Bank A"),
                                             Check::int_(3, "Force To Bank B"), Check::int_(4, "Force To Edit")},
                                            Miso::str("%g"));
  return iso;
}

const Parms& virusAGlobalParms() {
  static const Parms list = parmsFromRecords(vgRows);
  return list;
}

// The leading 0x12 is also the type virusGlobalTruss gives to virusDumpShape. The two must agree,
// or the truss would not recognise the dumps it writes itself.
const ToMidiFn<Bytes>& virusGlobalToMidi() {
  static const ToMidiFn<Bytes> fn = virusSyx(ByteTransform::const_({0x12, 0x01, 0x66}));
  return fn;
}

// Counting both ends, 9 to 264 is 256 bytes, the full body. Body byte 0 is message byte 9, so
// contrast, at body byte 126, is message byte 135.
const FromMidiFn<Bytes>& virusGlobalFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264));
  return fn;
}

// Takes the parameters and the init file from the caller, while the dump format and the validity
// test are fixed. A model can therefore bring its own list as long as its dump has the same
// layout.
GlobalTrussRef virusGlobalTruss(const Parms& parms, const std::string& initFile) {
  return std::make_shared<const SinglePatchTruss>(
      "Global", parms,
      SinglePatchTrussOptions{
          .fromMidi = virusGlobalFromMidi(),
          .toMidi = virusGlobalToMidi(),
          .initURL = Rsrc::syx(initFile),
          .valid = virusDumpsValidity(voiceFileCount, 1, {virusDumpShape(0x12, voiceFileCount)}),
      });
}

const GlobalTrussRef& virusAGlobalTruss() {
  static const auto truss = virusGlobalTruss(virusAGlobalParms(), "virusa-global");
  return truss;
}

// vgParamChange looks here before anything else, so editing the device id sends no command. The
// whole dump does not consult the list and still contains that byte.
const std::vector<SynthPath>& virusGlobalUnsentPaths() {
  static const std::vector<SynthPath> paths{{deviceId}};
  return paths;
}

// The two routes do not share vgParamChange: a whole patch goes out through virusGlobalToMidi with
// the body bytes as they are, so the knob display is reduced to a step only in single edits.
const MidiTransform& virusGlobalTransform() {
  static const MidiTransform transform = MidiTransform::single(
      vgThrottle, GlobalFn::patch(vgCoalesce, GlobalFn::Param::ppv(&vgParamChange), GlobalFn::Whole::patch(virusGlobalToMidi(), vgWait)));
  return transform;
}

const std::vector<PatchControllerEffect>& virusGlobalKnobEffects() {
  static const std::vector<PatchControllerEffect> effects = [] {
    std::vector<PatchControllerEffect> out;
    for (int n = 0; n < 2; ++n) {
      // The lambda is stored and runs after the loop has ended, so it copies n; a reference would
      // be left dangling.
      out.push_back(PatchControllerEffect::patchChange(SynthPath{knob, i(n), mode}, [n](int v) {
        // Both items are set on each change, so no earlier state lingers. Mode 0 dims both, mode 1
        // leaves only Global active and mode 2 only MIDI.
        return PatchControllerAttrChanges{PatchControllerAttrChange::dimItem(v != 1, {knob, i(n), global}),
                                          PatchControllerAttrChange::dimItem(v != 2, {knob, i(n), midi})};
      }));
    }
    return out;
  }();
  return effects;
}

const PatchController& virusAGlobalController() {
  using Builder = PatchControllerBuilder;
  const auto rows = [](std::span<const PanelItemRecord> a, std::span<const PanelItemRecord> b) {
    return std::vector<std::vector<PatchControllerPanelItem>>{PanelItemRecord::items(a), PanelItemRecord::items(b)};
  };
  // The grid refers to the panels by the ids given just above it, so an id has to change in both
  // places. The widths in each grid row add up to 16: midi alone, then knob 7 and system 9.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::panel("midi", {}, 1, false, rows(vgMidiRow1, vgMidiRow2)),
       Builder::panel("knob", {}, 3, false, rows(vgKnobRow1, vgKnobRow2)),
       Builder::panel("system", {}, 1, false, rows(vgSystemRow1, vgSystemRow2))},
      virusGlobalKnobEffects(), {PatchControllerConstraint::simpleGrid({{{"midi", 16}}, {{"knob", 7}, {"system", 9}}})});
  return page;
}

}  // namespace Access::VirusA
