/*
 * Names the MotorcycleModule commands for the facade in one macro call, from charging and damage
 * to the moves of elements between inventory, bag storage and fuel storage.
 */
#pragma once
// The command facade's member for MotorcycleModule, held by logic/commands/commands.h; a file that
// uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {

// This form of the macro takes the module and its command names alone. A member that also offers
// const queries, as PetsModule's does, uses the CAIRN_FACADE_COMMANDS_BEGIN and
// CAIRN_FACADE_COMMANDS_END pair and writes them between the two.
CAIRN_FACADE_COMMANDS(MotorcycleModule, TryChargeWithUnitFuel, SpendCharge, SetFullCharge, TrySeparateBagElementStack,
                      TryDischargeWithUnitFuel, SetLowCharge, SetPlayerOnMotorcycleState, ApplyDamage,
                      SetPlayerMotorcycleLocation, CreatePlayerMotorcycle,
                      TryMoveFuelStorageElementToInventoryFirstFreeSlot, MoveFuelStorageElementToBagStorage,
                      MoveFuelStorageElementToInventory, SwapBagStorageElements,
                      TryMoveInventoryElementToBagStorageFirstFreeSlot,
                      TryMoveBagStorageElementToInventoryFirstFreeSlot, SetFullDischarge,
                      MoveInventoryElementToFuelStorage, MoveInventoryElementToBagStorage,
                      MoveBagStorageElementToInventory, SwapFuelStorageElements,
                      TryMoveInventoryElementToFuelStorageFirstFreeSlot, DeleteBagElement,
                      ResetTransportPositionOnGlobalMap, MoveBagStorageElementToFuelStorage, TryGetFuelStack);

}  // namespace cairn
