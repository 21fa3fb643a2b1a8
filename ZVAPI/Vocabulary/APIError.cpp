/*
 * Turns caught exceptions into readable text and lets wrapped failures be read either as one
 * message or as a chain of errors.
 */
#include "ZVAPI/Vocabulary/APIError.h"

#include <cstdlib>

#include "ZVAPI/Vocabulary/Console.h"

namespace zv {

std::string describeError(const std::exception_ptr& error) {
  if (!error) return "";
  try {
    // Rethrowing recovers the type; Error is caught before std::exception, its base.
    std::rethrow_exception(error);
  } catch (const Error& e) {
    return e.description();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

APIError::APIError(std::string msg, std::exception_ptr inner) : msg_(std::move(msg)), inner_(std::move(inner)) {
  setWhat(errorDescription());
}

std::string APIError::errorDescription() const {
  if (!inner_) return msg_;
  return msg_ + ":\n" + describeError(inner_);
}

std::vector<std::exception_ptr> APIError::invert() const {
  std::vector<std::exception_ptr> chain;
  if (inner_) {
    try {
      std::rethrow_exception(inner_);
    } catch (const APIError& e) {
      // An inner APIError unfolds itself first, so A wrapping B wrapping C gives C, B, A.
      chain = e.invert();
    } catch (...) {
      chain.push_back(inner_);
    }
  }
  chain.push_back(std::make_exception_ptr(*this));
  return chain;
}

void fatal(std::string_view message) {
  print(message);
  std::abort();
}

}  // namespace zv
