#include "ZVCore/UI/MidiSystemNotice.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ZVCore/UI/NoticeBar.h"

namespace zv {

std::string MidiSystemNotice::noSystemText(std::string cause) {
  // The cause is a sentence of the MIDI library's own; inside the brackets it ends without its stop.
  while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ')) cause.pop_back();
  return "MIDI is unavailable: no MIDI system could be opened (" + cause +
         "). Nothing is sent to your instruments. Zorvane uses the ALSA sequencer, or a running JACK server when it is started "
         "with ZORVANE_MIDI_API=jack.";
}

MidiSystemNotice::MidiSystemNotice(Observable<ZVMidiEngine::Output> engine, Executor& main, QObject* parent) : QObject(parent) {
  QPointer<MidiSystemNotice> weak(this);
  subscription_ = engine.observeOn(main).subscribe([weak](const ZVMidiEngine::Output& output) {
    if (weak) weak->follow(output);
  });
  // A window shown while MIDI is away says so as well.
  qApp->installEventFilter(this);
}

MidiSystemNotice::~MidiSystemNotice() {
  subscription_.dispose();
  if (qApp) qApp->removeEventFilter(this);
}

void MidiSystemNotice::follow(const ZVMidiEngine::Output& output) {
  // Every loss is said, even one already over by the time this hears of it; the state alone
  // covers a loss that began before this followed the engine.
  const bool lost = output.event.as<ZVMidiEngine::Event::MidiSystemLost>() || (!output.state.midiSystemAvailable && !away_);
  if (lost) {
    away_ = true;
    text_ = output.state.midiClientError.empty() ? text : noSystemText(output.state.midiClientError);
    ++losses_;
    for (QWidget* window : QApplication::topLevelWidgets()) sayIn(window);
  }
  if (output.state.midiSystemAvailable && away_) {
    away_ = false;
    clearEverywhere();
  }
}

void MidiSystemNotice::sayIn(QWidget* window) const {
  if (!away_) return;
  // The cause names the loss: the same loss is said once in each window, a later one again.
  if (NoticeBar* bar = NoticeBar::of(window)) bar->say(topic, "lost " + std::to_string(losses_), text_);
}

void MidiSystemNotice::clearEverywhere() const {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (NoticeBar* bar = NoticeBar::of(window)) bar->clear(topic);
  }
}

bool MidiSystemNotice::eventFilter(QObject* watched, QEvent* event) {
  if (away_ && event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow()) sayIn(widget);
  }
  return false;
}

}  // namespace zv
