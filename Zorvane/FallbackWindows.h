#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>

#include "ZVCore/Kernel/Disposable.h"
#include "Zorvane/ShellWindows.h"

class QListWidget;

namespace Zorvane {

/// A plain modules window: the user's modules by name, in list order, a disabled one marked as
/// such. Selecting one makes it the current module of the menus.
class FallbackModulesWindow : public QMainWindow {
 public:
  static constexpr const char* windowTitleText = "My Modules";

  explicit FallbackModulesWindow(zv::SynthModuleManager& manager);
  /// The uuid of the selected module, "" when none.
  std::string selectedUUID() const;
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
  zv::DisposeBag disposeBag_;
};

/// The application's windows while the full modules window and editor windows are not part of
/// the program: the plain modules window above, no editor windows.
class FallbackShellWindows final : public ShellWindows {
 public:
  FallbackShellWindows() = default;
  ~FallbackShellWindows() override;

  void setModuleManager(zv::SynthModuleManager* manager) override { manager_ = manager; }
  zv::SynthModuleManager* moduleManager() const override { return manager_; }
  void showMyModulesWindow() override;
  bool anyWindowOpen() const override { return anyApplicationWindowOpen(); }
  ShellEditorWindow* keyEditorWindow() const override { return nullptr; }
  std::optional<std::string> keyModulesWindowSelection() const override;
  /// There are no editor windows to open.
  void showModuleWindow(const std::shared_ptr<zv::SynthModule>&, const std::vector<int>&) override {}

  FallbackModulesWindow* modulesWindow() const { return window_.data(); }

 private:
  zv::SynthModuleManager* manager_ = nullptr;
  QPointer<FallbackModulesWindow> window_;
};

}  // namespace Zorvane
