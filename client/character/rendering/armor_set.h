#pragma once
// The meshes of one armour model: a skinned mesh per body slot (helmet, chest, hips, arms,
// boots) in a male and a female version. The character keeps its own skeleton; the armour
// changer re-binds the mesh it takes from here to it. The model is a template registered under
// its set id and loaded as this, its root's component.

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

namespace engine {
class SkinnedMeshRenderer;
}  // namespace engine

enum class EquipType : std::uint8_t;
enum class Gender : std::int32_t;

class ArmorSet : public engine::Component {
 public:
  ArmorSet() = default;
  // A copy (an instance of the model) names the copy's own meshes.
  ArmorSet(const ArmorSet& original);

  struct Meshes {
    engine::SkinnedMeshRenderer* Male = nullptr;
    engine::SkinnedMeshRenderer* Female = nullptr;
  };

  // Helm, Braces, Plate, Pants or Boots; any other slot has no armour mesh and throws
  // std::out_of_range.
  void Set(EquipType slot, Meshes meshes);
  // The slot's mesh for the gender; null when the model has none. Throws as Set.
  engine::SkinnedMeshRenderer* Get(EquipType slot, Gender gender) const;

 private:
  struct Pair {
    engine::Ref<engine::SkinnedMeshRenderer> Male, Female;
  };
  Pair& SlotOf(EquipType slot);
  const Pair& SlotOf(EquipType slot) const { return const_cast<ArmorSet*>(this)->SlotOf(slot); }

  Pair _helmet, _chest, _hips, _arms, _boots;
};

}  // namespace cairn
