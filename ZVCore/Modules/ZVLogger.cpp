#include "ZVCore/Modules/ZVLogger.h"

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Editor/SynthEditor.h"

namespace zv {

ZVLogger::ZVLogger() : msgs_(std::make_shared<PublishSubject<Entry>>()) {
  history_ = msgs_->asObservable().shareReplay(historySize);
  // Keeps the sharing connected, so the history fills whether or not anyone reads it.
  history_.subscribe([](const Entry&) {}).disposed(disposeBag_);
}

void ZVLogger::logError(const std::exception_ptr& error) { publish(describeError(error)); }

void ZVLogger::logErrors(const SynthEditor& editor, const Observable<std::exception_ptr>& moduleErrors) {
  editor.status()
      .subscribe([msgs = msgs_](const RxMidi::Status& status) {
        if (const auto* failure = std::get_if<RxMidi::Status::Error>(&status.kind)) {
          msgs->onNext(Entry::str(describeError(failure->error)));
        }
      })
      .disposed(disposeBag_);
  moduleErrors.subscribe([msgs = msgs_](const std::exception_ptr& error) { msgs->onNext(Entry::str(describeError(error))); })
      .disposed(disposeBag_);
}

}  // namespace zv
