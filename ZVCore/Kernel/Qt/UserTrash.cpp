#include "ZVCore/Kernel/Qt/UserTrash.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/QtPath.h"

namespace zv {

namespace {

std::filesystem::path fromQtPath(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Each missing folder of the path is made for the user alone, as the trash and the user's data
// folder are to be; folders already there keep what they have.
bool makePrivateFolders(const std::filesystem::path& folder, std::string& cause) {
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) continue;
    cause = "cannot make " + made.string() + ": " + std::strerror(errno);
    return false;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    cause = folder.string() + " is not a folder";
    return false;
  }
  return true;
}

// The record of an item in the trash names where it came from escaped as in a URL, so that a
// name with "%" in it is put back where it was; the system's trash writes some names as they
// are. A record that cannot be mended is left as it is: the item is in the trash all the same.
void escapeRecordedPath(const std::filesystem::path& inTrash, const std::filesystem::path& item) {
  const auto record = inTrash.parent_path().parent_path() / "info" / (inTrash.filename().string() + ".trashinfo");
  QFile in(qtPath(record));
  if (!in.open(QIODevice::ReadOnly)) return;
  const QByteArray text = in.readAll();
  in.close();
  const QByteArray raw = QByteArray::fromStdString(std::filesystem::absolute(item).lexically_normal().string());
  const QByteArray escaped = raw.toPercentEncoding("/");
  const QByteArray line = "\nPath=" + raw + "\n";
  if (raw == escaped || !text.contains(line)) return;
  QByteArray mended = text;
  mended.replace(line, "\nPath=" + escaped + "\n");
  replaceFileAtomically(record, std::string_view(mended.constData(), static_cast<std::size_t>(mended.size())));
}

}  // namespace

std::optional<std::filesystem::path> moveToUserTrash(const std::filesystem::path& item, std::string& cause) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty() || !QFileInfo(data).isAbsolute()) {
    cause = "there is no data folder for the trash";
    return std::nullopt;
  }
  // Without its folder, the system's trash falls back to "files" and "info" in the working
  // folder and still says yes; so the trash is made first, as the user's data folder is.
  const std::filesystem::path trash = fromQtPath(data) / "Trash";
  if (!makePrivateFolders(trash / "files", cause) || !makePrivateFolders(trash / "info", cause)) return std::nullopt;
  QFile file(qtPath(item));
  if (!file.moveToTrash()) {
    cause = file.errorString().toStdString();
    if (cause.empty()) cause = "the trash refused it";
    return std::nullopt;
  }
  const QString where = file.fileName();
  if (!where.isEmpty() && QFileInfo(where).isAbsolute()) {
    escapeRecordedPath(fromQtPath(where), item);
    return fromQtPath(where);
  }
  // Moved, but not into a trash: brought back, so that the caller keeps it where it belongs.
  std::error_code error;
  std::filesystem::rename(fromQtPath(where), item, error);
  cause = "the trash put it at " + where.toStdString() + (error ? " and it could not be brought back: " + error.message() : "");
  return std::nullopt;
}

}  // namespace zv
