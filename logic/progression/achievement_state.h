#pragma once
// The saved progress of achievements: one entry per achievement, one counter and one claimed
// flag per stage.

#include <cstdint>
#include <memory>

#include "core/defs/hashed_id.h"
#include "core/modules/module_state.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"

namespace cairn {

class AchievementsDef;

struct AchievementStageData {
  int32_t Counter = 0;
  bool RewardClaimed = false;  // set once, never cleared
  CAIRN_RECORD(AchievementStageData, "CommonModules.AchievementStageData", Class, (0, Counter), (1, RewardClaimed));
};

struct AchievementData {
  WithIdItemHashName AchievementId;
  List<AchievementStageData> StageData;  // entry i belongs to stage i
  CAIRN_RECORD(AchievementData, "CommonModules.AchievementData", Class, (0, AchievementId), (1, StageData));
};

struct AchievementsModuleState final : ModuleState<AchievementsModuleState> {
  List<AchievementData> AchievementsData;  // in the order the entries were created
  CAIRN_RECORD(AchievementsModuleState, "CommonModules.AchievementsModuleState", Class, (0, AchievementsData));
};

// A fresh entry of the achievement: every stage at 0, not claimed.
AchievementData NewAchievementData(const AchievementsDef& def);

class AchievementsModuleStateBuilder final : public DefinitionsStateBuilder<AchievementsModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<AchievementsModuleState> GetDefaultState() override;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(AchievementsModuleState);

}  // namespace cairn
