#pragma once
// The states of the hand-written bot machine and their per-kind settings. BotAllStates names
// every state a bot may list (BotAi::AllStates); AIStatesAsset holds one settings record per
// state, as one kind of enemy tunes them. The records are plain values: a new one carries the
// defaults below, the enemy kinds' assets (bot_templates.cpp) set what they change.
//
//   std::optional<BotAllStates> s = ParseBotState("MeleeAttack");   // none: not a state name
//   float cooldown = asset.MeleeAttackStateConfig.CooldownTime;
//
// Nothing here has behaviour except the two conversions of the attack parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/layers.h"
#include "logic/items/equipment_defs.h"

namespace cairn {

enum class ProjectileType : int32_t;

enum class BotAllStates : int32_t {
  Idle = 0,
  Patrol = 1,
  MeleeAttack = 2,
  Evade = 3,
  ShamanMagicAttack = 4,
  ShamanRage = 5,
  ShamanFallback = 6,
  Dead = 7,
  TigerJump = 8,
  CastBleeding = 9,
  CastCleave = 10,
  ThrowBomb = 11,
  RunAround = 12,
  GoToPoint = 13,
  Stun = 14,
  GiantPunch = 15,
  BattelCry = 16,
  TailPrick = 17,
  CastSpikes = 18,
  Bite = 19,
  ChargeAndBite = 20,
  TailStrike = 21,
  SpiderRangeAttack = 22,
  WebShotSpider = 23,
  EvadeFromPlayer = 24,
  BowmanCloseCombat = 25,
  CastRage = 26,
  GroundAttack = 27,
  Gas = 28,
};

// The state of that exact name (case matters), none for any other text.
std::optional<BotAllStates> ParseBotState(std::string_view name);
// The value's name; its number for a value outside the list.
std::string BotStateName(BotAllStates state);

class AIStatesAsset {
 public:
  struct AiState {
    BotAllStates StateType = BotAllStates::Idle;
    float CooldownTime = 0;
    float MoveSpeedCoefficient = 2;
    float ApsMultiplier = 1;
    int32_t AreaMask = 0;  // an area index: the mask is 1 << AreaMask
    int32_t NavAreaMask() const { return 1 << AreaMask; }
  };

  struct AIStateAttackParameters {
    float PhysD = 0, ElemD = 0, PierceD = 0, PoisonD = 0, BleedingD = 0, Accuracy = 0, Range = 0;
    AttackInfo ToAttack() const;
    Weapon ToWeapon() const;
  };

  struct IdleState : AiState {
    bool LookAtPlayer = false;
    float WaitTimer = 4;
  };
  struct PatrolState : AiState {
    float MaxStuckTime = 3;
    float StopDistance = 0.3f;
    float DistanceToLookAtPathEnd = 0.5f;
  };
  struct MeleeAttackState : AiState {
    float TimerToGoBack = 10;
  };
  struct EvadeState : AiState {};
  struct StunState : AiState {};
  struct DeadState : AiState {};
  struct GoToPointState : AiState {};
  struct CastBleedingsState : AiState {};
  struct CastBiteState : AiState {};
  struct EscapeScriptSceneState : AiState {
    std::string namePointToMove;
  };
  struct EvadeFromPlayerAiStateSettings : AiState {
    float MaxDistance = 5;
    float NeededPlayerDistance = 5;
    int32_t MaxTriesCount = 5;
    float MaxStuckTime = 3;
    float StopDist = 0.5f;
    float MinAngle = -30;
    float MaxAngle = 30;
    bool ToBattleStateAfterEvade = false;
  };
  struct WebShotSpiderState : AiState {
    float RateOfFire = 0;
    float AttackRangeMax = 0;
    engine::LayerMask MissileAttackLayer{0};
    float ProjectileSpawnPositionDist = 1.5f;
    AIStateAttackParameters AttackParameters;
  };
  struct CastSpiderRangeAttackState : AiState {
    float RateOfFire = 0;
    float AttackRangeMax = 0;
    engine::LayerMask MissileAttackLayer{0};
    float ProjectileSpawnPositionDist = 1.5f;
    engine::Vector3 ProjectileSpawnOffset{0.0f, 0.3f, 0.0f};
    AIStateAttackParameters AttackParameters;
  };
  struct ShamanMagicAttackState : AiState {
    float AttackRangeMax = 0;
    float ProjectileSpawnPositionDist = 1.5f;
    bool CloseCombatIfPlayerIsNear = false;
    cairn::ProjectileType ProjectileType{};
    AIStateAttackParameters AttackParameters;
  };
  struct ShamanRageMagicState : AiState {
    float CastTime = 0;
    float ActivationRange = 0;
    std::vector<std::string> EffectsIDs;
  };
  struct ShamanFallbackState : AiState {
    float ActivationRange = 0;
    float FallbackDistance = 0;
  };
  struct BowmanCloseCombatState : AiState {
    int32_t Hits = 0;
  };
  struct TigerJumpState : AiState {
    float Damage = 0, Accuracy = 0, AttackRangeMax = 0, AttackRangeMin = 0, JumpSpeed = 0;
    float AfterCastWaitTime = 1;
    engine::LayerMask JumpCheckLayerMask{0};
    float MaxJumpHeight = 1.5f;
    float DistanceToJumpEnd = 1.5f;
    float DamageDistance = 2;
  };
  struct CastSpikesState : AiState {
    float HPThreshold = 0;  // percent of the maximum health
    float DPS = 0, AfterCastWaitTime = 0, PhysPpct = 0, Radius = 0, Angle = 0, CastTime = 0;
    float Chance = 0;  // against a uniform roll in [0, 1]
    std::string SelfEffectId;
  };
  struct CastStartUpSpiderState : AiState {
    float Radius = 0, Angle = 0, CastTime = 0, ChanceOntrigger = 0;
  };
  struct CastChargeAndBiteState : AiState {
    float TimerToGoBack = 10;
    float Chance = 0;
    float AttackRangeMax = 0, AttackRangeMin = 0;
  };
  struct AreaStrikeState : AiState {
    float Damage = 0, CastTime = 0, DamageAngle = 0, DamageRadius = 0, Accuracy = 0;
    float AfterCastWaitTime = 1;
    engine::LayerMask ObstacleCheckLayerMask = engine::LayerMask::Everything();
    engine::Vector3 ObstacleCheckOffset{0.0f, 1.5f, 0.0f};
  };
  struct CastCleaveState : AreaStrikeState {};
  struct CastGiantPunchState : AreaStrikeState {};
  struct CastTailStrikeState : AreaStrikeState {};
  struct TailPrickState : AiState {
    float Damage = 0, CastTime = 0, DamageAngle = 0, DamageRadius = 0;
    engine::Vector3 DamageAreaOffset;
    float Accuracy = 0;
    float AfterCastWaitTime = 1;
    engine::LayerMask ObstacleCheckLayerMask = engine::LayerMask::Everything();
    engine::Vector3 ObstacleCheckOffset{0.0f, 1.5f, 0.0f};
  };
  struct BattelCryEffectState : AiState {
    float CrydlayDelay = 1;
    std::string SelfEffectId = "BattelCry_effect";
  };
  struct ThrowBombState : AiState {
    float AttackRange = 0, BombDamageRadius = 0, BombDamage = 0;
    engine::LayerMask ObstacleCheckLayerMask = engine::LayerMask::Everything();
    engine::Vector3 BombFlyObstacleCheckOffset{0.0f, 3.0f, 0.0f};
  };
  struct GasState : AiState {
    float AttackRange = 0;
    float AttackDelay = 0;
    float AttackChance = 0;  // percent, 0-100
    float CastTime = 0;
    std::string EffectID;
  };
  struct RunAroundState : AiState {
    float FindRunPointRange = 0;
  };

  engine::LayerMask AttackCheckLayer{0};
  ShamanRageMagicState ShamanRageStateConfig;
  ShamanMagicAttackState ShamanMagicAttackStateConfig;
  ShamanFallbackState ShamanFallbackStateConfig;
  BowmanCloseCombatState BowmanCloseCombatStateConfig;
  TigerJumpState TigerJumpStateConfig;
  CastBleedingsState BleedingsStateConfig;
  CastCleaveState CastCleaveStateConfig;
  CastGiantPunchState CastGiantPunchConfig;
  BattelCryEffectState CastBattelCryConfig;
  TailPrickState CastTailPrickConfig;
  ThrowBombState ThrowBombStateConfig;
  CastSpikesState CastSpikesStateConfig;
  CastBiteState CastBiteStateConfig;
  CastChargeAndBiteState CastChargeAndBiteStateConfig;
  CastTailStrikeState CastTailStrikeStateConfig;
  CastSpiderRangeAttackState SpiderRangeAttackStateConfig;
  RunAroundState RunAroundStateConfig;
  GoToPointState GoToPointStateConfig;
  EvadeState EvadeStateConfig;
  EscapeScriptSceneState EscapeScriptSceneConfig;
  CastStartUpSpiderState startUpSpiderConfig;
  MeleeAttackState MeleeAttackStateConfig;
  PatrolState PatrolStateConfig;
  StunState StunStateConfig;
  WebShotSpiderState WebShotSpiderStateConfig;
  IdleState IdleStateConfig;
  DeadState DeadStateConfig;
  EvadeFromPlayerAiStateSettings EvadeFromPlayer;
  GasState GasStateConfig;

  // Each record knows the state it belongs to.
  AIStatesAsset();

  // The record of a state's own settings (its cooldown, speed and area); none for CastRage and
  // GroundAttack, which have no record.
  const AiState* RecordOf(BotAllStates state) const;
};

}  // namespace cairn
