/*
 * Turns one frame of stick input into a walking step for the player's character. CharacterMoving
 * drifts an aim point ahead of the body, hands it to LookAtTarget for a limited turn, feeds the
 * animator, then moves the collider and may pull the body onto the navigation mesh. The aim point
 * is the state that links one frame to the next: LookAtTarget overwrites it too, so a direct call
 * there changes where the next walking frame starts from.
 */
#include "client/character/character_mover.h"

#include <algorithm>
#include <cmath>

#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

namespace {

// Zero when length 1e-5 or less, as the input and the move direction are read.
engine::Vector3 Unit(engine::Vector3 v) {
  const float length = v.Magnitude();
  return length > CharacterMover::kDeadLength ? v / length : engine::Vector3::Zero();
}

// Input loses its length here: (0.3, 0.4) becomes (0.6, 0.8), so a half-pushed stick walks as fast
// as a full one and only speedMultiplier sets the pace.
engine::Vector2 Unit(engine::Vector2 v) {
  const float length = v.Magnitude();
  return length > CharacterMover::kDeadLength ? v / length : engine::Vector2::Zero();
}

}  // namespace

// The aim point starts one unit ahead of the body, so the first turn already has a direction to
// work with.
CharacterMover::CharacterMover(engine::Transform& movingTransform, AnimatorSyncContext& anim,
                               engine::CharacterController& currentController, CharacterObject::TopDownInputSettings settings,
                               float defaultSpeed, bool useNavMeshSampling)
    : _defaultSpeed(defaultSpeed),
      _transformToMove(movingTransform),
      _currentController(currentController),
      _currentAnimator(anim),
      _settings(settings),
      _useNavMeshSampling(useNavMeshSampling),
      _targetPos(movingTransform.Position() + movingTransform.Forward()) {}

void CharacterMover::LookAtTarget(engine::Vector3 target) {
  engine::Transform* body = _transformToMove.Get();
  if (body == nullptr) return;
  const engine::Vector3 d = target - body->Position();
  const float dt = body->GetWorld().Time().DeltaTime();
  // The last argument, 0, keeps the length of the facing vector fixed, so only its direction
  // changes. The height difference stays in d, so a target above or below also tilts the body.
  const engine::Vector3 facing = engine::Vector3::RotateTowards(body->Forward(), d, _settings.RotationSpeed * dt, 0.0f);
  body->SetRotation(engine::Quaternion::LookRotation(facing, engine::Vector3::Up()));
  _targetPos = target;
}

void CharacterMover::CharacterMoving(engine::Vector2 input, float speedMultiplier) {
  engine::Transform* body = _transformToMove.Get();
  engine::CharacterController* controller = _currentController.Get();
  AnimatorSyncContext* anim = _currentAnimator.Get();
  if (body == nullptr || controller == nullptr || anim == nullptr) return;
  engine::World& world = body->GetWorld();
  const float dt = world.Time().DeltaTime();

  const engine::Vector2 n = Unit(input);
  const float yaw = body->EulerAngles().y * 0.017453292f;
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);

  // n is either zero or of length 1, so one axis always passes 0.1 when there is input: the test
  // only tells input from none.
  const engine::Vector3 offset = std::fabs(n.x) > 0.1f || std::fabs(n.y) > 0.1f
                                     ? engine::Vector3(n.x, 0.0f, n.y) * _settings.TargetDistance
                                     : body->Forward() * _settings.TargetDistance;
  // The clamp stops a long frame from carrying the aim point past its goal. With TargetSpeed 5 and
  // a frame of 0.02 s, k is 0.1: a tenth of the remaining way.
  const float k = std::clamp(dt * _settings.TargetSpeed, 0.0f, 1.0f);
  _targetPos = _targetPos + (body->Position() + offset - _targetPos) * k;
  LookAtTarget(_targetPos);

  // The input turned into the character's frame and back: the input's own direction on the
  // ground plane while the character stands level.
  const engine::Vector3 local = Unit(engine::Vector3(n.x * c - n.y * s, 0.0f, n.y * c + n.x * s));
  // At a yaw of 90 degrees, input (0, 1) gives local (-1, 0, 0), the body's left, which is world
  // +z again.
  const engine::Vector3 direction = body->TransformDirection(local);
  _speedMultiplier = speedMultiplier;

  anim->ExecuteSetFloat(AnimatorHashes::Hor, n.x, animParametersTransitionSpeed, dt);
  anim->ExecuteSetFloat(AnimatorHashes::Vert, n.y, animParametersTransitionSpeed, dt);
  anim->ExecuteSetFloat(AnimatorHashes::MoveSpeed, speedMultiplier, animParametersTransitionSpeed, dt);

  const engine::Vector3 fall = engine::PhysicsWorld::Of(world).Gravity() * dt;
  // Move takes a displacement, not a speed, hence dt in both parts. Walk and fall go in one call,
  // so the collider resolves them together.
  controller->Move(Unit(direction) * (_defaultSpeed * speedMultiplier * dt) + fall);

  if (_useNavMeshSampling) {
    // Sampled after Move, so it corrects this frame's step. With no mesh within reach the body
    // stays where the collider left it.
    if (const auto hit = engine::Navigation::Of(world).SamplePosition(body->Position(), kNavMeshSnapDistance, engine::kAllAreas)) {
      _navMeshHit = *hit;
      body->SetPosition(_navMeshHit.Position);
    }
  }
}

}  // namespace cairn
