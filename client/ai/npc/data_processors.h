#pragma once
// The processor classes the factory makes, one per record class of its table: each serves its
// record to the composed state that owns it through one slot interface (processor_interfaces.h).
// The states call the set-up operations on entry, the undo operations on exit, then Reset.
// CircleAreaIndicator and PlaneAreaIndicator come with the area indicators.
//
//   auto* patrol = dynamic_cast<IPatrolProcessor*>(provider.GetDataProcessor<IPatrolData>());
//   patrol->Setup(components);   // entry
//   patrol->UpdateTarget();      // every frame
//   provider.ResetAll();         // exit
//
// Delayed work (an effect's delayed spawn, a timed action's exit) runs in the frame loop after
// the state has been left; it is dropped once its processor is gone. Main thread only.

#include <vector>

#include "client/ai/npc/area_indicators.h"
#include "client/ai/npc/data_processor.h"
#include "client/ai/npc/processor_interfaces.h"
#include "client/ai/npc/state_data.h"
#include "core/events/lifetime.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class IMobPatrolProcessor;
class IPlayable;
class StatesRuntimeStatistics;
namespace engine {
class Component;
}

// What both cast processors share: the state they serve in this visit and its statistics.
template <class TData>
class CastProcessorBase : public BaseDataProcessor<TData>, public ICastProcessor {
 public:
  void SetupState(ICastState& state) override;
  // Nothing while waiting; else completes a cast begun in this visit and not completed.
  void ForceComplete() override;
  // Forgets the state; the statistics stay until the next SetupState.
  void Reset() override { _state = nullptr; }

 protected:
  // Step one of every frame: the cast starts DelayBefore after the entry, once the state can.
  void StartWhenDue();
  // Seconds of the AI clock since the moment.
  float TimeSince(float moment) const;
  bool Bound() const { return _state != nullptr && _info != nullptr; }

  ICastState* _state = nullptr;
  const IReadonlyCastStateInfo* _info = nullptr;
  const StatesRuntimeStatistics* _statistics = nullptr;
};

// One cast per cycle: start, the cast at the attack event, completion DelayAfter later.
class CastDataProcessor final : public CastProcessorBase<CastData> {
 public:
  void Update() override;
  // The state's cast, whatever the phase.
  void TryCast() override;
  // The cycle of this visit has been completed.
  bool IsFinished() const;
};

// A row of Amount casts per cycle (at least one): the first at the attack event after the
// start (TryCast), each further one DelayBetween after the one before (Update), completion
// DelayAfter after the last. TryCast makes only a row's first cast, and only in a cycle started
// in this visit and not completed.
class MultipleCastDataProcessor final : public CastProcessorBase<MultipleCastData> {
 public:
  void Update() override;
  void TryCast() override;

 private:
  int RowLength() const;
  // Started in this visit and not completed.
  bool InCycle() const;
};

// Walks the NPC along its mob's patrol route, point by point, waiting at each as the route
// says. The end of a wait moves the NPC on only while the patrol state is current (between
// Setup and Reset); otherwise it only marks the next point as due, which the next entry walks
// to, so that an NPC that began fighting while it waited is not drawn back mid-fight.
class LocationPatrolProcessor final : public BaseDataProcessor<PatrolData>, public IPatrolProcessor {
 public:
  using BaseDataProcessor<PatrolData>::Setup;

  bool CanMoveToNextPoint() const { return _canMoveToNextPoint; }
  void Setup(StateControllerComponents& components) override;
  void UpdateTarget() override;
  void Reset() override;

 private:
  void Init(StateControllerComponents& components);
  bool HasPatrol() const;
  bool TrySetTarget();
  void HandleDelayFinished();

  bool _canMoveToNextPoint = false;
  IMobPatrolProcessor* _patrol = nullptr;
  MovementHandler* _movement = nullptr;
  bool _initialized = false;
  bool _stateCurrent = false;
  // Last: what the route's wait notification checks.
  Lifetime _lifetime;
};

class EffectDataProcessor final : public BaseDataProcessor<EffectExtendedData>, public IEffectProcessor {
 public:
  // Spawns the effect at source + Offset (in the source's frame, without its translation), at
  // once or Delay seconds of game time later.
  void Show(engine::Transform& source) override;
  void Reset() override {}
};

class MobEffectsProcessor final : public BaseDataProcessor<EnterEffectsData>, public IEffectProcessor {
 public:
  // Starts the start effects, then stops the stop effects. The first call finds them below the
  // source by their paths; objects without a playable effect are left out.
  void Show(engine::Transform& source) override;
  // Stops the start effects when the record asks for it.
  void Reset() override;

 private:
  struct Playable {
    engine::Ref<engine::Component> Owner;  // none for an effect that is no scene component
    IPlayable* Effect = nullptr;
  };
  void Init(engine::Transform& source);
  static void Find(engine::Transform& source, const ListObjects& paths, std::vector<Playable>& into);
  static void SetPlay(const std::vector<Playable>& effects, bool play);

  std::vector<Playable> _effectsToStart;
  std::vector<Playable> _effectsToStop;
  bool _initialized = false;
};

// The record's effects on the player's hits, at its chance.
class PlayerBuffsDataProcessor final : public BaseDataProcessor<BuffsData>, public IBuffsProcessor {
 public:
  using BaseDataProcessor<BuffsData>::Setup;
  void Setup(AttackHandler& attack, NpcTracker& npc) override;
  void Unset(AttackHandler& attack, NpcTracker& npc) override;
  void Reset() override {}
};

// The record's effects on the NPC itself, at its chance; Unset removes them either way.
class SelfBuffsDataProcessor final : public BaseDataProcessor<SelfBuffsData>, public IBuffsProcessor {
 public:
  using BaseDataProcessor<SelfBuffsData>::Setup;
  void Setup(AttackHandler& attack, NpcTracker& npc) override;
  void Unset(AttackHandler& attack, NpcTracker& npc) override;
  void Reset() override {}
};

// The NPC's own attack with its physical damage scaled, evasion ignored when asked; damage on.
class AttackModifyDataProcessor final : public BaseDataProcessor<PhysAttackModifyData>,
                                        public IAttackModifyingProcessor {
 public:
  using BaseDataProcessor<PhysAttackModifyData>::Setup;
  void Setup(AttackHandler& attack) override;
  void Reset() override {}
};

// The NPC moves at the record's multiple of its base speed.
class MoveDataProcessor final : public BaseDataProcessor<MoveData>, public IMoveProcessor {
 public:
  using BaseDataProcessor<MoveData>::Setup;
  void Setup(MovementHandler& movement, PlayerTracker& playerTracker) override;
  void Reset() override {}
};

// An action entered and left once per entry: a second Enter without an Exit, or an Exit
// without an Enter, does nothing.
template <class TData>
class OnceEnteredActionProcessor : public BaseDataProcessor<TData>, public IActionVisualsDataProcessor {
 public:
  void Enter(IActionHandler& visuals) final {
    if (_entered) return;
    _entered = true;
    OnEnter(visuals);
  }
  void Exit(IActionHandler& visuals) final {
    if (!_entered) return;
    _entered = false;
    OnExit(visuals);
  }
  void Reset() override { _entered = false; }

 protected:
  virtual void OnEnter(IActionHandler& visuals) = 0;
  virtual void OnExit(IActionHandler& visuals) = 0;

 private:
  bool _entered = false;
};

// Enter fires TriggerIn, Exit TriggerOut.
class TriggersActionDataProcessor final : public OnceEnteredActionProcessor<ActionData> {
 protected:
  void OnEnter(IActionHandler& visuals) override;
  void OnExit(IActionHandler& visuals) override;
};

// Enter sets Flag, Exit clears it.
class FlagActionDataProcessor final : public OnceEnteredActionProcessor<FlagData> {
 protected:
  void OnEnter(IActionHandler& visuals) override;
  void OnExit(IActionHandler& visuals) override;
};

// As TriggersActionDataProcessor, and the exit also comes by itself Duration seconds after the
// entry, even when the state has been left by then.
class TimedActionDataProcessor final : public OnceEnteredActionProcessor<TimedTriggerActionData> {
 protected:
  void OnEnter(IActionHandler& visuals) override;
  void OnExit(IActionHandler& visuals) override;

 private:
  // Last: what the delayed exit checks.
  Lifetime _lifetime;
};

// The first Enter fires PreTriggerIn, the next TriggerIn; Exit fires TriggerOut only after
// TriggerIn, and starts over.
class ExtendedTriggersActionDataProcessor final : public BaseDataProcessor<ExtendedTriggerActionData>,
                                                  public IActionVisualsDataProcessor {
 public:
  void Enter(IActionHandler& visuals) override;
  void Exit(IActionHandler& visuals) override;
  void Reset() override;

 private:
  bool _entered = false;
  bool _preEntered = false;
};

}  // namespace cairn
