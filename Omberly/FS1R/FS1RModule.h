#pragma once

// The FS1R as the application offers it: its sidebar, folders and colours over the editor
// description. Built once, on first use, and shared.

#include <memory>
#include <vector>

namespace zv {
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Omberly::FS1R {

/// Global, Performance, Fseq and Full Perf; the four part voices; the three banks; the backup.
const std::vector<zv::ModuleTrussSection>& moduleSections();

namespace Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Module

}  // namespace Omberly::FS1R
