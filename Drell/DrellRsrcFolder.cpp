/*
 * Supplies the library's resource folder name, built once and always set.
 */
#include "Drell/DrellRsrcFolder.h"

namespace Drell {

const std::optional<std::string>& rsrcFolder() {
  static const std::optional<std::string> folder = std::string("zv-rsrc:Drell");
  return folder;
}

}  // namespace Drell
