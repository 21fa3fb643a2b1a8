#pragma once

// The JV-80 and the JV-880 as modules: what the application registers.

#include <memory>
#include <vector>

namespace zv {
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchController;
}  // namespace zv

namespace Velkor::JV80 {

/// Device ID, Cards, Global, Patch; Performance with its seven parts and Rhythm; the three
/// banks. `jv80` hides what the JV-80's blocks lack on the patch, part and rhythm pages.
std::vector<zv::ModuleTrussSection> jv80Sections(const zv::PatchController& global, const zv::PatchController& perf, bool jv80);
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JV80

namespace Velkor::JV880 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JV880
