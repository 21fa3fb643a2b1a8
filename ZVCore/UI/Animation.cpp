/*
 * Holds one process-wide switch, initially on, readable and writable from any thread.
 */
#include "ZVCore/UI/Animation.h"

#include <atomic>

namespace zv {

namespace {
std::atomic<bool> enabled{true};
}

bool animationsEnabled() { return enabled.load(); }
void setAnimationsEnabled(bool value) { enabled.store(value); }

}  // namespace zv
