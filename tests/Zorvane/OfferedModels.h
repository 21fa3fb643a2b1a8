#pragma once

// The models the application offers, with the library each comes from: what the rows over the
// provider list go through.

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "Zorvane/ModuleProviders.h"

namespace Zorvane::testing {

struct OfferedModel {
  std::string name;
  std::shared_ptr<const zv::BasicModuleTruss> truss;
  /// The instrument library the model comes from.
  std::string library;
};

inline std::vector<OfferedModel> offeredModels() {
  std::vector<OfferedModel> out;
  for (const auto& entry : moduleProviderTable()) {
    if (entry.accessor) out.push_back({std::string(entry.model), entry.accessor(), std::string(entry.library)});
  }
  return out;
}

}  // namespace Zorvane::testing
