#pragma once
// The combat states of the bot machine: chasing and striking in melee (BotMeleeAttackState,
// MeleeAttack: the ordinary mobs' battle state), an archer's short melee phase
// (BowmanCloseCombatState), a spider that walks into a clear line and shoots a web
// (WebShotSpider) and a stationary gas attack once the bot is hurt (BotGasState). Each reads its
// record of the bot's settings and asks the bot's special-attack chooser between strikes.
// Main thread only.

#include <cstdint>
#include <memory>

#include "client/ai/bot/bot_ai.h"
#include "core/random/shared_logic_random.h"
#include "engine/math/vector.h"
#include "engine/scene/signal.h"

namespace cairn {

class EnemyConfig;

// The melee debuff's chance: each failed roll in a row multiplies the next chance by one more
// (0.1, then 0.2, 0.6, 2.4 ...); a success resets it. The streak outlives a visit of the state,
// the chance starts afresh on each (Reset).
class BotDebuffChance {
 public:
  void Reset(float baseChance) { chance = baseChance; }
  // One hit's roll (uniform in [0, 1]): true when the debuff lands.
  bool Roll(float roll, float baseChance);
  // Rolls with the world's random and adds the enemy's debuff to the player on success.
  void OnHit(BotAi& bot, const EnemyConfig* config);

  int count = 0;  // minus the failures in a row
  float chance = 0;
};

class BotMeleeAttackState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::MeleeAttack; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  const BotDebuffChance& Debuff() const { return _debuff; }

 private:
  engine::Vector3 _targetPos;
  const EnemyConfig* _currentBotConfig = nullptr;
  float _currentTimer = 0;
  BotDebuffChance _debuff;
  engine::Signal<>::Connection _hitConnection = 0;
};

class BowmanCloseCombatState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::BowmanCloseCombat; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  engine::Vector3 _targetPos;
  BotDebuffChance _debuff;
  int _hitsCount = 0;
  const EnemyConfig* _currentBotConfig = nullptr;
  engine::Signal<>::Connection _hitConnection = 0;
};

class WebShotSpider final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::WebShotSpider; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // Out of range, or the line to the player blocked.
  bool NeedToFollow() const;

 private:
  void Shoot();

  bool _canCast = false;
  engine::Signal<>::Connection _shotConnection = 0;
};

class BotGasState final : public BotAi::State {
 public:
  enum class GasAttackStage : int32_t { BetweenAttacks = 0, Cast = 1 };
  static constexpr float CAST_RADIUS = 360;

  BotAllStates StateID() const override { return BotAllStates::Gas; }
  void Enter() override;
  void Execute() override;
  GasAttackStage Stage() const { return _stage; }

 private:
  void TryStartCast();
  void Attack();

  float _timer = 0;
  GasAttackStage _stage = GasAttackStage::BetweenAttacks;
  SharedLogicRandom _random;
};

}  // namespace cairn
