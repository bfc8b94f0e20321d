#pragma once
// The command facade's member for PetsModule, held by logic/commands/commands.h; a file that uses a
// few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/pets/pets_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(PetsModule, CreatePet, RemovePet, RaisePetStage, ChangePetName, FeedPets, WaterPets,
                      SetItemForProvision, SwapProvision, SwapPetsElements, TryTransferPetElement, SpeedUpPetGrowth,
                      MarkPetAbilitiesAsSeen);

}  // namespace cairn
