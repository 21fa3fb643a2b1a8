#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Midi/RxMidi.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace zv {

class ZVLabel;

/// The sheet that follows a running MIDI command of an editor: one line of status, a bar and
/// a cancel button. Whoever presents it also dismisses it.
///
/// The button cancels the command once; once the command has ended it is "OK", takes Return,
/// and dismisses the sheet. A fetch or a send that fails with a reason leaves the sheet saying
/// so below the status line, for as long as the musician needs to read it: the sheet stops
/// following the editor, and keeps the reason however many lines it takes. The sheet has one size from its
/// first status to its last, room for the longest status and a reason of four lines included; a
/// longer reason makes it grow to show every line, as far as the screen lets it.
class MidiCommViewController : public QWidget {
 public:
  explicit MidiCommViewController(QWidget* parent = nullptr);
  ~MidiCommViewController() override;

  /// What the button does while the command runs; the presenter gives the sheet the command's
  /// statuses with `showStatus`.
  void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }

  /// What the button does once a failure is shown: the presenter's dismissal.
  void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }
  /// Shows one status as if the editor had reported it.
  void showStatus(const RxMidi::Status& status);
  /// Shows a command that has not begun: what it waits for, the bar empty, Cancel to stop it.
  void showWaiting(const std::string& text);
  /// Whether the sheet shows a command that waits to begin.
  bool showsWaiting() const { return waiting_.has_value(); }

  /// Cancel while a command runs, once; OK once it has ended.
  void cancel();
  /// The send shown stops once the object on its way has left: the sheet says so, with the
  /// count, until the presenter takes it away; its button waits meanwhile.
  void showFinishing();
  bool showsFinishing() const { return finishing_; }
  void updateStatusView();
  /// Whether the sheet shows a failure with its reason.
  bool holdsFailure() const;
  /// Whether the command the sheet shows has ended: completed, failed or canceled.
  bool showsEnd() const;

  ZVLabel* statusLabel() const { return statusLabel_; }
  /// The reason of a failure, under the status line; hidden otherwise. Its room holds four lines,
  /// and every line of a longer reason as far as the screen lets the sheet grow.
  QLabel* detailLabel() const { return detailLabel_; }
  QScrollArea* detailArea() const { return detailArea_; }
  /// The bar, 0 to 100.
  double progress() const { return progress_; }
  QProgressBar* progressView() const { return progressView_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  const std::optional<RxMidi::Status>& latestStatus() const { return latestStatus_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void setProgress(double percent);
  /// The reason's room: as tall as the reason shown needs, four lines at least and no taller than
  /// the screen holds, where it scrolls.
  void fitDetail();
  /// The most the reason's room may take of the sheet's screen.
  int detailRoom();
  /// Lays the sheet and its window out at once, as they hold what is in them now.
  void layOut();
  /// The window manager's frame around the sheet's window, or room for one where not told yet.
  static QMargins frameOf(const QWidget& top);

  ZVLabel* statusLabel_;
  QScrollArea* detailArea_;
  /// How far apart the reason's lines lie.
  int detailPitch_ = 1;
  QLabel* detailLabel_;
  QProgressBar* progressView_;
  QPushButton* cancelButton_;
  double progress_ = 0;
  std::function<void()> cancel_;
  std::function<void()> dismiss_;
  bool keptFailure_ = false;
  /// The command shown has been asked to stop: a second press would stop the one after it.
  bool cancelAsked_ = false;
  bool finishing_ = false;
  std::optional<RxMidi::Status> latestStatus_;
  std::optional<std::string> waiting_;
};

}  // namespace zv
