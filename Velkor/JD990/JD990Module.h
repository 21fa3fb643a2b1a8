#pragma once

// The JD-990 as a module: what the application registers.

#include <memory>
#include <vector>

namespace zv {
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor::JD990 {

/// Config, System, Patch, Rhythm; Performance: Performance, Part 1-7; Internal Banks and Card
/// Banks: a voice, a rhythm and a performance bank each.
const std::vector<zv::ModuleTrussSection>& sections();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JD990
