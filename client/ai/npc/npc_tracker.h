#pragma once
// What the states of an NPC read and ask of its own body: its speed and distances, when it was
// last hurt (on its AI clock), its group's aggression and its temporary effects. It only answers:
// nothing updates it.
//
//   NpcTracker tracker(body, timer, mobData, &effects);   // mobData may be null
//   tracker.HandleAttackStart();                           // the attack state begins
//
// A body that tells of its damage (IDamageReceiver) has the tracker listening; the listener
// reaches the tracker through a handle it clears, so a body that outlives its tracker is safe.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/ai/npc/ai_component.h"

namespace cairn {

class IAITimer;
class IBotController;
class IGroupedMob;
class IMobDataHandler;
class IMobPatrolProcessor;
class ITemporaryEffectHandler;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class NpcTracker final : public AIComponent {
 public:
  // effectHandler may be null (no effects applied).
  NpcTracker(IBotController& npc, const IAITimer& timer, const IMobDataHandler* mobDataHandler,
             ITemporaryEffectHandler* effectHandler);
  ~NpcTracker() override;
  NpcTracker(const NpcTracker&) = delete;
  NpcTracker& operator=(const NpcTracker&) = delete;

  IGroupedMob* const GroupedMob;
  IMobPatrolProcessor* const Patrol;
  IBotController& BotController;

  float LastDamageTime() const { return _lastDamageTime; }
  engine::GameObject& Npc() const;
  // The parent of the body's root, or null.
  engine::Transform* Parent() const;
  // The base speed of the body's stats (0 without stats).
  float DefaultMoveSpeed() const;

  void OnDamage(float damage);
  float GetMoveSpeed() const;
  float GetDisableDistance(float distance) const;
  float GetPatrolDistance(float distance) const;
  // The attack state begins: tells the group once per call unless it asked already.
  void HandleAttackStart();
  void HandleAttackFinish();
  void ApplyEffects(const std::vector<std::string>& effects);
  void RemoveEffects(const std::vector<std::string>& effects);

 private:
  ITemporaryEffectHandler* _effectHandler;
  const IAITimer* _timer;
  float _lastDamageTime = 0.0f;
  std::shared_ptr<NpcTracker*> _self;
};

}  // namespace cairn
