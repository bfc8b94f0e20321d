#pragma once
// Raised when a value's runtime type has no comparer: a union value (Poly<Base>) holding a type
// that is neither Base itself nor one of the union's declared cases.

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace cairn {

class ComparerNotFoundError : public std::logic_error {
 public:
  // "Not found EqualityComparer for type {0}", {0} the type's display name.
  explicit ComparerNotFoundError(std::string_view typeDisplayName);
  explicit ComparerNotFoundError(const std::type_info& type);
};

// A readable name of a C++ type, for messages only.
std::string TypeDisplayName(const std::type_info& type);

}  // namespace cairn
