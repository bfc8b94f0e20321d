#pragma once
// The command facade's member for PetsModule, held by logic/commands/commands.h; a file that uses a
// few members reaches them through logic/commands/commands_member.h instead.

#include <cstdint>

#include "logic/commands/command_facade.h"
#include "logic/pets/pets_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(PetsModule, CreatePet, RemovePet, RaisePetStage, ChangePetName, FeedPets, WaterPets,
                            SetItemForProvision, SwapProvision, SwapPetsElements, TryTransferPetElement,
                            SpeedUpPetGrowth, MarkPetAbilitiesAsSeen)
  // Whether the slot's pet may go to the storage; changes nothing.
  bool CanMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo) const {
    return MutableModule().CanMovePetElement(storageType, index, storageTo);
  }
  // As CanMovePetElement, telling a refusal's reason by TransferPetToStorageFailEvent.
  bool CheckMovePetElement(PetStorageType storageType, int32_t index, PetStorageType storageTo, bool isSwap) const {
    return MutableModule().CheckMovePetElement(storageType, index, storageTo, isSwap);
  }
CAIRN_FACADE_COMMANDS_END(PetsModule);

}  // namespace cairn
