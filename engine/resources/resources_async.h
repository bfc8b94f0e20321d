#pragma once
// The asynchronous forms of the resources, as tasks of the asynchronous runtime. Each is carried
// out at the end of the frame it is asked in (before scene loads are activated) and completes
// there, so a routine that awaits it goes on in the same frame's end; it is canceled when the
// world is reloaded or goes before then.
//
//   std::shared_ptr<TextAsset> news = co_await LoadAsync<TextAsset>(resources, "News");
//   co_await ReleaseUnusedAsync(resources);

#include <cstddef>
#include <string>

#include "engine/async/task.h"
#include "engine/resources/resources.h"

namespace cairn::engine {

// What Load<T> would give at the end of the frame.
template <typename T>
async::Task<Loaded<T>> LoadAsync(Resources& resources, std::string path) {
  co_await resources.NextLoadPoint();
  co_return resources.Load<T>(path);
}

// ReleaseUnused at the end of the frame, with how many assets went.
async::Task<std::size_t> ReleaseUnusedAsync(Resources& resources);

}  // namespace cairn::engine
