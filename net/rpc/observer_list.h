#pragma once
// A list of observers that any thread may add to, remove from and raise at once. Adding or
// removing installs a new list as a whole; raising takes the list current at that moment and
// calls it with no lock held, in the order the observers were added. An observer that fails
// stops the raise and its failure reaches the raiser.
//
// Each Add gives a registration id of its own: the same function added twice runs twice, and
// removing one of the two ids leaves the other.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace cairn::rpc {

using ObserverId = uint64_t;

template <class... Args>
class ObserverList {
 public:
  using Observer = std::function<void(Args...)>;

  ObserverId Add(Observer observer) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<Entries>(*entries_);
    next->emplace_back(++lastId_, std::move(observer));
    entries_ = std::move(next);
    return lastId_;
  }

  // False when id is not registered (any more).
  bool Remove(ObserverId id) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<Entries>(*entries_);
    for (auto it = next->begin(); it != next->end(); ++it) {
      if (it->first == id) {
        next->erase(it);
        entries_ = std::move(next);
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) const {
    std::shared_ptr<const Entries> current = Snapshot();
    for (const auto& [id, observer] : *current) observer(args...);
  }

  bool Empty() const { return Snapshot()->empty(); }
  size_t Count() const { return Snapshot()->size(); }

 private:
  using Entries = std::vector<std::pair<ObserverId, Observer>>;

  std::shared_ptr<const Entries> Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
  ObserverId lastId_ = 0;
};

}  // namespace cairn::rpc
