// The tutorial controller's reactions to travel, locations and items: the island, trip, enter
// and equip steps follow what the player does on the map, on the islands and in the inventory.

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_additional_conditions.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_map_marker.h"
#include "client/tutorial/tutorial_window_controller.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/items/equipment_events.h"
#include "logic/items/storage_events.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"

namespace cairn::client {
namespace {

using K = CompleteConditions;

// Relies on the numeric order of the enumerators: FinishTravel finds the run and enter steps at 1
// and 2 past the select step, so a value inserted between them would make it pick the wrong steps.
CompleteConditions Plus(CompleteConditions kind, int by) {
  return static_cast<CompleteConditions>(static_cast<int32_t>(kind) + by);
}

}  // namespace

// One list serves both directions, so a handler added here is also removed when `on` is false.
// Without a bus nothing is subscribed or removed.
void TutorialController::SubscribeTravel(bool on) {
  InGameEventManager* events = Events();
  if (events == nullptr) return;
  const auto hear = [events, on](auto handler) {
    if (on) {
      events->SubscribeTo(handler);
    } else {
      events->UnSubscribeTo(handler);
    }
  };
  hear(BindEventHandler<&TutorialController::LocationChanged>(this));
  hear(BindEventHandler<&TutorialController::TryRestartCraftTutorial>(this));
  hear(BindEventHandler<&TutorialController::StartTravel>(this));
  hear(BindEventHandler<&TutorialController::FailTravel>(this));
  hear(BindEventHandler<&TutorialController::IslandReached>(this));
  hear(BindEventHandler<&TutorialController::EnterLocation>(this));
  hear(BindEventHandler<&TutorialController::EquipItem>(this));
}

// An empty quest id, as from settings left unfilled, counts as not active and is never passed to
// the quest module.
bool TutorialController::IsQuestActive(const std::string& questId) const {
  Commands* facade = Facade();
  return facade != nullptr && !questId.empty() && MemberOf<QuestModuleCmd>(*facade)->IsQuestActive(questId);
}

bool TutorialController::IsQuestSeen(const std::string& questId) const {
  Commands* facade = Facade();
  return facade != nullptr && !questId.empty() &&
         MemberOf<QuestModuleCmd>(*facade)->GetQuestState(QuestParameterType::IsSeen, questId);
}

// Starts a step only from Queue, so repeated events neither restart a running step nor reopen a
// completed one.
void TutorialController::StartIfQueued(CompleteConditions kind) {
  TutorialStepData* step = GetTutorialWithType(kind);
  if (step != nullptr && step->IsInQueue() && Saver().AllStartConditionsMet(step->Item())) step->StartTutorial();
}

// Only announces the break and leaves the phase alone here. Awaiting counts as running, so a step
// still waiting for its view is broken too.
void TutorialController::BreakIfRunning(CompleteConditions kind) {
  TutorialStepData* step = GetTutorialWithType(kind);
  if (step == nullptr || !step->IsExecuting()) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialBreakEvent{step->Id()});
}

// Pushes one event at most. An unfinished step is started. A completed one is restarted only while
// a step it leads to is unfinished: if it starts B and C, and B is done but C is not, the restart
// goes out once, for this step and not for C. When all of them are done, nothing happens.
void TutorialController::RestartOrStart(CompleteConditions kind) {
  TutorialStepData* step = GetTutorialWithType(kind);
  InGameEventManager* events = Events();
  if (step == nullptr || events == nullptr) return;
  if (!step->IsCompleted()) {
    events->PushEvent(TutorialStartEvent{step->Id()});
    return;
  }
  for (const std::string& id : step->Item().StartsTutorials) {
    const TutorialStepData* next = GetTutorialWithId(id);
    if (next != nullptr && !next->IsCompleted()) {
      events->PushEvent(TutorialRestartEvent{step->Id()});
      return;
    }
  }
}

// The first step with this condition decides. When no step has it, the answer is true, so a
// tutorial set without that step does not hold back what depends on it.
bool TutorialController::IsConditionStepCompleted(CompleteConditions kind) const {
  for (const TutorialStepData& step : _tutorials) {
    if (step.IsCompleteCondition(kind)) return step.IsCompleted();
  }
  return true;
}

// Here a missing step gives false, the opposite of IsConditionStepCompleted: a step that does not
// exist can't be ready to start.
bool TutorialController::AreStartConditionsMet(CompleteConditions kind) const {
  for (const TutorialStepData& step : _tutorials) {
    if (step.IsCompleteCondition(kind)) return Saver().AllStartConditionsMet(step.Item());
  }
  return false;
}

// Uses two sources: the path steps compare the current location known to the logic, while the exit
// steps compare the id carried by the event.
void TutorialController::LocationChanged(const OnEnterLocationEvent& e) {
  Commands* facade = Facade();
  if (facade == nullptr) return;
  const Nullable<std::string> current = MemberOf<LocationsGeneratorModuleCmd>(*facade)->GetCurrentLocationId();
  const std::string travel = TravelLocationId();
  if (current.has_value() && !travel.empty() && *current == travel) {
    for (const K kind : {K::FirstChestPath, K::SimpleChestsPath, K::EnemyQuestLocationPath, K::ExcellentChestPath}) {
      StartIfQueued(kind);
    }
  }
  if (current.has_value() && *current == homeLocationId_) StartIfQueued(K::MotoPrebuildPath);
  // Until an island has been selected, each arrival home may start the exit step again. This does
  // not ask for Queue, so a step that was broken off or is Awaiting can be started as well.
  if (e.ID == homeLocationId_ && !IsConditionStepCompleted(K::IslandSelected)) {
    TutorialStepData* homeExit = GetTutorialWithType(K::HomeExitPath);
    if (homeExit != nullptr && Saver().AllStartConditionsMet(homeExit->Item())) homeExit->StartTutorial();
  }
  // Once the way home has been chosen, arrivals no longer affect the quest location's exits or the
  // home selection.
  if (const TutorialStepData* homeSelect = GetTutorialWithType(K::HomeIslandSelected);
      homeSelect != nullptr && homeSelect->IsCompleted()) {
    return;
  }
  // The empty check keeps an unknown travel location from matching an event with an empty id.
  // Arriving anywhere else breaks a running home selection.
  if (!travel.empty() && e.ID == travel) {
    TutorialStepData* exits = GetTutorialWithType(K::QuestLocationExitsPath);
    if (exits != nullptr && Saver().AllStartConditionsMet(exits->Item())) exits->StartTutorial();
  } else {
    BreakIfRunning(K::HomeIslandSelected);
  }
}

// The two quests are checked separately, so both pairs of steps can be handled in one call. In
// each pair the select step goes before the enter step.
void TutorialController::GlobalMapEntered() {
  if (settings_ == nullptr) return;
  if (IsQuestActive(settings_->TravelLocationQuestId)) {
    RestartOrStart(K::IslandSelected);
    RestartOrStart(K::IslandEnter);
  }
  if (IsQuestActive(settings_->TravelHomeQuestId)) {
    RestartOrStart(K::HomeIslandSelected);
    RestartOrStart(K::HomeIslandEnter);
  }
}

// Runs on every storage change, so it leaves early unless the craft step is neither started nor
// completed. The restart goes out only when the player holds everything the tool recipe needs.
void TutorialController::TryRestartCraftTutorial(const StorageChangeEvent&) {
  TutorialStepData* craft = GetTutorialWithType(K::CraftOpened);
  Commands* facade = Facade();
  if (craft == nullptr || facade == nullptr || craft->IsCompleted() || craft->IsExecuting()) return;
  if (!Saver().AllStartConditionsMet(craft->Item())) return;
  const RecipeDef* recipe = nullptr;
  if (!GameCore::Instance(GetWorld())->GetDefinitions()->TryGetValue(ToolRecipeId(), recipe)) return;
  if (!MemberOf<InHandCraftModuleCmd>(*facade)->HaveAllResources(*recipe)) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialRestartEvent{craft->Id()});
}

// Settles the run and enter steps after a trip. For K::IslandSelected, a trip to the right place
// passes whichever of the two was running; a wrong or failed one puts it back in the queue, asks
// for its needed steps again and points the hand at the location's map marker.
void TutorialController::FinishTravel(CompleteConditions selectKind, bool completed, const std::string& locationId) {
  // Which of the two ran as the trip started: the run step's completion starts the enter step,
  // which then waits for the player to go ashore rather than completing with it.
  TutorialStepData* const steps[] = {GetTutorialWithType(Plus(selectKind, 1)), GetTutorialWithType(Plus(selectKind, 2))};
  // Both states are read before the loop changes anything. Read inside the loop, the enter step
  // could already be running because of the run step's completion, and would be passed at once.
  const bool ran[] = {steps[0] != nullptr && steps[0]->IsExecuting(), steps[1] != nullptr && steps[1]->IsExecuting()};
  for (const int i : {0, 1}) {
    TutorialStepData* step = steps[i];
    if (!ran[i]) continue;
    if (completed) {
      step->CompleteTutorial(CompletedType::Passed, true);
      continue;
    }
    step->RestartNeededTutorial();
    // The marker and its anchor are both optional; without them the steps are still restarted and
    // only the hand stays where it was.
    if (ui::LocationUi* marker = TutorialMapMarker(GetWorld(), locationId)) {
      if (engine::RectTransform* anchor = marker->_tutorialAnchor.Get()) UpdateHandTransformOnTutorial(*anchor, selectKind);
    }
  }
}

void TutorialController::StartTravel(const StartTravelEvent& e) {
  if (settings_ == nullptr) return;
  const std::string travel = TravelLocationId();
  // While the quest is active, a trip to any other place counts as a wrong one: FinishTravel gets
  // false and sends the player back to selecting the island.
  if (IsQuestActive(settings_->TravelLocationQuestId)) FinishTravel(K::IslandSelected, e.To == travel, travel);
  Commands* facade = Facade();
  const QuestModule* quests = facade == nullptr ? nullptr : MemberOf<QuestModuleCmd>(*facade).operator->();
  const QuestConfig* home = quests == nullptr ? nullptr : quests->GetQuestByID(settings_->TravelHomeQuestId);
  // A completed home quest counts as well as an active one, so the home steps still follow the
  // trip after the quest has been finished. The home pointer is checked first because
  // CheckQuestCompleted takes a reference.
  if (IsQuestActive(settings_->TravelHomeQuestId) || (home != nullptr && quests->CheckQuestCompleted(*home))) {
    FinishTravel(K::HomeIslandSelected, e.To == homeLocationId_, homeLocationId_);
  }
}

// A failed trip is handled as an unfinished one, unless it set out from the very location the
// steps lead to; then the player is already there and the steps stay as they are.
void TutorialController::FailTravel(const global_map_ui_helper_events::FailTravelWithTransportEvent& e) {
  if (settings_ == nullptr) return;
  const std::string travel = TravelLocationId();
  if (IsQuestActive(settings_->TravelLocationQuestId) && e.FromLocationId != travel) {
    FinishTravel(K::IslandSelected, false, travel);
  }
  if (IsQuestSeen(settings_->TravelHomeQuestId) && e.FromLocationId != homeLocationId_) {
    FinishTravel(K::HomeIslandSelected, false, homeLocationId_);
  }
}

// Moves the pointer to the enter button once the player has reached the island. The two checks are
// independent, and the home one needs the quest only to be seen, not active.
void TutorialController::IslandReached(const IslandReachedEvent& e) {
  if (settings_ == nullptr || windows_ == nullptr) return;
  const std::string travel = TravelLocationId();
  if (!travel.empty() && e.IslandName == travel && IsQuestActive(settings_->TravelLocationQuestId)) {
    windows_->LinkPointerToEnterButtonRect(travel, K::IslandEnter);
  }
  if (e.IslandName == homeLocationId_ && IsQuestSeen(settings_->TravelHomeQuestId)) {
    windows_->LinkPointerToEnterButtonRect(homeLocationId_, K::HomeIslandEnter);
  }
}

// Works in two stages. While the exits step is unfinished, the click is matched against the travel
// location; once it is completed, or when there is no such step, against home. A click on the
// awaited location passes its enter step even if that step was not running, and a click elsewhere
// breaks the running select and enter steps.
void TutorialController::EnterLocation(const ui::EnterLocationButtonClickEvent& e) {
  const TutorialStepData* exits = GetTutorialWithType(K::QuestLocationExitsPath);
  if (exits != nullptr && !exits->IsCompleted()) {
    if (isCompleted_) return;
    if (e.LocationId == TravelLocationId()) {
      TutorialStepData* enter = GetTutorialWithType(K::IslandEnter);
      if (enter != nullptr && !enter->IsCompleted()) enter->CompleteTutorial(CompletedType::Passed, true);
    } else {
      BreakIfRunning(K::IslandSelected);
      BreakIfRunning(K::IslandEnter);
    }
    // Asked again because completing the enter step above may have changed the exits step; only if
    // that is now completed does the click go on to the home stage.
    if (!exits->IsCompleted()) return;
  }
  if (isCompleted_) return;
  if (e.LocationId == homeLocationId_) {
    TutorialStepData* enter = GetTutorialWithType(K::HomeIslandEnter);
    if (enter != nullptr && !enter->IsCompleted()) enter->CompleteTutorial(CompletedType::Passed, true);
  } else {
    BreakIfRunning(K::HomeIslandSelected);
    BreakIfRunning(K::HomeIslandEnter);
  }
}

// Matters only during the first launch, while the tutorial is active and unfinished. Selecting the
// tutorial weapon passes the select step; any other item, or none, may undo progress towards
// equipping.
void TutorialController::CheckSelectedItem(const GameItemDef* item) {
  if (!Saver().IsFirstPlayerLaunch() || isCompleted_ || !IsActive()) return;
  if (item != nullptr && item->Id == settings_->WeaponId) {
    TutorialStepData* selected = GetTutorialWithType(K::ItemSelected);
    if (selected != nullptr && selected->IsExecuting()) selected->CompleteTutorial(CompletedType::Passed, true);
    return;
  }
  TutorialStepData* equip = GetTutorialWithType(K::ItemEquipped);
  if (equip == nullptr || !equip->IsExecuting()) return;
  const ui::WindowType inventory = ui::WindowTypes::Of(GetWorld()).Find(ui::window_keys::kPlayerInventoryUI);
  // The equip step goes back only while the inventory is open, so a selection lost because the
  // window closed does not restart it.
  if (inventory && ui::UiWindowsManager::Instance(GetWorld()).IsActive(inventory)) equip->RestartNeededTutorial();
}

// The weapon can be equipped while the select step is still running. That step is then skipped and
// the step for closing the inventory is started directly; the return keeps the equip step from
// being completed here as well.
void TutorialController::EquipItem(const EquipEvent&) {
  if (!IsTutorialWeaponEquipped()) return;
  TutorialStepData* selected = GetTutorialWithType(K::ItemSelected);
  if (selected != nullptr && selected->IsExecuting()) {
    SkipTutorial(selected->Id(), true, true);
    if (TutorialStepData* closed = GetTutorialWithType(K::InventoryClosed)) {
      if (InGameEventManager* events = Events()) events->PushEvent(TutorialStartEvent{closed->Id()});
    }
    return;
  }
  TutorialStepData* equip = GetTutorialWithType(K::ItemEquipped);
  if (equip != nullptr && equip->IsExecuting()) equip->CompleteTutorial(CompletedType::Passed, true);
}

// Updates both the step's view and the shared hand, since either may be the one pointing. A
// missing view or step does not stop the hand from moving.
void TutorialController::UpdateHandTransformOnTutorial(engine::RectTransform& target, CompleteConditions kind) {
  if (TutorialStepData* step = GetTutorialWithType(kind); step != nullptr && step->View() != nullptr) {
    step->View()->SetHandTarget(target);
  }
  AnimatedHandTutorialUI* hand = AnimatedUITutorial();
  if (hand == nullptr) {
    hand = ui::UiWindowsManager::Instance(GetWorld()).Get<AnimatedHandTutorialUI>();
    if (hand == nullptr) return;
    // A hand fetched from the window manager gets its target before it is handed to the
    // controller, so it is not set up with an old position.
    hand->UpdateHandTransform(target);
    InitTutorialUIRect(*hand);
    return;
  }
  hand->UpdateHandTransform(target);
}

// Moves the hand only for enter steps that have started, and only when the marker, its button and
// the hand all exist; otherwise the hand keeps its target. If both steps are running, home is
// handled last and its button wins.
void TutorialController::PointHandAtEnterButtons() {
  const auto point = [this](CompleteConditions kind, const std::string& locationId) {
    const TutorialStepData* step = GetTutorialWithType(kind);
    if (step == nullptr || !step->IsExecuting()) return;
    ui::LocationUi* marker = TutorialMapMarker(GetWorld(), locationId);
    engine::RectTransform* button = marker == nullptr ? nullptr : marker->GetEnterBtn();
    AnimatedHandTutorialUI* hand = AnimatedUITutorial();
    if (button != nullptr && hand != nullptr) hand->UpdateHandTransform(*button);
  };
  // The travel location's id comes from the additional conditions, so without them only the home
  // button is considered.
  if (additional_ != nullptr) point(K::IslandEnter, additional_->TravelLocationId());
  point(K::HomeIslandEnter, homeLocationId_);
}

}  // namespace cairn::client
