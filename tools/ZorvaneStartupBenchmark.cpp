// How fast the program comes up, off screen: from main() to the first show of the modules
// window, to the module list's arrival with its modules running, the first build of the
// provider list with its length, how many model descriptions the start built, and the peak
// memory. Each run is a fresh process on empty user folders, but for a module list of the given
// models when some are named; the figures are the medians of the runs.
//
//   zorvane-startup-benchmark [runs] [product id ...]      (default 10 runs, an empty list)
//
// For example `zorvane-startup-benchmark 10 omberly.dx7` starts with one DX7 module.

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/ModuleProviders.h"

// Names of this file stay its own where the tools are compiled together.
namespace ZorvaneStartupBenchmark {

using Clock = std::chrono::steady_clock;
using Manager = zv::SynthModuleManager;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Notes the first show of a main window: the modules window.
class FirstShow : public QObject {
 public:
  explicit FirstShow(Clock::time_point start, std::function<void()> shown) : start_(start), shown_(std::move(shown)) {}
  double shownAfter = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shownAfter < 0 && qobject_cast<QMainWindow*>(watched)) {
      shownAfter = millisecondsSince(start_);
      shown_();
    }
    return false;
  }

 private:
  Clock::time_point start_;
  std::function<void()> shown_;
};

// One start of the program, as main() does it, with a list of `expected` modules; ends once the
// modules window has shown and the list has arrived. Prints "shown loaded providers count built
// running peak-KiB".
int runOnce(int argc, char** argv, Clock::time_point start, std::size_t expected) {
  QApplication app(argc, argv);
  double loadedAfter = -1;
  FirstShow watcher(start, [&loadedAfter] {
    if (loadedAfter >= 0) QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  });
  app.installEventFilter(&watcher);
  const auto buildStart = Clock::now();
  const std::size_t count = Zorvane::moduleProviders().size();
  const double providersMs = millisecondsSince(buildStart);

  Zorvane::AppDelegate delegate({.main = zv::MainThreadExecutor::shared()});
  // The list and the providers may come in either order; its modules run once both are there.
  bool listArrived = false;
  zv::Disposable watch = delegate.moduleManager().output().subscribe([&](const Manager::Output& pair) {
    for (const auto& event : pair.events) listArrived = listArrived || event.as<Manager::Event::Loaded>();
    if (!listArrived || pair.state.providers.empty() || loadedAfter >= 0) return;
    loadedAfter = millisecondsSince(start);
    if (watcher.shownAfter >= 0) QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  });
  delegate.applicationWillFinishLaunching();
  QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  const int result = QApplication::exec();
  watch.dispose();
  if (result != 0 || watcher.shownAfter < 0 || loadedAfter < 0) return 1;
  const auto state = delegate.moduleManager().state();
  const std::size_t items = state.items.size(), running = state.activeModules.size();
  if (items != expected) {
    std::fprintf(stderr, "the list held %zu modules, not %zu\n", items, expected);
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %.3f %.3f %zu %zu %zu %ld\n", watcher.shownAfter, loadedAfter, providersMs, count, Zorvane::moduleDescriptionsBuilt(),
              running, usage.ru_maxrss);
  return 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The list file as the program keeps it: one enabled entry per model, no ports.
QByteArray moduleList(const QStringList& productIds) {
  QByteArray text = "[";
  for (int k = 0; k < productIds.size(); ++k) {
    if (k) text += ",";
    const QByteArray uuid = QByteArray("0F8C1A52-3B7E-4D2A-9C61-") + QByteArray::number(k).rightJustified(12, '0');
    text += "{\"uuid\": \"" + uuid + "\", \"name\": \"" + productIds[k].toUtf8() + "\", \"moduleId\": \"" + productIds[k].toUtf8() +
            "\", \"enabled\": true}";
  }
  return text + "]";
}

}  // namespace ZorvaneStartupBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace ZorvaneStartupBenchmark;
  const auto start = Clock::now();
  if (argc > 2 && std::strcmp(argv[1], "--once") == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return runOnce(argc, argv, start, static_cast<std::size_t>(std::atoi(argv[2])));
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  QCoreApplication app(argc, argv);
  QStringList productIds;
  for (int k = 2; k < argc; ++k) productIds << QString::fromLocal8Bit(argv[k]);
  std::vector<double> shown, loaded, providers, peak;
  std::size_t count = 0, built = 0, running = 0;
  for (int k = 0; k < runs; ++k) {
    QTemporaryDir home;
    // With no folders of the desktop's own named, the library is "Zorvane" in the home's
    // documents folder.
    if (!productIds.isEmpty()) {
      QDir().mkpath(home.path() + "/Documents/Zorvane");
      QFile list(home.path() + "/Documents/Zorvane/_modules.json");
      if (!list.open(QIODevice::WriteOnly) || list.write(moduleList(productIds)) < 0) return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.remove("ZORVANE_CLOUD_CONTAINER");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--once", QString::number(productIds.size())});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
      std::fprintf(stderr, "run %d failed: %s\n", k + 1, child.readAllStandardError().constData());
      return 1;
    }
    // The program's own lines (a missing MIDI system) come first; the figures last.
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.last().split(' ');
    if (fields.size() != 7) return 1;
    shown.push_back(fields[0].toDouble());
    loaded.push_back(fields[1].toDouble());
    providers.push_back(fields[2].toDouble());
    count = fields[3].toULongLong();
    built = fields[4].toULongLong();
    running = fields[5].toULongLong();
    peak.push_back(fields[6].toDouble() / 1024.0);
  }
  std::printf("Start-up, off screen, median of %d runs, modules in the list: %lld\n", runs, static_cast<long long>(productIds.size()));
  std::printf("  main() to the modules window's first show: %8.1f ms\n", median(shown));
  std::printf("  main() to the list's modules running:      %8.1f ms (%zu running)\n", median(loaded), running);
  std::printf("  first build of the provider list:         %8.1f ms (%zu providers)\n", median(providers), count);
  std::printf("  model descriptions built:                  %8zu\n", built);
  std::printf("  peak memory:                               %8.1f MiB\n", median(peak));
  return 0;
}
