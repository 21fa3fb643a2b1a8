// The microQ's global settings: 200 bytes, one setting a byte, carried by a 207-byte dump; their
// edits; and their page.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using GlobalFn = MidiTransformFn<SinglePatchTruss>;
using GlobalKind = PanelItemRecord::Kind;

// Identifies the whole dump, both when sending and when checking received data; the next constant
// identifies the message for a single changed setting.
constexpr std::uint8_t globalDump = 0x14;
constexpr std::uint8_t globalParam = 0x24;
constexpr int globalPause = 10;

// clang-format off
constexpr std::string_view globalModeNames[] = {"Single", "Multi"};
// In these name lists the position is the stored value, so here 6 means "F1 Cutoff". A name may be
// reworded, but inserting or moving one changes the meaning of stored settings.
constexpr std::string_view globalPedalNames[] = {"Off", "Volume", "Ctrl W", "Ctrl X", "Ctrl Y", "Ctrl Z", "F1 Cutoff", "F2 Cutoff"};
constexpr std::string_view globalCtrlSendNames[] = {"Off", "CC", "SysEx", "CC+SysEx"};
constexpr std::string_view globalClockNames[] = {"Internal", "Send", "Auto", "Auto-Thru"};
// Serves both the send and the receive setting, bytes 57 and 74.
constexpr std::string_view globalPgmChangeNames[] = {"Off", "Num", "Num+Bank"};
constexpr std::string_view globalOnVeloNames[] = {"Exp2", "Exp1", "Linear", "Log1", "Log2", "Fix32", "Fix64", "Fix100", "Fix127"};
// "Off" comes first here, so every curve is stored one higher than in the note-on list: "Linear"
// is 3 here but 2 there. The two lists can't be merged.
constexpr std::string_view globalReleaseVeloNames[] = {"Off", "Exp2", "Exp1", "Linear", "Log1", "Log2", "Fix32", "Fix64", "Fix100", "Fix127"};
constexpr std::string_view globalPressureNames[] = {"Exp2", "Exp1", "Linear", "Log1", "Log2"};
constexpr std::string_view globalLinkNames[] = {"None", "Inst 1", "Inst 2", "Inst 3", "Inst 4"};
// Its order differs from the multi's part outputs, so the lists are not interchangeable: 2 is
// "Sub2" in both, but 7 is "FX2 Wet" here and "Aux" there.
constexpr std::string_view globalMixNames[] = {"Main", "Sub1", "Sub2", "Inst 1 FX", "Inst 2 FX", "Inst 3 FX", "Inst 4 FX", "FX2 Wet"};
// clang-format on

constexpr SpanRecord globalTune = [] {
  // Keeps the range 54 to 74 from rngRecord and changes only how it is displayed. The record holds
  // the address of tuneIso, not its result, so it can be a compile-time constant while the
  // converter is built at run time.
  SpanRecord s = rngRecord(54, 74, -64);
  s.kind = SpanRecord::Kind::isoF;
  s.isoF = &tuneIso;
  return s;
}();

// clang-format off
constexpr ParmRecord globalRows[] = {
    byteParm({mode}, 21, optsRecord(globalModeNames)),
    byteParm({pedal, offset}, 70, maxRecord(127, -64)),
    byteParm({pedal, gain}, 71),
    byteParm({pedal, curve}, 72),
    byteParm({pedal, ctrl}, 73, optsRecord(globalPedalNames)),
    byteParm({tune}, 5, globalTune),
    byteParm({transpose}, 6, rngRecord(52, 76, -64)),
    byteParm({ctrl, send}, 7, optsRecord(globalCtrlSendNames)),
    byteParm({ctrl, rcv}, 8, maxRecord(1)),
    byteParm({ctrl, i(0)}, 53, maxRecord(120)),
    byteParm({ctrl, i(1)}, 54, maxRecord(120)),
    byteParm({ctrl, i(2)}, 55, maxRecord(120)),
    byteParm({ctrl, i(3)}, 56, maxRecord(120)),
    byteParm({arp}, 15, maxRecord(1)),
    byteParm({sp::clock}, 19, optsRecord(globalClockNames)),
    byteParm({channel}, 24, isoSRecord(&channelIso, 16)),
    byteParm({deviceId}, 25, maxRecord(126)),
    byteParm({local}, 26, maxRecord(1)),
    byteParm({pgmChange, send}, 57, optsRecord(globalPgmChangeNames)),
    byteParm({pgmChange, rcv}, 74, optsRecord(globalPgmChangeNames)),
    byteParm({popup, sp::time}, 27, isoSRecord(&timeIso, 127)),
    byteParm({extra, sp::time}, 28, isoSRecord(&timeIso, 127)),
    byteParm({contrast}, 29),
    byteParm({on, velo, curve}, 30, optsRecord(globalOnVeloNames)),
    byteParm({release, velo, curve}, 31, optsRecord(globalReleaseVeloNames)),
    byteParm({pressure, curve}, 32, optsRecord(globalPressureNames)),
    byteParm({input, gain}, 33, maxRecord(3, 1)),
    byteParm({sp::link, fx}, 35, optsRecord(globalLinkNames)),
    byteParm({mix, send}, 58, optsRecord(globalMixNames)),
    byteParm({mix, level}, 59),
};

// An item holds only a label, a path and the kind of control. Byte position and range come from
// the row in globalRows with the same path, so a path changed here must be changed there too.
constexpr PanelItemRecord globalChanItems[] = {
    {.label = "SysEx ID", .path = {deviceId}},
    {.label = "MIDI Chan", .path = {channel}},
    {.kind = GlobalKind::switsch, .label = "Mode", .path = {mode}},
};
constexpr PanelItemRecord globalTuneItems[] = {
    {.label = "Tune", .path = {tune}},
    {.label = "Transpose", .path = {transpose}},
    {.kind = GlobalKind::switsch, .label = "FX2 Link", .path = {sp::link, fx}},
};
constexpr PanelItemRecord globalSendRcvItems[] = {
    {.kind = GlobalKind::switsch, .label = "Ctrl Send", .path = {ctrl, send}},
    {.kind = GlobalKind::checkbox, .label = "Ctrl Rcv", .path = {ctrl, rcv}},
    {.kind = GlobalKind::checkbox, .label = "Arp Send", .path = {arp}},
    {.kind = GlobalKind::switsch, .label = "Clock", .path = {sp::clock}},
    {.kind = GlobalKind::checkbox, .label = "Local", .path = {local}},
    {.kind = GlobalKind::switsch, .label = "PgmCh Send", .path = {pgmChange, send}},
    {.kind = GlobalKind::switsch, .label = "PgmCh Rcv", .path = {pgmChange, rcv}},
};
// The label time is stored under {extra, time}, byte 28, right after the popup time in byte 27.
constexpr PanelItemRecord globalDisplayItems[] = {
    {.label = "Popup Time", .path = {popup, sp::time}},
    {.label = "Label Time", .path = {extra, sp::time}},
    {.label = "Contrast", .path = {contrast}},
};
// The letters W to Z stand for numbers 0 to 3, stored in bytes 53 to 56 and each limited to 120.
constexpr PanelItemRecord globalCtrlItems[] = {
    {.label = "Ctrl W", .path = {ctrl, i(0)}},
    {.label = "Ctrl X", .path = {ctrl, i(1)}},
    {.label = "Ctrl Y", .path = {ctrl, i(2)}},
    {.label = "Ctrl Z", .path = {ctrl, i(3)}},
};
// Input gain is stored as 0 to 3 in byte 33 and displayed as 1 to 4.
constexpr PanelItemRecord globalMixItems[] = {
    {.label = "Input Gain", .path = {input, gain}},
    {.kind = GlobalKind::select, .label = "Mix In to", .path = {mix, send}},
    {.label = "Level", .path = {mix, level}},
};
// These paths are relative: globalController passes {pedal} as the panel's prefix. {ctrl} here is
// therefore {pedal, ctrl}, byte 73, and not one of the controller settings under {ctrl}.
constexpr PanelItemRecord globalPedalItems[] = {
    {.kind = GlobalKind::select, .label = "Pedal Ctrl", .path = {ctrl}},
    {.label = "Offset", .path = {offset}},
    {.label = "Gain", .path = {gain}},
    {.label = "Curve", .path = {curve}},
};
// The three selects look alike but number their curves differently, because each has its own name
// list: "Log2" is 4 for note-on and pressure but 5 for release.
constexpr PanelItemRecord globalCurveItems[] = {
    {.kind = GlobalKind::select, .label = "On Velo Crv", .path = {on, velo, curve}},
    {.kind = GlobalKind::select, .label = "Rel Velo Crv", .path = {release, velo, curve}},
    {.kind = GlobalKind::select, .label = "Press Crv", .path = {pressure, curve}},
};
// clang-format on

const ToMidiFn<Bytes>& globalToMidi() {
  // Built once and shared by the truss and by the transform, so a saved file and a dump sent to
  // the instrument are made the same way. Unlike the multi's dump it carries no location bytes.
  static const ToMidiFn<Bytes> fn = dumpMsg(globalDump);
  return fn;
}

// Turns one item table into a panel. The id has to equal the name used for the panel in the grid
// of globalController. The prefix is put before every path of the table and is empty unless given.
PatchControllerBuilder globalPanel(std::string id, std::span<const PanelItemRecord> items, SynthPath prefix = {}) {
  return PatchControllerBuilder::panel(std::move(id), std::move(prefix), std::nullopt, false, {PanelItemRecord::items(items)});
}

}  // namespace

// One stored step is one unit: 54 reads 430, 64 reads 440 and 74 reads 450. Rounding removes what
// floating point leaves behind.
const Iso<float, float>& tuneIso() {
  static const auto iso = Miso::lerp({54, 74}, {430, 450}) >> Miso::round(0);
  return iso;
}

// Channels 1 to 16 are stored as they read, with 0 for "Omni". The parts of a multi store theirs
// one higher, through partChannelIso, so the two converters must not be swapped.
const Iso<float, std::string>& channelIso() {
  static const auto iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(0, "Omni")}, Miso::str("%g"));
  return iso;
}

// Runs in steps of about 0.12 seconds: a stored 64 gives 7.84 and reads "7.8s", and 127 reads
// "15.5s".
const Iso<float, std::string>& timeIso() {
  static const auto iso = Miso::lerp({0, 127}, {0.05f, 15.5f}) >> Miso::round(1) >> Miso::unitFormat("s");
  return iso;
}

// Expands the constant rows into the run-time list once, on first use; later calls return the same
// object.
const Parms& globalParms() {
  static const Parms list = parmsFromRecords(globalRows);
  return list;
}

// The settings lie behind 5 header bytes and in front of 2 closing ones, which makes 207 out of
// 200. bytesRange includes its end, hence the - 1: bytes 5 to 204. Positions in globalRows count
// from the start of the body, so the mode at 21 is byte 26 of the dump.
const std::shared_ptr<const SinglePatchTruss>& globalTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", globalParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(5, 5 + globalBodyCount - 1)),
          .toMidi = globalToMidi(),
          .initURL = Rsrc::syx("microq-global"),
          .valid = dumpBundle(globalDump, globalDumpCount, 1),
      });
  return truss;
}

// A single edit goes out as a parameter message with globalParam; a change of the whole patch goes
// out as one full dump, followed by globalPause.
const MidiTransform& globalTransform() {
  static const MidiTransform transform = MidiTransform::single(
      30, GlobalFn::patch(8, GlobalFn::Param::ppv(paramChange({globalParam}, globalToMidi())),
                          GlobalFn::Whole::patch(globalToMidi(), globalPause)));
  return transform;
}

// The eight panels are named twice, once where they are built and once in the grid, and the grid
// alone decides where they appear. A panel added to one list must be added to the other, under the
// same id.
const PatchController& globalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {globalPanel("chan", globalChanItems), globalPanel("tune", globalTuneItems), globalPanel("sr", globalSendRcvItems),
       globalPanel("display", globalDisplayItems), globalPanel("ctrl", globalCtrlItems), globalPanel("mix", globalMixItems),
       globalPanel("pedal", globalPedalItems, {pedal}), globalPanel("curve", globalCurveItems)},
      {},
      {PatchControllerConstraint::simpleGrid(
          {{{"chan", 3}, {"tune", 3}, {"display", 3}}, {{"sr", 7}, {"ctrl", 4}}, {{"mix", 3.5}, {"pedal", 4.5}, {"curve", 4.5}}})});
  return page;
}

}  // namespace Fennix::MicroQ
