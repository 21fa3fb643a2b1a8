#pragma once

// The XV system settings: the XV-3080's common and part blocks, the XV-5080's eight-band output
// EQ and its whole global object, and the global pages of the four models. Every value is
// built once, on first use, and shared; any thread may read it.

#include "Velkor/XV/XV.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct PatchController;
template <class W>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::XV {

/// 0 "Off", "CC 1" ... "CC 95" without 32, 96 "Bend", 97 "Aftertouch" (97 entries).
const OptionMap& xvGlobalCtrlSourceOptions();
/// One control source, `src` at byte 24; the callers place the four copies.
zv::Parms xvGlobalCtrlSourceBlock(int index, zv::VelkorAddress offset);

/// `on`, then eight bands of low and high frequency and gain, band n at 1 + 4n.
const zv::Parms& xv5080GlobalEqParms();
/// "Global Eq": 33 bytes at 02 00.
const SingleWerkRef& xv5080GlobalEqWerk();
/// "Global" at 00 00 00 00: common, eq and 32 parts of scale tuning.
const MultiWerkRef& xv5080GlobalWerk();

// ---- Pages ----

/// The one-scale variant of the common settings (XV-2020, XV-5050).
const zv::PatchController& xvGlobalCommonScaleController();
/// The variant with mode and effect switches (XV-3080, XV-5080).
const zv::PatchController& xvGlobalCommonModeController();
/// One band's low and high shelf, at `eq/b`.
const zv::PatchController& xvGlobalEQBandController();
zv::PatchController xvGlobalEQController(int bands);
zv::PatchController xvGlobalPartScaleController(int parts);

const zv::PatchController& xv2020GlobalController();
const zv::PatchController& xv3080GlobalController();
const zv::PatchController& xv5050GlobalController();
const zv::PatchController& xv5080GlobalController();

}  // namespace Velkor::XV

namespace Velkor::XV3080 {

/// 26 parameters over 30 bytes: mode, tuning, channels, controllers, clock.
const zv::Parms& globalCommonParms();
/// The 12 scale-tune values of one part.
const zv::Parms& globalPartParms();
/// "Global Common": 30 bytes at 00 00.
const XV::SingleWerkRef& globalCommonWerk();
/// "Global Part": 12 bytes at 10 00.
const XV::SingleWerkRef& globalPartWerk();
/// `part/n` at 10 00 + n × 01 00.
zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk> globalPartEntry(int n);

}  // namespace Velkor::XV3080
