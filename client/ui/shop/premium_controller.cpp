/*
 * Turns two game events into window shows that wait for a quiet moment. Each handler stores what
 * to show in _showWindow and calls StartWait(); a single coroutine polls frame by frame and then
 * runs whatever is stored at that time. The two public TryShow methods skip the wait and show
 * directly. The wait flag and _showWindow are shared, so the handlers must set _showWindow before
 * they start the wait.
 */
#include "client/ui/shop/premium_controller.h"

#include "client/character/combat/ai_in_battle_tracker.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/premium_window.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/premium_rewards_module.h"

namespace cairn::client {

PremiumController::~PremiumController() = default;

void PremiumController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&PremiumController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void PremiumController::Setup() {
  // Guards against a second run, which would add another tracker and subscribe the handlers again.
  // The flag is set only after the core is found ready, so a call that came too early leaves a
  // later one free to finish.
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !core->IsInitialized()) return;
  setUp_ = true;
  _aiInBattleTracker = &GetGameObject().AddComponent<AIInBattleTracker>();
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&PremiumController::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&PremiumController::OnPremiumRewardsTaken>(this));
}

void PremiumController::OnGlobalMapEnter(const OnGlobalMapEnterEvent&) {
  Commands* cmd = ui::hud::Facade(GetWorld());
  // Turning back during a wait also protects _showWindow: a map entry would otherwise overwrite
  // rewards that are due to be shown.
  if (cmd == nullptr || !MemberOf<PremiumModuleCmd>(*cmd)->CanShowWindow() || _waitingToShow) return;
  _showWindow = [this] { TryShowPremiumWindow(kRegularSource); };
  StartWait();
}

void PremiumController::OnPremiumRewardsTaken(const PremiumRewardsTakenEvent& e) {
  // The list is rebuilt from this event alone.
  _rewardsToShow.clear();
  const IDefinitions* defs = ui::hud::Definitions(GetWorld());
  if (defs == nullptr) return;
  for (const PremiumReward* reward : defs->GetAll<PremiumReward>()) {
    const WithIdItemHashName id(reward->Id);
    int sum = 0;
    for (const auto& entry : e.Rewards) {
      // Several entries for one reward add up: amounts 5 and 10 become one item of 15. A sum of 0
      // leaves the reward out, and the list follows the order of the definitions, not of the
      // event.
      if (entry.Key == id) sum += entry.Value;
    }
    if (sum != 0) _rewardsToShow.emplace_back(reward, sum);
  }
  if (_rewardsToShow.empty()) return;
  // A pending premium window gives way to the rewards.
  _showWindow = [this] { ShowRewards(); };
  // With a wait already running this starts nothing; that wait reads _showWindow only at its end
  // and so picks up the rewards.
  StartWait();
}

void PremiumController::StartWait() {
  if (_waitingToShow) return;
  _waitingToShow = true;
  _wait = StartRoutine([this](async::CancellationToken stop) { return Wait(stop); });
}

async::Task<void> PremiumController::Wait(async::CancellationToken stop) {
  // At least one frame passes first, so an event handler never opens a window within its own call.
  co_await WaitNextFrame(stop);
  engine::World& world = GetWorld();
  while (!SceneNames::Of(world).IsOnGameScene()) co_await WaitNextFrame(stop);
  while (!IsCalm()) co_await WaitNextFrame(stop);
  // The action is moved out and the flag cleared before the call, so the controller is already
  // free for a new wait while the window opens.
  std::function<void()> show = std::move(_showWindow);
  _showWindow = nullptr;
  _waitingToShow = false;
  if (show) show();
}

bool PremiumController::IsCalm() {
  engine::World& world = GetWorld();
  const ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  const ui::WindowTypes& types = ui::WindowTypes::Of(world);
  bool inFront = false;
  for (std::string_view key : {ui::window_keys::kHUDView, ui::window_keys::kGlobalMapUI, ui::window_keys::kShopUI}) {
    const ui::WindowType type = types.Find(key);
    // A key without a registered window type is passed over; one of the three windows in front is
    // enough.
    inFront = inFront || (type.IsWindow() && windows.IsLastActiveSibling(type));
  }
  return inFront && SceneNames::Of(world).IsOnGameScene() && !ui::DialogueView::IsShowing(world) &&
         !ui::YesNoDialog::IsActive(world) && !IsDangerous();
}

bool PremiumController::IsDangerous() {
  if (_aiInBattleTracker != nullptr && _aiInBattleTracker->IsAnyInBattle()) return true;
  engine::World& world = GetWorld();
  PlayerController* player = PlayerController::Instance(world);
  // Without a player there is no position to measure from, so only the battle tracker can report
  // danger.
  if (player == nullptr) return false;
  const engine::Vector3 at = player->GetCurrentPosition();
  bool near = false;
  AimingTargets::Of(world).Enemy.ForEach([&](AimingTarget& target) {
    const IMob* mob = target.AsIMob();
    // Returning true goes on to the next target. The walk stops at the first near mob, which keeps
    // a later, distant one from overwriting the result.
    if (mob == nullptr || mob->IsDead() || target.IsNeutralMob()) return true;
    // The distance is truncated first: 3.9 becomes 3 and counts as near, 4.0 does not.
    near = IsNear(engine::Vector3::Distance(mob->Transform().Position(), at));
    return !near;
  });
  return near;
}

bool PremiumController::TryShowRewardsWindow() {
  if (_rewardsToShow.empty()) return false;
  // The wait is stopped first, or it would later run its stored action on an emptied list. A
  // stopped coroutine does not reach its own reset, so the flag is cleared here.
  _wait.Stop();
  _waitingToShow = false;
  ShowRewards();
  return true;
}

void PremiumController::ShowRewards() {
  // The pop-up takes its cells' contents while it receives the list.
  ui::UiWindowsManager::Instance(GetWorld()).Show(ui::PremiumRewardsPopUpData{_rewardsToShow}, true);
  _rewardsToShow.clear();
}

const PremiumShopResource* PremiumController::TryFindPremiumResource(const IDefinitions& definitions, bool isFree,
                                                                     const Offerable& offerable) {
  auto canOffer = [&offerable](const PremiumShopResource* resource) {
    return resource != nullptr && (!offerable || offerable(*resource));
  };
  const PremiumShopResource* first = nullptr;
  for (const PremiumShopResource* resource : definitions.GetAll<PremiumShopResource>()) {
    if (resource->IsFree() != isFree || !canOffer(resource)) continue;
    // Remembered as the fallback. If A has no additional entry and a later B has an offerable one,
    // B is returned; without such a B the result is A.
    if (first == nullptr) first = resource;
    if (!resource->AdditionalPremiumResource.empty() &&
        canOffer(ui::FindDefinition<PremiumShopResource>(definitions, resource->AdditionalPremiumResource)))
      return resource;
  }
  return first;
}

bool PremiumController::TryShowPremiumWindow(const std::string& source) {
  engine::World& world = GetWorld();
  Commands* cmd = ui::hud::Facade(world);
  const IDefinitions* defs = ui::hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return false;
  const auto& premium = MemberOf<PremiumModuleCmd>(*cmd);
  const Offerable offerable = [&world](const PremiumShopResource& entry) {
    return ui::ShopUiExtensions::IsPremiumOffered(world, entry);
  };
  const PremiumShopResource* main = nullptr;
  // The free entry is tried only while WasActive() is false. When none is offerable, the paid
  // search below takes over.
  if (!premium->WasActive()) main = TryFindPremiumResource(*defs, true, offerable);
  if (main == nullptr) main = TryFindPremiumResource(*defs, false, offerable);
  if (main == nullptr) return false;
  // May be null: the main entry can be the fallback, which needs no additional entry.
  const PremiumShopResource* additional =
      main->AdditionalPremiumResource.empty() ? nullptr : ui::FindDefinition<PremiumShopResource>(*defs, main->AdditionalPremiumResource);
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::PremiumWindow& window = windows.GetOrCreate<ui::PremiumWindow>();
  window.SetParameters(ui::PremiumWindowData{main, additional, source});
  // A window that refused its record stays closed.
  if (window.SetUpStopped()) return false;
  windows.Show<ui::PremiumWindow>();
  // Reached only after the window was really shown, so a refused or missing entry does not count
  // as a show.
  if (source == kRegularSource) MemberOf<PremiumModuleCmd>(*cmd).RegisterShow();
  return true;
}

}  // namespace cairn::client
