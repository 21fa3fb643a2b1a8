#pragma once

#include <string>

class QWidget;

namespace zv {

/// Whether the key of a menu item bound to `action`, pressed in `focus` (default: the focus
/// widget), must reach the item though a text field has the focus. A text field claims the
/// keys of Undo and Redo before any menu, also when it has nothing typed to undo or redo; then
/// the key is the window's, as the item is (see `ActionDispatch`, whose chain decides).
bool passesFieldKey(const std::string& action, QWidget* focus = nullptr);

}  // namespace zv
