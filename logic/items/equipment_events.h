#pragma once
// Events of the equipment (storage 1). The data-less ones (EquipmentChangeEvent,
// ArmorChangeEvent, FastUsageSlotChangeEvent) are declared with the bus in
// core/events/logic_events.h; the storages module announces moves in and out of the equipment
// with them too, and the player inventory resizes its bag slots when the bag slot changes.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "core/events/logic_events.h"
#include "core/records/value_types.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/item_types.h"

namespace cairn {

// The bag slot changed: Stack is its new content, empty when the bag was taken off.
struct BagChangeEvent {
  GameItemsStack Stack;
  CAIRN_EVENT_STORED_AS(BagChangeEvent, "CommonModules", "BugChangeEvent");
};

// An item with this id has just been put into an equipment slot.
struct EquipEvent {
  std::string Id;
  CAIRN_EVENT(EquipEvent, "CommonModules");
};

// A weapon slot changed; true asks the client to keep the current weapon animation.
struct WeaponChangeEvent {
  bool NotChangeAnimation = false;
  CAIRN_EVENT(WeaponChangeEvent, "CommonModules");
};

// Received items went straight into the equipment: Count units of Id.
struct GetAndEquipItem {
  std::string Id;
  int32_t Count = 0;
  CAIRN_EVENT(GetAndEquipItem, "CommonModules");
};

// The weapon switch command ran; the slot is always None.
struct OnSwitchWeaponSlotEvent {
  EquipType CurrentWeaponSlot = EquipType::None;
  CAIRN_EVENT(OnSwitchWeaponSlotEvent, "CommonModules");
};

// The item ID in slot EquipType broke and was removed.
struct SomethingBrokenEvent {
  cairn::EquipType EquipType = cairn::EquipType::None;
  std::string ID;
  CAIRN_EVENT(SomethingBrokenEvent, "CommonModules");
};

// After a weapon or armour piece broke: Before the broken item's id, After the id of the item
// equipped in its place, absent when none was found.
struct AutoReplaceEquipEvent {
  cairn::EquipType EquipType = cairn::EquipType::None;
  std::string Before;
  Nullable<std::string> After;
  CAIRN_EVENT(AutoReplaceEquipEvent, "CommonModules");
};

}  // namespace cairn
