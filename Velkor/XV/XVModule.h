#pragma once

// The four XV models as modules: each model's editor configuration, its editor (where every
// kind of data lies, how it is fetched, sent and played, the temporary patches of the
// performance's parts) and its module (the sidebar, the page of each item, the folders of
// stored part patches). Every value is built once, on first use, and shared; any thread may
// read it.

#include <memory>
#include <string>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace zv {
class EditorTruss;
}  // namespace zv

namespace Velkor::XV {

using EditorTrussRef = std::shared_ptr<const zv::EditorTruss>;
using ModuleTrussRef = std::shared_ptr<const zv::BasicModuleTruss>;
using AnyWerkRef = std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>;

/// The editor path of part n whose bank select MSB is `msb`: `part/rhythm/n` for a rhythm
/// set's MSB, else `part/patch/n`.
zv::SynthPath xvPartPatchPath(int msb, int n);
/// "US:001" for slot 0: the name of a user slot of any XV bank.
std::string xvUserSlotName(int slot);

/// One model's editor: device ID settings, global, performance, voice, rhythm set, the three
/// banks, the multi-effect, the two temporary patches of every part, then "Full Perf" at
/// `extra/perf` and the backup (global and the three banks).
EditorTrussRef editorTruss(const std::string& displayId, const AnyWerkRef& global, const MultiWerkRef& perf, int partCount,
                           const MultiWerkRef& voice, const MultiWerkRef& rhythm, const AnyWerkRef& voiceBank,
                           const AnyWerkRef& perfBank, const AnyWerkRef& rhythmBank, const AnyWerkRef& fx);

/// Device ID, Global, Patch, Rhythm; "Performance" with Full Perf, Performance and a voice
/// page per part; "Banks"; Backup.
std::vector<zv::ModuleTrussSection> xvSections(const CtrlConfig& config, const zv::PatchController& globalPage);
/// The page of a sidebar item: a part item opens the rhythm page while the performance gives
/// the part a rhythm set's bank select, the voice page otherwise; every other item its own.
zv::ModuleTrussController xvViewController(const zv::AnySynthModule& module, const zv::IndexPath& indexPath, const CtrlConfig& config);
/// Rebuilds part n's window whenever the performance turns the part from a voice into a
/// rhythm set or back, by whatever changed its bank select MSB, so that the window is the
/// editor of the kind the part has.
zv::ModuleCommandEffect xvPartBankCommandEffect(int n);
/// A model's module over its editor, configuration and global page.
ModuleTrussRef moduleTruss(const EditorTrussRef& editor, const std::string& subid, const CtrlConfig& config,
                           const zv::PatchController& globalPage);

}  // namespace Velkor::XV

namespace Velkor::XV2020 {
const XV::CtrlConfig& ctrlConfig();
const XV::MultiBankWerkRef& rhythmBankWerk();
const XV::EditorTrussRef& editorTruss();
const XV::ModuleTrussRef& moduleTruss();
}  // namespace Velkor::XV2020

namespace Velkor::XV3080 {
const XV::CtrlConfig& ctrlConfig();
const XV::MultiBankWerkRef& rhythmBankWerk();
const XV::EditorTrussRef& editorTruss();
const XV::ModuleTrussRef& moduleTruss();
}  // namespace Velkor::XV3080

namespace Velkor::XV5050 {
const XV::CtrlConfig& ctrlConfig();
const XV::MultiBankWerkRef& rhythmBankWerk();
const XV::EditorTrussRef& editorTruss();
const XV::ModuleTrussRef& moduleTruss();
}  // namespace Velkor::XV5050

namespace Velkor::XV5080 {
const XV::CtrlConfig& ctrlConfig();
const XV::MultiWerkRef& rhythmWerk();
const XV::MultiBankWerkRef& rhythmBankWerk();
const XV::EditorTrussRef& editorTruss();
const XV::ModuleTrussRef& moduleTruss();
}  // namespace Velkor::XV5080
