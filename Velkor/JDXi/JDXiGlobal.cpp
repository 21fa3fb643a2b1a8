// The JD-Xi's global settings: one 43-byte block of which six values are edited, and the page
// that edits them.

#include "Velkor/JDXi/JDXiGlobal.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Velkor/JDXi/JDXiRecords.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;
using GlobalItemKind = PanelItemRecord::Kind;

// The tune is a number from 24 to 2024 over the low nibbles of bytes 0-3.
constexpr auto globalTuneNibbles = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(0));

// Stored tune runs 1000 steps either side of 1024, and since 1000 of the iso's 12,000 steps an
// octave is a twelfth, the knob spans one semitone down and one up.
constexpr SpanRecord globalTuneSpan() {
  // The record takes the function's address, not its result, so a constexpr table can refer to an
  // iso that is only made at run time.
  SpanRecord s = isoFRecord(&jdxiMasterTuneIso, 2024);
  s.lo = 24;
  return s;
}
// Stands in for the channel list, made at run time.
constexpr SpanRecord globalChannelLater = maxRecord(16);

// Bytes 6-16 and 18-40 hold nothing the editor shows.
constexpr ParmRecord globalCommonRecords[] = {
    {.path = {tune}, .b = 0x00, .span = globalTuneSpan(), .pack = splitRecord(globalTuneNibbles)},
    {.path = {key, shift}, .b = 0x04, .span = rngRecord(40, 88, -64)},
    {.path = {level}, .b = 0x05, .span = full},
    {.path = {pgmChange, channel}, .b = 0x11, .span = globalChannelLater},
    {.path = {rcv, pgmChange}, .b = 0x29, .span = onOff},
    {.path = {rcv, bank, sp::select}, .b = 0x2A, .span = onOff},
};
// The page items below cover the same six settings, so a record added or dropped here needs its
// item changed too.
static_assert(std::size(globalCommonRecords) == 6);

// Each path is a record's path with `common` in front, the place jdxiGlobalWerk gives the block;
// the two must stay in step.
constexpr PanelItemRecord globalPageItems[] = {
    {.kind = GlobalItemKind::knob, .label = "Tune", .path = {common, tune}},
    {.kind = GlobalItemKind::knob, .label = "Key Shift", .path = {common, key, shift}},
    {.kind = GlobalItemKind::knob, .label = "Level", .path = {common, level}},
    {.kind = GlobalItemKind::knob, .label = "Pgm Chan", .path = {common, pgmChange, channel}},
    {.kind = GlobalItemKind::checkbox, .label = "Rx Pgm Ch", .path = {common, rcv, pgmChange}},
    {.kind = GlobalItemKind::checkbox, .label = "Rx Bank Sel", .path = {common, rcv, bank, sp::select}},
};

}  // namespace

// The steps apply left to right: for 2024, subtracting 1024 leaves 1000, scaling gives 0.0833, 2
// to that power is 1.0595, and times 440 rounds to 466.2.
const Iso<float, float>& jdxiMasterTuneIso() {
  // Twelve thousand steps to the octave around A = 440 Hz at 1024.
  static const Iso<float, float> iso = Miso::a(-1024) >> Miso::m(8.333334e-5f) >> Miso::pow(2) >> Miso::m(440) >> Miso::round(1);
  return iso;
}

// Callers keep n within 0-16, as nothing here checks it.
std::string jdxiPgmChannelOption(int n) { return n == 16 ? "Off" : std::to_string(n + 1) + ")"; }

const Parms& jdxiGlobalCommonParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(globalCommonRecords);
    std::vector<std::string> channels;
    // A label's position is the stored value it stands for, so the order matters: 0 gives "1)", 15
    // gives "16)" and 16 gives "Off".
    for (int n = 0; n < 17; ++n) channels.push_back(jdxiPgmChannelOption(n));
    const ParmSpan channelSpan = ParmSpan::opts(channels);
    for (auto& p : out) {
      // The record is found by its path; if the table's path changed without this one, the
      // placeholder span would stay.
      if (p.path == SynthPath{pgmChange, channel}) p.span = channelSpan;
    }
    return out;
  }();
  return list;
}

const SingleWerkRef& jdxiGlobalCommonWerk() {
  // 0x2B is 43, so the last record, at 0x2A, sits on the block's final byte.
  static const SingleWerkRef werk = jdxiBlockWerk("Global Common", jdxiGlobalCommonParms(), VelkorAddress(0x2B), VelkorAddress(0), false);
  return werk;
}

const MultiWerkRef& jdxiGlobalWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(
      jdxiSysexWerk().multiPatchWerk("Global", {{{common}, VelkorAddress(0), *jdxiGlobalCommonWerk()}},
                                     {.start = VelkorAddress(0x02000000), .initURL = Rsrc::syx("jdxi-global")}));
  return werk;
}

PatchController jdxiGlobalPage() {
  PatchControllerBuilders builders{PatchControllerBuilder::panel("main", {}, 1, false, {PanelItemRecord::items(globalPageItems)})};
  // The grid refers to the panel by the name "main" given in the builder, so both must change
  // together.
  PatchController::Layout layout{PatchControllerConstraint::simpleGrid({{{"main", 1.0}}})};
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout));
}

PatchController jdxiGlobalController() { return jdxiGlobalPage(); }

}  // namespace Velkor::JDXi
