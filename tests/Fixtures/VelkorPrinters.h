#pragma once

#include <ostream>

#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

/// Addresses in failure messages as their packed digits.
inline void PrintTo(const VelkorAddress& a, std::ostream* os) { *os << "0x" << a.hexString(4); }

}  // namespace zv
