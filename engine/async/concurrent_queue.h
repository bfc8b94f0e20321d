#pragma once
// A first-in-first-out queue that any number of threads may fill and empty at once. Its lock is
// held only while an element goes in or out, never while the caller's code runs.

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace cairn::async {

template <class T>
class ConcurrentQueue {
 public:
  void Enqueue(T value) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(value));
  }

  // Takes the oldest element; false when there is none.
  bool TryDequeue(T& out) {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return false;
    out = std::move(items_.front());
    items_.pop_front();
    return true;
  }

  bool IsEmpty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace cairn::async
