#pragma once
// What states, actions and decisions may read of a state's config. A config implements the
// capabilities it needs; a reader asks for the one it reads (dynamic_cast from IStateConfig)
// and never sees the concrete class. Every property is read-only.
//
// Where two capabilities of one config share a property name (the three DelayBefore, the two
// Range), or a config keeps a field of the property's own name (CooldownTime, IgnoreEvasion,
// Chance, EffectType, the obstacle check's mask and offset), the property is a plain call of a hook named after its capability, so
// that each answers on its own. Readers call the property; configs override the hook.
//
// Times are seconds of the NPC's AI clock, distances world units, angles degrees, speeds
// multiples of the NPC's base move speed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"

namespace cairn {

enum class ProjectileType : int32_t;
namespace EffectsController {
enum class EffectType : int32_t;
}  // namespace EffectsController

// The resource path of an additional mob's scene template; empty for none.
using AddMobTemplate = std::string;

// The data records a composed state is assembled from; each slot interface is a marker.
class IStateData {
 public:
  virtual ~IStateData() = default;
};
class ICastData : public IStateData {};
class IMoveData : public IStateData {};
class ICastAreaConfig : public IStateData {};
class IActionData : public IStateData {};
class IBuffsData : public IStateData {};
class IAttackModifyData : public IStateData {};
class IPatrolData : public IStateData {};
class IEffectData : public IStateData {};
class IMobEffectsData : public IStateData {};
class ICooldownData : public IStateData {};

// The marker every config carries; the capabilities extend it virtually so that one config
// object has one IStateConfig whatever it implements.
class IStateConfig {
 public:
  virtual ~IStateConfig() = default;
};

class IBaseStateConfig : public virtual IStateConfig {
 public:
  // A safe state leaves battle and walks; an unsafe one enters battle and runs.
  virtual bool IsSafe() const = 0;
};

class ITriggeredConfig : public virtual IStateConfig {
 public:
  // Animator trigger names for entering and leaving the state's action.
  virtual std::string TriggerIn() const = 0;
  virtual std::string TriggerOut() const = 0;
};

class IFlagConfig : public virtual IStateConfig {
 public:
  // Animator boolean set while the state holds.
  virtual std::string StateFlag() const = 0;
};

class IMovingConfig : public virtual IStateConfig {
 public:
  virtual float MoveSpeedMultiplier() const = 0;
};

class ITimeLimitedConfig : public virtual IStateConfig {
 public:
  // How long the state lasts; 0 or less: no limit.
  virtual float Limit() const = 0;
  // How much earlier than Limit the exit trigger fires.
  virtual float FinishOffset() const = 0;
};

class ICooldownTimedConfig : public virtual IStateConfig {
 public:
  // Seconds after the last cast before the state may be entered again.
  float CooldownTime() const { return CooldownTimedCooldownTime(); }
  // The first use also waits CooldownTime, counted from the start of the fight.
  virtual bool FromStart() const = 0;

 protected:
  virtual float CooldownTimedCooldownTime() const = 0;
};

class ICastableConfig : public virtual IStateConfig {
 public:
  // Casts allowed in the NPC's life; 0 or less: unlimited.
  virtual int32_t MaxCastTimes() const = 0;
  // Casts per cast cycle.
  virtual int32_t Amount() const = 0;
  // Wait from the cast start to the first cast.
  float DelayBefore() const { return CastableDelayBefore(); }
  // Wait between the casts of a cycle.
  virtual float DelayBetween() const = 0;
  // Wait from the last cast to the finish.
  virtual float DelayAfter() const = 0;

 protected:
  virtual float CastableDelayBefore() const = 0;
};

class IAreaConfig : public virtual IStateConfig {
 public:
  // Name of the ground indicator.
  virtual std::string EffectName() const = 0;
  virtual float Radius() const = 0;
  // Sector angle.
  virtual float Angle() const = 0;
  // Seconds the indicator takes to fill before the hit.
  float DelayBefore() const { return AreaDelayBefore(); }
  // The indicator is detached from the NPC and turned toward the target.
  virtual bool Unparent() const = 0;
  // The indicator is placed at the target point (with Unparent).
  virtual bool AtTarget() const = 0;

 protected:
  virtual float AreaDelayBefore() const = 0;
};

class IPlaneAreaConfig : public virtual IStateConfig {
 public:
  virtual std::string EffectName() const = 0;
  // Width and length of the rectangle.
  virtual engine::Vector2 Size() const = 0;
  // Fill time.
  float DelayBefore() const { return PlaneAreaDelayBefore(); }

 protected:
  virtual float PlaneAreaDelayBefore() const = 0;
};

class IAttackConfig : public virtual IStateConfig {
 public:
  bool IgnoreEvasion() const { return AttackIgnoreEvasion(); }
  virtual float PhysDamageMultiplier() const = 0;

 protected:
  virtual bool AttackIgnoreEvasion() const = 0;
};

class IProjectileLaunchingConfig : public virtual IStateConfig {
 public:
  virtual ProjectileType Type() const = 0;
  virtual float FlightSpeed() const = 0;
  // -1 for none.
  float Range() const { return ProjectileLaunchingRange(); }

 protected:
  virtual float ProjectileLaunchingRange() const = 0;
};

class IDistanceRangeConfig : public virtual IStateConfig {
 public:
  // x: minimum, y: maximum distance to the player.
  engine::Vector2 Range() const { return DistanceRangeRange(); }

 protected:
  virtual engine::Vector2 DistanceRangeRange() const = 0;
};

class IObstacleCheckingConfig : public virtual IStateConfig {
 public:
  // What counts as an obstacle.
  engine::LayerMask ObstacleCheckLayerMask() const { return ObstacleCheckingLayerMask(); }
  // Start of the test ray relative to the NPC.
  engine::Vector3 ObstacleCheckOffset() const { return ObstacleCheckingOffset(); }
  // Arch height of the tested path; 0 for a straight line.
  virtual float HeightOffset() const = 0;

 protected:
  virtual engine::LayerMask ObstacleCheckingLayerMask() const = 0;
  virtual engine::Vector3 ObstacleCheckingOffset() const = 0;
};

class ITargetOffsetConfig : public virtual IStateConfig {
 public:
  // Landing point distance beyond the player along the line from the NPC.
  virtual float Offset() const = 0;
};

class IFromPlayerConfig : public virtual IStateConfig {
 public:
  virtual float MinDistance() const = 0;
};

class IFreeMovingConfig : public virtual IStateConfig {
 public:
  // Seconds stuck after which the stuck decision holds.
  virtual float MaxStuckTime() const = 0;
  // Random position tries.
  virtual int32_t MaxTriesCount() const = 0;
  // How far to move.
  virtual float Distance() const = 0;
  // x: from angle, y: to angle.
  virtual engine::Vector2 AngleConstraints() const = 0;
};

class IChanceConfig : public virtual IStateConfig {
 public:
  // 0 to 1.
  float Chance() const { return ChanceChance(); }

 protected:
  virtual float ChanceChance() const = 0;
};

class IBuffsConfig : public virtual IStateConfig {
 public:
  // Temporary-effect ids.
  virtual std::vector<std::string> Effects() const = 0;
};

class IHPThresholdConfig : public virtual IStateConfig {
 public:
  // Fraction of full health at or below which the health decision holds.
  virtual float HPThreshold() const = 0;
};

class IPlayerLoosingConfig : public virtual IStateConfig {
 public:
  // Seconds the player may stay lost; 0 or less: never lost.
  virtual float LoosingTime() const = 0;
};

class IPlayerTrackerConfig : public virtual IStateConfig {
 public:
  // Follow the player's transform as movement target.
  virtual bool Track() const = 0;
};

class IDisablingConfig : public virtual IStateConfig {
 public:
  // Player distance beyond which the NPC's AI components are deactivated; 0 or less: never.
  virtual float DisableDistance() const = 0;
};

class IEffectShowConfig : public virtual IStateConfig {
 public:
  EffectsController::EffectType EffectType() const { return EffectShowEffectType(); }

 protected:
  virtual EffectsController::EffectType EffectShowEffectType() const = 0;
};

class IBaseSpawnConfig : public virtual IStateConfig {
 public:
  // Mob config id.
  virtual std::string Id() const = 0;
  virtual std::vector<AddMobTemplate> Prefabs() const = 0;
  // Copies to spawn.
  virtual int32_t Count() const = 0;
  // Radius around the player.
  virtual float Distance() const = 0;
};

class ICountableConfig : public virtual IStateConfig {
 public:
  virtual int32_t Count() const = 0;
};

class IComplexDataStateConfig : public virtual IStateConfig {
 public:
  // The data records of a composed state, a new list on every call, empty slots left out.
  virtual std::vector<std::shared_ptr<const IStateData>> AllData() const = 0;
};

}  // namespace cairn
