#pragma once

// The SY77 and TG77 modules: the editor description both share (what each path holds, how it
// is fetched, sent and addressed, and the edits some changes bring with them) and the two
// module descriptions the application offers. Built once per model, on first use.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
class AnySysexPatch;
class AnySynthEditor;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchChange;
}  // namespace zv

namespace Omberly {

namespace TG77 {

/// The values of element `element` of a voice body at these element-relative keys.
zv::SynthPathMap<int> elementValues(const std::vector<zv::SynthPath>& keys, const zv::Bytes& body, int element);
/// The element maps an editor starts with: `fm/0`-`fm/3` from the first AFM element of the
/// body, `wave/0`-`wave/3` from its first AWM element; empty where the mode has none.
zv::SynthPathMap<zv::SynthPathMap<int>> initialElementMaps(const zv::Bytes& body);
/// "A1" ... "A16", "B1" ... "D16".
std::string voiceSlotName(int slot);
/// The voice's `pan/name`: option k is "I", k + 1, ". " and the name of pan k, or "?".
zv::SynthPathMap<zv::Parm> panNameParms(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& pans);
/// Pan k's path in the Pan Bank and its request.
std::pair<zv::SynthPath, zv::ToMidiFn<zv::Bytes>> panFetchItem(int k);
/// The routing of a new algorithm and the starting values of a new effect type, unsent.
zv::EditorCommands multiEdEffect(const zv::EditorCommand& command);
/// The elements of the new mode take the old voice's elements of their kind, then the ones
/// remembered; the old voice's elements are remembered in their place.
zv::EditorCommands structureEffect(int voiceMode, const zv::AnySynthEditor& editor);

/// The editor description named `name`; the SY77's multi has no Multi Extra.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const std::string& name, bool isSY77);
std::vector<zv::ModuleTrussSection> moduleSections(bool isSY77);
std::shared_ptr<const zv::BasicModuleTruss> makeModuleTruss(const std::string& model, const std::string& subid, bool isSY77);

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace TG77

namespace SY77 {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace SY77

}  // namespace Omberly
