/*
 * Keeps one record of target, speed and stop flag, and acts on it either through the navigation
 * agent or by moving the root directly. The owner writes the record, calls RefreshTarget after a
 * new target so that the navigation agent gets its destination, then calls UpdateMove and
 * UpdateRotation on the agent in use. Arrival travels back through the same record by MarkReached.
 * Both agents hold the record by plain pointer, so it must outlive them.
 */
#include "client/ai/npc/moving_agents.h"

#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/transform.h"

namespace cairn {

using engine::Vector3;

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;
// A direction shorter than this has no heading.
constexpr float kNoHeadingLength = 1e-5f;

}  // namespace

MovingData::MovingData(engine::Transform& source) : Source(&source) {}

// Zero is also a real place, the world origin, so the agents check HasTarget before they steer by
// this.
Vector3 MovingData::TargetPosition() const {
  if (const engine::Transform* target = Target.Get()) return target->Position();
  return HasTargetPosition ? RawTargetPosition : Vector3::Zero();
}

void MovingData::SetTarget(engine::Transform& target) {
  Target = &target;
  HasTargetPosition = false;
  TargetReached = false;
}

void MovingData::SetTarget(Vector3 position) {
  Target = nullptr;
  RawTargetPosition = position;
  HasTargetPosition = true;
  TargetReached = false;
}

// A point target is given up here, but a followed object stays in Target: HasTarget remains true
// and the agents keep following it after arrival.
void MovingData::MarkReached() {
  HasTargetPosition = false;
  TargetReached = true;
}

void TurnTowardsTarget(const MovingData& data, float deltaTime) {
  engine::Transform* root = data.Source.Get();
  if (root == nullptr) return;
  const Vector3 old = root->EulerAngles();
  const Vector3 to = data.TargetPosition() - root->Position();
  // A target straight above or below (or on the root) gives no heading to turn to.
  if (to.x * to.x + to.z * to.z <= kNoHeadingLength * kNoHeadingLength) return;
  // Yaw 0 faces +z and grows toward +x, hence x before z: an offset of (1, 0, 0) gives 90 degrees.
  const float heading = std::atan2(to.x, to.z) * kRadiansToDegrees;
  // The short way round, in (-180, 180].
  float delta = std::fmod(heading - old.y, 360.0f);
  // fmod keeps the sign of its input, so the result is first lifted into [0, 360). With heading
  // -170 and yaw 170 the difference -340 becomes 20, a small turn instead of nearly a full circle.
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  // At RotationSpeed 7 and a 0.02 s frame this is 0.14 of the remaining turn. The clamp keeps a
  // long frame from turning past the target.
  const float factor = std::clamp(data.RotationSpeed * deltaTime, 0.0f, 1.0f);
  root->SetEulerAngles({old.x, old.y + delta * factor, old.z});
}

// ---- MovingNavigationMeshAgent ----

MovingNavigationMeshAgent::MovingNavigationMeshAgent(engine::NavMeshAgent& agent, MovingData& data)
    : _agent(&agent),
      _data(&data),
      _positionGenerator(agent.GetWorld(), agent.AreaMask(), MAX_CHECK_POS_DIST) {}

void MovingNavigationMeshAgent::RefreshTarget() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (agent == nullptr || !_data->HasTarget()) return;
  agent->SetDestination(_data->TargetPosition());
  _updateTimer = 0.0f;
}

void MovingNavigationMeshAgent::UpdateMove(float) {
  engine::NavMeshAgent* agent = _agent.Get();
  if (agent == nullptr) return;
  // The record is copied to the agent before anything is read back, so the stop and arrival checks
  // below use this update's values.
  agent->SetIsStopped(_data->IsStopped);
  agent->SetSpeed(_data->Speed);
  agent->SetStoppingDistance(_data->ToTargetOffset);
  if (agent->IsStopped()) {
    agent->SetVelocity(Vector3::Zero());
    return;
  }
  // While a path is pending, the remaining distance does not yet describe the new destination and
  // could report a false arrival.
  if (_data->HasTarget() && !agent->PathPending() && agent->RemainingDistance() <= agent->StoppingDistance()) {
    _data->MarkReached();
  }
  if (const engine::Transform* followed = _data->Target.Get()) {
    // Counts updates, not seconds (see UPDATE_PATH_TIME).
    if (_updateTimer > UPDATE_PATH_TIME) {
      agent->SetDestination(followed->Position());
      _updateTimer = 0.0f;
    } else {
      // From 0 the timer goes to 1, 2 and 3, and the next update finds 3 > 2 and renews the
      // destination. Updates while stopped return earlier and do not count.
      _updateTimer += 1.0f;
    }
  }
}

void MovingNavigationMeshAgent::UpdateRotation(float deltaTime) {
  engine::NavMeshAgent* agent = _agent.Get();
  if (agent == nullptr || !_data->HasTarget()) return;
  // A walking agent turns itself along its path. A standing one is turned by hand toward the
  // target, with the agent's own rotation off so that the two do not compete for the root.
  if (!agent->IsStopped()) {
    agent->SetUpdateRotation(true);
    return;
  }
  agent->SetUpdateRotation(false);
  TurnTowardsTarget(*_data, deltaTime);
}

Vector3 MovingNavigationMeshAgent::Velocity() const {
  const engine::NavMeshAgent* agent = _agent.Get();
  const engine::Transform* root = _data->Source.Get();
  if (agent == nullptr || root == nullptr || agent->IsStopped()) return Vector3::Zero();
  return root->InverseTransformDirection(agent->Velocity());
}

bool MovingNavigationMeshAgent::CanReach(Vector3 position) const {
  const engine::NavMeshAgent* agent = _agent.Get();
  const engine::Transform* root = _data->Source.Get();
  if (agent == nullptr || root == nullptr) return false;
  engine::NavMeshPath path;
  // The agent's own type and areas are used, so the answer fits the paths this NPC could walk.
  const engine::NavMeshQueryFilter filter{agent->AgentTypeId(), agent->AreaMask()};
  return engine::Navigation::Of(root->GetWorld()).CalculatePath(root->Position(), position, filter, path) &&
         path.Status() == engine::NavMeshPathStatus::PathComplete;
}

void MovingNavigationMeshAgent::SetActive(bool isActive) {
  if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetEnabled(isActive);
}

// ---- SimpleMovingAgent ----

Vector3 SimpleMovingAgent::ToTarget() const {
  const engine::Transform* root = _data->Source.Get();
  return root != nullptr ? _data->TargetPosition() - root->Position() : Vector3::Zero();
}

void SimpleMovingAgent::UpdateMove(float deltaTime) {
  engine::Transform* root = _data->Source.Get();
  if (root == nullptr || !_data->HasTarget() || _data->IsStopped) return;
  const Vector3 toTarget = ToTarget();
  const float distance = toTarget.Magnitude();
  // A root already on its target would divide by zero here; a zero direction leaves it in place.
  const Vector3 direction = distance > kNoHeadingLength ? toTarget / distance : Vector3::Zero();
  const float step = _data->Speed * deltaTime;
  // A step longer than the distance left would overshoot, so the root lands exactly on the target:
  // with speed 5 and 0.1 s the step is 0.5, and a target 0.3 away is reached at once.
  if (step * step > toTarget.SqrMagnitude()) {
    root->SetPosition(_data->TargetPosition());
    _data->MarkReached();
    return;
  }
  root->SetPosition(root->Position() + direction * step);
  // The distance is measured again after the step: from 1.2 away, a step of 0.5 leaves 0.7, which
  // counts as arrival for an offset of 1.
  if (_data->ToTargetOffset >= ToTarget().Magnitude()) _data->MarkReached();
}

void SimpleMovingAgent::UpdateRotation(float deltaTime) {
  if (_data->HasTarget()) TurnTowardsTarget(*_data, deltaTime);
}

Vector3 SimpleMovingAgent::Velocity() const {
  const engine::Transform* root = _data->Source.Get();
  if (root == nullptr || !_data->HasTarget() || _data->TargetReached) return Vector3::Zero();
  return root->InverseTransformDirection(ToTarget().Normalized());
}

}  // namespace cairn
