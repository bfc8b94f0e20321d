#pragma once
// What the player does (ActionType) and what happens around the character (TriggerType). The
// numbers are what definitions, saves and statistics keys carry, so members are only ever
// appended: a saved statistics key of 33 stays CompleteQuestNTimes.

#include <cstdint>
#include <string>

#include "core/defs/definition.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"

namespace cairn {

// Keys the statistics counters and is the action of every statistic condition.
enum class ActionType : uint8_t {
  None = 0,
  Interact = 1,
  Use = 2,
  Harvest = 3,
  Get = 4,
  Build = 5,
  Travel = 6,
  Kill = 7,
  Craft = 8,
  Equip = 9,
  SpendEnergy = 10,
  OfferShow = 11,
  PlayerEnergy = 12,
  Buildings = 13,
  PlayerLevel = 14,
  OpenRegion = 15,
  SessionCount = 16,
  QuestCompleted = 17,
  ItemBought = 18,
  Smelt = 19,
  EventIslandCounter = 20,
  StartRecipeCraft = 21,
  PrebuildRecovery = 22,
  RateUs = 23,
  BlueprintOpen = 24,
  ItemEquipped = 25,
  InventorySlotsAvaliable = 26,  // spelt as the language key made from its name
  CurrentIsland = 27,
  IslandEntered = 28,
  TimerBetweenShow = 29,
  SpecialOfferActive = 30,
  SpecialOfferBought = 31,
  IsDeadLastTime = 32,
  CompleteQuestNTimes = 33,
  SpecialOfferActivatedCount = 34,
  TimeSinceSpecialOfferActivated = 35,
  TutorialCompleted = 36,
  TutorialStepCompleted = 37,
  ExitLocation = 38,
  InteractFactoryWithId = 39,
  InteractPrebuildWithId = 40,
  InteractBox = 41,
  QuestItemFound = 42,
  CurrentTutorialStep = 43,
  QuestNotCompleted = 44,
  QuestTaken = 45,
  KillAddMob = 46,
  CollectLocationObject = 47,
  QuestNotTaken = 48,
  UseKey = 49,
  TimeAfterIslandEntered = 50,
  MobsLeft = 51,
  RegisterDate = 52,
  IsOddId = 53,
  WatchQuestAds = 54,
  EnterGlobalMap = 55,
  Death = 56,
  PremiumActivation = 57,
  DestroyLocationObject = 58,
  UpgradeBuildTo = 59,
  TakeAnyItemWithSource = 60,
  AddEnergyByAd = 61,
  ResourcesTraderDeal = 62,
  ParsingRecipeComplete = 63,
  DisposableOfferDiscard = 64,
};
CAIRN_ENUM(ActionType, "CommonModules.ActionType", None, Interact, Use, Harvest, Get, Build, Travel, Kill, Craft, Equip,
           SpendEnergy, OfferShow, PlayerEnergy, Buildings, PlayerLevel, OpenRegion, SessionCount, QuestCompleted,
           ItemBought, Smelt, EventIslandCounter, StartRecipeCraft, PrebuildRecovery, RateUs, BlueprintOpen,
           ItemEquipped, InventorySlotsAvaliable, CurrentIsland, IslandEntered, TimerBetweenShow, SpecialOfferActive,
           SpecialOfferBought, IsDeadLastTime, CompleteQuestNTimes, SpecialOfferActivatedCount,
           TimeSinceSpecialOfferActivated, TutorialCompleted, TutorialStepCompleted, ExitLocation,
           InteractFactoryWithId, InteractPrebuildWithId, InteractBox, QuestItemFound, CurrentTutorialStep,
           QuestNotCompleted, QuestTaken, KillAddMob, CollectLocationObject, QuestNotTaken, UseKey,
           TimeAfterIslandEntered, MobsLeft, RegisterDate, IsOddId, WatchQuestAds, EnterGlobalMap, Death,
           PremiumActivation, DestroyLocationObject, UpgradeBuildTo, TakeAnyItemWithSource, AddEnergyByAd,
           ResourcesTraderDeal, ParsingRecipeComplete, DisposableOfferDiscard)

// The game situations that phrase pools and the notification pop-up are tied to.
enum class TriggerType : int32_t {
  LootItem = 0,
  AimingTarget = 1,
  AimingEnemy = 2,
  CollectLocationResource = 3,
  StatChanged = 4,
  CompleteTutorialStep = 5,
  CompleteQuest = 6,
  StartTravel = 7,
  ExitLocation = 8,
  TakeQuest = 9,
  CrossLocationTrigger = 10,
  InteractWith = 11,
  FailInteractWith = 12,
  LeverArmChanged = 13,
};
CAIRN_ENUM(TriggerType, "CommonModules.TriggerType", LootItem, AimingTarget, AimingEnemy, CollectLocationResource,
           StatChanged, CompleteTutorialStep, CompleteQuest, StartTravel, ExitLocation, TakeQuest,
           CrossLocationTrigger, InteractWith, FailInteractWith, LeverArmChanged)

// Base of the records that tie a game situation to something the client shows. Not read as a
// record of its own: each derived record lists "triggerType" and "itemIds" among its
// parameters.
class AbstractTrigger : public IDefinition {
 public:
  cairn::TriggerType TriggerType = cairn::TriggerType::LootItem;
  List<std::string> ItemIds;  // the item, mob, location or object ids for which the situation counts
};

}  // namespace cairn
