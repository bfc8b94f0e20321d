/*
 * Reads the rig and preset documents through the resource manager in a fixed order, checks each
 * one's clips where this code relies on them, and returns them as one bundle. The first fault
 * throws, and since the bundle is a local, a caller gets all of it or nothing.
 */
#include "client/character/animation/character_rigs.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "client/ai/bosses/animator_state_hooks.h"
#include "client/character/animation/animation_presets_json.h"
#include "client/resources/resource_manager.h"
#include "engine/animation/animator_controller_json.h"

namespace cairn {
namespace {

std::string Text(ResourceManager& resources, std::string_view name) {
  const auto asset = resources.Load<engine::TextAsset>(name);
  if (!asset) throw std::runtime_error("the character rig document \"" + std::string(name) + "\" is missing");
  return asset->Text();
}

engine::ControllerPtr Controller(ResourceManager& resources, std::string_view name) {
  return engine::ReadAnimatorController(Text(resources, name), AnimatorHookCatalog());
}

}  // namespace

CharacterRigs LoadCharacterRigs(ResourceManager& resources) {
  CharacterRigs rigs;
  rigs.Player = Controller(resources, "PlayerRig");
  CheckRigBaseClips(*rigs.Player);
  rigs.Preview = Controller(resources, "PreviewRig");
  CheckRigBaseClips(*rigs.Preview);
  rigs.Corpse = Controller(resources, "CorpseRig");
  // A negative index means the clip is absent. The corpse needs just this one clip, so it skips
  // the wider base clip check made for the player and the preview.
  if (rigs.Corpse->ClipIndex(CharacterAnimationObject::DeathClipName) < 0) {
    throw AnimationPresetsError("animator controller \"" + rigs.Corpse->Name() + "\": no base clip is named \"Death\"");
  }
  rigs.Weapon = Controller(resources, "WeaponRig");
  AnimationPresetsDocument presets = ReadAnimationPresets(Text(resources, "PlayerAnimations"), "PlayerAnimations");
  // The reader accepts a document without the inventory part, but this bundle requires it, so its
  // absence is refused here before anything is moved out.
  if (!presets.Inventory) throw AnimationPresetsError("presets \"PlayerAnimations\": (document): \"inventory\" is missing");
  rigs.Presets = std::move(presets.Character);
  rigs.InventoryPresets = std::move(presets.Inventory);
  return rigs;
}

}  // namespace cairn
