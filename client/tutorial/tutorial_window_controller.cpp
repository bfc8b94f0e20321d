/*
 * Turns window events into tutorial progress. An opened or closed window is compared by key with
 * the steps that are executing, and a match completes or restarts the step. The static rule
 * methods decide and change nothing; WindowOpened and WindowClosed act on their answers through
 * the controller's steps. Completing a step can end the whole tutorial, so both loops ask
 * IsWorking again before they touch another step. The rest keeps the shared hand window at the
 * right depth, hides it under some windows and brings it back afterwards.
 */
#include "client/tutorial/tutorial_window_controller.h"

#include <initializer_list>

#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/tutorial/tutorial_map_marker.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/events/event_handler.h"
#include "engine/scene/transform.h"
#include "logic/locations/location_defs.h"

namespace cairn::client {
namespace {

using C = CompleteConditions;
using Phase = TutorialStepData::TutorialPhase;

// One row of a rule table: the window key and the completion condition a step must have for the
// row to match. Window is a view, so the key text has to outlive the row.
struct Rule {
  std::string_view Window;
  C Kind;
};

// A logical or over the rows, so their order does not affect the answer. One window may fill
// several rows: for the storage window and a HomeChestAdded step, the StorageSearched row fails on
// the condition and the next row matches. A window without a row gives false.
bool Holds(std::initializer_list<Rule> rules, const std::string& window, const TutorialStepData& step) {
  for (const Rule& rule : rules) {
    if (window == rule.Window && step.IsCompleteCondition(rule.Kind)) return true;
  }
  return false;
}

}  // namespace

// Without an event manager nothing is subscribed and subscribed_ stays false, which later turns
// Unsubscribe into a no-op. A handler added here needs its counterpart in Unsubscribe.
TutorialWindowController::TutorialWindowController(TutorialController& controller) : controller_(&controller) {
  InGameEventManager* events = controller.Events();
  if (events == nullptr) return;
  subscribed_ = true;
  events->SubscribeTo(BindEventHandler<&TutorialWindowController::StartFirstTutorial>(this));
  events->SubscribeTo(BindEventHandler<&TutorialWindowController::WindowOpened>(this));
  events->SubscribeTo(BindEventHandler<&TutorialWindowController::WindowClosed>(this));
  events->SubscribeTo(BindEventHandler<&TutorialWindowController::NewLocationPopUpClosed>(this));
}

TutorialWindowController::~TutorialWindowController() = default;

// Safe to repeat: the first successful call clears subscribed_ and later ones return early. The
// handlers are rebuilt from the same method and object as in the constructor, which is how the
// event manager can match them.
void TutorialWindowController::Unsubscribe() {
  InGameEventManager* events = controller_->Events();
  if (!subscribed_ || events == nullptr) return;
  subscribed_ = false;
  events->UnSubscribeTo(BindEventHandler<&TutorialWindowController::StartFirstTutorial>(this));
  events->UnSubscribeTo(BindEventHandler<&TutorialWindowController::WindowOpened>(this));
  events->UnSubscribeTo(BindEventHandler<&TutorialWindowController::WindowClosed>(this));
  events->UnSubscribeTo(BindEventHandler<&TutorialWindowController::NewLocationPopUpClosed>(this));
}

// The first-launch flag reads false when it was not stored, so a device without it takes the
// branch that completes all tutorials.
void TutorialWindowController::StartFirstTutorial(const CustomizationViewClosed&) {
  TutorialController& controller = *controller_;
  if (!controller.Saver().IsFirstPlayerLaunch()) {
    controller.CompleteAllTutorials();  // this object is retired now: nothing after
    return;
  }
  TutorialStepData* first = controller.GetTutorialWithType(C::JoystickMoved);
  // A step that has left the queue is not started again, so closing the appearance window a second
  // time does no harm. The start is requested by event, not by a direct call on the step.
  if (first == nullptr || !first->IsInQueue()) return;
  if (InGameEventManager* events = controller.Events()) events->PushEvent(TutorialStartEvent{first->Id()});
}

// Answers for one step, without looking at whether it is executing; WindowOpened tests that first.
// A window key without a branch completes nothing.
bool TutorialWindowController::IsCompletingTutorialOnWindowOpened(const std::string& window,
                                                                  const TutorialStepData& step,
                                                                  const TutorialController& controller) {
  const bool notAwaiting = !step.IsAwaiting();
  if (window == ui::window_keys::kOtherStorageUI) {
    // For these four conditions the storage window counts unless the step is still awaiting, for
    // instance because the player is not yet aiming at the chest.
    if (step.IsCompleteCondition(C::StorageOpened) || step.IsCompleteCondition(C::FirstChestOpened) ||
        step.IsCompleteCondition(C::HomeChestPath) || step.IsCompleteCondition(C::HomeChestOpened)) {
      return notAwaiting;
    }
    // The path to the first chest is judged by another step: it is done when the FirstChestOpened
    // step is already executing, so opening some other storage on the way does not end it. The
    // first step with that condition decides, and without one the answer is false.
    if (step.IsCompleteCondition(C::FirstChestPath)) {
      for (const TutorialStepData& other : controller.Steps()) {
        if (other.IsCompleteCondition(C::FirstChestOpened)) return other.Phase() == Phase::Executing;
      }
      return false;
    }
    return false;
  }
  if (window == ui::window_keys::kPlayerInventoryUI) return step.IsCompleteCondition(C::InventoryOpened);
  if (window == ui::window_keys::kTradeCompleteView) return step.IsCompleteCondition(C::MotoPrebuildPath) || step.IsCompleteCondition(C::MotoChestOpened);
  if (window == ui::window_keys::kInHandCraftView) return step.IsCompleteCondition(C::CraftOpened);
  return false;
}

// The one close that restarts a step through RestartNeededTutorial: the storage window shut while
// the first chest is still being searched.
bool TutorialWindowController::IsRestartingNeededTutorialOnWindowClosed(const std::string& window,
                                                                        const TutorialStepData& step) {
  return Holds({{ui::window_keys::kOtherStorageUI, C::FirstChestSearched}}, window, step);
}

// These steps ask for an action inside the window, so closing it while they execute means the
// action was not done. Closing the craft window during ItemCrafted, for example, restarts that
// step, while during CraftClosed it completes it.
bool TutorialWindowController::IsRestartingExceptionCaseTutorialOnWindowClosed(const std::string& window,
                                                                               const TutorialStepData& step) {
  return Holds({{ui::window_keys::kOtherStorageUI, C::StorageSearched},
                {ui::window_keys::kOtherStorageUI, C::HomeChestAdded},
                {ui::window_keys::kPlayerInventoryUI, C::ItemSelected},
                {ui::window_keys::kPlayerInventoryUI, C::ItemEquipped},
                {ui::window_keys::kInHandCraftView, C::ItemCraftSelected},
                {ui::window_keys::kInHandCraftView, C::ItemCrafted},
                {ui::window_keys::kTradeCompleteView, C::MotoChestItemAdded}},
               window, step);
}

// Here the closing itself is the task. No condition stands in two of the three close tables; keep
// it so, because WindowClosed takes the first table that matches.
bool TutorialWindowController::IsCompletingTutorialOnWindowClosed(const std::string& window,
                                                                  const TutorialStepData& step) {
  return Holds({{ui::window_keys::kOtherStorageUI, C::StorageClosed},
                {ui::window_keys::kOtherStorageUI, C::FirstChestStorageClosed},
                {ui::window_keys::kOtherStorageUI, C::HomeChestClosed},
                {ui::window_keys::kPlayerInventoryUI, C::InventoryClosed},
                {ui::window_keys::kInHandCraftView, C::CraftClosed},
                {ui::window_keys::kTradeCompleteView, C::MotoChestClosed}},
               window, step);
}

// The windows handled before the loop return early, so opening them is not matched against the
// rule table.
void TutorialWindowController::WindowOpened(const ui::WindowOpenEvent& e) {
  TutorialController& controller = *controller_;
  if (!controller.IsWorking()) return;
  const std::string& window = e.WindowType.Name();
  // The hand window has just come up, so it is put under these two if they are active;
  // SetTutorialWindowBefore ignores a window that is not.
  if (e.WindowType == ui::WindowType::Of<AnimatedHandTutorialUI>()) {
    SetTutorialWindowBefore(ui::window_keys::kDailyRewardView);
    SetTutorialWindowBefore(ui::window_keys::kSpecialOfferPopUp);
    return;
  }
  // The hand is hidden but its showing flag is not cleared here. ShowHandAgain relies on that flag
  // to bring it back when the building window or the new-location pop-up closes.
  if (window == ui::window_keys::kBuildingUI || window == ui::window_keys::kNewLocationPopUp) {
    ui::UiWindowsManager::Instance(controller.GetWorld()).Hide<AnimatedHandTutorialUI>();
    return;
  }
  if (window == ui::window_keys::kGlobalMapUI) {
    HandToTop();
    return;
  }
  if (window == ui::window_keys::kLocationPopUp) {
    ShowLocationPopUp();
    return;
  }
  for (TutorialStepData& step : controller.Steps()) {
    if (!step.IsExecuting() || !IsCompletingTutorialOnWindowOpened(window, step, controller)) continue;
    // Read before the step is completed, so the recipe choice below rests on the step as it was
    // when the window opened.
    const bool craftOpened = step.IsCompleteCondition(C::CraftOpened);
    step.CompleteTutorial(CompletedType::Passed, true);
    if (!controller.IsWorking()) return;  // that was the last step
    if (craftOpened) {
      if (ui::InHandCraftView* craft = ui::UiWindowsManager::Instance(controller.GetWorld()).Get<ui::InHandCraftView>()) {
        craft->SelectRecipeWithDelay(controller.ToolRecipeId());
      }
    }
  }
}

// The hand's own closing is ignored, since it is hidden both by stopping steps and by WindowOpened
// and says nothing about progress. One close can affect several executing steps, but each gets at
// most one of the three outcomes.
void TutorialWindowController::WindowClosed(const ui::WindowCloseEvent& e) {
  TutorialController& controller = *controller_;
  if (!controller.IsWorking()) return;
  if (e.WindowType == ui::WindowType::Of<AnimatedHandTutorialUI>()) return;
  const std::string& window = e.WindowType.Name();
  if (window == ui::window_keys::kBuildingUI) {
    ShowHandAgain();
    return;
  }
  for (TutorialStepData& step : controller.Steps()) {
    if (!step.IsExecuting()) continue;
    if (IsRestartingNeededTutorialOnWindowClosed(window, step)) {
      step.RestartNeededTutorial();
    } else if (IsRestartingExceptionCaseTutorialOnWindowClosed(window, step)) {
      step.RestartExceptionCase();
    } else if (IsCompletingTutorialOnWindowClosed(window, step)) {
      step.CompleteTutorial(CompletedType::Passed, true);
      if (!controller.IsWorking()) return;
    }
  }
}

void TutorialWindowController::NewLocationPopUpClosed(const NewLocationPopUpClosedEvent&) {
  if (controller_->IsWorking()) ShowHandAgain();
}

// Undoes a temporary hide. A hand whose step has stopped has its showing flag cleared by
// UITutorial and therefore stays hidden.
void TutorialWindowController::ShowHandAgain() {
  AnimatedHandTutorialUI* hand = controller_->AnimatedUITutorial();
  if (hand == nullptr || !hand->IsShowing()) return;
  ui::UiWindowsManager::Instance(controller_->GetWorld()).Show<AnimatedHandTutorialUI>();
  hand->PlayAnimation();
}

void TutorialWindowController::HandToTop() {
  if (AnimatedHandTutorialUI* hand = controller_->AnimatedUITutorial()) hand->GetTransform().SetAsLastSibling();
}

// The hand takes over the sibling index of the other window, which moves up by one: with that
// window at 3 and the hand at 5, the hand lands on 3 and the window on 4.
void TutorialWindowController::SetTutorialWindowBefore(std::string_view window) {
  AnimatedHandTutorialUI* hand = controller_->AnimatedUITutorial();
  engine::World& world = controller_->GetWorld();
  const ui::WindowType type = ui::WindowTypes::Of(world).Find(window);
  // The type is tested before IsActive because the key may have no registered window type.
  if (hand == nullptr || !type || !ui::UiWindowsManager::Instance(world).IsActive(type)) return;
  ui::IUiWindow* other = ui::WindowByKey(world, window, "the tutorial's hand");
  if (other == nullptr) return;
  hand->GetTransform().SetSiblingIndex(other->WindowTransform().GetSiblingIndex());
}

void TutorialWindowController::ShowLocationPopUp() {
  engine::World& world = controller_->GetWorld();
  const ui::WindowType type = ui::WindowTypes::Of(world).Find(ui::window_keys::kLocationPopUp);
  if (!type || !ui::UiWindowsManager::Instance(world).IsActive(type)) return;
  const auto* popUp = ui::WindowByKey<ui::ILocationView>(world, ui::window_keys::kLocationPopUp, "the tutorial's island steps");
  // A pop-up shown without a location (asked for by key alone) picks nothing.
  if (popUp == nullptr || !popUp->HasLocation()) return;
  const std::string& locationId = popUp->GetLocation().Id;
  // An empty travel id means there is no island to select and must not match a location by
  // accident. The travel island is tested first, so it wins if both ids are equal.
  if (!controller_->TravelLocationId().empty() && locationId == controller_->TravelLocationId()) {
    CompleteSelectStep(C::IslandSelected);
  } else if (locationId == controller_->HomeLocationId()) {
    CompleteSelectStep(C::HomeIslandSelected);
  }
}

// Opening the pop-up before its step executes has no effect. The hand is raised before the step
// completes, while that step is still the one using it.
void TutorialWindowController::CompleteSelectStep(CompleteConditions kind) {
  TutorialStepData* step = controller_->GetTutorialWithType(kind);
  if (step == nullptr || !step->IsExecuting()) return;
  HandToTop();
  step->CompleteTutorial(CompletedType::Passed, true);
}

// The enter button is stored before the start event goes out, because the view reads its pointer
// target when it begins to show. If the view, marker or button is missing, the step still starts,
// with the target it had.
void TutorialWindowController::LinkPointerToEnterButtonRect(const std::string& locationId, CompleteConditions kind) {
  TutorialStepData* step = controller_->GetTutorialWithType(kind);
  if (step == nullptr) return;
  if (auto* view = dynamic_cast<UITutorial*>(step->View())) {
    const ui::LocationUi* marker = TutorialMapMarker(controller_->GetWorld(), locationId);
    if (engine::RectTransform* button = marker == nullptr ? nullptr : marker->GetEnterBtn()) {
      view->UpdatePointerRectTransform(*button);
    }
  }
  if (InGameEventManager* events = controller_->Events()) events->PushEvent(TutorialStartEvent{step->Id()});
}

}  // namespace cairn::client
