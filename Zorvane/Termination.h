#pragma once

class QCoreApplication;

namespace Zorvane {

/// A termination request (SIGTERM, SIGINT) quits the program the ordinary way, as Quit in the
/// menu does: the sends on their way end between whole objects and the state waiting to be
/// written is written. The handlers are installed again by a later call.
void quitOnTermination(QCoreApplication& app);

}  // namespace Zorvane
