#pragma once

// The Proteus/2: the shared Proteus descriptions with its own preset names, two ROMs of
// instruments, chorus amount and initial files. Every value is built once, on first use.

#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Proteus/Proteus.h"

namespace Sablo::Proteus2 {

/// The layer chorus has an amount, 0-15.
inline constexpr int chorusMax = 15;

/// The 192 factory presets by number; 64-127 are the user bank's.
std::span<const std::string_view> presetNames();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

namespace Voice {

/// The 145 instruments in menu order; each is stored as its number | ROM << 8.
Proteus::Voice::Instruments instruments();
const zv::Parms& parms();
const Proteus::Voice::TrussRef& patchTruss();
const Proteus::Voice::BankRef& bankTruss();

}  // namespace Voice

}  // namespace Sablo::Proteus2
