#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "ZVAPI/Vocabulary/SysexBodyData.h"

class QMimeData;

namespace zv {

class AnyZevudedov;
class SysexTruss;

// Reading a drag: stored objects dragged from our own library carry their `.syx` bytes under
// the truss's pasteboard type (and a patch its name under the name type); files dragged from
// the desktop carry URLs. Nothing here reports a failure: a drag that cannot be read is none.

/// The first URL of the drag that names a local file, or none.
std::optional<std::filesystem::path> firstURL(const QMimeData& drag);
/// Whether the drag declares the truss's data type; a dragged file does not count.
bool contains(const QMimeData& drag, const SysexTruss& truss);
/// The bytes of a dragged file that the truss takes. The size is checked before anything is
/// read, so a huge or special file dragged by mistake is never read in.
std::optional<Bytes> acceptedFileData(const std::filesystem::path& file, const SysexTruss& truss);
/// The dropped object: the library data when the drag has it (a patch takes the dragged name),
/// else the first file, named after it; none when neither passes the truss's test or cannot be
/// built.
std::shared_ptr<AnyZevudedov> zevudedov(const QMimeData& drag, const std::shared_ptr<const SysexTruss>& truss);

}  // namespace zv
