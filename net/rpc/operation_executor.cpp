#include "net/rpc/operation_executor.h"

#include "engine/async/canceled.h"

namespace cairn::rpc::executor_detail {

bool IsCancellation(const std::exception_ptr& error) { return async::IsCancellation(error); }

}  // namespace cairn::rpc::executor_detail
