#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QSize>

#include "ZVCore/UI/Librarian/PreviewController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"


namespace zv {

class AnyZevudedov;
class RxColorManager;
class SynthModule;

inline constexpr const char* overwriteBankTitle = "Overwrite Bank?";
inline constexpr const char* overwriteBankMessage =
    "Do you want to send this bank to the synth? This action will overwrite the saved bank contents on your synth.";
inline constexpr const char* overwriteBackupTitle = "Overwrite Synth Memory?";
inline constexpr const char* overwriteBackupMessage =
    "Click Overwrite to send this backup to the synth. This action will overwrite the contents on your synth.";

/// The window of a bank: a dropped or opened bank replaces the instrument's bank, so it and
/// Send ask first; a bank chosen in the library is previewed, and its Load puts it into the
/// window alone, to be sent with Send; Copy puts the bank's patch names on the clipboard.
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

 protected:
  void writesChanged(bool written) override;

 private:
  /// Holds back the grid's changes while the question is open.
  void askBeforeOverwriting(QMessageBox* question);

  QPointer<BankPreviewController> previewer_;
};

/// The window of a backup: several kinds of the instrument's data sent together, so a
/// replacement and Send ask first; a library backup is previewed, and its Load puts it into
/// the window alone.
class BackupEditorWindowController : public EditorWindowController {
 public:
  explicit BackupEditorWindowController(Options options);
  ~BackupEditorWindowController() override;

  BackupPreviewController& previewer() const { return *previewer_; }
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override;
  void send() override;
  void zevudedovSelected(QObject* sender) override;
  void zevudedovLoading(QObject*) override {}

 protected:
  void writesChanged(bool written) override;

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
