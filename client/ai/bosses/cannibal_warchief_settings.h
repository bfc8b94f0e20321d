#pragma once
// The cannibal warchief's settings: one record per state, and the states themselves. Every
// record carries the state it belongs to, its cooldown (seconds of the boss's clock), the speed
// multiplier while the state drives the speed and its navigation area mask (a mask as it
// stands, not an area index).
//
//   auto settings = std::make_shared<CannibalWarchiefAIStates>();
//   settings->_battleRoar.AddsCount = 2;
//   warchief._statesConfig = settings;

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logic/items/equipment_defs.h"

namespace cairn {

namespace cannibal_warchief {

// The warchief's states; all but Idle and Dead are attack states, Idle is the start state.
enum class WarchiefStates : int32_t { Idle = 0, Attack = 1, HeavyStrike = 2, BattleRoar = 3, BladeStorm = 4, Dead = 5 };

// The state of that exact name (case matters); none for any other text.
std::optional<WarchiefStates> ParseWarchiefState(std::string_view name);
// The state's name; its number for a value outside the list.
std::string WarchiefStateName(WarchiefStates state);

}  // namespace cannibal_warchief

class CannibalWarchiefAIStates {
 public:
  using WarchiefStates = cannibal_warchief::WarchiefStates;

  struct AiState {
    WarchiefStates StateType = WarchiefStates::Idle;
    float CooldownTime = 0;
    float MoveSpeedCoefficient = 1;
    int32_t AreaMask = 0;
  };
  struct IdleState : AiState {};
  struct AttackState : AiState {};
  struct DeadState : AiState {};
  struct HeavyStrikeState : AiState {
    float HPThreshold = 0;  // health fraction at or below which the strike may come
    AttackInfo AttackStats;
    float DamageRange = 0;
    float DamageAngle = 0;  // degrees, the cone's full opening
    float CastTime = 0;     // seconds
    std::string EffectToApplyOnEnemyId = "bleeding_effect_boss";
  };
  struct BattleRoarState : AiState {
    float RoarPlayDelay = 1;  // seconds
    float HPThreshold = 0;
    std::string AddsObject;  // the resource path of the adds' template
    std::string AddObjectConfigId = "cannibal_shaman";
    int32_t AddsCount = 0;
    std::string SelfEffectId = "physpower_effect_boss";
  };
  struct BladestormState : AiState {
    float HPThreshold = 0;
    AttackInfo AttackStats;
    float DamageTickTime = 0;  // seconds between two hits
    float CastTime = 0;        // seconds of wind-up
    float DurationTime = 0;    // seconds of the chase after the wind-up
  };

  HeavyStrikeState _heavyStrike;
  BladestormState _bladestorm;
  BattleRoarState _battleRoar;
  IdleState _idle;
  DeadState _dead;
  AttackState _attack;

  const HeavyStrikeState& HeavyStrikeStateConfig() const { return _heavyStrike; }
  const BladestormState& BladestormStateConfig() const { return _bladestorm; }
  const BattleRoarState& BattleRoarStateConfig() const { return _battleRoar; }
  const IdleState& IdleStateConfig() const { return _idle; }
  const DeadState& DeadStateConfig() const { return _dead; }
  const AttackState& AttackStateConfig() const { return _attack; }
};

}  // namespace cairn
