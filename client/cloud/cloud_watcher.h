#pragma once
// What the two cloud watchers (the save pusher, the preferences sync) share: the pause and
// destroy triggers heard on the client's event bridge, and the stop that ends both triggers and
// the watcher's poll. Main thread only.

#include <memory>

#include "client/core/game_core.h"
#include "core/events/client_events.h"
#include "core/events/lifetime.h"

namespace cairn {

class InGameEventManager;

class CloudWatcher {
 public:
  CloudWatcher(const CloudWatcher&) = delete;
  CloudWatcher& operator=(const CloudWatcher&) = delete;

  void OnGameCorePause(const GameCorePauseEvent& evt) { Paused(evt.IsPause); }
  void OnGameCoreDestroy(const GameCoreDestroyEvent&) { Destroyed(); }
  // Stops the poll and the triggers; a second call does nothing.
  void Dispose();

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  // Subscribes the triggers.
  explicit CloudWatcher(std::shared_ptr<InGameEventManager> events);
  // A watcher calls Dispose in its own destructor, while Stop can still reach it.
  ~CloudWatcher() = default;

  virtual void Paused(bool paused) = 0;
  virtual void Destroyed() = 0;
  // Marks the watcher's pushes stopped and cancels its poll.
  virtual void Stop() = 0;

 private:
  std::shared_ptr<InGameEventManager> events_;
  bool disposed_ = false;
  Lifetime lifetime_;  // last: the bridge sees the watcher gone before its parts
};

}  // namespace cairn
