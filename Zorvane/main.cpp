#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/BoundedClose.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/SingleCopy.h"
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
  // Before anything of the musician's is read or written, and before the MIDI ports: a start
  // beside a running copy on the same settings hands over to it and ends.
  Zorvane::SingleCopy copy({.folder = zv::ZVPrefsManager::defaultFolder()});
  auto claim = copy.claim();
  // The musician chose not to wait for a copy that is ending.
  if (claim == Zorvane::SingleCopy::Claim::withdrawn) return 0;
  if (claim == Zorvane::SingleCopy::Claim::held) {
    // Beside a copy that began to end meanwhile, this start waited for it, and goes on.
    if (const auto status = copy.handOver()) return *status;
    claim = Zorvane::SingleCopy::Claim::first;
  }
  // Outlives the delegate, which hands it the MIDI system to close at the end.
  zv::BoundedClose midiClose(Zorvane::AppDelegate::midiSystemPatience);
  std::optional<Zorvane::AppDelegate> delegate;
  // Later starts are answered from the event loop, once the delegate is there.
  if (claim == Zorvane::SingleCopy::Claim::first) copy.listen([&delegate] { delegate->showMyModulesWindow(); });
  Zorvane::quitOnTermination(app);
  Zorvane::addLibraryImages();

  delegate.emplace(Zorvane::AppDelegate::Options{
      .main = zv::MainThreadExecutor::shared(), .endBegins = [&copy] { copy.ending(); }, .midiClose = &midiClose});
  // From here on a termination also answers the question a quit may be waiting on.
  Zorvane::quitOnTermination(app, [&delegate] { delegate->terminate(); });
  delegate->applicationWillFinishLaunching();
  QTimer::singleShot(0, &*delegate, [&delegate] { delegate->applicationDidFinishLaunching(); });
  QApplication::exec();
  // Said at the Quit already, unless the program ended before the delegate heard one.
  copy.ending();
  delegate.reset();
  if (!midiClose.ended()) {
    // The MIDI system keeps its close waiting (a JACK server stopped). Everything of the
    // musician's is written; the folders are let go of, and the process ends without it.
    copy.release();
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return 0;
}
