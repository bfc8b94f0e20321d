#pragma once
// The data records a composed NPC state is assembled from. Each record fills one slot of a
// composed config (its slot interface says which) and is served at run time by the processor
// the factory makes for its exact class; records of CastAreaConfig's family, SimpleEffectData
// and CooldownData have none of their own here (the cooldown decision reads CooldownData).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/state_config_capabilities.h"
#include "engine/math/vector.h"

namespace cairn {

// A list inside a polymorphic slot.
struct ListString {
  std::vector<std::string> List;
};
// Scene objects of the NPC, named by their path below the NPC's root object.
struct ListObjects {
  std::vector<std::string> List;
};

class CastData : public ICastData {
 public:
  float DelayBefore = 0;
  float DelayAfter = 0;
};

class MultipleCastData : public CastData {
 public:
  float DelayBetween = 0;
  int32_t Amount = 0;
};

class MoveData : public IMoveData {
 public:
  float MoveSpeedMultiplier = 0;
};

// The ground indicator's common part; only its two shapes fill a slot.
class CastAreaConfig {
 public:
  std::string EffectName;
  float DelayBefore = 0;
  bool Unparent = false;
  bool AtTarget = false;
  engine::Vector3 Offset;
};

class CastCircleAreaConfig : public CastAreaConfig, public ICastAreaConfig {
 public:
  float Radius = 0;
  float Angle = 0;
};

class CastPlaneAreaConfig : public CastAreaConfig, public ICastAreaConfig {
 public:
  engine::Vector2 Size;
};

class ActionData : public IActionData {
 public:
  std::string TriggerIn;
  std::string TriggerOut;
};

class ExtendedTriggerActionData : public ActionData {
 public:
  std::string PreTriggerIn;
};

class TimedTriggerActionData : public ActionData {
 public:
  float Duration = 0;
};

class FlagData : public IActionData {
 public:
  std::string Flag;
};

class BuffsData : public IBuffsData {
 public:
  ListString Effects;
  float Chance = 1;
};

class SelfBuffsData : public BuffsData {};

class PhysAttackModifyData : public IAttackModifyData {
 public:
  float DamageMultiplier = 0;
  bool IgnoreEvasion = false;
};

class PatrolData : public IPatrolData {
 public:
  bool ResetPathOnExit = false;
  // -1: never.
  float StuckTimeToRenewTarget = -1;
};

// Shows nothing by itself: only EffectExtendedData is served by a processor.
class SimpleEffectData : public IEffectData {
 public:
  EffectsController::EffectType EffectType{};
};

class EffectExtendedData : public IEffectData {
 public:
  EffectsController::EffectType EffectType{};
  // Local to the NPC.
  engine::Vector3 Offset;
  float Delay = 0;
};

class EnterEffectsData : public IMobEffectsData {
 public:
  ListObjects EffectsToStop;
  ListObjects EffectsToStart;
  bool NeedToStopStartedEffects = false;
};

class CooldownData : public ICooldownData {
 public:
  float CooldownTime = 0;
  bool FromStart = false;
};

}  // namespace cairn
