#pragma once

// A small path builder beside the path vocabulary: pages that list a run of indexed values
// ([rate, i(0)] … [rate, i(3)]) build each path from its word and index. Kept out of
// SynthPathItem.h, which every unit includes.

#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// The two-item path [word, i(index)].
inline SynthPath itemIndexPath(SynthPathItem word, int index) { return SynthPath{word, SynthPathItem::i(index)}; }

}  // namespace zv
