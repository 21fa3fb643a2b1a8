#pragma once

namespace zv {

/// Whether the user interface animates its changes; tests switch it off so that every change
/// shows at once.
bool animationsEnabled();
void setAnimationsEnabled(bool enabled);

}  // namespace zv
