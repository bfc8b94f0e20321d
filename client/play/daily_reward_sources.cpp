#include "client/play/daily_reward_sources.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "logic/commands/commands.h"

namespace cairn {
namespace {

Commands& FacadeOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) throw std::logic_error("the daily-reward sources read a game that is not running");
  return core->SharedLogicCommands();
}

}  // namespace

namespace daily_reward {

ActionType StatisticCountSource::ConvertToAction(DailyRewardTriggerType triggerType) {
  switch (triggerType) {
    case DailyRewardTriggerType::ExitLocation: return ActionType::ExitLocation;
    case DailyRewardTriggerType::EnterGlobalMap: return ActionType::EnterGlobalMap;
  }
  return ActionType::None;
}

int32_t StatisticCountSource::GetCount(DailyRewardTriggerType triggerType, const std::string& itemId) const {
  if (static_cast<int32_t>(triggerType) > static_cast<int32_t>(DailyRewardTriggerType::EnterGlobalMap)) return 0;
  const ActionType action = ConvertToAction(triggerType);
  const std::string item =
      itemId.empty() && triggerType == DailyRewardTriggerType::EnterGlobalMap ? std::string(kGlobalMapItem) : itemId;
  return FacadeOf(world_).StatisticModuleCommands->GetStatisticCount(action, std::string_view(item));
}

}  // namespace daily_reward

const std::vector<const DailyRewardTrigger*>* DailyRewardTriggersSource::GetTriggers(DailyRewardTriggerType type,
                                                                                     const std::string& itemId) const {
  byItem_ = FacadeOf(world_).DailyRewardsModuleCommands->GetTriggers(type, itemId);
  return byItem_ ? &*byItem_ : nullptr;
}

const std::vector<const DailyRewardTrigger*>* DailyRewardTriggersSource::GetTriggers(DailyRewardTriggerType type) const {
  return FacadeOf(world_).DailyRewardsModuleCommands->GetTriggers(type);
}

}  // namespace cairn
