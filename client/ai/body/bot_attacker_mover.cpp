/*
 * Passes the body's set-up and per-frame calls on to the plain attacker and mover held here. Both
 * Init methods test the animator pointer before dereferencing it, so a missing one costs a log
 * entry and not a crash.
 */
#include "client/ai/body/bot_attacker_mover.h"

#include "client/character/effects/temporary_effects.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace cairn {

void BotAttacker::Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack,
                       BotTemporaryEffectHandler* effects, const std::string& nameKey, engine::Transform& body) {
  if (animator == nullptr) {
    GetWorld().Log().LogError("BotAttacker: \"" + GetGameObject().Name() + "\" has no animator to strike with");
    return;
  }
  Attacker.Init(*animator, weapon, attack, effects, nameKey, &body);
}

// The hook takes no delta time, so it is read here; the mover's is handed in.
void BotAttacker::OnUpdate() { Attacker.OnUpdate(GetWorld().Time().DeltaTime()); }

void BotMover::Init(engine::Transform& body, engine::Animator* animator, const Move& move) {
  if (animator == nullptr) {
    GetWorld().Log().LogError("BotMover: \"" + GetGameObject().Name() + "\" has no animator to move with");
    return;
  }
  Mover.Init(body, *animator, move);
}

}  // namespace cairn
