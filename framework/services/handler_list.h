#pragma once
// Handlers of the services layer's events, and the lists that hold them.
//
// A Handler is a member function bound to its object, a free function, or a callable made once
// with Handler::Of; two handlers are equal when they name the same object and method (or are
// copies of the one callable). A HandlerList may be changed from any thread while another
// raises it: each change installs a new list in place of the old one, and a raise calls the
// handlers of the list it read when it began. The lock is held only to read or swap the list,
// never while a handler runs, so handlers may change the list they are called from.

#include <mutex>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace cairn {

template <class... Args>
class Handler {
 public:
  Handler() = default;

  template <auto Method, class Target>
  static Handler Bind(Target* target) {
    Handler h;
    h.target_ = target;
    h.method_ = &Tag<Method>::Id;
    h.call_ = [target](Args... args) { (target->*Method)(args...); };
    return h;
  }
  template <auto Function>
  static Handler Free() {
    Handler h;
    h.method_ = &Tag<Function>::Id;
    h.call_ = [](Args... args) { Function(args...); };
    return h;
  }
  // A handler of its own: equal to its copies only.
  static Handler Of(std::function<void(Args...)> callable) {
    Handler h;
    auto shared = std::make_shared<std::function<void(Args...)>>(std::move(callable));
    h.target_ = shared.get();
    h.call_ = [shared](Args... args) { (*shared)(args...); };
    return h;
  }

  void operator()(Args... args) const { call_(args...); }
  explicit operator bool() const noexcept { return static_cast<bool>(call_); }
  friend bool operator==(const Handler& a, const Handler& b) noexcept {
    return a.target_ == b.target_ && a.method_ == b.method_;
  }

 private:
  // One per program, like the event handlers' method tags, though inline methods are hidden in
  // each library.
  template <auto>
  struct Tag {
    [[gnu::visibility("default")]] static inline char Id = 0;
  };

  const void* target_ = nullptr;
  const void* method_ = nullptr;
  std::function<void(Args...)> call_;
};

template <class... Args>
class HandlerList {
 public:
  using HandlerType = Handler<Args...>;

  HandlerList() : list_(std::make_shared<const List>()) {}
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  void Add(const HandlerType& handler) {
    Change([&](List& list) { list.push_back(handler); });
  }
  // Takes out the most recently added equal handler; nothing when there is none.
  void Remove(const HandlerType& handler) {
    Change([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
          list.erase(std::next(it).base());
          return;
        }
      }
    });
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = Current();
    for (const HandlerType& handler : *list) handler(args...);
  }

  bool IsEmpty() const { return Current()->empty(); }
  std::size_t Count() const { return Current()->size(); }

 private:
  using List = std::vector<HandlerType>;

  std::shared_ptr<const List> Current() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  template <class Edit>
  void Change(Edit&& edit) {
    std::lock_guard lock(mutex_);
    auto changed = std::make_shared<List>(*list_);
    edit(*changed);
    list_ = std::move(changed);
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_;
};

}  // namespace cairn
