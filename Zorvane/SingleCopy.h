#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QWindow;

namespace Zorvane {

/// Keeps a second start of the program away from the folders a running copy works on. Each copy
/// holds the module list, every module's state and the preferences in memory and writes them
/// back whole, so two copies on one set of folders undo each other's edits without a word. The
/// first copy holds a lock file in its settings folder and listens for later starts; a later
/// start finds the lock held, asks the first copy to bring its windows to the front, says so and
/// ends before it reads or writes anything of the musician's.
class SingleCopy {
 public:
  struct Options {
    /// The settings folder ("preferences.json" and the window settings). The module list and
    /// the library are where its preferences say: one copy to it is one copy to them, unless
    /// the musician points two settings folders at one library.
    std::filesystem::path folder;
    /// The private folder in which the first copy listens; empty: the user's runtime folder.
    QString socketFolder;
    /// How long a later start waits for a copy that is ending (it no longer listens, and still
    /// holds the lock) to let go of the lock.
    std::chrono::milliseconds endingWait = std::chrono::seconds(20);
  };

  enum class Claim {
    /// This copy holds the lock and goes on starting.
    first,
    /// A running copy holds it: this start must end.
    held,
    /// No lock could be made (no settings folder, or one that cannot be written): the program
    /// runs as before, unguarded.
    unguarded,
  };

  /// The lock file's name in the settings folder.
  static constexpr const char* lockFileName = "Zorvane.lock";

  explicit SingleCopy(Options options);
  ~SingleCopy();
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  /// Takes the lock. A copy that ended without letting go of it (a crash, a kill) holds nothing:
  /// its lock names a process that is gone, and is taken over. A live copy's lock is held however
  /// long it has been held; but a copy of this computer that no longer listens is ending (or has
  /// just taken the lock and listens a moment later): the lock is taken once it lets go, within
  /// the ending wait.
  Claim claim();
  /// The process that holds the lock, after `held`.
  qint64 holder() const { return holder_; }

  /// As the first copy, from its claim on: each later start brings the program's windows to the
  /// front, the one last worked in (given the focus, or a key or mouse pressed in it) on top;
  /// those minimised come back too when every window is; when no window is shown at all,
  /// `showSomeWindow` runs instead. Everything happens on the main thread, in its event loop.
  void listen(std::function<void()> showSomeWindow);
  /// As the first copy, once it ends: later starts find nobody listening, and wait for it to let
  /// go of the lock rather than ask it forward.
  void stopListening();
  /// Lets go of the address and the lock now, as the end of this does.
  void release();

  /// As a later start: asks the first copy to come to the front and waits for its answer, at most
  /// `wait` in all. Answers whether it came.
  bool askForward(std::chrono::milliseconds wait) const;

  /// A later start's end: asks the first copy forward, waiting at most `wait` (long enough for a
  /// copy still starting to come to its event loop), says in one line (and, on a screen, in a
  /// dialog when the first copy did not answer) what happened, and answers the exit status.
  int endLaterStart(std::chrono::milliseconds wait = std::chrono::seconds(3));

  /// The address the first copy listens at: the socket folder and a name of the settings folder,
  /// so that copies on other folders listen apart.
  QString serverName() const;
  std::filesystem::path lockFile() const;

  /// What a later start says, after `held`.
  std::string handedOverText() const;
  std::string notAnsweredText() const;

 private:
  /// Makes the window the one last worked in.
  void workedIn(QWindow* window);
  void bringWindowsForward();
  /// Whether a copy takes connections at the address.
  bool listening() const;
  /// Waits, while nobody listens, for the holder to let go of the lock; answers whether this
  /// took it.
  bool waitForEndingCopy();
  std::string holderText() const;

  Options options_;
  std::unique_ptr<QLockFile> lock_;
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
