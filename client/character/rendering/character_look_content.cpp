/*
 * Registers code-built templates for the armour sets, hair and beard models and tattoo pictures
 * that the definitions name, and builds the skeleton they fit. InstallCharacterLookContent goes
 * through the definitions and registers what they name, skipping repeats; the registered callbacks
 * create the objects, bones, meshes and materials under the root they are given. Bone names tie
 * the parts together: those used by the armour slots and look models have to exist in the skeleton
 * table, because a mesh's bones are matched to the skeleton by name.
 */
#include "client/character/rendering/character_look_content.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/character/animation/animation_presets.h"
#include "client/character/rendering/armor_set.h"
#include "core/defs/definitions.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/item_types.h"
#include "logic/survival/customization_module.h"

namespace cairn {
namespace {

struct BoneSpec {
  std::string_view Name;
  int Parent;  // index of the parent bone, -1 for the root
  engine::Vector3 Offset;
};

// A parent must stand before its children and the root must come first, because
// BuildCharacterSkeleton finds parents among the bones already made and returns the first.
// Inserting a row shifts the Parent indices that point past it. Offsets are relative to the parent
// bone: the head ends up at 1.0 + 0.2 + 0.25 + 0.3 = 1.75 above the skeleton's parent.
constexpr std::array<BoneSpec, 11> kBones = {{
    {"Hips", -1, {0.0f, 1.0f, 0.0f}},
    {"Spine", 0, {0.0f, 0.2f, 0.0f}},
    {"Chest", 1, {0.0f, 0.25f, 0.0f}},
    {"Head", 2, {0.0f, 0.3f, 0.0f}},
    {"UpperArm_L", 2, {-0.2f, 0.2f, 0.0f}},
    {"UpperArm_R", 2, {0.2f, 0.2f, 0.0f}},
    {"Thigh_L", 0, {-0.1f, -0.1f, 0.0f}},
    {"Thigh_R", 0, {0.1f, -0.1f, 0.0f}},
    {"Foot_L", 6, {0.0f, -0.8f, 0.0f}},
    {"Foot_R", 7, {0.0f, -0.8f, 0.0f}},
    {"HairRoot", 3, {0.0f, 0.15f, 0.0f}},
}};

// Derived from kBones, so names and order cannot drift apart, and kept in static storage because
// CharacterSkeletonBones hands out a span over it.
const std::array<std::string_view, kBones.size()> kBoneNames = [] {
  std::array<std::string_view, kBones.size()> names{};
  for (std::size_t i = 0; i < kBones.size(); ++i) names[i] = kBones[i].Name;
  return names;
}();

struct SlotSpec {
  EquipType Slot;
  std::string_view Name;
  // A bone's place in this list is the index that the slot's mesh weights refer to, not its row in
  // kBones.
  std::vector<std::string_view> Bones;
};

const std::vector<SlotSpec>& Slots() {
  static const std::vector<SlotSpec> slots = {
      {EquipType::Helm, "helmet", {"Head"}},
      {EquipType::Plate, "chest", {"Chest", "Spine"}},
      {EquipType::Braces, "arms", {"UpperArm_R", "UpperArm_L"}},
      {EquipType::Pants, "hips", {"Thigh_L", "Hips", "Thigh_R"}},
      {EquipType::Boots, "boots", {"Foot_L", "Foot_R"}},
  };
  return slots;
}

// Bones of those names under root, flat: a set's mesh carries its own, matched by name.
std::vector<engine::Transform*> BoneCopies(engine::World& world, engine::Transform& root,
                                           const std::vector<std::string_view>& names) {
  // Keeps the order of names, so that bone index b in SlotMesh means the b-th name.
  std::vector<engine::Transform*> bones;
  for (std::string_view name : names) {
    engine::Transform& bone = world.CreateObject(std::string(name), &root).GetTransform();
    bones.push_back(&bone);
  }
  return bones;
}

// Two points per bone, each weighted wholly on its bone; a triangle per bone pair. The female
// mesh is narrower, so the two read apart.
std::shared_ptr<engine::Mesh> SlotMesh(const std::string& name, std::size_t boneCount, float width) {
  engine::MeshGeometry geometry;
  for (std::size_t b = 0; b < boneCount; ++b) {
    const float y = static_cast<float>(b) * 0.1f;
    for (float x : {-width, width}) {
      geometry.points.push_back({x, y, 0.0f});
      engine::BoneWeight weight;
      weight.boneIndex[0] = static_cast<int>(b);
      weight.weight[0] = 1.0f;
      geometry.boneWeights.push_back(weight);
    }
    // Takes the row's height away again: the points of bone 2 are stored at y 0.2, and this pose
    // brings them to the bone's origin, spread only sideways.
    geometry.bindPoses.push_back(engine::Matrix4x4::Translate({0.0f, -y, 0.0f}));
  }
  // Steps by one bone's two points. Three bones give six points and the triangles 0, 1, 2 and 2,
  // 3, 4; a single bone gives two points and no triangle.
  for (int p = 0; p + 2 < static_cast<int>(geometry.points.size()); p += 2) {
    geometry.triangles.insert(geometry.triangles.end(), {p, p + 1, p + 2});
  }
  return std::make_shared<engine::Mesh>(name, std::move(geometry));
}

void InstallArmourSet(engine::Resources& resources, const std::string& setId) {
  // The id is captured by copy, since the callback can run after the caller's string is gone.
  resources.AddTemplate("Armour/" + setId, [setId](engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    ArmorSet& set = root.AddComponent<ArmorSet>();
    for (const SlotSpec& slot : Slots()) {
      ArmorSet::Meshes meshes;
      for (Gender gender : {Gender::Male, Gender::Female}) {
        const std::string name =
            setId + "_" + std::string(slot.Name) + (gender == Gender::Female ? "_female" : "_male");
        engine::GameObject& part = world.CreateObject(name, &root.GetTransform());
        engine::SkinnedMeshRenderer& renderer = part.AddComponent<engine::SkinnedMeshRenderer>();
        // Bones and mesh are both made from slot.Bones, which keeps their count and order in step.
        renderer.SetBones(BoneCopies(world, part.GetTransform(), slot.Bones));
        renderer.SetSharedMesh(SlotMesh(name, slot.Bones.size(), gender == Gender::Female ? 0.08f : 0.1f));
        renderer.SetSharedMaterial(std::make_shared<engine::Material>(name, "Character/Armour"));
        (gender == Gender::Female ? meshes.Female : meshes.Male) = &renderer;
      }
      // Called once both genders are filled in, because Set overwrites the two references
      // together.
      set.Set(slot.Slot, meshes);
    }
  });
}

// Looks may share a model or a texture (a colour variant of one haircut): made holds the paths
// this install registered.
void InstallLookModel(engine::Resources& resources, const CustomizationPrefab& look, std::set<std::string>& made) {
  const std::string path = "Looks/" + look.PrefabName;
  // The empty name is tested before the insert, so it never enters made. When two looks share a
  // model, the first one registers it, and its type decides between the head and the hair bone.
  if (look.PrefabName.empty() || !made.insert(path).second) return;
  const bool beard = look.CustomizationType == CustomizationType::Beard;
  resources.AddTemplate(path, [name = look.PrefabName, beard](engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    engine::GameObject& part = world.CreateObject(name + "_mesh", &root.GetTransform());
    engine::SkinnedMeshRenderer& renderer = part.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetBones(BoneCopies(world, part.GetTransform(), {beard ? "Head" : "HairRoot"}));
    // One bone, so the mesh has two points, both weighted on bone 0.
    renderer.SetSharedMesh(SlotMesh(name, 1, 0.12f));
    auto material = std::make_shared<engine::Material>(name, "Character/Hair");
    // The template's own colour, kept until a colour is chosen.
    material->SetColor("_color", engine::Color{0.30f, 0.20f, 0.12f, 1.0f});
    renderer.SetSharedMaterial(std::move(material));
  });
}

void InstallLookTexture(engine::Resources& resources, const CustomizationTexture& look, std::set<std::string>& made) {
  if (look.TextureName.empty()) return;
  // A name "mark" registers "Looks/mark" and "Looks/mark_female". Each path is checked separately,
  // so a look whose own name is already "mark_female" does not register that picture twice.
  for (const std::string& name : {look.TextureName, look.TextureName + "_female"}) {
    const std::string path = "Looks/" + name;
    if (made.insert(path).second) resources.AddPicture(path, 256, 256);
  }
}

}  // namespace

std::span<const std::string_view> CharacterSkeletonBones() { return kBoneNames; }

engine::Transform& BuildCharacterSkeleton(engine::World& world, engine::Transform& parent) {
  std::vector<engine::Transform*> made;
  for (const BoneSpec& spec : kBones) {
    // Rows are built in table order, so made[i] is the bone of row i and Parent can index it
    // directly.
    engine::Transform& up = spec.Parent < 0 ? parent : *made[static_cast<std::size_t>(spec.Parent)];
    engine::Transform& bone = world.CreateObject(std::string(spec.Name), &up).GetTransform();
    bone.SetLocalPosition(spec.Offset);
    made.push_back(&bone);
  }
  return *made.front();
}

void InstallCharacterLookContent(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  // These sets last for one call only; a second call would start empty and register the same paths
  // again.
  std::set<std::string> sets;
  for (const ArmorDef* armor : AllOrNone<ArmorDef>(definitions)) {
    // Several armour pieces can share a set id. The first one registers the template with meshes
    // for all the slots in Slots(), whichever pieces the definitions list; pieces without a set id
    // are passed over.
    if (!armor->SetId.empty() && sets.insert(armor->SetId).second) InstallArmourSet(resources, armor->SetId);
  }
  std::set<std::string> models;
  for (const CustomizationPrefab* look : AllOrNone<CustomizationPrefab>(definitions)) {
    InstallLookModel(resources, *look, models);
  }
  std::set<std::string> textures;
  for (const CustomizationTexture* look : AllOrNone<CustomizationTexture>(definitions)) {
    InstallLookTexture(resources, *look, textures);
  }
}

}  // namespace cairn
