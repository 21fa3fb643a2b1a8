#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zv {

class SynthEditor;
class ZVLabel;

/// The sheet that follows a running MIDI command of an editor: one line of status, a bar and
/// a cancel button. Whoever presents it also dismisses it.
///
/// A fetch that fails with a reason leaves the sheet saying so below the status line, for as
/// long as the musician needs to read it: the sheet stops following the editor, and its button
/// becomes "OK", which dismisses it.
class MidiCommViewController : public QWidget {
 public:
  explicit MidiCommViewController(QWidget* parent = nullptr);
  ~MidiCommViewController() override;

  /// Follows the editor's status, delivered on `main`; none stops following.
  void setSynthEditor(const std::shared_ptr<SynthEditor>& editor, Executor& main);
  /// The same from any status stream; `cancel` is what the button does.
  void setStatusSource(std::optional<Observable<RxMidi::Status>> status, std::function<void()> cancel, Executor& main);

  /// What the button does once a failure is shown: the presenter's dismissal.
  void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
  /// Whether a failure that comes now is one this sheet keeps until it is dismissed; without
  /// it, every failure with a reason is. A sheet over another window than the failed fetch's
  /// lets the failure go, as it lets every end go, and follows the next command.
  void setKeepsFailure(std::function<bool()> keeps) { keepsFailure_ = std::move(keeps); }
  /// Shows one status as if the editor had reported it.
  void showStatus(const RxMidi::Status& status);

  /// Cancel while a command runs; OK once a failure is shown.
  void cancel();
  void updateStatusView();
  /// Whether the sheet shows a failure with its reason.
  bool holdsFailure() const;

  ZVLabel* statusLabel() const { return statusLabel_; }
  /// The reason of a failure, under the status line; hidden otherwise.
  QLabel* detailLabel() const { return detailLabel_; }
  /// The bar, 0 to 100.
  double progress() const { return progress_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  const std::optional<RxMidi::Status>& latestStatus() const { return latestStatus_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setProgress(double percent);

  ZVLabel* statusLabel_;
  QLabel* detailLabel_;
  QProgressBar* progressView_;
  QPushButton* cancelButton_;
  double progress_ = 0;
  Disposable statusSubscription_;
  std::function<void()> cancel_;
  std::function<void()> dismiss_;
  std::function<bool()> keepsFailure_;
  bool keptFailure_ = false;
  std::optional<RxMidi::Status> latestStatus_;
};

}  // namespace zv
