/*
 * Reads a drag into an object of one truss. zevudedov() tries the library's own format first, and
 * only a drag without it goes through firstURL and acceptedFileData. On both routes the bytes must
 * pass holdsFileData before createZevudedov builds from them, and standard exceptions end as null.
 */
#include "ZVCore/UI/Windows/DraggedZevudedov.h"

#include <QMimeData>
#include <QUrl>
#include <exception>
#include <system_error>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace zv {

std::optional<std::filesystem::path> firstURL(const QMimeData& drag) {
  const auto urls = drag.urls();
  // Only the front URL is looked at: a web link followed by a local file gives none.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return std::nullopt;
  return std::filesystem::path(urls.front().toLocalFile().toStdString());
}

bool contains(const QMimeData& drag, const SysexTruss& truss) {
  return drag.formats().contains(QString::fromStdString(pasteboardType(truss)));
}

std::optional<Bytes> acceptedFileData(const std::filesystem::path& file, const SysexTruss& truss) {
  std::error_code ec;
  // With the error code given, a missing file yields false instead of throwing; folders and
  // devices are turned away here too.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  // The error is tested as well because file_size then returns no real size. A file of exactly the
  // limit passes.
  if (ec || size > maxIncomingSysexBytes) return std::nullopt;
  try {
    Bytes data = bytes(file, truss);
    if (!holdsFileData(truss, data)) return std::nullopt;
    return data;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::shared_ptr<AnyZevudedov> zevudedov(const QMimeData& drag, const std::shared_ptr<const SysexTruss>& truss) {
  if (!truss) return nullptr;
  const QString type = QString::fromStdString(pasteboardType(*truss));
  try {
    if (drag.hasFormat(type)) {
      const QByteArray raw = drag.data(type);
      Bytes data(raw.begin(), raw.end());
      // Library data that fails the test ends the attempt; the drag's files are not tried after
      // it.
      if (!holdsFileData(*truss, data)) return nullptr;
      auto object = createZevudedov(truss, std::optional<Bytes>(std::move(data)));
      requireReferencePart(*object);
      const QString nameType = QString::fromStdString(pasteboardNameType(*truss));
      if (dynamic_cast<AnySysexPatch*>(object.get()) && drag.hasFormat(nameType))
        object->setName(QString::fromUtf8(drag.data(nameType)).toStdString());
      return object;
    }
    const auto file = firstURL(drag);
    if (!file) return nullptr;
    auto data = acceptedFileData(*file, *truss);
    if (!data) return nullptr;
    // Built from the bytes just tested, so a file that changes meanwhile cannot slip past.
    auto object = createZevudedov(truss, std::move(data), nameFromURL(*file));
    // The result is not looked at: a refusal can only come as an exception, which the catch below
    // turns into null.
    requireReferencePart(*object);
    return object;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace zv
