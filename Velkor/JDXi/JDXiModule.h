#pragma once

// The JD-Xi as a module: the editor, the sidebar (global settings, program, full program, the four
// parts' tones, ten banks and the backup), the folders the library files its data under, and the
// colours of its windows. Built once, on first use, and shared; any thread may read it.

#include <memory>
#include <vector>

namespace zv {
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor::JDXi {

/// Global, Program, Full Program; "Parts": Digital 1, Digital 2, Analog, Drums; "Banks": two
/// program banks, four digital, two analog and two drum kit banks; then the backup. Each digital
/// item holds a page of its own.
std::vector<zv::ModuleTrussSection> jdxiSections();
/// "JD-Xi", identifier "jdxi", opening on "Digital 1".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JDXi
