#pragma once

class QByteArray;
class QWidget;

namespace zv {

/// Whether a native event is the window manager handing `window` the keys (on X11 its
/// WM_TAKE_FOCUS message). A press on a window's title bar goes to the window manager alone,
/// which answers it so also when the window has the keys already: nothing else of that press
/// reaches the program. False on any other platform.
bool isWindowManagerFocus(const QByteArray& eventType, void* message, const QWidget& window);

/// Whether a native event is the window manager asking `window` to close (on X11 its
/// WM_DELETE_WINDOW message): its title bar's close, or a taskbar's. The toolkit drops that
/// request while a modal sheet holds the window. False on any other platform.
bool isWindowManagerClose(const QByteArray& eventType, void* message, const QWidget& window);

}  // namespace zv
