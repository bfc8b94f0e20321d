#include "client/character/combat/ai_in_battle_tracker.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "engine/scene/world.h"

namespace cairn {

void AIInBattleTracker::OnEnable() { Subscribe(true); }
void AIInBattleTracker::OnDisable() { Subscribe(false); }

void AIInBattleTracker::Subscribe(bool subscribe) {
  engine::World& world = GetWorld();
  // The scene listener holds this tracker: it goes whenever the tracker is switched off, with or
  // without a game core left to unsubscribe from (a run ending tears the core down first).
  if (subscribe && _sceneListener == 0) {
    _sceneListener = world.ActiveSceneChanged().Add([this](const engine::SceneInfo&, const engine::SceneInfo&) {
      _aiInBattle.clear();
      _currentAttacks.clear();
    });
  } else if (!subscribe && _sceneListener != 0) {
    world.ActiveSceneChanged().Remove(_sceneListener);
    _sceneListener = 0;
  }
  if (subscribe == _subscribed) return;
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->HasGameEvents()) {
    if (!subscribe) _subscribed = false;  // the bus went with the core; its weak handlers with it
    return;
  }
  InGameEventManager& events = core->GameEvents();
  const auto each = [&](auto handler) {
    if (subscribe) {
      events.SubscribeTo(handler);
    } else {
      events.UnSubscribeTo(handler);
    }
  };
  each(BindEventHandler<&AIInBattleTracker::OnBotStartAttack>(this));
  each(BindEventHandler<&AIInBattleTracker::OnBotStopAttack>(this));
  each(BindEventHandler<&AIInBattleTracker::OnStartAttack>(this));
  each(BindEventHandler<&AIInBattleTracker::OnFinishAttack>(this));
  _subscribed = subscribe;
}

void AIInBattleTracker::OnBotStartAttack(const bot_ai_events::BotStartAttackEvent& e) {
  _aiInBattle.try_emplace(e.BotAi, GetWorld().Time().Time());
}

void AIInBattleTracker::OnBotStopAttack(const bot_ai_events::BotStopAttackEvent& e) { _aiInBattle.erase(e.BotAi); }

void AIInBattleTracker::OnStartAttack(const StartAttack& e) {
  if (std::find(_currentAttacks.begin(), _currentAttacks.end(), e.Attack) == _currentAttacks.end()) {
    _currentAttacks.push_back(e.Attack);
  }
}

void AIInBattleTracker::OnFinishAttack(const FinishAttack& e) { std::erase(_currentAttacks, e.Attack); }

}  // namespace cairn
