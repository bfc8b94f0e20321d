#pragma once
// The command facade's member for EquipmentModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/items/equipment_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(EquipmentModule, ProceedInteract, SwitchWeapon, EquipArmor, TryEquipArmorFromPlayerStorage,
                            EquipAllFromInventory, DeleteSlotItem, EquipBag, EquipMainWeaponOnUse, EquipWeapon,
                            ProccedAttack, EquipOffHandWeapon, UnEquipSlot, EquipFirstCompatibleFastUsageSlot,
                            EquipFastUsageSlot, SwapFastUsageSlot, SwitchWeaponSlot)
  // The armour in each slot: the module's own map, cleared and refilled at each call, so an
  // earlier result changes with every later call; no saved state changes.
  const Dictionary<EquipType, const ArmorDef*>& GetAllEquipped() const { return MutableModule().GetAllEquipped(); }
CAIRN_FACADE_COMMANDS_END(EquipmentModule);

}  // namespace cairn
