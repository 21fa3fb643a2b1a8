#include "Zorvane/Termination.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <utility>

namespace Zorvane {
namespace {

int quitPipe[2] = {-1, -1};
// Called on the event loop's thread only, never from the signal handler.
std::function<void()> quitting;

// Only a write is safe in a signal handler: the event loop reads it and quits.
void requestQuit(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
}

}  // namespace

void quitOnTermination(QCoreApplication& app, std::function<void()> quit) {
  quitting = std::move(quit);
  if (quitPipe[0] < 0) {
    if (::pipe(quitPipe) != 0) return;
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
      char byte = 0;
      [[maybe_unused]] const auto read = ::read(quitPipe[0], &byte, 1);
      if (quitting) {
        quitting();
      } else {
        QCoreApplication::quit();
      }
    });
  }
  struct sigaction action {};
  action.sa_handler = requestQuit;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace Zorvane
