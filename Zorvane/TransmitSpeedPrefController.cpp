/*
 * Shows one table row per MIDI destination with its transmit speed and chunk size, and sends the
 * user's edits to the preferences. Rows come from the engine's latest state, which arrives through
 * a subscription, is moved to the GUI thread if needed, and rebuilds the table. A slider or pop-up
 * carries its row number as a property, and an edit turns that row back into a destination id
 * through the state held at that moment. The window at the end puts this pane in a tab beside two
 * others and shows a notice while the preferences cannot be saved.
 */
#include "Zorvane/TransmitSpeedPrefController.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <charconv>
#include <thread>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/NoticeBar.h"
#include "Zorvane/EndpointTable.h"
#include "Zorvane/ExtMidiController.h"
#include "Zorvane/GeneralPreferencesController.h"

namespace Zorvane {

namespace {

// The row a slider or pop-up stands in, as set when its cell was made.
constexpr const char* tagProperty = "tag";

// Answers -1 when there is no sender or it carries no row, so that a missing tag is not mistaken
// for row 0, which a bare toInt() would give.
int tagOf(const QObject* sender) {
  const QVariant tag = sender ? sender->property(tagProperty) : QVariant();
  return tag.isValid() ? tag.toInt() : -1;
}

// The whole text must be a number that fits 16 bits: "512" gives 512, while "70000" overflows, "64
// " leaves a character unread and an empty text has no digits, so these give nothing.
std::optional<std::uint16_t> decimal16(const QString& title) {
  const std::string text = title.toStdString();
  std::uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

TransmitSpeedPrefController::TransmitSpeedPrefController(const Options& options, QWidget* parent)
    : QWidget(parent), midiEngine_(options.midiEngine), prefs_(options.prefs), table_(new QTableWidget(0, 4, this)) {
  table_->setHorizontalHeaderLabels({QStringLiteral("Destination"), QStringLiteral("Speed"), QStringLiteral("Bytes/s"),
                                     QStringLiteral("Chunk")});
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
  table_->setColumnWidth(speedColumn, 200);
  table_->setColumnWidth(bpsColumn, 70);
  table_->setColumnWidth(chunkColumn, 80);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);

  // The engine publishes on its own thread; its first pair comes on subscribing, here, and is
  // taken at once, so the table is filled when this returns.
  QPointer<TransmitSpeedPrefController> weak(this);
  // Taken while constructing, so the pane must be made on the GUI thread: the callback compares
  // against this id to choose between a direct call and a post.
  const std::thread::id gui = std::this_thread::get_id();
  // Kept by address in the callback, so the executor has to outlive the subscription.
  zv::Executor* main = &options.main;
  midiEngine_.latest()
      .subscribe([weak, gui, main](const zv::ZVMidiEngine::Output& pair) {
        if (std::this_thread::get_id() == gui) {
          if (weak) weak->setMidiEngineState(pair.state);
          return;
        }
        // The state is copied into the task, because the pair is only a reference lent for the
        // call. The weak pointer is tested when the task runs, on the main thread, since the pane
        // may be gone by then.
        main->post([weak, state = pair.state] {
          if (weak) weak->setMidiEngineState(state);
        });
      })
      .disposed(disposeBag_);
  // The pane's own edits change their rows themselves; only a fresh reading redraws them all.
  prefs_.output()
      .subscribe([weak](const zv::ZVPrefsManager::Output& pair) {
        if (weak && pair.event.as<zv::ZVPrefsManager::Event::Loaded>()) weak->reloadData();
      })
      .disposed(disposeBag_);
}

void TransmitSpeedPrefController::setMidiEngineState(zv::ZVMidiEngine::State state) {
  midiEngineState_ = std::move(state);
  reloadData();
}

int TransmitSpeedPrefController::numberOfRows() const {
  // Before the first state arrives the table has no rows.
  return midiEngineState_ ? static_cast<int>(midiEngineState_->destinations.size()) : 0;
}

void TransmitSpeedPrefController::reloadData() {
  refillRows(*table_, numberOfRows(), rowHeight, [this](int column, int row) { return viewFor(column, row); });
}

std::optional<std::int32_t> TransmitSpeedPrefController::destinationId(int row) const {
  return midiEngineState_ ? endpointId(midiEngineState_->destinations, row) : std::nullopt;
}

// Builds a new widget for a cell, without a parent, from the state held now. A row that has no
// destination id gets none.
QWidget* TransmitSpeedPrefController::viewFor(int column, int row) {
  const auto id = destinationId(row);
  if (!id) return nullptr;
  const auto& destination = midiEngineState_->destinations[static_cast<std::size_t>(row)];
  const int speed = midiEngineState_->bytesPerSecond(*id).value_or(0);
  const int chunk = midiEngineState_->chunkSize(*id).value_or(0);
  // A speed that is missing or 0 is shown as the default in both the slider and the Bytes/s label;
  // showing it writes nothing to the preferences.
  const int shownSpeed = speed == 0 ? defaultShownSpeed : speed;

  switch (column) {
    case nameColumn: return new QLabel(QString::fromStdString(destination.name));
    case speedColumn: {
      auto* slider = new QSlider(Qt::Horizontal);
      slider->setRange(minimumSpeed, maximumSpeed);
      slider->setValue(shownSpeed);
      slider->setProperty(tagProperty, row);
      // Connected after the value is set: only the user's moves are changes.
      QPointer<TransmitSpeedPrefController> weak(this);
      QPointer<QSlider> weakSlider(slider);
      connect(slider, &QSlider::valueChanged, this, [weak, weakSlider] {
        if (weak && weakSlider) weak->setSpeed(weakSlider.data());
      });
      return slider;
    }
    case bpsColumn: return new QLabel(QString::number(shownSpeed));
    default: {
      auto* popUp = new QComboBox;
      for (int size : chunkSizes) popUp->addItem(QString::number(size));
      // A chunk size that is not in the list, such as the 0 used when none is known, makes
      // findText answer -1, which leaves the pop-up without a selection. This happens before the
      // connection below, so filling the cell is not taken for an edit.
      popUp->setCurrentIndex(popUp->findText(QString::number(chunk)));
      popUp->setProperty(tagProperty, row);
      QPointer<TransmitSpeedPrefController> weak(this);
      QPointer<QComboBox> weakPopUp(popUp);
      connect(popUp, &QComboBox::currentIndexChanged, this, [weak, weakPopUp] {
        if (weak && weakPopUp) weak->setChunk(weakPopUp.data());
      });
      return popUp;
    }
  }
}

void TransmitSpeedPrefController::setSpeed(QSlider* sender) {
  const int row = tagOf(sender);
  const auto id = destinationId(row);
  if (!id) return;
  const int value = sender->value();
  // The cast keeps the value only while the slider's range stays within 0 to 65535.
  prefs_.handle(zv::ZVPrefsManager::Action::setBytesPerSec(static_cast<std::uint16_t>(value), *id));
  // The preferences subscription does not redraw for an edit, so the number beside the slider is
  // changed here.
  if (auto* label = qobject_cast<QLabel*>(table_->cellWidget(row, bpsColumn))) label->setText(QString::number(value));
}

void TransmitSpeedPrefController::setChunk(QComboBox* sender) {
  const auto id = destinationId(tagOf(sender));
  if (!id) return;
  const std::uint16_t size = decimal16(sender->currentText()).value_or(fallbackChunkSize);
  prefs_.handle(zv::ZVPrefsManager::Action::setChunkSize(size, *id));
}

PrefsWindow::PrefsWindow(const TransmitSpeedPrefController::Options& options, const zv::PatchManager& patchManager)
    : prefs_(options.prefs),
      general_(new GeneralPreferencesController({.prefs = options.prefs, .patchManager = patchManager})),
      midiInputs_(new ExtMidiController({.midiEngine = options.midiEngine, .prefs = options.prefs, .main = options.main})),
      transmitSpeed_(new TransmitSpeedPrefController(options)) {
  setWindowTitle(QStringLiteral("Preferences"));
  // The three panes are made without a parent; addTab hands them to the tab widget.
  auto* tabs = new QTabWidget(this);
  tabs->addTab(general_, QStringLiteral("General"));
  tabs->addTab(midiInputs_, QStringLiteral("MIDI Inputs"));
  tabs->addTab(transmitSpeed_, QStringLiteral("MIDI Transmit Speed"));
  setCentralWidget(zv::NoticeBar::wrap(tabs, noticeBar_));
  resize(560, 320);
  // The latest cause comes at once: a window opened while the preferences cannot be saved says
  // so from the start.
  QPointer<PrefsWindow> self(this);
  // Subscribed after the notice bar is in place: the first cause arrives during this call, and
  // showSaveFailure drops it when there is no bar.
  prefs_.saveFailure()
      .subscribe([self](const std::optional<std::string>& cause) {
        if (self) self->showSaveFailure(cause);
      })
      .disposed(disposeBag_);
}

void PrefsWindow::showSaveFailure(const std::optional<std::string>& cause) {
  if (!noticeBar_) return;
  // No cause means that no save failure stands, so the notice under this topic is taken down.
  if (!cause) {
    noticeBar_->clear(saveNoticeTopic);
    return;
  }
  noticeBar_->say(saveNoticeTopic, *cause,
                  "The preferences cannot be saved (" + *cause + "): " + (prefs_.folder() / "preferences.json").string() +
                      ". The change is kept and saved as soon as the file can be written; quitting before then loses it.");
}

}  // namespace Zorvane
