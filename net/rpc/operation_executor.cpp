#include "net/rpc/operation_executor.h"

namespace cairn::rpc::executor_detail {

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const async::OperationCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace cairn::rpc::executor_detail
