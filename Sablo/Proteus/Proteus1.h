#pragma once

// The Proteus/1: the shared Proteus descriptions with its own preset names, its 126 ROM
// instruments (each stored as its own position), chorus switch and initial files. Every value
// is built once, on first use.

#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Proteus/Proteus.h"

namespace Sablo::Proteus1 {

/// The layer chorus is on or off.
inline constexpr int chorusMax = 1;

#include "Sablo/Proteus/ProteusModel.h"

}  // namespace Sablo::Proteus1
