#pragma once
// Where the player appears when an island has loaded: at a fixed place on the very first visit
// of the home location, otherwise at a random player spawn point of the island's map (only the
// points of that kind when coming back from a sub-location), with the motorcycle beside or
// under the player when it stands on that island; at home, arriving on foot with a motorcycle,
// the motorcycle is parked at a random home point. The choices use the engine's random: they
// are no game state.

#include <optional>
#include <string>

#include "engine/math/vector.h"
#include "logic/locations/island_maps.h"

namespace cairn {

class Commands;
class IslandMapTool;
namespace engine {
class World;
}

class PlayerSpawner {
 public:
  static constexpr const char* kNewPlayerTemplate = "MainCharacterNew";
  static constexpr engine::Vector3 kFirstVisitPosition{-12.0f, 0.00999999f, -10.0f};

  void SpawnPlayer(IslandMapTool& islandMapTool, bool fromSubLoc);
  void PlayerSpawn(const LocationObjectsMapVariant& map, IslandMapTool& islandMapTool, bool fromSubLoc,
                   bool isMotorcycleOnLocation);
  static std::optional<PlayerSpawnPointDef> GetRandomPlayerSpawnPoint(engine::World& world,
                                                                      const LocationObjectsMapVariant& map,
                                                                      bool isFromSuBloc);
  static std::optional<MotorcycleHomePointDef> GetRandomMotorcycleHomePoint(engine::World& world,
                                                                            const LocationObjectsMapVariant& map);

 private:
  std::string _sceneName;
};

}  // namespace cairn
