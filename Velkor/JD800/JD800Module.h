#pragma once

// The JD-800 as a module: what the application registers.

#include <memory>
#include <vector>

namespace zv {
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor::JD800 {

/// Config, System, Patch; Multi: Parts, Part 1-5, Special Setup; Banks: Patch Bank, Special
/// Setup Bank.
const std::vector<zv::ModuleTrussSection>& sections();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JD800
