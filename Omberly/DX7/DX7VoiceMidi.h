#pragma once

// The pieces of the DX7 voice's MIDI output that other voice formats built on the DX7 voice
// reuse with their own prefix.

#include <vector>

#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/MidiTransform.h"

namespace Omberly::DX7::Voice {

using ParamFn = zv::MidiTransformFn<zv::SinglePatchTruss>::Param;
using NameFn = zv::MidiTransformFn<zv::SinglePatchTruss>::Name;

/// One parameter change per edited path: the voice byte at the parameter's index, or, for a
/// path ending in `on`, the six operator switches read from the editor's extra values of
/// [patch] at `prefix` + [op, i(k), on].
ParamFn makeParamTransform(const zv::SynthPath& prefix);
/// The parameter function with the empty prefix.
const ParamFn& paramTransform();
/// The ten name characters, one parameter change each.
const NameFn& nameTransform();
/// What goes after a whole voice sent while an operator is off: the instrument switches every
/// operator on at a voice it takes, so the six switches (read as `makeParamTransform` reads
/// them) follow it, and it plays the voice as the window shows it. Nothing while all are on.
zv::TimedMessages switchesAfterVoice(const zv::AnySynthEditor& editor, const zv::SynthPath& prefix);

}  // namespace Omberly::DX7::Voice

namespace Omberly::DX7 {

/// The six operator switches at `prefix` + [op, i(k), on], all on.
zv::SynthPathMap<int> allOperatorsOn(const zv::SynthPath& prefix);
/// The paths of those six switches: turned in the window, they are edits of the voice that
/// Undo takes back.
std::vector<zv::SynthPath> operatorSwitches(const zv::SynthPath& prefix);
/// Switches all six back on whenever the voice at [patch] is sent whole, replaced or pushed:
/// the instrument then plays it with every operator on. A voice that came from the instrument
/// (a fetch, its own dump) leaves them as the instrument keeps them.
zv::EditorCommandEffect operatorsOnForNewVoice(const zv::SynthPath& prefix);

}  // namespace Omberly::DX7
