#pragma once

// One entry of a JV-1080 effect table: what a slot is called and the values it shows.

#include <string>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV1080 {

struct EfxParam {
  std::string label;
  zv::ParmSpan span;
};

}  // namespace Velkor::JV1080
