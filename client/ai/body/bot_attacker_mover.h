#pragma once
// The components through which an enemy's template gives its body the melee attacker and the
// mover: each holds its plain SimpleAttacker or SimpleMover (with the template's values: attack
// id, animator parameter names) and answers the body's IBotAttacker or IBotMover. The body sets
// them up in Setup and drives them each frame while a bot AI steers it; the bot states feed
// them through Attacker / Mover.
//
//   root.AddComponent<BotAttacker>().Attacker.AttackID = 2;
//   root.AddComponent<BotMover>();
//   ...
//   body.GetComponent<BotAttacker>()->Attacker.SetInputs(true, player);   // from a bot state
//
// Main thread only.

#include "client/ai/body/bot_body_hooks.h"
#include "client/ai/body/simple_attacker.h"
#include "client/ai/body/simple_mover.h"
#include "engine/scene/component.h"

namespace cairn {

class BotAttacker final : public engine::Behaviour, public IBotAttacker {
 public:
  // Without an animator the attacker stays unset, so it never swings nor hits (logged).
  void Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack,
            BotTemporaryEffectHandler* effects, const std::string& nameKey, engine::Transform& body) override;
  void OnUpdate() override;
  void AttackCurrent() override { Attacker.Attack(); }

  SimpleAttacker Attacker;
};

class BotMover final : public engine::Behaviour, public IBotMover {
 public:
  // Without an animator the mover stays unset and turns nothing (logged).
  void Init(engine::Transform& body, engine::Animator* animator, const Move& move) override;
  void OnUpdate(float deltaTime) override { Mover.OnUpdate(deltaTime); }

  SimpleMover Mover;
};

}  // namespace cairn
