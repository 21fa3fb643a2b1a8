#pragma once

#include <exception>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"

namespace zv {

class SynthEditor;

/// A small log in memory: values and errors become text entries on a stream, and the last
/// ten are replayed to every new reader of `history`. Nothing is written anywhere.
class ZVLogger {
 public:
  struct Entry {
    struct Str {
      std::string text;
      bool operator==(const Str&) const = default;
    };
    std::variant<Str> value;
    static Entry str(std::string text) { return {Str{std::move(text)}}; }
    const std::string& text() const { return std::get<Str>(value).text; }
    bool operator==(const Entry&) const = default;
  };

  static constexpr std::size_t historySize = 10;

  ZVLogger();
  ZVLogger(const ZVLogger&) = delete;
  ZVLogger& operator=(const ZVLogger&) = delete;

  /// A text as it is; any other value as its usual text (numbers in decimal, whatever the
  /// process locale).
  template <class T>
  void log(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      publish(std::string(std::string_view(value)));
    } else {
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text << value;
      publish(text.str());
    }
  }

  /// The error's own description.
  void logError(const std::exception_ptr& error);
  template <class E>
    requires std::is_base_of_v<std::exception, E>
  void logError(const E& error) {
    logError(std::make_exception_ptr(error));
  }

  /// Logs every `error` status of the editor's command runner and every error of
  /// `moduleErrors`, for as long as the logger lives.
  void logErrors(const SynthEditor& editor, const Observable<std::exception_ptr>& moduleErrors);

  /// The last ten entries, oldest first, then each new one.
  Observable<Entry> history() const { return history_; }
  /// Only new entries.
  Observable<Entry> msgs() const { return msgs_->asObservable(); }

 private:
  void publish(std::string text) { msgs_->onNext(Entry::str(std::move(text))); }

  std::shared_ptr<PublishSubject<Entry>> msgs_;
  Observable<Entry> history_;
  DisposeBag disposeBag_;
};

}  // namespace zv
