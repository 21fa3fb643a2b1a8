#pragma once

// A disk that fills up, for any user: a child process whose files cannot grow past a limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write past the limit fails with EFBIG as one
// on a full disk fails with ENOSPC). The child runs the write and reports through a pipe; the
// parent's files, objects and console are left as they were.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zv::testing {

/// What `write` answered in a child process whose files cannot grow past `limit` bytes; "threw:
/// <what>" when it threw, and a line saying so when the child did not end by itself. Only the
/// write runs in the child, which then ends at once without running any destructor.
inline std::string underFileSizeLimit(rlim_t limit, const std::function<std::string()>& write) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(channel[0]);
    std::string report;
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit small { limit, limit };
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
      report = "setrlimit failed";
    } else {
      try {
        report = write();
      } catch (const std::exception& e) {
        report = std::string("threw: ") + e.what();
      } catch (...) {
        report = "threw";
      }
    }
    std::size_t sent = 0;
    while (sent < report.size()) {
      const ssize_t n = ::write(channel[1], report.data() + sent, report.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(sent == report.size() ? 0 : 1);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
    if (n <= 0) break;
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child did not end by itself (status " + std::to_string(status) + "): " + report;
  }
  return report;
}

/// The file's bytes; empty for a file that is not there.
inline std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The names in a folder, hidden ones too.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zv::testing
