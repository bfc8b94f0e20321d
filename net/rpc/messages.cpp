#include "net/rpc/messages.h"

namespace cairn::rpc {

int64_t TimeGeneratorId::SystemTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace cairn::rpc
