#pragma once
// The global map's travel view: the island markers the player taps, the scene's travel
// controller, and the raft that shows a trip. The trip itself is the travel module's state
// (From, To, start and end time), changed only by its commands; the raft's place is a function
// of the trip's time left, so it needs nothing saved and picks up where it is when the map opens
// again or the trip is sped up.
//
//   TravelManager::Instance(world)->StartNewTrip("driftwood_isle", TravelType::Walk);
//   RaftMover::GetTravelTimeFromPath(world, path, koeff);   // seconds, saturating
//
// Markers, the travel manager and the raft keep their shared state (every marker, the selected
// one, the instances) in the world's statics. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/events/event.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/travel_state.h"

namespace cairn {
class Commands;
class InGameEventManager;
class GlobalMapTravelModule;
struct FastTravelStarted;
struct IslandReachedEvent;
struct RaftTravelStateUpdateEvent;
namespace engine {
class Text;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::global_map {

class AreaLocation;
class ContentActivator;

// A marker selected (both null: nothing is).
struct LocationSelectEvent {
  std::string LocationId;
  AreaLocation* Location = nullptr;
  CAIRN_EVENT(LocationSelectEvent, "");
};

// Pushed only when the player taps a marker.
struct LocationManualSelectEvent {
  std::string LocationId;
  CAIRN_EVENT(LocationManualSelectEvent, "");
};

// The map began to move under the player's finger.
struct GlobalMapCameraDragStart {
  CAIRN_EVENT(GlobalMapCameraDragStart, "Core.GlobalMap", CameraMover);
};

// The largest trip time, also the time of a trip without a route.
inline constexpr uint32_t kNoRouteTravelTime = 4294967295u;
// The navigation-mesh distances within which a route's ends and the raft's place are sought.
inline constexpr float kRouteSampleDistance = 10.0f;
inline constexpr float kPlacementSampleDistance = 20.0f;

// Seconds of a route of length (infinite: none) at koeff seconds a unit: the product in single
// precision, truncated toward zero, saturating at kNoRouteTravelTime (and at 0 below it).
uint32_t TravelTimeFromLength(float length, int32_t pathToTimeKoeff);

// The squared screen move, in pixels, up to which a press and release on a marker is a tap:
// (d / 2)² with d the on-screen size of worldLength at distance from a camera of the vertical
// field of view (degrees) on a screen of screenHeight pixels.
float TapMoveThreshold(float worldLength, float distance, float screenHeight, float fieldOfViewDegrees);

// Where along its route the raft of a trip is, frame by frame, from the trip's time left and
// total time: linear in the time left; after a speed-up (the total shrinks) the rest of the
// route is run in the time then left, so the raft never jumps and lands when the trip ends.
class RaftStage {
 public:
  explicit RaftStage(int64_t totalTravelTimeMs) : totalTravelTime_(totalTravelTimeMs) {}
  // The route fraction of this frame, or none once the time left is below 1 ms (the trip ends).
  std::optional<float> Advance(int64_t timeLeftMs, int64_t totalTimeMs);

 private:
  float lerp_ = 0.0f;
  int64_t totalTravelTime_ = 0;
  bool wasAcceleration_ = false;
  float traveledDist_ = 0.0f;
  float remainingDist_ = 1.0f;
  int64_t accelerationTotalTravelTime_ = 0;
};

// One island on the map: tap to select it; a ring shows the selection.
class AreaLocation final : public engine::Behaviour,
                           public engine::PointerClickHandler,
                           public engine::PointerDownHandler,
                           public engine::PointerUpHandler {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  AreaLocation() = default;
  AreaLocation(const AreaLocation& original);
  ~AreaLocation() override;

  // The one selected marker of the world's map, or none.
  static AreaLocation* Selected(engine::World& world);

  Areas Region = Areas::Default;
  std::string nameKey;
  engine::Ref<engine::Transform> _swimToPoint;  // where the raft lands; none: the marker itself

  void Setup(const std::string& locationId, Areas region);
  void Setup();  // refresh
  void SelectLocation();
  void SetSelector(bool isActive);
  bool IsSelected() const;
  bool IsActive() const;
  bool IsRandomLocation() const { return isRandomLocation_; }
  float MaxScreenMoveDelta() const { return _maxScreenMoveScrDelta; }
  engine::Vector3 GetSwimToPoint() const;
  engine::Transform& GetSwimToTrans() const;
  ContentActivator* GetContentActivator() const;
  engine::GameObject* SelectorRing() const { return _selector.Get(); }
  // Its location is not in the definitions: the marker is on its way out.
  bool IsRemoved() const { return removed_; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnIslandReached(const IslandReachedEvent&) { Setup(); }
  void OnTravelStateUpdate(const RaftTravelStateUpdateEvent&) { Setup(); }
  void OnCameraDragStart(const GlobalMapCameraDragStart&);
  float HalfSize() const;
  engine::Vector3 ScreenPosition() const;

  engine::Ref<ContentActivator> _contentActivator;
  engine::Ref<engine::GameObject> _selector;
  float _maxScreenMoveScrDelta = 0.0f;
  bool isRandomLocation_ = false;
  engine::Vector3 _screenPositionDown;
  engine::Vector3 _screenPositionUp;
  bool subscribed_ = false;
  bool listed_ = false;
  bool removed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

class RaftMover;

// The scene's travel controller: every marker, starting and resuming a trip, the raft on arrival.
class TravelManager final : public engine::Behaviour {
 public:
  // How long after the app's return from a pause the raft is put right.
  static constexpr float kResumeDelaySeconds = 0.2f;
  const Lifetime& GetLifetime() const { return lifetime_; }
  struct TravelInfo {
    std::string StartIslandName;
    std::string EndIslandName;
    engine::Vector3 StartPosition;
    engine::Vector3 EndPosition;
  };

  TravelManager() = default;
  TravelManager(const TravelManager& original) : engine::Behaviour(original) {}

  static TravelManager* Instance(engine::World& world);
  static std::vector<AreaLocation*>& AllIslands(engine::World& world);

  // Shows the route, asks the logic to start the trip and, when it does, sets the raft going.
  // False when the logic refused (the raft stays; the route shown stays) and, without asking it,
  // when the destination has no route and no fixed time.
  bool StartNewTrip(const std::string& destinationName, TravelType travelType);
  void ContinueTrip();
  // Throws std::out_of_range for a name without a marker.
  AreaLocation& GetIslandByName(const std::string& islandName) const;
  engine::Vector3 GetIslandSamplePositionByName(const std::string& islandName) const;
  TravelInfo SetupCurrentTravelInfo(const std::string& start, const std::string& end) const;
  AreaLocation& GetCurrentIsland() const { return GetIslandByName(GetCurrentIslandId()); }
  std::string GetCurrentIslandId() const;
  engine::Transform& GetIslandTrans(const std::string& name) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnIslandReached(const IslandReachedEvent& e);
  async::Task<void> UpdatePosAfterResume(async::CancellationToken stop);
  void UpdatePos();

  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// The raft: its route between islands, the trip's time and price from it, its place along the
// route from the time left, and the label of that time.
class RaftMover final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  RaftMover() = default;
  RaftMover(const RaftMover& original);

  static RaftMover* Instance(engine::World& world);

  engine::Ref<engine::Text> _remainText;

  // The route between two points, each first put on the mesh within kRouteSampleDistance;
  // invalid when either has no mesh point there.
  static engine::NavMeshPath CalcPath(engine::World& world, engine::Vector3 from, engine::Vector3 to);
  // Between the landing points of two markers (std::out_of_range for a name without one).
  static engine::NavMeshPath CalcPath(engine::World& world, const std::string& from, const std::string& to);
  static uint32_t GetTravelTimeFromPath(engine::World& world, const engine::NavMeshPath& path, int32_t pathToTimeKoeff);
  // The fixed time of the pair when the definitions give one, else the route's; a destination
  // whose landing point is off the mesh has no route: kNoRouteTravelTime, with an error naming it.
  uint32_t GetTravelTime(const std::string& locationIdTo) const;
  uint32_t GetEnergyNeeded(const std::string& locationIdTo) const;
  uint32_t GetFuelNeeded(const std::string& locationIdTo) const;
  static engine::Vector3 GetIslandSamplePositionByName(const AreaLocation& island);

  void SetRaftNearIsland(engine::Vector3 position);
  void CalculateAndShowRoute(engine::Vector3 positionStart, engine::Vector3 positionEnd);
  void CalcAndShowRoute(engine::NavMeshPath path) { _path = std::move(path); }
  const engine::NavMeshPath& Route() const { return _path; }
  void StartMoving(bool resume);
  bool IsMoving() const { return moving_; }
  void StopMoving() { moving_ = false; }
  void OnPathEnd();
  // The remaining-time label's text as this frame shows it.
  std::string RemainText() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void OnFastTravelStarted(const FastTravelStarted&);
  bool MoveRaft();  // one frame of the movement; false once it ends

  engine::NavMeshPath _path;
  std::vector<engine::Vector3> corners_;
  std::optional<RaftStage> stage_;
  bool moving_ = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// The fixed travel times of some routes, set in the scene (0 for a key it has none of).
class Area final : public engine::Behaviour {
 public:
  struct IslandPath {
    std::string NameKey;
    float Time = 0.0f;
  };
  Area() = default;
  Area(const Area& original) : engine::Behaviour(original), _islandPaths(original._islandPaths) {}

  std::vector<IslandPath> _islandPaths;
  float GetTime(const std::string& key) const;
};

}  // namespace cairn::global_map
