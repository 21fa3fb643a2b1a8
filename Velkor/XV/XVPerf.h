#pragma once

// The XV performance: its blocks, the XV-5080's 32-part performance and bank, the part groups a
// part chooses its voice or rhythm set from, and the XV-5080 editor configuration. Every value
// is built once, on first use, and shared; any thread may read it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XV.h"

namespace zv {
class VelkorBoard;
template <class W>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::XV {

using PerfMapEntry = zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>;

// ---- Blocks every model shares ----

/// 0 "Off", then "1" ... "16".
const OptionMap& xvSoloPartOptions();
/// "1" ... "16", then 16 "Off": the other end from the solo part's "Off".
const OptionMap& xvFXCtrlChannelOptions();
/// "0" ... "63", then 64 "Full".
const OptionMap& xvVoiceReserveOptions();
/// 0 "Perform", then "1" ... "16".
const OptionMap& xvPerfFXSourceOptions();
/// 0 "Off", then "1" ... "4".
const OptionMap& xvPerfMidiVeloCurveOptions();

/// The common list of the 16-part models: solo part, effect control, 32 voice reserves and
/// the five effect sources (41 parameters after the 12-character name).
const zv::Parms& xvPerfCommonParms();
/// "Perf Common": 53 bytes at 00 00, named in bytes 0-11. Its Random deals the instrument's
/// `voices` out among the parts' voice reserves.
SingleWerkRef xvPerfCommonWerk(const zv::Parms& parms, int voices);

/// Which controllers a part receives, its phase lock and velocity curve.
const zv::Parms& xvPerfMidiParms();
/// "Perf Midi": 12 bytes at 10 00.
const SingleWerkRef& xvPerfMidiWerk();
/// `midi/n` at 10 00 + n × 01 00.
PerfMapEntry xvPerfMidiEntry(int n);

/// What a randomized part always plays: one of the 128 patches of the user memory, whose bank
/// select every model and page knows.
zv::SynthPathInts xvPerfPartRandomize();

/// The family's part list: 32 parameters over 33 bytes, the portamento time in two nibbles.
const zv::Parms& xvPerfPartParms();
/// `part/n` at 20 00 + n × 01 00.
PerfMapEntry xvPerfPartEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);

/// A performance over the given blocks: common, one multi-effect, chorus, reverb, 16 MIDI
/// blocks, `partCount` parts and then `extra`, at 10 00 00 00. Without the named initial file
/// it starts from no messages.
MultiWerkRef xvPerfWerk(const zv::VelkorSinglePatchTrussWerk& common, const zv::VelkorSinglePatchTrussWerk& fx,
                        const zv::VelkorSinglePatchTrussWerk& chorus, const zv::VelkorSinglePatchTrussWerk& reverb,
                        const zv::VelkorSinglePatchTrussWerk& part, int partCount, const std::string& initFile,
                        const std::vector<PerfMapEntry>& extra);

// ---- The XV-5080 performance ----

/// 33 entries, keys 0 ... 32, each named by `label`.
OptionMap xv5080PartNumberOptions(const std::function<std::string(int)>& label);
/// 0 "Off", then "1" ... "32".
const OptionMap& xv5080SoloOptions();
/// 0 "Perform", then "1" ... "32".
const OptionMap& xv5080PartSourceOptions();
/// The tone outputs "MFX", "A" ... "D", "1" ... "8", and 13 "Patch".
const OptionMap& xv5080PartOutAssignOptions();

const zv::Parms& xv5080PerfCommonParms();
const SingleWerkRef& xv5080PerfCommonWerk();
const zv::Parms& xv5080PerfPartParms();
/// "Perf Part": 33 bytes at 20 00.
const SingleWerkRef& xv5080PerfPartWerk();
/// "Performance" at 10 00 00 00: 52 blocks, 32 parts.
const MultiWerkRef& xv5080PerfWerk();
/// 64 performances at 20 00 00 00, performance n at 20 nn 00 00.
const MultiBankWerkRef& xv5080PerfBankWerk();

// ---- Part groups ----
//
// A group is a path: `int/user`, `int/preset/k`, `int/cart`, `int/gm2`, `srjv/board`,
// `srx/board`, or the empty path for none. Menus key groups by number: internal 0-11, SR-JV80
// boards 100-120, SRX boards 200-212.

/// (empty), `user`, `preset/0` ... `preset/7`, `cart`, `gm2`.
const std::vector<zv::SynthPath>& xvInternalGroupPaths();
/// The SR-JV80 board ids 1 ... 19, 98, 99, each a one-item path.
const std::vector<zv::SynthPath>& xvSRJVGroupPaths();
/// The SRX board ids 1 ... 12, 98.
const std::vector<zv::SynthPath>& xvSRXGroupPaths();
/// `0` ... `7`.
const std::vector<zv::SynthPath>& xvPresetBankPaths();
const zv::SynthPathMap<std::string>& xvInternalGroupNames();

int xvPartGroupValue(const zv::SynthPath& group);
/// Numbers no group has read as `int/user`.
zv::SynthPath xvPartGroupPath(int value);
zv::SynthPath xvPartGroupPath(int bankHi, int bankLo);
/// The rhythm set's bank select; a voice's MSB is one more.
std::pair<int, int> xvPartBankSelect(const zv::SynthPath& group);

/// {group number: name} for one group path.
OptionMap xvPartGroupEntry(const zv::SynthPath& group);
/// {group number of `item`/id: prefix + board name} for one board.
OptionMap xvBoardGroupOption(int id, const zv::VelkorBoard& board, zv::SynthPathItem item, const std::string& prefix);

/// "---", "User", "Preset A" ... "Preset F", "GM2".
const OptionMap& xvInternalPartGroups();
/// The same up to "Preset G".
const OptionMap& xv5080InternalVoiceGroups();
const OptionMap& xvSRJVGroupOptions();
const OptionMap& xvSRXGroupOptions();

/// The family's part menus; the preset maps are keyed `preset/0` ... `preset/7` and `gm2`.
const Perf::Part::Config& xvPartConfig();
/// The family's, with "Preset G" offered to voice parts.
const Perf::Part::Config& xv5080PartConfig();

// ---- Editor configuration ----

const CtrlConfig& xv5080CtrlConfig();

}  // namespace Velkor::XV

namespace Velkor::XV3080 {

/// "Patch" for 25, else the number.
std::string bendRangeLabel(int value);
/// "Patch" for 128, else the number.
std::string portaTimeLabel(int value);
/// The tone outputs and 13 "Patch".
const XV::OptionMap& perfPartOutAssignOptions();
const zv::Parms& perfPartParms();
const XV::Perf::Part::Config& partConfig();

}  // namespace Velkor::XV3080

namespace Velkor::XV5050 {

const zv::Parms& perfCommonParms();

}  // namespace Velkor::XV5050
