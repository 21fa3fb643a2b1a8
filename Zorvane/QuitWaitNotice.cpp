#include "Zorvane/QuitWaitNotice.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <utility>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/NoticeBar.h"

namespace Zorvane {

using zv::RxMidi::Status;
using namespace std::chrono_literals;

namespace {

constexpr auto readingPause = 1s;

}  // namespace

QuitWaitNotice::QuitWaitNotice(Options options)
    : main_(options.main),
      modulesWindow_(std::move(options.modulesWindow)),
      showModulesWindow_(std::move(options.showModulesWindow)),
      anyWindowShown_(std::move(options.anyWindowShown)) {
  QPointer<QuitWaitNotice> self(this);
  // The modules are not held here: each one's end keeps it as long as it needs.
  for (const Module& named : options.modules) {
    const auto editor = named.module ? named.module->synthEditor() : nullptr;
    if (!editor) continue;
    const std::size_t k = sends_.size();
    sends_.push_back({.uuid = named.module->uuid(), .name = named.name});
    // The status replays where the runner stands, so a send begun before the quit is named at once.
    editor->status()
        .observeOn(main_)
        .subscribe([self, k](const Status& status) {
          if (self) self->follow(k, status);
        })
        .disposed(disposeBag_);
  }
  // A window closed during the wait (the window manager's close is no click) may leave none,
  // and one opened meanwhile says it too.
  qApp->installEventFilter(this);
}

QuitWaitNotice::~QuitWaitNotice() {
  if (qApp) qApp->removeEventFilter(this);
  disposeBag_.dispose();
  throttle_.dispose();
  clearEverywhere();
}

void QuitWaitNotice::ended(const std::string& uuid) {
  for (Send& send : sends_) {
    if (send.uuid == uuid) send.clear();
  }
  update();
}

void QuitWaitNotice::follow(std::size_t index, const Status& status) {
  Send& send = sends_[index];
  // Only what leaves counts: the end stops a fetch at once, and a fetch sends nothing whole.
  const auto endsSend = [&](std::uint64_t job) {
    if (send.onItsWay && (job == send.job || job == 0)) send.clear();
  };
  std::visit(zv::Overloaded{
                 [&](const Status::Started& k) {
                   if (k.command.isFetch()) return;
                   // The next part of the same send goes on counting the whole send.
                   if (!send.onItsWay || k.command.job != send.job || k.command.job == 0) send.progress.reset();
                   send.onItsWay = true;
                   send.job = k.command.job;
                 },
                 [&](const Status::Progressed& k) {
                   if (k.command.isFetch()) return;
                   send.onItsWay = true;
                   send.job = k.command.job;
                   send.progress = k.progress;
                 },
                 [&](const Status::Nufinished& k) {
                   // Parts of the send still to come keep it on its way.
                   if (k.remaining == 0 || k.command.job == 0) endsSend(k.command.job);
                 },
                 [&](const Status::Failed& k) { endsSend(k.job); },
                 [&](const Status::Canceled& k) { endsSend(k.job); },
                 [&](const Status::Idle&) { send.clear(); },
                 // A refused command never left.
                 [](const auto&) {},
             },
             status.kind);
  changed();
}

void QuitWaitNotice::changed() {
  // The count is read, not watched: once a second is enough, and the window laid out again at
  // every chunk that leaves costs for nothing.
  if (throttled_) {
    changedMeanwhile_ = true;
    return;
  }
  update();
  throttled_ = true;
  throttle_ = main_.schedule(readingPause, [self = QPointer<QuitWaitNotice>(this)] {
    if (!self) return;
    self->throttled_ = false;
    if (std::exchange(self->changedMeanwhile_, false)) self->changed();
  });
}

std::string QuitWaitNotice::text() const {
  std::string lines;
  for (const Send& send : sends_) {
    if (!send.onItsWay) continue;
    lines += "\n" + send.name + ": Finishing what is on its way...";
    if (send.progress) {
      lines += " (" + std::to_string(send.progress->completed) + " of " + std::to_string(send.progress->total) + " bytes sent)";
    }
  }
  return lines.empty() ? std::string() : leadText + lines;
}

void QuitWaitNotice::update() {
  said_ = text();
  if (said_.empty()) {
    clearEverywhere();
    return;
  }
  if (!anyWindowShown_()) showModulesWindow_();
  // Every window says it, whichever the musician has in front: the module that sends may have
  // none open, and the window in front may be another module's.
  for (QWidget* window : QApplication::topLevelWidgets()) sayIn(window);
  sayIn(modulesWindow_());
}

void QuitWaitNotice::sayIn(QWidget* window) const {
  zv::NoticeBar* bar = said_.empty() ? nullptr : zv::NoticeBar::of(window);
  if (!bar) return;
  bar->say(topic, said_, said_);
  // Nothing ends the wait from here, as a finishing sheet's Cancel is greyed.
  if (QPushButton* dismiss = bar->dismissButton(topic)) dismiss->setEnabled(false);
}

void QuitWaitNotice::clearEverywhere() const {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (zv::NoticeBar* bar = zv::NoticeBar::of(window)) bar->clear(topic);
  }
  if (zv::NoticeBar* bar = zv::NoticeBar::of(modulesWindow_())) bar->clear(topic);
}

void QuitWaitNotice::updateSoon() {
  if (std::exchange(updatePending_, true)) return;
  main_.post([self = QPointer<QuitWaitNotice>(this)] {
    if (!self) return;
    self->updatePending_ = false;
    self->update();
  });
}

bool QuitWaitNotice::eventFilter(QObject* watched, QEvent* event) {
  if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
    if (event->type() == QEvent::Hide) updateSoon();
    if (event->type() == QEvent::Show) sayIn(static_cast<QWidget*>(watched));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Zorvane
