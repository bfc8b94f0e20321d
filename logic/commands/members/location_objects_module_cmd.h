#pragma once
// The command facade's member for LocationObjectsModule, held by logic/commands/commands.h; a file
// that uses a few members reaches them through logic/commands/commands_member.h instead.

#include <string>

#include "logic/commands/command_facade.h"
#include "logic/locations/location_objects_module.h"

namespace cairn {

CAIRN_FACADE_COMMANDS_BEGIN(LocationObjectsModule, RemoveDeadMobContainer, CheckProcessDeactivator,
                            ProcessBoxInteraction, ProcessIslandSpawnableInteraction, TryDecreaseObjectAdsCount,
                            ProcessStartBoxInteraction, ProcessDoorInteraction, OpenLocationUnlockable,
                            RemoveIslandObjectsInfo, CheckProcessActivator, ProcessDeathForMob, ProcessPetInteraction,
                            ProcessArmInteraction, CreateIslandInfo)
  // Whether the player could start gathering the resource now. It changes no state; unless
  // silent it also pushes the refusal's message, outside the command path (one core's bus).
  LocationObjectsModule::CanCollectCheckCase CheckCanStartCollectResource(const std::string& islandPrefab,
                                                                          bool silence) const {
    return MutableModule().CheckCanStartCollectResource(islandPrefab, silence);
  }
  // Whether the player has the tool the door asks for; the same kind of check as above.
  bool CanStartDoorInteraction(const std::string& doorName, bool silently) const {
    return MutableModule().CanStartDoorInteraction(doorName, silently);
  }
  // Whether a use of the door would go through now (unused, its levers on, the tool at hand);
  // unless silent the refusal is announced as above.
  bool CanProcessDoorInteraction(const std::string& islandName, int32_t objectIndex, bool silently) const {
    return MutableModule().CanProcessDoorInteraction(islandName, objectIndex, silently);
  }
CAIRN_FACADE_COMMANDS_END(LocationObjectsModule);

}  // namespace cairn
