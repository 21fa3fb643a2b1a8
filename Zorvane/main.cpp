#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/Termination.h"

int main(int argc, char** argv) {
  // Without a display the program still runs, off screen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    zv::print("No display: Zorvane runs off screen");
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zorvane"));
  QApplication::setOrganizationName(QStringLiteral("Zorvane"));
  Zorvane::quitOnTermination(app);
  Zorvane::addLibraryImages();

  Zorvane::AppDelegate delegate({.main = zv::MainThreadExecutor::shared()});
  // From here on a termination also answers the question a quit may be waiting on.
  Zorvane::quitOnTermination(app, [&delegate] { delegate.terminate(); });
  delegate.applicationWillFinishLaunching();
  QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
  QApplication::exec();
  return 0;
}
