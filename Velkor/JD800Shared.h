#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ZVAPI/Parm.h"

namespace Velkor {

/// The option map of a fixed text list: value k shows the text at position k, from 0. The
/// JD-800 and the models that share its lists build their option maps through this.
zv::OptionMap jd800MakeOptions(std::span<const std::string_view> texts);

/// "LFO 1" for index 0: the label of an LFO controller once its index is set.
std::string jd800LFOName(int index);

}  // namespace Velkor
