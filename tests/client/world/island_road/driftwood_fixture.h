#pragma once
// The fixture of the island roads: a new game on both cores over the bundled definitions, the
// bundled player, the windows a use opens as stand-ins over a bare HUD, and the client's scenes;
// every command is counted and both cores are compared after it.
//
// PlayTheDriftwoodIsle plays the driftwood isle as a person plays it, on the fake clock: the
// scene loader opens the island, every registered point becomes its object, the player stands at
// the map's spawn point, the crab walks its loop and turns on the player who comes near;
// scripted "Fire3" kills it, "Using" searches its corpse (the storage window's stand-in), the
// loot is taken and the window closed, and the corpse sinks away. Loading the island again shows
// the crab gone and the other points as they were.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
class Commands;
class Definitions;
class IslandMob;
class ResourceManager;
struct LocationObjectState;
struct LocationObjectsMapVariant;
namespace engine {
class GameObject;
class InputScript;
}  // namespace engine
namespace ui {
class UiWindowsManager;
}
}  // namespace cairn

namespace cairn::testsupport {

class DriftwoodIsleTest : public engine::test::EngineTest {
 protected:
  using InputScript = engine::InputScript;
  using Vector3 = engine::Vector3;
  static constexpr const char* kIsland = "driftwood_isle";
  static constexpr const char* kScene = "driftwood_isle_scene";

  // Over the bundled definitions, or others for a test that needs more of them.
  explicit DriftwoodIsleTest(std::shared_ptr<Definitions> definitions = BundledGameDefinitions());
  ~DriftwoodIsleTest() override;

  Commands& Cmd() { return game.Facade(); }
  ui::UiWindowsManager& Windows();
  void Input(const InputScript& script);
  void Stick(float h, float v);

  engine::GameObject* Player();
  Vector3 At();
  bool Loaded();
  // The island through the scene loader's road, until it has loaded with the player on it.
  void OpenIsland();
  // Runs frames, noting the player's trail, until there() holds.
  bool Until(const std::function<bool()>& there, int frames = 900);

  const LocationObjectsMapVariant& Map();
  const LocationObjectState* State(int32_t point);
  // What the scene shows of the island's points: each living island object by its point.
  std::map<int32_t, std::string> Shown();
  // The units of every item in a storage.
  int32_t Units(int32_t storage);
  // The island's own mobs, without the triggered waves'.
  std::vector<IslandMob*> Mobs();

  // The isle played as the file's head says, from its opening to its second load; the picture
  // from above as the crab died goes to picture. Fails at the first step that goes wrong.
  void PlayTheDriftwoodIsle(const std::filesystem::path& picture);

  LocalGame game;
  std::unique_ptr<ResourceManager> resourceManager;
  std::vector<Vector3> trail;
  int commands = 0;
  int disagreements = 0;
};


}  // namespace cairn::testsupport
