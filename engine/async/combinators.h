#pragma once
// Waiting for several tasks: all of them (WhenAll) or the first of them (WhenAny, a race).
//
//   // connect, or give up after five seconds; the connect goes on either way
//   Task<void> connect = client.ConnectAsync();
//   if (co_await WhenAny(connect, loop.Delay(5s)) == 1) throw TimeoutError(...);
//
// WhenAll waits until every task has finished, also when one fails early. It then fails with
// the failure of the first faulted task in the order given; when none faulted but one was
// canceled it is canceled; otherwise it completes with the values in the order given.
// WhenAny completes with the index of the first task to finish, however that one ended (the
// lowest index when several had finished already); it never fails, and cancels nothing.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/task.h"

namespace cairn::async {

namespace detail {
// Waits for every state, then raises as WhenAll does.
Task<void> AllFinished(std::vector<std::shared_ptr<TaskStateBase>> states);
Task<std::size_t> FirstFinished(std::vector<std::shared_ptr<TaskStateBase>> states);

template <class T>
std::vector<std::shared_ptr<TaskStateBase>> StatesOf(const std::vector<Task<T>>& tasks) {
  std::vector<std::shared_ptr<TaskStateBase>> states;
  states.reserve(tasks.size());
  for (const Task<T>& task : tasks) states.push_back(task.State());
  return states;
}
}  // namespace detail

template <class A, class B>
  requires(!std::is_void_v<A> && !std::is_void_v<B>)
Task<std::pair<A, B>> WhenAll(Task<A> first, Task<B> second) {
  std::vector<std::shared_ptr<detail::TaskStateBase>> states;
  states.push_back(first.State());
  states.push_back(second.State());
  co_await detail::AllFinished(std::move(states));
  co_return std::pair<A, B>(first.Result(), second.Result());
}

template <class T>
  requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  co_await detail::AllFinished(detail::StatesOf(tasks));
  std::vector<T> values;
  values.reserve(tasks.size());
  for (const Task<T>& task : tasks) values.push_back(task.Result());
  co_return values;
}

inline Task<void> WhenAll(const std::vector<Task<void>>& tasks) { return detail::AllFinished(detail::StatesOf(tasks)); }

template <class... Ts>
Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
  return detail::FirstFinished({tasks.State()...});
}

template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
  return detail::FirstFinished(detail::StatesOf(tasks));
}

}  // namespace cairn::async
