#pragma once

// The D-110 sound module: its editor (the master tune, the temporary patch of eight parts and a
// rhythm part, eight temporary tones, the tone bank and the patch bank), the patch page that
// edits all eight parts at once, and the module's sidebar. Every value is built once, on first
// use, and shared.

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"

namespace zv {
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
class VelkorEditorTrussWerk;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor::D110 {

// ---- Patch page ----

/// The eight part columns, under them each part's channel and partial reserve, then the reverb
/// and the rhythm part. Paths are relative to the patch at [perf].
const zv::PatchController& d110PatchController();
/// Part n's column under [part, n]: the tone choice, level and pan, key shift and tuning, key
/// range, bend and assign mode, output.
const zv::PatchController& d110PartController();
/// Part n's channel and partial reserve under [common, part, n].
const zv::PatchController& d110PartSetupController();

// ---- Editor ----

/// [global] the master tune, [perf] the temporary patch, [bank, tone], [bank, perf], then the
/// eight temporary tones; device ID from [deviceId], 16 without one.
const zv::VelkorEditorTrussWerk& d110EditorWerk();
const std::shared_ptr<const zv::BasicEditorTruss>& d110EditorTruss();
/// "I-11" ... "I-18", "I-21" ... "I-88" for slots 0-63.
std::string d110PatchSlotName(int slot);
/// One patch written to slot `slot` of the patch memory: the memory layout at 06 00 00 + 01 00
/// × slot, each message followed by 30 ms. Nothing for a slot outside the memory.
zv::TimedMessages d110PatchSlotMessages(const zv::AnySynthEditor& editor, const zv::MultiBody& patch, int slot);

// ---- Module ----

/// Exclu Unit #, System, Patch; the eight tones; the tone and patch banks.
std::vector<zv::ModuleTrussSection> d110ModuleSections();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::D110
