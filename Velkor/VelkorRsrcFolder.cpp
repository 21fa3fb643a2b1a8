/*
 * Supplies the library's one resource folder name, built on first call.
 */
#include "Velkor/VelkorRsrcFolder.h"

namespace Velkor {

const std::optional<std::string>& rsrcFolder() {
  static const std::optional<std::string> folder = std::string("zv-rsrc:Velkor");
  return folder;
}

}  // namespace Velkor
