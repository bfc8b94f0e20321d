/*
 * Runs the spider ambush, the web hold on the player and a caster's damaging aura, each as a
 * component that counts its own time and finally removes itself. The ambush gathers its parts in
 * Start, waits in Update for the player, and passes control to the bot's usual components when the
 * animation event arrives. The ambush and the hold take their rings from MakeMarking, and holds in
 * one world share a ring through the world's statics. InstallSpiderBehaviours must run before the
 * clip event and the web shots can reach these components.
 */
#include "client/ai/bot/spider_behaviours.h"

#include <stdexcept>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/projectiles/shot_projectiles.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/world/objects/island_object.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/math/engine_random.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn {
namespace {

struct SpiderBehaviourStatics {
  bool Installed = false;
};

// The player's one green ring, which every web hold on the player shows.
struct WebHoldMarking {
  engine::Ref<CastIndicator> Green;
};

// Makes a copy of a marking template under parent, initialised, centred and switched off, so the
// caller sets its size before showing it. A missing template or one without an indicator throws,
// as the callers rely on getting a reference.
CastIndicator& MakeMarking(engine::World& world, const char* path, engine::Transform& parent) {
  const engine::GameObject* prefab = world.App().Resources().Load<engine::GameObject>(path);
  if (prefab == nullptr) throw std::runtime_error(std::string("no cast indicator template ") + path);
  engine::GameObject& copy = world.Instantiate(*prefab, &parent);
  CastIndicator* indicator = copy.GetComponentInChildren<CastIndicator>(true);
  if (indicator == nullptr) throw std::runtime_error(std::string("the template ") + path + " holds no cast indicator");
  indicator->Init();
  indicator->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  indicator->SetActiveState(false);
  return *indicator;
}

// Enables a part if the handle still points to one; a spider may lack some of them.
template <class T>
void SwitchOn(const engine::Ref<T>& part) {
  if (T* component = part.Get()) component->SetEnabled(true);
}

}  // namespace

void InstallSpiderBehaviours(engine::World& world) {
  SpiderBehaviourStatics& statics = world.Statics().Get<SpiderBehaviourStatics>();
  // Several installers may call this for the same world; only the first call declares and
  // registers.
  if (statics.Installed) return;
  statics.Installed = true;
  world.ClipMethods().Declare("SendEvent", &StartUpSpider::SendEvent);
  SpecialProjectile::SetWebStun(world, [](engine::GameObject& player) { player.AddComponent<StunneGGWebSpider>(); });
}

// ---- the ambush spider ----

StartUpSpider::StartUpSpider() = default;
// Copies the template values only. Handles, timer and connection start empty, so a copy finds its
// own parts in Start instead of pointing at the original's.
StartUpSpider::StartUpSpider(const StartUpSpider& original)
    : engine::Behaviour(original), dist(original.dist), chance(original.chance), _effectId(original._effectId) {}
StartUpSpider::~StartUpSpider() = default;

CastIndicator* StartUpSpider::Indicator() const { return _castIndicator.Get(); }

void StartUpSpider::Start() {
  _riseConnection = AnimationSendEvent.Add([this] { ActiveTriggerEvent(); });
  engine::Transform& self = GetTransform();
  // The first child is taken as the model. The marking is added as a child at the end of Start, so
  // it cannot be mistaken for the model here.
  if (self.ChildCount() > 0) {
    enemyPrefab = &self.GetChild(0).GetGameObject();
    enemyPrefab->SetActive(false);
  }
  // The model has just been switched off, so the search has to include inactive objects.
  animatorEnemy = GetComponentInChildren<engine::Animator>(true);
  if (engine::Animator* anim = animatorEnemy.Get()) anim->SetEnabled(false);
  activeSkill = false;
  _botController = GetComponent<cairn::BotController>();
  _botAi = GetComponent<BotAi>();
  _aimingTarget = GetComponent<AimingTarget>();
  _botHealthBarController = GetComponent<BotHealthBarController>();
  // IMob is cast to Behaviour because the spider needs only to switch it on later; without a mob
  // the cast gives null.
  _islandMob = dynamic_cast<engine::Behaviour*>(GetComponent<IMob>());
  // Not on the minimap while it lies hidden.
  _miniMapReceiver = GetComponent<MiniMapReceiver>();
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) marker->SetEnabled(false);
  if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
    _player = &player->GetTransform();
    _temporaryEffectHandler = player->GetComponentInParent<ITemporaryEffectHandler>();
  }
  _castIndicator = &MakeMarking(GetWorld(), kRedCastMarking, self);
}

void StartUpSpider::Update() {
  // The player may appear after the spider, so the search repeats each frame until it succeeds.
  if (!_player) {
    if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
      _player = &player->GetTransform();
      _temporaryEffectHandler = player->GetComponentInParent<ITemporaryEffectHandler>();
    }
  }
  if (engine::Transform* player = _player.Get(); player != nullptr && !activeSkill) {
    // With the default dist of 5 the spider wakes at about 2.24 units, the square root of 5.
    if ((player->Position() - GetTransform().Position()).SqrMagnitude() < dist) {
      // Set before the roll, so the spider never rolls twice; it also starts the timer below.
      activeSkill = true;
      if (GetWorld().Random().Value() <= chance) {
        Rise();
      } else {
        // Removes the whole spider, whereas ActiveTriggerEvent removes only this component.
        GetWorld().Destroy(GetGameObject());
        return;
      }
    }
  }
  if (!activeSkill) return;
  _timer += GetWorld().Time().DeltaTime();
  if (CastIndicator* indicator = _castIndicator.Get()) indicator->SetProgress(_timer);
}

void StartUpSpider::Rise() {
  if (engine::GameObject* model = enemyPrefab.Get()) model->SetActive(true);
  if (engine::Animator* anim = animatorEnemy.Get()) anim->SetEnabled(true);
  engine::Transform& self = GetTransform();
  if (const engine::Transform* player = _player.Get()) {
    const engine::Vector3 to = player->Position() - self.Position();
    // Height is dropped so that the spider turns without tilting: an offset of (3, 2, 4) gives the
    // heading (3, 0, 4). A player straight above or below gives no heading, and the rotation
    // stays.
    if (to.x * to.x + to.z * to.z > 1e-10f) self.SetRotation(engine::Quaternion::LookRotation({to.x, 0.0f, to.z}));
  }
  if (CastIndicator* indicator = _castIndicator.Get()) {
    indicator->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    indicator->SetRadius(3.0f);
    indicator->SetRange(360.0f);
    indicator->SetActiveState(true);
  }
}

// Ends the ambush: gives the player the effect, if one is named, wherever the player stands by
// now, hides the ring and enables the combat parts. The listener is removed and the component
// destroyed, so a repeated clip event does not hand over twice.
void StartUpSpider::ActiveTriggerEvent() {
  if (!_effectId.empty() && _temporaryEffectHandler != nullptr) _temporaryEffectHandler->AddEffect(_effectId);
  if (CastIndicator* indicator = _castIndicator.Get()) indicator->SetActiveState(false);
  SwitchOn(_botController);
  SwitchOn(_botAi);
  SwitchOn(_aimingTarget);
  SwitchOn(_botHealthBarController);
  SwitchOn(_islandMob);
  if (MiniMapReceiver* marker = _miniMapReceiver.Get()) {
    marker->SetEnabled(true);
    if (marker->Marker() == nullptr) marker->Reset();
  }
  AnimationSendEvent.Remove(_riseConnection);
  _riseConnection = 0;
  GetWorld().Destroy(*this);
}

// ---- the web hold ----

StunneGGWebSpider::StunneGGWebSpider() = default;
StunneGGWebSpider::~StunneGGWebSpider() = default;

// The first hold makes the ring and later ones reuse it while it exists. Each hold keeps its own
// handle for Update to clear up.
CastIndicator& StunneGGWebSpider::CastIndicatorGreen() {
  WebHoldMarking& shared = GetWorld().Statics().Get<WebHoldMarking>();
  if (!shared.Green) shared.Green = &MakeMarking(GetWorld(), kGreenCastMarking, GetTransform());
  _castIndicator = shared.Green.Get();
  return *_castIndicator.Get();
}

void StunneGGWebSpider::Start() {
  if (PlayerController* player = GetComponent<PlayerController>()) player->SetNegativeState(true);
  CastIndicator& indicator = CastIndicatorGreen();
  indicator.SetRadius(3.0f);
  indicator.SetRange(360.0f);
  engine::Transform& ring = indicator.GetTransform();
  ring.SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
  ring.SetLocalPosition(ring.LocalPosition() + engine::Vector3{0.0f, 0.15f, 0.0f});
  indicator.SetActiveState(true);
}

// Holds run on separate timers. With webs at 0 s and 3 s, the first hold ends at 5 s, removes the
// ring and frees the player; the second ends at 8 s, finds no ring and clears the state again.
void StunneGGWebSpider::Update() {
  _timer += GetWorld().Time().DeltaTime();
  if (_timer < kHoldSeconds) return;
  // Another hold may have ended first and taken the ring with it: the handle is empty then.
  if (CastIndicator* indicator = _castIndicator.Get()) {
    indicator->SetActiveState(false);
    GetWorld().Destroy(indicator->GetGameObject());
  }
  if (PlayerController* player = GetComponent<PlayerController>()) player->SetNegativeState(false);
  GetWorld().Destroy(*this);
}

// ---- the spike aura ----

SkillIsActive::SkillIsActive() = default;
SkillIsActive::~SkillIsActive() = default;
TriggerChargeAndBite::TriggerChargeAndBite() = default;
TriggerChargeAndBite::~TriggerChargeAndBite() = default;
cairn::BotController* TriggerChargeAndBite::BotController() const { return _botController.Get(); }

void SkillIsActive::Start() {
  dps = 0.0f;
  damOn = true;
}

void SkillIsActive::Update() {
  // Despite its name, dps is the countdown to the next hit. It also runs down while the player is
  // out of range, so a player who steps in after a second or more is hit at once.
  dps -= GetWorld().Time().DeltaTime();
  if (const engine::Animator* anim = animatorEnemy.Get(); anim != nullptr && anim->GetBool("Dead")) EndWorkAbility();
  const engine::Transform* target = gg.Get();
  if (target == nullptr) return;
  if (engine::Vector3::Distance(target->Position(), GetTransform().Position()) < _stateConfig.Radius && dps <= 0.0f && damOn) {
    Hit();
  }
}

// Deals one hit and restarts the countdown, even when no receiver was found, so the search through
// the parents is not repeated each frame.
void SkillIsActive::Hit() {
  damOn = false;
  IDamageable* receiver = gg.Get() != nullptr ? gg->GetGameObject().GetComponentInParent<IDamageable>() : nullptr;
  if (receiver != nullptr) {
    AttackInfo attack;
    attack.ItemType = ItemType::All;
    // The configured DPS is the physical damage of one hit before armour.
    attack.PhysD = _stateConfig.DPS;
    attack.Accuracy = 1000;
    attack.AttackSourceNameKey = OwnerNameKey;
    const Damage damage = DamageCalculator::ProceedDamage(attack, receiver->GetArmorInfo(), _random, _randomDamage);
    receiver->Damage(damage, &GetTransform());
  }
  // Set to 1 rather than added to, so time past zero is lost: with 0.3 s frames the hits come 1.2
  // s apart.
  dps = 1.0f;
  damOn = true;
}

void SkillIsActive::EndWorkAbility() { GetWorld().Destroy(*this); }

}  // namespace cairn
