// The Blofeld's global settings: 73 body bytes in an 80-byte dump, of which 18 are named; the
// others go back to the instrument as they came. Their device ID addresses every message.

#include <memory>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using GlobalSpan = ParmSpan;
using GlobalKind = PanelItemRecord::Kind;
using GlobalTextCheck = Miso::SwitcherCheck<std::string>;

constexpr std::uint8_t blofeldGlobalDump = 0x14;
// The body follows F0 3E 13, the device byte and the command byte, so it starts at message byte 5.
// After its 73 bytes, two of the dump's 80 remain, and neither enters the stored body.
constexpr int blofeldGlobalBodyStart = 5;

// The byte number counts from the start of the body, not of the message: the device ID at 37 is
// message byte 42. Without a span the setting takes 0 to 127.
Parm globalByte(SynthPath path, int b, GlobalSpan span = GlobalSpan::max(127)) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

// clang-format off
constexpr PanelItemRecord globalDeviceRow[] = {
    {.label = "Device ID", .path = {deviceId}},
    {.label = "MIDI Channel", .path = {sp::channel}},
    {.kind = GlobalKind::checkbox, .label = "Auto Edit", .path = {autoEdit}},
    {.label = "Popup Time", .path = {popup, sp::time}},
    {.label = "Contrast", .path = {contrast}},
};
// A row's paths must match those in globalParms(), since the path is what ties a control to its
// byte. The parameters for perf, volume and category have no control in any of the three rows.
constexpr PanelItemRecord globalTuneRow[] = {
    {.label = "Master Tune", .path = {tune}},
    {.label = "Transpose", .path = {transpose}},
    {.kind = GlobalKind::switsch, .label = "Clock", .path = {sp::clock}},
    {.kind = GlobalKind::select, .label = "Velo Curve", .path = {velo, curve}},
};
constexpr PanelItemRecord globalCtrlRow[] = {
    {.kind = GlobalKind::switsch, .label = "Ctrl Send", .path = {ctrl, sp::send}},
    {.kind = GlobalKind::checkbox, .label = "Ctrl Rcv", .path = {ctrl, rcv}},
    {.label = "Ctrl W", .path = {ctrl, i(0)}},
    {.label = "Ctrl X", .path = {ctrl, i(1)}},
    {.label = "Ctrl Y", .path = {ctrl, i(2)}},
    {.label = "Ctrl Z", .path = {ctrl, i(3)}},
};
// clang-format on

}  // namespace

// The stored channel counts from 1 because 0 is taken by Omni: 5 is shown as "5". Code that needs
// a channel counted from 0 subtracts one, as partChannel() and the voice channel in the editor do.
const Iso<float, std::string>& midiChannelIso() {
  static const Iso<float, std::string> iso = Miso::switcher({GlobalTextCheck::int_(0, "Omni")}, Miso::str("%g"));
  return iso;
}

// The number given with a range is added for display only. Master Tune stores 54 to 74 and shows
// 430 to 450, so 64 reads 440; Transpose stores 52 to 76 and shows -12 to 12. For option lists the
// position is the stored value (velo curve 2 is "cubic"), so reordering the strings would change
// what existing dumps mean.
const Parms& globalParms() {
  static const Parms list{
      globalByte({perf}, 1, GlobalSpan::max(1)),
      globalByte({autoEdit}, 35, GlobalSpan::max(1)),
      globalByte({sp::channel}, 36, GlobalSpan::isoS(midiChannelIso(), 16)),
      globalByte({deviceId}, 37, GlobalSpan::max(126)),
      globalByte({popup, sp::time}, 38),
      globalByte({contrast}, 39),
      globalByte({tune}, 40, GlobalSpan::rng(IntRange{54, 74}, 376)),
      globalByte({transpose}, 41, GlobalSpan::rng(IntRange{52, 76}, -64)),
      globalByte({ctrl, sp::send}, 44, GlobalSpan::opts({"off", "Ctrl", "SysEx", "Ctrl+SysEx"})),
      globalByte({ctrl, rcv}, 45, GlobalSpan::max(1)),
      globalByte({sp::clock}, 48, GlobalSpan::opts({"Auto", "Internal"})),
      globalByte({velo, curve}, 50,
                 GlobalSpan::opts({"linear", "square", "cubic", "exponential", "root", "fix32", "fix64", "fix100", "fix127"})),
      globalByte({ctrl, i(0)}, 51, GlobalSpan::max(120)),
      globalByte({ctrl, i(1)}, 52, GlobalSpan::max(120)),
      globalByte({ctrl, i(2)}, 53, GlobalSpan::max(120)),
      globalByte({ctrl, i(3)}, 54, GlobalSpan::max(120)),
      globalByte({volume}, 55),
      globalByte({category}, 56, GlobalSpan::max(13)),
  };
  return list;
}

// The one shared instance serves both the editor and the backup. Reading keeps the whole body,
// including bytes without a parameter, which is how they survive an edit and are written back
// unchanged.
const std::shared_ptr<const SinglePatchTruss>& globalTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "blofeld.Global", globalParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(blofeldGlobalBodyStart, globalBodyCount)),
          .toMidi = sysexData(blofeldGlobalDump, false),
          .initURL = Rsrc::syx("blofeld-global"),
          .valid = dumpBundle(blofeldGlobalDump, globalDumpCount, 1),
      });
  return truss;
}

// The names in the grid must be those given to the panels above it, because the constraint finds
// each panel by its name. A renamed or added panel needs the same change in both places.
const PatchController& globalController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {
          PatchControllerBuilder::panel("device", {}, std::nullopt, false, {PanelItemRecord::items(globalDeviceRow)}),
          PatchControllerBuilder::panel("tune", {}, std::nullopt, false, {PanelItemRecord::items(globalTuneRow)}),
          PatchControllerBuilder::panel("ctrl", {}, std::nullopt, false, {PanelItemRecord::items(globalCtrlRow)}),
      },
      {}, {PatchControllerConstraint::simpleGrid({{{"device", 1}}, {{"tune", 1}}, {{"ctrl", 1}}})});
  return page;
}

}  // namespace Fennix::Blofeld
