/*
 * Brings up the games platform for a world and remembers the outcome. SetPlatform puts the binding
 * into a PlatformSlot in the world's statics; ConnectOnce takes it from there, checks support and
 * internet access, and after Activate marks the slot, which turns HasInstance true. The slot
 * belongs to the world, while the outcome in isActiveted_ belongs to the service object. Inject
 * must run before Connect or Initialize, because ConnectOnce reaches the world through world_.
 */
#include "services/play/google_play_games_service.h"

#include <string>

#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/games_platform.h"

namespace cairn {
namespace {
struct PlatformSlot {
  std::shared_ptr<sdk::IGamesPlatform> Platform;
  bool Activated = false;
};
}  // namespace

void GooglePlayGamesService::SetPlatform(engine::World& world, std::shared_ptr<sdk::IGamesPlatform> platform) {
  world.Statics().Get<PlatformSlot>().Platform = std::move(platform);
}

std::shared_ptr<sdk::IGamesPlatform> GooglePlayGamesService::Platform(engine::World& world) {
  const PlatformSlot* slot = world.Statics().Find<PlatformSlot>();
  return slot != nullptr ? slot->Platform : nullptr;
}

bool GooglePlayGamesService::HasInstance(engine::World& world) {
  const PlatformSlot* slot = world.Statics().Find<PlatformSlot>();
  return slot != nullptr && slot->Activated && slot->Platform;
}

void GooglePlayGamesService::Inject(ServicesManager& servicesManager) { world_ = &servicesManager.World(); }

async::Task<bool> GooglePlayGamesService::Initialize() {
  SetState(ServiceState::Initialization);
  co_await Connect();
  // Success is set only here; ConnectOnce itself reports just the failures.
  SetState(isActiveted_.value_or(false) ? ServiceState::Success : ServiceState::Failed);
  co_return true;
}

async::Task<void> GooglePlayGamesService::Connect() {
  if (isActiveted_) co_return;
  if (!connecting_) connecting_ = ConnectOnce();
  // The await works on a copy of the task, not on the member that other callers share.
  const async::Task<void> connecting = *connecting_;
  co_await connecting;
}

async::Task<void> GooglePlayGamesService::ConnectOnce() {
  const std::shared_ptr<sdk::IGamesPlatform> platform = Platform(*world_);
  if (!platform || !platform->IsSupported()) {
    world_->Log().LogError(std::string(log) + " GooglePlayServices is unsupported");
    SetState(ServiceState::Failed);
    isActiveted_ = false;
    co_return;
  }
  const bool online = co_await HasInternet(*world_);
  if (online) {
    world_->Log().Log(std::string(log) + " InitializeInstance");
    platform->Activate();
    // Set after Activate has returned, so HasInstance stays false if that call throws.
    world_->Statics().Get<PlatformSlot>().Activated = true;
    world_->Log().Log(std::string(log) + " Activate");
    isActiveted_ = true;
  } else {
    world_->Log().LogError(std::string(log) + " No internet, skip activation");
    SetState(ServiceState::Failed);
    isActiveted_ = false;
  }
}

async::Task<bool> GooglePlayGamesService::HasInternet(engine::World& world) {
  if (world.App().InternetReachability() == engine::NetworkReachability::NotReachable) co_return false;
  // The pings run one after the other, so a device with no answer from either waits about 10 s.
  const bool first = co_await PingAsync(world, kFirstPingAddress);
  if (first) co_return true;
  const bool second = co_await PingAsync(world, kSecondPingAddress);
  co_return second;
}

async::Task<bool> GooglePlayGamesService::PingAsync(engine::World& world, std::string_view address) {
  const std::shared_ptr<engine::Ping> ping = world.App().StartPing(address);
  async::MainLoop& loop = world.MainThread().Loop();
  const double started = world.Time().RealtimeAsDouble();
  while (!ping->IsDone() && world.Time().RealtimeAsDouble() - started < kPingLimitSeconds) co_await loop.NextFrame();
  // The loop also ends on the time limit, so IsDone is asked again: a ping done with time 23 gives
  // true, one done with -1 or still open gives false.
  co_return ping->IsDone() && ping->Time() >= 0;
}

}  // namespace cairn
