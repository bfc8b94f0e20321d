/*
 * Rethrows a stored exception to learn its class for log lines.
 */
#include "framework/services/error_names.h"

#include <typeinfo>

#include "core/hashing/comparer_not_found_error.h"
#include "platform/errors/error_text.h"

namespace cairn {

std::string ErrorClassName(const std::exception_ptr& error) {
  if (!error) return "unknown";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // typeid on the reference gives the thrown class, such as std::out_of_range, not
    // std::exception.
    return TypeDisplayName(typeid(e));
  } catch (...) {
    return "unknown";
  }
}

std::string ErrorClassAndText(const std::exception_ptr& error) { return ErrorClassName(error) + ": " + ErrorText(error); }

}  // namespace cairn
