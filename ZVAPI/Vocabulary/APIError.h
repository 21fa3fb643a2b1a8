#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zv {

/// The common base of the system's error values. `what()` is the error's description.
class Error : public std::exception {
 public:
  /// The description shown to the user.
  virtual std::string description() const = 0;
  const char* what() const noexcept override { return what_.c_str(); }

 protected:
  void setWhat(std::string text) { what_ = std::move(text); }

 private:
  std::string what_;
};

/// The description of any error: a system error's description, a standard exception's
/// `what()`, or a fixed text for anything else.
std::string describeError(const std::exception_ptr& error);

/// A general failure with a message, or a message explaining a wrapped failure.
class APIError : public Error {
 public:
  static APIError error(std::string msg) { return APIError(std::move(msg), nullptr); }
  static APIError wrap(std::string msg, std::exception_ptr inner) { return APIError(std::move(msg), std::move(inner)); }
  template <class E>
    requires std::is_base_of_v<std::exception, E>
  static APIError wrap(std::string msg, const E& inner) {
    return APIError(std::move(msg), std::make_exception_ptr(inner));
  }

  bool isWrap() const noexcept { return inner_ != nullptr; }
  /// The wrapped error, or null for `error(msg:)`.
  const std::exception_ptr& inner() const noexcept { return inner_; }

  /// The message; for a wrap, the message, ":\n" and the wrapped error's description.
  std::string errorDescription() const;
  /// The message alone.
  const std::string& basicDescription() const noexcept { return msg_; }
  const APIError& innermostError() const noexcept { return *this; }
  /// The chain of errors from the innermost to this one.
  std::vector<std::exception_ptr> invert() const;

  std::string description() const override { return errorDescription(); }

 private:
  APIError(std::string msg, std::exception_ptr inner);
  std::string msg_;
  std::exception_ptr inner_;
};

/// A named failure of sysex handling.
class SysexTrussError : public Error {
 public:
  enum class Kind { blockNotSet, incorrectSysexType, fileNotFound };
  static SysexTrussError blockNotSet(std::string msg) { return {Kind::blockNotSet, std::move(msg)}; }
  static SysexTrussError incorrectSysexType(std::string msg) { return {Kind::incorrectSysexType, std::move(msg)}; }
  static SysexTrussError fileNotFound(std::string msg) { return {Kind::fileNotFound, std::move(msg)}; }

  Kind kind() const noexcept { return kind_; }
  const std::string& msg() const noexcept { return msg_; }
  std::string description() const override { return msg_; }

 private:
  SysexTrussError(Kind kind, std::string msg) : kind_(kind), msg_(std::move(msg)) { setWhat(msg_); }
  Kind kind_;
  std::string msg_;
};

/// An error of the application library; its description is its message.
class ZVError : public Error {
 public:
  static ZVError error(std::string msg) { return ZVError(std::move(msg)); }
  const std::string& msg() const noexcept { return msg_; }
  std::string description() const override { return msg_; }

 private:
  explicit ZVError(std::string msg) : msg_(std::move(msg)) { setWhat(msg_); }
  std::string msg_;
};

/// Stops the program over a broken description. Never for data from files, instruments or users.
[[noreturn]] void fatal(std::string_view message);

}  // namespace zv
