#include "ZVCore/Kernel/Qt/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "ZVCore/Kernel/Qt/QtPath.h"

namespace zv {

namespace {

/// Whether a failed fsync means only that this kind of file cannot be synced (a pipe, a file
/// system without it), which is no failure of the write.
bool cannotSyncHere(int error) { return error == EINVAL || error == EROFS || error == ENOTSUP || error == EOPNOTSUPP; }

std::optional<std::string> syncToDisk(int fd) {
  if (fd < 0 || ::fsync(fd) == 0) return std::nullopt;
  const int error = errno;
  if (cannotSyncHere(error)) return std::nullopt;
  return std::strerror(error);
}

/// Copies one regular file to a name that must not exist, synced to the disk; the cause of a
/// failure names the file.
std::optional<std::string> copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto because = [&](const std::filesystem::path& file, int error) { return file.string() + ": " + std::strerror(error); };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return because(from, errno);
  struct stat st {};
  const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 07777) : 0644;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return because(to, error);
  }
  std::optional<std::string> failure;
  char buffer[65536];
  while (!failure) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = because(from, errno);
      break;
    }
    if (got == 0) break;
    for (ssize_t put = 0; put < got && !failure;) {
      const ssize_t n = ::write(out, buffer + put, static_cast<std::size_t>(got - put));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure = std::strerror(errno);
      else if (n == 0) failure = "the disk took no more bytes";
      else put += n;
    }
  }
  if (!failure) failure = syncToDisk(out);
  ::close(in);
  if (::close(out) != 0 && !failure) failure = std::strerror(errno);
  return failure;
}

/// Copies a file, a link (as a link) or a folder with everything in it.
std::optional<std::string> copyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(from, error);
  if (error) return from.string() + ": " + error.message();
  if (std::filesystem::is_symlink(status)) {
    const auto target = std::filesystem::read_symlink(from, error);
    if (!error) std::filesystem::create_symlink(target, to, error);
    if (error) return from.string() + ": " + error.message();
    return std::nullopt;
  }
  if (std::filesystem::is_regular_file(status)) return copyRegularFile(from, to);
  if (!std::filesystem::is_directory(status)) return from.string() + ": neither a file nor a folder";
  if (!std::filesystem::create_directory(to, from, error) || error) return to.string() + ": " + (error ? error.message() : "exists");
  for (auto it = std::filesystem::directory_iterator(from, error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    if (auto failure = copyTree(it->path(), to / it->path().filename())) return failure;
  }
  if (error) return from.string() + ": " + error.message();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, std::string_view data) {
  QSaveFile out(qtPath(file));
  // Never written in place: a failure part way would leave the file cut short.
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return out.errorString().toStdString();
  const auto fail = [&out](std::string cause) {
    out.cancelWriting();
    return std::optional<std::string>(std::move(cause));
  };
  // The bytes go to the temporary file's descriptor, every step checked: the device would
  // buffer them and take a short write (the disk full after part of them) for no error, and
  // committing then would still put the short file in the old one's place.
  const int fd = out.handle();
  if (fd < 0) return fail("the temporary file has no descriptor");
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) return fail("the disk took no more bytes");
    written += static_cast<std::size_t>(n);
  }
  if (auto failure = syncToDisk(fd)) return fail(*failure);
  if (out.error() != QFileDevice::NoError) return fail(out.errorString().toStdString());
  if (!out.commit()) return out.errorString().toStdString();
  return std::nullopt;
}

std::optional<std::string> replaceFileAtomically(const std::filesystem::path& file, const Bytes& data) {
  return replaceFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> copyToNewName(const std::filesystem::path& source, const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::error_code error;
  // A name of its own, so that removing a failed copy removes nothing else.
  std::filesystem::path partial;
  do {
    partial = target.parent_path() /
              ("." + target.filename().string() + ".copying-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  } while (std::filesystem::exists(std::filesystem::symlink_status(partial, error)));
  const auto discard = [&](std::string cause) {
    std::error_code ignored;
    std::filesystem::remove_all(partial, ignored);
    return std::optional<std::string>(std::move(cause));
  };
  if (auto failure = copyTree(source, partial)) return discard(*failure);
  if (::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return std::nullopt;
  const int cause = errno;
  if (cause == EEXIST) return discard("an item of that name already exists");
  if (cause != EINVAL && cause != ENOSYS) return discard(std::strerror(cause));
  // A file system that cannot refuse by itself.
  if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return discard("an item of that name already exists");
  if (::rename(partial.c_str(), target.c_str()) != 0) return discard(std::strerror(errno));
  return std::nullopt;
}

}  // namespace zv
