#pragma once

// Where the pictures and other files of this library are found by name. The library's files
// are compiled in, so the folder is a name rather than a place on disk, which no picture select
// finds a file in: a select shows the library's PNG of the option's stem instead. A picture
// option names its drawing as a vector file in this folder ("xv-struct-1.pdf").

#include <optional>
#include <string>

namespace Velkor {

/// The folder of the library's own files: "zv-rsrc:Velkor".
const std::optional<std::string>& rsrcFolder();

}  // namespace Velkor
