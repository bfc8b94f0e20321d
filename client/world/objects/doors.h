#pragma once
// The views of the island's doors. Whether a door is open is the logic's (a location door's
// state) or a scene rule's (the boss arena's gate); these only move the door there:
// - Door: turns, and optionally slides, between a closed and an opened pose (the arena's gate,
//   the home dungeon's doors);
// - DoorMoveVisualizer and DoorDestroyVisualizer: the two looks a location door drives through
//   IDoorVisualizer, a door that swings open (with an effect) and one that is broken down, loses
//   its obstacle and sinks away;
// - DoorOpener: a swing door that opens away from the player while the player is near.
// Poses are Euler degrees and positions in the moving node's parent space.

#include "client/ai/bosses/boss_arena.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
namespace engine {
class Animator;
class GameObject;
class NavMeshObstacle;
class ParticleSystem;
class Transform;
}  // namespace engine

class IDoorVisualizer {
 public:
  virtual ~IDoorVisualizer() = default;
  // The look at load, without animation.
  virtual void Setup(bool open) = 0;
  virtual void SetOpenState(bool open) = 0;
  // A hit or a push.
  virtual void Interact() = 0;
};

class Door final : public engine::Behaviour, public IGateDoor {
 public:
  // Asks for a state; immediately makes this refresh jump there.
  void SetState(bool isOpened, bool immediately) override;
  bool IsOpened() const { return _isOpened; }

  bool _isOpened = true;
  bool _targetStateIsOpened = true;
  bool _immediately = false;
  engine::Ref<engine::Transform> _doorTransform;
  float _doorSpeed = 7.0f;
  engine::Vector3 _openedAngle{};
  engine::Vector3 _closedAngle{};
  engine::Vector3 _targetAngle{};
  bool _movePosition = false;
  float _doorMoveSpeed = 7.0f;
  engine::Vector3 _openedPosition{};
  engine::Vector3 _closedPosition{};
  engine::Vector3 _targetPosition{};

 protected:
  void Awake() override;
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

class DoorMoveVisualizer final : public engine::Behaviour, public IDoorVisualizer {
 public:
  struct VFXSettings {
    engine::Ref<engine::ParticleSystem> OpenVFX;
  };

  void Setup(bool open) override { SetOpenState(open, true); }
  void SetOpenState(bool open) override { SetOpenState(open, false); }
  void SetOpenState(bool open, bool immediately);
  void Interact() override {}
  bool IsOpened() const { return _isOpened; }

  bool _isOpened = true;
  bool _targetStateIsOpened = true;
  engine::Ref<engine::Transform> _doorTransform;
  float _doorRotSpeed = 7.0f;
  engine::Vector3 _openedAngle{};
  engine::Vector3 _closedAngle{};
  engine::Vector3 _targetAngle{};
  bool _movePosition = false;
  float _doorMoveSpeed = 7.0f;
  engine::Vector3 _openedPosition{};
  engine::Vector3 _closedPosition{};
  engine::Vector3 _targetPosition{};
  VFXSettings _vfxSettings;

 protected:
  void Awake() override;
  void Update() override { Refresh(false); }

 private:
  void Refresh(bool immediately);
};

class DoorDestroyVisualizer final : public engine::Behaviour, public IDoorVisualizer {
 public:
  static constexpr float DISAPPEAR_DURATION = 10.0f;
  // How far the remains sink, in world height.
  static constexpr float kSinkDepth = 2.0f;
  static constexpr const char* kBreakParameter = "UseInProcces";

  struct VFXSettings {
    engine::Ref<engine::ParticleSystem> OpenVFX;
    engine::Ref<engine::ParticleSystem> InteractVFX;
    float OpenVFXDelay = 0.0f;
  };

  void Setup(bool open) override;
  void SetOpenState(bool open) override;
  void Interact() override;
  bool _hasFakeDoor() const { return static_cast<bool>(_fakeDoorTransform); }
  bool IsBreaking() const { return _breaking; }

  engine::Ref<engine::Transform> _doorTransform;
  engine::Ref<engine::Transform> _fakeDoorTransform;
  engine::Ref<engine::NavMeshObstacle> _doorObstacle;
  VFXSettings _vfxSettings;
  float _disableObstacleTimeout = 1.0f;
  float _removeDoorTimeout = 10.0f;
  engine::Ref<engine::Animator> _animator;

 private:
  void DestroyDoor();
  void DisableObstacle();
  async::Task<void> DisableObstacleLater();
  async::Task<void> PlayOpenVFXLater();
  async::Task<void> SinkAndRemove();

  bool _breaking = false;
};

class DoorOpener final : public engine::Behaviour {
 public:
  // The player's node, shared by every opener of the world; found by the tag "Player" at the
  // first start that finds it empty.
  static engine::Ref<engine::Transform>& PlayerTransform(engine::World& world);

  float _openDistance = 2.0f;
  bool _isOpened = false;
  float _openedAngle = 120.0f;
  engine::Ref<engine::Transform> _doorTransform;
  float _doorSpeed = 7.0f;
  engine::Vector3 _targetAngle{};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace cairn
