/*
 * Answers the capability interfaces from fields that a template reader fills beforehand. State
 * code holds an IStateConfig, casts it to the capability it needs and calls that; the override
 * returns a field, or a constant where this kind of state leaves no choice. Callers should go
 * through the capability, because on the concrete class a field may hide the method of the same
 * name and two capabilities may both offer it. The composed configs at the end work differently:
 * they hand out record objects through AllData, and the reader picks them by type.
 */
#pragma once
// The configs of the NPC states, one class per kind of state, each with its fields (in the
// order a template gives them, with the defaults a new config has) and the answers to the
// capabilities it implements. "Triggers" answer TriggerIn/TriggerOut from EnterActionTrigger
// and ExitActionTrigger, "speed" answers MoveSpeedMultiplier from MoveSpeedCoeff.
//
// Configs are read from an NPC's template and are not changed while the NPC lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/state_config_capabilities.h"
#include "client/ai/npc/state_data.h"
#include "engine/math/vector.h"
#include "engine/scene/layers.h"

namespace cairn {

// The follow state's, the empty attack state's and the any-state's.
class BaseStateConfig : public IBaseStateConfig {
 public:
  bool IsSafe() const override { return true; }
};

// Both capabilities inherit IStateConfig virtually, so the object contains it once. That keeps the
// conversion to IStateConfig unambiguous and lets a dynamic_cast reach either capability from it.
class BaseActionStateConfig : public IBaseStateConfig, public ITriggeredConfig {
 public:
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;

  bool IsSafe() const override { return true; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
};

class BaseFlagStateConfig : public IBaseStateConfig, public IFlagConfig {
 public:
  std::string InActionFlag;

  bool IsSafe() const override { return true; }
  std::string StateFlag() const override { return InActionFlag; }
};

// Flag and safety come from the base class. Effects is not answered by a capability, so reading it
// takes this class itself.
class DeadStateConfig : public BaseFlagStateConfig {
 public:
  std::shared_ptr<IMobEffectsData> Effects;
};

// The stun state's.
class NotSafeActionStateConfig : public IBaseStateConfig, public ITriggeredConfig {
 public:
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;

  // The one answer that differs from BaseActionStateConfig: a state with this config enters battle
  // and runs.
  bool IsSafe() const override { return false; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
};

class EffectActionStateConfig : public IBaseStateConfig, public ITriggeredConfig, public IEffectShowConfig {
 public:
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  // Seconds before the effect shows.
  float WaitTimer = 0;
  // On the concrete class this field hides the EffectType() method of IEffectShowConfig. Called
  // through the capability, the method reaches the hook below, which returns this field.
  EffectsController::EffectType EffectType{};

  bool IsSafe() const override { return true; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }

 protected:
  EffectsController::EffectType EffectShowEffectType() const override { return EffectType; }
};

class IdleStateConfig : public IBaseStateConfig,
                        public IPlayerTrackerConfig,
                        public IDisablingConfig,
                        public ITimeLimitedConfig {
 public:
  bool LookAtPlayer = false;
  // At 0 the NPC is never deactivated by distance; at 40 its AI components go off once the player
  // is more than 40 units away.
  float DistanceToDisable = 0;
  // A new config idles for 4 seconds. Setting 0 or less removes the time limit and does not make
  // the state end at once.
  float WaitTimer = 4;
  std::shared_ptr<IMobEffectsData> Effects;

  bool IsSafe() const override { return true; }
  bool Track() const override { return LookAtPlayer; }
  float DisableDistance() const override { return DistanceToDisable; }
  float Limit() const override { return WaitTimer; }
  // The class has no triggers, so there is no exit trigger to fire ahead of the limit.
  float FinishOffset() const override { return 0; }
};

// The rest state's.
class TimedActionStateConfig : public IBaseStateConfig,
                               public ITriggeredConfig,
                               public ITimeLimitedConfig,
                               public IMovingConfig {
 public:
  float MoveSpeedCoeff = 1;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  // The default of 0 means no limit, so the state does not end by time unless a template gives a
  // positive value.
  float WaitTimer = 0;
  float FinishOffsetTime = 0;

  // Although it is a rest, the state counts as unsafe, so the NPC is in battle while it pauses.
  bool IsSafe() const override { return false; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  float Limit() const override { return WaitTimer; }
  // Counted back from the limit: with WaitTimer 5 and FinishOffsetTime 1 the exit trigger fires at
  // 4 seconds and the state ends at 5. Keep it no larger than WaitTimer, or the moment falls
  // before the state begins.
  float FinishOffset() const override { return FinishOffsetTime; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }
};

// Holds both ways of judging the fight: how much health the NPC has left and how long the player
// has been out of reach. The health limit is constant, the time comes from the template.
class AttackStateConfig : public IBaseStateConfig,
                          public IHPThresholdConfig,
                          public IPlayerLoosingConfig,
                          public ITriggeredConfig,
                          public IMovingConfig {
 public:
  float MoveSpeedCoeff = 1;
  // Seconds the player may stay lost. A value of 0 or less switches this off, so the player never
  // counts as lost.
  float TimeToGoBack = 10;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;

  bool IsSafe() const override { return false; }
  // Just below full health, so nearly any damage satisfies the health decision: of 100 health, 98
  // holds and 99.5 does not yet.
  float HPThreshold() const override { return 0.99f; }
  float LoosingTime() const override { return TimeToGoBack; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }
};

// Describes a free move away from the player, with a chance and a list of temporary effects beside
// it. The stuck time and the number of position tries are constants, so a template cannot tune
// them.
class EvadeFromPlayerStateConfig : public IBaseStateConfig,
                                   public IFromPlayerConfig,
                                   public IFreeMovingConfig,
                                   public IMovingConfig,
                                   public IChanceConfig,
                                   public IBuffsConfig {
 public:
  float MoveSpeedCoeff = 1;
  // Feeds two capabilities at once: the distance wanted from the player and the length of the
  // move. With the default both are 5, and changing the field for one purpose changes the other as
  // well.
  float NeededPlayerDistance = 5;
  // x is the angle to start from and y the angle to end at, in degrees.
  engine::Vector2 MovingAngles;
  // A fraction, so a quarter is 0.25 and not 25. The field hides IChanceConfig's Chance() on this
  // class; through the capability the hook below returns it.
  float Chance = 0;
  // Comma-separated temporary-effect ids.
  std::string EffectsIDs;

  bool IsSafe() const override { return false; }
  float MinDistance() const override { return NeededPlayerDistance; }
  float Distance() const override { return NeededPlayerDistance; }
  float MaxStuckTime() const override { return 3; }
  int32_t MaxTriesCount() const override { return 5; }
  engine::Vector2 AngleConstraints() const override { return MovingAngles; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }
  // Every space dropped, then split at every comma, empty pieces kept.
  std::vector<std::string> Effects() const override;

 protected:
  float ChanceChance() const override { return Chance; }
};

// The four cast-style configs answer IsSafe false, triggers, speed and IgnoreEvasion from
// their field.

class CastAreaAttackStateConfig : public IBaseStateConfig,
                                  public ICooldownTimedConfig,
                                  public ITriggeredConfig,
                                  public IAreaConfig,
                                  public ICastableConfig,
                                  public IAttackConfig,
                                  public IMovingConfig {
 public:
  // Has the same name as the method of ICooldownTimedConfig and hides it on this class. The
  // capability's method calls the hook below, so the two names do not collide for readers.
  float CooldownTime = 0;
  bool CooldownFromStart = false;
  float DelayAfterCast = 0;
  float MoveSpeedCoeff = 1;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  bool IgnoreEvasion = false;
  std::string CastEffectName;
  float CastAreaRange = 0;
  float CastAreaAngle = 0;
  // The wait before the hit lies in the indicator, not in the cast. With a value of 2, DelayBefore
  // asked through IAreaConfig gives 2, while the same call through ICastableConfig gives 0.
  float CastAreaDuration = 0;

  bool IsSafe() const override { return false; }
  bool FromStart() const override { return CooldownFromStart; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  std::string EffectName() const override { return CastEffectName; }
  float Radius() const override { return CastAreaRange; }
  float Angle() const override { return CastAreaAngle; }
  // The indicator stays attached to the NPC. Placement at the target applies to a detached
  // indicator, so AtTarget is false along with it.
  bool Unparent() const override { return false; }
  bool AtTarget() const override { return false; }
  // Negative means unlimited casts over the NPC's life; only the cooldown spaces them out.
  int32_t MaxCastTimes() const override { return -1; }
  int32_t Amount() const override { return 1; }
  // A cycle has a single cast, so there is no second one to wait for. If Amount ever grows beyond
  // 1, this needs a real time.
  float DelayBetween() const override { return -1; }
  float DelayAfter() const override { return DelayAfterCast; }
  float PhysDamageMultiplier() const override { return 1; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }

 protected:
  float CooldownTimedCooldownTime() const override { return CooldownTime; }
  float AreaDelayBefore() const override { return CastAreaDuration; }
  float CastableDelayBefore() const override { return 0; }
  bool AttackIgnoreEvasion() const override { return IgnoreEvasion; }
};

// Two pairs of capabilities share a name here. Range through IDistanceRangeConfig is the allowed
// distance to the player, through IProjectileLaunchingConfig it is a single number; DelayBefore
// exists for the plane area and for the cast. Calling either on this class directly is ambiguous
// and does not compile, so convert to the capability first.
class PlaneAreaAttackStateConfig : public IBaseStateConfig,
                                   public ICooldownTimedConfig,
                                   public ITriggeredConfig,
                                   public IPlaneAreaConfig,
                                   public ICastableConfig,
                                   public IDistanceRangeConfig,
                                   public IProjectileLaunchingConfig,
                                   public IObstacleCheckingConfig,
                                   public IAttackConfig,
                                   public IMovingConfig {
 public:
  float DelayAfterCast = 0;
  float MoveSpeedCoeff = 1;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  bool IgnoreEvasion = false;
  engine::Vector2 DistanceRange;
  std::string CastEffectName;
  engine::Vector2 CastAreaSize;
  float CastAreaDuration = 0;
  // By default objects on every layer count as obstacles; a template narrows the mask to the
  // layers that should block the attack.
  engine::LayerMask ObstacleCheckLayerMask = engine::LayerMask::Everything();
  // The test ray starts 3 units along y from the NPC's position and not at the position itself.
  engine::Vector3 ObstacleCheckOffset{0, 3, 0};
  // The type is written with its namespace because the member takes the same name, and inside this
  // class the bare name then means the field.
  cairn::ProjectileType ProjectileType{};
  float ProjectileFlightSpeed = 0;

  bool IsSafe() const override { return false; }
  bool FromStart() const override { return false; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  std::string EffectName() const override { return CastEffectName; }
  engine::Vector2 Size() const override { return CastAreaSize; }
  int32_t MaxCastTimes() const override { return -1; }
  int32_t Amount() const override { return 1; }
  float DelayBetween() const override { return -1; }
  float DelayAfter() const override { return DelayAfterCast; }
  cairn::ProjectileType Type() const override { return ProjectileType; }
  float FlightSpeed() const override { return ProjectileFlightSpeed; }
  // The obstacle test follows a straight line, unlike the jump attack, whose path can be arched.
  float HeightOffset() const override { return 0; }
  float PhysDamageMultiplier() const override { return 1; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }

 protected:
  // The capability is present with a cooldown of 0, so code that asks for it gets a valid answer
  // and no waiting time.
  float CooldownTimedCooldownTime() const override { return 0; }
  float PlaneAreaDelayBefore() const override { return CastAreaDuration; }
  float CastableDelayBefore() const override { return 0; }
  engine::Vector2 DistanceRangeRange() const override { return DistanceRange; }
  // The projectile has no range of its own; the distance to the player is limited by DistanceRange
  // instead.
  float ProjectileLaunchingRange() const override { return -1; }
  engine::LayerMask ObstacleCheckingLayerMask() const override { return ObstacleCheckLayerMask; }
  engine::Vector3 ObstacleCheckingOffset() const override { return ObstacleCheckOffset; }
  bool AttackIgnoreEvasion() const override { return IgnoreEvasion; }
};

// Leaps to a point computed from the player's position and hits an area there. It draws on the
// most capabilities of the cast-style configs: the distance range and obstacle check bear on
// whether the jump is possible, the target offset on where it ends, and the area on what is hit.
class JumpAreaAttackStateConfig : public IBaseStateConfig,
                                  public ICooldownTimedConfig,
                                  public ITriggeredConfig,
                                  public IAreaConfig,
                                  public ICastableConfig,
                                  public IAttackConfig,
                                  public IMovingConfig,
                                  public IDistanceRangeConfig,
                                  public IObstacleCheckingConfig,
                                  public ITargetOffsetConfig {
 public:
  // Here the wait lies in the cast, the reverse of the two area attacks above. With a value of 1,
  // ICastableConfig's DelayBefore gives 1 and IAreaConfig's gives 0, so the indicator takes no
  // time to fill.
  float DelayBeforeCast = 0;
  float DelayAfterCast = 0;
  float MoveSpeedCoeff = 1;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  bool IgnoreEvasion = false;
  // Starts at 0, while the other cast-style configs answer a constant 1. A jump meant to deal
  // normal physical damage therefore has to state 1 in its template.
  float PhysicalDamageMultiplier = 0;
  // Speed multiplier during the jump.
  float JumpSpeedCoeff = 0;
  // How long before landing the exit trigger fires.
  float JumpFinishOffsetTime = 0;
  // Landing offset along the direction to the player.
  float JumpTargetOffset = 0;
  engine::Vector2 DistanceRange;
  std::string CastEffectName;
  float CastAreaRange = 0;
  float CastAreaAngle = 0;
  engine::LayerMask ObstacleCheckLayerMask = engine::LayerMask::Everything();
  engine::Vector3 ObstacleCheckOffset{0, 3, 0};
  // 0 tests a straight path; a larger value raises the arch, so that the check matches a jump over
  // low obstacles.
  float JumpHeightOffset = 0;

  bool IsSafe() const override { return false; }
  bool FromStart() const override { return false; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  std::string EffectName() const override { return CastEffectName; }
  float Radius() const override { return CastAreaRange; }
  float Angle() const override { return CastAreaAngle; }
  // Detached and placed at the target point, because the hit belongs where the NPC lands and not
  // where it takes off.
  bool Unparent() const override { return true; }
  bool AtTarget() const override { return true; }
  int32_t MaxCastTimes() const override { return -1; }
  int32_t Amount() const override { return 1; }
  float DelayBetween() const override { return -1; }
  float DelayAfter() const override { return DelayAfterCast; }
  float PhysDamageMultiplier() const override { return PhysicalDamageMultiplier; }
  // Covers the state's ordinary movement only; the speed of the jump itself is the separate
  // JumpSpeedCoeff.
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }
  float HeightOffset() const override { return JumpHeightOffset; }
  // Measured beyond the player: with the player 10 units away and an offset of 2, the landing
  // point is 12 units from the NPC. A value of 0 lands on the player's position.
  float Offset() const override { return JumpTargetOffset; }

 protected:
  float CooldownTimedCooldownTime() const override { return 0; }
  float AreaDelayBefore() const override { return 0; }
  float CastableDelayBefore() const override { return DelayBeforeCast; }
  engine::Vector2 DistanceRangeRange() const override { return DistanceRange; }
  engine::LayerMask ObstacleCheckingLayerMask() const override { return ObstacleCheckLayerMask; }
  engine::Vector3 ObstacleCheckingOffset() const override { return ObstacleCheckOffset; }
  bool AttackIgnoreEvasion() const override { return IgnoreEvasion; }
};

class MultipleThrowAttackStateConfig : public IBaseStateConfig,
                                       public ICastableConfig,
                                       public ICooldownTimedConfig,
                                       public ITriggeredConfig,
                                       public IProjectileLaunchingConfig,
                                       public IAttackConfig,
                                       public IMovingConfig {
 public:
  float CooldownTime = 0;
  bool CooldownFromStart = false;
  // Applies between throws only, not before the first or after the last. With ThrowTimes 3, a
  // value of 0.5 here and DelayAfterCast 1, throws come at 0, 0.5 and 1 seconds and the cycle
  // finishes at 2.
  float DelayBetweenCast = 0;
  float DelayAfterCast = 0;
  float MoveSpeedCoeff = 1;
  std::string EnterActionTrigger;
  std::string ExitActionTrigger;
  bool IgnoreEvasion = false;
  cairn::ProjectileType ProjectileType{};
  // Becomes the number of casts per cycle and starts at 0, so a template has to give the number of
  // throws.
  int32_t ThrowTimes = 0;
  float ThrowingSpeed = 0;
  // The default of 0 is a range of zero, not the absence of one; the value for none is -1.
  float AttackRange = 0;

  bool IsSafe() const override { return false; }
  bool FromStart() const override { return CooldownFromStart; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  std::string TriggerOut() const override { return ExitActionTrigger; }
  int32_t MaxCastTimes() const override { return -1; }
  int32_t Amount() const override { return ThrowTimes; }
  float DelayBetween() const override { return DelayBetweenCast; }
  float DelayAfter() const override { return DelayAfterCast; }
  cairn::ProjectileType Type() const override { return ProjectileType; }
  float FlightSpeed() const override { return ThrowingSpeed; }
  float PhysDamageMultiplier() const override { return 1; }
  float MoveSpeedMultiplier() const override { return MoveSpeedCoeff; }

 protected:
  float CooldownTimedCooldownTime() const override { return CooldownTime; }
  float CastableDelayBefore() const override { return 0; }
  float ProjectileLaunchingRange() const override { return AttackRange; }
  bool AttackIgnoreEvasion() const override { return IgnoreEvasion; }
};

// Describes a cast in which the NPC hides, shows again and has other mobs spawned. The cast timing
// is reused for it: the wait before the cast runs up to the hiding and the wait after it up to the
// reappearance.
class TeleportSplitStateConfig : public IBaseStateConfig,
                                 public ICastableConfig,
                                 public ICooldownTimedConfig,
                                 public ITriggeredConfig,
                                 public IFromPlayerConfig,
                                 public IEffectShowConfig,
                                 public IBaseSpawnConfig {
 public:
  // 0 or less: no limit.
  int32_t StateLimit = 0;
  float CooldownTime = 0;
  bool CooldownFromStart = false;
  std::string EnterActionTrigger;
  // With 0.5 here and DelayBeforeShowing 2, the cast happens 0.5 seconds after its start and the
  // finish follows 2 seconds later, 2.5 in all.
  float DelayBeforeHiding = 0;
  float DelayBeforeShowing = 0;
  float DistanceToActivate = 0;
  EffectsController::EffectType EffectType{};
  // Mob config id.
  std::string MobToSpawn;
  // An empty path stands for no template. Prefabs still returns it in its place, so users of that
  // list have to expect empty entries.
  AddMobTemplate MobPrefab1;
  AddMobTemplate MobPrefab2;
  int32_t MobsCount = 0;
  float DistanceToSpawn = 0;

  bool IsSafe() const override { return false; }
  std::string TriggerIn() const override { return EnterActionTrigger; }
  // There is no exit trigger field, so callers get an empty name and have to cope with it.
  std::string TriggerOut() const override { return {}; }
  bool FromStart() const override { return CooldownFromStart; }
  int32_t Amount() const override { return 1; }
  float DelayBetween() const override { return 0; }
  float DelayAfter() const override { return DelayBeforeShowing; }
  // Caps the casts over the NPC's whole life, not per fight: with StateLimit 2 there is no third
  // split.
  int32_t MaxCastTimes() const override { return StateLimit; }
  float MinDistance() const override { return DistanceToActivate; }
  std::string Id() const override { return MobToSpawn; }
  // Always both, either may be empty.
  std::vector<AddMobTemplate> Prefabs() const override { return {MobPrefab1, MobPrefab2}; }
  int32_t Count() const override { return MobsCount; }
  // Radius around the player for the spawned mobs, separate from DistanceToActivate, which
  // MinDistance returns.
  float Distance() const override { return DistanceToSpawn; }

 protected:
  float CastableDelayBefore() const override { return DelayBeforeHiding; }
  float CooldownTimedCooldownTime() const override { return CooldownTime; }
  EffectsController::EffectType EffectShowEffectType() const override { return EffectType; }
};

// Composed configs keep their records in slots of the slot's interface, each filled with its
// default record when the config is made (a template may replace or empty it). AllData lists
// the filled slots in a fixed order.

class PatrolStateConfig : public IBaseStateConfig, public IComplexDataStateConfig {
 public:
  // The initializer runs for each new config, so two configs never start out with the same record.
  // Copying a config, however, copies the pointer, and both then share it.
  std::shared_ptr<IPatrolData> _patrolData = std::make_shared<PatrolData>();

  bool IsSafe() const override { return true; }
  std::vector<std::shared_ptr<const IStateData>> AllData() const override;
};

// The only config here whose safety comes from data; the others answer with a constant.
class SimpleActionStateConfig : public IBaseStateConfig, public IComplexDataStateConfig {
 public:
  bool _isSafe = false;
  std::shared_ptr<IActionData> _actionData = std::make_shared<ActionData>();
  // Starts as the extended record, with an offset and a delay, whereas SpecialAttackStateConfig
  // starts its effect slot with the simple one. Readers should test for the record type they find.
  std::shared_ptr<IEffectData> _effectData = std::make_shared<EffectExtendedData>();
  std::shared_ptr<IMobEffectsData> _effectsData = std::make_shared<EnterEffectsData>();

  bool IsSafe() const override { return _isSafe; }
  std::vector<std::shared_ptr<const IStateData>> AllData() const override;
};

// Built entirely from records: it implements neither ICastableConfig nor the other attack
// capabilities, so a dynamic_cast to one of those gives null. Readers ask for
// IComplexDataStateConfig and look through AllData, where a slot the template emptied is simply
// absent.
class SpecialAttackStateConfig : public IBaseStateConfig, public IComplexDataStateConfig {
 public:
  // The static type is only a marker without data, so the values are reached by casting to the
  // concrete record. A MultipleCastData also fits and brings the count and spacing of several
  // casts.
  std::shared_ptr<ICastData> _castData = std::make_shared<CastData>();
  std::shared_ptr<ICooldownData> _cooldownData = std::make_shared<CooldownData>();
  std::shared_ptr<IActionData> _actionData = std::make_shared<ActionData>();
  std::shared_ptr<IMoveData> _moveData = std::make_shared<MoveData>();
  std::shared_ptr<IEffectData> _effectData = std::make_shared<SimpleEffectData>();
  std::shared_ptr<IMobEffectsData> _effectsData = std::make_shared<EnterEffectsData>();
  // Begins as a circle; the slot's type leaves the shape open, so code that uses it must check
  // which area record it holds.
  std::shared_ptr<ICastAreaConfig> _areaData = std::make_shared<CastCircleAreaConfig>();
  std::shared_ptr<IBuffsData> _buffsData = std::make_shared<BuffsData>();
  std::shared_ptr<IAttackModifyData> _attackModData = std::make_shared<PhysAttackModifyData>();

  bool IsSafe() const override { return false; }
  // Cast, action, move, area, buffs, attack-modify, effect, cooldown, effects.
  std::vector<std::shared_ptr<const IStateData>> AllData() const override;
};

}  // namespace cairn
