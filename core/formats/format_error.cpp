/*
 * Builds the texts of format errors. The Throw functions create a FormatError with the bare rule
 * that broke, AddContext extends it as it unwinds, and SerializationError renders its cause into
 * its own message once, at construction.
 */
#include "core/formats/format_error.h"

#include "platform/errors/error_text.h"

namespace cairn::formats {
namespace {

std::string Describe(bool writing, std::string_view typeName, const std::exception_ptr& cause) {
  std::string s = writing ? "Failed to serialize " : "Failed to deserialize ";
  s += typeName;
  s += " value: ";
  s += ErrorText(cause, "unknown error");
  return s;
}

}  // namespace

// Contexts must be added innermost first: "m" given "B.c", then "A.b", reads "A.b: B.c: m".
// Pointers from an earlier what() dangle afterwards.
void FormatError::AddContext(std::string_view context) {
  std::string s(context);
  s += ": ";
  s += message_;
  message_ = std::move(s);
}

void ThrowNilStruct() { throw FormatError(FormatErrorCode::NilStruct, std::string(kNilStructMessage)); }

void ThrowInvalidUnion(std::string_view unionName) {
  std::string s(kInvalidUnionMessage);
  s += unionName;
  throw FormatError(FormatErrorCode::InvalidUnion, std::move(s));
}

void ThrowInvalidPair(uint32_t length) {
  throw FormatError(FormatErrorCode::InvalidPair,
                    "Invalid KeyValuePair format: an array of " + std::to_string(length) + " instead of 2");
}

void ThrowDuplicateKey() {
  throw FormatError(FormatErrorCode::DuplicateKey, "An item with the same key has already been added.");
}

// The base is initialised before the members, so Describe reads cause before cause_ moves it away.
SerializationError::SerializationError(bool writing, std::string_view typeName, std::exception_ptr cause)
    : std::runtime_error(Describe(writing, typeName, cause)),
      writing_(writing),
      typeName_(typeName),
      cause_(std::move(cause)) {}

}  // namespace cairn::formats
