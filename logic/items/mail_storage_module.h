#pragma once
// The player's inbox of items: whatever cannot or should not go straight into the inventory
// (shop purchases, trader and offer rewards, loot-box contents, items with rolled abilities,
// a quick-use item that lost its slot). Each mail holds items with a start time and a lifetime
// in seconds (-1: unlimited); a limited mail not from the shop goes when its time is up.
//
// Taking a mail moves its items where they belong: boosts and premium are activated, coins go
// to the balance, a weapon, armour piece or bag is equipped into a free slot, anything else goes
// into the inventory as far as there is room; loot boxes and shop resources stay for their own
// screens. An equip that swaps something out of the equipment (a hands-family weapon in the
// main hand counts as unarmed) puts that item into the inventory, or back into the mail as a
// new mail when the inventory is full: nothing taken from the mail or the equipment is lost.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/items/item_properties.h"
#include "logic/items/item_types.h"
#include "logic/items/mail_item_request.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class EquipmentModule;
class ExpBoostModule;
class MoneyModule;
class PlayerInventoryModule;
class StoragesModule;

using MailItem = KeyValuePair<GameItemHashName, int32_t>;

struct MailObject {
  List<MailItem> Items;  // mails made here hold one pair
  SharedLogicTimeStamp StartTime;  // ms
  SharedLogicTimeStamp LifeTime;   // seconds; -1: unlimited
  bool IsFromShop = false;         // a shop mail never expires
  bool NeedSeeChanges = false;
  float NormalizedDurabilityReduce = 0;  // share of durability lost; 0: full
  ItemPropertyList Properties;

  CAIRN_RECORD(MailObject, "CommonModules.MailObject", Class, (0, Items), (1, StartTime), (2, LifeTime),
               (3, IsFromShop), (4, NeedSeeChanges), (5, NormalizedDurabilityReduce), (6, Properties));
};

struct MailStorageObject final : ModuleState<MailStorageObject> {
  Nullable<List<MailObject>> MailObjects = List<MailObject>{};  // oldest first
  bool HasNotSeenChanges = false;

  // A read without a list gets an empty one.
  void CairnOnAfterDeserialize() {
    if (!MailObjects) MailObjects.emplace();
  }

  CAIRN_RECORD(MailStorageObject, "CommonModules.MailStorageObject", Class, (0, MailObjects),
               (1, HasNotSeenChanges));
};

// An add that was not silent: the items asked for (full counts) and who sent them.
struct MailStorageAddEvent {
  List<KeyValuePair<std::string, int32_t>> ItemAdded;
  std::string Source;
  CAIRN_EVENT(MailStorageAddEvent, "CommonModules");
};

class PremiumModule;

class MailStorageModule final : public SerializableModuleBase<MailStorageObject>, public ISessionStartHandler {
 public:
  static constexpr int64_t Unlimited = -1;

  CAIRN_MODULE(MailStorageModule, "CommonModules.MailStorageModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<MailStorageObject>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, Logger<MailStorageModule>, PlayerInventoryModule&,
                                 MoneyModule&, StoragesModule&, EquipmentModule&,
                                 di::LazyDependency<ExpBoostModule>, di::LazyDependency<PremiumModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(CheckAllItems), CAIRN_COMMAND(SetAsSeen), CAIRN_COMMAND(AddItem),
                 CAIRN_COMMAND(RemoveMailItem), CAIRN_COMMAND(TakeMailItem), CAIRN_COMMAND(SetIsSeen),
                 CAIRN_COMMAND(AddItemForceNewStack));

  MailStorageModule(std::shared_ptr<MailStorageObject> state, const IDefinitions& definitions, EventManager& events,
                    SharedLogicTime& time, Logger<MailStorageModule> logger, PlayerInventoryModule& inventory,
                    MoneyModule& money, StoragesModule& storages, EquipmentModule& equipment,
                    di::LazyDependency<ExpBoostModule> boosts, di::LazyDependency<PremiumModule> premium);

  // Commands. An index outside the list fails (out of range) before anything changes.
  // Removes expired limited mails and limited mails without items.
  void CheckAllItems();
  void SetAsSeen(int32_t objIndex);
  void AddItem(const MailItemRequest& item, const std::string& source, bool isFromShop, int64_t lifeTime,
               bool silence);
  void RemoveMailItem(int32_t objIndex);
  // Places the mail's items (last pair first); a mail that cannot be taken is logged and kept.
  void TakeMailItem(int32_t objIndex);
  void SetIsSeen();
  void AddItemForceNewStack(const MailItemRequest& item, const std::string& source, bool isFromShop,
                            int64_t lifeTime, bool silence);

  // For other modules, inside their commands.
  // Unlimited adds of stackable items top up earlier unlimited mails of full durability unless
  // forceNewStack; the rest goes into a new mail.
  void AddItemWithProperties(const MailItemRequest& item, const std::string& source, bool isFromShop,
                             ItemPropertyList properties, int64_t lifeTime, bool silence, bool forceNewStack);
  // One unit in a new mail of its own at the given durability (1 = full).
  void AddItemWithDurability(const std::string& item, const std::string& source, int64_t lifeTime, bool silence,
                             float durabilityNormalized, ItemPropertyList properties);
  // One unit of the first pair naming itemHash; an emptied pair and mail go. No event.
  void RemoveOneAt(int32_t objIndex, int32_t itemHash);
  // Expired mails go, then every mail of several pairs is split into one-pair mails.
  void HandleSessionStart() override;

  // Direct reads.
  const List<MailObject>& GetAllItems() const;
  bool ContainsAnyItem(const List<GameItemHashName>& ids) const;
  int32_t Count(GameItemHashName id) const;
  // Some mail is expired.
  bool NeedCheck() const;
  // A limited mail not from the shop whose time has run out: CheckAllItems takes it away.
  bool IsExpired(const MailObject& mail) const;
  int32_t GetMailItemIndex(const MailObject& mailObject) const;
  bool CanTakeMailItem(int32_t objIndex) const;
  SharedLogicTimeStamp GetTimeLeft(const MailObject& mailObject) const;
  // Whole seconds left of itemDurationSec seconds from startTime (ms); 0 once past.
  SharedLogicTimeStamp GetTimeLeft(SharedLogicTimeStamp startTime, SharedLogicTimeStamp itemDurationSec) const;
  bool HasNotSeenChanges() const { return State().HasNotSeenChanges; }
  bool HasAnyNotSeenObject() const;

 private:
  List<MailObject>& Mails();
  MailObject& At(int32_t objIndex);
  bool IsTakeable(const MailItem& pair) const;
  // The units of a pair used by a take.
  int32_t ProcessItem(const MailItem& pair, float invertedDurability, const ItemPropertyList& properties);
  // Equips one unit through a one-slot storage; whatever is left in that storage afterwards
  // (what the equip swapped out, or the unit itself when refused) goes into the inventory, or
  // comes back as a new mail when the inventory is full.
  void EquipThroughStorage(const std::string& id, bool plainAdd, float durability, const ItemPropertyList& properties,
                           EquipType slot);
  void ResetByOne();
  SharedLogicTimeStamp Now() const { return time_->GetTimeStamp(); }

  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicTime* time_;
  Logger<MailStorageModule> logger_;
  PlayerInventoryModule* inventory_;
  MoneyModule* money_;
  StoragesModule* storages_;
  EquipmentModule* equipment_;
  di::LazyDependency<ExpBoostModule> boosts_;
  di::LazyDependency<PremiumModule> premium_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(MailStorageObject);

}  // namespace cairn
