// The Virus C global settings: their 38 parameters in the 256-byte body, the dump, what an edit
// sends, and the "Global" page.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;
using VcGlobalFn = MidiTransformFn<SinglePatchTruss>;
using VcCheck = Miso::SwitcherCheck<std::string>;

namespace {

constexpr int vcgThrottle = 100;
constexpr int vcgCoalesce = 8;
// This goes with each message the global sends: the single parameter, the dump sent for the knob
// display, and the whole patch.
constexpr int vcgWait = 10;

// Only path, byte and value space are set. There is no separate parameter number, because
// virusCGlobalParamMessage sends the byte offset as the number. A row that names no span keeps the
// default one.
constexpr ParmRecord vcgRow(PathRecord path, int b, SpanRecord span = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

// The position in the list is the stored value, so entries can't be reordered or dropped: 0 is
// "Off", 2 is "Out1 L + R" and 5 is "Out2 L + R". The same holds for the text lists that follow.
constexpr std::array<std::string_view, 16> vcgSecondOutTexts{"Off",    "Out1 L", "Out1 L + R", "Out1 R", "Out2 L", "Out2 L + R",
                                                             "Out2 R", "Out3 L", "Out3 L + R", "Out3 R", "Aux1 L", "Aux1 L + R",
                                                             "Aux1 R", "Aux2 L", "Aux2 L + R", "Aux2 R"};
constexpr std::array<std::string_view, 2> vcgTransposeCtrlTexts{"Patch", "Keyb"};
constexpr std::array<std::string_view, 2> vcgKeyModeTexts{"1 Chan", "Multi Chan"};
constexpr std::array<std::string_view, 2> vcgLoPageTexts{"Sysex", "Ctrl"};
constexpr std::array<std::string_view, 2> vcgHiPageTexts{"Sysex", "PolyPrs"};
constexpr std::array<std::string_view, 3> vcgClockRcvTexts{"Disable", "Auto", "Send"};
constexpr std::array<std::string_view, 3> vcgKnobModeTexts{"Single", "Global", "MIDI"};
constexpr std::array<std::string_view, 3> vcgExtraTexts{"Off", "On", "All"};
constexpr std::array<std::string_view, 6> vcgKnobFeelTexts{"Off", "Jump", "iSnap", "Snap", "iRel", "Rel"};
constexpr std::array<std::string_view, 3> vcgProtectTexts{"Off", "On", "Warn"};
constexpr std::array<std::string_view, 3> vcgPanelDestTexts{"Int", "Int+MIDI", "MIDI"};
constexpr std::array<std::string_view, 3> vcgPlayModeTexts{"Single", "MultiSing", "Multi"};
constexpr std::array<std::string_view, 3> vcgLedTexts{"LFO", "Input", "Auto"};
// These options pair each text with its value, because the values have gaps: "Long" is stored as
// 66, not as position 2.
constexpr OptionRecord vcgKnobDisplay[] = {{0, "Off"}, {7, "Short"}, {66, "Long"}, {127, "On"}};

constexpr SpanRecord vcgSwitch = maxRecord(1);
constexpr SpanRecord vcgKnobMode = optsRecord(vcgKnobModeTexts);
constexpr SpanRecord vcgKnobDest = optsRecord(Texts::softKnobDest);
// The bounds stay at their defaults and only the shown number is shifted by -64, so a stored 64
// reads as 0 and a stored 66 as 2.
constexpr SpanRecord vcgCentred = rngRecord(noValue, noValue, -64);

// The wheel's and pedals' controllers: their options are numbers made at run time.
const std::vector<SynthPath>& vcgControllerPaths() {
  // These paths must equal the ones in vcgRows exactly, as virusCGlobalParms finds its rows by
  // comparing them. A path that matches no row is passed over without an error, and its row would
  // keep the default span.
  static const std::vector<SynthPath> paths{{key, modWheel}, {key, pedal, i(0)}, {key, pedal, i(1)}};
  return paths;
}

// clang-format off
constexpr ParmRecord vcgRows[] = {
    vcgRow({alt, out}, 45, optsRecord(vcgSecondOutTexts)),
    vcgRow({key, transpose, ctrl}, 63, optsRecord(vcgTransposeCtrlTexts)),
    vcgRow({key, local}, 64, vcgSwitch),
    vcgRow({key, mode}, 65, optsRecord(vcgKeyModeTexts)),
    vcgRow({key, transpose}, 66, vcgCentred),
    vcgRow({key, modWheel}, 67),
    vcgRow({key, pedal, i(0)}, 68),
    vcgRow({key, pedal, i(1)}, 69),
    vcgRow({key, pressure, sens}, 70, VirusA::virusShownRecord(&virusCGlobalOffIso)),
    vcgRow({tune, mode}, 76, VirusA::virusShownRecord(&virusCTuningIso)),
    vcgRow({global, pgmChange, on}, 85, vcgSwitch),
    vcgRow({multi, pgmChange, on}, 86, vcgSwitch),
    vcgRow({global, volume, on}, 87, vcgSwitch),
    vcgRow({input, level}, 90),
    vcgRow({input, booster}, 91),
    vcgRow({tune}, 92, vcgCentred),
    vcgRow({deviceId}, 93, maxRecord(15, 1)),
    vcgRow({midi, part, lo}, 94, optsRecord(vcgLoPageTexts)),
    vcgRow({midi, part, hi}, 95, optsRecord(vcgHiPageTexts)),
    vcgRow({midi, arp}, 96, vcgSwitch),
    vcgRow({knob, vib}, 97, optsRecord(vcgKnobDisplay)),
    vcgRow({midi, sp::clock, rcv}, 106, optsRecord(vcgClockRcvTexts)),
    vcgRow({knob, i(0), mode}, 110, vcgKnobMode),
    vcgRow({knob, i(1), mode}, 111, vcgKnobMode),
    vcgRow({knob, i(0), global}, 112, vcgKnobDest),
    vcgRow({knob, i(1), global}, 113, vcgKnobDest),
    vcgRow({knob, i(0), midi}, 114),
    vcgRow({knob, i(1), midi}, 115),
    vcgRow({extra, mode}, 116, optsRecord(vcgExtraTexts)),
    vcgRow({knob, mode}, 117, optsRecord(vcgKnobFeelTexts)),
    vcgRow({memory, protect}, 118, optsRecord(vcgProtectTexts)),
    vcgRow({thru}, 120, vcgSwitch),
    vcgRow({ctrl, dest}, 121, optsRecord(vcgPanelDestTexts)),
    vcgRow({play, mode}, 122, optsRecord(vcgPlayModeTexts)),
    vcgRow({channel}, 124, maxRecord(15, 1)),
    vcgRow({light, mode}, 125, optsRecord(vcgLedTexts)),
    vcgRow({contrast}, 126),
    vcgRow({volume}, 127),
};
// clang-format on

static_assert(std::size(vcgRows) == 38);

using VcgKind = PanelItemRecord::Kind;

// clang-format off
constexpr PanelItemRecord vcgChanRow1[] = {
    {.label = "Device ID", .path = {deviceId}},
    {.label = "Global Channel", .path = {channel}},
    {.label = "Master Tune", .path = {tune}},
    {.label = "Transpose", .path = {key, transpose}},
    {.kind = VcgKind::checkbox, .label = "Keyb Local", .path = {key, local}},
    {.kind = VcgKind::switsch, .label = "Keyb Mode", .path = {key, mode}},
    {.label = "Key Press Sens", .path = {key, pressure, sens}},
};
// The first three can be selects because virusCGlobalParms gives their parameters a list of
// options; the rows in vcgRows alone hold no texts for them.
constexpr PanelItemRecord vcgChanRow2[] = {
    {.kind = VcgKind::select, .label = "Mod Wheel", .path = {key, modWheel}},
    {.kind = VcgKind::select, .label = "Pedal 1", .path = {key, pedal, i(0)}},
    {.kind = VcgKind::select, .label = "Pedal 2", .path = {key, pedal, i(1)}},
    {.kind = VcgKind::checkbox, .label = "Glob PgmCh", .path = {global, pgmChange, on}},
    {.kind = VcgKind::checkbox, .label = "Multi PgmCh", .path = {multi, pgmChange, on}},
    {.kind = VcgKind::checkbox, .label = "MIDI Volume", .path = {global, volume, on}},
};
// Controls with two or three short options are switches, while the second output has sixteen
// options and takes a select.
constexpr PanelItemRecord vcgChanRow3[] = {
    {.kind = VcgKind::select, .label = "2nd Out", .path = {alt, out}},
    {.label = "Input Thru", .path = {input, level}},
    {.label = "Input Boost", .path = {input, booster}},
    {.kind = VcgKind::switsch, .label = "MIDI Ctrl Lo Page", .path = {midi, part, lo}},
    {.kind = VcgKind::switsch, .label = "MIDI Ctrl Hi Page", .path = {midi, part, hi}},
    {.kind = VcgKind::checkbox, .label = "MIDI Arp Send", .path = {midi, arp}},
    {.kind = VcgKind::switsch, .label = "MIDI Clock Rx", .path = {midi, sp::clock, rcv}},
};
constexpr PanelItemRecord vcgChanRow4[] = {
    {.kind = VcgKind::switsch, .label = "Knob 1 Mode", .path = {knob, i(0), mode}},
    {.kind = VcgKind::switsch, .label = "Knob 2 Mode", .path = {knob, i(1), mode}},
    {.kind = VcgKind::select, .label = "Knob 1 Global", .path = {knob, i(0), global}},
    {.kind = VcgKind::select, .label = "Knob 2 Global", .path = {knob, i(1), global}},
    {.kind = VcgKind::switsch, .label = "Panel Dest", .path = {ctrl, dest}},
    {.kind = VcgKind::switsch, .label = "Play Mode", .path = {play, mode}},
};
// clang-format on

}  // namespace

// The list has 128 entries, so that the position equals the controller number: 0 is "Off", 1 is
// "1" and 127 is "127". Starting the loop at 0, or leaving out "Off", would shift or double an
// entry and select the wrong controller.
const std::vector<std::string>& virusCControllerOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Off"};
    for (int n = 1; n < 128; ++n) out.push_back(std::to_string(n));
    return out;
  }();
  return list;
}

// The check for 0 comes before the fallback format, so 0 reads "Off" and 1 reads "1".
const TextIso& virusCGlobalOffIso() {
  static const TextIso iso = Miso::switcher({VcCheck::int_(0, "Off")}, Miso::str("%g"));
  return iso;
}

// Three values have names and the rest show as plain numbers: 64 reads "Natural", while 63 and 65
// read "63" and "65".
const TextIso& virusCTuningIso() {
  static const TextIso iso = Miso::switcher({VcCheck::int_(0, "Temper"), VcCheck::int_(64, "Natural"), VcCheck::int_(127, "Pure")},
                                            Miso::str("%g"));
  return iso;
}

// Built in two steps, since a constexpr row can't refer to strings made at run time. The table is
// turned into parameters first, then the three controller parameters get their options. The result
// is static, so later calls return the same list.
const Parms& virusCGlobalParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(vcgRows);
    const auto& controllers = vcgControllerPaths();
    const auto span = Parm::Span::opts(virusCControllerOptions());
    for (auto& parm : out) {
      // The whole span is replaced, so a span written in the table for one of these three paths
      // would have no effect.
      if (std::find(controllers.begin(), controllers.end(), parm.path) != controllers.end()) parm.span = span;
    }
    return out;
  }();
  return list;
}

// Used in three places: as the truss's own dump, as the whole-patch message, and as the answer to
// an edit of the knob display. A change to these header bytes reaches all of them.
const ToMidiFn<Bytes>& virusCGlobalToMidi() {
  static const ToMidiFn<Bytes> fn = virusSyx(ByteTransform::const_({0x12, 0x01, 0x66}));
  return fn;
}

// The bytes in front of the body are cut off here, so the offsets in vcgRows count from the start
// of the body and not from the start of the message.
const FromMidiFn<Bytes>& virusCGlobalFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 264));
  return fn;
}

// The dump shape accepted here starts with 0x12, the same byte that virusCGlobalToMidi puts first.
// The two have to change together, or the editor would send dumps that it does not recognise
// itself.
const TrussRef& virusCGlobalTruss() {
  // Our own initial global, as a fresh instrument's: an edit that goes out whole before the
  // instrument's global was fetched sends it all.
  static const TrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Global", virusCGlobalParms(),
      SinglePatchTrussOptions{
          .fromMidi = virusCGlobalFromMidi(),
          .toMidi = virusCGlobalToMidi(),
          .initURL = Rsrc::syx("virusc-global"),
          .valid = virusDumpsValidity(virusCFileCount, 1, {virusDumpShape(0x12, virusCFileCount)}),
      });
  return truss;
}

// Both special paths must be tested before the general case. They have bytes of their own in
// vcgRows, 93 and 97, and would otherwise go out as ordinary parameter messages. An empty result
// means that the edit sends nothing.
std::optional<std::pair<ToMidiFn<Bytes>, int>> virusCGlobalParamMessage(const SynthPath& path, const Parm* parm, int value) {
  // The device id takes effect with the next message, which carries it.
  if (path == SynthPath{deviceId}) return std::nullopt;
  // The instrument takes the knob display only inside a whole dump.
  if (path == SynthPath{knob, vib}) return std::make_pair(virusCGlobalToMidi(), vcgWait);
  // This tests whether a byte is present, not whether it is zero, so a parameter at byte 0 would
  // still be sent. It also guards the dereference in the next statement.
  if (!parm || !parm->b) return std::nullopt;
  // Setting the transpose, byte 66, to a stored 64 gives the command bytes 72 00 42 40 in hex. The
  // value goes out as stored, without the shift of -64 used for display, and the cast keeps its
  // low eight bits only, so the spans have to bound it.
  return std::make_pair(virusCmd({0x72, 0x00, static_cast<std::uint8_t>(*parm->b), static_cast<std::uint8_t>(value)}), vcgWait);
}

// An edit of one parameter is handed to virusCGlobalParamMessage, and a whole patch goes out as
// the dump. No name message is given, as the global's truss defines no name field.
const MidiTransform& virusCGlobalTransform() {
  static const MidiTransform transform = MidiTransform::single(
      vcgThrottle, VcGlobalFn::patch(vcgCoalesce, VcGlobalFn::Param::ppv(&virusCGlobalParamMessage),
                                     VcGlobalFn::Whole::patch(virusCGlobalToMidi(), vcgWait)));
  return transform;
}

const PatchController& virusCGlobalController() {
  // One panel holds all four rows. Its name "chan" is repeated in the grid constraint at the end,
  // and the two must match for the panel to be laid out.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::panel("chan", {}, 1, false,
                                     {PanelItemRecord::items(vcgChanRow1), PanelItemRecord::items(vcgChanRow2),
                                      PanelItemRecord::items(vcgChanRow3), PanelItemRecord::items(vcgChanRow4)})},
      {}, {PatchControllerConstraint::simpleGrid({{{"chan", 1}}})});
  return page;
}

}  // namespace Access::VirusC
