#pragma once
// The character rigs bundled among the game's text resources, read by bare name through the
// resource manager and checked once at load: the player's animator controller ("PlayerRig"),
// a weapon's ("WeaponRig"), the corpse's ("CorpseRig"), the inventory preview's ("PreviewRig")
// and the animation presets ("PlayerAnimations"). A fault is refused with its document and
// place (AnimatorControllerError, AnimationPresetsError); a missing document with its name.

#include <memory>

#include "client/character/animation/animation_presets.h"
#include "engine/animation/animator_controller.h"

namespace cairn {

class ResourceManager;

struct CharacterRigs {
  engine::ControllerPtr Player;
  engine::ControllerPtr Weapon;
  engine::ControllerPtr Corpse;
  engine::ControllerPtr Preview;
  std::shared_ptr<const CharacterAnimationObject> Presets;
  std::shared_ptr<const InventoryAnimationSwitcherConfig> InventoryPresets;
};

CharacterRigs LoadCharacterRigs(ResourceManager& resources);

}  // namespace cairn
