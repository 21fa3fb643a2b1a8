/*
 * Lists the modules the manager publishes in a plain window and turns the user's selection into a
 * menu action. Each output of the manager refills the list through fill, which keeps the selection
 * by uuid. FallbackShellWindows makes the window on first show and reads its selection only while
 * it is the active window.
 */
#include "Zorvane/FallbackWindows.h"

#include <QApplication>
#include <QListWidget>
#include <QVariant>

#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/ActionDispatch.h"

namespace Zorvane {

namespace {

constexpr int uuidRole = Qt::UserRole;

void fill(QListWidget& list, const zv::SynthModuleManager::State& state) {
  const QString selected = list.currentItem() ? list.currentItem()->data(uuidRole).toString() : QString();
  // Refilling clears and restores the current row; without the blocker these steps would send
  // currentModuleItemChanged: though the user chose nothing.
  const QSignalBlocker quiet(&list);
  list.clear();
  for (const auto& item : state.items) {
    const QString name = QString::fromStdString(item.name);
    auto* row = new QListWidgetItem(item.enabled ? name : name + QStringLiteral(" (off)"), &list);
    row->setData(uuidRole, QString::fromStdString(item.uuid));
    if (!selected.isEmpty() && row->data(uuidRole).toString() == selected) list.setCurrentItem(row);
  }
}

}  // namespace

// Popups, tooltips and splash screens are top-level widgets too, so they are left out by type;
// hidden windows do not count either.
bool anyApplicationWindowOpen() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isWindow() || !widget->isVisible()) continue;
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
    return true;
  }
  return false;
}

FallbackModulesWindow::FallbackModulesWindow(zv::SynthModuleManager& manager) : list_(new QListWidget(this)) {
  setWindowTitle(QString::fromLatin1(windowTitleText));
  setObjectName(QStringLiteral("MyModulesWindowController"));
  setCentralWidget(list_);
  resize(420, 360);
  QPointer<FallbackModulesWindow> weak(this);
  manager.output()
      .subscribe([weak](const zv::SynthModuleManager::Output& pair) {
        if (weak) fill(*weak->list_, pair.state);
      })
      .disposed(disposeBag_);
  connect(list_, &QListWidget::currentItemChanged, this, [weak] {
    if (weak) zv::ActionDispatch::sendAction("currentModuleItemChanged:", nullptr, nullptr, weak.data());
  });
}

std::string FallbackModulesWindow::selectedUUID() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->data(uuidRole).toString().toStdString() : std::string();
}

// The window has no parent to delete it; the pointer is null if it was never made or is already
// gone.
FallbackShellWindows::~FallbackShellWindows() { delete window_.data(); }

void FallbackShellWindows::showMyModulesWindow() {
  if (!manager_) return;
  if (!window_) window_ = new FallbackModulesWindow(*manager_);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

std::optional<std::string> FallbackShellWindows::keyModulesWindowSelection() const {
  // No value means the window is not in front; an empty string means it is, with nothing selected.
  if (!window_ || QApplication::activeWindow() != window_.data()) return std::nullopt;
  return window_->selectedUUID();
}

}  // namespace Zorvane
