#pragma once
// The command facade's member for LocationsGeneratorModule, held by logic/commands/commands.h; a
// file that uses a few members reaches them through logic/commands/commands_member.h instead.

#include "logic/commands/command_facade.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS(LocationsGeneratorModule, ExitLocation, ExitCurrentLocation, SpawnDelayedLocations, SetWatched,
                      CloseLocation, SetCurrentLocation, EnterGlobalMap, EnterLocation, UpdateLocationShopResource,
                      OpenLocation);

}  // namespace cairn
