#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Kernel/Disposable.h"

class QWidget;

namespace zv {
class Executor;
class SynthModule;
}  // namespace zv

namespace Zorvane {

/// While a quit waits for what is on its way to the instruments: every window says, in its notice
/// bar, whose send the quit waits for and how far it is, and the modules window comes back
/// whenever no window of the program is shown. A whole bank at a low pace takes minutes; a program that waits with
/// nothing on the screen looks gone, or hung, and a second start would bring forward a window
/// that says nothing. A module with nothing on its way is not named.
class QuitWaitNotice : public QObject {
 public:
  static constexpr const char* topic = "quit";
  static constexpr const char* leadText = "Zorvane quits once what is on its way to your instruments has left.";

  struct Module {
    std::shared_ptr<zv::SynthModule> module;
    /// As the module list calls it.
    std::string name;
  };
  struct Options {
    zv::Executor& main;
    std::vector<Module> modules;
    /// The modules window, once made; null before.
    std::function<QWidget*()> modulesWindow;
    std::function<void()> showModulesWindow;
    std::function<bool()> anyWindowShown;
  };

  explicit QuitWaitNotice(Options options);
  ~QuitWaitNotice() override;
  QuitWaitNotice(const QuitWaitNotice&) = delete;
  QuitWaitNotice& operator=(const QuitWaitNotice&) = delete;

  /// The module of the uuid has ended: nothing of it is on its way any more.
  void ended(const std::string& uuid);
  /// What the notice says now; empty while nothing is on its way.
  std::string text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// A module's send on its way, if any.
  struct Send {
    std::string uuid;
    std::string name;
    bool onItsWay = false;
    std::uint64_t job = 0;
    std::optional<zv::RxMidi::Progress> progress;
    void clear() {
      onItsWay = false;
      job = 0;
      progress.reset();
    }
  };
  void follow(std::size_t index, const zv::RxMidi::Status& status);
  /// What the notice says has changed: said now, or once the last saying has been read.
  void changed();
  void update();
  void updateSoon();
  void sayIn(QWidget* window) const;
  void clearEverywhere() const;

  zv::Executor& main_;
  std::function<QWidget*()> modulesWindow_;
  std::function<void()> showModulesWindow_;
  std::function<bool()> anyWindowShown_;
  std::vector<Send> sends_;
  /// What the windows say now.
  std::string said_;
  bool updatePending_ = false;
  bool throttled_ = false;
  bool changedMeanwhile_ = false;
  zv::Disposable throttle_;
  zv::DisposeBag disposeBag_;
};

}  // namespace Zorvane
