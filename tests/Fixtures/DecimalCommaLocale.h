#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

namespace zv::testing {

// Puts the process into a German locale, whose decimal separator is a comma, as the
// application's toolkit does when the environment asks for one. When the machine has no such
// locale installed, one is compiled into a temporary folder from the C library's sources.
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_() {
    if (!std::setlocale(LC_ALL, name)) {
      if (const char* old = std::getenv("LOCPATH")) savedLocPath_ = old;
      char pattern[] = "/tmp/zv-locale-XXXXXX";
      if (const char* made = mkdtemp(pattern)) {
        folder_ = made;
        const std::string command = "localedef -i de_DE -f UTF-8 " + folder_.string() + "/" + name + " >/dev/null 2>&1";
        localedefResult_ = std::system(command.c_str());
        setenv("LOCPATH", folder_.c_str(), 1);
        std::setlocale(LC_ALL, name);
      }
    }
    try {
      std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
      // The C locale alone is what the toolkit sets; the check below decides.
    }
  }
  ~DecimalCommaLocale() {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
    if (!folder_.empty()) {
      if (savedLocPath_) setenv("LOCPATH", savedLocPath_->c_str(), 1);
      else unsetenv("LOCPATH");
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  int localedefResult() const { return localedefResult_; }
  static constexpr const char* name = "de_DE.UTF-8";

 private:
  std::string savedC_;
  std::locale savedCpp_;
  std::optional<std::string> savedLocPath_;
  std::filesystem::path folder_;
  int localedefResult_ = 0;
};

}  // namespace zv::testing
