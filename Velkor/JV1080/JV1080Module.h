#pragma once

// The sidebar the seven JV/XP modules share: the device ID, system and patch; the performance,
// the fifteen part patches and the rhythm set; the three banks.

#include <functional>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Velkor::JV1080 {

/// The voice page of a part (index 0-15) as a patch of its own (true) or of a performance part.
using VoicePageFn = std::function<zv::PatchController(int, bool)>;

/// "Buffer 1" ... "Buffer 9" for k = 0-8, at [part, i(k)].
zv::ModuleTrussSection::Item jv1080BufferItem(int k, const VoicePageFn& controller);
/// "Buffer 11" ... "Buffer 16" for k = 0-5, at [part, i(k + 10)]: the rhythm set is the tenth.
zv::ModuleTrussSection::Item jv1080UpperBufferItem(int k, const VoicePageFn& controller);
/// The three sections, the voice pages made with the two flags. Built anew at each call.
std::vector<zv::ModuleTrussSection> jv1080ModuleSections(const zv::PatchController& perfPage, bool clockShown, bool categoryShown);

}  // namespace Velkor::JV1080
