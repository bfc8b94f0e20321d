/*
 * Maps an equipment slot to its pair of male and female mesh references. Set and Get both go
 * through SlotOf, so an unsupported slot fails the same way on writing and on reading.
 */
#include "client/character/rendering/armor_set.h"

#include <stdexcept>
#include <string>

#include "client/character/animation/animation_presets.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "logic/items/item_types.h"

namespace cairn {

ArmorSet::ArmorSet(const ArmorSet& original) = default;

ArmorSet::Pair& ArmorSet::SlotOf(EquipType slot) {
  switch (slot) {
    case EquipType::Helm: return _helmet;
    case EquipType::Braces: return _arms;
    case EquipType::Plate: return _chest;
    case EquipType::Pants: return _hips;
    case EquipType::Boots: return _boots;
    default: break;
  }
  // std::to_string takes no scoped enum, hence the cast; the text shows the slot's number.
  throw std::out_of_range("an armour set has no mesh for slot " + std::to_string(static_cast<int>(slot)));
}

void ArmorSet::Set(EquipType slot, Meshes meshes) {
  Pair& pair = SlotOf(slot);
  pair.Male = meshes.Male;
  pair.Female = meshes.Female;
}

engine::SkinnedMeshRenderer* ArmorSet::Get(EquipType slot, Gender gender) const {
  const Pair& pair = SlotOf(slot);
  // Every gender value other than Female gets the male mesh.
  return (gender == Gender::Female ? pair.Female : pair.Male).Get();
}

}  // namespace cairn
