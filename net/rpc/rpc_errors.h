#pragma once
// The kinds of programming and configuration error the RPC framework raises, each with the
// message its caller may match on. The outcome of a remote operation is never one of these: it
// is a status code (status_code.h).

#include <stdexcept>
#include <string>

namespace cairn::rpc {

// A call that the object's current state does not allow.
class InvalidOperationError : public std::logic_error {
 public:
  // The text a failure without a message of its own carries.
  static constexpr const char* kDefaultMessage = "Operation is not valid due to the current state of the object.";
  InvalidOperationError() : std::logic_error(kDefaultMessage) {}
  explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message) : std::invalid_argument(message) {}
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

class NotSupportedError : public std::logic_error {
 public:
  explicit NotSupportedError(const std::string& message) : std::logic_error(message) {}
};

class KeyNotFoundError : public std::out_of_range {
 public:
  explicit KeyNotFoundError(const std::string& message) : std::out_of_range(message) {}
};

class IndexOutOfRangeError : public std::out_of_range {
 public:
  explicit IndexOutOfRangeError(const std::string& message) : std::out_of_range(message) {}
};

// Text that does not have the form asked for (a port that is not a number).
class TextFormatError : public std::invalid_argument {
 public:
  explicit TextFormatError(const std::string& message) : std::invalid_argument(message) {}
};

class OverflowError : public std::overflow_error {
 public:
  explicit OverflowError(const std::string& message) : std::overflow_error(message) {}
};

// A value of another kind than the one asked for.
class InvalidCastError : public std::logic_error {
 public:
  explicit InvalidCastError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace cairn::rpc
