#pragma once

// The Proteus/1: the shared Proteus descriptions with its own preset names, ROM instruments,
// chorus switch and initial files. Every value is built once, on first use.

#include <memory>
#include <span>
#include <string_view>

#include "Sablo/Proteus/Proteus.h"

namespace Sablo::Proteus1 {

/// The layer chorus is on or off.
inline constexpr int chorusMax = 1;

/// The 192 factory presets by number; 64-127 are the user bank's.
std::span<const std::string_view> presetNames();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

namespace Voice {

/// The 126 ROM instruments; each is stored as its own position.
Proteus::Voice::Instruments instruments();
const zv::Parms& parms();
const Proteus::Voice::TrussRef& patchTruss();
const Proteus::Voice::BankRef& bankTruss();

}  // namespace Voice

}  // namespace Sablo::Proteus1
