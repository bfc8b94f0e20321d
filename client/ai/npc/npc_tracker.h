#pragma once
// What an NPC's states reach of its own body: its speed, its distances, its group's aggression,
// its patrol and its temporary effects. It is never updated; it only answers.
//
//   NpcTracker npc(body, timer, mobData, effects);   // mobData and effects may be null
//   float speed = npc.GetMoveSpeed();
//
// A body that tells of its damage (IDamageReceiver) has the tracker listening; the listener
// reaches the tracker through a handle it clears, so a body that outlives its tracker is safe.
// Main thread only.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "client/ai/npc/ai_component.h"

namespace cairn {

class IAITimer;
class IBotController;
class IGroupedMob;
class IMobDataHandler;
class IMobPatrolProcessor;
class ITemporaryEffectHandler;
namespace engine {
class Transform;
}

class NpcTracker final : public AIComponent {
 public:
  NpcTracker(IBotController& npc, const IAITimer& timer, const IMobDataHandler* mobDataHandler,
             ITemporaryEffectHandler* effectHandler);
  ~NpcTracker() override;
  NpcTracker(const NpcTracker&) = delete;
  NpcTracker& operator=(const NpcTracker&) = delete;

  IGroupedMob* GroupedMob() const { return _groupedMob; }
  IMobPatrolProcessor* Patrol() const { return _patrol; }
  IBotController& BotController() const { return *_botController; }
  engine::Transform& Npc() const;
  engine::Transform* Parent() const;
  // The base move speed of the body's stats; 0 without stats.
  float DefaultMoveSpeed() const;
  // The body's move speed now, temporary effects included.
  float GetMoveSpeed() const;
  // The body's own override when it has one, else the configured distance.
  float GetDisableDistance(float distance) const;
  float GetPatrolDistance(float distance) const;

  // The AI clock's time of the last damage received; 0 until then.
  float LastDamageTime() const { return _lastDamageTime; }
  // The body's damage notification; the amount is not used.
  void OnDamage(float damage);

  // The NPC has started a fight: its group is told, unless it already wants one or the NPC's
  // health is gone below zero; the group's request is cleared either way.
  void HandleAttackStart();
  void HandleAttackFinish();

  // Each temporary effect id in turn; nothing without an effect handler.
  void ApplyEffects(std::span<const std::string> effects);
  void RemoveEffects(std::span<const std::string> effects);

 private:
  IBotController* _botController;
  const IAITimer* _timer;
  ITemporaryEffectHandler* _effectHandler;
  IGroupedMob* _groupedMob = nullptr;
  IMobPatrolProcessor* _patrol = nullptr;
  float _lastDamageTime = 0.0f;
  std::shared_ptr<NpcTracker*> _self;
};

}  // namespace cairn
