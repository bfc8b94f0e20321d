/*
 * Moves a mob along its patrol route and times the wait at each point. A trajectory holds the
 * pending point: GetNextPoint fits it to the ground through the generator without advancing, and
 * PushNext hands back the point reached and selects the following one. PatrolProcessor picks the
 * trajectory by the data's type and, on HandlePointReach, starts a wait with the reached point's
 * delay, raising its event when the wait ends. The trajectories keep their own position in the
 * route, so calls must alternate between asking for a point and reporting it reached.
 */
#include "client/world/mobs/mob_patrol.h"

#include <algorithm>

#include "client/ai/npc/position_generator.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/math/engine_random.h"
#include "logic/locations/island_maps.h"

namespace cairn {
namespace {

PatrolPoint HomePoint(const MobPatrolData& data, engine::Vector3 spawnPosition) {
  return PatrolPoint{spawnPosition, data.Delay};
}

}  // namespace

// ---- null ----

NullPatrolTrajectory::NullPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition)
    : _defaultPoint(HomePoint(data, spawnPosition)) {}

// The processed position is written back, so the next call starts from the corrected point and not
// from the raw spawn position.
PatrolPoint NullPatrolTrajectory::GetNextPoint(const IPositionGenerator& generator) {
  _defaultPoint.Position = generator.ProcessPosition(_defaultPoint.Position);
  return _defaultPoint;
}

// ---- range ----

RangePatrolTrajectory::RangePatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition,
                                             engine::EngineRandom& random)
    : _random(&random), _range(data.Range), _defaultPosition(spawnPosition), _nextPoint(HomePoint(data, spawnPosition)) {}

// Draws only when no point is pending, so repeated calls return the same target until PushNext,
// CancelNext or Reset clears it. The first pending point is home, with the data's delay.
PatrolPoint RangePatrolTrajectory::GetNextPoint(const IPositionGenerator& generator) {
  if (!_nextPoint) _nextPoint = PatrolPoint{RandomizePositionInSphere(generator, _defaultPosition, _range), 0.0f};
  return *_nextPoint;
}

// A second call without a GetNextPoint between them returns nothing, and HandlePointReach then
// starts no wait.
std::optional<PatrolPoint> RangePatrolTrajectory::PushNext() {
  std::optional<PatrolPoint> reached = _nextPoint;
  _nextPoint.reset();
  return reached;
}

engine::Vector3 RangePatrolTrajectory::RandomizePositionInSphere(const IPositionGenerator& generator,
                                                                 engine::Vector3 start, float distance) {
  for (int i = 0; i < TRIES_COUNT; ++i) {
    const engine::Vector3 r = _random->InsideUnitSphere();
    // Only x and z are spread, and the height stays the start's. With start (100, 5, 40), distance
    // 10 and a draw of x 0.5, z -0.2, the candidate is (105, 5, 38).
    engine::Vector3 candidate(start.x + r.x * distance, start.y, start.z + r.z * distance);
    if (generator.TryProcessPosition(candidate)) return candidate;
  }
  return start;
}

// ---- the route points ----

PointsPatrolTrajectory::PointsPatrolTrajectory(const MobPatrolData& data, engine::Vector3 spawnPosition,
                                               bool byOrder) {
  // Pointers are sorted instead of the points themselves, which leaves the caller's const data in
  // its own order.
  std::vector<const MobPatrolLocationPointData*> points;
  for (const MobPatrolLocationPointData& point : data.PatrolPoints) points.push_back(&point);
  if (byOrder) {
    std::stable_sort(points.begin(), points.end(), [](const auto* a, const auto* b) { return a->Order < b->Order; });
  }
  // Home goes in after the sort, so it holds index 0 whatever orders the points have. It also
  // keeps the list from being empty, which the indexing by _nextPoint relies on.
  _patrolPoints.push_back(HomePoint(data, spawnPosition));
  for (const MobPatrolLocationPointData* point : points) {
    _patrolPoints.push_back(PatrolPoint{engine::Vector3(point->Position.X, point->Position.Y, point->Position.Z),
                                        point->Delay});
  }
}

PatrolPoint PointsPatrolTrajectory::GetNextPoint(const IPositionGenerator& generator) {
  PatrolPoint& next = _patrolPoints[_nextPoint];
  next.Position = generator.ProcessPosition(next.Position);
  return next;
}

std::optional<PatrolPoint> LoopPatrolTrajectory::PushNext() {
  // Copied before the index moves, because the caller needs the delay of the point reached, not of
  // the next one. With three points the index runs 0, 1, 2, 0.
  const PatrolPoint reached = _patrolPoints[_nextPoint];
  _nextPoint = (_nextPoint + 1) % _patrolPoints.size();
  return reached;
}

std::optional<PatrolPoint> YoyoPatrolTrajectory::PushNext() {
  const PatrolPoint reached = _patrolPoints[_nextPoint];
  StepFrom(_nextPoint);
  return reached;
}

// Flipping the direction first makes the step lead back: heading forward to index 2, the mob turns
// to index 1. At index 0 on the way out, StepFrom flips the direction again and the result is
// index 1.
void YoyoPatrolTrajectory::CancelNext() {
  _isForward = !_isForward;
  StepFrom(_nextPoint);
}

void YoyoPatrolTrajectory::Reset() {
  _nextPoint = 0;
  _isForward = true;
}

void YoyoPatrolTrajectory::StepFrom(std::size_t index) {
  // Home alone: nowhere to turn to.
  if (_patrolPoints.size() < 2) {
    _nextPoint = 0;
    return;
  }
  const std::size_t last = _patrolPoints.size() - 1;
  // Turning at the ends before stepping keeps the index in range; index - 1 on an unsigned 0 would
  // wrap. Three points give 0, 1, 2, 1, 0, 1, so an end is not visited twice running.
  if ((_isForward && index == last) || (!_isForward && index == 0)) _isForward = !_isForward;
  _nextPoint = _isForward ? index + 1 : index - 1;
}

std::optional<PatrolPoint> RandomPatrolTrajectory::PushNext() {
  const PatrolPoint reached = _patrolPoints[_nextPoint];
  StepFrom(_nextPoint);
  return reached;
}

void RandomPatrolTrajectory::StepFrom(std::size_t index) {
  // Home alone: no other point to choose, and no draw from an empty range.
  if (_patrolPoints.size() < 2) {
    _nextPoint = 0;
    return;
  }
  const int count = static_cast<int>(_patrolPoints.size());
  // The upper end is exclusive, so the draw covers every index. It is repeated while it hits the
  // current point; with three points and index 1, it ends on 0 or 2. The size check above
  // guarantees that another index exists.
  int chosen = _random->Range(0, count);
  while (static_cast<std::size_t>(chosen) == index) chosen = _random->Range(0, count);
  _nextPoint = static_cast<std::size_t>(chosen);
}

// ---- processor ----

PatrolProcessor::PatrolProcessor(engine::Behaviour& host, const MobPatrolData& data, engine::Vector3 spawnPosition,
                                 engine::EngineRandom& random)
    : _host(&host),
      _emptyTrajectory(std::make_unique<NullPatrolTrajectory>(data, spawnPosition)),
      _trajectory(_emptyTrajectory.get()),
      _moveSpeedCoefficient(data.MoveSpeedCoefficient) {
  switch (data.Type) {
    case MobPatrolType::Loop: _ownTrajectory = std::make_unique<LoopPatrolTrajectory>(data, spawnPosition); break;
    case MobPatrolType::Yoyo: _ownTrajectory = std::make_unique<YoyoPatrolTrajectory>(data, spawnPosition); break;
    case MobPatrolType::Random:
      _ownTrajectory = std::make_unique<RandomPatrolTrajectory>(data, spawnPosition, random);
      break;
    case MobPatrolType::Range:
      _ownTrajectory = std::make_unique<RangePatrolTrajectory>(data, spawnPosition, random);
      break;
    default: break;
  }
  // For other types the pointer stays on the empty trajectory, which is what TrajectoryIsEmpty
  // compares against. A loop without patrol points holds only home but still does not count as
  // empty.
  if (_ownTrajectory) _trajectory = _ownTrajectory.get();
}

// The wait's routine uses this processor through its captured pointer, so it must not outlive it.
PatrolProcessor::~PatrolProcessor() { _delay.Stop(); }

void PatrolProcessor::HandlePointReach() {
  if (const std::optional<PatrolPoint> reached = _trajectory->PushNext()) ProcessDelayStart(reached->Delay);
}

void PatrolProcessor::ProcessDelayStart(float delay) {
  // Stopped before the new wait takes its place, so an earlier reach cannot raise the event as
  // well.
  _delay.Stop();
  _delay = _host->StartRoutine([this, delay](async::CancellationToken stop) { return WaitAtPoint(delay, stop); });
}

async::Task<void> PatrolProcessor::WaitAtPoint(float delay, async::CancellationToken stop) {
  // A canceled wait raises, so nothing after it runs once this processor has moved on.
  co_await _host->WaitSeconds(delay, stop);
  _pointDelayFinishEvent.Raise();
}

}  // namespace cairn
