/*
 * Decides, for one tutorial step at a time, whether the player's present state lets it start or
 * calls for skipping, completing, breaking or restarting it. The constructor reads the tool and
 * travel ids from quest conditions, and the tool id then feeds the recipe and inventory checks.
 * CheckAdditionalConditions switches on the step's complete condition: a case that settles the
 * step returns, and one that finds nothing to settle falls out to the shared start event at the
 * end. Skipping the chest goes through PassTheChestSteps, which hands the following steps back to
 * the controller for the same kind of check.
 */
#include "client/tutorial/tutorial_additional_conditions.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/path_tutorials.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/items/storages_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_module.h"

namespace cairn::client {
namespace {

constexpr int32_t kPlayerInventory = 0;

}  // namespace

TutorialAdditionalConditionsController::TutorialAdditionalConditionsController(TutorialController& controller)
    : controller_(&controller) {
  // Both reads throw on unsuitable quest data, so a constructed object has both ids set.
  _toolId = ReadIdFromQuest(QuestId2, ActionType::Craft);
  _travelLocationId = ReadIdFromQuest(controller.Settings()->TravelLocationQuestId, ActionType::Travel);
}

// The first condition with the wanted action decides; later ones are not looked at. With ItemIds
// of one entry that entry is returned, while none or two throw even if a later condition would
// fit.
std::string TutorialAdditionalConditionsController::ReadIdFromQuest(const std::string& questId, ActionType action) const {
  Commands& facade = *controller_->Facade();
  for (const QuestConditionsConfig* condition : MemberOf<QuestModuleCmd>(facade)->GetConditions(questId)) {
    if (condition->ActionType != action) continue;
    if (condition->ItemIds.size() != 1) throw std::runtime_error("Incorrect configs");
    return condition->ItemIds.front();
  }
  throw std::runtime_error("Result is not assigned");
}

// A window that does not exist counts as the tool not being selected.
bool TutorialAdditionalConditionsController::IsTutorialToolSelected() const {
  const ui::InHandCraftView* craft = ui::UiWindowsManager::Instance(controller_->GetWorld()).Get<ui::InHandCraftView>();
  return craft != nullptr && craft->IsSelected(ToolRecipeId());
}

bool TutorialAdditionalConditionsController::HaveToolResources() const {
  Commands& facade = *controller_->Facade();
  // Starts as null because the check below uses it to detect a failed lookup. For a tool id "axe"
  // the key looked up would be "recipe_axe".
  const RecipeDef* recipe = nullptr;
  GameCore::Instance(controller_->GetWorld())->GetDefinitions()->TryGetValue(ToolRecipeId(), recipe);
  if (recipe == nullptr) throw std::runtime_error("No recipe " + ToolRecipeId());
  return MemberOf<InHandCraftModuleCmd>(facade)->HaveAllResources(*recipe);
}

void TutorialAdditionalConditionsController::CheckAdditionalConditions(TutorialStepData& step, bool startTutorial) {
  TutorialController& controller = *controller_;
  Commands& facade = *controller.Facade();
  const StoragesModule& storages = *MemberOf<StoragesModuleCmd>(facade).operator->();
  // Held as a separate string, so it stays usable for the event at the end whatever the calls
  // below do to the step.
  const std::string id = step.Id();
  switch (step.GetCompleteCondition()) {
    case CompleteConditions::StorageOpened:
      if (TutorialStepData* path = controller.GetTutorialWithType(CompleteConditions::ResourcesPath);
          path != nullptr && path->IsCompleted()) {
        controller.SkipTutorial(id, true, false);
        return;
      }
      // The chest is there to give the weapon: nothing to open it for, or no room to take it.
      if (storages.IsStorageContainsAnyItem(kPlayerInventory, {controller.WeaponId()}) ||
          controller.IsTutorialWeaponEquipped() || storages.GetFreeStacksCount(kPlayerInventory) == 0) {
        PassTheChestSteps(step);
        return;
      }
      break;
    case CompleteConditions::InventoryOpened:
    case CompleteConditions::ItemSelected:
      // These steps work on the weapon in the inventory, so without it there they are skipped.
      if (!storages.IsStorageContainsAnyItem(kPlayerInventory, {controller.WeaponId()})) {
        controller.SkipTutorial(id, true, false);
        return;
      }
      break;
    case CompleteConditions::CraftOpened: {
      // Runs before the other checks, so an inventory step still executing is ended whichever way
      // the craft step goes.
      if (TutorialStepData* inventory = controller.GetTutorialWithType(CompleteConditions::InventoryOpened);
          inventory != nullptr && inventory->IsExecuting()) {
        controller.SkipTutorial(inventory->Id(), true, false);
      }
      const QuestModule& quests = *MemberOf<QuestModuleCmd>(facade).operator->();
      const QuestConfig* story = quests.GetQuestByID(QuestId2);
      // With the quest completed there is nothing left to craft, so the tutorial moves on to the
      // home exit path if that step exists.
      if (story != nullptr && quests.CheckQuestCompleted(*story)) {
        controller.SkipTutorial(id, true, true);
        if (TutorialStepData* homeExit = controller.GetTutorialWithType(CompleteConditions::HomeExitPath)) {
          homeExit->StartTutorial();
        }
        return;
      }
      // Breaks only a step already executing. One not yet running goes on to the start event even
      // without the resources.
      if (!HaveToolResources() && step.IsExecuting()) {
        if (InGameEventManager* events = controller.Events()) events->PushEvent(TutorialBreakEvent{id});
        return;
      }
      break;
    }
    case CompleteConditions::ItemCraftSelected:
      // Tested before the selection, so a selected recipe does not pass the step while resources
      // are missing.
      if (!HaveToolResources()) {
        step.RestartNeededTutorial();
        return;
      }
      if (IsTutorialToolSelected()) {
        step.CompleteTutorial(CompletedType::Passed, true);
        return;
      }
      break;
    case CompleteConditions::ItemCrafted:
      // Missing resources pass this step, whereas in ItemCraftSelected they restart. This must
      // precede the selection test, or a player who already holds the tool could be sent back for
      // not having it selected.
      if (storages.IsStorageContainsAnyItem(kPlayerInventory, {_toolId}) || !HaveToolResources()) {
        step.CompleteTutorial(CompletedType::Passed, true);
        return;
      }
      if (!IsTutorialToolSelected()) {
        step.RestartNeededTutorial();
        return;
      }
      break;
    case CompleteConditions::FirstChestSearched:
      // A full inventory leaves no free stack for loot, so the simple chests path is started in
      // its place.
      if (storages.GetFreeStacksCount(kPlayerInventory) == 0) {
        controller.SkipTutorial(id, true, true);
        if (TutorialStepData* chests = controller.GetTutorialWithType(CompleteConditions::SimpleChestsPath)) {
          chests->StartTutorial();
        }
        return;
      }
      break;
    case CompleteConditions::HomeChestAdded:
      if (!AimingTargetPathTutorial::CanPlaceSomethingFromPlayerInventory(controller)) {
        step.CompleteTutorial(CompletedType::Passed, true);
        return;
      }
      break;
    default:
      break;
  }
  // Reached only when no case returned. With startTutorial false the checks above still act on the
  // step, and just the start event is withheld.
  if (startTutorial) {
    if (InGameEventManager* events = controller.Events()) events->PushEvent(TutorialStartEvent{id});
  }
}

void TutorialAdditionalConditionsController::PassTheChestSteps(TutorialStepData& opened) {
  TutorialController& controller = *controller_;
  controller.SkipTutorial(opened.Id(), true, false);
  const TutorialStepData* closed = controller.GetTutorialWithType(CompleteConditions::StorageClosed);
  if (closed == nullptr) return;
  // The steps to start come from the closing step's own list, since that step will not be played
  // to start them.
  for (const std::string& next : closed->Item().StartsTutorials) {
    // Asked again before each start, because handling the previous one may have stopped the
    // controller.
    if (!controller.IsWorking()) return;
    controller.CheckAdditionalConditions(next, true);
  }
}

}  // namespace cairn::client
