/*
 * Feeds the trigger finders from the running game: one source turns a trigger type into a
 * statistics action and reads its count, the other fetches the trigger lists. Both look up the
 * facade anew on each read that needs it, so they hold no pointer to the game core.
 */
#include "client/play/daily_reward_sources.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"

namespace cairn {
namespace {

Commands& FacadeOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  // Throws instead of returning null, as the callers use the reference at once.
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
  // Relies on EnterGlobalMap being the highest counted value; a type added after it yields 0 until
  // this bound and ConvertToAction are extended.
  if (static_cast<int32_t>(triggerType) > static_cast<int32_t>(DailyRewardTriggerType::EnterGlobalMap)) return 0;
  const ActionType action = ConvertToAction(triggerType);
  // An entry with an empty id is counted under kGlobalMapItem, while an exit with an empty id is
  // looked up unchanged.
  const std::string item =
      itemId.empty() && triggerType == DailyRewardTriggerType::EnterGlobalMap ? std::string(kGlobalMapItem) : itemId;
  return MemberOf<StatisticModuleCmd>(FacadeOf(world_))->GetStatisticCount(action, std::string_view(item));
}

}  // namespace daily_reward

const std::vector<const DailyRewardTrigger*>* DailyRewardTriggersSource::GetTriggers(DailyRewardTriggerType type,
                                                                                     const std::string& itemId) const {
  // Kept in the member because the returned pointer must outlive this call.
  byItem_ = MemberOf<DailyRewardsModuleCmd>(FacadeOf(world_))->GetTriggers(type, itemId);
  return byItem_ ? &*byItem_ : nullptr;
}

const std::vector<const DailyRewardTrigger*>* DailyRewardTriggersSource::GetTriggers(DailyRewardTriggerType type) const {
  return MemberOf<DailyRewardsModuleCmd>(FacadeOf(world_))->GetTriggers(type);
}

}  // namespace cairn
