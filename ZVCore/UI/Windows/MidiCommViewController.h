#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"

class QProgressBar;
class QPushButton;

namespace zv {

class SynthEditor;
class ZVLabel;

/// The sheet that follows a running MIDI command of an editor: one line of status, a bar and
/// a cancel button. Whoever presents it also dismisses it.
class MidiCommViewController : public QWidget {
 public:
  explicit MidiCommViewController(QWidget* parent = nullptr);
  ~MidiCommViewController() override;

  /// Follows the editor's status, delivered on `main`; none stops following.
  void setSynthEditor(const std::shared_ptr<SynthEditor>& editor, Executor& main);
  /// The same from any status stream; `cancel` is what the button does.
  void setStatusSource(std::optional<Observable<RxMidi::Status>> status, std::function<void()> cancel, Executor& main);

  void cancel();
  void updateStatusView();

  ZVLabel* statusLabel() const { return statusLabel_; }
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
  QProgressBar* progressView_;
  QPushButton* cancelButton_;
  double progress_ = 0;
  Disposable statusSubscription_;
  std::function<void()> cancel_;
  std::optional<RxMidi::Status> latestStatus_;
};

}  // namespace zv
