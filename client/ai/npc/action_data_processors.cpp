/*
 * Turns the start and end of an NPC action into animator triggers and flags, with the names taken
 * from each processor's data. Most processors react once on enter and once on exit; one needs two
 * enters, and one schedules its own exit through ExitAfterTime.
 */
#include <utility>

#include "client/ai/npc/data_processors.h"
#include "client/ai/npc/npc_visual_handler.h"
#include "client/ai/npc/processor_routines.h"
#include "engine/animation/animator.h"
#include "engine/scene/engine_object.h"

namespace cairn {
namespace {

// The visuals as a delayed exit reaches them: the animator they drove, while it lives.
class AnimatorActions final : public IActionHandler {
 public:
  explicit AnimatorActions(engine::Ref<engine::Animator> animator) : _animator(std::move(animator)) {}
  engine::Animator* Anim() const override { return _animator.Get(); }

 private:
  engine::Ref<engine::Animator> _animator;
};

}  // namespace

void ActionProcessorExtensions::ExitAfterTime(IActionVisualsDataProcessor& processor, const Lifetime& processorLifetime,
                                              IActionHandler& visuals, float time) {
  // A negative time means no automatic exit; zero still goes through the scheduler.
  if (time < 0.0f) return;
  engine::Animator* animator = visuals.Anim();
  if (animator == nullptr) return;
  // The processor is held by bare pointer, so its lifetime is observed and tested before the
  // pointer is used. The visuals handler is not captured, as it may be gone by then; the exit gets
  // a fresh handler around the animator.
  auto exit = [processor = &processor, alive = processorLifetime.Observe(),
               anim = engine::Ref<engine::Animator>(animator)] {
    if (!alive.IsAlive()) return;
    AnimatorActions later(anim);
    processor->Exit(later);
  };
  RunAfterGameTime(animator->GetWorld(), time, std::move(exit));
}

void TriggersActionDataProcessor::OnEnter(IActionHandler& visuals) {
  VisualsExtensions::Trigger(visuals, _data->TriggerIn);
}

void TriggersActionDataProcessor::OnExit(IActionHandler& visuals) {
  VisualsExtensions::Trigger(visuals, _data->TriggerOut);
}

void FlagActionDataProcessor::OnEnter(IActionHandler& visuals) {
  VisualsExtensions::SetFlag(visuals, _data->Flag, true);
}

void FlagActionDataProcessor::OnExit(IActionHandler& visuals) {
  VisualsExtensions::SetFlag(visuals, _data->Flag, false);
}

// Works in two steps: the first call fires PreTriggerIn, the second TriggerIn, and further calls
// do nothing until Exit or Reset.
void ExtendedTriggersActionDataProcessor::Enter(IActionHandler& visuals) {
  if (!_preEntered) {
    VisualsExtensions::Trigger(visuals, _data->PreTriggerIn);
    _preEntered = true;
    _entered = false;
    return;
  }
  if (_entered) return;
  VisualsExtensions::Trigger(visuals, _data->TriggerIn);
  _entered = true;
}

void ExtendedTriggersActionDataProcessor::Exit(IActionHandler& visuals) {
  // An exit between the two steps fires nothing and keeps _preEntered, so the next Enter goes
  // straight to TriggerIn.
  if (!_preEntered || !_entered) return;
  VisualsExtensions::Trigger(visuals, _data->TriggerOut);
  _preEntered = false;
  _entered = false;
}

// Forgets the progress without firing TriggerOut, so the next Enter starts again from
// PreTriggerIn.
void ExtendedTriggersActionDataProcessor::Reset() {
  _preEntered = false;
  _entered = false;
}

void TimedActionDataProcessor::OnEnter(IActionHandler& visuals) {
  VisualsExtensions::Trigger(visuals, _data->TriggerIn);
  // A Duration of 2 ends the action after two seconds of game time; a negative one leaves it
  // running until Exit is called from elsewhere.
  ActionProcessorExtensions::ExitAfterTime(*this, _lifetime, visuals, _data->Duration);
}

void TimedActionDataProcessor::OnExit(IActionHandler& visuals) {
  VisualsExtensions::Trigger(visuals, _data->TriggerOut);
}

}  // namespace cairn
