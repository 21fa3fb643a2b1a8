/*
 * Sends diagnostic lines to one process-wide sink, or to standard output while that sink is empty.
 * A mutex guards reads and swaps of the sink. A capture installs its own sink and puts back the
 * displaced one when it dies, so nested captures must end in reverse order.
 */
#include "ZVAPI/Vocabulary/Console.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace zv {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

ConsoleSink& currentSink() {
  static ConsoleSink sink;
  return sink;
}

}  // namespace

void print(std::string_view line) {
  // The sink is copied under the lock but called outside it, so a sink may itself print or be
  // replaced without deadlocking on this mutex.
  ConsoleSink sink;
  {
    std::lock_guard lock(sinkMutex());
    sink = currentSink();
  }
  if (sink) {
    sink(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

ConsoleSink setConsoleSink(ConsoleSink sink) {
  std::lock_guard lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

std::string debugQuoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          static const char* hex = "0123456789abcdef";
          out += "\\u{";
          // No leading zero is written: 0x1B ends in {1b}, 0x07 in {7}.
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 0xF];
          out += "}";
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += "\"";
  return out;
}

struct ConsoleCapture::Shared {
  std::mutex mutex;
  std::vector<std::string> lines;
};

ConsoleCapture::ConsoleCapture() : shared_(std::make_shared<Shared>()) {
  // The sink shares ownership of the buffer, so a copy taken by print stays usable after the
  // capture is gone.
  auto shared = shared_;
  previous_ = setConsoleSink([shared](std::string_view line) {
    std::lock_guard lock(shared->mutex);
    shared->lines.emplace_back(line);
  });
}

ConsoleCapture::~ConsoleCapture() { setConsoleSink(std::move(previous_)); }

std::vector<std::string> ConsoleCapture::lines() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->lines;
}

}  // namespace zv
