#include "Zorvane/SingleCopy.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <future>
#include <utility>

#include "ZVAPI/Vocabulary/Console.h"

namespace Zorvane {

namespace {

// What a later start asks, and what the first copy answers once its windows have come forward.
constexpr char forwardRequest[] = "forward\n";
constexpr char forwardAnswer[] = "done";
// A copy names itself in its lock file at once after making it.
constexpr qint64 unreadLockSeconds = 10;
// What a copy that is ending answers whoever reaches it at its ending address: its process, as
// its lock names it, so that a start tells the holder's answer from one of a copy gone since.
QByteArray endingAnswerText(qint64 pid) { return "ending " + QByteArray::number(pid) + "\n"; }
// The ending copy's answer comes from a thread that does nothing else.
constexpr std::chrono::milliseconds endingAnswerTime(1000);
// How long a start waits, once the holder has said that it is ending, before it says that it
// waits: an end that is over by then needs no word.
constexpr std::chrono::milliseconds sayWaitingAfter(500);

QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

// A window the musician works in comes forward; a menu, a tool tip or a splash does not.
bool comesForward(const QWidget* window) {
  const Qt::WindowType type = window->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// Whether what this start says has a screen to be seen on; started from a desktop's menu, its
// printed lines have nobody to read them.
bool onADisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

bool onTheMainThread() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool onScreen(const QWindow* window) {
  return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized) && window->isExposed();
}

// A key that only changes what the next one means: held for a shortcut, it is no typing yet.
bool modifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
  }
}

// Tells of every key or mouse press in a window the musician works in.
class PressWatch : public QObject {
 public:
  explicit PressWatch(std::function<void(QWindow*)> pressed) : pressed_(std::move(pressed)) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress) return false;
    // Each press reaches the window first and then the widget it is for, which tells a press on
    // the menu bar.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || qobject_cast<QMenuBar*>(widget)) return false;
    if (type == QEvent::KeyPress && modifierKey(static_cast<QKeyEvent*>(event)->key())) return false;
    QWidget* window = widget->window();
    if (comesForward(window) && window->windowHandle()) pressed_(window->windowHandle());
    return false;
  }

 private:
  std::function<void(QWindow*)> pressed_;
};

}  // namespace

/// Answers every start that reaches the ending address that this copy is ending, from a thread
/// of its own: the end goes on after the event loop has stopped (the musician's data written,
/// the MIDI system closed), and a start must be told for as long as it lasts. Only a live copy
/// answers, and only at its own settings folder's address, so a lock or a word left by a copy
/// gone since, whatever process number it names, never holds a start.
class SingleCopy::EndingAnswer {
 public:
  /// Listens before it answers; empty, with the cause, when it cannot.
  static std::unique_ptr<EndingAnswer> start(const QString& name, QString& error) {
    std::unique_ptr<EndingAnswer> answer(new EndingAnswer);
    // Held by the thread as well: its word may still be on its way out when this goes on.
    auto listening = std::make_shared<std::promise<QString>>();
    auto listened = listening->get_future();
    answer->thread_.reset(QThread::create([name, listening, stop = &answer->stop_] {
      QLocalServer server;
      server.setSocketOptions(QLocalServer::UserAccessOption);
      // This copy holds the lock, so what is left at the address is a copy's that ended without
      // closing it.
      QLocalServer::removeServer(name);
      if (!server.listen(name)) {
        listening->set_value(server.errorString());
        return;
      }
      listening->set_value(QString());
      const QByteArray text = endingAnswerText(QCoreApplication::applicationPid());
      while (!stop->load()) {
        if (!server.waitForNewConnection(50)) continue;
        while (QLocalSocket* socket = server.nextPendingConnection()) {
          socket->write(text);
          socket->waitForBytesWritten(static_cast<int>(endingAnswerTime.count()));
          delete socket;
        }
      }
    }));
    answer->thread_->start();
    error = listened.get();
    if (!error.isEmpty()) return nullptr;
    return answer;
  }

  ~EndingAnswer() {
    stop_ = true;
    thread_->wait();
  }

 private:
  EndingAnswer() = default;
  std::atomic<bool> stop_{false};
  std::unique_ptr<QThread> thread_;
};

SingleCopy::SingleCopy(Options options) : options_(std::move(options)) {}

SingleCopy::~SingleCopy() { release(); }

void SingleCopy::release() {
  // The address goes before the lock: a start that finds the lock free never finds a copy
  // listening that is on its way out. The answer that this is ending goes after it: a start
  // that has been told so takes the lock the moment it is free, and one that finds the lock
  // held and nobody saying so takes this for a copy that runs.
  stopListening();
  lock_.reset();
  endingAnswer_.reset();
}

void SingleCopy::ending() {
  if (ending_ || !lock_ || !lock_->isLocked()) {
    stopListening();
    return;
  }
  ending_ = true;
  // Answered before the address goes: a start that finds nobody there to ask forward is told
  // that this is ending already.
  QString error;
  endingAnswer_ = EndingAnswer::start(endingServerName(), error);
  if (!endingAnswer_) {
    zv::print("Cannot listen at " + endingServerName().toStdString() + " (" + error.toStdString() +
              "): a start of Zorvane during this one's end says that it did not answer");
  }
  stopListening();
}

void SingleCopy::stopListening() {
  server_.reset();
  focusWatch_.reset();
}

std::filesystem::path SingleCopy::lockFile() const { return options_.folder / lockFileName; }

bool SingleCopy::holderIsEnding() const {
  // A copy on another computer is never waited for: its end is that computer's business.
  if (holder_ <= 0 || !holderHost_.empty()) return false;
  const QDeadlineTimer deadline(endingAnswerTime);
  QLocalSocket socket;
  // Nobody there (no such address, or nobody listening at it) is told at once.
  socket.connectToServer(endingServerName());
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return false;
  while (!socket.canReadLine()) {
    if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
  }
  // The answer of a copy that let go of the lock and is on its way out names another process.
  return socket.readLine(64) == endingAnswerText(holder_);
}

SingleCopy::Claim SingleCopy::claim() {
  if (options_.folder.empty()) {
    zv::print("No settings folder: a second start of Zorvane is not kept away from this one's files");
    return Claim::unguarded;
  }
  // Only a first start on new folders makes the folder; a later start finds it there.
  QDir().mkpath(qtPath(options_.folder));
  lock_ = std::make_unique<QLockFile>(qtPath(lockFile()));
  // A live copy's lock is never old enough to take: a copy runs for days.
  lock_->setStaleLockTime(0);
  // A copy that is ending lets go of the lock to whichever start takes it first: a start that
  // waited for it and lost finds the winner holding it, and asks that one forward.
  for (;;) {
    if (lock_->tryLock(0)) return Claim::first;
    if (lock_->error() != QLockFile::LockFailedError) break;
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_->getLockInfo(&pid, &host, &application)) {
      if (QFileInfo(qtPath(lockFile())).lastModified().secsTo(QDateTime::currentDateTime()) > unreadLockSeconds &&
          lock_->removeStaleLockFile() && lock_->tryLock(0)) {
        // A lock that names nobody long after it was made is a copy's that ended before it
        // could write its name (a power cut leaves the file empty); one that a live copy holds
        // open cannot be removed.
        return Claim::first;
      }
      return Claim::held;
    }
    holder_ = pid;
    holderHost_.clear();
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) holderHost_ = host.toStdString();
    if (!holderIsEnding()) return Claim::held;
    switch (waitForEndingCopy()) {
      case Waited::tookTheLock: return Claim::first;
      case Waited::withdrawn: return Claim::withdrawn;
      // It let go of the lock and another start took it, or it ended without a word; the lock
      // says which.
      case Waited::notEnding: break;
    }
  }
  zv::print("Cannot make the lock file " + lockFile().string() +
            ": a second start of Zorvane with these settings is not kept away from this one's files");
  lock_.reset();
  return Claim::unguarded;
}

QString SingleCopy::serverName() const {
  QString folder = options_.socketFolder;
  // Private to the user: another user's process can neither reach this copy nor stand in for it.
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  // The folder as the file system has it: one folder named two ways is still one.
  const QString settings = qtPath(options_.folder);
  const QString canonical = QDir(settings).canonicalPath();
  const QByteArray key = QFile::encodeName(canonical.isEmpty() ? QDir(settings).absolutePath() : canonical);
  const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
  return folder + QStringLiteral("/zorvane-") + QString::fromLatin1(digest);
}

QString SingleCopy::endingServerName() const { return serverName() + QStringLiteral("-ending"); }

void SingleCopy::listen(std::function<void()> showSomeWindow) {
  showSomeWindow_ = std::move(showSomeWindow);
  // Work in a window is a focus the musician gives it (a click, a window chosen from the keyboard
  // or a menu, one just opened) and a key or mouse press in it. A focus that comes straight from
  // a window of the program's that has just gone off the screen is the window manager's passing
  // it on: counted, Ctrl+M pressed three times from the front would stack the windows in reverse
  // on their way back. The press that gives a command is no work in the window it lands in
  // either: Qt takes a shortcut before it is a key press, and the modifier pressed before it and
  // a press on the menu bar are left out here.
  focusWatch_ = std::make_unique<PressWatch>([this](QWindow* window) { workedIn(window); });
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, focusWatch_.get(), [this](QWindow* window) {
    const bool passedOn = focused_ && (!focus_ || !onScreen(focus_));
    focus_ = window;
    // The program loses the focus to another one: a focus it gets back later is given to it.
    focused_ = window != nullptr;
    if (window && !passedOn) workedIn(window);
  });

  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = serverName();
  // This copy holds the lock, so what is left at the address is a copy's that ended without
  // closing it.
  QLocalServer::removeServer(name);
  if (!server_->listen(name)) {
    zv::print("Cannot listen at " + name.toStdString() + " (" + server_->errorString().toStdString() +
              "): a later start of Zorvane cannot bring this one's windows to the front");
    server_.reset();
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
          // A request is one short line; anything longer is not one.
          if (socket->bytesAvailable() > 64) socket->abort();
          return;
        }
        if (socket->readLine(64) == forwardRequest) {
          bringWindowsForward();
          socket->write(forwardAnswer);
          socket->write("\n");
          socket->flush();
        }
        socket->disconnectFromServer();
      });
    }
  });
}

void SingleCopy::workedIn(QWindow* window) {
  std::erase_if(focusOrder_, [window](const QPointer<QWindow>& seen) { return !seen || seen == window; });
  focusOrder_.emplace_back(window);
}

void SingleCopy::bringWindowsForward() {
  zv::print("Zorvane was started again with these settings: its windows come to the front");
  std::vector<QWidget*> shown;
  std::vector<QWidget*> minimised;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !comesForward(window)) continue;
    (window->isMinimized() ? minimised : shown).push_back(window);
  }
  // Those never worked in first, then in the order the musician last worked in them.
  const auto rank = [this](QWidget* window) {
    const auto at = std::find(focusOrder_.begin(), focusOrder_.end(), window->windowHandle());
    return at == focusOrder_.end() ? -1 : static_cast<int>(at - focusOrder_.begin());
  };
  const auto earlier = [&rank](QWidget* a, QWidget* b) { return rank(a) < rank(b); };
  std::stable_sort(shown.begin(), shown.end(), earlier);
  std::stable_sort(minimised.begin(), minimised.end(), earlier);
  if (!shown.empty()) {
    for (QWidget* window : shown) window->raise();
    shown.back()->activateWindow();
  } else if (!minimised.empty()) {
    // Every window is put away: they all come back as they stood, the one last worked in on
    // top, as the program was when the musician left it.
    for (QWidget* window : minimised) {
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->show();
      window->raise();
    }
    minimised.back()->activateWindow();
  } else if (showSomeWindow_) {
    showSomeWindow_();
  }
}

SingleCopy::Waited SingleCopy::waitForEndingCopy() {
  // No time limit: the copy's end waits for the object on its way, which may take minutes at a
  // slow port and fails by itself when the port stops taking bytes, and a copy that dies
  // meanwhile stops answering and lets go of the lock as it goes. Its windows say what it waits
  // for; this start's window says that it waits.
  const bool mainThread = onTheMainThread();
  const QDeadlineTimer sayAfter(sayWaitingAfter);
  bool said = false;
  bool withdrawn = false;
  const auto over = [this](Waited waited) {
    sign_.reset();
    return waited;
  };
  while (holderIsEnding()) {
    // Whether the holder has let go of the lock (or ended without), looked at every tenth of a
    // second meanwhile; on the main thread its window is drawn and answered in that time.
    if (!mainThread) {
      if (lock_->tryLock(100)) return over(Waited::tookTheLock);
    } else {
      if (lock_->tryLock(0)) return over(Waited::tookTheLock);
      // Events handled as they come, not a loop of its own: an application asked to quit
      // before its loop ran ends every loop at once.
      QTimer pause;
      pause.setSingleShot(true);
      pause.start(100);
      while (pause.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (withdrawn) {
      zv::print("This start of Zorvane does not wait for the copy that is ending, and ends having changed nothing.");
      return over(Waited::withdrawn);
    }
    if (!said && sayAfter.hasExpired()) {
      said = true;
      zv::print(waitsText());
      if (mainThread && (onADisplay() || options_.signOffScreen)) {
        sign_ = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Zorvane"),
                                              QStringLiteral("Zorvane is ending with these settings."), QMessageBox::NoButton);
        sign_->setInformativeText(QString::fromStdString(options_.folder.string() + " is in use by a copy that is ending" + holderText() +
                                                         ". This start waits for it, and runs once it has ended."));
        sign_->addButton(QStringLiteral("Don't Wait"), QMessageBox::RejectRole);
        sign_->setWindowModality(Qt::NonModal);
        // The window manager's close is the button's.
        QObject::connect(sign_.get(), &QMessageBox::finished, sign_.get(), [&withdrawn] { withdrawn = true; });
        sign_->show();
      }
    }
  }
  // Its answer goes after its lock: the lock is free now, or another start took it.
  return over(lock_->tryLock(0) ? Waited::tookTheLock : Waited::notEnding);
}

bool SingleCopy::askForward(std::chrono::milliseconds wait) const {
  const QDeadlineTimer deadline(wait);
  const QString name = serverName();
  QLocalSocket socket;
  // A copy that has just taken the lock listens a moment later.
  for (;;) {
    socket.connectToServer(name);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
    if (deadline.hasExpired() || holderIsEnding()) return false;
    QThread::msleep(50);
  }
  socket.write(forwardRequest);
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
  while (!socket.canReadLine()) {
    if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
  }
  return socket.readLine(64).trimmed() == forwardAnswer;
}

std::string SingleCopy::holderText() const {
  if (holder_ <= 0) return "";
  return " (process " + std::to_string(holder_) + (holderHost_.empty() ? "" : " on the computer " + holderHost_) + ")";
}

std::string SingleCopy::waitsText() const {
  return "Zorvane is ending with the settings in " + options_.folder.string() + holderText() + ": this start waits for it";
}

std::string SingleCopy::handedOverText() const {
  return "Zorvane is already running with the settings in " + options_.folder.string() + holderText() +
         ": its windows come to the front, and this start ends.";
}

std::string SingleCopy::notAnsweredText() const {
  return "Zorvane is already running with the settings in " + options_.folder.string() + holderText() +
         " and did not answer: this start ends and changes nothing.";
}

std::optional<int> SingleCopy::handOver(std::chrono::milliseconds wait) {
  bool cameForward = askForward(wait);
  // It began to end between this start's look at the lock and its question (which its end left
  // unanswered).
  if (!cameForward && holderIsEnding()) {
    switch (claim()) {
      case Claim::first: return std::nullopt;
      case Claim::withdrawn: return 0;
      case Claim::held:
      case Claim::unguarded: break;
    }
    cameForward = askForward(wait);
  }
  const std::string line = cameForward ? handedOverText() : notAnsweredText();
  zv::print(line);
  if (!cameForward && onADisplay()) {
    // Started from the desktop, the line has nobody to read it.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zorvane"), QStringLiteral("Zorvane is already running with these settings."),
                    QMessageBox::Ok);
    box.setInformativeText(QString::fromStdString(options_.folder.string() + " is in use" + holderText() +
                                                  ", and that copy did not answer. This start ends and changes nothing."));
    box.exec();
  }
  return cameForward ? 0 : 1;
}

}  // namespace Zorvane
