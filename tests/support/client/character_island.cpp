/*
 * Builds a small playable island for character tests and ties its scene objects to the logic's
 * state. The constructor first makes the logic enter the location and generate its objects, then
 * places a palm bound to one of the generated points and a target that records hits, and bakes the
 * navigation mesh last. Players are added afterwards, either as a bare body around a rig or from
 * the bundled template; both ways share one lazily loaded set of rigs.
 */
#include "tests/support/client/character_island.h"

#include <stdexcept>
#include <utility>

#include "client/character/animation/character_rigs.h"
#include "client/character/cairn_character.h"
#include "client/character/combat/combat_indicate_shower_target.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_marker_templates.h"
#include "client/character/player_template.h"
#include "client/core/game_core.h"
#include "client/world/objects/island_object_templates.h"
#include "client/world/objects/island_points.h"
#include "client/world/objects/passage_templates.h"
#include "client/world/objects/island_resources.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/resource_manager.h"
#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/survival/armor_info.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

namespace {

// The first standing palm tree of the generated island.
int32_t PalmPoint(const Commands& c) {
  // Finds nothing until CreateIslandInfo has run for the location, and then ends in the throw
  // below.
  const LocationState* island = MemberOf<LocationObjectsModuleCmd>(c)->GetIslandInfo(CharacterIsland::kScene);
  if (island != nullptr && island->Objects) {
    for (auto [id, object] : *island->Objects) {
      // An object without a value is passed over before its fields are read, and a felled palm
      // does not count, so the returned point can still be gathered from.
      if (object.HasValue() && object->ConfigID == "palm_tree" && object->IsAlive) return id;
    }
  }
  throw std::logic_error("the generated island has no standing palm tree");
}

}  // namespace

bool IslandTarget::Damage(const cairn::Damage& damage, engine::Transform* attacker) {
  Hits.push_back(damage);
  // An entry is pushed even without an attacker, as an empty name, so Hits and Attackers stay the
  // same length and share their indices.
  Attackers.push_back(attacker != nullptr ? attacker->GetGameObject().Name() : std::string());
  GameCore* core = GameCore::Instance(GetWorld());
  // The hit is already recorded by now; without the component, a game core or its event manager
  // only the combat texts are left out.
  if (auto* texts = GetComponent<CombatIndicateShowerTarget>(); texts != nullptr && core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(BotDamageReceiveEvent{damage, texts, false});
  }
  return true;
}

ArmorInfo IslandTarget::GetArmorInfo() { return {}; }

engine::Animator* RigSwitcher::GetAnimator() { return GetComponent<engine::Animator>(); }

CharacterIsland::CharacterIsland(engine::World& w) : CharacterIsland(w, BundledGameDefinitions()) {}

// Each step leans on earlier ones: templates are registered before objects are made from them, the
// island's state is generated before a palm point is looked up, and both the palm and the target
// stand before the mesh is built and sampled.
CharacterIsland::CharacterIsland(engine::World& w, std::shared_ptr<Definitions> definitions)
    : world(w), Island(w), Game(w, std::move(definitions)) {
  // The markers and indicators the island's objects and enemies show, as the game's content has them.
  InstallSelectorTemplates(world);
  InstallWorldMarkerTemplates(world);
  Commands& c = Game.Facade();
  MemberOf<LocationsGeneratorModuleCmd>(c).EnterLocation(kLocation);
  MemberOf<LocationObjectsModuleCmd>(c).CreateIslandInfo(kLocation);

  InstallIslandObjectTemplates(world);
  InstallPassageTemplates(world);
  InstallIslandPointTemplates(world);
  engine::GameObject* palm = world.App().Resources().Load<engine::GameObject>("palm_a");
  if (palm == nullptr) throw std::logic_error("the palm template cannot be built");
  engine::GameObject& tree = world.Instantiate(*palm, kTreeAt, engine::Quaternion::Identity());
  // The trunk stands in the navigation mesh as an obstacle, as a palm of the island does.
  for (engine::Transform* child : tree.GetTransform().Children()) {
    // The layer has to be set before BuildNavMesh below, since a mesh already built would not take
    // the change into account.
    if (child->GetGameObject().Name() == "Trunk") child->GetGameObject().SetLayer(engine::test::TestIsland::kWallsLayer);
  }
  TreePoint = PalmPoint(c);
  Tree = tree.GetComponent<IslandResource>();
  // Binds the scene's palm to the logic's point. The configuration name is the one PalmPoint
  // searched for, so the object and the state it stands for agree.
  Tree->Init(TreePoint, kScene, kLocation, "palm_tree", "");
  TreeTarget = tree.GetComponent<AimingTarget>();

  engine::GameObject& target = world.CreateObject("Target");
  target.GetTransform().SetPosition(kTargetAt);
  Target = &target.AddComponent<IslandTarget>();
  TargetAim = &target.AddComponent<AimingTarget>(AimingTarget::Setup{});
  // Reached within the bare hands' range, so a blow on arrival lands.
  TargetAim->SetOverrideReachDistance(kTargetReach);

  Island.BuildNavMesh();
  // The target stands on the navigation mesh, as a mob's agent does (a ray from the player to
  // it then runs level, clear of the ground).
  if (const auto onMesh = engine::Navigation::Of(world).SamplePosition(kTargetAt, 1.0f, engine::kAllAreas)) {
    target.GetTransform().SetPosition(onMesh->Position);
  }
}

// Defined here rather than in the header because the header only forward-declares ResourceManager,
// and the unique_ptr needs the complete type to delete it.
CharacterIsland::~CharacterIsland() = default;

engine::ControllerPtr CharacterIsland::PlayerRig() {
  // The first call loads all the rigs and later ones return the cached player rig, so tests that
  // bring their own rig never pay for the loading.
  if (!rigs_) {
    engine::Resources& resources = world.App().Resources();
    resources.AddTextFolder(BundledDataDir());
    // The map document is added only when the resources lack one, as a test may have installed the
    // bundled game in this world before.
    if (!resources.Contains("ResourcesMap")) resources.AddResourceMapDocument();
    // Held as a member, so the manager the rigs were loaded through lives as long as the island.
    resources_ = std::make_unique<ResourceManager>(world, nullptr);
    rigs_ = std::make_shared<CharacterRigs>(LoadCharacterRigs(*resources_));
  }
  return rigs_->Player;
}

std::filesystem::path CharacterIsland::SaveTrail(const std::vector<engine::Vector3>& trail, const std::string& fileName) const {
  const std::filesystem::path path = BuildDir() / "scene_pictures" / fileName;
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-20, -20, 40, 40}, 16.0f)
      .Everything()
      .Path(trail, engine::Color{1.0f, 0.8f, 0.2f, 1.0f})
      .SavePng(path);
  return path;
}

void CharacterIsland::InstallPlayer() {
  if (playerInstalled_) return;
  playerInstalled_ = true;
  // Called for its side effect: it fills rigs_, which the next line dereferences.
  PlayerRig();
  InstallPlayerTemplate(world, *rigs_, *Game.Root().GetDefinitions());
}

engine::GameObject& CharacterIsland::MakeControlledPlayer(engine::Vector3 at) {
  // The template must be registered before the Load below can find it; repeated calls cost
  // nothing, so several players can be made.
  InstallPlayer();
  engine::GameObject* player = world.App().Resources().Load<engine::GameObject>(kPlayerTemplatePath);
  if (player == nullptr) throw std::logic_error("the player template cannot be built");
  engine::GameObject& made = world.Instantiate(*player, at, engine::Quaternion::Identity());
  made.SetLayer(engine::test::TestIsland::kPlayerLayer);
  return made;
}

engine::GameObject& CharacterIsland::MakePlayer(engine::Vector3 at, engine::ControllerPtr rig) {
  engine::GameObject& root = world.CreateObject("Player");
  root.SetTag("Player");
  root.SetLayer(engine::test::TestIsland::kPlayerLayer);
  root.GetTransform().SetPosition(at);
  engine::CharacterController& collider = root.AddComponent<engine::CharacterController>();
  collider.SetRadius(0.4f);
  collider.SetHeight(1.8f);
  // Half the height of 1.8, so the capsule runs from 0 to 1.8 above the root and its foot rests at
  // the given position.
  collider.SetCenter({0, 0.9f, 0});

  engine::GameObject& model = world.CreateObject("Model", &root.GetTransform());
  // The bundled rig is loaded only when no rig was passed.
  model.AddComponent<engine::Animator>().SetController(rig ? rig : PlayerRig());
  model.AddComponent<RigSwitcher>();
  AnimatorSyncContext& sync = model.AddComponent<GameAnimatorSyncContext>();
  // The character takes a pointer to the sync context, so that component has to be added to the
  // model first.
  model.AddComponent<CairnCharacter>().SetUp(&sync, nullptr);
  return root;
}

}  // namespace cairn::testsupport
