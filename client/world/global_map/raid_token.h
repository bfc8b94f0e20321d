#pragma once
// The raid token: a figure walking from its start point towards an island whose appearance is
// delayed, as far along its route as the delay has run, showing the time until the island
// appears and its way there (an enemy's way line, put away once the island is there); when the
// time is up it asks the logic to spawn the delayed islands. Road points: the
// links of the travel path finder's road graph, as authored.
//
//   token.Setup("raid_isle", island, island);   // the map's loader, for each delayed island
//
// The way along the route is 1 - time left / the island's activation delay, kept within 0..1: a
// delay of 0 (or a clock set back past the delay) cannot throw the token off its route.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class Location;
namespace engine {
class Text;
}
}  // namespace cairn

namespace cairn::global_map {

class AreaLocation;

class RaidToken final : public engine::Behaviour {
 public:
  RaidToken() = default;
  RaidToken(const RaidToken& original) : engine::Behaviour(original), _remainingTime(original._remainingTime) {}

  engine::Ref<engine::Text> _remainingTime;

  void Setup(const std::string& locationId, AreaLocation* areaLocation, AreaLocation* locationToMove);
  const std::string& LocationId() const { return locationId_; }
  AreaLocation* Island() const;
  AreaLocation* Target() const;
  const std::vector<engine::Vector3>& Route() const { return corners_; }
  bool IsMoving() const { return moving_; }
  // The share of the route walked with timeLeftMs of delayMs left, within 0..1 (1 for no delay).
  static float PathFraction(int64_t timeLeftMs, int64_t delayMs);
  // The point at that share of the corners' length (the first corner for none or one).
  static engine::Vector3 PointAlongPath(const std::vector<engine::Vector3>& corners, float fraction,
                                        engine::Vector3* direction = nullptr);

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  int64_t TimeLeft() const;
  void RefreshPosition();
  void EndPath();

  std::string locationId_;
  const Location* location_ = nullptr;
  engine::Ref<AreaLocation> island_;
  engine::Ref<AreaLocation> target_;
  std::vector<engine::Vector3> corners_;
  bool moving_ = false;
  float resumeIn_ = -1.0f;  // seconds until the position is refreshed after a pause
};

// One point of the road graph and the points it links to.
class RoadPoint final : public engine::Behaviour {
 public:
  RoadPoint() = default;
  RoadPoint(const RoadPoint& original) : engine::Behaviour(original), Id(original.Id), _transitions(original._transitions) {}

  int Id = 0;
  std::vector<engine::Ref<RoadPoint>> _transitions;

  std::vector<int> GetTransitionIndexes() const;
  // Links both ways (a link already there is added again).
  void AddTransition(RoadPoint& to);
  void SetupAsNew(RoadPoint& from, int id);
  void SetupAsNew(int id);
  void Setup(int id, const std::vector<RoadPoint*>& points);
};

}  // namespace cairn::global_map
