#pragma once
// Traps that levers switch on and off, and floor plates that act as levers when something
// steps on them. The logic keeps both as location objects: a plate's press is the lever command,
// whose SwitchLocationLeverEvent reaches every trap, which asks the logic (by command) whether
// that lever arms or disarms it. The one trap mechanism is the flame burst: timed bursts that
// damage, through the game's damage calculator, and debuff whatever stands in them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/world/objects/island_object.h"
#include "engine/physics/physics_types.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class IDamageable;
class IObjectSoundController;
class ITemporaryEffectHandler;
class LocationTrapDef;
class SharedLogicRandom;
struct SwitchLocationLeverEvent;
enum class InteractionTarget : int32_t;
namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine

class ITrapBehaviour {
 public:
  virtual ~ITrapBehaviour() = default;
  virtual void Initialize(const LocationTrapDef& config) = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
};

class LocationTrap final : public engine::Behaviour, public IIslandObject {
 public:
  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }

  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSwitchLever(const SwitchLocationLeverEvent& e);

  int32_t _objectId = 0;
  std::string _islandName;
  ITrapBehaviour* _trapBehaviour = nullptr;
  bool _subscribed = false;
  Lifetime _lifetime;
};

class FlameBurstTrapBehaviour final : public engine::Behaviour, public engine::PhysicsReceiver, public ITrapBehaviour {
 public:
  FlameBurstTrapBehaviour();
  FlameBurstTrapBehaviour(const FlameBurstTrapBehaviour& original);
  ~FlameBurstTrapBehaviour() override;

  void Initialize(const LocationTrapDef& config) override;
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const { return _isActivate; }
  const AttackInfo& Attack() const { return _attackInfo; }
  int32_t AttackMaxCount() const { return _attackMaxCount; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Set in the template.
  engine::Ref<engine::AudioSource> _locationSoundSource;
  float _soundFadeTime = 0.25f;
  std::vector<engine::Ref<engine::ParticleSystem>> _flameBursts;

 protected:
  void Awake() override;

 private:
  async::Task<void> Bursts(async::CancellationToken stop);
  void ActivateFlame();
  void DeactivateFlame();
  void FadeSound(float volume);
  void TryAttack();
  void TryAddBuff();
  bool Targets(InteractionTarget type) const;
  bool Qualifies(engine::Collider& other) const;

  DamageRandomObject _damageRandomObject;
  std::unique_ptr<SharedLogicRandom> _random;
  std::vector<IDamageable*> _damageTargets;
  std::vector<ITemporaryEffectHandler*> _effectTargets;
  std::vector<InteractionTarget> _targetTypes;
  engine::Routine _routine;
  AttackInfo _attackInfo;
  float _damageStageTime = 0, _saveStageTime = 0, _damageIntervalTime = 0, _activationDelay = 0;
  std::string _effectID;
  int32_t _attackMaxCount = 0;
  bool _isActivate = false;
};

class FloorButton final : public engine::Behaviour, public engine::PhysicsReceiver, public IIslandObject {
 public:
  // The object sound the plate plays as it is pressed.
  static constexpr int32_t kTriggerPlateActivate = 44;

  void Init(int32_t objectId, const std::string& islandName, const std::string& locationId, const std::string& configId,
            const std::string& overrideSpawnBehaviourId) override;
  engine::Vector3 Position() const override;
  bool IsAlive() const override;
  engine::GameObject& GetSceneObject() override { return GetGameObject(); }
  bool IsActivated() const { return _isActivate; }

  void OnTriggerEnter(engine::Collider& other) override;

  // Set in the template.
  engine::Ref<engine::GameObject> _floorButtonView;
  float _animationTime = 0.5f;
  float _animationMoveDeltaY = -0.225f;

 private:
  bool Qualifies(engine::Collider& other) const;
  void Pressed();

  bool _isActivate = false;
  int32_t _objectId = 0;
  std::string _islandName;
  std::vector<InteractionTarget> _targetTypes;
};

}  // namespace cairn
