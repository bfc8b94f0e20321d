/*
 * Turns one client command into a statistics count of 1 for the mob id and an event that also
 * carries the killing item.
 */
#include "logic/progression/add_mob_module.h"

#include "logic/progression/statistic_module.h"

namespace cairn {

void AddMobModule::OnKillAddMob(const std::string& mobId, const std::string& itemId, ItemType itemType) {
  statistics_->StoreStatitic(ActionType::Kill, mobId, 1);
  events_->PushEvent(OnAddMobKilledEvent{mobId, itemType, itemId});
}

}  // namespace cairn
