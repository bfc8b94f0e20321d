#pragma once
// Drives the player's character on an island, once a frame: moves the active camera, reads the
// joystick ("Horizontal", "Vertical") and the buttons "Fire3" (attack) and "Using" (use), picks
// the enemy and the usable target around the player, walks the character along the navigation
// mesh to a target when an attack or a use needs it and starts the attack or the use on
// arrival, keeps the aggro state with its 5 s timeout, and in auto-harvest picks fights and
// resources itself. It also takes the player's damage (IDamageable) and stops when the logic
// reports the player's death. Moving belongs to the mover, uses to the interaction controller,
// strikes to the attacker; game state only changes through the facade's commands.
//
//   root.AddComponent<PlayerController>(settings, &cairnCharacter);  // after the model
//   // a tap on "Fire3" with an enemy targeted: walk there, attack on arrival
//   // "Fire3" held: attack on the spot
//   // "Using" down on a chop, mine or kick target, released on a pick-up or dialogue: walk, use
//
// Speed multipliers: walking 1.0 (0.8 in aggro), standing while attacking or using 0.8 (0.5),
// walking to a target 1.0 (0.5). The path to a locked target is computed anew each frame from
// the mesh point within 1 of the player; when the next path point lies over 2.25 away the
// character stands that frame.
//
// The three camera controllers exist from the start; they run once a main camera initialised
// them (at start, or the first frame one is there). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/character/character_mover.h"
#include "client/character/combat/damageable.h"
#include "client/character/input/camera_inputs.h"
#include "client/character/input/character_object.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class AimingTarget;
class CairnCharacter;
class CharacterAttacker;
class CharacterDieController;
class CharacterInteractionController;
class AnimatorSyncContext;
class Commands;
class IScenePlayer;
struct PlayerStatsDieEvent;
struct StartUsingUsableObject;
namespace engine {
class CharacterController;
class NavMeshAgent;
class World;
}  // namespace engine

class PlayerController final : public engine::Behaviour, public IDamageable {
 public:
  enum class CameraType : int { TopDown = 0, Drag = 1, CutScene = 2 };

  static constexpr float kTimerTillAggroDisappeared = 5.0f;
  // A path point farther than this from the player is not walked to this frame.
  static constexpr float kMaxNextPointDistance = 2.25f;
  // How far from the player the path's start is looked for on the mesh.
  static constexpr float kPathStartSampleDistance = 1.0f;
  // The straight distance within which auto-harvest strikes its hostile pick at once.
  static constexpr float kAutoAttackDistance = 2.5f;

  // The controller of the world's current scene; none once it is destroyed.
  static PlayerController* Instance(engine::World& world);
  // A request from outside to drop every target and the aggro on the next frame.
  static bool& IsTriggetActive(engine::World& world);

  PlayerController(CharacterObject characterObject, CairnCharacter* cairnCharacter);
  PlayerController(const PlayerController& original);
  ~PlayerController() override;

  // ---- what others call ----
  engine::Vector3 GetCurrentPosition() const;
  AimingTarget* GetCurrentUsableTarget() const;
  AimingTarget* CurrentEnemyTarget() const;
  // Also switches the navigation agent and the character collider, and clears both targets.
  void SetInputEnable(bool value);
  bool IsInputEnable() const { return _enableInput; }
  void SetCameraType(CameraType type, bool autoAimOnPlayer);
  CameraType GetCameraType() const { return _cameraType; }
  void AimOnPlayer();
  void AimOnTransform(const engine::Transform& target);
  // An enemy's hit: refused while health is 0, while dead or while IgnoreDamage is set.
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override;
  // Straight to the logic, with none of the checks and effects.
  bool Damage(const cairn::Damage& attackStats);
  ArmorInfo GetArmorInfo() override;
  void SetStun(bool inStun);
  void SetKnockDown(bool inKnockDown);
  void SetNegativeState(bool inNegative) { _negativeState = inNegative; }

  bool IsUsing();
  bool InAggroState() const { return _isInAggro; }
  bool HasEnemyTarget() const { return CurrentEnemyTarget() != nullptr; }
  bool IsMoving() const;
  bool IsAutomaticMove() const { return _movingTowardsTarget; }
  bool IsDead() const { return _isDead; }
  bool IsAttacking();
  bool UseSwitch() const { return _isAutoPlay && _useSwitch; }
  void SetUseSwitch(bool value) { _useSwitch = value; }
  bool IsInitialized() const { return _isInitialized; }
  float AggroTimer() const { return _currentWaitAggroTimer; }
  AimingTarget* LockedTarget() const;
  CairnCharacter* GetCairnCharacter() const;
  CharacterDieController* GetCharacterDieController() const;
  CharacterInteractionController* Interaction() const;
  const CharacterMover* Mover() const { return _mover ? &*_mover : nullptr; }
  // The multiplier of the mover's last call.
  float LastSpeedMultiplier() const { return _lastMultiplier; }
  // The camera controllers: they run once a main camera initialised them.
  bool CamerasInitialized() const { return _camerasInitialized; }
  TopDownCameraInput& TopDownCamera() { return _topDownCamera; }
  DragCameraInput& DragCamera() { return _dragCamera; }
  CutSceneCamera& CutScene() { return _cutSceneCamera; }

  bool IgnoreDamage = false;
  bool StopAutoMovingIfHasInput = false;
  // Walk to the enemy target and attack it on arrival.
  bool _attackSwitch = false;

  void OnPlayerStatsDie(const PlayerStatsDieEvent&);
  void StartUsingCurrentUsable(const StartUsingUsableObject& e);
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Commands& Facade() const;
  AnimatorSyncContext* Anim() const;
  void TryInitCameras();
  void Move(engine::Vector2 input, float multiplier);
  void SetInAggroState(bool value);
  void StopAttacking();
  void ControllingCharacter(engine::Vector2 input);
  void FindTarget();
  void AggroTimerStep();
  void Attacking();
  void Using();
  void AutomaticMove();
  void FindLess();
  void ChekAutoPlayState();
  void SetCurrentEnemyTarget(AimingTarget* target);
  void SetNewUsableTarget(AimingTarget* target);
  void SetUsableTarget(AimingTarget* target);
  void DisableAutoHarvest(int reason);
  void AttackAction();
  void PickUpAction();
  void UseAction();
  void HookInteraction();
  void UnhookInteraction();
  bool AimingBlocked(engine::Vector3 from, engine::Vector3 to) const;
  void SetHold(std::int32_t animatorBool, bool value);
  // Through the game core's events, when there are any.
  template <class Event>
  void Push(const Event& e);

  CharacterObject _characterObject;
  engine::Ref<CairnCharacter> _cairnCharacter;
  DragCameraInput _dragCamera;
  TopDownCameraInput _topDownCamera;
  std::optional<CharacterMover> _mover;
  CutSceneCamera _cutSceneCamera;
  CameraType _cameraType = CameraType::TopDown;
  float _timerTillAggroDisappeared = kTimerTillAggroDisappeared;
  float _currentWaitAggroTimer = 0.0f;
  engine::Ref<CharacterDieController> _characterDieController;
  engine::Ref<CharacterAttacker> _characterAttacker;
  engine::Ref<CharacterInteractionController> _characterInteractionController;
  engine::Ref<AimingTarget> _currentEnemyTarget;
  engine::Ref<AimingTarget> _currentUsableTarget;
  engine::Ref<AimingTarget> _lockedTarget;
  engine::Ref<engine::CharacterController> _characterController;
  bool _movingTowardsTarget = false;
  bool _isInAggro = false;
  bool _isInitialized = false;
  bool _inStun = false;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  bool _negativeState = false;
  bool _isDead = false;
  bool _isAutoPlay = false;
  engine::Ref<AimingTarget> _newRes;
  engine::Ref<AimingTarget> _newEnemy;
  engine::Vector2 _currentInput;
  bool _enableInput = true;
  bool _useSwitch = false;
  std::int64_t _lastFrameFindLess = -1;
  std::uint64_t _oldId = 0;
  std::function<void()> _actionWhenReach;
  engine::NavMeshPath _path;
  engine::NavMeshQueryFilter _navMeshFilter;
  bool _camerasInitialized = false;
  // The main camera comes with a scene: it is looked for at the start and after each scene load,
  // never on every frame (the look walks the whole scene).
  bool _lookForMainCamera = true;
  std::uint64_t _sceneLoadedListener = 0;
  bool _hooked = false;
  bool _subscribed = false;
  float _lastMultiplier = 0.0f;
  std::shared_ptr<IScenePlayer> _scenePlayer;
  Lifetime _lifetime;  // last: the bus sees the controller gone before its parts
};

}  // namespace cairn
