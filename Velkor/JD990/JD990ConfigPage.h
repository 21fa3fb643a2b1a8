#pragma once

// The JD-990 module's configuration page.

namespace zv {
struct PatchController;
}  // namespace zv

namespace Velkor::JD990 {

/// One row: the device ID, the PCM card and the expansion board the instrument holds, each
/// taking its range or choices from the settings the page is shown with. Built once, on first
/// use.
const zv::PatchController& jd990ConfigController();

}  // namespace Velkor::JD990
