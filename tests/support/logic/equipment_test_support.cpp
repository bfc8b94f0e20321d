/*
 * Records equipment, storage and mail events as text for the item tests. The constructor
 * subscribes one handler per event type, and each handler appends a single entry to Names. The
 * list therefore shows the order in which events of different types were delivered, and a test can
 * compare it with expected strings. Changing a text here means changing the expectations that use
 * it.
 */
#include "tests/logic/items/equipment_test_support.h"

#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "logic/items/equipment_events.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storage_events.h"

namespace cairn::items_test {

// A handler without a subscription here would record nothing, so a new event type needs both. The
// handlers are bound to this object's address, which must stay valid while events can arrive.
EquipmentEvents::EquipmentEvents(EventManager& events) {
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnEquip>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnWeapon>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnArmor>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnBag>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnFastSlot>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnEquipment>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnGetAndEquip>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnSwitch>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnStorage>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnGetItem>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnMailAdd>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnMailUpdated>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnMailSeen>(this));
  events.SubscribeTo(BindEventHandler<&EquipmentEvents::OnMailTake>(this));
}

void EquipmentEvents::OnEquip(const EquipEvent& e) { Names.push_back("Equip " + e.Id); }

// The suffix keep marks a change that leaves the animation alone, so the two cases can be told
// apart in the list.
void EquipmentEvents::OnWeapon(const WeaponChangeEvent& e) {
  Names.push_back(e.NotChangeAnimation ? "WeaponChange keep" : "WeaponChange");
}

// The type of the event is all that gets recorded; its contents are ignored.
void EquipmentEvents::OnArmor(const ArmorChangeEvent&) { Names.push_back("ArmorChange"); }

void EquipmentEvents::OnBag(const BagChangeEvent& e) {
  // The id may be absent, so it is tested before it is dereferenced. An empty stack and a stack
  // without an id both give "BugChange empty".
  const auto id = e.Stack.ItemId();
  Names.push_back("BugChange " + (e.Stack.IsEmpty() || !id ? std::string("empty") : std::string(*id)));
}

void EquipmentEvents::OnFastSlot(const FastUsageSlotChangeEvent&) { Names.push_back("FastUsageSlotChange"); }

void EquipmentEvents::OnEquipment(const EquipmentChangeEvent&) { Names.push_back("EquipmentChange"); }

void EquipmentEvents::OnGetAndEquip(const GetAndEquipItem& e) {
  // Written as id and then count, for example "GetAndEquip sword 1".
  Names.push_back("GetAndEquip " + e.Id + " " + std::to_string(e.Count));
}

void EquipmentEvents::OnSwitch(const OnSwitchWeaponSlotEvent& e) {
  // A slot value without an enum name is recorded as "?", so the entry is still added.
  Names.push_back("SwitchWeaponSlot " + std::string(EnumName(e.CurrentWeaponSlot).value_or("?")));
}

void EquipmentEvents::OnStorage(const StorageChangeEvent& e) {
  Names.push_back("StorageChange " + std::to_string(e.InventoryId));
}

void EquipmentEvents::OnGetItem(const OnGetItemEvent& e) {
  // The order is item, count, storage: 5 wood for storage 1 gives "OnGetItem wood 5 1".
  Names.push_back("OnGetItem " + e.ItemId + " " + std::to_string(e.Count) + " " + std::to_string(e.StorageId));
}

void EquipmentEvents::OnMailAdd(const MailStorageAddEvent& e) {
  std::string text = "MailAdd " + e.Source;
  // Items follow the source in the order the event lists them. A source named gift with 2 stone
  // and 1 rope gives "MailAdd gift stonex2 ropex1"; with no items the entry ends after the source.
  for (const auto& item : e.ItemAdded) text += " " + item.Key + "x" + std::to_string(item.Value);
  Names.push_back(text);
}

void EquipmentEvents::OnMailUpdated(const MailStorageUpdatedEvent&) { Names.push_back("MailUpdated"); }

void EquipmentEvents::OnMailSeen(const MailStorageChangesSeenEvent&) { Names.push_back("MailSeen"); }

void EquipmentEvents::OnMailTake(const MailStorageTakeEvent&) { Names.push_back("MailTake"); }

}  // namespace cairn::items_test
