/*
 * Puts banks, backups and full-reference data into their editor windows and passes them on to be
 * sent. Replacing and sending are refused while a write runs; the bank and backup windows then
 * ask, and check again in the answer's callback, because a write may have begun since. Bank
 * changes go to the editor's changeBank under the window's path, the other two kinds to the
 * composite state manager through pushMulti. A library choice passes through zevudedovSelected
 * twice: the browser's call fills the preview, and the preview button's call loads what the
 * preview holds.
 */
#include "ZVCore/UI/Windows/CollectionWindows.h"

#include <QMessageBox>

#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/BankStateManager.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"
#include "ZVCore/UI/RxColorManager.h"

namespace zv {

// ---- Bank window ----

BankEditorWindowController::BankEditorWindowController(Options options)
    : EditorWindowController(std::move(options)), previewer_(new BankPreviewController) {
  previewer_->setParent(this);
}

// This body runs before QObject deletes its children, so the previewer can still be asked for its
// view. The QPointer is null if the previewer went earlier, and a preview that was never loaded
// has no view to delete.
BankEditorWindowController::~BankEditorWindowController() {
  if (previewer_ && previewer_->isViewLoaded()) delete previewer_->view();
}

void BankEditorWindowController::replaceZevudedov(std::shared_ptr<AnyZevudedov> object) {
  if (refusedWhileWritten()) return;
  // The question is answered after this method has returned, when the window may be gone: the
  // QPointer is then null and the callback does nothing. The lambda's copy of the shared_ptr keeps
  // the object alive until then.
  QPointer<BankEditorWindowController> self(this);
  askBeforeOverwriting(presentConfirmAlert(overwriteBankTitle, overwriteBankMessage, [self, object] {
    auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object);
    // A save may have begun writing into the bank while the question was open.
    if (!bank || !self || !self->synthPath() || self->refusedWhileWritten()) return;
    // The path is read when the answer comes, whereas send() keeps the one of the click.
    if (auto* editor = self->synthEditor()) editor->changeBank(*self->synthPath(), BankChange::replace(bank, self->newSend()));
  }));
}

void BankEditorWindowController::send() {
  // The path of the moment of the click is the one sent, whatever happens meanwhile.
  const auto path = synthPath();
  if (!path || refusedWhileWritten()) return;
  QPointer<BankEditorWindowController> self(this);
  askBeforeOverwriting(presentConfirmAlert(overwriteBankTitle, overwriteBankMessage, [self, path = *path] {
    if (!self || self->refusedWhileWritten()) return;
    if (auto* editor = self->synthEditor()) editor->changeBank(path, BankChange::push(self->newSend()));
  }));
}

// Ties a hold on the grid's own sends to the life of the question. Without an editor, a path or a
// bank manager there is nothing to hold, and the question works just the same.
void BankEditorWindowController::askBeforeOverwriting(QMessageBox* question) {
  auto* editor = synthEditor();
  const auto manager = editor && synthPath() ? editor->stateManager<BankStateManager>(*synthPath()) : nullptr;
  if (!question || !manager) return;
  // Until the musician answers, no change of the grid goes out on its own: the answer decides.
  auto hold = std::make_shared<std::shared_ptr<void>>(manager->holdWindowSends());
  // QDialog emits finished for every answer, yes or no, so the hold ends either way. The outer
  // shared_ptr lets this non-mutable lambda reset the inner one, which frees the hold at the
  // answer and not when the dialog is deleted.
  QObject::connect(question, &QDialog::finished, question, [hold](int) { hold->reset(); });
}

// Serves two senders, told apart by the cast: a library browser has an object to preview, and any
// other sender is taken for the preview's Load button.
void BankEditorWindowController::zevudedovSelected(QObject* sender) {
  if (auto* browser = dynamic_cast<ZevudedovBrowser*>(sender)) {
    auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(browser->selectedZevudedov());
    if (!bank) return;
    previewer_->setZevudedov(bank);
    if (synthModule()) {
      // The qualified name selects the colour manager's set; the plain call below is the one that
      // takes a module and a path.
      previewer_->RxColorController::set(std::make_shared<RxColorManager>(synthModule()->truss()));
      if (synthPath()) previewer_->set(synthModule(), *synthPath());
    }
    present(previewer_, *browser);
    // writesChanged tells only of changes, so a preview presented in the middle of a write has to
    // take the current state here.
    if (previewer_->button()) previewer_->button()->setEnabled(!dataBeingWritten());
    return;
  }
  // Load (the preview's button) puts the bank into the window and no further: nothing of the
  // instrument is overwritten, so nothing is asked; Send asks before it sends what the grid shows.
  auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(previewer_->zevudedov());
  auto* editor = synthEditor();
  if (!bank || !editor || !synthPath() || refusedWhileWritten()) return;
  editor->changeBank(*synthPath(), BankChange::replace(bank), false);
  // Its work done, the preview gives the grid it covered back to the bank it loaded.
  if (previewer_->isViewLoaded()) previewer_->view()->hide();
}

// Load is refused during a write, so its button is disabled for as long. The button can be null,
// for instance when there is no previewer any more.
void BankEditorWindowController::writesChanged(bool written) {
  EditorWindowController::writesChanged(written);
  if (previewer_ && previewer_->button()) previewer_->button()->setEnabled(!written);
}

// Reads the bank the editor holds at this path, not the previewed one. It changes nothing, so it
// is allowed during a write too.
void BankEditorWindowController::copy() {
  auto* editor = synthEditor();
  if (!editor || !synthPath()) return;
  if (auto bank = editor->bank(*synthPath())) copyPatchNames(*bank);
}

// Must name the same actions as performAction, which hands whatever it does not know to the base
// class.
bool BankEditorWindowController::respondsToAction(const std::string& action) const {
  return action == "copy:" || EditorWindowController::respondsToAction(action);
}

void BankEditorWindowController::performAction(const std::string& action, QObject* sender) {
  if (action == "copy:") copy();
  else EditorWindowController::performAction(action, sender);
}

// ---- Backup window ----

namespace {

// True only for a multi object whose truss is a BackupTruss. A null object gives false, since
// casting a null pointer yields null; so does a multi object of another truss.
bool isBackup(const std::shared_ptr<AnyZevudedov>& object) {
  auto multi = std::dynamic_pointer_cast<AnyMultiZevudedov>(object);
  return multi && std::dynamic_pointer_cast<const BackupTruss>(multi->multiTruss());
}

// Without a composite state manager the change is dropped silently. Load passes false for
// transmit, the other callers leave it true.
void pushMulti(EditorWindowController& window, MultiSysexChange change, bool transmit = true) {
  if (auto manager = window.compositeStateManager()) manager->input().onNext({std::move(change), transmit});
}

}  // namespace

BackupEditorWindowController::BackupEditorWindowController(Options options)
    : EditorWindowController(std::move(options)), previewer_(new BackupPreviewController) {
  previewer_->setParent(this);
}

BackupEditorWindowController::~BackupEditorWindowController() {
  if (previewer_ && previewer_->isViewLoaded()) delete previewer_->view();
}

void BackupEditorWindowController::replaceZevudedov(std::shared_ptr<AnyZevudedov> object) {
  if (refusedWhileWritten()) return;
  QPointer<BackupEditorWindowController> self(this);
  presentConfirmAlert(overwriteBackupTitle, overwriteBackupMessage, [self, object] {
    auto multi = std::dynamic_pointer_cast<AnyMultiZevudedov>(object);
    if (multi && self && !self->refusedWhileWritten()) pushMulti(*self, MultiSysexChange::replace(multi, self->newSend()));
  });
}

void BackupEditorWindowController::send() {
  if (refusedWhileWritten()) return;
  QPointer<BackupEditorWindowController> self(this);
  presentConfirmAlert(overwriteBackupTitle, overwriteBackupMessage, [self] {
    if (self && !self->refusedWhileWritten()) pushMulti(*self, MultiSysexChange::push(self->newSend()));
  });
}

void BackupEditorWindowController::writesChanged(bool written) {
  EditorWindowController::writesChanged(written);
  if (previewer_ && previewer_->button()) previewer_->button()->setEnabled(!written);
}

void BackupEditorWindowController::zevudedovSelected(QObject* sender) {
  if (auto* browser = dynamic_cast<ZevudedovBrowser*>(sender)) {
    auto object = browser->selectedZevudedov();
    // Anything else chosen leaves the preview as it was.
    if (!isBackup(object)) return;
    previewer_->setZevudedov(std::dynamic_pointer_cast<AnyMultiZevudedov>(object));
    if (synthModule() && synthPath()) {
      previewer_->set(synthModule(), *synthPath());
      previewer_->RxColorController::set(std::make_shared<RxColorManager>(synthModule()->truss()));
    }
    present(previewer_, *browser);
    if (previewer_->button()) previewer_->button()->setEnabled(!dataBeingWritten());
    return;
  }
  // As in the bank window, Load only puts the backup into the window.
  if (!isBackup(previewer_->zevudedov()) || refusedWhileWritten()) return;
  // isBackup has already made this cast, so the result is not null.
  pushMulti(*this, MultiSysexChange::replace(std::dynamic_pointer_cast<AnyMultiZevudedov>(previewer_->zevudedov())), false);
  if (previewer_->isViewLoaded()) previewer_->view()->hide();
}

// ---- Full-reference window ----

void FullRefEditorWindowController::replaceZevudedov(std::shared_ptr<AnyZevudedov> object) {
  // With no question there is no wait in which a write could begin, so one check is enough.
  if (refusedWhileWritten()) return;
  if (auto multi = std::dynamic_pointer_cast<AnyMultiZevudedov>(object)) pushMulti(*this, MultiSysexChange::replace(multi, newSend()));
}

void FullRefEditorWindowController::send() {
  if (!refusedWhileWritten()) pushMulti(*this, MultiSysexChange::push(newSend()));
}

}  // namespace zv
