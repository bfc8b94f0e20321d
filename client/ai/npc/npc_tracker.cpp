#include "client/ai/npc/npc_tracker.h"

#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/mob_seams.h"
#include "client/character/components/pet_controller.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cairn {

NpcTracker::NpcTracker(IBotController& npc, const IAITimer& timer, const IMobDataHandler* mobDataHandler,
                       ITemporaryEffectHandler* effectHandler)
    : GroupedMob(mobDataHandler != nullptr ? mobDataHandler->GroupedMob() : nullptr),
      Patrol(mobDataHandler != nullptr ? mobDataHandler->Patrol() : nullptr),
      BotController(npc),
      _effectHandler(effectHandler),
      _timer(&timer),
      _self(std::make_shared<NpcTracker*>(this)) {
  if (auto* receiver = dynamic_cast<IDamageReceiver*>(&npc)) {
    receiver->ListenToDamage([self = _self](float damage) {
      if (*self != nullptr) (*self)->OnDamage(damage);
    });
  }
}

NpcTracker::~NpcTracker() { *_self = nullptr; }

engine::GameObject& NpcTracker::Npc() const { return BotController.Transform().GetGameObject(); }

engine::Transform* NpcTracker::Parent() const { return BotController.Transform().Parent(); }

float NpcTracker::DefaultMoveSpeed() const {
  const IBotStats* stats = BotController.BotStats();
  return stats != nullptr ? stats->MoveSpeedValue() : 0.0f;
}

void NpcTracker::OnDamage(float) { _lastDamageTime = _timer->CurrentTime(); }

float NpcTracker::GetMoveSpeed() const { return BotController.GetMoveSpeed(); }

float NpcTracker::GetDisableDistance(float distance) const { return BotController.DisableDistance().value_or(distance); }

float NpcTracker::GetPatrolDistance(float distance) const { return BotController.PatrolDistance().value_or(distance); }

void NpcTracker::HandleAttackStart() {
  if (GroupedMob == nullptr) return;
  if (!GroupedMob->NeedAggression() && !(BotController.GetHealthRate() < 0.0f)) GroupedMob->SetAggressionState(true);
  GroupedMob->ResetAggressionNeed();
}

void NpcTracker::HandleAttackFinish() {
  if (GroupedMob != nullptr) GroupedMob->SetAggressionState(false);
}

void NpcTracker::ApplyEffects(const std::vector<std::string>& effects) {
  if (_effectHandler == nullptr) return;
  for (const std::string& id : effects) _effectHandler->AddEffect(id);
}

void NpcTracker::RemoveEffects(const std::vector<std::string>& effects) {
  if (_effectHandler == nullptr) return;
  for (const std::string& id : effects) _effectHandler->RemoveEffect(id);
}

}  // namespace cairn
