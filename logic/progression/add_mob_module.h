#pragma once
// Kills of extra mobs that a boss or a spawner brings into a fight: they stand in no island
// registry, so the client reports each death. The kill is stored in the statistics under the
// same action as any other kill before it is announced, so a handler of the announcement
// already reads the new count.

#include <string>

#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/items/item_types.h"

namespace cairn {

class StatisticModule;

struct OnAddMobKilledEvent {
  std::string Id;  // the enemy configuration id
  ItemType Type = ItemType::None;  // of the item it was killed with
  std::string ByItemId;
  CAIRN_EVENT(OnAddMobKilledEvent, "CommonModules");
};

class AddMobModule final : public ISharedModule {
 public:
  CAIRN_MODULE(AddMobModule, "CommonModules.AddMobModule");
  using CairnInject = di::Inject<EventManager&, StatisticModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(OnKillAddMob));

  AddMobModule(EventManager& events, StatisticModule& statistics) : events_(&events), statistics_(&statistics) {}

  // Command.
  void OnKillAddMob(const std::string& mobId, const std::string& itemId, ItemType itemType);

 private:
  EventManager* events_;
  StatisticModule* statistics_;
};

}  // namespace cairn
