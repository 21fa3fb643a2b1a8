#pragma once

// Where the pictures of this library are found by name. The library's files are compiled in,
// so the folder is a name rather than a place on disk. A picture option names its drawing as a
// vector file in this folder ("prophecy-routing-1.pdf"); the library carries the PNG of the same
// stem, which a picture select shows.

#include <optional>
#include <string>

namespace Drell {

/// The folder of the library's own files: "zv-rsrc:Drell".
const std::optional<std::string>& rsrcFolder();

}  // namespace Drell
