/*
 * Finds a free time-stamped name beside a file, then renames the file to it or has copyToNewName
 * duplicate it there.
 */
#include "ZVCore/Kernel/Qt/UnreadableFile.h"

#include <QDateTime>
#include <QString>
#include <system_error>

#include "ZVCore/Kernel/Qt/AtomicFile.h"

namespace zv {

std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file, bool keepOriginal, std::string& cause) {
  const std::string stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toStdString();
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    // The first try carries no number; a second file within the same second gets "-2", and so on
    // up to "-999".
    aside += ".unreadable-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    std::error_code error;
    // Looks at the entry itself, so a dangling link also counts as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
    if (keepOriginal) {
      // Whole or not at all: a copy cut short by a full disk is no copy.
      auto failure = copyToNewName(file, aside);
      if (!failure) return aside;
      cause = *failure;
      return std::nullopt;
    }
    // A rename replaces an existing file silently, hence the check above.
    std::filesystem::rename(file, aside, error);
    if (!error) return aside;
    cause = error.message();
    return std::nullopt;
  }
  cause = "no free name";
  return std::nullopt;
}

}  // namespace zv
