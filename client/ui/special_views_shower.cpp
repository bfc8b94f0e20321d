/*
 * Shows the session start windows in turn from one coroutine on a temporary object. Each step is a
 * static function that checks its own conditions and returns whether it showed a window; on true
 * the series waits frame by frame until that window is no longer active. The flags live in the
 * world's statics, so they outlast the object, and the object's own running_ tells whether it is
 * the one that must clear ShowProcess.
 */
#include "client/ui/special_views_shower.h"

#include "client/events/in_game_event_manager.h"
#include "client/play/daily_reward_controller.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shop/death_trade_invitation_pop_up.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/client_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commands/members/missing_items_check_module_cmd.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/items/missing_items_check_module.h"
#include "logic/progression/daily_rewards_module.h"

namespace cairn {
namespace {

// The wait needs the window's type, while these windows are known here only by key. An empty
// result makes WaitWhileActive return at once.
ui::WindowType Registered(engine::World& world, std::string_view key) { return ui::WindowTypes::Of(world).Find(key); }

}  // namespace

SpecialViewsShower& SpecialViewsShower::Of(engine::World& world) { return world.Statics().Get<SpecialViewsShower>(); }

// AlreadyShown is set only when the series starts, not here. Two calls before that make two
// objects, and the later one finds the flag set in Series and removes itself.
void SpecialViewsShower::ShowOnSessionStart(engine::World& world) {
  if (Of(world).AlreadyShown) return;
  engine::GameObject& object = world.CreateObject("SessionStartWindowsShower");
  object.AddComponent<SessionStartWindowsShower>();
}

// Returns true only when the window was really obtained, since the series waits on that answer.
// Each refusal leaves the reward untaken, as this function only reads the module.
bool SpecialViewsShower::ShowDailyRewardIfCan(engine::World& world) {
  Commands* commands = ui::hud::Facade(world);
  if (commands == nullptr || ui::TutorialController::IsWorking(world)) return false;
  // A triggered opening already waits for its calm moment: it shows the window then.
  if (client::DailyRewardController::HasInstance(world) && client::DailyRewardController::Instance(world).IsWaiting())
    return false;
  // The first show waits for its delay, as the daily reward's own controller does.
  if (!MemberOf<DailyRewardsModuleCmd>(*commands)->CanGetReward() ||
      MemberOf<DailyRewardsModuleCmd>(*commands)->InDelayForFirstShow())
    return false;
  return ui::ShowWindowByKey(world, ui::window_keys::kDailyRewardView, "the session start") != nullptr;
}

// Needs newly added items; without commands it reports nothing shown and the series moves on.
bool SpecialViewsShower::TryShowGetItemsToMail(engine::World& world) {
  Commands* commands = ui::hud::Facade(world);
  if (commands == nullptr || !MemberOf<MissingItemsCheckModuleCmd>(*commands)->HasNewAddedItems()) return false;
  return ui::ShowWindowByKey(world, ui::window_keys::kNewContentUI, "the session start") != nullptr;
}

// Claimed is checked first, then the module's leave for the splash screen, and only then is the
// window made.
bool SpecialViewsShower::TryShowFirstPurchaseRewardView(engine::World& world) {
  Commands* commands = ui::hud::Facade(world);
  if (commands == nullptr || MemberOf<FirstPurchaseRewardModuleCmd>(*commands)->RewardClaimed()) return false;
  // Asked for only when the module allows its splash screen: a window that would stay hidden is
  // not made.
  if (!MemberOf<FirstPurchaseRewardModuleCmd>(*commands)->CanShowUiSplashScreen()) return false;
  // Obtaining the window comes before showing it by type. If it cannot be had, the function leaves
  // before ProcessShowOnStart, so a show that did not happen is not reported to the module.
  if (ui::WindowByKey(world, ui::window_keys::kFirstPurchaseRewardView, "the session start") == nullptr) return false;
  ui::UiWindowsManager::Instance(world).Show(Registered(world, ui::window_keys::kFirstPurchaseRewardView));
  MemberOf<FirstPurchaseRewardModuleCmd>(*commands).ProcessShowOnStart();
  return true;
}

bool SpecialViewsShower::ShowDeathInvitationWindowIfCan(engine::World& world) {
  return ui::ShowDeathInvitationIfCan(world);
}

void SessionStartWindowsShower::Start() {
  StartRoutine([this](async::CancellationToken stop) { return Series(std::move(stop)); });
}

// Looks again once a frame and ends on the first look that finds the window inactive, however it
// was closed.
async::Task<void> SessionStartWindowsShower::WaitWhileActive(ui::WindowType type, async::CancellationToken stop) {
  engine::World& world = GetWorld();
  while (type && ui::UiWindowsManager::Instance(world).IsActive(type)) co_await WaitNextFrame(stop);
}

// The order of the steps is the order the player sees. A step that shows nothing costs no frame:
// with only mail items new, that window comes up without a wait before it.
async::Task<void> SessionStartWindowsShower::Series(async::CancellationToken stop) {
  engine::World& world = GetWorld();
  SpecialViewsShower& flags = SpecialViewsShower::Of(world);
  // This object did not set ShowProcess, and running_ is still false, so its OnDestroy leaves the
  // flag of the series already under way alone.
  if (flags.AlreadyShown) {
    world.Destroy(GetGameObject());
    co_return;
  }
  // All three are set before the first wait, so other code already sees the series as running
  // while the first window is open.
  flags.ShowProcess = true;
  flags.AlreadyShown = true;
  running_ = true;

  if (SpecialViewsShower::ShowDailyRewardIfCan(world)) co_await WaitWhileActive(Registered(world, ui::window_keys::kDailyRewardView), stop);
  // A plugged-in step replaces the premium controller altogether: when it returns no type, the
  // controller is not asked instead.
  if (flags.TryShowPremiumRewards) {
    if (const ui::WindowType premium = flags.TryShowPremiumRewards()) co_await WaitWhileActive(premium, stop);
  } else if (client::PremiumController::HasInstance(world) && client::PremiumController::Instance(world).TryShowRewardsWindow()) {
    co_await WaitWhileActive(ui::WindowType::Of<ui::PremiumRewardsPopUp>(), stop);
  }
  if (SpecialViewsShower::TryShowGetItemsToMail(world)) co_await WaitWhileActive(Registered(world, ui::window_keys::kNewContentUI), stop);
  if (SpecialViewsShower::TryShowFirstPurchaseRewardView(world))
    co_await WaitWhileActive(Registered(world, ui::window_keys::kFirstPurchaseRewardView), stop);
  if (SpecialViewsShower::ShowDeathInvitationWindowIfCan(world))
    co_await WaitWhileActive(ui::WindowType::Of<ui::DeathTradeInvitationPopUp>(), stop);

  // Pushed even when no window was shown, and while ShowProcess is still true. A series cut short
  // does not get here.
  if (InGameEventManager* events = ui::hud::Events(world)) events->PushEvent(SessionStartEvent{});
  flags.ShowProcess = false;
  // Cleared before the object is destroyed, so OnDestroy has nothing left to do after a full run.
  running_ = false;
  world.Destroy(GetGameObject());
}

// Only the object whose series is unfinished resets the flag. AlreadyShown stays set, so a series
// cut short is not started again in this run.
void SessionStartWindowsShower::OnDestroy() {
  if (running_) SpecialViewsShower::Of(GetWorld()).ShowProcess = false;
  running_ = false;
}

}  // namespace cairn
