#pragma once
// Story items that certain mobs drop once each. When a mob's death is registered, each quest
// item of that mob not found yet is rolled (a draw rounded to two decimals against its chance);
// a find is remembered and announced with QuestItemFound, which the statistics count. Items
// already found are skipped, so a mob's later items keep dropping after its first is found.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/progression/hashed_ids.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

struct OnMobDeathRegistrationEvent;

struct QuestItemModuleState final : ModuleState<QuestItemModuleState> {
  List<QuestItemHashName> OpenedItems;  // in the order found
  CAIRN_RECORD(QuestItemModuleState, "CommonModules.QuestItemModuleState", Class, (0, OpenedItems));
};

namespace quest_item_events {
struct QuestItemFound {
  std::string ItemId;
  CAIRN_EVENT(QuestItemFound, "CommonModules", QuestItemModuleEvents);
};
}  // namespace quest_item_events

class QuestItemsModule final : public SerializableModuleBase<QuestItemModuleState> {
 public:
  CAIRN_MODULE(QuestItemsModule, "CommonModules.QuestItemsModule");
  using CairnInject = di::Inject<std::shared_ptr<QuestItemModuleState>, const IDefinitions&, EventManager&,
                                 SharedLogicRandom&, Logger<QuestItemsModule>>;

  QuestItemsModule(std::shared_ptr<QuestItemModuleState> state, const IDefinitions& definitions, EventManager& events,
                   SharedLogicRandom& random, Logger<QuestItemsModule> logger);

  // Direct read: the item was found.
  bool ItemFound(const std::string& itemId) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OpenItem(const std::string& objConfigId);
  void CheckQuestItem(const OnMobDeathRegistrationEvent& e);

  EventManager* events_;
  SharedLogicRandom* random_;
  Logger<QuestItemsModule> logger_;
  std::unordered_map<std::string, std::vector<const QuestItemDef*>> byMob_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(QuestItemModuleState);

}  // namespace cairn
