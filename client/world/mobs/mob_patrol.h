#pragma once
// A mob's patrol route and the wait at each point it reaches. The route starts at the home point
// (the spawn position, with the data's home wait) and goes on by the route's kind:
//   Loop    home, then the points by ascending order (equal orders as listed), round again;
//   Yoyo    the same list forward, then back, and so on;
//   Random  any route point but the one the mob stands at (home first, then the data's order);
//   Range   random points on the ground within the range around the spawn position;
//   other   home only: the route counts as empty and the AI does not walk it.
// A yo-yo or random route without patrol points stays at home.
//
//   PatrolProcessor patrol(host, data, spawnPosition, world.Random());
//   target = patrol.Trajectory().GetNextPoint(generator).Position;   // walk there, then
//   patrol.HandlePointReach();            // PointDelayFinishEvent once the point's wait is over
//
// Waits count the game's scaled time on the host's frames and end with the host's routines; a
// reach cancels the wait before it, so only the latest ends. Points come from the engine's
// random source, never the logic's. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/ai/npc/mob_data_handler.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {

struct MobPatrolData;
namespace engine {
class EngineRandom;
}

// A route the processor can advance.
class PatrolPointsTrajectory : public IPatrolPointsTrajectory {
 public:
  // The point reached, and the route moves on; none when the route has no pending point.
  virtual std::optional<PatrolPoint> PushNext() = 0;
};

// The home point, always.
class NullPatrolTrajectory final : public PatrolPointsTrajectory {
 public:
  NullPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition);
  PatrolPoint GetNextPoint(const IPositionGenerator& generator) override;
  std::optional<PatrolPoint> PushNext() override { return _defaultPoint; }
  void CancelNext() override {}
  void Reset() override {}

 private:
  PatrolPoint _defaultPoint;
};

// Home first, then random ground points within the range of the spawn position (wait 0).
class RangePatrolTrajectory final : public PatrolPointsTrajectory {
 public:
  static constexpr int TRIES_COUNT = 5;
  RangePatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition, engine::EngineRandom& random);
  PatrolPoint GetNextPoint(const IPositionGenerator& generator) override;
  std::optional<PatrolPoint> PushNext() override;
  void CancelNext() override { _nextPoint.reset(); }
  void Reset() override { _nextPoint.reset(); }

 private:
  // A candidate the generator accepts, as it left it; the start after TRIES_COUNT misses.
  engine::Vector3 RandomizePositionInSphere(const IPositionGenerator& generator, engine::Vector3 start,
                                            float distance);

  engine::EngineRandom* _random;
  float _range;
  engine::Vector3 _defaultPosition;
  std::optional<PatrolPoint> _nextPoint;
};

// The route points: home, then the data's points sorted by order (stable) for loop and yo-yo,
// or in the data's order for the random route.
class PointsPatrolTrajectory : public PatrolPointsTrajectory {
 public:
  PatrolPoint GetNextPoint(const IPositionGenerator& generator) override;
  const std::vector<PatrolPoint>& Points() const { return _patrolPoints; }

 protected:
  PointsPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition, bool byOrder);
  std::vector<PatrolPoint> _patrolPoints;
  std::size_t _nextPoint = 0;
};

class LoopPatrolTrajectory final : public PointsPatrolTrajectory {
 public:
  LoopPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition)
      : PointsPatrolTrajectory(data, spawnPosition, true) {}
  std::optional<PatrolPoint> PushNext() override;
  void CancelNext() override { _nextPoint = 0; }
  void Reset() override { _nextPoint = 0; }
};

class YoyoPatrolTrajectory final : public PointsPatrolTrajectory {
 public:
  YoyoPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition)
      : PointsPatrolTrajectory(data, spawnPosition, true) {}
  std::optional<PatrolPoint> PushNext() override;
  // Turns back towards the point it came from.
  void CancelNext() override;
  void Reset() override;

 private:
  void StepFrom(std::size_t index);
  bool _isForward = true;
};

class RandomPatrolTrajectory final : public PointsPatrolTrajectory {
 public:
  RandomPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition, engine::EngineRandom& random)
      : PointsPatrolTrajectory(data, spawnPosition, false), _random(&random) {}
  std::optional<PatrolPoint> PushNext() override;
  void CancelNext() override { StepFrom(_nextPoint); }
  void Reset() override { StepFrom(_nextPoint); }

 private:
  void StepFrom(std::size_t index);
  engine::EngineRandom* _random;
};

class PatrolProcessor final : public IMobPatrolProcessor {
 public:
  // host: whose routines run the waits (the mob); spawnPosition: the home point.
  PatrolProcessor(engine::Behaviour& host, const MobPatrolData& data, engine::Vector3 spawnPosition,
                  engine::EngineRandom& random);
  ~PatrolProcessor() override;
  PatrolProcessor(const PatrolProcessor&) = delete;
  PatrolProcessor& operator=(const PatrolProcessor&) = delete;

  IPatrolPointsTrajectory& Trajectory() override { return *_trajectory; }
  bool TrajectoryIsEmpty() const override { return _trajectory == _emptyTrajectory.get(); }
  float MoveSpeedCoefficient() const override { return _moveSpeedCoefficient; }
  void HandlePointReach() override;
  engine::Signal<>& PointDelayFinishEvent() override { return _pointDelayFinishEvent; }

 private:
  void ProcessDelayStart(float delay);
  async::Task<void> WaitAtPoint(float delay, async::CancellationToken stop);

  engine::Behaviour* _host;
  std::unique_ptr<NullPatrolTrajectory> _emptyTrajectory;
  std::unique_ptr<PatrolPointsTrajectory> _ownTrajectory;
  PatrolPointsTrajectory* _trajectory;
  engine::Routine _delay;
  engine::Signal<> _pointDelayFinishEvent;
  float _moveSpeedCoefficient;
};

}  // namespace cairn
