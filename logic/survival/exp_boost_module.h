#pragma once
// Experience boosts: an item that multiplies the experience the player gains for some minutes.
// A boost activated while another runs is queued; the boosts play one after another and the
// state keeps the end of the whole chain, so a session start can walk the chain by its stored
// end times and skip exactly the boosts that ended while the game was closed.
//
// A queued id whose item no longer exists is dropped (with an error line) wherever the chain
// would play it, as a definitions change drops it: kept, it would need a tick every second
// forever and make every session start fail.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class ExpBoostItem : public GameItemDef {
 public:
  int32_t DurationMin = 0;
  float ExpBoostKoeff = 0;  // the experience factor; 2 doubles gains

  ExpBoostItem() = default;
  ExpBoostItem(std::string id, RarityType rarity, int32_t stackSize, int32_t durationMin, float koeff)
      : GameItemDef(std::move(id), rarity, stackSize), DurationMin(durationMin), ExpBoostKoeff(koeff) {}
  CAIRN_CLONE(ExpBoostItem)

  CAIRN_DEFINITION(ExpBoostItem, "CommonModules.ExpBoostItem", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (durationMin, DurationMin), (expBoostKoeff, ExpBoostKoeff))
};

// A boost item as a command argument: written as its id hash, and read back as the item of
// that id among the module's boosts, so a replay gets the same record. 0 is no item.
struct ExpBoostItemRef {
  CAIRN_HASHED_ID_BODY(ExpBoostItemRef, "CommonModules.ExpBoostItemRef", ExpBoostItem)
  ExpBoostItemRef(const ExpBoostItem& item) : Value(StringHash(std::string_view(item.Id))) {}  // NOLINT: implicit
};

struct ExpBoostModuleState final : ModuleState<ExpBoostModuleState> {
  SharedLogicTimeStamp EndTimeStamp;  // end of the whole chain
  SharedLogicTimeStamp StartTimeStamp;  // start of the current boost
  WithIdItemHashName CurrentBoostId;
  SharedLogicTimeStamp CurrentBoostEndTimeStamp;
  // The queued boosts, first to play first. A save may hold none (nil); a missing position
  // leaves the empty queue.
  Nullable<List<WithIdItemHashName>> NextBoostsQueue = List<WithIdItemHashName>{};

  CAIRN_RECORD(ExpBoostModuleState, "CommonModules.ExpBoostModuleState", Class, (0, EndTimeStamp),
               (1, StartTimeStamp), (2, CurrentBoostId), (3, CurrentBoostEndTimeStamp), (4, NextBoostsQueue));
};

struct BoostExpAddEvent {
  std::string BoostItemId;
  int32_t ContainerID = 1;
  CAIRN_EVENT(BoostExpAddEvent, "CommonModules");
};
struct BoostExpAddStackEvent {
  std::string BoostItemId;
  int32_t ContainerID = 1;
  CAIRN_EVENT(BoostExpAddStackEvent, "CommonModules");
};
struct BoostExpRemoveStackEvent {
  std::string BoostItemId;
  int32_t ContainerID = 1;
  CAIRN_EVENT(BoostExpRemoveStackEvent, "CommonModules");
};
struct BoostExpRemoveEvent {
  std::string BoostItemId;
  int32_t ContainerID = 1;
  CAIRN_EVENT(BoostExpRemoveEvent, "CommonModules");
};

class ExpBoostModule final : public SerializableModuleBase<ExpBoostModuleState>,
                             public ITickable,
                             public ISessionStartHandler,
                             public IDefinitionsChangeHandler {
 public:
  // The id of the boost that states of older versions ran without naming it.
  static constexpr std::string_view LegacyBoostId = "XPBoost_buff";

  CAIRN_MODULE(ExpBoostModule, "CommonModules.ExpBoostModule");
  using CairnInterfaces = di::Interfaces<ITickable, ISessionStartHandler, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<ExpBoostModuleState>, EventManager&, SharedLogicTime&,
                                 const IDefinitions&, Logger<ExpBoostModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(InitCurrentState), CAIRN_COMMAND(ResetExpBoostData), CAIRN_COMMAND(Activate),
                 CAIRN_COMMAND(TickLogic), CAIRN_COMMAND(SetCurrentBoost), CAIRN_COMMAND(OnDefsChanged));

  ExpBoostModule(std::shared_ptr<ExpBoostModuleState> state, EventManager& events, SharedLogicTime& time,
                 const IDefinitions& definitions, Logger<ExpBoostModule> logger);

  // Commands (Activate also runs inside the commands that hand out boosts).
  // Restores the chain after the game was closed.
  void InitCurrentState();
  // No boost, an empty queue, the chain's end at the current boost's start. No event.
  void ResetExpBoostData();
  // Starts the boost, or queues it behind the running one. Throws std::invalid_argument for an
  // id that names no boost.
  void Activate(ExpBoostItemRef item);
  // Hands over to the next queued boost when the current one ended, or ends the chain.
  void TickLogic();
  // Makes the item current; no item resets everything.
  void SetCurrentBoost(ExpBoostItemRef item);
  // Drops queued ids that name no boost definition any more.
  void OnDefsChanged();

  // ITickable, ISessionStartHandler, IDefinitionsChangeHandler.
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override { TickLogic(); }
  void HandleSessionStart() override;
  void HandleDefsChange() override { OnDefsChanged(); }

  // Direct reads.
  // The chain has not ended (also at exactly its end).
  bool IsActive() const;
  // The current item's id, or empty.
  std::string GetCurrentBoostId() const;
  // 1 for a current item, plus the queued ones.
  int32_t GetStackCount() const;
  // The current boost's time left over its whole length; 0 when not active.
  float GetNormalizedTimeToEnd() const;
  std::chrono::milliseconds TimeToEnd() const;
  std::chrono::milliseconds Duration() const;
  // The current item's factor, 1 without one.
  float ExpBoostKoeff() const { return _expBoostItem != nullptr ? _expBoostItem->ExpBoostKoeff : 1.0f; }

 private:
  int64_t Now() const;
  // The first boost whose id hashes to id, or null.
  const ExpBoostItem* FindItem(int32_t id) const;
  const ExpBoostItem& Resolve(ExpBoostItemRef item) const;
  void MakeCurrent(const ExpBoostItem* item);
  List<WithIdItemHashName>& Queue() const;
  // Removes from the queue, last to first, every id that FindItem does not know, with an error
  // line for each.
  void DropUndefinedQueuedBoosts();
  void InitCurrentExpBoost();

  EventManager* events_;
  SharedLogicTime* time_;
  const IDefinitions* definitions_;
  Logger<ExpBoostModule> logger_;
  std::unique_ptr<ExpBoostItem> legacyItem_;  // the synthetic boost of older states
  std::vector<const ExpBoostItem*> _allExpBoosts;
  const ExpBoostItem* _expBoostItem = nullptr;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(ExpBoostModuleState);

}  // namespace cairn
