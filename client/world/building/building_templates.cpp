/*
 * Builds the objects of base building in code and registers them with the world's resources under
 * the names used to load them. InstallBuildingTemplates registers the highlight materials, the
 * foundation cell and one unit template per distinct model name, each as a function that fills in
 * its asset or root object later. Cells and units get trigger colliders and anchors, whose fields
 * are set here for the placement checks to read.
 */
#include "client/world/building/building_templates.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/world/building/box_capacity_shower.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/factory_motorcycle.h"
#include "client/world/building/foundation_region.h"
#include "client/world/building/pets_enclosure.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/locations/motorcycle_module.h"

namespace cairn {
namespace {

// The size is applied as the cube's scale. No collider is added, so a look by itself never blocks
// a free-volume test. A null material selects the engine's default one.
engine::GameObject& Piece(engine::GameObject& parent, const std::string& name, engine::Vector3 at, engine::Vector3 size,
                          std::shared_ptr<engine::Material> material) {
  engine::World& world = parent.GetWorld();
  engine::GameObject& piece = world.CreateObject(name, &parent.GetTransform());
  engine::MeshRenderer& renderer = piece.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh(engine::BuiltinMesh(world, engine::PrimitiveType::Cube));
  renderer.SetSharedMaterial(material ? std::move(material) : engine::DefaultMaterial(world));
  piece.GetTransform().SetLocalPosition(at);
  piece.GetTransform().SetLocalScale(size);
  return piece;
}

std::shared_ptr<engine::Material> Tinted(const char* name, engine::Color color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetMainColor(color);
  return material;
}

void BuildCell(engine::GameObject& root) {
  engine::Resources& resources = root.GetWorld().App().Resources();
  // Both keys are registered by InstallBuildingTemplates, which has to run before a cell is made.
  auto allowed = resources.Load<engine::Material>(kBuildAllowedMaterial);
  auto notAllowed = resources.Load<engine::Material>(kBuildNotAllowedMaterial);
  // The cell and its anchor share this collider: the cell gets a pointer below, the anchor finds
  // it in Awake.
  engine::BoxCollider& collider = root.AddComponent<engine::BoxCollider>();
  collider.SetIsTrigger(true);
  // Lifted off the ground, so that the anchor's free-volume box (90 % of it) clears the ground.
  collider.SetCenter({0, 0.3f, 0});
  FoundationCell& cell = root.AddComponent<FoundationCell>();
  // A unit quad lying on the ground; SetSize scales it to the cell.
  engine::GameObject& highlight = Piece(root, "Highlight", {0, 0.01f, 0}, {1.0f, 0.02f, 1.0f}, allowed);
  highlight.SetActive(false);  // shown in build mode only
  cell._allowedMaterial = allowed;
  cell._notAllowedMaterial = notAllowed;
  cell._vfxRenderer = highlight.GetComponent<engine::Renderer>();
  cell._boxCollider = &collider;
  FoundationAnchor& anchor = root.AddComponent<FoundationAnchor>();
  anchor._type = BuildingAnchorType::OnFoundation;
  // This link gives the anchor its region and coordinates; without it CanBuildOnAnchor answers
  // NoAnchor.
  anchor._foundationCell = &cell;
}

// Where a floor's sub-anchors sit: its centre, and its four sides facing outward.
struct SubAnchorPlace {
  engine::Vector3 At;
  int32_t Angle;
};
// Types other than the two wall types go to the centre, unturned. Side indices wrap after four:
// index 1 with half 2 gives (2, 0.25, 0) at 90 degrees. kAngles and dirs must keep the same order,
// or an anchor would not face outward from its side.
SubAnchorPlace PlaceOf(BuildingAnchorType type, int sideIndex, float half) {
  if (type != BuildingAnchorType::Wall && type != BuildingAnchorType::WallStuff) return {{0, 0.25f, 0}, 0};
  static constexpr int32_t kAngles[] = {0, 90, 180, 270};
  const int32_t angle = kAngles[sideIndex % 4];
  const engine::Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  return {dirs[sideIndex % 4] * half + engine::Vector3(0, 0.25f, 0), angle};
}

// What a unit template takes from its definition, copied so that a definitions change before
// the first load leaves nothing dangling.
struct BuildUnitShape {
  int32_t Size = 1;
  bool Wall = false;
  bool Usable = false;  // furniture: the player aims at it and uses it
  std::vector<std::pair<std::string, BuildingAnchorType>> SubAnchors;
};

void BuildUnitTemplate(engine::GameObject& root, const BuildUnitShape& def) {
  // A Size below 1 counts as 1, so the body never shrinks to nothing.
  const float span = FoundationRegion::CellSize * static_cast<float>(def.Size < 1 ? 1 : def.Size);
  const bool wall = def.Wall;
  // Floors and furniture fill 90 % of their span, which leaves a gap to their neighbours; a wall
  // runs the full span.
  const engine::Vector3 size = wall ? engine::Vector3(span, 2.5f, 0.3f) : engine::Vector3(span * 0.9f, 0.5f, span * 0.9f);
  // Half the height puts the base at y = 0: a wall 2.5 high is centred at 1.25.
  const engine::Vector3 centre(0, size.y * 0.5f, 0);
  BuildUnit& unit = root.AddComponent<BuildUnit>();
  engine::GameObject& look = root.GetWorld().CreateObject("Built", &root.GetTransform());
  Piece(look, "Body", centre, size, nullptr);
  // Two percent larger than the body, so that their faces do not coincide and flicker when both
  // are drawn.
  engine::GameObject& marked = Piece(root, "Marked", centre, size * 1.02f, Tinted("Build_Marked_mtl", {1, 0.9f, 0.3f, 1}));
  engine::GameObject& can = Piece(root, "CanBuild", centre, size, Tinted("Build_Preview_mtl", {0.3f, 1, 0.4f, 0.5f}));
  engine::GameObject& cant = Piece(root, "CantBuild", centre, size, Tinted("Build_PreviewRefused_mtl", {1, 0.3f, 0.3f, 0.5f}));
  marked.SetActive(false);
  unit._builtStates._defaultObj = &look;
  unit._builtStates._markedObj = &marked;
  unit._prebuildStates._canBuildObj = &can;
  unit._prebuildStates._cantBuildObj = &cant;
  // The volume that must be free, a trigger so that units never block themselves.
  engine::GameObject& check = root.GetWorld().CreateObject("CheckVolume", &root.GetTransform());
  engine::BoxCollider& volume = check.AddComponent<engine::BoxCollider>();
  volume.SetIsTrigger(true);
  volume.SetCenter(centre);
  volume.SetSize(size);
  unit._checkVolumeCollider = &volume;
  if (def.Usable) {
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = User::UseID::PickUp;
    root.AddComponent<AimingTarget>(setup);
  }
  int side = 0;
  for (const auto& [anchorId, type] : def.SubAnchors) {
    engine::GameObject& child = root.GetWorld().CreateObject(anchorId, &root.GetTransform());
    const bool sideAnchor = type == BuildingAnchorType::Wall || type == BuildingAnchorType::WallStuff;
    // Only wall-type anchors use up a side number: in a list of side, centre, side, the sides get
    // 0 and 1. The order in the definition thus decides which edge each one takes.
    const SubAnchorPlace place = PlaceOf(type, sideAnchor ? side++ : 0, span * 0.5f);
    child.GetTransform().SetLocalPosition(place.At);
    child.GetTransform().SetLocalEulerAngles({0, static_cast<float>(place.Angle), 0});
    engine::BoxCollider& tap = child.AddComponent<engine::BoxCollider>();
    tap.SetIsTrigger(true);
    // The box turns with the child, so its long side runs along the edge. IsFreeVolume derives its
    // test box from this size: a span of 4 gives a side box 3.2 wide, tested over 2.88.
    tap.SetSize(sideAnchor ? engine::Vector3(span * 0.8f, 0.5f, 0.5f) : engine::Vector3(span * 0.5f, 0.3f, span * 0.5f));
    Building::SubAnchor& anchor = child.AddComponent<Building::SubAnchor>();
    anchor._type = type;
    anchor._anchorID = anchorId;
    anchor._subAnchorType = sideAnchor ? SubAnchorType::Side : SubAnchorType::Center;
    // The owner is not set here; the sub-anchor accepts no unit until SetBuildUnit has been
    // called.
    unit._subAnchors.emplace_back(&anchor);
  }
}

// The buildable the motorcycle's constants name as its wreck; empty without them.
std::string MotorcycleWreckId(const IDefinitions& definitions) {
  try {
    // Returns from the first entry, so further constants are ignored; an empty list falls through
    // to the empty result.
    for (const MotorcycleConstants* constants : definitions.GetAll<MotorcycleConstants>()) return constants->PrebuildID;
  } catch (const DefinitionNotFoundError&) {
    // A document without motorcycles has no wreck.
  }
  return {};
}

}  // namespace

std::function<void(engine::GameObject&)> BuildUnitPartsOf(const BuildableObject& def) {
  // The initialisers follow the field order of BuildUnitShape; swapping its two bool fields would
  // still compile but mix up walls and furniture.
  BuildUnitShape shape{def.Size, BuildableObjectExtensions::IsWall(def), BuildableObjectExtensions::IsFurn(&def), {}};
  for (const auto& [anchorId, type] : def.SubAnchors) shape.SubAnchors.emplace_back(anchorId, type);
  return [shape](engine::GameObject& root) { BuildUnitTemplate(root, shape); };
}

void InstallBuildingTemplates(engine::World& world, const IDefinitions& definitions) {
  engine::Resources& resources = world.App().Resources();
  resources.AddAsset(std::string(kBuildAllowedMaterial), [] { return Tinted("Build_Allowed_mtl", {0.2f, 0.9f, 0.4f, 0.45f}); });
  resources.AddAsset(std::string(kBuildNotAllowedMaterial),
                     [] { return Tinted("Build_NotAllowed_mtl", {0.95f, 0.25f, 0.2f, 0.45f}); });
  InstallPetsEnclosureTemplates(world, definitions);
  RegisterBoxCapacityShowerTemplate(resources);
  resources.AddTemplate(std::string(kFoundationCellTemplate), &BuildCell);
  // Buildables may share a model (the levels of one building do).
  std::set<std::string, std::less<>> made;
  const std::string wreck = MotorcycleWreckId(definitions);
  for (std::string_view id : definitions.GetAllGameItemDefNames()) {
    const BuildableObject* def = nullptr;
    // Ids of other item kinds fail the lookup, and a buildable without a model name has nothing to
    // register under.
    if (!definitions.TryGetValue<BuildableObject>(id, def) || def->PrefabName.empty()) continue;
    // Enclosure models were handled by InstallPetsEnclosureTemplates above. The insert fails for a
    // name already seen, so the first definition with a model supplies the size and sub-anchors
    // for all that share it.
    if (IsPetsEnclosureModel(def->PrefabName) || !made.insert(def->PrefabName).second) continue;
    if (!wreck.empty() && id == wreck) {
      // The motorbike workshop: once repaired it gives way to the player's motorcycle.
      resources.AddTemplate(def->PrefabName, [unitParts = BuildUnitPartsOf(*def)](engine::GameObject& root) {
        // The parts go on first, so the switcher joins a root that already has its BuildUnit and
        // looks.
        unitParts(root);
        root.AddComponent<FabriqueMotorcycleSwitcher>();
      });
      continue;
    }
    resources.AddTemplate(def->PrefabName, BuildUnitPartsOf(*def));
  }
}

}  // namespace cairn
