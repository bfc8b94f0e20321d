#pragma once
// A pool of reusable objects with a policy: Policy::Create() makes a new one when the pool is
// empty, Policy::Return(object) resets a returned one and says whether it may go back. At most
// maxRetained idle objects are kept; one returned to a full pool is dropped. Any thread.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace cairn::rpc {

// Twice the number of processors, as the default pool keeps.
inline size_t DefaultPoolRetention() { return 2 * std::max<size_t>(1, std::thread::hardware_concurrency()); }

template <class T, class Policy>
class ObjectPool {
 public:
  explicit ObjectPool(size_t maxRetained = DefaultPoolRetention()) : maxRetained_(maxRetained) {}

  std::shared_ptr<T> Get() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        std::shared_ptr<T> object = std::move(idle_.back());
        idle_.pop_back();
        return object;
      }
    }
    return Policy::Create();
  }

  void Return(std::shared_ptr<T> object) {
    if (!object || !Policy::Return(*object)) return;
    std::lock_guard lock(mutex_);
    if (idle_.size() < maxRetained_) idle_.push_back(std::move(object));
  }

  size_t IdleCount() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
  }
  size_t MaxRetained() const noexcept { return maxRetained_; }

 private:
  const size_t maxRetained_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<T>> idle_;
};

}  // namespace cairn::rpc
