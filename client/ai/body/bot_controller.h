#pragma once
// An enemy's body: BotController turns the enemy's definition into hit points, armour, senses
// and an attack weapon, takes the hits (the player's and the buff ticks'), shows blood, pushes
// the events health bars, combat texts and sounds react to, and reports its death to its world
// object (OnDie) and to its AI (IBot). It decides nothing itself.
//
//   BotController& body = object.AddComponent<BotController>();   // before the effect handler
//   object.AddComponent<BotTemporaryEffectHandler>();
//   body.Setup("crab", "");   // throws DefinitionNotFoundError for an unknown id: stays inert
//   body.OnDie = [](const std::optional<std::string>& source, ItemType type) { ... };
//
// The melee attacker and the mover, the dismemberable part and the object's sounds are reached
// through the small interfaces of bot_body_hooks.h, found on the object. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_body_hooks.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/pet_controller.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/events/player_controller_events.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/items/equipment_defs.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/armor_info.h"

namespace cairn {

class AimingTarget;
class CharacterVisibility;
class CombatIndicateShowerTarget;

enum class BloodType : int32_t { Normal = 0, Insectoid = 1, None = 2 };

// The enemy definition as the AI reads its stats.
class EnemyBotStats final : public IBotStats {
 public:
  explicit EnemyBotStats(const EnemyConfig* config) : config_(config) {}
  int32_t Level() const override { return config_->Lvl; }
  float PhysDamage() const override { return config_->PhysD; }
  float CriticalChance() const override { return config_->CritChance; }
  float CriticalMultiplier() const override { return config_->CritMult; }
  float AttacksPerSecond() const override { return config_->ApS; }
  float MoveSpeedValue() const override { return config_->MoveSpeed; }
  float RangeValue() const override { return config_->Range; }

 private:
  const EnemyConfig* config_;
};

class BotController final : public engine::Behaviour,
                            public IDamageable,
                            public IBotController,
                            public IBuffedBot,
                            public IHealthBarBot,
                            public IDamageReceiver {
 public:
  using EffectType = EffectsController::EffectType;

  BotController() = default;
  BotController(const BotController& original);

  // Raised with the total of every hit taken while alive (a miss with its 0).
  std::function<void(float)> OnReceiveDamage;
  // Raised once, at death, with the killing hit's source and item type.
  std::function<void(const std::optional<std::string>&, ItemType)> OnDie;

  // Template values.
  ItemType _weaponType = ItemType::None;
  BloodType _bloodType = BloodType::Normal;
  // Per effect type, where that effect spawns instead of the body's origin: the VfxPointOverride
  // points of the children, collected when the body starts.
  std::map<EffectType, engine::Ref<engine::Transform>> _effectTypeOverrides;

  // Throws the definitions' DefinitionNotFoundError for an unknown id, states variant or spawn
  // behaviour id; the body then stays not set up.
  void Setup(const std::string& id, const std::string& overrideSpawnBehaviourId);
  bool IsSetUp() const { return _setuped; }
  void SetDeadState(bool fromStart);
  void SetStun(bool inStun) override;
  void ForceDeath();
  // One hit of resolved damage; false when dead or a miss. The attacker is not used.
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override;
  // Bodies are hit only with resolved damage: logs an error.
  bool Damage(const AttackInfo& attack, engine::Transform* attacker);
  ArmorInfo GetArmorInfo() override;

  // IBotController
  bool IsDead() const override { return _isDead; }
  bool IsDeadFromStart() const override { return _isDeadFromStart; }
  bool InStun() const override { return _inStun; }
  std::optional<float> DisableDistance() const override;
  std::optional<float> PatrolDistance() const override;
  engine::Transform& Transform() const override { return GetTransform(); }
  const IBotStats* BotStats() const override { return _stats ? &*_stats : nullptr; }
  float GetMoveSpeed() const override;
  // Health over maximum health; 0 for a body whose maximum is 0 (an enemy defined without
  // health), never NaN, so every reader of the fraction sees it as spent.
  float GetHealthRate() const override { return HealthShare(1.0f); }
  // The same in percent.
  float GetHealthPercent() const { return HealthShare(100.0f); }
  bool IsInHearZone(engine::Vector3 target) const override;
  bool IsInVision(engine::Vector3 target) const override;
  std::string GetNameKey() const override;
  AttackInfo GetAttackInfo() const override;

  float MaxHealth() const override { return _maxHealth; }
  float Heath() const override { return _health; }
  const std::string& GetEnemyID() const { return _botId; }
  // IHealthBarBot and IDamageReceiver: the listener joins OnReceiveDamage after whatever is there.
  std::string EnemyId() const override { return _botId; }
  void ListenToDamage(std::function<void(float)> listener) override;
  const EnemyConfig* GetEnemyConfig() const { return _enemyConfig; }
  const Weapon& AttackWeapon() const { return _weapon; }
  AimingTarget* GetAimingTarget() const;
  float HearingRadius() const { return _hearingRadius; }
  void OverrideHearingRadius(float aggroDist) { _hearingRadius = aggroDist; }
  // The player's senses, looked up afresh on every call: without a player nothing is sensed
  // and the distance is the largest float.
  float GetPlayerDist() const;
  bool IsPlayerInRange() const;
  bool IsPlayerHearing() const;
  bool IsPlayerVisible() const;
  bool IsPlayerVisibleOrHearing() const { return IsPlayerVisible() || IsPlayerHearing(); }
  // A player is there and not dead.
  bool IsPlayerAlive() const;
  float GetStatValue(Stats stat) const;
  // Every stat GetStatValue answers, read afresh.
  const std::map<Stats, float>& GetStatsValues();
  float GetInhHealth() const { return GetHealthRate(); }
  // The debuff the enemy's plain melee hits may carry, and its chance.
  std::string GetSimpleAttackEffect() const;
  float GetSimpleAttackEffectChance() const;
  static EffectType GetBloodEffectType(BloodType type);
  static EffectType GetCritialHitEffectType(BloodType type);
  // Hides or shows the model through the object's CharacterVisibility, when it has one.
  void SetVisible(bool isVisible);
  // Another living enemy's aiming target within radius (inclusive).
  bool AnyOtherBotInRadius(float radius) const;

  // Animation hooks of the enemy's clips.
  void SendEvent();
  void AnimationEffect_Sound(const std::string& soundType);

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowDamageEffect(const cairn::Damage& damage, float total);
  void Die(const cairn::Damage& damage);
  bool RollSlice();
  void PushSpawnEffect(EffectType type, engine::Vector3 fallback, engine::Vector3 rotation);
  void PlaySound(int32_t soundType);
  BotTemporaryEffectHandler* EffectHandler() const;
  // The body expects a handler on every enemy; without one it answers without bonuses and
  // says so once.
  void NoteMissingHandler() const;

  std::string _botId;
  const MobSpawnBehaviorVariants* _spawnBehaviourVariant = nullptr;
  engine::Ref<IBot> _ai;
  const EnemyConfig* _enemyConfig = nullptr;
  std::optional<EnemyBotStats> _stats;
  Weapon _weapon;
  float HealthShare(float scale) const { return _maxHealth > 0.0f ? _health * scale / _maxHealth : 0.0f; }

  float _maxHealth = 100.0f;
  float _health = 100.0f;
  float _hearingRadius = 0.0f;
  bool _isDead = false;
  bool _isDeadFromStart = false;
  bool _inStun = false;
  engine::Ref<BotTemporaryEffectHandler> _temporaryEffectsHandler;
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<IObjectSoundController> _soundController;
  engine::Ref<CombatIndicateShowerTarget> _combatIndicateShowerTarget;
  engine::Ref<IDismemberedElement> _dissembledElements;
  engine::Ref<CharacterVisibility> _visibility;
  std::map<Stats, float> _statsCache;
  engine::Ref<IBotAttacker> _attacker;
  engine::Ref<IBotMover> _mover;
  int _sliceFramesLeft = 0;  // the slicing routine's frames still to wait
  mutable bool _missingHandlerNoted = false;
  bool _setuped = false;
};

}  // namespace cairn
