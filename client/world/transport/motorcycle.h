#pragma once
// The player's motorcycle on an island: a scene object built from the template its settings name.
//
//   Motorcycle                  the ride: the saddle and bag points, getting in (3000 ms of game
//                               time), seating the player at once, getting out (3000 ms) when the
//                               bike is slow enough and the dismount place is clear; it switches
//                               the player's and the bike's controls and the HUD's mode
//   MotorcycleMover             the physics driver: impulses and yaw torque from the input axes,
//                               the move and turn callbacks, a timed stop
//   MotorcycleFuelUser          spends the charge per stretch of driving input, weakens the bike
//                               without charge and says when the charge runs out
//   MotorcycleGetOutChecker     a trigger volume beside the bike: is the dismount place blocked?
//   MotorcycleInteractionPoint  the saddle's and the bag's usable points
//
//   InstallMotorcycleContent(world, definitions);   // a template under each settings' PrefabName
//
// The ride's state in the logic (on the motorcycle or not, the charge) changes only by the
// motorcycle module's commands. Main thread only; the waits count game time frame by frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/character/components/character_components.h"
#include "client/character/components/spawn_points.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"
#include "core/defs/hashed_id.h"

namespace cairn {

class Definitions;
class PlayerController;
struct MotorcycleGetOutButtonClickEvent;
namespace engine {
class Collider;
class NavMeshObstacle;
class Rigidbody;
class Transform;
class World;
}  // namespace engine

class MotorcycleMover final : public engine::Behaviour {
 public:
  enum class MoveDirection : int32_t { Forward = 1, Back = -1 };
  enum class RotationDirection : int32_t { Right = 1, Left = -1 };

  MotorcycleMover() = default;
  MotorcycleMover(const MotorcycleMover& original);

  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Transform> _centerOfMass;
  float _moveForwardForce = 0.5f;
  float _moveBackForce = 0.25f;
  float _rotationForce = 0.15f;
  float _stopTime = 0.3f;  // seconds

  // Input began, input ended, a stop finished; each physics step the direction of travel with
  // the squared linear speed, and the turning direction with the squared angular speed.
  engine::Signal<> OnMoveStart;
  engine::Signal<> OnMoveStop;
  engine::Signal<> OnStop;
  engine::Signal<MoveDirection, float> OnMove;
  engine::Signal<RotationDirection, float> OnRotate;

  void Activate() { _isActivate = true; }
  void Deactivate() { _isActivate = false; }
  bool IsActive() const { return _isActivate; }
  float GetSqrMoveSpeed() const;
  float GetMoveForwardForce() const { return _moveForwardForce; }
  bool IsInputActive() const;
  // Halts the body, then after the stop time calls done and raises OnStop.
  void Stop(std::function<void()> done);
  bool IsStopping() const { return stopping_; }
  void SetMoveMultiplier(float multiplier) { _moveMultiplier = multiplier; }
  void ResetMoveMultiplier() { _moveMultiplier = 1.0f; }
  float MoveMultiplier() const { return _moveMultiplier; }

  // The keep-upright rotation of the inertia tensor: about the vertical axis alone, by an angle in
  // degrees equal to the y component of the current rotation (a quaternion component read as
  // degrees, as the bike has always been tuned with).
  static engine::Quaternion UprightInertiaRotation(engine::Quaternion current);
  // The direction of travel: forward when the horizontal velocity lies within 90 degrees of the
  // horizontal forward axis (also when either is too short to measure).
  static MoveDirection DirectionOf(engine::Vector3 forward, engine::Vector3 velocity);

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool _isActivate = false;
  bool _lastInputActiveState = false;
  float _moveMultiplier = 1.0f;
  bool stopping_ = false;
  double stopLeftMs_ = 0;
  std::function<void()> stopDone_;
};

class MotorcycleGetOutChecker final : public engine::Behaviour, public engine::PhysicsReceiver {
 public:
  MotorcycleGetOutChecker() = default;
  MotorcycleGetOutChecker(const MotorcycleGetOutChecker& original) : engine::Behaviour(original) {}

  bool HasContacts();
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  std::vector<engine::Ref<engine::Collider>> _contacts;
};

class MotorcycleInteractionPoint final : public engine::Behaviour, public User::UsableCallbacks {
 public:
  MotorcycleInteractionPoint() = default;
  MotorcycleInteractionPoint(const MotorcycleInteractionPoint& original)
      : engine::Behaviour(original), proceedTimer_(original.proceedTimer_) {}

  void Using(AnimatorSyncContext& anim, bool isUse, User::UseID type) override;
  void CancelUsing(AnimatorSyncContext&, User::UseID) override { RaiseEndUse(); }
  std::string GetUsableID() const override { return {}; }
  float ProceedTimer() const override { return proceedTimer_; }
  void SetProceedTimer(float value) override { proceedTimer_ = value; }

 private:
  float proceedTimer_ = 0.0f;
};

class Motorcycle final : public engine::Behaviour, public IPlayerMotorcycle {
 public:
  static constexpr int64_t _getInTime = 3000;   // ms
  static constexpr int64_t _getOutTime = 3000;  // ms

  enum class RideState { Parked, Mounting, Riding, Stopping, Dismounting };

  const Lifetime& GetLifetime() const { return lifetime_; }
  Motorcycle() = default;
  Motorcycle(const Motorcycle& original);
  ~Motorcycle() override;

  engine::Ref<MotorcycleMover> _mover;
  engine::Ref<MotorcycleInteractionPoint> _bagInteractionPoint;
  engine::Ref<MotorcycleInteractionPoint> _driveInteractionPoint;
  engine::Ref<MotorcycleGetOutChecker> _checker;
  engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
  engine::Ref<engine::Transform> _drivePoint;
  engine::Ref<engine::Transform> _getOutPoint;
  float _speedValueForGetOut = 1.0f;  // squared speed

  engine::Signal<> OnGetInImmediately;
  engine::Signal<> OnGetInStart;
  engine::Signal<> OnGetInFinished;
  engine::Signal<> OnGetOutStart;

  void Initialize(WithIdItemHashName motorcycleID);
  void GetPlayerImmediately();
  void StartDrive();
  void ShowInventory();
  void OnMotorcycleGetOutButtonClick(const MotorcycleGetOutButtonClickEvent&);
  WithIdItemHashName MotorcycleId() const { return _motorcycleID; }
  PlayerController* Player() const;
  RideState State() const { return state_; }
  // Asked to seat the player at once, and the player not seated yet.
  bool IsSeatPending() const { return seatPending_; }

  // IPlayerMotorcycle: the spawn points' way in.
  void Init(std::int32_t motorcycleId) override { Initialize(WithIdItemHashName(motorcycleId)); }
  void SeatPlayerImmediately(engine::GameObject&) override { GetPlayerImmediately(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Routine { None, FindPlayer, GetIn, SeatAtOnce, GetOut };
  bool TryFindPlayer();
  void OnDie();
  void DisablePlayerInput();
  void EnablePlayerInput();
  void EnableMotorcycleInput();
  void DisableMotorcycleInput();
  void SetOnMotorcycle(bool value);
  void Dismount();
  void FinishRoutine();

  engine::Ref<PlayerController> _player;
  engine::Ref<engine::Transform> _playerParent;
  WithIdItemHashName _motorcycleID;
  RideState state_ = RideState::Parked;
  Routine routine_ = Routine::None;
  double waitedMs_ = 0;
  int framesWaited_ = 0;
  bool seatPending_ = false;  // the player is to be seated once found
  bool subscribed_ = false;
  std::function<void()> chainedBagUse_;
  std::function<void()> chainedDriveUse_;
  engine::Signal<>::Connection dieConnection_ = 0;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

class MotorcycleFuelUser final : public engine::Behaviour {
 public:
  MotorcycleFuelUser() = default;
  MotorcycleFuelUser(const MotorcycleFuelUser& original);

  engine::Ref<Motorcycle> _motorcycle;
  engine::Ref<MotorcycleMover> _mover;
  int32_t _fuelSpendValue = 1;
  float _fuelSpendTickTime = 2.0f;           // seconds of driving input per spend
  float _noFuelMoveForceMultiplier = 0.25f;  // the mover's multiplier without charge

  void SetMoveMultiplier(int32_t chargeValue);
  void SpendFuel();
  void SendNoFuelEvent();
  float SpendTimeCounter() const { return _fuelSpendTimeCounter; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float _fuelSpendTimeCounter = 0.0f;
  int32_t _lastChargeValue = 0;
  engine::Signal<>::Connection getIn_ = 0;
};

// The motorcycle's template under every PrefabName of the motorcycle settings (one for settings
// that share a name).
void InstallMotorcycleContent(engine::World& world, const Definitions& definitions);
void BuildMotorcycleTemplate(engine::GameObject& root);

}  // namespace cairn
