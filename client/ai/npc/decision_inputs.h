#pragma once
// What the decisions read of an NPC's own components besides the player tracker and the
// statistics: the body and its damage (the NPC tracker), the movement, the attack and the
// visuals, and the engine's random source for chance rolls. ComponentDecisionInputs answers it
// from those components; the bundle's builder makes one over the components it builds.
//
//   auto inputs = std::make_unique<ComponentDecisionInputs<NpcTracker, MovementHandler, AttackHandler,
//                                                          NPCVisualHandler>>(tracker, movement, attack, visuals, world);
//   components.DecisionInputs = components.Keep(std::move(inputs));

#include "client/character/components/pet_controller.h"
#include "engine/math/engine_random.h"

namespace cairn {

class IDecisionInputs {
 public:
  virtual ~IDecisionInputs() = default;
  virtual const IBotController& Body() const = 0;
  // The AI clock's time of the last damage received.
  virtual float LastDamageTime() const = 0;
  // The NPC's mob group asks it to become aggressive; false without a group.
  virtual bool GroupNeedsAggression() const = 0;
  virtual bool TargetReached() const = 0;
  virtual float StuckTime() const = 0;
  virtual bool NowInLoopAttack() const = 0;
  // Since the NPC's first attack ever; 0 before it.
  virtual float TimeFromAttackStart() const = 0;
  // The model's attack animation runs.
  virtual bool AttackInProcess() const = 0;
  virtual bool IsCorrectTimeAfterAttack() const = 0;
  virtual float PreviousActionTime() const = 0;
  // Uniform in [0, 1], from the engine's random source.
  virtual float RandomValue() = 0;
};

// The inputs from the NPC's tracker, movement, attack and visuals.
template <class Tracker, class Movement, class Attack, class Visuals>
class ComponentDecisionInputs final : public IDecisionInputs {
 public:
  ComponentDecisionInputs(const Tracker& tracker, const Movement& movement, const Attack& attack,
                          const Visuals& visuals, engine::EngineRandom& random)
      : _tracker(&tracker), _movement(&movement), _attack(&attack), _visuals(&visuals), _random(&random) {}

  const IBotController& Body() const override { return _tracker->BotController(); }
  float LastDamageTime() const override { return _tracker->LastDamageTime(); }
  bool GroupNeedsAggression() const override {
    const auto* group = _tracker->GroupedMob();
    return group != nullptr && group->NeedAggression();
  }
  bool TargetReached() const override { return _movement->TargetReached(); }
  float StuckTime() const override { return _movement->StuckTime(); }
  bool NowInLoopAttack() const override { return _attack->NowInLoopAttack(); }
  float TimeFromAttackStart() const override { return _attack->TimeFromAttackStart(); }
  bool AttackInProcess() const override { return _visuals->AttackInProcess(); }
  bool IsCorrectTimeAfterAttack() const override { return _visuals->IsCorrectTimeAfterAttack(); }
  float PreviousActionTime() const override { return _visuals->PreviousActionTime(); }
  float RandomValue() override { return _random->Value(); }

 private:
  const Tracker* _tracker;
  const Movement* _movement;
  const Attack* _attack;
  const Visuals* _visuals;
  engine::EngineRandom* _random;
};

}  // namespace cairn
