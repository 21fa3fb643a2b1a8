#pragma once

// The JP-8080 as the application sees it: its global pages, its editor (what lies at which
// path and address, how it is fetched and sent) and its module with the sidebar.
// Every value is built once, on first use, and shared.

#include <memory>
#include <vector>

namespace zv {
struct PatchController;
struct ModuleTrussSection;
class BasicEditorTruss;
class BasicModuleTruss;
class VelkorEditorTrussWerk;
}  // namespace zv

namespace Velkor::JP8080 {

/// The Tx/Rx controller assignments, under `rcv`.
const zv::PatchController& jp8080TxRxController();
/// The global settings with the Tx/Rx page embedded.
const zv::PatchController& jp8080GlobalController();

/// `global`, `patch`, `perf`, `bank/patch` and `bank/perf` at their addresses.
const zv::VelkorEditorTrussWerk& jp8080EditorWerk();
const std::shared_ptr<const zv::BasicEditorTruss>& jp8080EditorTruss();

const std::vector<zv::ModuleTrussSection>& sections();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JP8080
