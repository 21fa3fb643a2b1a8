#pragma once

// One row of the rhythm effect table: a type, and what its one parameter means for it.

#include <string>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::DX200::Rhythm::FX {

struct FxDef {
  /// Family × 256 + variant: [type, hi] holds the family, [type, lo] the variant.
  int value = 0;
  std::string name;
  std::string paramLabel;
  zv::ParmSpan paramSpan;
};

}  // namespace Omberly::DX200::Rhythm::FX
