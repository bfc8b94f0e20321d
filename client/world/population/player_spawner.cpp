/*
 * Chooses where the player stands once an island is loaded and has the island map tool place the
 * character there. SpawnPlayer settles the special first visit of home, resolves the current
 * location to its object map, then hands over to PlayerSpawn, which draws a point and spawns on
 * it. At home a second draw may park the motorcycle. Missing definitions throw, while a missing
 * template or an empty choice of points is logged and leaves the scene without that object.
 */
#include "client/world/population/player_spawner.h"

#include <stdexcept>
#include <vector>

#include "client/character/components/spawn_points.h"
#include "client/core/game_core.h"
#include "client/resources/scene_names.h"
#include "client/world/population/island_map_tool.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/locations/location_defs.h"

namespace cairn {
namespace {

// Returns a reference, so callers need no null check: a core that is absent or not yet initialized
// ends in the exception instead.
Commands& SpawnerCommands(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->IsInitialized()) throw std::logic_error("player spawner: the game core is not ready");
  return core->SharedLogicCommands();
}

std::string FlagText(bool flag) { return flag ? "True" : "False"; }

}  // namespace

void PlayerSpawner::SpawnPlayer(IslandMapTool& islandMapTool, bool fromSubLoc) {
  engine::World& world = islandMapTool.GetWorld();
  Commands& commands = SpawnerCommands(world);
  const bool atHome = SceneNames::Of(world).CurrentSceneName() == SceneNames::HomeScene;
  // Both conditions are needed: once the first island has been left, home goes through the
  // ordinary spawn points below like other locations.
  if (atHome && !MemberOf<LocationsGeneratorModuleCmd>(commands)->IsFirstIslandExitted()) {
    // The very first visit of home: the castaway wakes on the beach.
    const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kNewPlayerTemplate);
    if (original == nullptr) {
      world.Log().LogError("prefab " + std::string(kNewPlayerTemplate) + " not exists");
      return;
    }
    // The fixed position bypasses the object map, so this visit neither creates island info here
    // nor parks a motorcycle.
    world.Instantiate(*original, kFirstVisitPosition, engine::Quaternion::Identity());
    return;
  }
  const Definitions& defs = islandMapTool.Defs();
  const std::string id = MemberOf<LocationsGeneratorModuleCmd>(commands)->GetCurrentLocationId().value_or("");
  const Location* location = defs.Get<Location>(id);
  if (location == nullptr) throw std::logic_error("player spawner: \"" + id + "\" is no location");
  // Island info is looked up by scene name but created by location id. It is created just when
  // absent, so the record of an island visited before is kept.
  if (MemberOf<LocationObjectsModuleCmd>(commands)->GetIslandInfo(location->SceneName) == nullptr) {
    MemberOf<LocationObjectsModuleCmd>(commands).CreateIslandInfo(id);
  }
  const LocationObjectsMapDef* mapDef = defs.Get<LocationObjectsMapDef>(location->SceneName);
  if (mapDef == nullptr) throw std::logic_error("player spawner: \"" + location->SceneName + "\" is no object map");
  const LocationObjectsMapVariant& map = mapDef->GetMap();
  // This checks the whole list. A list that has points, but none of the wanted kind, passes here
  // and is reported by PlayerSpawn.
  if (map.PlayerSpawnPoints.empty()) {
    world.Log().LogError("no spawn points for variant for scene " + location->SceneName);
    return;
  }
  // Stored before PlayerSpawn runs, because the error lines there and below name the scene from
  // this field.
  _sceneName = location->SceneName;
  // Away from home the question is whether the motorcycle stands on this location; at home it is
  // whether the player is riding it. A motorcycle left at home therefore does not count as
  // arriving with the player.
  if (!atHome) {
    PlayerSpawn(map, islandMapTool, fromSubLoc,
                MemberOf<MotorcycleModuleCmd>(commands)->IsPlayerMotorcycleOnLocation(id));
    return;
  }
  PlayerSpawn(map, islandMapTool, fromSubLoc, MemberOf<MotorcycleModuleCmd>(commands)->IsPlayerOnMotorcycle());
  // Parking applies to a player who owns a motorcycle and came on foot. A rider already has it
  // from the spawn above, and a second one would appear without this check.
  if (!MemberOf<MotorcycleModuleCmd>(commands)->PlayerHasMotorcycle() ||
      MemberOf<MotorcycleModuleCmd>(commands)->IsPlayerOnMotorcycle())
    return;
  if (const auto point = GetRandomMotorcycleHomePoint(world, map)) {
    islandMapTool.GenerateMotorcycleHomePoint(*point).Spawn();
  } else {
    world.Log().LogError("No spawn points for motorcycle for scene " + _sceneName + " from subLoc " + FlagText(fromSubLoc));
  }
}

void PlayerSpawner::PlayerSpawn(const LocationObjectsMapVariant& map, IslandMapTool& islandMapTool, bool fromSubLoc,
                                bool isMotorcycleOnLocation) {
  engine::World& world = islandMapTool.GetWorld();
  // The draw yields nothing when the map has points but none whose sub-location flag matches, so
  // the two failures get separate error lines.
  if (const auto point = GetRandomPlayerSpawnPoint(world, map, fromSubLoc)) {
    // The point places nobody without the template; say so, as the first visit of home does.
    if (islandMapTool.GeneratePlayerSpawnPoint(*point).Spawn(isMotorcycleOnLocation) == nullptr) {
      world.Log().LogError("prefab " + std::string(kNewPlayerTemplate) + " not exists");
    }
  } else {
    world.Log().LogError("No spawn points for player for scene " + _sceneName + " from subLoc " + FlagText(fromSubLoc));
  }
}

std::optional<PlayerSpawnPointDef> PlayerSpawner::GetRandomPlayerSpawnPoint(engine::World& world,
                                                                           const LocationObjectsMapVariant& map,
                                                                           bool isFromSuBloc) {
  // Pointers into the map avoid copying each candidate; the map outlives this call, and the chosen
  // point is copied on return.
  std::vector<const PlayerSpawnPointDef*> kept;
  for (const PlayerSpawnPointDef& point : map.PlayerSpawnPoints) {
    if (point.IsFromSubLocPoint == isFromSuBloc) kept.push_back(&point);
  }
  if (kept.empty()) return std::nullopt;
  // The upper end of the draw is excluded. With five points of which two match, Range(0, 2) gives
  // 0 or 1, both valid in kept. The empty case has to return first, as there would be no element
  // to index.
  return *kept[static_cast<size_t>(world.Random().Range(0, static_cast<int>(kept.size())))];
}

std::optional<MotorcycleHomePointDef> PlayerSpawner::GetRandomMotorcycleHomePoint(engine::World& world,
                                                                                 const LocationObjectsMapVariant& map) {
  // Unlike the player's points, these are not filtered by the way the player arrived; each home
  // point has the same chance.
  if (map.MotorcycleHomePoints.empty()) return std::nullopt;
  const int index = world.Random().Range(0, static_cast<int>(map.MotorcycleHomePoints.size()));
  return map.MotorcycleHomePoints[static_cast<size_t>(index)];
}

}  // namespace cairn
