#pragma once

#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

/// Senders of "moduleNavRequest:": another part of the module, by editor path or by section item.
class ModuleSynthNavRequestor {
 public:
  virtual ~ModuleSynthNavRequestor() = default;
  virtual SynthPath navSynthPath() const = 0;
};
class ModuleIndexNavRequestor {
 public:
  virtual ~ModuleIndexNavRequestor() = default;
  virtual std::vector<int> navIndexPath() const = 0;
};

}  // namespace zv
