#pragma once
// The message of a caught exception, for logs and wrapped errors: what() of a standard
// exception, the given text for anything else (and for no exception).

#include <exception>
#include <string>
#include <string_view>

namespace cairn {

inline std::string ErrorText(const std::exception_ptr& error, std::string_view otherwise = "an exception of unknown type") {
  if (!error) return std::string(otherwise);
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return std::string(otherwise);
  }
}

}  // namespace cairn
