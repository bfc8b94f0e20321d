#pragma once
// Telling a cancellation from a failure, for code that holds a task's failure as an
// exception_ptr (cancellation.h has the error itself).

#include <exception>

namespace cairn::async {

// Whether error is an OperationCanceledError: what a canceled wait raises.
bool IsCancellation(const std::exception_ptr& error);

}  // namespace cairn::async
