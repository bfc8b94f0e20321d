#pragma once
// Argument errors that name the offending parameter, so a caller (and a failing command's log)
// can tell which argument was refused.

#include <stdexcept>
#include <string>
#include <string_view>

namespace cairn {

class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(std::string_view paramName, const std::string& message)
      : std::invalid_argument(message + " (parameter '" + std::string(paramName) + "')"),
        paramName_(paramName) {}
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string_view paramName)
      : ArgumentError(paramName, "value must not be absent") {}
};

}  // namespace cairn
