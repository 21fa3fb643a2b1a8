#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv::testing {

/// While it lives, HOME, XDG_CONFIG_HOME and XDG_DATA_HOME point into a fresh temporary
/// folder, and no synced folder is set; afterwards they are as before.
class TempHome {
 public:
  TempHome() {
    root_ = std::filesystem::path(dir_.path().toStdString());
    setVariable("HOME", root_.string());
    setVariable("XDG_CONFIG_HOME", (root_ / "config").string());
    setVariable("XDG_DATA_HOME", (root_ / "data").string());
    setVariable("ZORVANE_CLOUD_CONTAINER", std::nullopt);
  }
  ~TempHome() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }

  /// Sets (or with nothing, removes) a variable until the end of the test.
  void setVariable(const std::string& variable, std::optional<std::string> value) {
    const char* old = std::getenv(variable.c_str());
    saved_.emplace_back(variable, old ? std::optional<std::string>(old) : std::nullopt);
    apply(variable, value);
  }

 private:
  static void apply(const std::string& variable, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(variable.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(variable.c_str());
    }
  }

  QTemporaryDir dir_;
  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

/// The application object, for the tests that need the event loop; made once per process.
inline QCoreApplication& testApplication() {
  static int argc = 1;
  static char program[] = "ZVCoreTests";
  static char* argv[] = {program, nullptr};
  static auto* app = new QCoreApplication(argc, argv);
  return *app;
}

/// Runs the event loop until `done` answers true, or at most `limit`; answers `done()`. Between
/// two answers it waits for an event, at most a millisecond: what `done` looks at may change on
/// another thread without one. A loop that never waited would take a processor from the threads
/// it waits for, and a `done` that sends something would flood them.
template <class Done>
bool processEventsUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  QDeadlineTimer deadline(limit.count());
  QTimer wake;
  wake.start(1);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return done();
}

}  // namespace zv::testing
