#pragma once

#include <string>
#include <vector>

#include <QPointer>

class QAction;
class QAbstractButton;
class QMenu;
class QObject;
class QWidget;

namespace zv {

/// An object on the path of actions: views, their controllers, window controllers and the
/// application's handler. Actions are named as the menus and controls send them ("fetch:",
/// "changePerfChannel:").
class ActionResponder {
 public:
  virtual ~ActionResponder() = default;
  /// Whether this object takes the action at all.
  virtual bool respondsToAction(const std::string& action) const = 0;
  virtual void performAction(const std::string& action, QObject* sender) = 0;
  /// Whether the action can be used now; asked of the object that would take it.
  virtual bool validateAction(const std::string& /*action*/) const { return true; }
};

/// A responder that sets more of a menu item than whether it may be used: its check mark, its
/// title. Asked in place of `validateAction` when it takes the item's action.
class MenuItemValidation {
 public:
  virtual ~MenuItemValidation() = default;
  virtual void validateMenuItem(QAction& item, const std::string& action) const = 0;
};

/// Our responder chain: from the widget in focus through its parent widgets, each followed by
/// the controller whose view it is, then the window's controller, then the application's
/// handler. The first that takes an action performs it. A text field in focus comes first with
/// the edit actions (undo:, redo:, copy:, paste:, delete:), as in any desktop program: Edit
/// acts on the text being typed.
class ActionDispatch {
 public:
  /// The chain from `start` (default: the focus widget, else the active window).
  static std::vector<ActionResponder*> responderChain(QWidget* start = nullptr);
  /// The first of the chain that takes the action, or null.
  static ActionResponder* target(const std::string& action, QWidget* start = nullptr);
  /// Sends to `target` when given (it must take the action), else along the chain; answers
  /// whether someone performed it.
  static bool sendAction(const std::string& action, ActionResponder* target = nullptr, QObject* sender = nullptr,
                         QWidget* start = nullptr);

  /// The controller of a window, asked after the window's own views and controllers. It lives
  /// in the window's keeping: when it is destroyed the window forgets it.
  static void setWindowController(QWidget* window, QObject* controller);
  static void setApplicationHandler(QObject* handler);

  /// A menu or toolbar action bound to an action name: triggering sends it along the chain,
  /// `validate` enables it by whether a taker exists and allows it.
  static void bind(QAction* action, const std::string& actionName, QWidget* start = nullptr);
  static void validate(QAction* action, QWidget* start = nullptr);
  /// Validates every bound action of the menu (before it shows).
  static void validateMenu(QMenu* menu, QWidget* start = nullptr);
  /// The action name an item was bound to; "" for an item that is not bound.
  static std::string actionName(const QAction* action);
};

class ButtonToolbarItem;

/// What answers toolbar validation: the editor windows' controllers.
class ToolbarItemValidation {
 public:
  virtual ~ToolbarItemValidation() = default;
  virtual bool validateToolbarItem(const ButtonToolbarItem& item) = 0;
};

/// A toolbar item whose content is a button. On every validation it asks its target whether
/// it may be used; an item without a target, or whose target does not validate toolbar items,
/// keeps its state.
class ButtonToolbarItem {
 public:
  ButtonToolbarItem(std::string itemIdentifier, QAbstractButton* button);
  const std::string& itemIdentifier() const { return identifier_; }
  QAbstractButton* button() const;
  std::string action;
  QPointer<QObject> target;

  bool isEnabled() const;
  void setEnabled(bool enabled);
  void validate();

 private:
  std::string identifier_;
  QPointer<QAbstractButton> button_;
  bool enabled_ = true;
};

}  // namespace zv
