#pragma once
// What the daily-reward window's trigger finders read of the running game: the triggers of a
// type (and item) from the daily-rewards module, and how often the player did the matching
// action from the statistics. Both are direct reads through the game core's facade; neither
// changes anything. The window makes one of each over its world.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/common/trigger_finders.h"
#include "logic/progression/action_types.h"
#include "logic/progression/daily_rewards_module.h"

namespace cairn {

namespace engine {
class World;
}  // namespace engine

namespace daily_reward {

class StatisticCountSource final : public ICountSource<DailyRewardTriggerType> {
 public:
  // The statistics' item of an entry to the global map that names none.
  static constexpr const char* kGlobalMapItem = "global map";

  explicit StatisticCountSource(engine::World& world) : world_(world) {}
  static ActionType ConvertToAction(DailyRewardTriggerType triggerType);
  // 0 for a type the statistics do not count, without asking the game.
  int32_t GetCount(DailyRewardTriggerType triggerType, const std::string& itemId) const override;

 private:
  engine::World& world_;
};

}  // namespace daily_reward

class DailyRewardTriggersSource final : public ITriggersSource<const DailyRewardTrigger*, DailyRewardTriggerType> {
 public:
  explicit DailyRewardTriggersSource(engine::World& world) : world_(world) {}
  // Null when the type has no trigger. The list by item is this source's own copy, valid until
  // its next call.
  const std::vector<const DailyRewardTrigger*>* GetTriggers(DailyRewardTriggerType type,
                                                            const std::string& itemId) const override;
  const std::vector<const DailyRewardTrigger*>* GetTriggers(DailyRewardTriggerType type) const override;

 private:
  engine::World& world_;
  mutable std::optional<std::vector<const DailyRewardTrigger*>> byItem_;
};

}  // namespace cairn
