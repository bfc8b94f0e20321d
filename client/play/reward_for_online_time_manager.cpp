/*
 * Adds each frame's time to a counter shared through the world while a game scene is shown, and
 * compares it with the reward times read from the logic. Setup reads that state and subscribes to
 * renewals; until it has succeeded, Update does nothing. Passing a new reward time stores the
 * counter in the logic first and pushes the event after that.
 */
#include "client/play/reward_for_online_time_manager.h"

#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"
#include "logic/commerce/trader_defs.h"
#include "logic/survival/game_constants_def.h"

namespace cairn::client {

RewardForOnlineTimeManager::~RewardForOnlineTimeManager() = default;

float RewardForOnlineTimeManager::InGameTime() const {
  return GetWorld().Statics().Get<ui::RewardForOnlineTime>().InGameTime;
}

void RewardForOnlineTimeManager::SetInGameTime(float seconds) {
  GetWorld().Statics().Get<ui::RewardForOnlineTime>().InGameTime = seconds;
}

void RewardForOnlineTimeManager::OnAwake() {
  SetUpNowOrOnCoreInitialize<&RewardForOnlineTimeManager::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void RewardForOnlineTimeManager::Setup() {
  // Set up once only, as a second run would subscribe OnRenew again; the flag stays false while
  // the core is not ready, so a later call can still succeed.
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  setUp_ = true;
  // The definitions' load refuses a period of 0 or less, which would store every frame.
  savePeriod_ = static_cast<float>(core->GetDefinitions()->Get<GameConstantsDef>().SaveOnlineTimePeriod);
  ReadLogic();
  core->GameEvents().SubscribeTo(BindEventHandler<&RewardForOnlineTimeManager::OnRenew>(this));
}

void RewardForOnlineTimeManager::ReadLogic() {
  Commands* commands = ui::hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const auto& online = MemberOf<RewardForOnlineModuleCmd>(*commands);
  SetInGameTime(online->GetOnlineTime());
  rewards_ = online->GetCurrentRewards();
  // Rewards already reached are absorbed silently, the result being ignored: with a time of 700
  // and timers of 300, 600 and 900 the threshold becomes 600, and Update next announces at 900.
  lastThreshold_ = 0;
  RaiseThreshold();
}

bool RewardForOnlineTimeManager::RaiseThreshold() {
  const float time = InGameTime();
  bool raised = false;
  for (const RewardForOnline* reward : rewards_) {
    const auto timer = static_cast<float>(reward->RewardTimer);
    // Stopping here needs the list in ascending order of timer; a smaller timer further on would
    // be missed.
    if (timer > time) break;
    if (timer > lastThreshold_) {
      lastThreshold_ = timer;
      raised = true;
    }
  }
  // Rewards with equal timers, or several passed in one frame, give a single true and so a single
  // event.
  return raised;
}

void RewardForOnlineTimeManager::StoreTime() {
  saveTimer_ = 0;
  Commands* commands = ui::hud::Facade(GetWorld());
  if (commands != nullptr) MemberOf<RewardForOnlineModuleCmd>(*commands).SaveOnlineTime(InGameTime());
}

void RewardForOnlineTimeManager::Update() {
  if (!setUp_) return;
  const float delta = GetWorld().Time().DeltaTime();
  saveTimer_ += delta;
  // The save timer also runs off game scenes, and this store happens before the frame's delta is
  // added.
  if (saveTimer_ >= savePeriod_) StoreTime();
  if (!SceneNames::Of(GetWorld()).IsOnGameScene()) return;
  SetInGameTime(InGameTime() + delta);
  if (!RaiseThreshold()) return;
  StoreTime();
  const ui::WindowType window = ui::WindowTypes::Of(GetWorld()).Find(ui::window_keys::kRewardForOnlineUI);
  const bool inWindow = window.IsWindow() && ui::UiWindowsManager::HasInstance(GetWorld()) &&
                        ui::UiWindowsManager::Instance(GetWorld()).IsLastActiveSibling(window);
  GameCore::Instance(GetWorld())->GameEvents().PushEvent(RewardForOnlineUnlockedByTimeEvent{inWindow});
}

}  // namespace cairn::client
