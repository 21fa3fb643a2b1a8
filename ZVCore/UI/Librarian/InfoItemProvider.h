#pragma once

#include <vector>

#include "ZVCore/Modules/ModuleSaveInfo.h"

namespace zv {

/// Editor content that names the patches it wants written into the instrument, instead of the
/// module's own rows for its path.
class InfoItemProvider {
 public:
  virtual ~InfoItemProvider() = default;
  /// The rows, in no particular order (the sheet writes them by save order). May throw.
  virtual std::vector<SaveRow> infoItems() const = 0;
};

}  // namespace zv
