#pragma once

// One entry of an FS1R effect list: what a slot is called and the values it shows.

#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FS1R {

struct FxParam {
  std::string label;
  zv::ParmSpan span;
};

}  // namespace Omberly::FS1R
