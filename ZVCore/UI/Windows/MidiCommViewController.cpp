#include "ZVCore/UI/Windows/MidiCommViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

namespace {

// Tenths of a percent, so that a bar standing at 12.5 is drawn where it stands.
constexpr int kBarSteps = 1000;
// The sheet is laid out once, for the longest status and a failure's reason: it must not grow or
// move when the fetch ends, for the musician's pointer is on its button then. The status takes a
// line, two for a count too long for one; a reason says what came in a sentence or two. Only a
// reason longer than its room (the account of a send of many objects) makes the sheet grow, as
// far as the screen lets it, and scrolls only beyond that.
constexpr int kTextWidth = 440;
constexpr int kStatusSize = 13;
constexpr int kStatusLines = 2;
constexpr int kDetailLines = 4;
// Below the lines, so that their last never touches the edge of its room.
constexpr int kDetailSlack = 4;
// The window manager's frame around the sheet, above and below, where it cannot be asked yet.
constexpr int kFrameAllowance = 32;
constexpr int kFrameBorderAllowance = 8;

/// How far apart the lines of a label's text lie: what a label that can be selected lays out, a
/// line more.
int linePitch(const QFont& font) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setPlainText(QStringLiteral("X"));
  const qreal one = document.size().height();
  document.setPlainText(QStringLiteral("X\nX"));
  return std::max(1, static_cast<int>(std::lround(document.size().height() - one)));
}

std::string progressText(const RxMidi::Command& command, const RxMidi::Progress& p, bool finishing) {
  const std::string n = std::to_string(p.completed), m = std::to_string(p.total);
  if (finishing) return "Finishing what is on its way... (" + n + " of " + m + " bytes sent)";
  // Nothing asks such an instrument for its data: the musician has to start the dump on it.
  if (command.asksNothing()) {
    return "Start the dump on the instrument (" + n + " of " + m + (command.isExactFetch() ? "" : "+") + " bytes)";
  }
  if (command.isExactFetch()) return "Fetching... (" + n + " of " + m + " bytes received)";
  if (command.isFetch()) return "Fetching... (" + n + " of " + m + "+ bytes received)";
  return "Sending... (" + n + " of " + m + " bytes sent)";
}

/// The reason with every quoted name in it (a port's, "zv-midimon:in") kept whole on one line,
/// where it fits on one: a name broken at its hyphen reads as two.
QString reasonText(const std::string& reason, const QFontMetrics& metrics) {
  const QString text = QString::fromStdString(reason);
  std::vector<QString> names;
  for (const auto& [open, close] : {std::pair{QChar(u'"'), QChar(u'"')}, std::pair{QChar(0x201C), QChar(0x201D)}}) {
    for (qsizetype from = text.indexOf(open); from >= 0;) {
      const qsizetype to = text.indexOf(close, from + 1);
      if (to < 0) break;
      const QString name = text.mid(from, to - from + 1);
      if (metrics.horizontalAdvance(name) < kTextWidth) names.push_back(name);
      from = text.indexOf(open, to + 1);
    }
  }
  return keptWhole(text, names);
}

}  // namespace

MidiCommViewController::MidiCommViewController(QWidget* parent)
    : QWidget(parent),
      statusLabel_(new ZVLabel(this)),
      detailArea_(new QScrollArea(this)),
      detailLabel_(new QLabel),
      progressView_(new QProgressBar(this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)) {
  QFont font = systemFont(kStatusSize);
  font.setWeight(QFont::Medium);
  statusLabel_->setFont(font);
  statusLabel_->setTextAlignment(Qt::AlignCenter);
  // A count of many digits shrinks the line a little, then takes a second one: it is never cut.
  statusLabel_->setAdjustsFontSizeToFitWidth(true);
  statusLabel_->setMinimumScaleFactor(0.85);
  statusLabel_->setMaximumLineCount(kStatusLines);
  statusLabel_->setFixedSize(kTextWidth, static_cast<int>(std::ceil(kStatusLines * wrappedLineHeight(kStatusSize))) + 2);
  detailLabel_->setWordWrap(true);
  detailLabel_->setAlignment(Qt::AlignCenter);
  detailLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  detailLabel_->hide();
  detailArea_->setFrameShape(QFrame::NoFrame);
  detailArea_->setWidgetResizable(true);
  detailArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detailArea_->viewport()->setAutoFillBackground(false);
  detailArea_->setWidget(detailLabel_);
  detailPitch_ = linePitch(detailLabel_->font());
  detailArea_->setFixedSize(kTextWidth, detailPitch_ * kDetailLines + kDetailSlack);
  progressView_->setRange(0, kBarSteps);
  progressView_->setTextVisible(false);
  // A failed sheet shows no bar, which would stand empty there; its room stays, so that the
  // button does not move under the pointer.
  QSizePolicy barPolicy = progressView_->sizePolicy();
  barPolicy.setRetainSizeWhenHidden(true);
  progressView_->setSizePolicy(barPolicy);
  // Return presses the button only once it is OK: a Return meant for the window must not stop
  // the command. Escape cancels, as the window's sheet takes it.
  cancelButton_->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(statusLabel_, 0, Qt::AlignHCenter);
  layout->addWidget(detailArea_, 0, Qt::AlignHCenter);
  layout->addWidget(progressView_);
  layout->addWidget(cancelButton_, 0, Qt::AlignRight);
  QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
}

MidiCommViewController::~MidiCommViewController() = default;

void MidiCommViewController::showStatus(const RxMidi::Status& status) {
  waiting_.reset();
  latestStatus_ = status;
  if (std::holds_alternative<RxMidi::Status::Started>(status.kind)) cancelAsked_ = finishing_ = false;
  const auto* failed = std::get_if<RxMidi::Status::Failed>(&status.kind);
  keptFailure_ = failed && !failed->reason.empty();
  updateStatusView();
}

void MidiCommViewController::showWaiting(const std::string& text) {
  if (!waiting_) {
    latestStatus_.reset();
    keptFailure_ = false;
    cancelAsked_ = false;
    setProgress(0);
  }
  waiting_ = text;
  updateStatusView();
}

bool MidiCommViewController::holdsFailure() const { return keptFailure_; }

bool MidiCommViewController::showsEnd() const {
  if (!latestStatus_) return false;
  return std::visit(
      [](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, RxMidi::Status::Nufinished>) {
          return k.remaining == 0;
        } else {
          return std::is_same_v<K, RxMidi::Status::Failed> || std::is_same_v<K, RxMidi::Status::Canceled> ||
                 std::is_same_v<K, RxMidi::Status::Error>;
        }
      },
      latestStatus_->kind);
}

void MidiCommViewController::cancel() {
  // Whatever runs after the command shown is not this sheet's to stop.
  if (holdsFailure() || showsEnd()) {
    if (dismiss_) dismiss_();
    return;
  }
  if (cancelAsked_ || !cancel_) return;
  cancelAsked_ = true;
  cancel_();
}

void MidiCommViewController::showFinishing() {
  finishing_ = true;
  updateStatusView();
  // Until then nothing shown has ended; the count goes on as before.
  if (latestStatus_ && !std::holds_alternative<RxMidi::Status::Progressed>(latestStatus_->kind)) {
    statusLabel_->setText("Finishing what is on its way...");
  }
}

void MidiCommViewController::setProgress(double percent) {
  progress_ = percent;
  progressView_->setValue(static_cast<int>(percent * kBarSteps / 100.0 + 0.5));
}

void MidiCommViewController::fitDetail() {
  const int pitch = detailPitch_;
  const int least = pitch * kDetailLines + kDetailSlack;
  int height = least;
  bool scrolls = false;
  if (holdsFailure()) {
    const int needed = detailLabel_->heightForWidth(kTextWidth) + kDetailSlack;
    const int room = detailRoom();
    if (needed <= room) {
      height = std::max(least, needed);
    } else {
      // As many whole lines as the screen holds: a line cut in half would read as the last one.
      height = std::max(least, room / pitch * pitch);
      scrolls = true;
    }
    detailArea_->verticalScrollBar()->setSingleStep(pitch);
  }
  detailArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (height == detailArea_->height()) return;
  detailArea_->setFixedHeight(height);
  // A sheet that has grown past the bottom of the screen comes up until it is on the screen whole.
  QWidget* top = window();
  if (!top->isVisible() || !top->screen()) return;
  layOut();
  const QRect area = top->screen()->availableGeometry();
  const QMargins frame = frameOf(*top);
  if (top->geometry().bottom() + frame.bottom() <= area.bottom()) return;
  const int tall = top->height() + frame.top() + frame.bottom();
  top->move(top->x(), area.top() + std::max(0, area.height() - tall));
}

void MidiCommViewController::layOut() {
  // From the sheet out to its window: each takes the size of what it holds now.
  for (QWidget* up = this; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
    if (QLayout* layout = up->layout()) layout->activate();
  }
}

QMargins MidiCommViewController::frameOf(const QWidget& top) {
  const QWindow* handle = top.windowHandle();
  const QMargins margins = handle ? handle->frameMargins() : QMargins();
  // Not told yet, or told while the window manager takes the window in: a title bar's room above
  // and a border's below.
  if (margins.top() < 0 || margins.bottom() < 0 || margins.top() + margins.bottom() == 0) {
    return QMargins(0, kFrameAllowance, 0, kFrameBorderAllowance);
  }
  return margins;
}

int MidiCommViewController::detailRoom() {
  QWidget* top = window();
  const QScreen* screen = top->screen();
  if (!screen) return std::numeric_limits<int>::max();
  // Everything the sheet and its window hold besides the reason, and the window's frame.
  layOut();
  const int besides = top->sizeHint().height() - detailArea_->height();
  const QMargins frame = frameOf(*top);
  return screen->availableGeometry().height() - besides - frame.top() - frame.bottom();
}

void MidiCommViewController::updateStatusView() {
  const bool failure = holdsFailure();
  detailLabel_->setVisible(failure);
  if (!failure) fitDetail();
  const bool ended = failure || showsEnd();
  cancelButton_->setText(ended ? QStringLiteral("OK") : QStringLiteral("Cancel"));
  cancelButton_->setDefault(ended);
  cancelButton_->setEnabled(ended || !finishing_);
  progressView_->setVisible(waiting_ || !latestStatus_ || !std::holds_alternative<RxMidi::Status::Failed>(latestStatus_->kind));
  if (waiting_) {
    statusLabel_->setText(*waiting_);
    return;
  }
  if (!latestStatus_) {
    statusLabel_->setText("Canceled.");
    return;
  }
  std::visit(
      [this](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, RxMidi::Status::Progressed>) {
          setProgress(static_cast<double>(k.progress.fraction()) * 100.0);
          statusLabel_->setText(progressText(k.command, k.progress, finishing_));
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Nufinished>) {
          if (k.remaining == 0) {
            setProgress(100);
            statusLabel_->setText("Complete!");
          }
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Error>) {
          statusLabel_->setText("Error.");
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Failed>) {
          setProgress(0);
          statusLabel_->setText("Failed.");
          detailLabel_->setText(reasonText(k.reason, detailLabel_->fontMetrics()));
          fitDetail();
        } else if constexpr (std::is_same_v<K, RxMidi::Status::Canceled>) {
          statusLabel_->setText("Canceled.");
        }
      },
      latestStatus_->kind);
}

void MidiCommViewController::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateStatusView();
}

}  // namespace zv
