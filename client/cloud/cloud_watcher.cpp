/*
 * Ties a watcher to its two event subscriptions: the constructor makes them, and Dispose runs the
 * derived Stop before removing them with handlers bound the same way.
 */
#include "client/cloud/cloud_watcher.h"

#include <utility>

#include "client/events/in_game_event_manager.h"

namespace cairn {

CloudWatcher::CloudWatcher(std::shared_ptr<InGameEventManager> events) : events_(std::move(events)) {
  events_->SubscribeTo(BindEventHandler<&CloudWatcher::OnGameCorePause>(this));
  events_->SubscribeTo(BindEventHandler<&CloudWatcher::OnGameCoreDestroy>(this));
}

void CloudWatcher::Dispose() {
  if (disposed_) return;
  // Set before Stop, so a nested Dispose returns at once.
  disposed_ = true;
  Stop();
  events_->UnSubscribeTo(BindEventHandler<&CloudWatcher::OnGameCorePause>(this));
  events_->UnSubscribeTo(BindEventHandler<&CloudWatcher::OnGameCoreDestroy>(this));
}

}  // namespace cairn
