#pragma once

#include <functional>

class QCoreApplication;

namespace Zorvane {

/// A termination request (SIGTERM, SIGINT) quits the program the ordinary way, as Quit in the
/// menu does: the sends on their way end between whole objects and the state waiting to be
/// written is written. `quit` is how the program quits then; without it, as the event loop
/// quits. The handlers, and `quit`, are installed again by a later call.
void quitOnTermination(QCoreApplication& app, std::function<void()> quit = {});

}  // namespace Zorvane
