/*
 * Builds one mapping from a single control to two parameters by combining two switchers.
 */
#include "ZVAPI/Vocabulary/FuzzyMiso.h"

namespace zv::FuzzyMiso {

FuzzyIso12<int, int, int> test() {
  using Check = SwitcherCheck<int, int>;
  const auto first = switcher<int, int>({Check::int_(0, 0), Check::int_(1, 1), Check::rangeValue({2, 4}, 2),
                                         Check::rangeValue({5, 100}, 3)});
  const auto second = switcher<int, int>({Check::int_(0, 0), Check::int_(1, 0), Check::range({2, 4}, Iso<int, int>::a(-2)),
                                          Check::range({5, 100}, Iso<int, int>::a(-5))});
  // Backward (2, 1) gives 3: the first offers 2-4, the second 3 and 6.
  return combine(first, second);
}

}  // namespace zv::FuzzyMiso
