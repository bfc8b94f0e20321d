#pragma once
// The character test island: the engine's test island (tests/support/engine/test_island.h) with
// its navigation mesh, a game on the double executor with the bundled definitions, on the
// generated "driftwood_isle", the bundled palm template standing (north of the wall) for one of
// the island's palm points, and a target south-east of the start. The palm is the island's own
// resource object, bound to its point: each use runs the logic's gather command with the weapon
// in the main hand; the target is a mob that takes damage and keeps the hits it took, reached
// within 1.2.
//
//   engine::test::EngineTest ...;
//   testsupport::CharacterIsland isle(world);
//   engine::GameObject& player = isle.MakePlayer(testsupport::CharacterIsland::kStart);
//   ... scripted input ...
//   EXPECT_TRUE(isle.Game.CoresAgree());
//
// Only its .cpp sees the facade's header.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/character/animation/animator_sync_context.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/character_components.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
class AimingTarget;
class Definitions;
class IslandResource;
class ResourceManager;
struct CharacterRigs;
}  // namespace cairn

namespace cairn::testsupport {

// A mob that keeps every hit it takes, with its attacker.
class IslandTarget final : public engine::Behaviour, public IMob, public IDamageable {
 public:
  bool IsDead() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
  // Keeps the hit and, as a bot's damage intake does, asks for its combat texts when the target
  // carries a CombatIndicateShowerTarget.
  bool Damage(const cairn::Damage& damage, engine::Transform* attacker) override;
  ArmorInfo GetArmorInfo() override;

  std::vector<cairn::Damage> Hits;
  std::vector<std::string> Attackers;  // the attacking objects' names, none for no attacker
};

// The main switcher of a test rig: the rig's own animator, no clip changes.
class RigSwitcher final : public engine::Behaviour, public IAnimationSwitcher {
 public:
  engine::Animator* GetAnimator() override;
  void UpdateAnimationsByPreset(std::int32_t) override {}
  void ChangeIdleAnimations(std::int32_t) override {}
  void ChangeWeaponHandler(std::int32_t) override {}
};

class CharacterIsland {
 public:
  static constexpr const char* kLocation = "driftwood_isle";
  static constexpr const char* kScene = "driftwood_isle_scene";
  static constexpr engine::Vector3 kStart{0.0f, 0.0f, -2.0f};
  static constexpr engine::Vector3 kTreeAt{-6.0f, 0.0f, 12.0f};
  static constexpr engine::Vector3 kTargetAt{8.0f, 0.0f, -5.0f};
  static constexpr float kTargetReach = 1.2f;

  explicit CharacterIsland(engine::World& world);
  // With other definitions than the bundled ones.
  CharacterIsland(engine::World& world, std::shared_ptr<Definitions> definitions);
  ~CharacterIsland();
  CharacterIsland(const CharacterIsland&) = delete;
  CharacterIsland& operator=(const CharacterIsland&) = delete;

  // The bundled player rig.
  engine::ControllerPtr PlayerRig();
  // A player body at a place: a "Player"-tagged root on the player layer with a character
  // controller (radius 0.4, height 1.8) and below it the model: an animator playing the rig
  // (the bundled player rig unless given), its main switcher, the rig's sync context and the
  // CairnCharacter that names them.
  engine::GameObject& MakePlayer(engine::Vector3 at, engine::ControllerPtr rig = nullptr);
  // Registers the bundled player template ("MainCharacterNew"), for code that spawns it; the
  // island's first call installs it, as the game does once.
  void InstallPlayer();
  // The bundled player template ("MainCharacterNew") at a place, on the player layer: the player
  // controller with its mover, die controller, attacker, interaction controller and weapons.
  // Installs the template first (InstallPlayer).
  engine::GameObject& MakeControlledPlayer(engine::Vector3 at);
  // A top-down map of the whole island with its colliders, characters and the trail, saved as
  // build/<preset>/scene_pictures/<fileName>; returns where.
  std::filesystem::path SaveTrail(const std::vector<engine::Vector3>& trail, const std::string& fileName) const;

  engine::World& world;
  engine::test::TestIsland Island;
  LocalGame Game;
  IslandResource* Tree = nullptr;
  int32_t TreePoint = 0;
  AimingTarget* TreeTarget = nullptr;
  IslandTarget* Target = nullptr;
  AimingTarget* TargetAim = nullptr;

 private:
  std::unique_ptr<ResourceManager> resources_;
  std::shared_ptr<CharacterRigs> rigs_;
  bool playerInstalled_ = false;
};

}  // namespace cairn::testsupport
