#pragma once
// The skill states of casters and support enemies (the shaman and its kin): the magic bolt
// (MagicAttackState), the thrown bomb (ThrowBombState), the rage that buffs the allies around
// (RageMagicState), falling back from the player (FallbackState), running around the player
// (RunAroundState), the spike cast (SetTheSpikes) and the battle cry (BattelCryEffectState). Each reads its record of the bot's
// settings; the animator's clip events release the casts. Without a player a state that aims at
// the player waits (Idle) and its release hits nothing. Main thread only.

#include <functional>
#include <vector>

#include "client/ai/bot/bot_ai.h"
#include "engine/math/vector.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"

namespace cairn {

class AimingTarget;

class MagicAttackState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::ShamanMagicAttack; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // Out of range (half of it while closing in), the player outside the 15 degree cone, or the
  // line to the player blocked.
  bool NeedToFollow() const;
  engine::Vector3 GetProjectileSpawnPosition() const;
  bool CanCast() const { return _canCast; }

 private:
  void FollowPlayer();
  void MagicAttack();
  void DoMagicCast();

  bool _canCast = false;
  bool _followPlayer = false;
  engine::Signal<>::Connection _castConnection = 0;
};

class ThrowBombState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::ThrowBomb; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  bool NeedToFollow() const;
  // Either half of the bomb's arc, raised by the record's offset, crosses the obstacle layers.
  bool HasObstacle() const;
  bool CanCast() const { return _canCast; }

 private:
  void FollowPlayer();
  void DoMagicCast();

  bool _canCast = false;
  bool _followPlayer = false;
  engine::Signal<>::Connection _castConnection = 0;
};

class RageMagicState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::ShamanRage; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // Collects the living allies within reach and returns the nearest (of equal distances the
  // later listed); null when there is none.
  AimingTarget* FindNearestFriend();
  engine::Vector3 Destination() const { return _destinationPoint; }

 private:
  void MagicAttack();
  void DoMagicCast();

  bool _castStarted = false;
  bool _castEnded = false;
  float _castTimer = 0;
  float _rateOfFire = 0;
  engine::Vector3 _destinationPoint;
  std::vector<engine::Ref<AimingTarget>> _aimingTargets;
  engine::Signal<>::Connection _castConnection = 0;
};

class FallbackState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::ShamanFallback; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  // A point about twice the fall-back distance times the player's distance behind the bot,
  // reached by a complete path.
  bool TryFindPositionToRun(engine::Vector3& result);
  engine::Vector3 Destination() const { return _destinationPoint; }

 private:
  engine::Vector3 _destinationPoint;
  float _fallbackTimer = 0;
};

class RunAroundState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::RunAround; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  bool TryFindPositionToRun(engine::Vector3& result);
  bool IsRunning() const { return _isRunning; }

 private:
  engine::Vector3 _destinationPoint;
  bool _isRunning = false;
};

// How the spike cast reaches the spike aura, a component of the spiders' behaviours: whoever
// installs the aura sets these once per world (world statics). Without them a cast makes and
// ends no aura, and says so in the log.
struct BotSpikeAuraHooks {
  std::function<bool(const BotAi&)> HasAura;
  // Takes the aura off the caster.
  std::function<void(BotAi&)> EndAura;
  // Puts an aura on the caster aimed at the player, with the caster's name key, its spike
  // record, 10 s of activity and its animator.
  std::function<void(BotAi&, engine::Transform* player)> AddAura;
};

class SetTheSpikes final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::CastSpikes; }
  void Enter() override;
  void Execute() override;
  void Exit() override;
  bool IsCastCompleted() const { return _isCastCompleted; }

 private:
  void ApplyCastSpikes();
  bool HasAura() const;

  bool _isCastCompleted = false;
  float _afterCastTimer = 0;
  engine::Signal<>::Connection _castConnection = 0;
};

class BattelCryEffectState final : public BotAi::State {
 public:
  BotAllStates StateID() const override { return BotAllStates::BattelCry; }
  void Enter() override;
  void Execute() override;
  void Exit() override;

 private:
  void ApplyBuff();

  bool _isCastCompleted = false;
  float _afterCastTimer = 0;
  float _timer = 0;
  engine::Signal<>::Connection _buffConnection = 0;
};

}  // namespace cairn
