/*
 * Registers the templates the player needs: the weapon and projectile models, the markers, the
 * character settings and the player itself. Weapon models are worked out from the definitions
 * during the install, while the player's builder runs later and uses its own copy of the rigs.
 * That builder makes the model branch before the player controller, which takes a pointer to the
 * character on it, and adds the sound controller at the end.
 */
#include "client/world/leave/location_leave.h"
#include "client/character/player_template.h"

#include <functional>
#include <set>
#include <string>

#include "client/character/animation/animation_switchers.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/cairn_character.h"
#include "client/character/character_die_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/combat/scene_weapons.h"
#include "client/character/combat/weapon_in_hand.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/effects/vfx_pool.h"
#include "client/character/input/character_object.h"
#include "client/character/player_controller.h"
#include "client/character/player_distance_weapon.h"
#include "client/character/player_indicators.h"
#include "core/defs/definitions.h"
#include "client/sound/object_sound_controller.h"
#include "client/sound/object_sound_settings.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"

namespace cairn {
namespace {

// Only a starting value: PlayerDistanceWeapon::Setup overwrites it with fly distance over speed
// when the projectile is fired.
constexpr float kProjectileLifeTime = 5.0f;

void InstallWeaponModels(engine::Resources& resources, const Definitions& definitions) {
  // Weapons may share a model (the levels of one weapon do), and distance weapons a projectile.
  std::set<std::string, std::less<>> made;
  // The insert succeeds only for a new path, so the first weapon to name a model decides how it is
  // built and later ones add nothing.
  const auto add = [&](const std::string& path, const engine::Resources::TemplateBuilder& build) {
    if (made.insert(path).second) resources.AddTemplate(path, build);
  };
  const auto plain = [](engine::GameObject&) {};
  const auto animated = [](engine::GameObject& root) { root.AddComponent<AnimatedWeapon>(); };
  for (const Weapon* weapon : definitions.GetAll<Weapon>()) {
    const std::string name = "Models/" + weapon->PrefabName;
    // Tested before two-handed, so a weapon that counts as both gets the animated pair. With a
    // PrefabName of "Bow", a distance weapon registers "Models/Bow_L" and "Models/Bow_R", and a
    // weapon that is only two-handed the bare "Models/Bow".
    if (ItemTypeExt::IsDistance(weapon->ItemType)) {
      add(name + "_L", animated);
      add(name + "_R", animated);
    } else if (ItemTypeExt::IsTwoHanded(weapon->ItemType)) {
      add(name, plain);
    } else {
      add(name + "_R", plain);
      add(name + "_L", plain);
    }
    // Depends on the projectile name alone, not on the item type. The path goes through the same
    // set, so weapons that share a projectile register it once.
    if (!weapon->ProjectilePrefab.empty()) {
      add("Models/" + weapon->ProjectilePrefab, [](engine::GameObject& root) {
        root.AddComponent<PlayerDistanceWeapon>()._lifeTime = kProjectileLifeTime;
      });
    }
  }
}

engine::Transform& Child(engine::World& world, const char* name, engine::Transform& parent) {
  return world.CreateObject(name, &parent).GetTransform();
}

}  // namespace

// The definitions are read only during this call and no builder keeps them, so they must be loaded
// beforehand; weapons added to them later get no model here.
void InstallPlayerTemplate(engine::World& world, CharacterRigs rigs, const Definitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  InstallWeaponModels(resources, definitions);
  // The markers the player carries over its head: its hunger and thirst, and its remarks.
  InstallPlayerIndicatorTemplates(world);
  RegisterCharacterObject(resources);
  // Captures the rigs by value, because the builder outlives this call and its parameters.
  resources.AddTemplate(kPlayerTemplatePath, [rigs](engine::GameObject& root) {
    engine::World& w = root.GetWorld();
    root.SetTag("Player");
    engine::CharacterController& collider = root.AddComponent<engine::CharacterController>();
    collider.SetRadius(0.4f);
    collider.SetHeight(1.8f);
    // Half the height of 1.8, so the collider reaches from 0 to 1.8 above the root and the
    // object's position is at the feet.
    collider.SetCenter({0.0f, 0.9f, 0.0f});
    root.AddComponent<engine::NavMeshAgent>();
    root.AddComponent<CharacterDieController>();
    root.AddComponent<CombatIndicateShowerTarget>();

    engine::GameObject& model = w.CreateObject("Model", &root.GetTransform());
    engine::GameObject& female = w.CreateObject("Female", &model.GetTransform());
    engine::GameObject& male = w.CreateObject("Male", &model.GetTransform());
    // The female model goes first, then the male.
    model.AddComponent<GenderSwitcher>().SetModels(&female, &male);
    model.AddComponent<engine::Animator>().SetController(rigs.Player);
    MainGameAnimationSwitcher& switcher = model.AddComponent<MainGameAnimationSwitcher>();
    switcher.SetPresets(rigs.Presets);
    GameAnimatorSyncContext& sync = model.AddComponent<GameAnimatorSyncContext>();
    CairnCharacter& character = model.AddComponent<CairnCharacter>();
    // The character is given the sync context and the switcher by pointer, so both are added to
    // the model before it.
    character.SetUp(&sync, &switcher);
    model.AddComponent<CharacterAttacker>();
    model.AddComponent<effects::renderVFX_Handler>();
    WeaponInHand& hands = model.AddComponent<WeaponInHand>();
    // The three anchors are children of "Model", so they move with it and not just with the root.
    hands._weaponRightHand = &Child(w, "Hand_R", model.GetTransform());
    hands._weaponLeftHand = &Child(w, "Hand_L", model.GetTransform());
    hands._twoHandedWeaponTransform = &Child(w, "TwoHanded", model.GetTransform());

    // The game's character settings: speeds, cameras and input.
    const auto settings = w.App().Resources().Load<CharacterObject>(CharacterObject::kResourcePath);
    // If the settings can't be loaded, the controller gets a default CharacterObject, so the
    // player is still built.
    root.AddComponent<PlayerController>(settings ? *settings : CharacterObject{}, &character);
    root.AddComponent<PlayerTemporaryEffectsHandler>();
    root.AddComponent<LocationLeave>();  // the island's edge zones lead off it
    // Its Start loads the two marker templates that InstallPlayerIndicatorTemplates registered
    // above.
    root.AddComponent<PlayerIndicatorsInitializer>();
    // Last: it finds the attacker, the death and the controller as it wakes.
    root.AddComponent<PlayerSoundController>().SetSoundSettings(PlayerSoundSettings());
  });
}

}  // namespace cairn
