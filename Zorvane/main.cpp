#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/ModuleProviders.h"

namespace {

int quitPipe[2] = {-1, -1};

// A termination request ends the event loop the ordinary way, so that settings waiting to be
// written are written.
void requestQuit(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
}

void quitOnTermination(QApplication& app) {
  if (::pipe(quitPipe) != 0) return;
  auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
  struct sigaction action {};
  action.sa_handler = requestQuit;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Without a display the program still runs, off screen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    zv::print("No display: Zorvane runs off screen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zorvane"));
  QApplication::setOrganizationName(QStringLiteral("Zorvane"));
  quitOnTermination(app);
  Zorvane::addLibraryImages();

  Zorvane::AppDelegate delegate({.main = zv::MainThreadExecutor::shared()});
  delegate.applicationWillFinishLaunching();
  QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
  QApplication::exec();
  return 0;
}
