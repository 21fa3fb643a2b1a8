#pragma once

// The Circuit: for now the settings object in which the editor keeps the MIDI channels of its two
// synth parts. The instrument does not hold them: they live only in the editor's state, and the
// synth parts' messages take their channel from them. Every value is built once, on first use,
// and shared; any thread may read it.

#include <memory>

#include "ZVAPI/EditorValueTransform.h"
#include "ZVAPI/Parm.h"

namespace zv {
class JSONPatchTruss;
}  // namespace zv

namespace Corvale::Circuit::Global {

/// channel/0 and channel/1: Synth 1's and Synth 2's MIDI channels, 0-14 shown 1-15.
const zv::Parms& parms();
/// "Global": the two channels as JSON text; a key never set is absent and reads as channel 0.
const std::shared_ptr<const zv::JSONPatchTruss>& patchTruss();
/// Synth `part`'s MIDI channel as the editor holds it at global, 0 when it is not set.
zv::EditorValueTransform channel(int part);

}  // namespace Corvale::Circuit::Global
