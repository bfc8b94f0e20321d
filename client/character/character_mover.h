#pragma once
// The player's walking: a 2-vector of input and a speed multiplier become, once a frame, an aim
// point drifting ahead of the character, a turn toward it, the animator's movement parameters,
// a move of the character-controller collider with a constant fall, and (when asked) a snap onto
// the navigation mesh. The player controller owns one and calls it every frame.
//
// Input of length 1e-5 or less counts as none: the character stands, keeps turning toward its
// aim point (which drifts TargetDistance straight ahead) and falls at the engine's gravity times
// the frame time (a constant speed, not an accelerating one). Nothing is allocated per frame.

#include "client/character/input/character_object.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

class AnimatorSyncContext;

class CharacterMover {
 public:
  // How far below or around the moved character the navigation mesh is looked for.
  static constexpr float kNavMeshSnapDistance = 5.0f;
  // Shorter input (and direction) counts as zero.
  static constexpr float kDeadLength = 1e-5f;

  CharacterMover(engine::Transform& movingTransform, AnimatorSyncContext& anim, engine::CharacterController& currentController,
                 CharacterObject::TopDownInputSettings settings, float defaultSpeed, bool useNavMeshSampling);

  // One frame of movement.
  void CharacterMoving(engine::Vector2 input, float speedMultiplier);
  // One frame of turning toward target, by at most RotationSpeed x frame time radians; the aim
  // point becomes target.
  void LookAtTarget(engine::Vector3 target);

  float Speed() const { return _defaultSpeed * _speedMultiplier; }
  engine::Vector3 LastTargetPos() const { return _targetPos; }

  // Damping time of the movement parameters.
  float animParametersTransitionSpeed = 0.2f;

 private:
  float _defaultSpeed;
  float _speedMultiplier = 1.0f;
  engine::Ref<engine::Transform> _transformToMove;
  engine::Ref<engine::CharacterController> _currentController;
  engine::Ref<AnimatorSyncContext> _currentAnimator;
  engine::NavMeshHit _navMeshHit;
  CharacterObject::TopDownInputSettings _settings;
  bool _useNavMeshSampling;
  engine::Vector3 _targetPos;
};

}  // namespace cairn
