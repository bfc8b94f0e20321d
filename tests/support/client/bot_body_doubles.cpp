#include "tests/support/client/bot_body_doubles.h"

#include <stdexcept>

#include "client/ai/body/bot_controller.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::testsupport {

void RecordingBotAttacker::Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack,
                                BotTemporaryEffectHandler* effects, const std::string& nameKey, engine::Transform& body) {
  ++Inits;
  InitAnimator = animator;
  InitWeapon = weapon;
  InitAttack = attack;
  InitEffects = effects;
  InitNameKey = nameKey;
  InitBody = &body;
}

void RecordingAiStates::Setup(const std::vector<std::string>* spawnBehaviorVariant, const std::vector<std::string>* statesId) {
  ++Setups;
  SpawnStates = spawnBehaviorVariant != nullptr ? std::optional(*spawnBehaviorVariant) : std::nullopt;
  States = statesId != nullptr ? std::optional(*statesId) : std::nullopt;
}

bool TestBotMob::IsDead() const {
  const auto* body = GetComponent<BotController>();
  return body != nullptr && body->IsDead();
}

PlacedBot PlaceBot(engine::World& world, const std::string& templatePath, const std::string& configId, engine::Vector3 at,
                   const std::string& spawnBehaviourId, const std::function<void(engine::GameObject&)>& prepare) {
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(templatePath);
  if (original == nullptr) throw std::logic_error("no enemy template \"" + templatePath + "\"");
  engine::GameObject& made = world.Instantiate(*original, at, engine::Quaternion::Identity());
  // Asleep while its world object joins, as a placed enemy's object is.
  made.SetActive(false);
  PlacedBot placed{&made, made.GetComponent<BotController>(), &made.AddComponent<TestBotMob>()};
  placed.Mob->ConfigIdValue = configId;
  made.SetActive(true);
  if (placed.Body == nullptr) throw std::logic_error("the template \"" + templatePath + "\" has no enemy body");
  engine::Ref<TestBotMob> mob = placed.Mob;
  placed.Body->OnDie = [mob](const std::optional<std::string>& source, ItemType type) {
    if (TestBotMob* m = mob.Get()) m->Deaths.emplace_back(source, type);
  };
  if (prepare) prepare(made);
  placed.Body->Setup(configId, spawnBehaviourId);
  return placed;
}

}  // namespace cairn::testsupport
