// Pieces of the FB-01 voice page.

#include <string>

#include "Omberly/FB01/FB01Pages.h"
#include "ZVAPI/NumberFormat.h"

namespace Omberly::FB01::Voice {

std::string ratioText(int coarse, int fine) {
  // Single precision, as the instrument's own display computes it, so the second decimal
  // rounds the same way.
  constexpr float fineFactors[] = {1.0f, 1.41f, 1.57f, 1.73f};
  float ratio = coarse == 0 ? 0.5f : static_cast<float>(coarse);
  if (fine >= 0 && fine < 4) ratio *= fineFactors[fine];
  return zv::formatNumber("%2.2f", static_cast<double>(ratio));
}

}  // namespace Omberly::FB01::Voice
