#include "client/ai/npc/movement_handler.h"

#include <optional>

#include "client/ai/npc/npc_tracker.h"
#include "client/ai/npc/state_config_capabilities.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"

namespace cairn {

using engine::Vector3;

namespace {

constexpr float kNoLength = 1e-5f;
constexpr float kFullStep = 0.999f;

// The first collider along the ray, triggers ignored.
std::optional<engine::RaycastHit> Cast(engine::World& world, Vector3 origin, Vector3 along, float length,
                                       engine::LayerMask mask) {
  if (length <= kNoLength) return std::nullopt;
  return engine::PhysicsWorld::Of(world).Raycast(origin, along / along.Magnitude(), length, mask,
                                                 engine::QueryTriggerInteraction::Ignore);
}

}  // namespace

MovementHandler::MovementHandler(engine::Transform& trans, engine::NavMeshAgent& agent, const NpcTracker& npcTracker)
    : _agent(&agent),
      _transform(&trans),
      _npcTracker(&npcTracker),
      _movingData(trans),
      _simpleAgent(_movingData),
      _navMeshAgent(agent, _movingData) {
  _movingData.ToTargetOffset = agent.StoppingDistance();
  _movingData.RotationSpeed = SENS;
  _movingData.SetTarget(trans.Position() + trans.Forward());
  SetMovingType(true);
  _movingData.IsStopped = true;
  _stuckTime = 0.0f;
  _moveSpeedMultiplier = 1.0f;
  UpdateMoveSpeed();
  SpawnPosition = trans.Position();
  _lastPosition = SpawnPosition;
}

void MovementHandler::Update(float deltaTime) {
  if (!IsActivated()) return;
  Move(deltaTime);
  Rot(deltaTime);
}

void MovementHandler::Move(float deltaTime) {
  // Slows and hastes of this frame apply to this frame's step.
  UpdateMoveSpeed();
  _movingAgent->UpdateMove(deltaTime);
  if (_movingData.IsStopped) return;
  const engine::Transform* root = _transform.Get();
  if (root == nullptr) return;
  const Vector3 position = root->Position();
  const float moved = (_lastPosition - position).SqrMagnitude();
  _lastPosition = position;
  // Any frame short of the full step counts: the states judge how long is too long. A frame at
  // full speed comes out a hair short or long by rounding, so a thousandth short still counts
  // as full; otherwise a walking NPC would gather stuck time at random.
  const float step = _movingData.Speed * deltaTime * kFullStep;
  if (moved < step * step) {
    _stuckTime += deltaTime;
  } else {
    _stuckTime = 0.0f;
  }
}

void MovementHandler::Rot(float deltaTime) { _movingAgent->UpdateRotation(deltaTime); }

void MovementHandler::SetMovingType(bool withNavigation) {
  _navMeshAgent.SetActive(withNavigation);
  _movingAgent = withNavigation ? static_cast<IMovingAgent*>(&_navMeshAgent) : &_simpleAgent;
  _movingAgent->RefreshTarget();
}

void MovementHandler::EnableMove() {
  _movingData.IsStopped = false;
  _stuckTime = 0.0f;
}

void MovementHandler::DisableMove() {
  _stuckTime = 0.0f;
  _movingData.IsStopped = true;
}

void MovementHandler::SetTarget(Vector3 targetPosition) {
  _movingData.SetTarget(targetPosition);
  _movingAgent->RefreshTarget();
}

void MovementHandler::SetTarget(engine::Transform& target) {
  _movingData.SetTarget(target);
  _movingAgent->RefreshTarget();
}

void MovementHandler::ClearTarget() {
  _movingData.Target = nullptr;
  _movingData.HasTargetPosition = false;
  // The agent would otherwise walk on to the old destination.
  if (engine::NavMeshAgent* agent = _agent.Get()) agent->ResetPath();
}

void MovementHandler::SetSpeedWithMultiplier(float multiplier) {
  _moveSpeedMultiplier = multiplier;
  UpdateMoveSpeed();
}

void MovementHandler::ResetMoveSpeed() {
  _moveSpeedMultiplier = 1.0f;
  UpdateMoveSpeed();
}

void MovementHandler::UpdateMoveSpeed() {
  const float speed = _npcTracker->GetMoveSpeed() * _moveSpeedMultiplier;
  const float defaultSpeed = _npcTracker->DefaultMoveSpeed();
  _movingSpeed = speed;
  // A body without a base speed would make the ratio infinite or NaN, which the animator
  // cannot play: it reads as standing still.
  _movingSpeedRatio = defaultSpeed > 0.0f ? speed / defaultSpeed : 0.0f;
  _movingData.Speed = _movingSpeed;
}

bool MovementHandler::CanReach(Vector3 position) const { return _movingAgent->CanReach(position); }

Vector3 MovementHandler::CurrentPosition() const {
  const engine::Transform* root = _transform.Get();
  return root != nullptr ? root->Position() : Vector3::Zero();
}

std::int32_t MovementHandler::AreaMask() const {
  const engine::NavMeshAgent* agent = _agent.Get();
  return agent != nullptr ? agent->AreaMask() : 0;
}

float MovementHandler::RotationAngle() const {
  const engine::Transform* root = _transform.Get();
  if (root == nullptr) return 0.0f;
  // Both in the plane about the up axis: a target a little below the NPC (on the ground it
  // stands above) is straight ahead, and one at its feet is no direction at all.
  const Vector3 up = root->Up();
  const Vector3 forward = Vector3::ProjectOnPlane(root->Forward(), up);
  const Vector3 toTarget = Vector3::ProjectOnPlane(TargetPosition() - root->Position(), up);
  if (forward.SqrMagnitude() <= kNoLength * kNoLength || toTarget.SqrMagnitude() <= kNoLength * kNoLength) {
    return 0.0f;
  }
  return Vector3::SignedAngle(forward, toTarget, up);
}

bool MovementHandler::CheckObstacle(const IObstacleCheckingConfig& data) const {
  const engine::Transform* root = _transform.Get();
  if (root == nullptr || !_movingData.HasTarget()) return false;
  engine::World& world = root->GetWorld();
  const engine::LayerMask mask = data.ObstacleCheckLayerMask();
  const Vector3 origin = root->Position() + data.ObstacleCheckOffset();
  const Vector3 d = TargetPosition() - origin;
  std::optional<engine::RaycastHit> hit;
  if (data.HeightOffset() == 0.0f) {
    hit = Cast(world, origin, d, d.Magnitude(), mask);
  } else {
    // Up to the arc's top halfway, then down to the target's place at the origin's height.
    const Vector3 up = d * 0.5f + Vector3{0.0f, data.HeightOffset(), 0.0f};
    const float length = up.Magnitude();
    if (Cast(world, origin, up, length, mask)) return true;
    hit = Cast(world, origin + up, {up.x, -up.y, up.z}, length, mask);
  }
  if (!hit) return false;
  if (const engine::Transform* followed = _movingData.Target.Get()) {
    const engine::Transform& struck = hit->GetTransform();
    return !struck.IsChildOf(*followed);
  }
  return true;
}

}  // namespace cairn
