#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"

#include <QWidget>

#include "ZVCore/Modules/SynthModule.h"

namespace zv {

void ModuleEditorWindow::showWindow() {
  if (QWidget* w = window()) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

ModuleWindows::ModuleWindows(Factory factory) : factory_(std::move(factory)) {}

ModuleWindows::~ModuleWindows() = default;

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
  return controller;
}

ModuleEditorWindow* ModuleWindows::controllerOf(const QWidget* window) const {
  if (!window) return nullptr;
  for (const auto& [key, kept] : windows_) {
    if (kept.controller->window() == window) return kept.controller.get();
  }
  return nullptr;
}

void ModuleWindows::retainOnly(const std::set<std::string>& liveUUIDs) {
  std::erase_if(windows_, [&liveUUIDs](const auto& entry) {
    if (liveUUIDs.contains(entry.first.first)) return false;
    if (QWidget* w = entry.second.controller->window()) w->close();
    return true;
  });
}

std::vector<std::string> ModuleWindows::visibleWindowIdentifiers() const {
  std::vector<std::string> out;
  for (const auto& [key, kept] : windows_) {
    if (QWidget* w = kept.controller->window(); w && w->isVisible()) out.push_back(kept.identifier);
  }
  return out;
}

}  // namespace zv
