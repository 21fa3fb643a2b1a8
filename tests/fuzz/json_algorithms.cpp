// The JSON algorithm loader: a table either fails with an error or gives algorithms whose
// derived fields are consistent.

#include "AlgorithmChecks.h"
#include "ZVAPI/Vocabulary/APIError.h"

ZV_FUZZ_TARGET(json_algorithms) {
  std::vector<zv::DXAlgorithm> algorithms;
  try {
    algorithms = zv::DXAlgorithm::parseJSONAlgorithms(zv::DXAlgorithm::decodeJSON(zv::Bytes(input.begin(), input.end())));
  } catch (const zv::APIError&) {
    return;
  }
  zv::fuzz::checkAlgorithms(algorithms);
}
