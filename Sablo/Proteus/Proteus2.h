#pragma once

// The Proteus/2: the shared Proteus descriptions with its own preset names, its 145 instruments
// over two ROMs in menu order (each stored as its number | ROM << 8), chorus amount and initial
// files. Every value is built once, on first use.

#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Proteus/Proteus.h"

namespace Sablo::Proteus2 {

/// The layer chorus has an amount, 0-15.
inline constexpr int chorusMax = 15;

#include "Sablo/Proteus/ProteusModel.h"

}  // namespace Sablo::Proteus2
