/*
 * Drives door poses and the breaking of doors, frame by frame. Door and DoorMoveVisualizer keep a
 * target pose that changes only when the open state flips, and their per-frame refresh eases the
 * node towards it. DoorDestroyVisualizer instead starts timed routines once, which end in
 * DestroyDoor. DoorOpener picks its target from the distance and side of a player node shared
 * across the world.
 */
#include "client/world/objects/doors.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/async/task.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

using engine::Quaternion;
using engine::Vector3;

// A rate per second over this frame, as a fraction of the way left.
float Step(float rate, float deltaTime) { return std::clamp(rate * deltaTime, 0.0f, 1.0f); }

// Both fractions are of the remaining way, so the motion slows as it nears the target. At rate 7
// and a 0.02 s frame, Step gives 0.14; at 0.2 s it gives 1.4, clamped to 1, so a long frame lands
// on the target instead of passing it. A fraction of 1 jumps there.
void Approach(engine::Transform& node, Vector3 targetAngle, float rotationT, bool move, Vector3 targetPosition,
              float moveT) {
  node.SetLocalRotation(Quaternion::Slerp(node.LocalRotation(), Quaternion::Euler(targetAngle), rotationT));
  if (move) node.SetLocalPosition(Vector3::Lerp(node.LocalPosition(), targetPosition, moveT));
}

}  // namespace

// ---- Door ----

void Door::Awake() {
  // The node's position in the scene replaces the configured closed position. It has to be read
  // before the targets are chosen, since a closed door takes it as its target.
  if (engine::Transform* node = _doorTransform.Get()) _closedPosition = node->LocalPosition();
  _targetAngle = _isOpened ? _openedAngle : _closedAngle;
  _targetPosition = _isOpened ? _openedPosition : _closedPosition;
}

void Door::SetState(bool isOpened, bool immediately) {
  _targetStateIsOpened = isOpened;
  _immediately = immediately;
  Refresh();
}

void Door::Refresh() {
  // Targets are recomputed only on a change of state, so poses edited at runtime show up at the
  // next flip.
  if (_targetStateIsOpened != _isOpened) {
    _isOpened = _targetStateIsOpened;
    _targetAngle = _isOpened ? _openedAngle : _closedAngle;
    _targetPosition = _isOpened ? _openedPosition : _closedPosition;
  }
  if (engine::Transform* node = _doorTransform.Get()) {
    const float dt = GetWorld().Time().DeltaTime();
    Approach(*node, _targetAngle, _immediately ? 1.0f : Step(_doorSpeed, dt), _movePosition, _targetPosition,
             _immediately ? 1.0f : Step(_doorMoveSpeed, dt));
  }
  // The jump lasts for one refresh; later updates ease again.
  _immediately = false;
}

// ---- DoorMoveVisualizer ----

void DoorMoveVisualizer::Awake() {
  if (engine::Transform* node = _doorTransform.Get()) _closedPosition = node->LocalPosition();
  _targetAngle = _isOpened ? _openedAngle : _closedAngle;
  _targetPosition = _isOpened ? _openedPosition : _closedPosition;
}

void DoorMoveVisualizer::SetOpenState(bool open, bool immediately) {
  _targetStateIsOpened = open;
  Refresh(immediately);
}

// The jump is an argument here, not a stored flag: Update passes false, and only a direct
// SetOpenState call can pass true.
void DoorMoveVisualizer::Refresh(bool immediately) {
  if (_targetStateIsOpened != _isOpened) {
    _isOpened = _targetStateIsOpened;
    _targetAngle = _isOpened ? _openedAngle : _closedAngle;
    _targetPosition = _isOpened ? _openedPosition : _closedPosition;
    // The effect belongs to the change from closed to open. Since _isOpened starts as true by
    // default, loading an already open door with that default plays nothing.
    if (_isOpened) {
      if (engine::ParticleSystem* vfx = _vfxSettings.OpenVFX.Get()) vfx->Play();
    }
  }
  if (engine::Transform* node = _doorTransform.Get()) {
    const float dt = GetWorld().Time().DeltaTime();
    Approach(*node, _targetAngle, immediately ? 1.0f : Step(_doorRotSpeed, dt), _movePosition, _targetPosition,
             immediately ? 1.0f : Step(_doorMoveSpeed, dt));
  }
}

// ---- DoorDestroyVisualizer ----

void DoorDestroyVisualizer::Setup(bool open) {
  // A door that is open at load has already been broken, so its objects are removed at once, with
  // no animation or sinking.
  if (open) {
    DestroyDoor();
    return;
  }
  if (engine::Transform* door = _doorTransform.Get()) {
    door->GetGameObject().SetActive(true);
    if (engine::Animator* animator = door->GetGameObject().GetComponentInChildren<engine::Animator>()) _animator = animator;
  }
  if (engine::Transform* fake = _fakeDoorTransform.Get()) {
    fake->GetGameObject().SetActive(false);
    if (engine::Animator* animator = fake->GetGameObject().GetComponentInChildren<engine::Animator>(true)) {
      // The fake door's animator takes precedence over the real one's, because the fake is the
      // node shown while the door breaks.
      _animator = animator;
    }
  }
}

void DoorDestroyVisualizer::SetOpenState(bool open) {
  // Breaking is one-way: requests to close are ignored, and _breaking is never cleared, so a
  // repeated open cannot start the routines twice.
  if (!open || _breaking) return;
  _breaking = true;
  // Without a fake door the real one stays visible and plays the break itself.
  if (engine::Transform* fake = _fakeDoorTransform.Get()) {
    fake->GetGameObject().SetActive(true);
    if (engine::Transform* door = _doorTransform.Get()) door->GetGameObject().SetActive(false);
  }
  if (engine::Animator* animator = _animator.Get()) animator->SetBool(kBreakParameter, true);
  // The routines run side by side, each counting from this moment. With the default timeouts the
  // obstacle goes off after 1 s, sinking starts after 10 s, and the door is removed about 10 s
  // later.
  StartRoutine(DisableObstacleLater());
  if (_vfxSettings.OpenVFX) {
    if (_vfxSettings.OpenVFXDelay == 0.0f) {
      _vfxSettings.OpenVFX->Play();
    } else {
      StartRoutine(PlayOpenVFXLater());
    }
  }
  StartRoutine(SinkAndRemove());
}

void DoorDestroyVisualizer::Interact() {
  if (engine::ParticleSystem* vfx = _vfxSettings.InteractVFX.Get()) vfx->Play();
}

void DoorDestroyVisualizer::DisableObstacle() {
  if (engine::NavMeshObstacle* obstacle = _doorObstacle.Get()) obstacle->SetEnabled(false);
}

async::Task<void> DoorDestroyVisualizer::DisableObstacleLater() {
  co_await WaitSeconds(_disableObstacleTimeout);
  DisableObstacle();
}

async::Task<void> DoorDestroyVisualizer::PlayOpenVFXLater() {
  co_await WaitSeconds(_vfxSettings.OpenVFXDelay);
  if (engine::ParticleSystem* vfx = _vfxSettings.OpenVFX.Get()) vfx->Play();
}

// With no node to show, the sinking is skipped and removal follows directly after the timeout.
async::Task<void> DoorDestroyVisualizer::SinkAndRemove() {
  co_await WaitSeconds(_removeDoorTimeout);
  engine::Transform* shown = _hasFakeDoor() ? _fakeDoorTransform.Get() : _doorTransform.Get();
  if (shown != nullptr) {
    const Vector3 from = shown->Position();
    float elapsed = 0.0f;
    while (elapsed < DISAPPEAR_DURATION) {
      co_await WaitNextFrame();
      // Capping the time makes the last step end exactly at full depth: at 5 s of 10 the node is 2
      // * 5 / 10 = 1 below its start, at the end 2.
      elapsed = std::min(elapsed + GetWorld().Time().DeltaTime(), DISAPPEAR_DURATION);
      // Fetched again after each wait, since the node may have been destroyed in the meantime; the
      // loop then only runs out its time.
      if (engine::Transform* node = _hasFakeDoor() ? _fakeDoorTransform.Get() : _doorTransform.Get()) {
        node->SetPosition({from.x, from.y - kSinkDepth * elapsed / DISAPPEAR_DURATION, from.z});
      }
    }
  }
  DestroyDoor();
}

void DoorDestroyVisualizer::DestroyDoor() {
  // Needed here as well, because Setup(true) comes straight to this method without the timed
  // routine.
  DisableObstacle();
  engine::World& world = GetWorld();
  if (engine::Transform* door = _doorTransform.Get()) world.Destroy(door->GetGameObject());
  if (engine::Transform* fake = _fakeDoorTransform.Get()) world.Destroy(fake->GetGameObject());
  if (engine::ParticleSystem* vfx = _vfxSettings.OpenVFX.Get()) world.Destroy(vfx->GetGameObject());
  if (engine::ParticleSystem* vfx = _vfxSettings.InteractVFX.Get()) world.Destroy(vfx->GetGameObject());
}

// ---- DoorOpener ----

namespace {
struct DoorOpenerPlayer {
  engine::Ref<engine::Transform> Player;
};
}  // namespace

// Kept in the world's statics, so separate worlds do not share a player; the returned reference
// lets Start fill it for the other openers.
engine::Ref<engine::Transform>& DoorOpener::PlayerTransform(engine::World& world) {
  return world.Statics().Get<DoorOpenerPlayer>().Player;
}

void DoorOpener::Start() {
  engine::Ref<engine::Transform>& player = PlayerTransform(GetWorld());
  if (player) return;
  if (engine::GameObject* tagged = GetWorld().FindWithTag("Player")) player = &tagged->GetTransform();
}

void DoorOpener::Update() {
  engine::Transform* door = _doorTransform.Get();
  if (door == nullptr) return;
  // Without a player the door keeps its last target and still eases towards it below.
  if (engine::Transform* player = PlayerTransform(GetWorld()).Get()) {
    const Vector3 toPlayer = player->Position() - GetTransform().Position();
    // Squared lengths are compared to avoid a square root: a distance of 2 means a squared length
    // under 4.
    const bool near = toPlayer.SqrMagnitude() < _openDistance * _openDistance;
    if (near != _isOpened) {
      // The side is sampled only when the player enters or leaves the range, so walking through
      // does not flip the swing. With 120 degrees, entering from the front gives -120 and from
      // behind 120; leaving gives 0 from either side.
      const bool inFront = Vector3::Dot(GetTransform().Forward(), toPlayer.Normalized()) >= 0.0f;
      _isOpened = near;
      _targetAngle = Vector3::Up() * ((near ? _openedAngle : 0.0f) * (inFront ? -1.0f : 1.0f));
    }
  }
  door->SetLocalRotation(Quaternion::Slerp(door->LocalRotation(), Quaternion::Euler(_targetAngle),
                                           Step(_doorSpeed, GetWorld().Time().DeltaTime())));
}

}  // namespace cairn
