#pragma once
// A callback list, the type of the executors' hooks and failure listeners. It is a value: adding
// a callback makes a new list and leaves the old one as it was, so a hook read, combined with a
// new callback and written back never disturbs an invocation already running. Invoking runs the
// callbacks in the order they were added; an exception from one ends the invocation and
// propagates. Two actions are equal when they hold the very same list.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cairn {

template <class... Args>
class Action {
 public:
  using Callback = std::function<void(Args...)>;

  // Empty: nothing is set.
  Action() = default;
  // One callback; an empty std::function gives an empty action.
  Action(Callback callback) {  // NOLINT(google-explicit-constructor): hooks are assigned lambdas
    if (callback) list_ = std::make_shared<const std::vector<Callback>>(std::vector<Callback>{std::move(callback)});
  }

  bool IsEmpty() const noexcept { return list_ == nullptr || list_->empty(); }
  explicit operator bool() const noexcept { return !IsEmpty(); }
  std::size_t Count() const noexcept { return list_ ? list_->size() : 0; }

  // This action's callbacks followed by other's.
  friend Action operator+(const Action& a, const Action& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    std::vector<Callback> joined(*a.list_);
    joined.insert(joined.end(), b.list_->begin(), b.list_->end());
    Action out;
    out.list_ = std::make_shared<const std::vector<Callback>>(std::move(joined));
    return out;
  }
  Action& operator+=(const Action& other) { return *this = *this + other; }

  void operator()(Args... args) const {
    // Holds the list for the whole invocation, whatever the callbacks assign meanwhile.
    const std::shared_ptr<const std::vector<Callback>> list = list_;
    if (!list) return;
    for (const Callback& callback : *list) callback(args...);
  }

  friend bool operator==(const Action& a, const Action& b) noexcept { return a.list_ == b.list_; }

 private:
  std::shared_ptr<const std::vector<Callback>> list_;
};

}  // namespace cairn
