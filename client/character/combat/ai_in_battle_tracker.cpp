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
  if (subscribe == _subscribed) return;
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !core->HasGameEvents()) return;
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
  if (subscribe) {
    _sceneListener = world.ActiveSceneChanged().Add([this](const engine::SceneInfo&, const engine::SceneInfo&) {
      _aiInBattle.clear();
      _currentAttacks.clear();
    });
  } else {
    world.ActiveSceneChanged().Remove(_sceneListener);
    _sceneListener = 0;
  }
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
