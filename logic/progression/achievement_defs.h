#pragma once
// The balance records of achievements: an achievement lists its stages in order, and each stage
// is a task record saying what is counted (the task type with its filter lists), how much is
// needed and what the stage pays.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"

namespace cairn {

enum class AchievementTaskTypes : int32_t {
  KillMob = 0,
  SpeedUpProduction = 1,
  LevelUp = 2,
  HarvestItem = 3,
  Build = 4,
  CollectableItem = 5,
  DidavuTalk = 6,
  Repair = 7,
  Craft = 8,
  Travel = 9,
  KillMobFromStart = 10,
  UpgradeBuild = 11,
};
CAIRN_ENUM(AchievementTaskTypes, "CommonModules.AchievementTaskTypes", KillMob, SpeedUpProduction, LevelUp,
           HarvestItem, Build, CollectableItem, DidavuTalk, Repair, Craft, Travel, KillMobFromStart, UpgradeBuild)

class AchievementsDef final : public WithIdItemDef {
 public:
  List<std::string> AchievementTasks;  // the stage task ids, stage i the i-th
  bool IsHidden = false;               // left out of the window until some stage has progress

  std::string GetTitleTextKey() const { return Id + "_title"; }

  CAIRN_DEFINITION(AchievementsDef, "CommonModules.AchievementsDef", (id, Id), (achievementTasks, AchievementTasks),
                   (isHidden, IsHidden))
};

class AchievementsTaskDef final : public WithIdItemDef {
 public:
  int32_t Count = 0;  // the stage is reached at a counter of at least this
  AchievementTaskTypes TaskType = AchievementTaskTypes::KillMob;
  Dictionary<std::string, int32_t> Rewards;  // item id to amount, mailed in this order
  // The filter lists of the tracker; a null list in the document is empty.
  List<std::string> Param1;
  List<std::string> Param2;
  List<std::string> Param3;

  std::string GetDescriptionTextKey() const { return Id + "_desc"; }

  void CairnOnAfterDeserialize() {
    Param1 = Param1Raw ? *Param1Raw : List<std::string>{};
    Param2 = Param2Raw ? *Param2Raw : List<std::string>{};
    Param3 = Param3Raw ? *Param3Raw : List<std::string>{};
  }

  CAIRN_DEFINITION(AchievementsTaskDef, "CommonModules.AchievementsTaskDef", (id, Id), (count, Count),
                   (taskType, TaskType), (rewards, Rewards), (param1, Param1Raw), (param2, Param2Raw),
                   (param3, Param3Raw))

 private:
  Nullable<List<std::string>> Param1Raw;
  Nullable<List<std::string>> Param2Raw;
  Nullable<List<std::string>> Param3Raw;
};

}  // namespace cairn
