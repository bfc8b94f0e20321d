#pragma once
// The errors of the record formats, above the byte layer's msgpack::Error.
//
// A formatter fails with msgpack::Error (bytes that do not fit the value) or FormatError (bytes
// that are well formed but break a record rule: nil for a struct, a union that is not a pair,
// an unknown state type). Both carry a context path that each enclosing record prefixes with
// its name and the member being read, so a message reads
//   "CommonModules.StoragesModuleState.Storages: CommonModules.GameItemsStack.Count: ...".
// The serializer entry points wrap either in a SerializationError that names the value's type
// and keeps the formatter's error as its cause.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cairn::formats {

enum class FormatErrorCode : uint8_t {
  NilStruct,         // nil where a struct record is expected
  InvalidUnion,      // a union value that is not an array of exactly 2
  InvalidPair,       // a key-value pair that is not an array of exactly 2
  DuplicateKey,      // a map key that comes twice
  UnknownStateType,  // a module-state type hash no state type has
  NullReference,     // writing an absent module state
  NotRegistered,     // a module-state type without a binary format
  InvalidCast,       // a module state handed to the format of another state type
  AbsentState,       // a module state whose body reads as nil
  MalformedText,     // a text value that does not have the shape of its type (an identifier, a version)
};

class FormatError : public std::exception {
 public:
  FormatError(FormatErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

  FormatErrorCode Code() const noexcept { return code_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // Prefixes "context: " to the message.
  void AddContext(std::string_view context);

 private:
  FormatErrorCode code_;
  std::string message_;
};

// The two messages other systems match on.
inline constexpr std::string_view kNilStructMessage = "typecode is null, struct not supported";
inline constexpr std::string_view kInvalidUnionMessage = "Invalid Union data was detected. Type:global::";

[[noreturn]] void ThrowNilStruct();
[[noreturn]] void ThrowInvalidUnion(std::string_view unionName);
[[noreturn]] void ThrowInvalidPair(uint32_t length);
[[noreturn]] void ThrowDuplicateKey();

// A whole write or read that failed: "Failed to serialize {type} value: {cause}". An error
// while writing leaves no bytes; an error while reading returns nothing.
class SerializationError : public std::runtime_error {
 public:
  SerializationError(bool writing, std::string_view typeName, std::exception_ptr cause);

  bool Writing() const noexcept { return writing_; }
  const std::string& TypeName() const noexcept { return typeName_; }
  // The formatter's error (msgpack::Error, FormatError or whatever a record hook raised).
  const std::exception_ptr& Cause() const noexcept { return cause_; }

 private:
  bool writing_;
  std::string typeName_;
  std::exception_ptr cause_;
};

}  // namespace cairn::formats
