/*
 * Builds the look and the components of the simple island objects in code and registers a builder
 * function for each template name. A builder marks the root usable, stands scaled cubes under it,
 * adds the island-object component and finishes with the aiming target. The ids of the object
 * arrive later, with the Init call of that component, which looks up the parts added here; they
 * must therefore be on the root before Init runs.
 */
#include "client/world/objects/island_object_templates.h"

#include <string>

#include "client/character/components/aiming_target.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/object_visuals.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/primitives.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

engine::GameObject& IslandObjectBox(engine::GameObject& parent, const char* name, engine::Vector3 at,
                                    engine::Vector3 size) {
  engine::World& world = parent.GetWorld();
  engine::GameObject& box = world.CreateObject(name, &parent.GetTransform());
  engine::MeshRenderer& renderer = box.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::BuiltinMesh(world, engine::PrimitiveType::Cube));
  renderer.SetSharedMaterial(engine::DefaultMaterial(world));
  box.AddComponent<engine::BoxCollider>();
  box.GetTransform().SetLocalPosition(at);
  box.GetTransform().SetLocalScale(size);
  // The box gets the layer itself, as the builders set the root's layer before the boxes exist.
  box.SetLayer(kIslandObjectLayer);
  return box;
}

// The kind given here is a starting value: IslandResource::Init changes it to PickUp for a
// resource that takes no tool, and CheckLastUse changes it to Kick for a finishing blow.
AimingTarget& AimAtIslandObject(engine::GameObject& root, User::UseID kind, AimingTarget::SelectorType selector) {
  AimingTarget::Setup setup;
  setup.Type = AimingTarget::TargetType::Usable;
  setup.InteractionID = kind;
  setup.Selector = selector;
  return root.AddComponent<AimingTarget>(setup);
}

// IslandObjectBase::Bind looks these components up and does not create them, so a root without
// them gets no use callback and no marker changes.
void MakeUsableIslandObject(engine::GameObject& root) {
  root.SetLayer(kIslandObjectLayer);
  root.AddComponent<ResourceInteraction>();
  root.AddComponent<MiniMapReceiver>();
}

namespace {

// A piece standing on the ground that nobody walks through: cut out of the navigation mesh, so
// that a walk to a target beyond it (a mob behind a rock, say) goes round it instead of pressing
// into it for ever; the cut goes with the piece when it is chipped away or felled.
engine::GameObject& Solid(engine::GameObject& piece) {
  piece.AddComponent<engine::NavMeshObstacle>();
  return piece;
}

AimingTarget& Aim(engine::GameObject& root, User::UseID kind, AimingTarget::SelectorType selector) {
  return AimAtIslandObject(root, kind, selector);
}

void Usable(engine::GameObject& root) { MakeUsableIslandObject(root); }

void BuildPalm(engine::GameObject& root) {
  Usable(root);
  // Positions are box centres: a trunk 3 high at y 1.5 stands on the ground and ends at 3, where
  // the crown pieces, 0.4 high at 3.2, begin.
  engine::GameObject& trunk = Solid(IslandObjectBox(root, "Trunk", {0, 1.5f, 0}, {0.5f, 3, 0.5f}));
  engine::Rigidbody& body = trunk.AddComponent<engine::Rigidbody>();
  auto& set = root.AddComponent<ResourceSet>();
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Crown " + std::to_string(i);
    // i - 1 runs -1, 0, 1, so the pieces sit at x -0.6, 0 and 0.6 and, being 0.6 wide, touch side
    // by side.
    const engine::Vector3 at{0.6f * static_cast<float>(i - 1), 3.2f, 0};
    set.Visuals.emplace_back(&IslandObjectBox(root, name.c_str(), at, {0.6f, 0.4f, 0.6f}));
  }
  set.Visuals.emplace_back(&trunk);
  auto& destroyer = root.AddComponent<SimpleIslandObjectDestroyerPalm>();
  destroyer.rb = &body;
  root.AddComponent<IslandResource>();
  Aim(root, User::UseID::ChopAxe, AimingTarget::SelectorType::V1);
}

void BuildRock(engine::GameObject& root) {
  Usable(root);
  auto& set = root.AddComponent<ResourceSet>();
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Stone " + std::to_string(i);
    // Sizes run 1.2, 1.0, 0.8, 0.6. With its centre at half its size each stone stands on the
    // ground, and each smaller one lies inside the one before, so taking away the outermost leaves
    // a smaller rock.
    const float size = 1.2f - 0.2f * static_cast<float>(i);
    set.Visuals.emplace_back(&Solid(IslandObjectBox(root, name.c_str(), {0, 0.5f * size, 0}, {size, size, size})));
  }
  auto& destroyer = root.AddComponent<SimpleIslandObjectDestroyer>();
  destroyer._destroyOnDie = false;
  // Copies the pieces out of the set, so it has to follow the loop that fills it.
  for (const auto& piece : set.Visuals) destroyer._objectsToDeactivate.push_back(piece);
  root.AddComponent<IslandResource>();
  Aim(root, User::UseID::ChopPickAxe, AimingTarget::SelectorType::V1);
}

void BuildChest(engine::GameObject& root) {
  Usable(root);
  Solid(IslandObjectBox(root, "Box", {0, 0.4f, 0}, {1.0f, 0.8f, 0.7f}));
  root.AddComponent<IslandChest>();
  Aim(root, User::UseID::PickUp, AimingTarget::SelectorType::V2);
}

void BuildSeaStar(engine::GameObject& root) {
  Usable(root);
  engine::GameObject& star = IslandObjectBox(root, "Star", {0, 0.05f, 0}, {0.5f, 0.1f, 0.5f});
  auto& collectable = root.AddComponent<CollectableResource>();
  // CollectableResource::UpdateData switches this part with the alive state; the root is not in
  // the list.
  collectable._toDisable.emplace_back(&star);
  Aim(root, User::UseID::PickUp, AimingTarget::SelectorType::Collectable);
}

}  // namespace

void InstallIslandObjectTemplates(engine::World& world) {
  // A layer that already has a name keeps it.
  if (world.Layers().LayerToName(kIslandObjectLayer).empty()) world.Layers().Define(kIslandObjectLayer, kIslandObjectLayerName);
  engine::Resources& resources = world.App().Resources();
  resources.AddTemplate("palm_a", &BuildPalm);
  resources.AddTemplate("palm_b", &BuildPalm);
  resources.AddTemplate("rock_a", &BuildRock);
  resources.AddTemplate("chest_driftwood", &BuildChest);
  resources.AddTemplate("sea_star_model", &BuildSeaStar);
  // Where triggered waves come from: a bare node; the waves read the point from the map.
  resources.AddTemplate("spawn_point_marker", [](engine::GameObject&) {});
}

}  // namespace cairn
