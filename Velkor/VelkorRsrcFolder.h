#pragma once

// Where the pictures and other files of this library are found by name. The library's files
// are compiled in, so the folder is a name rather than a place on disk: "<folder>/<file>"
// resolves through `rsrcAt`. A picture option names its drawing as a vector file in this folder
// ("xv-struct-1.pdf"); the library carries the PNG of the same stem, which a picture select shows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Velkor {

/// The folder of the library's own files: "zv-rsrc:Velkor".
const std::optional<std::string>& rsrcFolder();

/// The bytes of "<folder>/<name>.<ext>" when the folder is this library's and the file is
/// among its resources; nothing for another folder, a name without an extension, or a
/// missing file.
std::optional<std::span<const std::uint8_t>> rsrcAt(std::string_view location);

}  // namespace Velkor
