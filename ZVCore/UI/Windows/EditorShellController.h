#pragma once

#include <QPointer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Editor/SendOutcome.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewController.h"

class QKeyEvent;
class QShortcut;
class QSplitter;
class QWidget;

namespace zv {

class BasicKeysViewController;
class MidiCommViewController;
class PlayAdornedController;
class SynthModule;
using PatchManagerEvent = PatchManager::Event;

/// A browser that finds the module's folder for the path itself (the patch browser).
class ModulePathBrowser {
 public:
  virtual ~ModulePathBrowser() = default;
  virtual void set(std::shared_ptr<SynthModule> module, const SynthPath& path) = 0;
};

/// The content of every editor window: the library browser beside the editor. It follows the
/// module's MIDI commands with a transfer sheet when they take more than a moment, and plays
/// the play panel's keys from the computer keyboard when the user wants that.
///
/// A window's sheet shows the window's own commands only: the sends and fetches it started
/// (its jobs), over it whether or not the musician is in it (a fetch takes their keys and holds
/// the window only once they are there); a fetch of its data that no window started; and a
/// send that no window started (an edit's) where the musician is. What another window sends
/// or fetches meanwhile is that window's to show, and ends, stops or hides nothing here.
class EditorShellController : public ViewController, public ActionResponder {
 public:
  static constexpr std::array<const char*, 11> midiKeys{"a", "s", "d", "f", "g", "h", "j", "k", "l", ";", "'"};
  static constexpr int browserMaxWidth = 300;
  /// The library's width when it is shown and has never been open in this window.
  static constexpr int browserDefaultWidth = 220;
  /// How long the release of a held key waits for a press that would make it a repeat. The
  /// window system sends the two together; a loaded machine hands the press over some
  /// milliseconds later.
  static constexpr std::chrono::milliseconds repeatPairWait{30};
  /// How long a send stopped before its sheet was due may take to stop before the sheet comes
  /// to say that it finishes what is on its way: the stop of a short send shows no sheet.
  static constexpr std::chrono::milliseconds finishingSheetDelay{300};

  /// Status, timers and sheets run on `main`. The browser is owned by the shell when given.
  EditorShellController(Executor& main, ViewController* browser = nullptr);
  ~EditorShellController() override;

  void set(std::shared_ptr<SynthModule> module, std::optional<SynthPath> path);
  const std::shared_ptr<SynthModule>& synthModule() const { return module_; }
  const std::optional<SynthPath>& synthPath() const { return path_; }

  ViewController* browser() const { return browser_; }
  /// Points the browser at the module's folder for the edited kind.
  void configBrowser();
  void addEditorController(ViewController* controller);
  /// What stands in the editor's place: the content's container, or the overview.
  ViewController* editorController() const { return editor_; }
  BasicKeysViewController* keysController() const;
  /// The play container around the page, when the content has one.
  PlayAdornedController* playContainer() const;
  int browserToggleIndex() const { return 0; }
  int playToggleIndex() const { return keysController() ? 1 : -1; }
  /// Shows the library at the width it last had open, or hides it. A library dragged shut by
  /// the split's handle is hidden as well: it takes nothing (no focus, no keys, no command)
  /// until it is shown or dragged open again.
  void showBrowser(bool show);
  bool isBrowserShown() const;
  /// Called whenever the library is shown or hidden, by the toggle or by the split's handle.
  void setBrowserShownChanged(std::function<void()> changed) { browserShownChanged_ = std::move(changed); }
  /// The MIDI map overview in the editor's place; `maker` gives it for the module and path.
  void setMidiMapControllerMaker(std::function<ViewController*()> maker) { midiMapMaker_ = std::move(maker); }
  void showMidiMapOverview(bool show);
  bool isShowingMidiMapOverview() const { return cached_ != nullptr; }

  /// Whether the window is the one the user works in; a sheet shows only there.
  void setIsKeyWindow(std::function<bool()> isKey) { isKey_ = std::move(isKey); }
  /// The transfer sheet or the completion notice over the window, if one is shown.
  QWidget* presented() const { return presented_; }
  MidiCommViewController* transferSheet() const;
  const std::optional<RxMidi::Status>& latestStatus() const { return latestStatus_; }

  /// Follows a status stream as it follows the module editor's (the editor's by default).
  void observeStatus(const Observable<RxMidi::Status>& status);
  /// Points the browser anew whenever the storage location changes; the events may come from
  /// any thread and are taken on the main executor.
  void followStorageEvents(const Observable<PatchManagerEvent>& events);
  /// Shows the transfer sheet of the window's command that runs (a send's only in the key
  /// window), or the failure of this window's fetch that came while the window was not shown.
  void showMidiProgress();
  /// The window closes: its sheet goes now, and nothing of its command is shown again.
  void windowClosing();
  /// Whether the sheet over the window shows only a job of its own that waits to begin: the
  /// window then closes when asked, ending the job before anything of it leaves. A sheet of a
  /// command under way holds the window until it ends or is cancelled.
  bool givesWayToClose() const;
  /// A job the window has started: a send or a fetch whose statuses its sheet follows. One
  /// asked for while another command runs shows its sheet at once, saying what it waits for,
  /// and takes Cancel and Escape until it begins.
  void own(std::uint64_t job, bool fetch = false);
  /// The window's jobs that have not ended.
  std::vector<std::uint64_t> ownJobs() const { return {ownJobs_.begin(), ownJobs_.end()}; }
  /// The account of a send of several objects that this window's Cancel stopped, once the
  /// object on its way has left: what went and what did not. The notice over the window.
  QWidget* cancelNotice() const { return cancelNotice_; }
  /// Keeps the split's sizes in the settings under this name, restoring them now.
  void setAutosaveName(const std::string& name);
  const std::string& autosaveName() const { return autosaveName_; }

  /// The computer keyboard: answers whether the key played a note (and so goes no further).
  bool keyDown(const QKeyEvent& event);
  bool keyUp(const QKeyEvent& event);
  /// Ends every note the computer keyboard holds: the window has lost the keys, and their
  /// releases would go elsewhere.
  void releaseHeldKeys();

  bool respondsToAction(const std::string& action) const override { return action == "changePerfChannel:"; }
  void performAction(const std::string& action, QObject* sender) override;

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;
  /// Takes the computer keyboard's notes at the window, before any control of it, and sees
  /// the window lose the keys.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void midiObservation();
  /// The module has begun to end: what the window shows of its send says that it finishes.
  void moduleFinishing();
  /// Whether the status is of a command this window shows.
  bool concerns(const RxMidi::Status& status);
  void statusArrived(const RxMidi::Status& status);
  /// A status of a command the window shows; `ownJob` when the command is one the window started.
  void follow(const RxMidi::Status& status, bool ownJob);
  /// What the runner runs now that is none of this window's own jobs, and which of them begin or end.
  void noteRunning(const RxMidi::Status& status);
  /// Shows the window's own job that waits behind another command, or ends that showing.
  void updateWaiting();
  /// The text of a job waiting behind `running`.
  std::string waitingText(const RxMidi::Command& running) const;
  void endWaiting();
  /// Escape stops the window's own job, or the fetch of its data, while one is followed or waits.
  void updateEscape();
  /// A dialog of the window's own (a Save to Synth sheet, a question) other than the transfer
  /// sheet and the cancel's account, shown now.
  QWidget* openDialog() const;
  /// A dialog has come over the window, or gone: the transfer sheet stands aside meanwhile.
  void dialogsChanged();
  /// Whether a status is of a command that runs between two parts of the send followed: the
  /// send's sheet neither shows it nor ends with it.
  bool betweenParts(const RxMidi::Status& status);
  /// The next part of the send followed has begun.
  void partStarted(const RxMidi::Status& started, const RxMidi::Command& command);
  void sendEnded(const SendOutcome& outcome);
  /// What of a send of several objects went and what did not, in a line or three; `completed`
  /// when all of it went.
  std::string account(const SendOutcome& outcome, bool& completed) const;
  void commandStarted(const RxMidi::Status& started, const RxMidi::Command& command);
  /// A status of the command followed, for the sheet that shows it.
  void forward(const RxMidi::Status& status);
  /// The command followed has ended.
  void commandEnded();
  void scheduleDismiss();
  void showFetchComplete();
  /// The transfer sheet over the window, empty, in place of what was presented; it holds the
  /// window when `holds`.
  MidiCommViewController* presentSheet(bool holds);
  /// Shows a failed fetch's reason, or a failed send's, in the sheet, which stays until the
  /// musician dismisses it.
  void showFailure(const RxMidi::Status& failure);
  void finalDismiss(bool evenAFailure = false);
  /// The sheet's Cancel: stops the module's command while it is the one this window follows.
  void cancelCommand();
  bool isKeyWindow() const;
  /// Whether the window is on the screen, not minimised: a sheet over it can be read.
  bool isWindowShown() const;
  /// Shows a sheet or notice over the window; it takes the keys, and holds the window when
  /// `holds`, only in the window the musician is in.
  void present(QWidget* dialog, bool holds);
  /// Whether the command is a fetch of this window's data, which its sheet holds the window for.
  bool holdsWindow(const RxMidi::Command& command) const;
  std::optional<int> keyIndex(const QKeyEvent& event) const;
  /// Takes the release of a key that holds a note, ending the note once the release proves
  /// real; answers whether the key held one (or whether the release is one of its repeats).
  bool endHeldKey(const QKeyEvent& event);
  /// Ends the notes of the keys released: the window system will not repeat them now.
  void finishReleases();
  void finishRelease(int index);
  QSplitter* splitter() const;
  /// The split's handle has been moved by the musician.
  void splitMoved();
  /// Keeps the split's sizes under the autosave name.
  void saveSplit() const;
  /// The library has been dragged shut, or open again.
  void setBrowserCollapsed(bool collapsed);
  /// Whether the window's focus is where the musician types text (a name, a value).
  bool typing() const;
  /// The sheet that holds the window (the transfer sheet or another window-modal one), if any.
  QWidget* holdingSheet() const;
  /// The window has become the one with the keys: a sheet that holds it takes them.
  void passActivationToSheet();

  Executor& main_;
  QPointer<ViewController> browser_;
  QPointer<ViewController> editor_;
  QPointer<ViewController> cached_;
  std::shared_ptr<SynthModule> module_;
  std::optional<SynthPath> path_;
  std::function<ViewController*()> midiMapMaker_;
  std::function<bool()> isKey_;
  DisposeBag disposeBag_;
  /// The sheet that is due once the command followed has run a moment.
  Disposable progressTimer_;
  /// That moment has come for the command followed: until then, the window's becoming key or
  /// a dialog's end shows no sheet (a knob's short send would flash one and take the keys).
  bool progressDue_ = false;
  /// The end of the command followed stays shown this long.
  Disposable dismissTimer_;
  std::optional<RxMidi::Status> latestStatus_;
  /// The module's command in progress, and whether it is this window's to show. The runner runs
  /// one command at a time, so every status until the next start is about it: a failure and a
  /// cancel, which name no command, too.
  std::optional<RxMidi::Command> current_;
  bool following_ = false;
  /// The jobs this window started that have not ended.
  std::set<std::uint64_t> ownJobs_;
  /// Those that have not begun either, in the order they were asked for, and whether each is a fetch.
  std::vector<std::pair<std::uint64_t, bool>> pending_;
  /// The command the runner runs now that is not this window's own.
  std::optional<RxMidi::Command> elsewhere_;
  /// The job the sheet shows waiting to begin; 0 for none.
  std::uint64_t waitingJob_ = 0;
  /// Own jobs that were shown waiting: each is shown at once when it begins, as it was in sight.
  std::set<std::uint64_t> waited_;
  /// A job that waits though nothing else runs is given a moment to begin.
  Disposable waitTimer_;
  /// The transfer sheet is hidden while a dialog of the window is open.
  bool standingAside_ = false;
  /// The last part of the send followed ended with more of it to come, and what runs meanwhile
  /// (a knob turned, say) is no part of it.
  bool partsToCome_ = false;
  bool between_ = false;
  /// The send this window's Cancel stopped, whose account is still to come.
  std::uint64_t canceledJob_ = 0;
  /// The send whose failure the window shows, whose account is still to come.
  std::uint64_t failedJob_ = 0;
  QPointer<QWidget> cancelNotice_;
  /// The command followed has been asked to stop.
  bool cancelAsked_ = false;
  /// Escape in the window, while the command followed is this window's fetch.
  QPointer<QShortcut> escape_;
  /// Whether the sheet shown follows that command: the end of the one before stays its time.
  bool sheetFollows_ = false;
  /// Whether the sheet shown is a fetch's, which holds its window while the musician is in it.
  bool sheetHolds_ = false;
  /// The last progress of the command followed, for a sheet that comes after it.
  std::optional<RxMidi::Status> lastProgress_;
  /// This window's fetch failed while the window was not on the screen, or while the sheet
  /// still showed an earlier failure: it is said when the window is next shown.
  std::optional<RxMidi::Status> unreadFailure_;
  QPointer<QWidget> presented_;
  /// The window the musician was in when a sheet or notice came over this one without the keys:
  /// put back over it once the window manager has shown it.
  QPointer<QWidget> inFront_;
  QPointer<QWidget> comingUnder_;
  QPointer<MidiCommViewController> sheet_;
  std::string autosaveName_;
  std::function<void()> browserShownChanged_;
  /// The library has no room left by the split's handle, though not hidden by the toggle.
  bool browserCollapsed_ = false;
  /// The width the library had open before it was last hidden or dragged shut.
  std::optional<int> browserWidth_;
  /// The musician holds the split's handle.
  bool handlePressed_ = false;
  /// The computer keys that hold a note: key index and the key's code. The release ends the
  /// note by its code, whatever modifier it comes with.
  std::map<int, int> heldKeys_;
  /// A held key's release that may yet turn out to be the window system's repeat: a repeat
  /// there can come as a release and a press of the same time, told from a real one only by
  /// the press that follows it.
  struct PendingRelease {
    std::uint64_t timestamp = 0;
    Disposable timer;
  };
  /// By key index.
  std::map<int, PendingRelease> pendingReleases_;
};

}  // namespace zv
