#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/WindowPlacement.h"

namespace zv {
namespace {

/// Hands the keys back to a window once the sheet over it, which had them, has gone: the window
/// manager may give them to the window shown meanwhile, next in its line. The first window given
/// the keys after the sheet, when it is that one, gives them back.
class KeysBack : public QObject {
 public:
  KeysBack(QWidget* sheet, QWidget* owner, QWidget* shown) : QObject(owner), sheet_(sheet), owner_(owner), shown_(shown) {
    sheet->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != sheet_.data() || event->type() != QEvent::Hide) return false;
    sheet_->removeEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      if (!now) return;
      if (shown_ && owner_ && now == shown_->windowHandle() && owner_->isVisible()) owner_->activateWindow();
      deleteLater();
    });
    return false;
  }

 private:
  QPointer<QWidget> sheet_;
  QPointer<QWidget> owner_;
  QPointer<QWidget> shown_;
};

}  // namespace

void ModuleEditorWindow::showWindow() { showWindowInFront(window()); }

ModuleWindows::ModuleWindows(Factory factory) : factory_(std::move(factory)) {}

ModuleWindows::~ModuleWindows() {
  *anchor_ = nullptr;
  for (auto& [uuid, subscription] : rebuilds_) subscription.dispose();
}

ModuleEditorWindow* ModuleWindows::windowController(const std::shared_ptr<SynthModule>& module, const IndexPath& indexPath) {
  if (!module) return nullptr;
  const auto path = module->moduleTruss()->synthPath(indexPath);
  if (!path || !module->truss(*path)) return nullptr;
  const auto key = std::make_pair(module->uuid(), *path);
  if (auto it = windows_.find(key); it != windows_.end()) return it->second.controller.get();
  if (!factory_) return nullptr;
  auto made = factory_(module, *path, indexPath);
  if (!made) return nullptr;
  const std::string identifier = windowIdentifier(module->uuid(), indexPath);
  if (QWidget* w = made->window()) w->setObjectName(QString::fromStdString(identifier));
  auto* controller = made.get();
  windows_.emplace(key, Kept{std::move(made), identifier});
  followRebuilds(module);
  // Opened from another of the module's windows (a part's tile, a Type click that swaps the
  // part's window), it would otherwise open over them where the next click is meant to land.
  std::vector<QRect> shown;
  const QWidget* active = QApplication::activeWindow();
  for (const auto& [other, kept] : windows_) {
    QWidget* w = other.first == module->uuid() && kept.controller.get() != controller ? kept.controller->window() : nullptr;
    if (!w || !w->isVisible()) continue;
    if (w == active) shown.insert(shown.begin(), w->frameGeometry());
    else shown.push_back(w->frameGeometry());
  }
  controller->placeClearOf(std::move(shown));
  return controller;
}

ModuleEditorWindow* ModuleWindows::controllerOf(const QWidget* window) const {
  if (!window) return nullptr;
  for (const auto& [key, kept] : windows_) {
    if (kept.controller->window() == window) return kept.controller.get();
  }
  return nullptr;
}

ModuleEditorWindow* ModuleWindows::controllerOwning(const QWidget* window) const {
  for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    if (ModuleEditorWindow* controller = controllerOf(w)) return controller;
  }
  return nullptr;
}

void ModuleWindows::retainOnly(const std::set<std::string>& liveUUIDs) {
  for (auto it = rebuilds_.begin(); it != rebuilds_.end();) {
    if (liveUUIDs.contains(it->first)) {
      ++it;
      continue;
    }
    it->second.dispose();
    it = rebuilds_.erase(it);
  }
  std::erase_if(windows_, [&liveUUIDs](const auto& entry) {
    if (liveUUIDs.contains(entry.first.first)) return false;
    if (QWidget* w = entry.second.controller->window()) w->close();
    return true;
  });
}

void ModuleWindows::followRebuilds(const std::shared_ptr<SynthModule>& module) {
  if (rebuilds_.contains(module->uuid())) return;
  std::weak_ptr<SynthModule> weak = module;
  std::weak_ptr<ModuleWindows*> anchor = anchor_;
  rebuilds_[module->uuid()] = module->invalidatedWindows().subscribe([anchor, weak](const SynthPath& path) {
    auto self = anchor.lock();
    auto m = weak.lock();
    if (self && *self && m) (*self)->reinitWindowController(m, path);
  });
}

void ModuleWindows::dropForgotten() {
  std::erase_if(forgotten_, [](const Kept& kept) {
    QWidget* w = kept.controller->window();
    return !w || !w->isVisible();
  });
}

void ModuleWindows::didReceiveMemoryWarning() {
  for (auto& [key, kept] : windows_) forgotten_.push_back(std::move(kept));
  windows_.clear();
  dropForgotten();
}

void ModuleWindows::reinitWindowController(const std::shared_ptr<SynthModule>& module, const SynthPath& path) {
  if (!module) return;
  auto it = windows_.find(std::make_pair(module->uuid(), path));
  if (it == windows_.end()) return;
  QWidget* old = it->second.controller->window();
  const bool visible = old && old->isVisible();
  // Where the musician left it, to the pixel: its saved frame would be brought within the screen.
  const QRect frame = old ? old->frameGeometry() : QRect();
  const QMargins margins = frameMarginsOf(old, nullptr);
  const bool hadKeys = old && old->isActiveWindow();
  const bool minimised = old && old->isMinimized();
  // A name being typed there ends now, while the window still edits what it was typed for.
  if (QWidget* typing = old ? old->focusWidget() : nullptr) typing->clearFocus();
  if (old) old->close();
  windows_.erase(it);
  dropForgotten();
  if (!visible) return;
  QPointer<QWidget> key = QApplication::activeWindow();
  const auto indexPath = module->moduleTruss()->indexPath(path);
  if (!indexPath) return;
  ModuleEditorWindow* rebuilt = windowController(module, *indexPath);
  QWidget* shown = rebuilt ? rebuilt->window() : nullptr;
  if (!shown) return;
  takeFrame(shown, frame, margins);
  if (hadKeys) {
    rebuilt->showWindow();
    return;
  }
  // The window the musician works in (a Type click, an undo there) keeps the keys and stays in
  // front: the rebuilt one is not raised and not made active, so that the window manager puts
  // it under the one with the keys, as the old one was.
  shown->setAttribute(Qt::WA_ShowWithoutActivating);
  if (minimised) shown->showMinimized();
  else shown->show();
  shown->setAttribute(Qt::WA_ShowWithoutActivating, false);
  if (!key || key == shown) return;
  // Where the window system makes every window it shows the active one.
  key->activateWindow();
  // A sheet (a fetch's, a save's) has the keys: once it goes, its window has them again.
  QWidget* owner = key->parentWidget() ? key->parentWidget()->window() : nullptr;
  if (owner && owner != shown) new KeysBack(key, owner, shown);
}

std::vector<std::string> ModuleWindows::visibleWindowIdentifiers() const {
  std::vector<std::string> out;
  for (const auto& [key, kept] : windows_) {
    if (QWidget* w = kept.controller->window(); w && w->isVisible()) out.push_back(kept.identifier);
  }
  return out;
}

}  // namespace zv
