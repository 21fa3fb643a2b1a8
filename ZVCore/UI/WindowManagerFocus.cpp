#include "ZVCore/UI/WindowManagerFocus.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

constexpr xcb_atom_t noAtom = XCB_ATOM_NONE;

struct Atoms {
  xcb_atom_t protocols = noAtom;
  xcb_atom_t takeFocus = noAtom;
  xcb_atom_t deleteWindow = noAtom;
};

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : noAtom;
  std::free(reply);
  return atom;
}

// Asked of the X server once; a program off screen or under Wayland has none.
const Atoms& atoms() {
  static const Atoms known = [] {
    Atoms out;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return out;
    out.protocols = intern(x11->connection(), "WM_PROTOCOLS");
    out.takeFocus = intern(x11->connection(), "WM_TAKE_FOCUS");
    out.deleteWindow = intern(x11->connection(), "WM_DELETE_WINDOW");
    return out;
  }();
  return known;
}

/// The protocol message of the window manager to `window` that names `atom`, if the event is one.
bool isProtocolMessage(const QByteArray& eventType, void* message, const QWidget& window, xcb_atom_t atom) {
  if (!message || eventType != "xcb_generic_event_t" || atom == noAtom) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  const QWindow* handle = window.windowHandle();
  if (!handle || client->window != handle->winId() || client->format != 32) return false;
  return client->type == atoms().protocols && client->data.data32[0] == atom;
}

}  // namespace

// The atoms are asked of the X server only once an X event comes.
bool isWindowManagerFocus(const QByteArray& eventType, void* message, const QWidget& window) {
  if (!message || eventType != "xcb_generic_event_t") return false;
  return isProtocolMessage(eventType, message, window, atoms().takeFocus);
}

bool isWindowManagerClose(const QByteArray& eventType, void* message, const QWidget& window) {
  if (!message || eventType != "xcb_generic_event_t") return false;
  return isProtocolMessage(eventType, message, window, atoms().deleteWindow);
}

}  // namespace zv
