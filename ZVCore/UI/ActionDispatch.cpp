#include "ZVCore/UI/ActionDispatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ZVCore/UI/ViewController.h"

namespace zv {

namespace {

constexpr const char* windowControllerProperty = "zvWindowController";
constexpr const char* actionNameProperty = "zvActionName";

QPointer<QObject>& applicationHandler() {
  static QPointer<QObject> handler;
  return handler;
}

void append(std::vector<ActionResponder*>& chain, QObject* object) {
  if (auto* responder = dynamic_cast<ActionResponder*>(object)) {
    if (std::find(chain.begin(), chain.end(), responder) == chain.end()) chain.push_back(responder);
  }
}

QWidget* defaultStart() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

}  // namespace

std::vector<ActionResponder*> ActionDispatch::responderChain(QWidget* start) {
  if (!start) start = defaultStart();
  std::vector<ActionResponder*> chain;
  QWidget* window = nullptr;
  for (QWidget* w = start; w; w = w->parentWidget()) {
    append(chain, w);
    append(chain, ViewController::controllerOf(w));
    window = w;
  }
  if (window) append(chain, window->property(windowControllerProperty).value<QObject*>());
  append(chain, applicationHandler().data());
  return chain;
}

ActionResponder* ActionDispatch::target(const std::string& action, QWidget* start) {
  for (ActionResponder* responder : responderChain(start)) {
    if (responder->respondsToAction(action)) return responder;
  }
  return nullptr;
}

bool ActionDispatch::sendAction(const std::string& action, ActionResponder* to, QObject* sender, QWidget* start) {
  ActionResponder* taker = to ? (to->respondsToAction(action) ? to : nullptr) : target(action, start);
  if (!taker) return false;
  taker->performAction(action, sender);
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
    if (hadStart && !from) return;
    sendAction(actionName, nullptr, action, from.data());
  });
}

void ActionDispatch::validate(QAction* action, QWidget* start) {
  const QVariant name = action->property(actionNameProperty);
  if (!name.isValid()) return;
  const std::string actionName = name.toString().toStdString();
  ActionResponder* taker = target(actionName, start);
  action->setEnabled(taker && taker->validateAction(actionName));
}

void ActionDispatch::validateMenu(QMenu* menu, QWidget* start) {
  for (QAction* action : menu->actions()) validate(action, start);
}

ButtonToolbarItem::ButtonToolbarItem(std::string itemIdentifier, QAbstractButton* button)
    : identifier_(std::move(itemIdentifier)), button_(button) {}

QAbstractButton* ButtonToolbarItem::button() const { return button_.data(); }

bool ButtonToolbarItem::isEnabled() const { return enabled_; }

void ButtonToolbarItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (button_) button_->setEnabled(enabled);
}

void ButtonToolbarItem::validate() {
  if (!target) return;
  if (auto* validation = dynamic_cast<ToolbarItemValidation*>(target.data())) setEnabled(validation->validateToolbarItem(*this));
}

}  // namespace zv
