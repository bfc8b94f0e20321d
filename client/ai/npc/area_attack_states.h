#pragma once
// The telegraphed attacks of a data-driven NPC: a circle around it (CastAreaAttackState), a
// rectangle toward the player with a thrown show projectile (PlaneAreaAttackState), a leap with
// an area at the landing point (JumpAreaAttackState), a burst of throws
// (MultipleThrowAttackState), a vanish and split round the player (TeleportSplitState) and the
// attack composed from data records (AreaAttackState). Each passes through one cast cycle per
// visit (start, casts, finish) timed by its config and kept in the state statistics; a state left
// mid-cycle counts it as finished, so its next entry starts afresh.
//
//   auto slam = std::make_shared<CastAreaAttackState>();
//   slam->SetConfig(castAreaConfig);            // a CastAreaAttackStateConfig
//
// A template names them by class name. Main thread only.

#include <memory>
#include <vector>

#include "client/ai/npc/complex_npc_state.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/state_configs.h"

namespace cairn {

class IAreaProcessor;
class NpcTemplateRegistry;

// The areas a state started that the attack handler may still test: each is kept until it has
// been finished (tested at an attack event, or dropped), whatever state the NPC is in by then.
class HeldCastAreas {
 public:
  HeldCastAreas();
  ~HeldCastAreas();
  HeldCastAreas(const HeldCastAreas&) = delete;
  HeldCastAreas& operator=(const HeldCastAreas&) = delete;

  // None is ignored.
  void Keep(std::unique_ptr<IAreaProcessor> area);

 private:
  void DropFinished();

  std::vector<std::unique_ptr<IAreaProcessor>> _areas;
};

// Runs toward the player; in range stands where the player stood and shows the area round it;
// once filled, the next attack event hurts the player inside and counts the cast.
class CastAreaAttackState final : public NPCState<CastAreaAttackStateConfig>, public ICastableState {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override;
  void StartCast() override;
  bool CanCast() override { return true; }
  void Cast() override;
  bool CanFinishCast() override;
  void FinishCast() override;
  const ICastableConfig* Config() const override { return Data; }

 private:
  HeldCastAreas _areas;
};

// Chases until the line to the player is clear and the player near enough, then stands, shows a
// rectangle toward the player and throws a harmless projectile along it.
class PlaneAreaAttackState final : public NPCState<PlaneAreaAttackStateConfig>, public ICastableState {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override { return true; }
  void StartCast() override;
  bool CanCast() override;
  void Cast() override;
  bool CanFinishCast() override;
  void FinishCast() override {}
  const ICastableConfig* Config() const override { return Data; }

 private:
  HeldCastAreas _areas;
};

// Between the config's distances (both strict) and with a clear line, leaps in a straight line
// beyond the player; the landing area is shown there at once and stays as the NPC moves on.
class JumpAreaAttackState final : public NPCState<JumpAreaAttackStateConfig>, public ICastableState {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override { return true; }
  void StartCast() override;
  bool CanCast() override;
  void Cast() override;
  bool CanFinishCast() override;
  void FinishCast() override;
  const ICastableConfig* Config() const override { return Data; }

 private:
  HeldCastAreas _areas;
};

// Stands and throws ThrowTimes projectiles at the player, each DelayBetweenCast after the last
// one left the hand, then chases again.
class MultipleThrowAttackState final : public NPCState<MultipleThrowAttackStateConfig>, public ICastableState {
 public:
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override { return true; }
  void StartCast() override;
  bool CanCast() override;
  void Cast() override;
  bool CanFinishCast() override;
  void FinishCast() override;
  const ICastableConfig* Config() const override { return Data; }
};

// Near the player, vanishes, summons copies and reappears with them on a circle round the
// player. Refused once StateLimit splits are used up (0: no limit); never left mid-split, but
// free to go while its split has not begun.
class TeleportSplitState final : public NPCState<TeleportSplitStateConfig>, public ICastableState {
 public:
  bool BlockIn() const override;
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override;
  void StartCast() override;
  bool CanCast() override { return true; }
  void Cast() override;
  bool CanFinishCast() override { return true; }
  void FinishCast() override;
  const ICastableConfig* Config() const override { return Data; }
};

// The special attack assembled from its config's records: chase at the move record's speed, in
// range stand and show the area record's marking, start the action record's animation once it
// has filled, cast at the attack event (effect, action end), complete DelayAfter later.
class AreaAttackState final : public ComplexNPCState<SpecialAttackStateConfig>, public ICastState {
 public:
  bool BlockOut() const override;
  void Enter() override;
  void Execute() override;
  void Exit() override;

  bool CanStartCast() override;
  bool CanCompleteCast() override;
  void StartCast() override;
  void Cast() override;
  void CompleteCast() override;
  StateEvent& StartCastEvent() override { return _startCastEvent; }
  StateEvent& CastEvent() override { return _castEvent; }
  StateEvent& CompleteCastEvent() override { return _completeCastEvent; }

 private:
  StateEvent _startCastEvent;
  StateEvent _castEvent;
  StateEvent _completeCastEvent;
};

// Each state above under its class name, as an IState.
void RegisterAreaAttackStateTypes(NpcTemplateRegistry& registry);

}  // namespace cairn
