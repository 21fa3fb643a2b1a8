#pragma once

// The M1 and the M1R as modules: one editor description, the backup and the sidebar; the two
// differ in their names and the global page's Damper switch.

#include <memory>
#include <optional>
#include <string>

#include "Drell/M1/M1.h"
#include "ZVAPI/Editors/EditorCommand.h"

namespace zv {
class BackupTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchController;
}  // namespace zv

namespace Drell::M1 {

/// Where a backup message belongs: global data, the program bank or the combination bank.
std::optional<zv::SynthPath> m1BackupPath(const zv::Bytes& data);
/// "M1": global data, the program bank and the combination bank.
const std::shared_ptr<const zv::BackupTruss>& m1BackupTruss();
/// After a sent change of an effect type, that type's own values, not sent.
zv::EditorCommands m1FxTypeChangeEffect(const zv::SynthPath& path, const zv::SynthPathInts& values, bool transmit);
std::shared_ptr<const zv::BasicEditorTruss> m1EditorTruss(const std::string& name);
std::vector<zv::ModuleTrussSection> m1Sections(const zv::PatchController& globalPage);
std::shared_ptr<const zv::BasicModuleTruss> m1ModuleTruss(const std::string& name, const std::string& id, bool damper);

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::M1

namespace Drell::M1R {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::M1R
