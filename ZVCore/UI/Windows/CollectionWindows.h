#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QSize>

#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zv {

class AnyZevudedov;
class RxColorManager;
class SynthModule;

/// A library item shown beside the browser before it is loaded: its name, the names it holds
/// and a button that asks the window to load it ("zevudedovSelected:" along the chain).
class ZevudedovPreviewController : public ViewController {
 public:
  const std::shared_ptr<AnyZevudedov>& zevudedov() const { return zevudedov_; }
  void setZevudedov(std::shared_ptr<AnyZevudedov> object);
  void set(std::shared_ptr<SynthModule> module, SynthPath path);
  const std::shared_ptr<SynthModule>& module() const { return module_; }
  const std::optional<SynthPath>& path() const { return path_; }
  void setColorManager(std::shared_ptr<RxColorManager> manager) { colorManager_ = std::move(manager); }
  const std::shared_ptr<RxColorManager>& colorManager() const { return colorManager_; }
  QPushButton* button();
  QListWidget* list();

 protected:
  QWidget* loadView() override;

 private:
  void refresh();

  std::shared_ptr<AnyZevudedov> zevudedov_;
  std::shared_ptr<SynthModule> module_;
  std::optional<SynthPath> path_;
  std::shared_ptr<RxColorManager> colorManager_;
  QPointer<QLabel> title_;
  QPointer<QListWidget> list_;
  QPointer<QPushButton> button_;
};

class BankPreviewController : public ZevudedovPreviewController {};
class BackupPreviewController : public ZevudedovPreviewController {};

inline constexpr const char* overwriteBankTitle = "Overwrite Bank?";
inline constexpr const char* overwriteBankMessage =
    "Do you want to send this bank to the synth? This action will overwrite the saved bank contents on your synth.";
inline constexpr const char* overwriteBackupTitle = "Overwrite Synth Memory?";
inline constexpr const char* overwriteBackupMessage =
    "Click Overwrite to send this backup to the synth. This action will overwrite the contents on your synth.";

/// The window of a bank: a dropped or chosen bank replaces the instrument's bank, so it and
/// Send ask first; a bank chosen in the library is previewed before it is loaded; Copy puts
/// the bank's patch names on the clipboard.
class BankEditorWindowController : public EditorWindowController {
 public:
  explicit BankEditorWindowController(Options options);
  ~BankEditorWindowController() override;

  BankPreviewController& previewer() const { return *previewer_; }
  std::optional<QSize> initialContentSize() const override { return QSize(840, 400); }
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  void send() override;
  void zevudedovSelected(QObject* sender) override;
  void copy();

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;

 private:
  QPointer<BankPreviewController> previewer_;
};

/// The window of a backup: several kinds of the instrument's data sent together, so a
/// replacement and Send ask first, and a library backup is previewed before it is loaded.
class BackupEditorWindowController : public EditorWindowController {
 public:
  explicit BackupEditorWindowController(Options options);
  ~BackupEditorWindowController() override;

  BackupPreviewController& previewer() const { return *previewer_; }
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  void send() override;
  void zevudedovSelected(QObject* sender) override;
  void zevudedovLoading(QObject*) override {}

 private:
  QPointer<BackupPreviewController> previewer_;
};

/// The window of full-reference data (a performance with the patches it names): replaced and
/// sent without asking.
class FullRefEditorWindowController : public EditorWindowController {
 public:
  using EditorWindowController::EditorWindowController;
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  void send() override;
};

}  // namespace zv
