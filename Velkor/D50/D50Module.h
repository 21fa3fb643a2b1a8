#pragma once

// The D-50, D-550 and D-05 as modules: one description, told apart by name and identifier only.

#include <memory>
#include <string>

#include "ZVAPI/Editors/MidiTransform.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
}  // namespace zv

namespace Velkor::D50 {

/// The patch at `patch` (fetched with one request, sent by parameter or block on the basic
/// channel), the bank at `bank` (received from a dump the musician starts, sent whole) and the
/// basic channel at `global`. `displayId` names the model.
std::shared_ptr<const zv::BasicEditorTruss> d50EditorTruss(const std::string& displayId);
/// A bank as the instrument takes it: every message of its file, each followed by 200 ms.
zv::TimedMessages d50BankSendMessages(const zv::AnySynthEditor& editor, const zv::MultiBankBody& bank);
/// The module of one model; call it once per model.
std::shared_ptr<const zv::BasicModuleTruss> createModuleTruss(const std::string& displayName, const std::string& subid);

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::D50

namespace Velkor::D550 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::D550

namespace Velkor::D05 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::D05
