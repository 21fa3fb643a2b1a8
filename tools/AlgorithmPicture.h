#pragma once

#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {
struct DXAlgorithm;
}  // namespace zv

/// A 120 x 120 PNG drawing of an FM algorithm, as the algorithm picture selects show it.
zv::Bytes algorithmPicture(const zv::DXAlgorithm& algorithm);
