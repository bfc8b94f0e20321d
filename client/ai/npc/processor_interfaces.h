#pragma once
// What the composed NPC states and their actions ask of the processors of their records, one
// interface per slot, with the cast-phase tests and the delayed exit the processors share.
//
//   IProcessor* p = state.ConfigProcessors().GetDataProcessor<ICastData>();
//   if (auto* cast = dynamic_cast<ICastProcessor*>(p)) cast->Update();   // every frame
//
// Main thread only.

namespace cairn {

class AttackHandler;
class IActionHandler;
class ICastState;
class IReadonlyCastStateInfo;
class Lifetime;
class MovementHandler;
class NpcTracker;
class PlayerTracker;
class StateControllerComponents;
namespace engine {
class Transform;
}

class ICastProcessor {
 public:
  virtual ~ICastProcessor() = default;
  // On every entry of the state: binds to it and its cast statistics.
  virtual void SetupState(ICastState& state) = 0;
  // Every frame the state runs.
  virtual void Update() = 0;
  // On exit: completes a cast begun in this visit and not completed.
  virtual void ForceComplete() = 0;
  // At the attack handler's next attack action after a cast start.
  virtual void TryCast() = 0;
};

class IPatrolProcessor {
 public:
  virtual ~IPatrolProcessor() = default;
  // On every entry of the patrol state.
  virtual void Setup(StateControllerComponents& components) = 0;
  // Every frame of the patrol state.
  virtual void UpdateTarget() = 0;
};

class IEffectProcessor {
 public:
  virtual ~IEffectProcessor() = default;
  // source: the NPC's transform.
  virtual void Show(engine::Transform& source) = 0;
};

class IBuffsProcessor {
 public:
  virtual ~IBuffsProcessor() = default;
  virtual void Setup(AttackHandler& attack, NpcTracker& npc) = 0;
  virtual void Unset(AttackHandler& attack, NpcTracker& npc) = 0;
};

class IAttackModifyingProcessor {
 public:
  virtual ~IAttackModifyingProcessor() = default;
  virtual void Setup(AttackHandler& attack) = 0;
};

class IMoveProcessor {
 public:
  virtual ~IMoveProcessor() = default;
  virtual void Setup(MovementHandler& movement, PlayerTracker& playerTracker) = 0;
};

// Drives the NPC's animator through its visuals: Enter on the state's entry, Exit on its exit.
class IActionVisualsDataProcessor {
 public:
  virtual ~IActionVisualsDataProcessor() = default;
  virtual void Enter(IActionHandler& visuals) = 0;
  virtual void Exit(IActionHandler& visuals) = 0;
};

// The phases of a composed state's cast cycle in this visit, from its cast statistics.
struct CastDataHelpers {
  // Entered, and nothing of a cast has happened since.
  static bool IsWaitingCast(const IReadonlyCastStateInfo& info);
  // Since entering, a cast was started and cast after the start, and it is not completed.
  static bool IsFinishingCast(const IReadonlyCastStateInfo& info);
};

struct ActionProcessorExtensions {
  // Calls processor.Exit on the visuals' animator after time seconds of game time, in the frame
  // loop, whatever state the NPC is in by then; nothing when time is negative, when the visuals
  // have no animator, or once the processor (its lifetime) or the animator is gone.
  static void ExitAfterTime(IActionVisualsDataProcessor& processor, const Lifetime& processorLifetime,
                            IActionHandler& visuals, float time);
};

}  // namespace cairn
