/*
 * Drives a tutorial step that is shown with the hand pointer. While active it hears the events
 * that fit its aiming type and its completion condition. Aim events lead to TryStartAimingTutorial
 * or TryStopAimingTutorial, which switch the display and push start or break events, while
 * storage, trade and quest events complete or skip the step. Showing the step fills the shared
 * hand window and may leave a callback with the controller; stopping takes both back. Most
 * handlers return unless the step is running, and they rely on the controller being there once it
 * is.
 */
#include "client/tutorial/ui_tutorial.h"

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_controller.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/tutorial/tutorial_additional_conditions.h"
#include "client/tutorial/tutorial_chest_checks.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "client/world/building/build_unit.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/items/storage_events.h"
#include "logic/progression/quest_module.h"

namespace cairn::client {
namespace {

using C = CompleteConditions;
constexpr int32_t kInventoryOfPlayer = 0;

// The conditions whose steps check the controller's additional conditions every frame.
bool ChecksEveryFrame(C condition) {
  switch (condition) {
    case C::StorageOpened:
    case C::InventoryOpened:
    case C::ItemSelected:
    case C::CraftOpened:
    case C::ItemCraftSelected:
    case C::ItemCrafted:
    case C::MotoChestItemAdded:
    case C::HomeChestAdded:
      return true;
    default:
      return false;
  }
}

// A null target gives false, so the aim handlers can pass on a lost aim without a test of their
// own.
bool IsBuildingObject(const AimingTarget* target, const std::string& definitionId) {
  if (target == nullptr) return false;
  const BuildUnit* unit = target->GetComponent<BuildUnit>();
  return unit != nullptr && unit->GetConfigId() == definitionId;
}

}  // namespace

// Copies the settings of the view. The subscription flag, the aiming flag and the last aim are
// left out, because they describe what the original has hooked up and seen; a copy subscribes for
// itself in BecomeActive.
UITutorial::UITutorial(const UITutorial& original)
    : Tutorial(original),
      _pointerDirection(original._pointerDirection),
      _handTransform(original._handTransform),
      _aimingType(original._aimingType),
      _glowing(original._glowing) {}

// A step that is already completed, or a tutorial that is no longer working, gets no handlers, so
// a later event cannot start it again.
void UITutorial::BecomeActive() {
  Tutorial::BecomeActive();
  TutorialController* controller = Controller();
  if (controller == nullptr || !controller->IsWorking() || controller->Saver().IsTutorialCompleted(Id())) return;
  Subscribe(true);
}

// Goes by the subscription flag and not by the step's progress, so a step completed while active
// still gives up its handlers.
void UITutorial::BecomeInactive() {
  Tutorial::BecomeInactive();
  if (_isSubscribed) Subscribe(false);
}

// One body serves both directions, which keeps the two sets of handlers equal. That holds as long
// as the aiming type and the condition stay the same between the two calls. Without an event
// manager the flag is left as it was.
void UITutorial::Subscribe(bool on) {
  InGameEventManager* events = Events();
  if (events == nullptr) return;
  _isSubscribed = on;
  // Generic because each bound handler may have a type of its own.
  const auto hear = [events, on](auto handler) {
    if (on) {
      events->SubscribeTo(handler);
    } else {
      events->UnSubscribeTo(handler);
    }
  };
  switch (_aimingType) {
    case AimingType::Attack:
      hear(BindEventHandler<&UITutorial::EnemyAimingTargetChanged>(this));
      break;
    case AimingType::SearchingTheEnemy:
      hear(BindEventHandler<&UITutorial::BodyAimingTargetChanged>(this));
      break;
    // The last two handlers take the same event type, so one change of the use aim reaches both of
    // them.
    case AimingType::Tree:
      hear(BindEventHandler<&UITutorial::QuestCompleted>(this));
      hear(BindEventHandler<&UITutorial::UseEnemyAimingTargetChanged>(this));
      hear(BindEventHandler<&UITutorial::UseAimingTargetChanged>(this));
      break;
    case AimingType::Chest:
    case AimingType::HomeChest:
      hear(BindEventHandler<&UITutorial::ChestAimingTargeting>(this));
      break;
    case AimingType::MotorbikeFactory:
      hear(BindEventHandler<&UITutorial::MotorbikeAimingTargeting>(this));
      break;
    case AimingType::None:
      break;
  }
  // Independent of the aiming switch above: a step can hear aim events and storage events
  // together.
  switch (Condition()) {
    case C::StorageSearched:
      hear(BindEventHandler<&UITutorial::TrySearchWeaponStorage>(this));
      break;
    case C::ItemSelected:
      hear(BindEventHandler<&UITutorial::InventoryStorageChangedEvent>(this));
      break;
    case C::FirstChestSearched:
      hear(BindEventHandler<&UITutorial::TrySearchMotoResourceStorage>(this));
      break;
    case C::MotoChestItemAdded:
      hear(BindEventHandler<&UITutorial::FactoryResourceAdded>(this));
      hear(BindEventHandler<&UITutorial::FactoryStorageChangedEvent>(this));
      break;
    default:
      break;
  }
}

// The gate used by the handlers is the display state, which is not the same as the step's phase.
bool UITutorial::IsRunning() const { return IsVisualizing(); }

// The standing aim is looked at before the running check, so an awaiting step gets it even when it
// is not running. The per-frame check after it is limited to conditions listed in
// ChecksEveryFrame.
void UITutorial::UpdateState() {
  TakeUpTheStandingUseAim();
  if (!IsRunning()) return;
  if (!ChecksEveryFrame(Condition())) return;
  if (TutorialController* controller = Controller()) controller->CheckAdditionalConditions(Id(), false);
}

// Order matters here: the hand must be shown before it can be placed and filled, and a target
// known at once must be set before InitAnimationFinger reads it.
void UITutorial::InitOnStartVisualize() {
  TutorialController* controller = Controller();
  if (controller == nullptr) return;
  engine::World& world = GetWorld();
  auto& hand = ui::UiWindowsManager::Instance(world).Show<AnimatedHandTutorialUI>();
  // Puts the hand directly above the window that holds this view: with the window at index 4, the
  // hand goes to 5. A view outside a window leaves the hand where it was shown.
  if (const ui::IUiWindow* window = GetComponentInParent<ui::IUiWindow>(true)) {
    hand.GetTransform().SetSiblingIndex(window->WindowTransform().GetSiblingIndex() + 1);
  }
  // The hand is handed to the controller once; later steps find it there. PointAtCell and the
  // window controller reach the hand through the controller.
  if (controller->AnimatedUITutorial() == nullptr) controller->InitTutorialUIRect(hand);
  AnimatedHandTutorialUI::TutorialSettings settings;
  if (TutorialItemDef != nullptr) {
    settings.Pointer = TutorialItemDef->PointerStatus;
    settings.Glow = TutorialItemDef->GlowStatus;
    settings.Text = TutorialItemDef->TextStatus;
  }
  settings.Direction = _pointerDirection;
  // Has to come before InitAnimationFinger, which takes the pointer target as it stands at that
  // moment.
  if (IsCompleteCondition(C::ItemCraftSelected)) PointAtToolRecipe(*controller);
  hand.InitAnimationFinger(Id(), _handTransform.Get(), _glowing.Get(), settings, IsJoystick());
  // The controller keeps this callback, so it holds a Ref and looks the step up when called; if
  // the step is gone, nothing happens.
  const auto complete = [self = engine::Ref<UITutorial>(this)](CompletedType type) {
    if (UITutorial* step = self.Get()) step->CompleteTutorial(type);
  };
  if (IsCompleteCondition(C::JoystickMoved)) controller->OnPlayerMoved = complete;
  if (IsCompleteCondition(C::Attack)) controller->OnPlayerAttacked = complete;
  // Unlike the recipe, an inventory cell is looked up a frame later, so this may follow
  // InitAnimationFinger; PointAtCell then moves the hand that is already on screen.
  if (IsCompleteCondition(C::ItemSelected)) UpdateHandTransformToElementWithId(controller->WeaponId());
  if (IsCompleteCondition(C::MotoChestItemAdded) && controller->Settings() != nullptr) {
    UpdateHandTransformToElementWithId(controller->Settings()->MotoResourceId);
  }
}

// Takes back what InitOnStartVisualize set up. A callback is cleared just by the kind of step that
// sets it, so stopping another step does not remove it.
void UITutorial::InitOnStopVisualize() {
  TutorialController* controller = Controller();
  if (controller != nullptr) {
    if (IsCompleteCondition(C::JoystickMoved)) controller->OnPlayerMoved = nullptr;
    if (IsCompleteCondition(C::Attack)) controller->OnPlayerAttacked = nullptr;
  }
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(GetWorld());
  if (AnimatedHandTutorialUI* hand = windows.Get<AnimatedHandTutorialUI>()) {
    windows.Hide<AnimatedHandTutorialUI>();
    // Marks the hide as final: with the flag cleared, ShowHandAgain will not bring the hand back
    // when a window closes.
    hand->SetShowing(false);
  }
}

// If the craft view, the recipe cell or its rectangle is missing, the pointer target stays as it
// was.
void UITutorial::PointAtToolRecipe(const TutorialController& controller) {
  const auto* craft = GetComponentInParent<ui::InHandCraftView>(true);
  const ui::CraftRecipe* cell = craft == nullptr ? nullptr : craft->GetElement(controller.ToolRecipeId());
  if (auto* rect = cell == nullptr ? nullptr : cell->GetComponent<engine::RectTransform>()) _handTransform = rect;
}

// The lookup runs as a routine, and none is started for a view that is inactive in the hierarchy.
void UITutorial::UpdateHandTransformToElementWithId(const std::string& itemId) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  StartRoutine(PointAtCell(itemId));
}

// The id is taken by value because the routine goes on after the caller has returned; a reference
// could dangle after the first wait.
async::Task<void> UITutorial::PointAtCell(std::string itemId) {
  // Puts the search after the frame of the storage event that may have asked for it.
  co_await WaitNextFrame();
  // The grids may stand deeper than the view's children: a window's bags each hold their own.
  engine::RectTransform* cell = nullptr;
  for (const ui::InventoryElementsController* grid : GetGameObject().GetComponentsInChildren<ui::InventoryElementsController>()) {
    // The element comes as an interface, so it is cast to a component to reach its rectangle. The
    // cast of a null element gives null, and the search goes on to the next grid.
    if (auto* element = dynamic_cast<engine::Component*>(grid->GetInventoryElementWithId(itemId))) {
      cell = element->GetComponent<engine::RectTransform>();
      break;
    }
  }
  if (cell == nullptr) co_return;
  // Both places need the cell: the stored target serves the next time the step is shown, and the
  // hand on screen was filled with the old one.
  _handTransform = cell;
  TutorialController* controller = Controller();
  if (AnimatedHandTutorialUI* hand = controller == nullptr ? nullptr : controller->AnimatedUITutorial()) {
    hand->UpdateHandTransform(*cell);
  }
}

// A missing controller or command facade reads as not holding the item.
bool UITutorial::PlayerHolds(const std::string& itemId) const {
  TutorialController* controller = Controller();
  Commands* facade = controller == nullptr ? nullptr : controller->Facade();
  return facade != nullptr && MemberOf<StoragesModuleCmd>(*facade)->IsStorageContainsAnyItem(kInventoryOfPlayer, {itemId});
}

// Does nothing when the item is absent, so a caller that needs to react to that has to check again
// afterwards, as TrySearchMotoResourceStorage does.
void UITutorial::CheckResourceInStorageAndCompleteTutorial(int32_t storage, const std::string& itemId) {
  TutorialController* controller = Controller();
  Commands* facade = controller == nullptr ? nullptr : controller->Facade();
  if (facade != nullptr && MemberOf<StoragesModuleCmd>(*facade)->IsStorageContainsAnyItem(storage, {itemId})) {
    CompleteTutorial(CompletedType::Passed);
  }
}

void UITutorial::StartStepOfKind(C kind) {
  TutorialController* controller = Controller();
  if (TutorialStepData* step = controller == nullptr ? nullptr : controller->GetTutorialWithType(kind)) {
    step->StartTutorial();
  }
}

// The event's content is not used: whichever storage changed, the player's own inventory is what
// gets checked.
void UITutorial::TrySearchWeaponStorage(const StorageChangeEvent&) {
  if (!IsRunning()) return;
  CheckResourceInStorageAndCompleteTutorial(kInventoryOfPlayer, Controller()->WeaponId());
}

// A storage change can put the weapon in a different cell, so the hand is aimed afresh.
void UITutorial::InventoryStorageChangedEvent(const PlayerStorageChangedEvent&) {
  if (IsRunning()) UpdateHandTransformToElementWithId(Controller()->WeaponId());
}

// Three outcomes: the player has the resource and the step completes; the first chest still holds
// it and the step waits; or neither is so, and the step is skipped and the two steps after it are
// started, since waiting could not end.
void UITutorial::TrySearchMotoResourceStorage(const StorageChangeEvent&) {
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  CheckResourceInStorageAndCompleteTutorial(kInventoryOfPlayer, controller.Settings()->MotoResourceId);
  // Completing the step above can stop it, hence the second running check; without it a finished
  // step could go on to be skipped.
  if (!IsRunning() || TutorialChestChecks::IsFirstChestContainsMotoResource(controller)) return;
  controller.SkipTutorial(Id(), true, true);
  StartStepOfKind(C::FirstChestStorageClosed);
  StartStepOfKind(C::SimpleChestsPath);
}

// Completes the step when the resource's need is filled exactly: 5 added of 5 needed passes, 4 of
// 5 does not. Other entries of the trade have no influence.
void UITutorial::FactoryResourceAdded(const ItemsTradeChangeEvent& e) {
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  const TradeNeeds* needs = MemberOf<ItemsTradeModuleCmd>(*controller.Facade())->GetInfo(e.TradeID);
  if (needs == nullptr) return;
  const GameItemHashName moto(controller.Settings()->MotoResourceId);
  for (const auto& entry : *needs) {
    if (entry.Key == moto && entry.Value.Added == entry.Value.Needed) {
      if (TutorialStepData* data = Data()) data->CompleteTutorial(CompletedType::Passed, true);
      return;
    }
  }
}

// While the player still holds some of the resource, the hand just follows its cell. Once none is
// left there is nothing more to add, so the step is skipped and the one for closing the window
// begins.
void UITutorial::FactoryStorageChangedEvent(const PlayerStorageChangedEvent&) {
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  const std::string moto = controller.Settings()->MotoResourceId;
  UpdateHandTransformToElementWithId(moto);
  if (PlayerHolds(moto)) return;
  controller.SkipTutorial(Id(), true, true);
  StartStepOfKind(C::MotoChestClosed);
}

// Asks for the start of a step that is still queued and whose needed steps are done. The aim
// handlers call it ahead of their running check, so a start that takes effect at once lets the
// same aim change count.
void UITutorial::CheckAllConditionsExecuting() {
  TutorialController* controller = Controller();
  TutorialStepData* data = Data();
  if (controller == nullptr || data == nullptr || !data->IsInQueue()) return;
  if (!controller->Saver().AllStartConditionsMet(data->Item())) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialStartEvent{Id()});
}

void UITutorial::EnemyAimingTargetChanged(const SetCurrentEnemyAimingTarget& e) {
  CheckAllConditionsExecuting();
  if (IsRunning()) EnemyActionTutorial(e.AimingTarget);
}

// Accepts a bot that is not neutral; another target, or none, stops the step. A valid target
// starts the step just when it is awaiting, so one already executing carries on undisturbed.
void UITutorial::EnemyActionTutorial(AimingTarget* target) {
  if (target == nullptr || target->GetComponent<IBot>() == nullptr || target->IsNeutralMob()) {
    TryStopAimingTutorial();
    return;
  }
  const TutorialStepData* data = Data();
  if (data != nullptr && data->IsAwaiting()) {
    isAiming_ = true;
    TryStartAimingTutorial();
  }
}

// Once the weapon has been spawned, a body counts only if its storage holds that weapon; otherwise
// it is passed on as no target, which stops the step. Before that, the body goes to
// EnemyActionTutorial as it is.
void UITutorial::BodyAimingTargetChanged(const SetCurrentUseAimingTarget& e) {
  CheckAllConditionsExecuting();
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  AimingTarget* target = e.AimingTarget;
  if (target != nullptr && target->AsIMob() != nullptr && controller.Saver().IsWeaponSpawned()) {
    const BoxInteraction* loot = target->GetComponent<BoxInteraction>();
    // A body without a loot box gets -1, and the Contains test then keeps the item query from
    // running on a storage that does not exist.
    const int32_t storage = loot == nullptr ? -1 : loot->InventoryID();
    const auto& storages = MemberOf<StoragesModuleCmd>(*controller.Facade());
    const bool holdsWeapon =
        storages->Contains(storage) && storages->IsStorageContainsAnyItem(storage, {controller.WeaponId()});
    if (!holdsWeapon) target = nullptr;
  }
  EnemyActionTutorial(target);
}

// Has no running check, so finishing the quest completes the step even when it is not being shown.
void UITutorial::QuestCompleted(const QuestCompletedEvent& e) {
  TutorialController* controller = Controller();
  if (controller == nullptr || e.Quest == nullptr || controller->Settings() == nullptr) return;
  if (e.Quest->Id == controller->Settings()->TreesCutDownQuestId) CompleteTutorial(CompletedType::Passed);
}

// Both branches end in TryStopAimingTutorial, since EnemyActionTutorial takes that path for a null
// target.
void UITutorial::UseEnemyAimingTargetChanged(const SetCurrentUseAimingTarget& e) {
  CheckAllConditionsExecuting();
  if (!IsRunning()) return;
  if (e.AimingTarget != nullptr) {
    TryStopAimingTutorial();
  } else {
    EnemyActionTutorial(nullptr);
  }
}

// Trees matter while the cutting quest is active; otherwise the aim change is ignored. A target
// that is not a tree neither starts nor stops the step here.
void UITutorial::UseAimingTargetChanged(const SetCurrentUseAimingTarget& e) {
  CheckAllConditionsExecuting();
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  if (!MemberOf<QuestModuleCmd>(*controller.Facade())->IsQuestActive(controller.Settings()->TreesCutDownQuestId)) return;
  if (e.AimingTarget == nullptr) {
    TryStopAimingTutorial();
    return;
  }
  const auto* resource = dynamic_cast<const IslandResource*>(e.AimingTarget->AsIslandRes());
  if (resource != nullptr && resource->GetConfigId() == kTreeKey) {
    isAiming_ = true;
    TryStartAimingTutorial();
  }
}

// Covers a player who was already aiming at the object when the step began to wait, in which case
// no change event would come. The target is wrapped in the usual event and sent through the usual
// handler.
void UITutorial::TakeUpTheStandingUseAim() {
  const bool useAim = _aimingType == AimingType::Chest || _aimingType == AimingType::HomeChest ||
                      _aimingType == AimingType::MotorbikeFactory;
  const TutorialStepData* data = Data();
  if (!useAim || isAiming_ || data == nullptr || !data->IsAwaiting()) return;
  const PlayerController* player = PlayerController::Instance(GetWorld());
  AimingTarget* target = player == nullptr ? nullptr : player->GetCurrentUsableTarget();
  // The handlers record the last aim, so a target they have already dealt with is not handed to
  // them again each frame.
  if (target == nullptr || target == lastUseAim_.Get()) return;
  const SetCurrentUseAimingTarget standing(target);
  if (_aimingType == AimingType::MotorbikeFactory) {
    MotorbikeAimingTargeting(standing);
  } else {
    ChestAimingTargeting(standing);
  }
}

// The aim is recorded before the checks, even when the step is not running. Losing the aim records
// null, so turning back to the same chest counts as a new aim.
void UITutorial::ChestAimingTargeting(const SetCurrentUseAimingTarget& e) {
  lastUseAim_ = e.AimingTarget;
  CheckAllConditionsExecuting();
  if (!IsRunning()) return;
  TutorialController& controller = *Controller();
  const TutorialSettings& settings = *controller.Settings();
  AimingTarget* target = e.AimingTarget;
  if (target != nullptr && _aimingType == AimingType::Chest) {
    const auto* chest = dynamic_cast<const IslandChest*>(target->AsIslandChest());
    if (chest != nullptr && chest->Id == settings.FirstChestOnCaravanId) {
      if (TutorialChestChecks::IsChestContainsMotoResource(controller, *chest)) {
        isAiming_ = true;
        TryStartAimingTutorial();
      } else if (IsCompleteCondition(C::StorageOpened) && controller.AdditionalConditions() != nullptr) {
        // The chest emptied already: the steps after the chest's must still come.
        controller.AdditionalConditions()->PassTheChestSteps(*Data());
      } else {
        controller.SkipTutorial(Id(), true, false);
      }
      // The first chest is fully dealt with by the branches above; going on would reach the stop
      // at the end and undo a start made here.
      return;
    }
  }
  if (_aimingType == AimingType::HomeChest && IsBuildingObject(target, settings.HomeChestId)) {
    isAiming_ = true;
    TryStartAimingTutorial();
    return;
  }
  // Reached by a lost aim and by targets that are not the one this step waits for.
  TryStopAimingTutorial();
}

// The same pattern as for the chests, with one building id as the sole valid target.
void UITutorial::MotorbikeAimingTargeting(const SetCurrentUseAimingTarget& e) {
  lastUseAim_ = e.AimingTarget;
  CheckAllConditionsExecuting();
  if (!IsRunning()) return;
  if (IsBuildingObject(e.AimingTarget, Controller()->Settings()->MotorbikeTargetId)) {
    isAiming_ = true;
    TryStartAimingTutorial();
  } else {
    TryStopAimingTutorial();
  }
}

// An executing step is shown again but pushes no second start event. A completed step, or one
// whose needed steps are not done, is left alone.
void UITutorial::TryStartAimingTutorial() {
  TutorialController* controller = Controller();
  TutorialStepData* data = Data();
  if (controller == nullptr || data == nullptr || data->IsCompleted()) return;
  if (!controller->Saver().AllStartConditionsMet(data->Item())) return;
  StartVisualize();
  if (data->Phase() == TutorialStepData::TutorialPhase::Executing) return;
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialStartEvent{Id()});
}

// A step that is not running pushes no break event, so repeated lost aims give a single break.
// Clearing the aiming flag lets TakeUpTheStandingUseAim look for a target again.
void UITutorial::TryStopAimingTutorial() {
  if (!IsRunning()) return;
  isAiming_ = false;
  StopVisualize();
  if (InGameEventManager* events = Events()) events->PushEvent(TutorialBreakEvent{Id()});
}

// Stores the target without moving a hand already on screen; it is used the next time the step is
// shown.
void UITutorial::UpdatePointerRectTransform(engine::RectTransform& rect) { _handTransform = &rect; }

}  // namespace cairn::client
