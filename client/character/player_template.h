#pragma once
// The bundled player character, built in code: the template "MainCharacterNew" that the spawn
// points put on an island, and a model for every weapon of the definitions, shaped as its item
// type asks (the weapon-in-hand's "Models/<PrefabName>_R", "_L" or the plain two-handed name),
// with a flying projectile for each distance weapon that names one.
//
// The template's root, tagged "Player": the character-controller collider (radius 0.4, height
// 1.8), a navigation agent, the die controller, where its combat texts rise from, the player
// controller and its temporary-effects handler. Below it "Model": the two gender models, the
// animator on the player rig, the main animation switcher with the presets, the sync context,
// CairnCharacter, the attacker, the named-effect handler of its animation events and the weapon
// in hand with its three anchors ("Hand_R", "Hand_L", "TwoHanded").
//
//   InstallPlayerTemplate(world, LoadCharacterRigs(resources), *definitions);
//   world.Instantiate(*world.App().Resources().Load<engine::GameObject>(kPlayerTemplatePath), at, rotation);
//
// The install registers the player, the weapons' models the definitions name and the game's
// character settings (CharacterObject), once the definitions are loaded.

#include "client/character/animation/character_rigs.h"

namespace cairn {

class Definitions;
namespace engine {
class World;
}

inline constexpr const char* kPlayerTemplatePath = "MainCharacterNew";

void InstallPlayerTemplate(engine::World& world, CharacterRigs rigs, const Definitions& definitions);

}  // namespace cairn
