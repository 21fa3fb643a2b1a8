#include "Velkor/VelkorRsrcFolder.h"

#include "Velkor/Rsrc.h"

namespace Velkor {

const std::optional<std::string>& rsrcFolder() {
  static const std::optional<std::string> folder = std::string("zv-rsrc:Velkor");
  return folder;
}

std::optional<std::span<const std::uint8_t>> rsrcAt(std::string_view location) {
  const std::string_view folder = *rsrcFolder();
  if (location.size() <= folder.size() + 1 || location.substr(0, folder.size()) != folder || location[folder.size()] != '/') {
    return std::nullopt;
  }
  const std::string_view file = location.substr(folder.size() + 1);
  // Only a plain file name: nothing may climb out of the folder or into a subfolder.
  if (file.find('/') != std::string_view::npos) return std::nullopt;
  const auto dot = file.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == file.size()) return std::nullopt;
  return Rsrc::find(file.substr(0, dot), file.substr(dot + 1));
}

}  // namespace Velkor
