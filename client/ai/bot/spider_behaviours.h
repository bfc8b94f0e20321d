#pragma once
// Small behaviours of mobs beside the bot machine:
// - StartUpSpider: an ambush spider lies hidden, its combat parts switched off, until the player
//   comes close; then it rolls once and either rises (its rising clip calls SendEvent, which
//   hands the spider to its body and bot AI) or vanishes for good;
// - StunneGGWebSpider: the web a spider's web shot puts on the player: the player cannot move for
//   5 s under a green ring. A second web adds a second hold; the first to end frees the player.
//   The ring is the player's one green marking, shared by the holds;
// - SkillIsActive: the spike aura a caster leaves on itself: while the player is within Radius
//   of it, one physical hit of DPS at most once a second, through the player's damage receiver;
// - TriggerChargeAndBite: an empty component some mobs carry.
// InstallSpiderBehaviours (called by the installers of the bot and spider templates) declares the
// clip method and puts the web on the world's web shots, once per world. The markings come from
// the cast markings' templates (cast_marking_templates.h). Main thread only.

#include <string>

#include "client/ai/bot/ai_states_asset.h"
#include "core/random/shared_logic_random.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/signal.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {

class MiniMapReceiver;

class AimingTarget;
class BotAi;
class BotController;
class BotHealthBarController;
class CastIndicator;
class ITemporaryEffectHandler;
namespace engine {
class Animator;
class GameObject;
class Transform;
class World;
}  // namespace engine

void InstallSpiderBehaviours(engine::World& world);

class StartUpSpider final : public engine::Behaviour {
 public:
  StartUpSpider();
  StartUpSpider(const StartUpSpider& original);
  ~StartUpSpider() override;

  // Template values. dist is compared with the squared distance to the player.
  float dist = 5;
  float chance = 1;
  std::string _effectId;

  engine::Signal<> AnimationSendEvent;
  // The rising clip's event.
  void SendEvent() { AnimationSendEvent.Raise(); }

  bool ActiveSkill() const { return activeSkill; }
  float Timer() const { return _timer; }
  CastIndicator* Indicator() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void ActiveTriggerEvent();
  void Rise();

  engine::Ref<engine::Transform> _player;
  engine::Ref<engine::Animator> animatorEnemy;
  engine::Ref<engine::GameObject> enemyPrefab;
  engine::Ref<CastIndicator> _castIndicator;
  bool activeSkill = false;
  float _timer = 0;
  engine::Ref<cairn::BotController> _botController;
  engine::Ref<BotAi> _botAi;
  engine::Ref<AimingTarget> _aimingTarget;
  engine::Ref<BotHealthBarController> _botHealthBarController;
  engine::Ref<engine::Behaviour> _islandMob;
  engine::Ref<MiniMapReceiver> _miniMapReceiver;
  ITemporaryEffectHandler* _temporaryEffectHandler = nullptr;
  engine::Signal<>::Connection _riseConnection = 0;
};

class StunneGGWebSpider final : public engine::Behaviour {
 public:
  static constexpr float kHoldSeconds = 5.0f;

  StunneGGWebSpider();
  ~StunneGGWebSpider() override;

  // The player's green ring, made (switched off) when there is none.
  CastIndicator& CastIndicatorGreen();
  float Timer() const { return _timer; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float _timer = 0;
  engine::Ref<CastIndicator> _castIndicator;
};

class SkillIsActive final : public engine::Behaviour {
 public:
  SkillIsActive();
  ~SkillIsActive() override;

  // Set by the caster right after adding the aura.
  float countdownActiveAbility = 0;
  engine::Ref<engine::Transform> gg;
  std::string OwnerNameKey;
  engine::Ref<engine::Animator> animatorEnemy;
  AIStatesAsset::CastSpikesState _stateConfig;

  // Takes the aura off its caster (at the end of the frame).
  void EndWorkAbility();
  float Dps() const { return dps; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Hit();

  float dps = 0;
  bool damOn = false;
  SharedLogicRandom _random;
  DamageRandomObject _randomDamage{};
};

class TriggerChargeAndBite final : public engine::Behaviour {
 public:
  TriggerChargeAndBite();
  ~TriggerChargeAndBite() override;
  cairn::BotController* BotController() const;

 protected:
  void Update() override {}

 private:
  engine::Ref<cairn::BotController> _botController;
};

}  // namespace cairn
