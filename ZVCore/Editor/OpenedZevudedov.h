#pragma once

#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace zv {

/// Throws `SysexTrussError::incorrectSysexType` when an object read from a file the user opened
/// is a full-reference object without its reference part. Such a truss takes any bytes, and an
/// unrelated file would otherwise open as an empty object that a save writes over the file.
/// (Defined beside `MultiZevudedov`.)
void requireReferencePart(const AnyZevudedov& opened);

}  // namespace zv
