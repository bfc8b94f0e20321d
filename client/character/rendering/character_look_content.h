#pragma once
// The looks the character can wear, built in code: there is no art, so each model is a few
// weighted points on the character's skeleton, with a material that records what the shaders
// would read.
//
//   "Armour/<SetId>"        per armour set of the definitions: an ArmorSet with a male and a
//                           female skinned mesh for each armour slot (material
//                           "<SetId>_<slot>_<gender>"), each bound to its own copy of the bones
//                           it needs, named as the character's skeleton names them
//   "Looks/<PrefabName>"    per customization model (hair, beard): a skinned mesh on the head
//                           whose material carries its template colour in "_color"
//   "Looks/<TextureName>", "Looks/<TextureName>_female"
//                           per customization texture (tattoos): a picture for each body
//
//   InstallCharacterLookContent(world, definitions);   // once the definitions are loaded
//   BuildCharacterSkeleton(world, model.GetTransform());

#include <span>
#include <string_view>

namespace cairn {

class IDefinitions;
namespace engine {
class Transform;
class World;
}  // namespace engine

// The character skeleton's bone names, from the hips down the tree.
std::span<const std::string_view> CharacterSkeletonBones();
// The skeleton under parent ("Hips" its root), returned.
engine::Transform& BuildCharacterSkeleton(engine::World& world, engine::Transform& parent);

void InstallCharacterLookContent(engine::World& world, const IDefinitions& definitions);

}  // namespace cairn
