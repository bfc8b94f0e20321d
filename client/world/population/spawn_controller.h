#pragma once
// The app's one controller of triggered mob waves. The definitions' spawn triggers of the current
// island send extra mobs at the player: on the first opening of a chest that may call them
// (Interact), some seconds after the island was entered (TimeAfterIslandEntered), or when the
// island's living mobs drop to a threshold (MobsLeft). The logic's spawn trigger module keeps
// the record (fired, waves left, survivors); this fires the triggers by command and puts each
// wave into the scene at the nearest spawn point of the island that is off screen and out of
// fog. A wave with no such point waits, uncounted, and is tried again every frame. Entering an
// island brings back the triggered mobs still alive when the player left, at random spawn points.
//
// The island map tool clears it before populating an island and has it read the island once
// population is done:
//
//   SpawnController::Instance(world).Clear();
//   ...
//   SpawnController::Instance(world).GetLocationData();
//
// The chest roll, the point for a survivor and each mob's offset use the engine's random: they
// only place things in the scene. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "core/containers/dictionary.h"
#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "logic/locations/island_maps.h"

namespace cairn {

class Commands;
class SpawnTrigger;
struct GameCoreInitializeEvent;
struct GameCorePauseEvent;
struct OnMobDeathRegistrationEvent;
struct StartInteractBoxEvent;

class SpawnController final : public SingletonComponent<SpawnController> {
 public:
  // A wave was put into the scene; WaveNumber is the index of the wave in its trigger's list.
  struct SpawnData {
    std::string TriggerId;
    int32_t WaveNumber = 0;
    CAIRN_EVENT(SpawnData, "Core", SpawnController);
  };

  // The farthest a mob is moved from its point to stand on the navigation mesh.
  static constexpr float kSampleDistance = 10.0f;

  SpawnController() = default;
  SpawnController(const SpawnController& original) : SingletonComponent<SpawnController>(original) {}

  void Clear() { _spawnTrigger.clear(); }
  void GetLocationData();

  // Puts the next wave of the trigger at the best spawn point; without one it waits.
  void SpawnNextWave(const SpawnTrigger& trigger);
  // One mob of that enemy near the position; none when its template cannot be made.
  void SpawnEnemy(const std::string& enemyId, engine::Vector3 position);
  void SpawnRemainingEnemies(const Dictionary<std::string, int32_t>& enemies);
  // The nearest spawn point to the player that is (when asked) off screen and out of fog.
  bool TryGetSpawnPoint(engine::Vector3& point, bool outsideCamera);
  bool IsInsideFog(engine::Vector3 position);
  // The island's living mobs; the largest int without island info, so no MobsLeft trigger fires.
  int32_t GetAliveMobsCount();
  // Whether the position projects inside the screen of the first camera.
  bool IsVisible(engine::Vector3 position);
  // Outside the screen by more than the margin, the depth not looked at.
  static bool IsTrackedObjOutOfScreen(engine::World& world, engine::Vector3 screenPos, float margin);

  bool IsSetUp() const { return _setUp; }
  const std::string& LocationId() const { return _locationId; }
  const std::vector<LocationMapPointDef>& SpawnPoints() const { return _spawnPoints; }
  // The ids of the triggers tracked on the current island, in the definitions' order.
  std::vector<std::string> TrackedTriggers() const;

  void OnGameCoreInitialize(const GameCoreInitializeEvent&);
  void OnStartInteractBox(const StartInteractBoxEvent& e);
  void OnMobDeath(const OnMobDeathRegistrationEvent& e);
  void OnGameCorePause(const GameCorePauseEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  void Setup();
  Commands* Facade();
  void Info(const std::string& line);

  std::vector<LocationMapPointDef> _spawnPoints;
  std::vector<const SpawnTrigger*> _spawnTrigger;
  std::string _sceneName;
  std::string _locationId;
  float _enterTime = 0.0f;
  bool _setUp = false;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn
