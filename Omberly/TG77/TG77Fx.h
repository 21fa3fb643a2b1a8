#pragma once

// The SY77/TG77 effect types: what each stored parameter of a chorus or reverb block means
// for the block's type, and the panels that edit a block accordingly. Voices and multis hold
// the same blocks. Every value is built once, on first use, and shared.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct PatchController;
}

namespace Omberly::TG77 {

namespace FX {

/// Slot number to (label, value space); an absent slot has no parameter for the type.
using TypeParams = std::map<int, std::pair<std::string, zv::ParmSpan>>;

/// The 5 chorus types' parameters, by type (type 0 has none).
const std::vector<TypeParams>& chorusParams();
/// The 41 reverb types' parameters, by type (type 0 has none).
const std::vector<TypeParams>& reverbParams();
/// The entry of a stored type; one past the table (stored data can hold any byte) has none.
const TypeParams& typeParams(const std::vector<TypeParams>& table, int type);
/// Random types for the two choruses and the two reverbs under `fx`, and for each the values of
/// the parameters its type has, drawn in that type's own spans.
zv::SynthPathInts randomValues();

}  // namespace FX

/// One chorus block under `fx/chorus/n`: "Chorus n+1", balance, level and four parameter
/// knobs that follow the type.
const zv::PatchController& chorusController();
/// One reverb block under `fx/reverb/n`, with three parameter knobs.
const zv::PatchController& reverbController();

}  // namespace Omberly::TG77
