// How fast the program comes up, off screen: from main() to the first show of the modules
// window, the first build of the provider list with its length, and the peak memory. Each run
// is a fresh process on empty user folders; the figures are the medians of the runs.
//
//   zorvane-startup-benchmark [runs]      (default 10)

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/ModuleProviders.h"

// Names of this file stay its own where the tools are compiled together.
namespace ZorvaneStartupBenchmark {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends the run at the first show of a main window: the modules window.
class FirstShow : public QObject {
 public:
  explicit FirstShow(Clock::time_point start) : start_(start) {}
  double shownAfter = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shownAfter < 0 && qobject_cast<QMainWindow*>(watched)) {
      shownAfter = millisecondsSince(start_);
      QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    }
    return false;
  }

 private:
  Clock::time_point start_;
};

// One start of the program, as main() does it; prints "shown providers count peak-KiB".
int runOnce(int argc, char** argv, Clock::time_point start) {
  QApplication app(argc, argv);
  FirstShow watcher(start);
  app.installEventFilter(&watcher);
  const auto buildStart = Clock::now();
  const std::size_t count = Zorvane::moduleProviders().size();
  const double providersMs = millisecondsSince(buildStart);

  Zorvane::AppDelegate delegate({.main = zv::MainThreadExecutor::shared()});
  delegate.applicationWillFinishLaunching();
  QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  if (QApplication::exec() != 0 || watcher.shownAfter < 0) return 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %.3f %zu %ld\n", watcher.shownAfter, providersMs, count, usage.ru_maxrss);
  return 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace ZorvaneStartupBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace ZorvaneStartupBenchmark;
  const auto start = Clock::now();
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return runOnce(argc, argv, start);
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  QCoreApplication app(argc, argv);
  std::vector<double> shown, providers, peak;
  std::size_t count = 0;
  for (int k = 0; k < runs; ++k) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.remove("ZORVANE_CLOUD_CONTAINER");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--once"});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
      std::fprintf(stderr, "run %d failed: %s\n", k + 1, child.readAllStandardError().constData());
      return 1;
    }
    // The program's own lines (a missing MIDI system) come first; the figures last.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.last().split(' ');
    if (fields.size() != 4) return 1;
    shown.push_back(fields[0].toDouble());
    providers.push_back(fields[1].toDouble());
    count = fields[2].toULongLong();
    peak.push_back(fields[3].toDouble() / 1024.0);
  }
  std::printf("Start-up, off screen, median of %d runs\n", runs);
  std::printf("  main() to the modules window's first show: %8.1f ms\n", median(shown));
  std::printf("  first build of the provider list:         %8.1f ms (%zu providers)\n", median(providers), count);
  std::printf("  peak memory:                               %8.1f MiB\n", median(peak));
  return 0;
}
