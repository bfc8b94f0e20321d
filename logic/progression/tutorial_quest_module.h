#pragma once
// The tutorial's balance records (one TutorialItem per step, the single TutorialSettings with
// the ids the steps watch) and TutorialQuestModule, which takes or reports on the two
// running-giant quests of the tutorial. The document writes the flags as integers, non-zero
// being true.

#include <cstdint>
#include <string>

#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"

namespace cairn {

class QuestModule;

enum class CompleteConditions : int32_t {
  None = 0, JoystickMoved = 1, EnemyHomePath = 2, Attack = 3, StorageOpened = 4, StorageSearched = 5,
  StorageClosed = 6, InventoryOpened = 7, ItemSelected = 8, ItemEquipped = 9, InventoryClosed = 10,
  ResourcesPath = 11, CraftOpened = 12, ItemCraftSelected = 13, ItemCrafted = 14, CraftClosed = 15, TreePath = 16,
  CutTree = 17, HomeExitPath = 18, IslandSelected = 19, IslandRunButtonPressed = 20, IslandEnter = 21,
  FirstChestPath = 22, FirstChestOpened = 23, FirstChestSearched = 24, FirstChestStorageClosed = 25,
  SimpleChestsPath = 26, EnemyQuestLocationPath = 27, ExcellentChestPath = 28, QuestLocationExitsPath = 29,
  HomeIslandSelected = 30, HomeIslandRunButtonPressed = 31, HomeIslandEnter = 32, MotoPrebuildPath = 33,
  MotoChestOpened = 34, MotoChestItemAdded = 35, MotoChestClosed = 36, HomeChestPath = 37, HomeChestOpened = 38,
  HomeChestAdded = 39, HomeChestClosed = 40,
};
CAIRN_ENUM(CompleteConditions, "CommonModules.CompleteConditions", None, JoystickMoved, EnemyHomePath, Attack,
           StorageOpened, StorageSearched, StorageClosed, InventoryOpened, ItemSelected, ItemEquipped,
           InventoryClosed, ResourcesPath, CraftOpened, ItemCraftSelected, ItemCrafted, CraftClosed, TreePath,
           CutTree, HomeExitPath, IslandSelected, IslandRunButtonPressed, IslandEnter, FirstChestPath,
           FirstChestOpened, FirstChestSearched, FirstChestStorageClosed, SimpleChestsPath, EnemyQuestLocationPath,
           ExcellentChestPath, QuestLocationExitsPath, HomeIslandSelected, HomeIslandRunButtonPressed,
           HomeIslandEnter, MotoPrebuildPath, MotoChestOpened, MotoChestItemAdded, MotoChestClosed, HomeChestPath,
           HomeChestOpened, HomeChestAdded, HomeChestClosed)

// One tutorial step.
class TutorialItem final : public LocalizableBaseItemDef {
 public:
  List<std::string> NeededId;         // steps that must all be completed first
  List<std::string> StartsTutorials;  // started when this one completes
  List<std::string> SkipsTutorials;   // skipped when this one is skipped with its followers
  // Steps redone when the tutorial is interrupted during this one; never empty: a document's
  // empty list means the step itself.
  List<std::string> ExceptionCase;
  cairn::CompleteConditions CompleteCondition = cairn::CompleteConditions::None;
  std::string AnalyticTutorialId;  // empty for steps not reported
  bool PointerStatus = false;
  bool GlowStatus = false;
  bool TextStatus = false;
  bool IsActive = false;  // false: the step completes as soon as it starts

  void CairnOnAfterDeserialize();

  CAIRN_DEFINITION(TutorialItem, "CommonModules.TutorialItem", (id, Id), (neededId, NeededId),
                   (startsTutorials, StartsTutorials), (skipsTutorials, SkipsTutorials),
                   (exceptionCase, ExceptionCase), (completeCondition, CompleteCondition),
                   (analyticTutorialId, AnalyticTutorialId), (pointerStatus, pointerStatusRaw_),
                   (glowStatus, glowStatusRaw_), (textStatus, textStatusRaw_), (isActive, isActiveRaw_))

 private:
  int32_t pointerStatusRaw_ = 0;
  int32_t glowStatusRaw_ = 0;
  int32_t textStatusRaw_ = 0;
  int32_t isActiveRaw_ = 0;
};

class TutorialSettings final : public ISingleDefinition {
 public:
  bool IsActive = false;  // the tutorial runs at all
  std::string TutorialPrefixKey;
  std::string WeaponId;
  std::string MotoResourceId;
  std::string CannibalsQuestId;
  std::string TravelLocationQuestId;
  std::string TreesCutDownQuestId;
  std::string TravelHomeQuestId;
  std::string MotorbikeTargetId;
  std::string FirstChestOnCaravanId;
  std::string LastChestOnCaravanId;
  std::string HomeChestId;

  void CairnOnAfterDeserialize() { IsActive = isActiveRaw_ != 0; }

  CAIRN_DEFINITION(TutorialSettings, "CommonModules.TutorialSettings", (isActive, isActiveRaw_),
                   (tutorialPrefixKey, TutorialPrefixKey), (weaponId, WeaponId), (motoResourceId, MotoResourceId),
                   (cannibalsQuestId, CannibalsQuestId), (travelLocationQuestId, TravelLocationQuestId),
                   (treesCutDownQuestId, TreesCutDownQuestId), (travelHomeQuestId, TravelHomeQuestId),
                   (motorbikeTargetId, MotorbikeTargetId), (homeChestId, HomeChestId),
                   (lastChestOnCaravanId, LastChestOnCaravanId), (firstChestOnCaravanId, FirstChestOnCaravanId))

 private:
  int32_t isActiveRaw_ = 0;
};

class TutorialQuestModule final : public ISharedModule {
 public:
  CAIRN_MODULE(TutorialQuestModule, "CommonModules.TutorialQuestModule");
  using CairnInject = di::Inject<QuestModule&>;
  explicit TutorialQuestModule(QuestModule& quests) : quests_(&quests) {}

  // Direct read: the first running-giant quest is taken.
  bool IsRunningGiantQuestsTaken() const;
  // Inside a caller's command: takes both quests, in order.
  void TakeRunningGiantQuests();

 private:
  QuestModule* quests_;
};

}  // namespace cairn
