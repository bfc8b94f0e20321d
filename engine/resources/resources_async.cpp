/*
 * Waits for the resources' next load point, then releases unused assets.
 */
#include "engine/resources/resources_async.h"

namespace cairn::engine {

async::Task<std::size_t> ReleaseUnusedAsync(Resources& resources) {
  co_await resources.NextLoadPoint();
  co_return resources.ReleaseUnused();
}

}  // namespace cairn::engine
