/*
 * Gives NPC states one access point to their bot: its transform, speeds and distances, the time of
 * its last damage, its group's aggression and its temporary effects. The constructor gathers these
 * collaborators and subscribes to damage; later calls pass through to them. The mob data and the
 * effect handler are optional, and calls that need a missing one do nothing.
 */
#include "client/ai/npc/npc_tracker.h"

#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/mob_data_handler.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/scene/transform.h"

namespace cairn {

// Keeps plain pointers to the NPC and the timer, so both must outlive the tracker.
NpcTracker::NpcTracker(IBotController& npc, const IAITimer& timer, const IMobDataHandler* mobDataHandler,
                       ITemporaryEffectHandler* effectHandler)
    : _botController(&npc), _timer(&timer), _effectHandler(effectHandler), _self(std::make_shared<NpcTracker*>(this)) {
  if (mobDataHandler != nullptr) {
    _groupedMob = mobDataHandler->GroupedMob();
    _patrol = mobDataHandler->Patrol();
  }
  if (auto* receiver = dynamic_cast<IDamageReceiver*>(&npc)) {
    // The listener may outlive the tracker, so it captures a shared cell holding the tracker's
    // address instead of this. The destructor sets the cell to null, after which damage is
    // ignored.
    receiver->ListenToDamage([self = _self](float damage) {
      if (*self != nullptr) (*self)->OnDamage(damage);
    });
  }
}

NpcTracker::~NpcTracker() { *_self = nullptr; }

engine::Transform& NpcTracker::Npc() const { return _botController->Transform(); }

engine::Transform* NpcTracker::Parent() const { return Npc().Parent(); }

// Without stats the speed is 0.
float NpcTracker::DefaultMoveSpeed() const {
  const IBotStats* stats = _botController->BotStats();
  return stats != nullptr ? stats->MoveSpeedValue() : 0.0f;
}

float NpcTracker::GetMoveSpeed() const { return _botController->GetMoveSpeed(); }

float NpcTracker::GetDisableDistance(float distance) const {
  // The bot's own distance wins; the caller's argument is the fallback for a bot that sets none.
  return _botController->DisableDistance().value_or(distance);
}

float NpcTracker::GetPatrolDistance(float distance) const {
  return _botController->PatrolDistance().value_or(distance);
}

void NpcTracker::OnDamage(float) { _lastDamageTime = _timer->CurrentTime(); }

void NpcTracker::HandleAttackStart() {
  if (_groupedMob == nullptr) return;
  if (!_groupedMob->NeedAggression() && _botController->GetHealthRate() >= 0.0f) {
    _groupedMob->SetAggressionState(true);
  }
  // The reset comes after the test above, which reads the need it clears.
  _groupedMob->ResetAggressionNeed();
}

void NpcTracker::HandleAttackFinish() {
  if (_groupedMob != nullptr) _groupedMob->SetAggressionState(false);
}

void NpcTracker::ApplyEffects(std::span<const std::string> effects) {
  if (_effectHandler == nullptr) return;
  for (const std::string& id : effects) _effectHandler->AddEffect(id);
}

void NpcTracker::RemoveEffects(std::span<const std::string> effects) {
  if (_effectHandler == nullptr) return;
  for (const std::string& id : effects) _effectHandler->RemoveEffect(id);
}

}  // namespace cairn
