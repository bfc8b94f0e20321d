#pragma once
// A list of handlers raised together, for the world's notifications (scene changes, frame
// phases). Handlers run in the order they were added; a handler added or removed while the
// signal is raised takes effect from the next raise. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace cairn::engine {

template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;
  using Connection = std::uint64_t;

  Connection Add(Handler handler) {
    const Connection id = ++lastId_;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }
  // False when no handler has that id (already removed).
  bool Remove(Connection id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->Id == id) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) e.Run(args...);
  }
  // Raise, with a handler's exception passed to onError(const std::exception*) (null for one
  // that is no std::exception) before the next handler runs.
  template <typename OnError>
  void RaiseEach(const OnError& onError, Args... args) const {
    if (handlers_.empty()) return;
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot) {
      try {
        e.Run(args...);
      } catch (const std::exception& ex) {
        onError(&ex);
      } catch (...) {
        onError(nullptr);
      }
    }
  }

 private:
  struct Entry {
    Connection Id;
    Handler Run;
  };
  std::vector<Entry> handlers_;
  Connection lastId_ = 0;
};

}  // namespace cairn::engine
