/*
 * Turns mob deaths into finds of quest items. The constructor indexes the items by mob id, the
 * death handler looks up the mob and rolls its items, and a find goes into the state list that
 * later deaths check.
 */
#include "logic/progression/quest_items_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/items/dice_table.h"
#include "logic/locations/location_objects_module.h"

namespace cairn {

QuestItemsModule::QuestItemsModule(std::shared_ptr<QuestItemModuleState> state, const IDefinitions& definitions,
                                   EventManager& events, SharedLogicRandom& random, Logger<QuestItemsModule> logger)
    : SerializableModuleBase(std::move(state)), events_(&events), random_(&random), logger_(std::move(logger)) {
  for (const QuestItemDef* item : AllDefinitionsOf<QuestItemDef>(definitions)) {
    // The index holds pointers into the definitions, so those must outlive the module.
    for (const std::string& mob : item->Mobs) byMob_[mob].push_back(item);
  }
  events.SubscribeTo(BindEventHandler<&QuestItemsModule::CheckQuestItem>(this));
}

bool QuestItemsModule::ItemFound(const std::string& itemId) const {
  const QuestItemHashName id(itemId);
  const auto& opened = State().OpenedItems;
  return std::find(opened.begin(), opened.end(), id) != opened.end();
}

void QuestItemsModule::OpenItem(const std::string& objConfigId) {
  LogDebug(logger_.Get(), "open new quest item " + objConfigId);
  // Remembered before the event is pushed, so a handler asking ItemFound gets true.
  State().OpenedItems.push_back(QuestItemHashName(objConfigId));
  events_->PushEvent(quest_item_events::QuestItemFound{objConfigId});
}

void QuestItemsModule::CheckQuestItem(const OnMobDeathRegistrationEvent& e) {
  if (e.Config == nullptr) return;
  auto it = byMob_.find(e.Config->Id);
  if (it == byMob_.end()) return;
  for (const QuestItemDef* item : it->second) {
    // A found item is skipped, not the end of the walk: the mob's later items still drop.
    if (ItemFound(item->Id)) continue;
    // A found item uses no draw. With Chance 0.25 a roll of 0.25 finds the item and 0.26 does not.
    const float roll = RoundDiceDraw(random_->NextFloat(0.0f, 1.0f));
    if (roll <= item->Chance) OpenItem(item->Id);
  }
}

CAIRN_STATE_TYPE_ENTRY(QuestItemModuleState);

}  // namespace cairn
