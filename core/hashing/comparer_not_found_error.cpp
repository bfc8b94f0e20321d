#include "core/hashing/comparer_not_found_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cairn {

std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

ComparerNotFoundError::ComparerNotFoundError(std::string_view typeDisplayName)
    : std::logic_error("Not found EqualityComparer for type " + std::string(typeDisplayName)) {}

ComparerNotFoundError::ComparerNotFoundError(const std::type_info& type)
    : ComparerNotFoundError(TypeDisplayName(type)) {}

}  // namespace cairn
