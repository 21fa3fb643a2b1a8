#pragma once

#include <cstdint>
#include <vector>

namespace zv {

/// Raw data: a body, a message, the contents of a file.
using Bytes = std::vector<std::uint8_t>;

}  // namespace zv
