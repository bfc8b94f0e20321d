#pragma once
// Recording stand-ins around an enemy's body, and the test mob that places one as the island's
// world objects do: it carries IMob, calls BotController::Setup and keeps every OnDie.
//
//   testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {2, 0, 3});
//   crab.Body->Damage(hit, nullptr);
//   EXPECT_EQ(crab.Mob->Deaths.size(), 1u);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/body/bot_body_hooks.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/pet_controller.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/armor_info.h"
#include "logic/survival/damage_calculator.h"

namespace cairn {
class BotController;
class Definitions;
class SpriteRendererHealthBar;
namespace engine::ui {
class ScenePicture;
}
}  // namespace cairn

namespace cairn::testsupport {

// Keeps the steps in one shared log, so tests can check their order across stand-ins.
using StepLog = std::vector<std::string>;

class RecordingBotAttacker final : public engine::Behaviour, public IBotAttacker {
 public:
  void Init(engine::Animator* animator, const Weapon& weapon, const AttackInfo& attack, BotTemporaryEffectHandler* effects,
            const std::string& nameKey, engine::Transform& body) override;
  void OnUpdate() override { ++Updates; }
  void AttackCurrent() override { ++Attacks; }

  int Inits = 0;
  int Updates = 0;
  int Attacks = 0;
  engine::Animator* InitAnimator = nullptr;
  std::optional<Weapon> InitWeapon;
  std::optional<AttackInfo> InitAttack;
  BotTemporaryEffectHandler* InitEffects = nullptr;
  std::string InitNameKey;
  engine::Transform* InitBody = nullptr;
};

class RecordingBotMover final : public engine::Behaviour, public IBotMover {
 public:
  void Init(engine::Transform& body, engine::Animator* animator, const Move& move) override {
    ++Inits;
    InitBody = &body;
    InitAnimator = animator;
    InitMove = move;
  }
  void OnUpdate(float deltaTime) override { Updates.push_back(deltaTime); }

  int Inits = 0;
  engine::Transform* InitBody = nullptr;
  engine::Animator* InitAnimator = nullptr;
  Move InitMove{};
  std::vector<float> Updates;
};

// A target that keeps every hit it is asked to take, and its attacker; it takes them all.
class RecordingDamageable final : public engine::Behaviour, public IDamageable {
 public:
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override {
    if (Throws) throw std::runtime_error("the receiver broke");
    Hits.push_back(damage);
    Attackers.push_back(attacker);
    if (OnHit) OnHit();
    return true;
  }
  ArmorInfo GetArmorInfo() override { return Armor; }

  ArmorInfo Armor;
  bool Throws = false;
  std::function<void()> OnHit;
  std::vector<cairn::Damage> Hits;
  std::vector<engine::Transform*> Attackers;
};

// A body that only senses, facing its forward: its hearing radius, vision cone, range, health
// rate and distance overrides as set.
class SensingBot final : public engine::Behaviour, public IBotController {
 public:
  // Its stats: only the range says anything.
  struct RangeStats final : IBotStats {
    float Range = 2.0f;
    int32_t Level() const override { return 1; }
    float PhysDamage() const override { return 0.0f; }
    float CriticalChance() const override { return 0.0f; }
    float CriticalMultiplier() const override { return 0.0f; }
    float AttacksPerSecond() const override { return 1.0f; }
    float MoveSpeedValue() const override { return 0.0f; }
    float RangeValue() const override { return Range; }
  };

  float HearingRadius = 5.0f;
  float VisionAngle = 90.0f;
  float VisionRadius = 10.0f;
  RangeStats Stats;
  float HealthRate = 1.0f;
  std::optional<float> DisableDistanceOverride;
  std::optional<float> PatrolDistanceOverride;

  bool IsDead() const override { return false; }
  bool IsDeadFromStart() const override { return false; }
  bool InStun() const override { return false; }
  std::optional<float> DisableDistance() const override { return DisableDistanceOverride; }
  std::optional<float> PatrolDistance() const override { return PatrolDistanceOverride; }
  engine::Transform& Transform() const override { return GetTransform(); }
  const IBotStats* BotStats() const override { return &Stats; }
  float GetMoveSpeed() const override { return 0.0f; }
  float GetHealthRate() const override { return HealthRate; }
  bool IsInHearZone(engine::Vector3 point) const override;
  bool IsInVision(engine::Vector3 point) const override;
  std::string GetNameKey() const override { return "sensing_bot_key"; }
  AttackInfo GetAttackInfo() const override { return {}; }
};

// The data-driven AI's state set: keeps the lists it was set up with (none: nullopt).
class RecordingAiStates final : public engine::Behaviour, public IAIStates {
 public:
  void Setup(const std::vector<std::string>* spawnBehaviorVariant, const std::vector<std::string>* statesId) override;
  int Setups = 0;
  std::optional<std::vector<std::string>> SpawnStates;
  std::optional<std::vector<std::string>> States;
};

class RecordingBotAi final : public engine::Behaviour, public IBot {
 public:
  bool IsNeutral() const override { return false; }
  void SetStunState() override { Log.push_back("stun"); }
  void SetDeadState(bool isDead) override { Log.push_back(isDead ? "dead" : "alive"); }
  void OverrideStates(const std::string& id) override { Log.push_back("states:" + id); }
  void OverrideSpawnBehavior(const std::string& id) override { Log.push_back("spawn:" + id); }
  StepLog Log;
};

class RecordingObjectSounds final : public engine::Behaviour, public IObjectSoundController {
 public:
  void PlaySound(int32_t soundType) override { Played.push_back(soundType); }
  void PlaySoundByName(const std::string& type) override { Named.push_back(type); }
  std::vector<int32_t> Played;
  std::vector<std::string> Named;
};

// The world object of a placed enemy.
class TestBotMob final : public engine::Behaviour, public IMob {
 public:
  bool IsDead() const override;
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return ConfigIdValue; }

  std::string ConfigIdValue;
  std::vector<std::pair<std::optional<std::string>, ItemType>> Deaths;
};

// The bundled crab's record (one JSON object of its table) with each (from, to) text replaced
// once; a text it lacks throws.
std::string BundledCrabRecord(const std::vector<std::pair<std::string, std::string>>& replacements = {});
// A change to one record of the bundled document: in the record (the line) that begins with
// Start, From becomes To once (an empty From: the whole record becomes To); a record or text it
// lacks throws.
struct RecordEdit {
  std::string Start;
  std::string From;
  std::string To;
};
// The edit that puts record in place of the bundled enemy record of that id.
RecordEdit InPlaceOfBundledEnemy(const std::string& id, std::string record);
// The bundled definitions with the records edited and more tables after theirs (each a JSON
// object of the document's list, joined with commas).
std::shared_ptr<Definitions> BundledDefinitionsWith(const std::vector<std::string>& tables,
                                                    const std::vector<RecordEdit>& edits = {});

// Draws a health bar as the sprite shader fills it: the back bar white, the front in its colour.
void DrawHealthBar(engine::ui::ScenePicture& picture, const SpriteRendererHealthBar& bar);

struct PlacedBot {
  engine::GameObject* Object = nullptr;
  BotController* Body = nullptr;
  TestBotMob* Mob = nullptr;
};

// The template at a place with its world object, set up with the definition id: the mob joins
// before the object wakes, so its aiming target lists it among the enemies.
// prepare runs on the object just before the set-up (to add stand-ins the body takes then).
PlacedBot PlaceBot(engine::World& world, const std::string& templatePath, const std::string& configId, engine::Vector3 at,
                   const std::string& spawnBehaviourId = "",
                   const std::function<void(engine::GameObject&)>& prepare = nullptr);

}  // namespace cairn::testsupport
