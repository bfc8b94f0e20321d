#include "services/notifications/remote_push.h"

#include <atomic>
#include <chrono>

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/time/time_zone.h"

namespace cairn {
namespace {

using Subscribers = std::vector<std::shared_ptr<const OnMessageReceivedDelegate>>;

struct RemoteMessageEvent {
  std::atomic<std::shared_ptr<const Subscribers>> Current{std::make_shared<const Subscribers>()};
};

template <class Change>
void Swap(engine::World& world, const Change& change) {
  auto& slot = world.Statics().Get<RemoteMessageEvent>().Current;
  std::shared_ptr<const Subscribers> seen = slot.load();
  while (true) {
    auto next = std::make_shared<Subscribers>(*seen);
    change(*next);
    if (slot.compare_exchange_weak(seen, std::shared_ptr<const Subscribers>(std::move(next)))) return;
  }
}

}  // namespace

RemoteData GCMRemote::HandleMessage(std::string_view msg) { return ParsePushPayload(msg); }

void GCMRemote::OnMessageLoaded(std::string_view lastMessage) {
  if (!lastMessage.empty()) {
    receivedMessages_.push_back(HandleMessage(lastMessage));
    return;
  }
  if (receivedMessages_.empty()) return;
  const std::vector<RemoteData> batch = std::move(receivedMessages_);
  receivedMessages_.clear();
  if (receivedCallback_) receivedCallback_(batch);
}

void GCMRemote::OnPushReceived(const std::string& text, const std::map<std::string, std::string>& data) {
  if (!log_) return;
  log_(std::string(GCM_DEBUG_TITLE) + text);
  for (const auto& [key, value] : data) log_(std::string(GCM_DEBUG_TITLE) + "key:" + key + " value:" + value);
}

void AndroidPushService::CreatePush(const std::string&, const std::string&, engine::WallTime fireTime) {
  const engine::WallTime now = utcNow_();
  if (fireTime <= now) return;
  PushUtility::SetSilent(fireTime, now, zone_());
}

void PushUtility::SetSilent(engine::WallTime& fireTime, engine::WallTime now, const engine::TimeZone& zone) {
  using namespace std::chrono;
  const engine::LocalTime local = zone.ToLocal(fireTime).Local;
  const local_days today = floor<days>(zone.ToLocal(now).Local);
  const engine::LocalTime todayNight = today + hours(23);
  const engine::LocalTime tomorrowMorning = today + days(1) + hours(10);
  const engine::LocalTime todayMorning = today + hours(10);
  engine::LocalTime moved = local;
  if (moved > todayNight && moved < tomorrowMorning) moved = tomorrowMorning;
  if (moved < todayMorning) moved = todayMorning;
  if (moved != local) fireTime = zone.ToUtc(moved);
}

void FirebasePushUpdater::AddOnRemoteMessageReceived(engine::World& world,
                                                     std::shared_ptr<const OnMessageReceivedDelegate> callback) {
  if (!callback) return;
  Swap(world, [&](Subscribers& list) { list.push_back(callback); });
}

void FirebasePushUpdater::RemoveOnRemoteMessageReceived(engine::World& world,
                                                        const std::shared_ptr<const OnMessageReceivedDelegate>& callback) {
  Swap(world, [&](Subscribers& list) { std::erase(list, callback); });
}

void FirebasePushUpdater::OnRemoteMsgReceived(const std::vector<RemoteData>& messages) {
  engine::World& world = GetWorld();
  world.Log().Log("invoke callback in push controller");
  const std::shared_ptr<const Subscribers> subscribers = world.Statics().Get<RemoteMessageEvent>().Current.load();
  for (const auto& callback : *subscribers) (*callback)(messages);
}

void FirebasePushUpdater::Start() { StartRoutine(Poll()); }

async::Task<void> FirebasePushUpdater::Poll() {
  while (true) {
    if (remoteBehavior_) remoteBehavior_->LoadMessage();
    co_await WaitSeconds(10);
  }
}

void FirebasePushListener::OnEnable() {
  if (!subscription_) {
    subscription_ = std::make_shared<const OnMessageReceivedDelegate>(
        [this](const std::vector<RemoteData>& messages) { ProcessReceivedRemoteMessage(messages); });
  }
  FirebasePushUpdater::AddOnRemoteMessageReceived(GetWorld(), subscription_);
}

void FirebasePushListener::OnDisable() { FirebasePushUpdater::RemoveOnRemoteMessageReceived(GetWorld(), subscription_); }

void FirebasePushListener::ProcessReceivedRemoteMessage(const std::vector<RemoteData>&) {}

}  // namespace cairn
