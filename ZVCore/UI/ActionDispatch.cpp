/*
 * Finds who should carry out a named action such as "copy:" and passes it on. `responderChain`
 * lists the candidates from the focused text field outwards to the window's controller and the
 * application handler, and `target` takes the first that claims the name. Sending an action and
 * validating a menu item both use this lookup, so an item's enabled state reflects the object that
 * would receive it. Actions carry their name as a Qt property, set by `bind` and read back by
 * `validate`. Toolbar items stand apart and ask their own target.
 */
#include "ZVCore/UI/ActionDispatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ZVCore/UI/TextFieldKeys.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

namespace {

constexpr const char* windowControllerProperty = "zvWindowController";
constexpr const char* actionNameProperty = "zvActionName";

// The guarded pointer turns null when the handler is destroyed, and the chain then simply ends
// without it.
QPointer<QObject>& applicationHandler() {
  static QPointer<QObject> handler;
  return handler;
}

// Null and objects that are no responders are skipped, so callers need not check. An object met
// twice, say as a view's controller and again as the window's, keeps its first, nearer place.
void append(std::vector<ActionResponder*>& chain, QObject* object) {
  if (auto* responder = dynamic_cast<ActionResponder*>(object)) {
    if (std::find(chain.begin(), chain.end(), responder) == chain.end()) chain.push_back(responder);
  }
}

bool isFieldUndo(const std::string& action) { return action == "undo:" || action == "redo:"; }

// The text field in focus, for the edit actions only: what is typed is undone, copied, pasted
// and deleted before anything of the window. Undo and Redo are the field's only while it has
// typing of its own to undo or redo; else they reach the window's steps, as from anywhere else
// in the window.
class TextFieldResponder final : public ActionResponder {
 public:
  QPointer<QLineEdit> field;

  // Claiming and being able are separate for copy, paste and delete: with nothing selected the
  // field still claims "copy:", so Copy is disabled instead of falling through to the window. Undo
  // and Redo are claimed only when they can be done.
  bool respondsToAction(const std::string& action) const override {
    if (!field) return false;
    if (isFieldUndo(action)) return validateAction(action);
    return action == "copy:" || action == "paste:" || action == "delete:";
  }
  void performAction(const std::string& action, QObject*) override {
    // Checks again, because an action can be sent without its menu item having been validated
    // first.
    if (!field || !validateAction(action)) return;
    if (action == "undo:") field->undo();
    else if (action == "redo:") field->redo();
    else if (action == "copy:") field->copy();
    else if (action == "paste:") field->paste();
    else if (action == "delete:") field->del();
  }
  bool validateAction(const std::string& action) const override {
    if (!field) return false;
    const bool editable = !field->isReadOnly();
    if (action == "undo:") return editable && field->isUndoAvailable();
    if (action == "redo:") return editable && field->isRedoAvailable();
    // A password-style field gives nothing away.
    if (action == "copy:") return field->hasSelectedText() && field->echoMode() == QLineEdit::Normal;
    // A clipboard that holds no text, such as a plain image, leaves Paste off.
    if (action == "paste:") return editable && !QApplication::clipboard()->text().isEmpty();
    // Without a selection, `del` removes the character after the cursor. In "abc" that works at
    // position 2 but not at 3, the end.
    if (action == "delete:") return editable && (field->hasSelectedText() || field->cursorPosition() < field->text().size());
    return false;
  }
};

// One lasting object, because chains hold plain pointers. Each call of `responderChain` sets its
// field anew, so a chain kept from earlier would act on the field of the latest call.
TextFieldResponder& textFieldResponder() {
  static TextFieldResponder responder;
  return responder;
}

QWidget* defaultStart() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

// A menu of the menu bar takes the keyboard while it is open, and on some desktops the focus
// too; what its items do is for the window behind it, whose focus stays where it was. A menu
// with a parent (a context menu) leads to it anyway.
QWidget* behindMenu(QWidget* start) {
  if (!start) return nullptr;
  const QWidget* top = start->window();
  if (top->windowType() != Qt::Popup || top->parentWidget()) return start;
  QWidget* active = QApplication::activeWindow();
  if (!active || active->windowType() == Qt::Popup) return start;
  // A window remembers which of its widgets had the focus even while a menu holds the keyboard;
  // the window itself serves when none had.
  return active->focusWidget() ? active->focusWidget() : active;
}

}  // namespace

// True when an editable field has the focus but no undo or redo of its own for this key, so the
// key may go on to the window. In an untouched field "undo:" gives true, after typing it gives
// false, and "copy:" gives false throughout.
bool passesFieldKey(const std::string& action, QWidget* focus) {
  focus = behindMenu(focus ? focus : defaultStart());
  auto* field = qobject_cast<QLineEdit*>(focus);
  if (!field || field->isReadOnly() || !isFieldUndo(action)) return false;
  // A local responder, so that asking does not change the field of the shared one.
  TextFieldResponder text;
  text.field = field;
  return !text.respondsToAction(action);
}

std::vector<ActionResponder*> ActionDispatch::responderChain(QWidget* start) {
  start = behindMenu(start ? start : defaultStart());
  std::vector<ActionResponder*> chain;
  TextFieldResponder& text = textFieldResponder();
  // Also clears the field of an earlier call when the start is no text field.
  text.field = qobject_cast<QLineEdit*>(start);
  if (text.field) chain.push_back(&text);
  QWidget* window = nullptr;
  // A widget comes before its controller, and both before their parents. `parentWidget` leads from
  // a dialog on to its owner, so `window` ends as the outermost one. With no start the loop does
  // not run, and the application handler is all that can remain.
  for (QWidget* w = start; w; w = w->parentWidget()) {
    append(chain, w);
    append(chain, ViewController::controllerOf(w));
    window = w;
  }
  if (window) append(chain, window->property(windowControllerProperty).value<QObject*>());
  append(chain, applicationHandler().data());
  return chain;
}

// The nearest claim wins even if that responder cannot act now; validation is not consulted here.
ActionResponder* ActionDispatch::target(const std::string& action, QWidget* start) {
  for (ActionResponder* responder : responderChain(start)) {
    if (responder->respondsToAction(action)) return responder;
  }
  return nullptr;
}

bool ActionDispatch::sendAction(const std::string& action, ActionResponder* to, QObject* sender, QWidget* start) {
  // A given receiver that does not claim the action ends the matter: the chain is not searched in
  // its place.
  ActionResponder* taker = to ? (to->respondsToAction(action) ? to : nullptr) : target(action, start);
  if (!taker) return false;
  taker->performAction(action, sender);
  // True says that a responder was called, not that it changed anything; a text field may still
  // decline.
  return true;
}

void ActionDispatch::setWindowController(QWidget* window, QObject* controller) {
  window->setProperty(windowControllerProperty, QVariant::fromValue(controller));
  if (controller) {
    QObject::connect(controller, &QObject::destroyed, window, [window] { window->setProperty(windowControllerProperty, QVariant()); });
  }
}

void ActionDispatch::setApplicationHandler(QObject* handler) { applicationHandler() = handler; }

void ActionDispatch::bind(QAction* action, const std::string& actionName, QWidget* start) {
  action->setProperty(actionNameProperty, QString::fromStdString(actionName));
  QPointer<QWidget> from(start);
  QObject::connect(action, &QAction::triggered, action, [action, actionName, from, hadStart = start != nullptr] {
    // Tells a start that has since been destroyed from none given. Without the flag, both would be
    // null and the action would go to whatever has the focus now.
    if (hadStart && !from) return;
    sendAction(actionName, nullptr, action, from.data());
  });
}

void ActionDispatch::validate(QAction* action, QWidget* start) {
  const QVariant name = action->property(actionNameProperty);
  // Separators and actions that were not bound by name keep their state.
  if (!name.isValid()) return;
  const std::string actionName = name.toString().toStdString();
  ActionResponder* taker = target(actionName, start);
  // Such a responder sets up the item itself, including its enabled state. With no taker the cast
  // gives null and the plain path below disables the item.
  if (const auto* full = dynamic_cast<const MenuItemValidation*>(taker)) {
    full->validateMenuItem(*action, actionName);
    return;
  }
  action->setEnabled(taker && taker->validateAction(actionName));
  // Nothing takes it here: a check mark would tell of a state nobody has.
  if (!taker && action->isCheckable()) action->setChecked(false);
}

std::string ActionDispatch::actionName(const QAction* action) {
  const QVariant name = action ? action->property(actionNameProperty) : QVariant();
  return name.isValid() ? name.toString().toStdString() : std::string();
}

// Covers the menu's direct entries; those inside a submenu are not visited.
void ActionDispatch::validateMenu(QMenu* menu, QWidget* start) {
  for (QAction* action : menu->actions()) validate(action, start);
}

ButtonToolbarItem::ButtonToolbarItem(std::string itemIdentifier, QAbstractButton* button)
    : identifier_(std::move(itemIdentifier)), button_(button) {}

QAbstractButton* ButtonToolbarItem::button() const { return button_.data(); }

bool ButtonToolbarItem::isEnabled() const { return enabled_; }

void ButtonToolbarItem::setEnabled(bool enabled) {
  // Kept apart from the button, so the state can still be asked for after the button is gone.
  enabled_ = enabled;
  if (button_) button_->setEnabled(enabled);
}

void ButtonToolbarItem::validate() {
  if (!target) return;
  // A target without this interface leaves the item as it was.
  if (auto* validation = dynamic_cast<ToolbarItemValidation*>(target.data())) setEnabled(validation->validateToolbarItem(*this));
}

}  // namespace zv
