/*
 * Turns game events into special offer triggers and shows the offer they start. The event handlers
 * feed Check with a trigger kind and a parameter; Check sends the matching triggers to the logic
 * and starts one waiting routine, which opens the pop-up once the screen is calm. A second path,
 * sharing no state with the first, counts offers shown and stopped, and reports once when as many
 * have stopped as were open at session start. Setup must have run before Check finds any trigger.
 */
#include "client/ui/shop/special_offer_controller.h"

#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/core_start.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/items/trade_complete_view.h"
#include "client/ui/shop/special_offer_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/records/enum.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commands/members/special_offer_triggers_module_cmd.h"
#include "logic/commerce/special_offer_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"

namespace cairn::client {

SpecialOfferController::~SpecialOfferController() = default;

void SpecialOfferController::OnAwake() {
  SetUpNowOrOnCoreInitialize<&SpecialOfferController::OnGameCoreInitialize>(*this, [this] { Setup(); });
}

void SpecialOfferController::Setup() {
  // May be reached more than once. The flag is set only after the core and definitions are there,
  // so an early call leaves the set-up to a later one, and a repeated call can't subscribe the
  // handlers twice.
  if (setUp_) return;
  GameCore* core = GameCore::Instance(GetWorld());
  const IDefinitions* defs = ui::hud::Definitions(GetWorld());
  if (core == nullptr || !core->IsInitialized() || defs == nullptr) return;
  setUp_ = true;
  for (const SpecialOfferTriggersConfig* trigger : defs->GetAll<SpecialOfferTriggersConfig>()) {
    _defs[trigger->TriggerType].push_back(trigger);
  }
  InGameEventManager& events = core->GameEvents();
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnIslandReached>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnTradeViewClose>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnPlayerColliderTrigger>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnSessionStart>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnSpecialOfferShown>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferController::OnSpecialOfferStop>(this));
}

void SpecialOfferController::OnIslandReached(const IslandReachedEvent& e) {
  Check(SpecialOfferTriggers::FinishTravelToLocationOnGM, e.IslandName);
}
void SpecialOfferController::OnGlobalMapEnter(const OnGlobalMapEnterEvent& e) {
  // Without a last location the parameter is empty, which matches only the triggers that name no
  // location.
  Check(SpecialOfferTriggers::ExitFromLocationToGM, e.LastEnteredLocationId.value_or(""));
}
void SpecialOfferController::OnTradeViewClose(const TradeViewCloseEvent& e) { Check(SpecialOfferTriggers::PrebuildUIClosed, e.Id); }
void SpecialOfferController::OnPlayerColliderTrigger(const PlayerColliderTrigger::PlayerColliderTriggerEvent& e) {
  Check(SpecialOfferTriggers::PlayerColliderTrigger, e.Id);
}
void SpecialOfferController::OnEnterLocation(const OnEnterLocationEvent& e) { Check(SpecialOfferTriggers::EnterToLocation, e.ID); }

bool SpecialOfferController::EnemyWithin(float radius) {
  engine::World& world = GetWorld();
  PlayerController* player = PlayerController::Instance(world);
  if (player == nullptr) return false;
  const engine::Vector3 at = player->GetCurrentPosition();
  bool near = false;
  // The callback returns true to go on to the next target and false to stop, so the search ends at
  // the first living mob in range. Targets that are no mob, and dead ones, are passed over.
  AimingTargets::Of(world).All.ForEach([&](AimingTarget& target) {
    const IMob* mob = target.AsIMob();
    if (mob == nullptr || mob->IsDead()) return true;
    near = HoldsBack(engine::Vector3::Distance(mob->Transform().Position(), at), radius);
    return !near;
  });
  return near;
}

void SpecialOfferController::Check(SpecialOfferTriggers kind, const std::string& param) {
  engine::World& world = GetWorld();
  world.Log().Log("Checking special offer trigger " + std::string(EnumName(kind).value_or("?")) + " with param " + param);
  const auto found = _defs.find(kind);
  if (found == _defs.end()) return;
  Commands* cmd = ui::hud::Facade(world);
  if (cmd == nullptr) return;
  bool fired = false;
  for (const SpecialOfferTriggersConfig* trigger : found->second) {
    // An empty Param matches whatever the event brings: with "lagoon" passed in, triggers with
    // Param "" and "lagoon" go on and one with "harbour" is skipped.
    if (!trigger->Param.empty() && trigger->Param != param) continue;
    // Radius 0 turns the enemy check off. Otherwise the comparison is strict: with radius 10, a
    // mob at 9.5 holds the trigger back and one at exactly 10 does not. A trigger held back is
    // dropped for this event, not retried later.
    if (trigger->FreeFromEnemiesRadius != 0 && EnemyWithin(trigger->FreeFromEnemiesRadius)) continue;
    MemberOf<SpecialOfferTriggersModuleCmd>(*cmd).ProcessTrigger(trigger->Id);
    fired = true;
  }
  if (!fired) return;
  // A newer trigger's wait replaces the pending one.
  _wait.Stop();
  waiting_ = true;
  _wait = StartRoutine([this, kind](async::CancellationToken stop) { return TryShowSpecialOffer(kind, stop); });
}

bool SpecialOfferController::IsCalm(std::string_view windowKey) {
  engine::World& world = GetWorld();
  const ui::WindowType type = ui::WindowTypes::Of(world).Find(windowKey);
  return type.IsWindow() && ui::UiWindowsManager::Instance(world).IsLastActiveSibling(type) && !ui::DialogueView::IsShowing(world);
}

async::Task<void> SpecialOfferController::TryShowSpecialOffer(SpecialOfferTriggers kind, async::CancellationToken stop) {
  // At least one frame passes before anything is looked at. The stop token goes into each wait, so
  // that a newer Check can end this routine at any of them.
  co_await WaitNextFrame(stop);
  engine::World& world = GetWorld();
  SceneNames& scenes = SceneNames::Of(world);
  while (!scenes.IsOnGameScene()) co_await WaitNextFrame(stop);
  // Chosen once, after the game scene is reached, because the window that has to be in front
  // depends on whether the player is on the map.
  const std::string_view windowKey = scenes.IsOnGlobalMap() ? ui::window_keys::kGlobalMapUI : ui::window_keys::kHUDView;
  while (!IsCalm(windowKey)) co_await WaitNextFrame(stop);
  waiting_ = false;
  Commands* cmd = ui::hud::Facade(world);
  if (cmd == nullptr) co_return;
  // The offers are asked for after the wait, not before it, since one may have ended or been shown
  // in the meantime.
  if (!MemberOf<SpecialOfferModuleCmd>(*cmd)->HasAnyActiveNotShowedOffer()) co_return;
  const SpecialOfferConfig* config = MemberOf<SpecialOfferModuleCmd>(*cmd)->GetFirstNotShowedActiveOffer(kind);
  if (config == nullptr) co_return;
  ui::UiWindowsManager::Instance(world).Show(ui::SpecialOfferConfigWindowParam{config}, true);
}

void SpecialOfferController::OnSessionStart(const SessionStartEvent&) {
  if (_sessionStartFired) return;
  _sessionStartArmed = true;
  // The pop-ups open now are the ones to wait for. With 2 open the snapshot is 2, and the report
  // goes out at the second stop; with none open, 0 < 0 is false and TryReport reports at once.
  _openAtSessionStartSnapshot = _openPopupCount;
  _closedSinceSessionStart = 0;
  TryReport();
}

void SpecialOfferController::OnSpecialOfferShown(const SpecialOfferShownEvent&) { ++_openPopupCount; }

void SpecialOfferController::OnSpecialOfferStop(const SpecialOfferStopEvent&) {
  // Kept from going below zero, as a stop can also come for an offer whose showing was never
  // counted here.
  if (_openPopupCount > 0) --_openPopupCount;
  if (_sessionStartArmed) ++_closedSinceSessionStart;
  TryReport();
}

void SpecialOfferController::TryReport() {
  if (_sessionStartFired || !_sessionStartArmed || _closedSinceSessionStart < _openAtSessionStartSnapshot) return;
  // Both flags change before the event is pushed, so a handler that leads back here can't cause a
  // second report.
  _sessionStartArmed = false;
  _sessionStartFired = true;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(SpecialOffersAtSessionStartFinishedEvent{});
}

}  // namespace cairn::client
