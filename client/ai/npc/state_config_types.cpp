/*
 * Fills NPC state configs and their data records from templates by registering, for each class, a
 * type tag and a function that reads its fields. Such a function gets the field reader and an
 * already constructed object, and hands over members by reference under fixed keys. Records go in
 * under the kind IStateData and configs under IStateConfig; a composed config then pulls its
 * records in through Object with the record kind, so both kinds belong in one registry. Field
 * groups that several classes have in common are read by small helpers, which the class-specific
 * functions call among their own fields.
 */
#include "client/ai/npc/state_config_types.h"

#include <array>
#include <cstddef>

#include "client/ai/npc/npc_template_registry.h"
#include "client/ai/npc/state_configs.h"
#include "client/ai/npc/state_data.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/character/effects/effects_controller.h"

namespace cairn {
namespace {

using F = TemplateFields;

// The order of the entries matters: the table goes to the same Enum call as the effect names,
// where entry i is the name of value i. Reordering it, or inserting a name in the middle, would
// pair names with other values, so a new projectile type needs its name at the position of its
// number.
constexpr std::array<const char*, 8> kProjectileTypeNames = {
    "ShamanMagic", "BomberBomb", "PoisonProjectile", "SpecialProjectile", "PlayerProjectile", "Arrow", "Remains", "NewArrow"};

// The table is built on the first call and then kept for the life of the program, so a span over
// it stays valid. It asks for the name of each value below kEffectTypeCount, which leaves no
// second list of effect names to maintain here.
const std::array<const char*, effects::kEffectTypeCount>& EffectTypeNames() {
  static const auto names = [] {
    std::array<const char*, effects::kEffectTypeCount> all{};
    // The cast relies on effect types being numbered from 0 without gaps: index 2 receives the
    // name of value 2. The array keeps the returned pointers, not copies of the text.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = effects::EffectTypeName(static_cast<EffectsController::EffectType>(i));
    return all;
  }();
  return names;
}

// Fixes one key for the effect, so configs and records that have one are written alike in a
// template.
void Effect(F& f, EffectsController::EffectType& value) { f.Enum("EffectType", value, std::span(EffectTypeNames())); }
void Projectile(F& f, ProjectileType& value) { f.Enum("ProjectileType", value, std::span(kProjectileTypeNames)); }

// Binds by member name alone, so config classes without a common base can share it. A class needs
// both fields, or the instantiation does not compile.
template <class C>
void Triggers(F& f, C& c) {
  f.Field("EnterActionTrigger", c.EnterActionTrigger);
  f.Field("ExitActionTrigger", c.ExitActionTrigger);
}

// Shared by the plane and jump attacks, again by member name; their two fields must keep these
// exact names.
template <class C>
void ObstacleCheck(F& f, C& c) {
  f.Field("ObstacleCheckLayerMask", c.ObstacleCheckLayerMask);
  f.Field("ObstacleCheckOffset", c.ObstacleCheckOffset);
}

// Reads what circle and plane areas have in common; their own functions add the shape afterwards,
// Radius and Angle or Size. A key added here becomes readable under both tags.
void CastArea(F& f, CastAreaConfig& r) {
  f.Field("EffectName", r.EffectName);
  f.Field("DelayBefore", r.DelayBefore);
  f.Field("Unparent", r.Unparent);
  f.Field("AtTarget", r.AtTarget);
  f.Field("Offset", r.Offset);
}

// Serves CastData directly and also the inherited part of MultipleCastData, so a change here
// reaches both tags.
void Cast(F& f, CastData& r) {
  f.Field("DelayBefore", r.DelayBefore);
  f.Field("DelayAfter", r.DelayAfter);
}

void Action(F& f, ActionData& r) {
  f.Field("TriggerIn", r.TriggerIn);
  f.Field("TriggerOut", r.TriggerOut);
}

void Buffs(F& f, BuffsData& r) {
  f.Field("Effects", r.Effects);
  f.Field("Chance", r.Chance);
}

void BaseFlag(F& f, BaseFlagStateConfig& c) { f.Field("InActionFlag", c.InActionFlag); }

// Records are registered under the general kind IStateData and not under the interface of the slot
// they fill, because the configs below look up their slots with that kind.
void RegisterRecords(NpcTemplateRegistry& r) {
  r.Register<IStateData, CastData>("CastData", Cast);
  r.Register<IStateData, MultipleCastData>("MultipleCastData", [](F& f, MultipleCastData& d) {
    Cast(f, d);
    f.Field("DelayBetween", d.DelayBetween);
    f.Field("Amount", d.Amount);
  });
  r.Register<IStateData, MoveData>("MoveData", [](F& f, MoveData& d) { f.Field("MoveSpeedMultiplier", d.MoveSpeedMultiplier); });
  r.Register<IStateData, CastCircleAreaConfig>("CastCircleAreaConfig", [](F& f, CastCircleAreaConfig& d) {
    CastArea(f, d);
    f.Field("Radius", d.Radius);
    f.Field("Angle", d.Angle);
  });
  r.Register<IStateData, CastPlaneAreaConfig>("CastPlaneAreaConfig", [](F& f, CastPlaneAreaConfig& d) {
    CastArea(f, d);
    f.Field("Size", d.Size);
  });
  r.Register<IStateData, ActionData>("ActionData", Action);
  // Also an ActionData, so it fits a slot that takes IActionData and adds PreTriggerIn to the two
  // inherited triggers.
  r.Register<IStateData, ExtendedTriggerActionData>("ExtendedTriggerActionData", [](F& f, ExtendedTriggerActionData& d) {
    Action(f, d);
    f.Field("PreTriggerIn", d.PreTriggerIn);
  });
  r.Register<IStateData, TimedTriggerActionData>("TimedTriggerActionData", [](F& f, TimedTriggerActionData& d) {
    Action(f, d);
    f.Field("Duration", d.Duration);
  });
  r.Register<IStateData, FlagData>("FlagData", [](F& f, FlagData& d) { f.Field("Flag", d.Flag); });
  r.Register<IStateData, BuffsData>("BuffsData", Buffs);
  // Reads the same keys as BuffsData, so in a template only the tag tells the two apart, and
  // afterwards only the object's type does.
  r.Register<IStateData, SelfBuffsData>("SelfBuffsData", [](F& f, SelfBuffsData& d) { Buffs(f, d); });
  r.Register<IStateData, PhysAttackModifyData>("PhysAttackModifyData", [](F& f, PhysAttackModifyData& d) {
    f.Field("DamageMultiplier", d.DamageMultiplier);
    f.Field("IgnoreEvasion", d.IgnoreEvasion);
  });
  r.Register<IStateData, PatrolData>("PatrolData", [](F& f, PatrolData& d) {
    f.Field("ResetPathOnExit", d.ResetPathOnExit);
    f.Field("StuckTimeToRenewTarget", d.StuckTimeToRenewTarget);
  });
  r.Register<IStateData, SimpleEffectData>("SimpleEffectData", [](F& f, SimpleEffectData& d) { Effect(f, d.EffectType); });
  r.Register<IStateData, EffectExtendedData>("EffectExtendedData", [](F& f, EffectExtendedData& d) {
    Effect(f, d.EffectType);
    f.Field("Offset", d.Offset);
    f.Field("Delay", d.Delay);
  });
  r.Register<IStateData, EnterEffectsData>("EnterEffectsData", [](F& f, EnterEffectsData& d) {
    f.Field("EffectsToStop", d.EffectsToStop);
    f.Field("EffectsToStart", d.EffectsToStart);
    f.Field("NeedToStopStartedEffects", d.NeedToStopStartedEffects);
  });
  r.Register<IStateData, CooldownData>("CooldownData", [](F& f, CooldownData& d) {
    f.Field("CooldownTime", d.CooldownTime);
    f.Field("FromStart", d.FromStart);
  });
}

void RegisterSimpleConfigs(NpcTemplateRegistry& r) {
  // There is nothing to read: the tag alone selects the class, whose one answer is constant.
  r.Register<IStateConfig, BaseStateConfig>("BaseStateConfig", [](F&, BaseStateConfig&) {});
  r.Register<IStateConfig, BaseActionStateConfig>("BaseActionStateConfig", Triggers<BaseActionStateConfig>);
  r.Register<IStateConfig, BaseFlagStateConfig>("BaseFlagStateConfig", BaseFlag);
  r.Register<IStateConfig, DeadStateConfig>("DeadStateConfig", [](F& f, DeadStateConfig& c) {
    BaseFlag(f, c);
    // The lookup uses the kind IStateData, but the slot can hold only an IMobEffectsData, so the
    // record a template names here has to implement that marker too.
    f.Object<IStateData>("Effects", c.Effects);
  });
  r.Register<IStateConfig, NotSafeActionStateConfig>("NotSafeActionStateConfig", Triggers<NotSafeActionStateConfig>);
  r.Register<IStateConfig, EffectActionStateConfig>("EffectActionStateConfig", [](F& f, EffectActionStateConfig& c) {
    Triggers(f, c);
    f.Field("WaitTimer", c.WaitTimer);
    Effect(f, c.EffectType);
  });
  r.Register<IStateConfig, IdleStateConfig>("IdleStateConfig", [](F& f, IdleStateConfig& c) {
    f.Field("LookAtPlayer", c.LookAtPlayer);
    f.Field("DistanceToDisable", c.DistanceToDisable);
    f.Field("WaitTimer", c.WaitTimer);
    f.Object<IStateData>("Effects", c.Effects);
  });
  r.Register<IStateConfig, TimedActionStateConfig>("TimedActionStateConfig", [](F& f, TimedActionStateConfig& c) {
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    Triggers(f, c);
    f.Field("WaitTimer", c.WaitTimer);
    f.Field("FinishOffsetTime", c.FinishOffsetTime);
  });
  r.Register<IStateConfig, AttackStateConfig>("AttackStateConfig", [](F& f, AttackStateConfig& c) {
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    f.Field("TimeToGoBack", c.TimeToGoBack);
    Triggers(f, c);
  });
  r.Register<IStateConfig, EvadeFromPlayerStateConfig>("EvadeFromPlayerStateConfig", [](F& f, EvadeFromPlayerStateConfig& c) {
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    f.Field("NeededPlayerDistance", c.NeededPlayerDistance);
    f.Field("MovingAngles", c.MovingAngles);
    f.Field("Chance", c.Chance);
    f.Field("EffectsIDs", c.EffectsIDs);
  });
}

void RegisterCastConfigs(NpcTemplateRegistry& r) {
  r.Register<IStateConfig, CastAreaAttackStateConfig>("CastAreaAttackStateConfig", [](F& f, CastAreaAttackStateConfig& c) {
    f.Field("CooldownTime", c.CooldownTime);
    f.Field("CooldownFromStart", c.CooldownFromStart);
    f.Field("DelayAfterCast", c.DelayAfterCast);
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    Triggers(f, c);
    f.Field("IgnoreEvasion", c.IgnoreEvasion);
    f.Field("CastEffectName", c.CastEffectName);
    f.Field("CastAreaRange", c.CastAreaRange);
    f.Field("CastAreaAngle", c.CastAreaAngle);
    f.Field("CastAreaDuration", c.CastAreaDuration);
  });
  // No cooldown keys are read, because this config answers the cooldown capability with constants.
  r.Register<IStateConfig, PlaneAreaAttackStateConfig>("PlaneAreaAttackStateConfig", [](F& f, PlaneAreaAttackStateConfig& c) {
    f.Field("DelayAfterCast", c.DelayAfterCast);
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    Triggers(f, c);
    f.Field("IgnoreEvasion", c.IgnoreEvasion);
    f.Field("DistanceRange", c.DistanceRange);
    f.Field("CastEffectName", c.CastEffectName);
    f.Field("CastAreaSize", c.CastAreaSize);
    f.Field("CastAreaDuration", c.CastAreaDuration);
    ObstacleCheck(f, c);
    Projectile(f, c.ProjectileType);
    f.Field("ProjectileFlightSpeed", c.ProjectileFlightSpeed);
  });
  r.Register<IStateConfig, JumpAreaAttackStateConfig>("JumpAreaAttackStateConfig", [](F& f, JumpAreaAttackStateConfig& c) {
    f.Field("DelayBeforeCast", c.DelayBeforeCast);
    f.Field("DelayAfterCast", c.DelayAfterCast);
    f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
    Triggers(f, c);
    f.Field("IgnoreEvasion", c.IgnoreEvasion);
    f.Field("PhysicalDamageMultiplier", c.PhysicalDamageMultiplier);
    f.Field("JumpSpeedCoeff", c.JumpSpeedCoeff);
    f.Field("JumpFinishOffsetTime", c.JumpFinishOffsetTime);
    f.Field("JumpTargetOffset", c.JumpTargetOffset);
    f.Field("DistanceRange", c.DistanceRange);
    f.Field("CastEffectName", c.CastEffectName);
    f.Field("CastAreaRange", c.CastAreaRange);
    f.Field("CastAreaAngle", c.CastAreaAngle);
    ObstacleCheck(f, c);
    f.Field("JumpHeightOffset", c.JumpHeightOffset);
  });
  r.Register<IStateConfig, MultipleThrowAttackStateConfig>(
      "MultipleThrowAttackStateConfig", [](F& f, MultipleThrowAttackStateConfig& c) {
        f.Field("CooldownTime", c.CooldownTime);
        f.Field("CooldownFromStart", c.CooldownFromStart);
        f.Field("DelayBetweenCast", c.DelayBetweenCast);
        f.Field("DelayAfterCast", c.DelayAfterCast);
        f.Field("MoveSpeedCoeff", c.MoveSpeedCoeff);
        Triggers(f, c);
        f.Field("IgnoreEvasion", c.IgnoreEvasion);
        Projectile(f, c.ProjectileType);
        f.Field("ThrowTimes", c.ThrowTimes);
        f.Field("ThrowingSpeed", c.ThrowingSpeed);
        f.Field("AttackRange", c.AttackRange);
      });
  r.Register<IStateConfig, TeleportSplitStateConfig>("TeleportSplitStateConfig", [](F& f, TeleportSplitStateConfig& c) {
    f.Field("StateLimit", c.StateLimit);
    f.Field("CooldownTime", c.CooldownTime);
    f.Field("CooldownFromStart", c.CooldownFromStart);
    // Read on its own and not through Triggers, since this config has no exit trigger field.
    f.Field("EnterActionTrigger", c.EnterActionTrigger);
    f.Field("DelayBeforeHiding", c.DelayBeforeHiding);
    f.Field("DelayBeforeShowing", c.DelayBeforeShowing);
    f.Field("DistanceToActivate", c.DistanceToActivate);
    Effect(f, c.EffectType);
    f.Field("MobToSpawn", c.MobToSpawn);
    // Two numbered keys take the place of a list; the config joins them in this order when asked
    // for its prefabs.
    f.Field("MobPrefab1", c.MobPrefab1);
    f.Field("MobPrefab2", c.MobPrefab2);
    f.Field("MobsCount", c.MobsCount);
    f.Field("DistanceToSpawn", c.DistanceToSpawn);
  });
}

// The leading underscore is part of the template key. When a member is renamed, its key string has
// to stay, or templates written with the old key no longer match.
void RegisterComposedConfigs(NpcTemplateRegistry& r) {
  r.Register<IStateConfig, PatrolStateConfig>("PatrolStateConfig", [](F& f, PatrolStateConfig& c) {
    f.Object<IStateData>("_patrolData", c._patrolData);
  });
  r.Register<IStateConfig, SimpleActionStateConfig>("SimpleActionStateConfig", [](F& f, SimpleActionStateConfig& c) {
    f.Field("_isSafe", c._isSafe);
    f.Object<IStateData>("_actionData", c._actionData);
    f.Object<IStateData>("_effectData", c._effectData);
    f.Object<IStateData>("_effectsData", c._effectsData);
  });
  // The order of these reads does not decide the order of AllData, which the config fixes by
  // itself.
  r.Register<IStateConfig, SpecialAttackStateConfig>("SpecialAttackStateConfig", [](F& f, SpecialAttackStateConfig& c) {
    // A slot accepts each record class that implements its interface: this one takes a
    // MultipleCastData as well as a CastData, since the former is also the latter.
    f.Object<IStateData>("_castData", c._castData);
    f.Object<IStateData>("_cooldownData", c._cooldownData);
    f.Object<IStateData>("_actionData", c._actionData);
    f.Object<IStateData>("_moveData", c._moveData);
    f.Object<IStateData>("_effectData", c._effectData);
    f.Object<IStateData>("_effectsData", c._effectsData);
    f.Object<IStateData>("_areaData", c._areaData);
    f.Object<IStateData>("_buffsData", c._buffsData);
    f.Object<IStateData>("_attackModData", c._attackModData);
  });
}

}  // namespace

// Call this before reading templates that use these tags. The four groups register disjoint tags,
// so their order among themselves carries no meaning; a class added to one of them needs a tag
// that is unique within its kind.
void RegisterStateConfigTypes(NpcTemplateRegistry& registry) {
  RegisterRecords(registry);
  RegisterSimpleConfigs(registry);
  RegisterCastConfigs(registry);
  RegisterComposedConfigs(registry);
}

}  // namespace cairn
