#pragma once
// The plain components a character in a scene is assembled from, held by one scene component
// (MainCharacterController): a mover that drives the animator's locomotion parameters, head
// look-at and body yaw; an attacker that routes attack and use inputs to the equipped weapon or
// to the current target; an aimer that turns three aiming bones toward the aim point; a user
// that holds the object being used; a dier that turns the body into a ragdoll. An input
// component writes their inputs every frame; weapons implement Attacker::IAttackable and
// targets with a behaviour of their own Attacker::ITargetable.
//
// Timing: the controller runs the mover and then the attacker in its animator's
// inverse-kinematics pass (where look-at and limb goals may be set), and the aimer in the late
// update, after the animation has posed the bones.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/character/combat/damageable.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"

namespace cairn::engine {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace cairn::engine

namespace cairn {

class AnimatorSyncContext;
class EmptyWeapon;
class PlayerStats;

// Movement settings, shared with the bots (whose controller builds one from its
// configuration).
struct Move {
  // Responsiveness of the animator parameters and of turning: every float parameter is damped
  // over 1 / AnimSens seconds.
  float AnimSens = 7.0f;
  // Degrees beyond which a standing character starts a turn-in-place animation.
  float RotationLuft = 60.0f;
  float MoveSpeed = 2.0f;
};

class Mover {
 public:
  // Below this sum of absolute input axes the character counts as standing.
  static constexpr float kInputCheckSens = 0.05f;

  struct MovingInputParams {
    std::string Vert = "Vert";
    std::string Hor = "Hor";
    std::string State = "State";
    std::string IsRot = "isRot";
    std::string Rot = "Rot";
    std::string MoveSpeed = "MoveSpeed";
  };
  enum class AggroState : std::uint8_t { Safe = 0, Aggro = 1 };

  // The animator writes and the turn of the body.
  class Moving {
   public:
    Moving() = default;
    Moving(engine::Animator* anim, const Move& move, const MovingInputParams& params);
    void SetState(float state, float deltaTime);
    void Move(engine::Vector3 moveInput, engine::Vector3 targetPos, float deltaTime);
    // Turns the body toward the target: in place by animation past the threshold while
    // standing (isRot), else directly at sens per second of the remaining angle.
    void Rot(engine::Transform& body, engine::Vector3 target, bool isRot, float deltaTime);
    // A turn-in-place is running.
    bool IsRotation() const { return _isRotation; }

   private:
    MovingInputParams _inputParams;
    engine::Ref<engine::Animator> _anim;
    float _sens = 7.0f;
    float _luft = 60.0f;
    bool _isRotation = false;
  };

  void Init(engine::Transform& selfTrans, engine::Animator* anim, PlayerStats* charStats);
  void SetState(float state) { _state = state; }
  void SetInputs(engine::Vector3 moveInput, engine::Vector3 targetPos, bool isSimpleRot) {
    _moveInput = moveInput;
    _targetPos = targetPos;
    _isSimpleRot = isSimpleRot;
  }
  void SetInputs(engine::Vector3 moveInput, bool isSimpleRot) {
    _moveInput = moveInput;
    _isSimpleRot = isSimpleRot;
  }
  void SetAggroState(AggroState state);
  engine::Vector3 GetTargetPos() const { return _targetPos; }
  float GetState() const { return _state; }
  const Moving& GetMoving() const { return _moving; }
  void OnUpdate(float deltaTime);

  MovingInputParams _inputParams;
  // Written directly by a target that steers the character while it is attacked.
  bool _isSimpleRot = false;
  engine::Vector3 _moveInput;
  engine::Vector3 _targetPos;

 private:
  engine::Ref<engine::Transform> _selfTrans;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<PlayerStats> _charStats;
  Moving _moving;
  float _state = 0.0f;
};

class Attacker {
 public:
  enum class WeaponType : int { None = 0, Meele = 1, Distance = 2 };

  // A weapon's behaviour.
  class IAttackable {
   public:
    virtual ~IAttackable() = default;
    virtual void ChangeHandIK(engine::Animator& anim) = 0;
    virtual void SetState(Mover& mover) = 0;
    virtual WeaponType GetWeaponType() const = 0;
    virtual void Attacking(engine::Animator& anim, bool isAttack) = 0;
    virtual void Hit(engine::GameObject* damager, IDamageable* damageable) = 0;
    virtual void Using(engine::Animator& anim, bool isUse) = 0;
    virtual void HitUse(engine::Animator& anim, engine::GameObject* user) = 0;
  };
  // A target that takes over the attack animation.
  class ITargetable {
   public:
    virtual ~ITargetable() = default;
    virtual void Attacking(engine::Animator& anim, bool isAttack) = 0;
    virtual void StopAttacking(engine::Animator& anim) = 0;
  };

  Attacker();
  ~Attacker();
  Attacker(const Attacker&);
  Attacker& operator=(const Attacker&) = delete;

  void Init(engine::Animator* anim, Mover& mover);
  void SetInputs(bool isAttack, bool isUse) {
    _isAttack = isAttack;
    _isUse = isUse;
  }
  void SendEvent(engine::GameObject* attacker);
  void SendUseEvent(engine::GameObject* user);
  // Targets are scene components, held as handles.
  void SetNewTarget(ITargetable* target, IDamageable* damageable);
  void SetEmptyTarget() { SetNewTarget(nullptr, nullptr); }
  // owner: the scene component the weapon belongs to, when it has one; once that goes the
  // attacker falls back to its empty weapon rather than use a behaviour that is no more.
  void SetNewWeapon(IAttackable& weapon, const engine::EngineObject* owner = nullptr);
  IAttackable* GetWeapon();
  void SetEmptyWeapon();
  EmptyWeapon& GetEmptyWeapon() { return *_emptyWeapon; }
  ITargetable* GetTarget() const { return _target.Get(); }
  IDamageable* GetDamagable() const { return _damagable.Get(); }
  void OnUpdate();

 private:
  std::unique_ptr<EmptyWeapon> _emptyWeapon;
  engine::Ref<engine::Animator> _anim;
  Mover* _mover = nullptr;
  IAttackable* _weapon = nullptr;
  engine::Ref<engine::EngineObject> _weaponOwner;
  bool _weaponOwned = false;
  engine::Ref<ITargetable> _target;
  engine::Ref<IDamageable> _damagable;
  bool _isAttack = false;
  bool _isUse = false;
};

class Aimer {
 public:
  void Init(Mover& mover) { _charMover = &mover; }
  void OnUpdate(float deltaTime);
  engine::Transform* GetWeaponPoint() const { return _weaponAimingPoint.Get(); }
  void SetAimingPoints(engine::Transform* chest, engine::Transform* hand, engine::Transform* weapon) {
    _chestAimingPoint = chest;
    _handAimingPoint = hand;
    _weaponAimingPoint = weapon;
  }

  // Rate per second at which the bones follow the aim.
  float _aimingSpeed = 5.0f;

 private:
  engine::Ref<engine::Transform> _chestAimingPoint;
  engine::Ref<engine::Transform> _handAimingPoint;
  engine::Ref<engine::Transform> _weaponAimingPoint;
  Mover* _charMover = nullptr;
};

class User {
 public:
  enum class UseID : int { ChopAxe = 0, ChopPickAxe = 1, PickUp = 2, LongPickUp = 3, Dialogue = 4, Kick = 5 };

  // An object the player can use (world objects implement it).
  class IUsable {
   public:
    virtual ~IUsable() = default;
    // The use duration in seconds.
    virtual const std::function<void(float)>& OnStartUse() const = 0;
    virtual void SetOnStartUse(std::function<void(float)> callback) = 0;
    virtual const std::function<void()>& OnUse() const = 0;
    virtual void SetOnUse(std::function<void()> callback) = 0;
    virtual const std::function<void()>& OnEndUse() const = 0;
    virtual void SetOnEndUse(std::function<void()> callback) = 0;
    virtual void Using(AnimatorSyncContext& anim, bool isUse, UseID type) = 0;
    virtual void CancelUsing(AnimatorSyncContext& anim, UseID type) = 0;
    virtual std::string GetUsableID() const = 0;
    virtual float ProceedTimer() const = 0;
    virtual void SetProceedTimer(float value) = 0;
  };

  // The shared do-nothing handlers every usable's callbacks start as.
  static const std::function<void(float)>& NoStartUse() {
    static const std::function<void(float)> none = [](float) {};
    return none;
  }
  static const std::function<void()>& NoUse() {
    static const std::function<void()> none = [] {};
    return none;
  }

  // The callbacks of a usable, kept as they are given; each starts as the shared do-nothing
  // handler, so whoever subscribes adds to a chain that is never empty.
  class UsableCallbacks : public IUsable {
   public:
    const std::function<void(float)>& OnStartUse() const override { return onStartUse_; }
    void SetOnStartUse(std::function<void(float)> callback) override { onStartUse_ = std::move(callback); }
    const std::function<void()>& OnUse() const override { return onUse_; }
    void SetOnUse(std::function<void()> callback) override { onUse_ = std::move(callback); }
    const std::function<void()>& OnEndUse() const override { return onEndUse_; }
    void SetOnEndUse(std::function<void()> callback) override { onEndUse_ = std::move(callback); }

   protected:
    void RaiseStartUse(float duration) const {
      if (onStartUse_) onStartUse_(duration);
    }
    void RaiseUse() const {
      if (onUse_) onUse_();
    }
    void RaiseEndUse() const {
      if (onEndUse_) onEndUse_();
    }

    std::function<void(float)> onStartUse_ = NoStartUse();
    std::function<void()> onUse_ = NoUse();
    std::function<void()> onEndUse_ = NoUse();
  };

  // Adds a handler after the ones a usable's callback holds already.
  static void AddOnStartUse(IUsable& usable, std::function<void(float)> handler) {
    usable.SetOnStartUse([previous = usable.OnStartUse(), handler = std::move(handler)](float duration) {
      if (previous) previous(duration);
      handler(duration);
    });
  }
  static void AddOnUse(IUsable& usable, std::function<void()> handler) {
    usable.SetOnUse(Chained(usable.OnUse(), std::move(handler)));
  }
  static void AddOnEndUse(IUsable& usable, std::function<void()> handler) {
    usable.SetOnEndUse(Chained(usable.OnEndUse(), std::move(handler)));
  }
  static std::function<void()> Chained(std::function<void()> previous, std::function<void()> handler) {
    return [previous = std::move(previous), handler = std::move(handler)] {
      if (previous) previous();
      handler();
    };
  }

  void Init(engine::Animator* anim);
  void SetInputs(bool isUse) { _isUse = isUse; }
  void SetNewUsable(IUsable* usable) { _usable = usable; }
  void ClearUsable() { _usable.Reset(); }
  IUsable* GetUsable() const { return _usable.Get(); }
  bool IsUse() const { return _isUse; }
  void OnUpdate() {}
  void SendUseEventNoTool(engine::GameObject*) {}

  bool _isUse = false;

 private:
  engine::Ref<IUsable> _usable;
  engine::Ref<engine::Animator> _anim;
};

class Dier {
 public:
  // The animator trigger fired when the character is hit.
  std::string _impactInputParam = "isStoped";

  // Every ragdoll body is made kinematic: the animation drives the body until death.
  void Init(engine::Animator* anim, engine::CapsuleCollider* capsule, engine::NavMeshAgent* navAgent,
            const std::vector<engine::Rigidbody*>& rigidBodies);
  void Damaged();
  // Animator, capsule and agent off, the ragdoll's bodies left to physics.
  void Die();
  void DisableAllBones();
  void EnableAllBones();

 private:
  void SetBonesActive(bool active);

  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CapsuleCollider> _capsuleColl;
  engine::Ref<engine::NavMeshAgent> _navAgent;
  std::vector<engine::Ref<engine::Rigidbody>> _rigidBodyes;
};

// A short-lived effect left where something was hit.
struct ImpactEffect {
  engine::Ref<engine::GameObject> _effectPref;
  float _effectLifeTime = 5.0f;
  void ReleaseEffect(const engine::Transform& at) const;
};

}  // namespace cairn
