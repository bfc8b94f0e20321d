/*
 * Finishes a global-map trip at start-up by polling the travel state: nothing happens while the
 * trip runs, then it is ended if needed and the destination's scene is loaded.
 */
#include "client/resources/trip_landing.h"

#include "client/resources/scene_loader.h"
#include "core/executors/command_executor_base.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"

namespace cairn {

std::string DescribeTrip(const Commands& commands) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(commands);
  if (travel->GetIsTravel()) {
    // Whole seconds, rounded down: 12900 ms reads as 12.
    return "on the way to " + travel->GetToTravel() + ", " + std::to_string(travel->GetTimeLeftMs().Value / 1000) +
           " s left";
  }
  return (travel->GetFromTravel() == travel->GetToTravel() ? "resting at " : "arrived at ") + travel->GetToTravel();
}

bool LandAfterTrip(engine::World& world, Commands& commands) {
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(commands);
  if (travel->GetIsTravel()) return false;
  // Copied before EndTravel, which may change the travel state.
  const std::string to = travel->GetToTravel();
  try {
    // Equal ends mean the player is already resting there, so no command is sent.
    if (travel->GetFromTravel() != to) MemberOf<GlobalMapTravelModuleCmd>(commands).EndTravel();
  } catch (const CommandExecutionError&) {
    return true;  // the game core shows the failure and tears the client down
  }
  world.Log().Log("The player lands on " + to + ", where the trip went");
  SceneLoader::LoadSceneByLocationId(world, to, false);
  return true;
}

}  // namespace cairn
