#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QMessageBox;
class QWindow;

namespace Zorvane {

/// Keeps a second start of the program away from the folders a running copy works on. Each copy
/// holds the module list, every module's state and the preferences in memory and writes them
/// back whole, so two copies on one set of folders undo each other's edits without a word. The
/// first copy holds a lock file in its settings folder and listens for later starts; a later
/// start finds the lock held, asks the first copy to bring its windows to the front, says so and
/// ends before it reads or writes anything of the musician's; a start beside a copy that is
/// ending waits for it, for as long as that copy says so itself, and then runs.
class SingleCopy {
 public:
  struct Options {
    /// The settings folder ("preferences.json" and the window settings). The module list and
    /// the library are where its preferences say: one copy to it is one copy to them, unless
    /// the musician points two settings folders at one library.
    std::filesystem::path folder;
    /// The private folder in which the first copy listens; empty: the user's runtime folder.
    QString socketFolder;
    /// Shows the window of a start that waits off screen too, as a test looks at it; on a screen
    /// it is always shown.
    bool signOffScreen = false;
  };

  enum class Claim {
    /// This copy holds the lock and goes on starting.
    first,
    /// A running copy holds it: this start must end.
    held,
    /// No lock could be made (no settings folder, or one that cannot be written): the program
    /// runs as before, unguarded.
    unguarded,
    /// The musician stopped waiting for a copy's end: this start ends, having changed nothing.
    withdrawn,
  };

  /// The lock file's name in the settings folder.
  static constexpr const char* lockFileName = "Zorvane.lock";

  explicit SingleCopy(Options options);
  ~SingleCopy();
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  /// Takes the lock. A copy that ended without letting go of it (a crash, a kill) holds nothing:
  /// its lock names a process that is gone, and is taken over. A live copy's lock is held however
  /// long it has been held; but a copy of this computer that answers that it is ending is waited
  /// for, for as long as it still answers so, and the lock is taken once it lets go. On the main
  /// thread the wait keeps the event loop going and, after half a second, shows a window that
  /// says so (on a screen), with a button that ends this start instead.
  Claim claim();
  /// The process that holds the lock, after `held`.
  qint64 holder() const { return holder_; }

  /// As the first copy, from its claim on: each later start brings the program's windows to the
  /// front, the one last worked in (given the focus, or a key or mouse pressed in it) on top;
  /// those minimised come back too when every window is; when no window is shown at all,
  /// `showSomeWindow` runs instead. Everything happens on the main thread, in its event loop.
  void listen(std::function<void()> showSomeWindow);
  /// As the first copy, from the moment its end begins (once; later calls change nothing): it
  /// answers at an address of its own, from a thread of its own, that it is ending, until it lets
  /// go of the lock, and stops listening for requests to come forward, so that later starts wait
  /// for it to let go of the lock, and then run, rather than ask forward windows that are closing.
  void ending();
  /// Stops answering later starts, without a word of why: they find the copy unreachable.
  void stopListening();
  /// Lets go of the address and the lock now, as the end of this does.
  void release();

  /// As a later start: asks the first copy to come to the front and waits for its answer, at most
  /// `wait` in all, or until it says it is ending. Answers whether it came.
  bool askForward(std::chrono::milliseconds wait) const;

  /// A later start, after `held`: asks the first copy forward, waiting at most `wait` (long
  /// enough for a copy still starting to come to its event loop), says in one line (and, on a
  /// screen, in a dialog when the first copy did not answer) what happened, and answers the exit
  /// status. When the first copy began to end meanwhile, this start waits for it instead as
  /// `claim` does, and answers nothing once it holds the lock: it goes on as the first copy; or
  /// 0 when the musician stopped waiting.
  std::optional<int> handOver(std::chrono::milliseconds wait = std::chrono::seconds(3));

  /// The address the first copy listens at: the socket folder and a name of the settings folder,
  /// so that copies on other folders listen apart.
  QString serverName() const;
  /// Where a copy that is ending says so, from its end's beginning to its letting go of the lock.
  QString endingServerName() const;
  std::filesystem::path lockFile() const;

  /// What a later start says, after `held`.
  std::string handedOverText() const;
  std::string notAnsweredText() const;
  std::string waitsText() const;

  /// The window of a start that waits for a copy's end, while it waits.
  QMessageBox* waitSign() const { return sign_.get(); }

 private:
  /// Makes the window the one last worked in.
  void workedIn(QWindow* window);
  void bringWindowsForward();
  /// Whether the holder of the lock, a copy of this computer, answers that it is ending.
  bool holderIsEnding() const;
  enum class Waited { tookTheLock, notEnding, withdrawn };
  /// Waits, while the holder answers that it is ending, for it to let go of the lock.
  Waited waitForEndingCopy();
  std::string holderText() const;

  Options options_;
  /// Kept after `held`, unlocked, for a start that waits for the holder's end.
  std::unique_ptr<QLockFile> lock_;
  /// Whether this copy's end has begun.
  bool ending_ = false;
  class EndingAnswer;
  /// Says that this copy is ending, from its end's beginning to its letting go of the lock.
  std::unique_ptr<EndingAnswer> endingAnswer_;
  std::unique_ptr<QMessageBox> sign_;
  qint64 holder_ = 0;
  /// The computer the holder runs on, when it is not this one.
  std::string holderHost_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void()> showSomeWindow_;
  /// The program's windows in the order the musician last worked in them, the latest last.
  std::vector<QPointer<QWindow>> focusOrder_;
  /// The window that has the focus while one of the program's has it; `focused_` is set while
  /// one has, which tells a window gone since (its pointer emptied) from none.
  QPointer<QWindow> focus_;
  bool focused_ = false;
  std::unique_ptr<QObject> focusWatch_;
};

}  // namespace Zorvane
