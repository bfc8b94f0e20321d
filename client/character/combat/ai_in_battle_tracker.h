#pragma once
// Whether any enemy is fighting right now: AIInBattleTracker keeps the bots whose attack has
// started and not yet stopped (bot_ai_events) and the NPC attacks that have started and not yet
// finished (StartAttack / FinishAttack). Screens and remarks that must not interrupt a fight ask
// IsAnyInBattle. A change of the active scene forgets everything; while disabled the tracker
// hears nothing, so what it holds may be stale until the next scene change.
//
//   object.AddComponent<AIInBattleTracker>();
//   if (tracker.IsAnyInBattle()) return;   // no pop-up during a fight
//
// Main thread only.

#include <map>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {

class AttackHandler;
class IBot;
struct StartAttack;
struct FinishAttack;
namespace bot_ai_events {
struct BotStartAttackEvent;
struct BotStopAttackEvent;
}  // namespace bot_ai_events

class AIInBattleTracker final : public engine::Behaviour {
 public:
  AIInBattleTracker() = default;
  AIInBattleTracker(const AIInBattleTracker& original) : engine::Behaviour(original) {}

  bool IsAnyInBattle() const { return !_aiInBattle.empty() || !_currentAttacks.empty(); }
  const Lifetime& GetLifetime() const { return _lifetime; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe(bool subscribe);
  void OnBotStartAttack(const bot_ai_events::BotStartAttackEvent& e);
  void OnBotStopAttack(const bot_ai_events::BotStopAttackEvent& e);
  void OnStartAttack(const StartAttack& e);
  void OnFinishAttack(const FinishAttack& e);

  // Each bot with the engine time it was added.
  std::map<const IBot*, float> _aiInBattle;
  std::vector<const AttackHandler*> _currentAttacks;
  engine::Signal<>::Connection _sceneListener = 0;
  bool _subscribed = false;
  Lifetime _lifetime;  // last: the bus sees the tracker gone before its parts
};

}  // namespace cairn
