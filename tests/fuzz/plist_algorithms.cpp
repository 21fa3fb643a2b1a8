// The property-list algorithm loader: the same as the JSON one, from XML or binary lists.

#include <string>

#include "AlgorithmChecks.h"
#include "ZVAPI/Vocabulary/APIError.h"

ZV_FUZZ_TARGET(plist_algorithms) {
  std::optional<std::vector<zv::DXAlgorithm>> algorithms;
  try {
    algorithms = zv::DXAlgorithm::plistAlgorithms(std::string(input.begin(), input.end()));
  } catch (const zv::APIError&) {
    return;
  }
  if (algorithms) zv::fuzz::checkAlgorithms(*algorithms);
}
