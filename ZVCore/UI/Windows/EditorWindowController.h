#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"
#include "ZVCore/UI/ModuleNavRequestor.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/Windows/NamedPatchController.h"

class QLineEdit;
class QMenu;
class QMessageBox;
class QMimeData;
class QPushButton;
class QToolBar;

namespace zv {

class AnyZevudedov;
class BankTruss;
class CompositeStateManager;
class EditorShellController;
class InfoItemProvider;
class RxColorManager;
class SynthEditor;
class SysexTruss;
class UndoManager;
class ViewController;
class ZVSegmentedControl;
struct SaveRow;

/// The window's save panel, behind an interface so that tests answer it.
class FilePrompt {
 public:
  struct SaveRequest {
    std::filesystem::path folder;
    std::string proposedName;
    /// Without the dot.
    std::string fileType;
  };
  virtual ~FilePrompt() = default;
  /// Asks for the file to save to, as a sheet on `window`; `done` gets it, or none when the user
  /// cancels. It may answer later.
  virtual void promptSave(QWidget* window, const SaveRequest& request,
                          std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

/// The platform's save dialog, window-modal.
class DialogFilePrompt : public FilePrompt {
 public:
  void promptSave(QWidget* window, const SaveRequest& request,
                  std::function<void(std::optional<std::filesystem::path>)> done) override;
};


/// One item of the editor windows' toolbar template.
struct ToolbarItemTemplate {
  enum class Kind { button, toggles, name, title };
  struct Segment {
    QIcon image;
    std::string toolTip;
  };
  std::string identifier;
  Kind kind = Kind::button;
  std::string label;
  std::string toolTip;
  std::string action;
  std::vector<Segment> segments;
};

/// Title, name, the toggles (browser, keys, MIDI control), fetch, send, init, random and save to
/// the instrument, in that order.
std::vector<ToolbarItemTemplate> editorToolbarTemplate();

/// "<uuid>___<section>___<item>": the key of a window's frame and of its toolbar.
std::string windowIdentifier(const std::string& uuid, const IndexPath& indexPath);

/// One item of a window's toolbar as built from the template.
struct ToolbarItem {
  std::string identifier;
  std::string action;
  QPointer<QWidget> view;
  /// Buttons ask the window whether they may be used.
  std::unique_ptr<ButtonToolbarItem> button;
};

class EditorWindowController;

/// The editor window: hands drags to its controller and has its frame kept when it hides.
class EditorWindow : public QMainWindow {
 public:
  explicit EditorWindow(EditorWindowController& controller);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  /// Takes the window manager's close of a window that only a job waiting to begin holds.
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<EditorWindowController> controller_;
  /// The verdict on the drag in progress, taken once when it enters.
  Qt::DropAction dragVerdict_ = Qt::IgnoreAction;
};

/// The window of one item of a module's sections: a library browser beside the editor of one
/// path, a toolbar to fetch, send, initialise, randomise and save, a name field, drops of
/// stored objects and `.syx` files, undo of the path's edits, and a saved frame per item.
/// The kinds of data (patch, bank, ...) say what a dropped or chosen object does.
class EditorWindowController : public QObject,
                               public ActionResponder,
                               public ToolbarItemValidation,
                               public NamedPatchController,
                               public ZevudedovBrowserResponder {
 public:
  /// The job of a send this window starts now (its Send, a Save to Synth): the window's own,
  /// which its sheet follows and its close ends.
  std::uint64_t newSend();
  /// A job of this window's that the editor has already made (a fetch).
  void own(std::uint64_t job, bool fetch = false);

  /// What the application and the module give a window.
  struct Options {
    Executor& main;
    /// The module list's name of a module entry; none when the list has no such entry.
    std::function<std::optional<std::string>(const std::string& uuid)> moduleName;
    /// Storage location changes (the shared patch manager's in the program); any thread.
    std::optional<Observable<PatchManager::Event>> storageEvents;
    std::shared_ptr<FilePrompt> filePrompt = std::make_shared<DialogFilePrompt>();
    /// The library browser beside the editor; the shell owns it.
    ViewController* browser = nullptr;
    std::vector<ToolbarItemTemplate> toolbarTemplate = editorToolbarTemplate();
    /// The module's page content for a path and section item.
    std::function<ViewController*(const SynthPath&, const IndexPath&)> editorContent;
    /// The toolbar identifiers the module hides for a section item ("keys", "midimap", ...).
    std::function<std::vector<std::string>(const IndexPath&)> filteredToolbarIds;
    /// The module's MIDI-map list for a path, shown in the editor's place in overview mode.
    std::function<ViewController*(const SynthPath&)> midiMapController;
    /// Shows (making it on demand) the module's window of a section item.
    std::function<void(const IndexPath&)> showWindow;
    /// Presents the save-to-instrument sheet for the rows.
    std::function<void(EditorWindowController&, std::vector<SaveRow>)> presentSaveToSynth;
  };

  explicit EditorWindowController(Options options);
  ~EditorWindowController() override;

  EditorWindow* window() const { return window_; }
  EditorShellController* shellController() const;

  /// Binds the window, once.
  virtual void set(std::shared_ptr<SynthModule> module, SynthPath path, IndexPath indexPath);

  std::shared_ptr<SynthModule> module() const override { return module_; }
  const std::shared_ptr<SynthModule>& synthModule() const { return module_; }
  const std::optional<SynthPath>& synthPath() const override { return path_; }
  const std::optional<IndexPath>& indexPath() const override { return indexPath_; }
  QLineEdit* nameTextField() const override;
  Executor& mainExecutor() const override { return options_.main; }
  QPushButton* titleButton() const;
  const std::vector<std::string>& filteredToolbarIds() const { return filteredToolbarIds_; }
  const std::shared_ptr<RxColorManager>& colorManager() const { return colorManager_; }
  /// The library folder of the path's kind of data.
  const std::optional<std::filesystem::path>& url() const { return url_; }
  std::string windowIdentifier() const;

  SynthEditor* synthEditor() const;
  std::shared_ptr<const SysexTruss> truss() const;
  std::shared_ptr<CompositeStateManager> compositeStateManager() const;
  std::shared_ptr<UndoManager> undoManager() const;
  /// The page inside the shell's container.
  ViewController* containedController() const;
  /// Whether the play panel below the page shows.
  bool playToggle() const;
  void setPlayToggle(bool on);

  void updateURL();
  void updateWindowTitle();
  /// The application calls it on the new key window's controller.
  virtual void didBecomeKey();

  // ---- Toolbar ----
  QToolBar* toolbar() const;
  ToolbarItem* toolbarItem(const std::string& identifier) const;
  std::vector<std::string> toolbarItemIdentifiers() const;
  void validateToolbar();
  bool validateToolbarItem(const ButtonToolbarItem& item) override;
  /// Sets the toggles' segments; answers whether the item may be used.
  virtual bool validateToggles(ZVSegmentedControl& toggles);
  void overToggle(QObject* sender) { toggle(sender); }
  void toggle(QObject* sender);
  virtual void toggle(int index, bool on);

  // ---- Actions ----
  void fetch();
  /// The window is closing: a fetch it started that still waits is cancelled, for nothing would
  /// show it any more and it holds every later command of the module behind it; so is a send it
  /// started that still goes, all its parts, as Cancel in its sheet would.
  void windowWillClose();
  virtual void send();
  void initialize();
  void randomize();
  /// Offers the patches to write into the instrument's memory in the save sheet: those the
  /// editor content names, or else the window's patch with the slots that can hold it. Nothing
  /// shows when there is nothing to write.
  void synthSaveClick();
  void saveDocument();
  void undo();
  void redo();
  /// The module's menu, and its item of this window (none when it has none).
  std::unique_ptr<QMenu> moduleMenu(QAction** positionOn = nullptr) const;
  void showModuleMenu(QWidget* sender);
  void moduleNavRequest(QObject* sender);
  void zevudedovSelected(QObject* sender) override;
  void zevudedovSave(QObject* sender) override;

  bool respondsToAction(const std::string& action) const override;
  void performAction(const std::string& action, QObject* sender) override;
  bool validateAction(const std::string& action) const override;
  /// What in the library browser takes a library command (Save to Library, New Folder); null
  /// without a browser or where it takes none.
  ActionResponder* libraryResponder(const std::string& action) const;

  // ---- Drops ----
  /// Copy when the drag carries the truss's data or a file it takes, else none. A file's size is
  /// checked before it is read.
  Qt::DropAction dragOperation(const QMimeData& drag) const;
  /// Replaces the window's data with the dropped object; false when no object could be read.
  bool performDragOperation(const QMimeData& drag);
  virtual void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) = 0;

  // ---- Sheets ----
  /// A warning sheet; `handler` runs only on the first button.
  QMessageBox* presentConfirmAlert(const std::string& title, const std::string& message, std::function<void()> handler,
                                   const std::string& okLabel = "Overwrite", const std::string& cancelLabel = "Cancel");
  /// The sheet shown now, if any.
  QMessageBox* presentedAlert() const;
  /// A preview of a library item beside the browser's chosen row, over the window's content
  /// (below its toolbar) where the screen shows it: as large as a fitting preview asks (the
  /// browser's and the content's height at most, the width beside the row), else narrow and as
  /// tall as the browser. Where the window has no room for it beside the row, it goes beside
  /// the row on the screen, still no higher or lower than the content. While it shows, it
  /// follows the browser's highlight: to the file the keys move it to, or it ends where that row
  /// holds nothing the browser opens.
  void present(ViewController* previewer, ZevudedovBrowser& fromBrowser);
  ViewController* presentedPreviewer() const;
  /// Offers to move a bank file chosen among patches into the banks folder.
  void offerMoveToBanksFolder(const std::filesystem::path& url, std::shared_ptr<const BankTruss> bankTruss);

  /// The size a window whose frame was never saved is opened at, before it takes the size of
  /// what it shows; none: as large as a laptop screen allows.
  virtual std::optional<QSize> initialContentSize() const { return std::nullopt; }
  /// Keeps the window's frame under its identifier; done when it hides or goes.
  void saveFrame() const;
  /// A window first shown without a saved frame takes the size of what its content shows,
  /// within the screen (see `fittedWindowSize`).
  void fitToContent();
  /// A window the musician has not placed yet (no saved frame) stands beside the windows framed
  /// by `shown`, not over them, now and once it takes the size of its content
  /// (`frameClearOf`). A window with a frame of its own stays where it was left.
  void placeClearOf(std::vector<QRect> shown);
  /// The strip above the editor that says what could not be written.
  NoticeBar* noticeBar() const { return noticeBar_; }

  /// Whether a save writes into this window's data now, or waits to (`SynthEditor::writesInto`).
  /// Until it has ended or been canceled the window takes no drop, Load, Open, Send or Fetch of
  /// it, Undo and Redo leave a bank it writes into as it is, and its notice bar says so.
  bool dataBeingWritten() const;
  /// Whether the window may load an object now (a drop, Open): not while its data is written.
  bool takesReplacement() const { return !dataBeingWritten(); }

 protected:
  const Options& options() const { return options_; }
  /// The identifiers of the toolbar's items, in order, from the template.
  virtual std::vector<std::string> toolbarIdentifiers() const;
  /// Builds the toolbar anew from the template under a name.
  void buildToolbar(const std::string& name);
  /// Builds the toolbar again when the items it should have changed (once the data is known).
  void refreshToolbar();
  /// A built item, before it is added; the patch window rebuilds the toggles here.
  virtual void toolbarItemMade(ToolbarItem& item, const ToolbarItemTemplate& from);
  /// Refuses what a save writing into the window's data forbids: answers true, and says why,
  /// while it writes.
  bool refusedWhileWritten();
  /// A save has begun or ended writing into the window's data: what the window offers follows.
  virtual void writesChanged(bool written);
  const ToolbarItemTemplate* templateItem(const std::string& identifier) const;
  DisposeBag disposeBag_;

 private:
  void setupDragDrop();
  void restoreFrame();
  void setNameTextField(QLineEdit* field);
  /// The module's state file cannot be written (a cause), or can again (none).
  void showStateSaveFailure(const std::optional<std::string>& cause);
  std::filesystem::path saveFolder() const;
  /// The editor content as the namer of its own patches to save, if it is one.
  const InfoItemProvider* infoItemProvider() const;
  /// Where a preview of this size goes beside a row (global rectangles), inside `room`.
  QPoint besideRow(const QRect& row, const QSize& size, const QRect& room) const;

  Options options_;
  QPointer<EditorWindow> window_;
  QPointer<EditorShellController> shell_;
  QPointer<NoticeBar> noticeBar_;
  QPointer<QToolBar> toolbar_;
  std::vector<std::unique_ptr<ToolbarItem>> items_;
  QPointer<QLineEdit> nameTextField_;
  QPointer<QPushButton> titleButton_;
  QPointer<QMessageBox> alert_;
  QPointer<ViewController> previewer_;
  /// How many times a preview was presented: a highlight moved to a file that presents none
  /// ends the one shown.
  std::uint64_t presentations_ = 0;
  std::shared_ptr<SynthModule> module_;
  std::optional<SynthPath> path_;
  std::optional<IndexPath> indexPath_;
  std::vector<std::string> filteredToolbarIds_;
  std::shared_ptr<RxColorManager> colorManager_;
  std::optional<std::filesystem::path> url_;
  /// The window opened at the default size, to be fitted to its page when first shown.
  bool fitsOnShow_ = false;
  QSize firstSize_;
  /// The frames of the windows this one, placed by none of its own, keeps clear of.
  std::vector<QRect> clearOf_;
};

}  // namespace zv
