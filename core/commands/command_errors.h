#pragma once
// Errors a command run raises on its way to the module method. The command processor turns
// every one into FatalInLogicException.

#include <stdexcept>

#include "core/events/event_errors.h"

namespace cairn {

// A module instance of another type than the command's declaring type.
class InvalidCastError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Fewer argument arrays than the method has parameters.
class IndexOutOfRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace cairn
