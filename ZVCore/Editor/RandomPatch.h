#pragma once

#include <memory>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/SysexPatch.h"

// Random in a patch window makes a new sound, never a new way of reaching the instrument: the
// channels the program sends on and the instrument listens on, its device number, whether it
// takes sysex at all, and the settings the program keeps for building its messages stay as
// they were. A wrong one of these silences every edit after it, or sends a bank to the wrong
// memory; the musician would not know why.

namespace zv {

/// The parameters of the patch at an (already mapped) editor path that decide how the program
/// and the instrument reach each other, in the truss's key order.
std::vector<SynthPath> linkPaths(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss);

/// Whether a window of this patch offers Random: the truss draws random values and the patch
/// holds something besides how the program and the instrument reach each other.
bool offersRandom(const EditorTruss& editor, const SynthPath& path, const PatchTruss& truss);

/// A random patch for the window at `path`: random values from the truss over the body of
/// `current` (the initial body without a current patch), with its name and every link value
/// kept; what the truss draws no value for stays as `current` has it.
std::shared_ptr<SysexPatch> randomPatch(const EditorTruss& editor, const SynthPath& path, const std::shared_ptr<const PatchTruss>& truss,
                                        const AnySysexPatch* current);
/// The same with the link values already known (`linkPaths`).
std::shared_ptr<SysexPatch> randomPatch(const std::shared_ptr<const PatchTruss>& truss, const std::vector<SynthPath>& links,
                                        const AnySysexPatch* current);

}  // namespace zv
