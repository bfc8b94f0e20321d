#pragma once
// The everyday states of a data-driven NPC: idle, patrol, follow, attack, evade, rest, stun, the
// effect and simple action states, the three death states and an empty placeholder. Each works
// only on entry, per frame while current and on exit, through the state actions and its config;
// every animator name comes from the config. A template names them by class name.
//
//   auto idle = std::make_shared<IdleState>();
//   idle->SetConfig(idleConfig);                 // an IdleStateConfig
//   idle->AddTransition(std::make_unique<FSMTransition>(idle.get(), attack.get(), seesPlayer));
//
// Main thread only.

#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/state_configs.h"

namespace cairn {

class NpcTemplateRegistry;

// Stays while the player is dead; far from the player the NPC switches itself off.
class IdleState final : public NPCState<IdleStateConfig>, public IStartingState {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

class PatrolState final : public ComplexNPCState<PatrolStateConfig> {
 public:
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

// Follows the player, standing while attacking or in range; leaves the battle as it is.
class FollowState final : public NPCState<BaseStateConfig> {
 public:
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

// Swings at the player while in range; never left while a swing is animating.
class AttackState final : public NPCState<AttackStateConfig> {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

// Runs to a reachable point away from the player under the config's temporary effects.
class EvadeState final : public NPCState<EvadeFromPlayerStateConfig>, public IStartingState {
 public:
  void Enter() override;
  void Exit() override;
};

class RestState final : public NPCState<TimedActionStateConfig> {
 public:
  void Enter() override;
  void Exit() override;
};

// Stands with its triggers fired at once; leaves the battle as it is.
class StunState final : public NPCState<NotSafeActionStateConfig> {
 public:
  void Enter() override;
  void Exit() override;
};

class EffectActionState final : public NPCState<EffectActionStateConfig> {
 public:
  void Enter() override;
  void Exit() override;
};

class SimpleActionState final : public ComplexNPCState<SimpleActionStateConfig> {
 public:
  void Enter() override;
  void Exit() override;
};

class DeathState final : public NPCState<BaseActionStateConfig> {
 public:
  void Enter() override;
};

// Stops the NPC's AI for good; held while the body is dead.
class DeadState final : public NPCState<BaseFlagStateConfig> {
 public:
  bool BlockOut() const override;
  void Enter() override;
};

class NewDeadState final : public NPCState<DeadStateConfig> {
 public:
  bool BlockOut() const override;
  void Enter() override;
};

// Does nothing.
class EmptyAttack final : public NPCState<BaseStateConfig> {};

// Each state above under its class name, as an IState.
void RegisterBasicNpcStateTypes(NpcTemplateRegistry& registry);

}  // namespace cairn
