#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// Where the system's diagnostic lines go: standard output in the program, a capture in tests.
using ConsoleSink = std::function<void(std::string_view line)>;

/// Prints one diagnostic line (the sink adds the line break).
void print(std::string_view line);

/// Replaces the sink and returns the previous one; an empty sink restores standard output.
ConsoleSink setConsoleSink(ConsoleSink sink);

/// Swift-style debug form of a text: in double quotes, with quotes, backslashes and
/// control characters escaped.
std::string debugQuoted(std::string_view text);

/// Collects every printed line while it lives; restores the previous sink afterwards.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::vector<std::string> lines() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  ConsoleSink previous_;
};

}  // namespace zv
