/*
 * Sets up a playable island inside a test world and drives it with scripted input, frame by frame.
 * The constructor fills the world with resources, templates and scenes. OpenIsland must then
 * succeed before At or Shown is called, since both go straight through the player or the map tool.
 * The long play reads the scene through the world and the logic through MemberOf, and checks one
 * against the other. Until adds to one shared trail on the way, which the picture draws later.
 */
#include "tests/client/world/island_road/driftwood_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/bot_ai.h"
#include "client/boot/world_content.h"
#include "client/character/animation/character_rigs.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/player_template.h"
#include "client/core/game_core.h"
#include "client/resources/client_scenes.h"
#include "client/resources/resource_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_system.h"
#include "client/world/mobs/add_mob.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/island_object.h"
#include "client/world/objects/object_windows.h"
#include "client/world/population/island_map_tool.h"
#include "client/world/population/island_scenes.h"
#include "core/defs/definitions.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/locations/island_object_defs.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/location_object_states.h"
#include "logic/survival/stats.h"
#include "tests/support/client/object_window_doubles.h"
#include "tests/support/client/population_fixture.h"
#include "tests/support/source_paths.h"

namespace cairn::testsupport {

DriftwoodIsleTest::DriftwoodIsleTest(std::shared_ptr<Definitions> definitions) : game(world, std::move(definitions)) {
  // Subscribed in the body, when the counters, declared after game, already hold their zeros.
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
    ++commands;
    // Checked at the end of each command, so cores that part and later meet again still leave a
    // count that a single check at the end would miss.
    if (!game.CoresAgree()) ++disagreements;
  });
  // The bundled player, its rigs read from the bundled data.
  engine::Resources& resources = app.Resources();
  resources.AddTextFolder(BundledDataDir());
  // Comes after the text folder, because the document is added only when nothing of that name is
  // there yet.
  if (!resources.Contains("ResourcesMap")) resources.AddResourceMapDocument();
  resourceManager = std::make_unique<ResourceManager>(world, nullptr);
  // The rigs are read through the resource manager, so it has to exist by now.
  InstallPlayerTemplate(world, LoadCharacterRigs(*resourceManager), *game.Root().GetDefinitions());
  // The windows a use opens, as stand-ins, over a bare HUD.
  ui::InstallWindowSystem(world);
  resources.AddTemplate("UI/HUDView", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<ui::HUDView>();
  });
  InstallObjectWindowStandIns(world);
  // What the islands are made of, as the game installs it.
  InstallWorldContent(world);
  InstallIslandDefinedContent(world, *game.Root().GetDefinitions());
  RegisterClientScenes(world);
}

// Defaulted here, where ResourceManager is a complete type: the header only forward declares it,
// and unique_ptr needs the whole type to delete it.
DriftwoodIsleTest::~DriftwoodIsleTest() = default;

ui::UiWindowsManager& DriftwoodIsleTest::Windows() { return ui::UiWindowsManager::Instance(world); }

void DriftwoodIsleTest::Input(const InputScript& script) { engine::Input::Of(world).Play(script); }

// Both axes go into one script, so a turn never pairs a new h with an old v.
void DriftwoodIsleTest::Stick(float h, float v) { Input(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v)); }

// Null while no object carries the tag, as can happen between two scenes; code that runs during a
// load has to test for it before calling At.
engine::GameObject* DriftwoodIsleTest::Player() {
  const std::vector<engine::GameObject*> players = world.FindGameObjectsWithTag("Player");
  return players.empty() ? nullptr : players.front();
}

engine::Vector3 DriftwoodIsleTest::At() { return Player()->GetTransform().Position(); }

bool DriftwoodIsleTest::Loaded() {
  IslandMapTool* tool = IslandMapTool::Get(world);
  return tool != nullptr && tool->IsLoaded();
}

// A failed ASSERT returns from this method only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop as well.
void DriftwoodIsleTest::OpenIsland() {
  // The island open before goes first: its tool and player must not pass for the new ones.
  const engine::Ref<IslandMapTool> before(IslandMapTool::Get(world));
  SceneLoader::LoadSceneByLocationId(world, kIsland, false);
  // The reference turns null once the old tool is destroyed. On a first opening there was no tool,
  // so that part holds at once and only the new island is waited for.
  ASSERT_TRUE(RunUntil([&] { return before.Get() == nullptr && Loaded() && Player() != nullptr; }, 2000));
  ASSERT_EQ(world.ActiveScene().Name, kScene);
}

bool DriftwoodIsleTest::Until(const std::function<bool()>& there, int frames) {
  return RunUntil(
      [&] {
        // Noted before there() is asked, so the frame that ends the wait is in the trail too. The
        // trail is not cleared between calls.
        if (Player() != nullptr) trail.push_back(At());
        return there();
      },
      frames);
}

const LocationObjectsMapVariant& DriftwoodIsleTest::Map() {
  // The map is looked up by the scene's name, while the loader takes the location's id, kIsland.
  return game.Root().GetDefinitions()->Get<LocationObjectsMapDef>(kScene)->GetMap();
}

const LocationObjectState* DriftwoodIsleTest::State(int32_t point) {
  return MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(kScene, point);
}

std::map<int32_t, std::string> DriftwoodIsleTest::Shown() {
  std::map<int32_t, std::string> shown;
  for (const auto& spawned : IslandMapTool::Get(world)->Spawned()) {
    const LocationObjectState* state = State(spawned->Def.Id);
    // "(no state)" keeps an object the logic knows nothing of apart from one whose state merely
    // has no ConfigID.
    shown[spawned->Def.Id] = state != nullptr ? state->ConfigID.value_or("") : "(no state)";
  }
  return shown;
}

int32_t DriftwoodIsleTest::Units(int32_t storage) {
  int32_t units = 0;
  // Sums units, not slots: stacks of 3 and 5 give 8, the same as one stack of 8, so merging stacks
  // on a transfer does not change the result.
  for (const auto& item : MemberOf<StoragesModuleCmd>(Cmd())->GetStorageItems(storage)) units += item.Value;
  return units;
}

std::vector<IslandMob*> DriftwoodIsleTest::Mobs() {
  std::vector<IslandMob*> mobs;
  for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
    if (!mob->GetGameObject().IsDestroyed() && mob->GetComponent<AddMob>() == nullptr) mobs.push_back(mob);
  }
  return mobs;
}

void DriftwoodIsleTest::PlayTheDriftwoodIsle(const std::filesystem::path& picture) {
  ASSERT_NO_FATAL_FAILURE(OpenIsland());
  Windows().Show<ui::HUDView>();

  // Every registered point with something to show became its object; the player stands at the
  // map's spawn point.
  const std::map<int32_t, std::string> first = Shown();
  for (const auto& [id, def] : Map().Objects) {
    if (!MemberOf<LocationObjectsModuleCmd>(Cmd())->IsObjectRegistered(kScene, def.Id)) continue;
    const LocationObjectState* state = State(def.Id);
    if (state == nullptr || !MemberOf<LocationObjectsModuleCmd>(Cmd())->GetPrefabName(*state).has_value()) continue;
    // A spawn point is a plain node, no island object.
    const IslandSpawnPoint* spawnPoint = nullptr;
    if (game.Root().GetDefinitions()->TryGetValue<IslandSpawnPoint>(state->ConfigID.value_or(""), spawnPoint)) continue;
    // EXPECT, not ASSERT, so one run reports each missing point.
    EXPECT_EQ(first.count(def.Id), 1u) << "point " << def.Id;
  }
  // Keeps the loop above from passing just because it skipped everything.
  EXPECT_GE(first.size(), 5u);
  const SharedVector3& spawn = Map().PlayerSpawnPoints.front().SpawnPosition;
  EXPECT_EQ(At().x, spawn.X);
  EXPECT_EQ(At().z, spawn.Z);
  EXPECT_NEAR(At().y, spawn.Y, 0.1f) << "standing on the sand";

  const std::vector<IslandMob*> mobs = Mobs();
  ASSERT_EQ(mobs.size(), 1u);
  IslandMob& crab = *mobs[0];
  // Copied now, because the point is still needed after the crab object is gone.
  const int32_t crabPoint = crab.ObjectId();
  BotAi& ai = *crab.GetComponent<BotAi>();
  BotController& body = *crab.GetComponent<BotController>();
  ASSERT_NE(crab.Patrol(), nullptr);
  // The references above do not notice the crab's destruction; this one turns null and is what the
  // later checks ask.
  const engine::Ref<IslandMob> kept(&crab);

  // The crab walks its loop: it leaves home and reaches its points.
  int pointsDone = 0;
  crab.Patrol()->PointDelayFinishEvent().Add([&] { ++pointsDone; });
  const Vector3 home = crab.GetTransform().Position();
  float farthest = 0;
  std::vector<Vector3> crabTrail;
  ASSERT_TRUE(RunUntil([&] {
    crabTrail.push_back(crab.GetTransform().Position());
    farthest = std::max(farthest, (crab.GetTransform().Position() - home).Magnitude());
    return pointsDone >= 2;
  }, 1800)) << ai.GetState() << " after " << pointsDone << " points";
  // Tests the farthest distance, not the last: a crab that went 3 away and is back at 0.5 still
  // passes.
  EXPECT_GT(farthest, 2.0f) << "it left home";
  EXPECT_NE(ai.GetState(), "MeleeAttack");

  // The stone axe from the inventory into the main hand.
  auto& storages = MemberOf<StoragesModuleCmd>(Cmd());
  storages.Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
  // Equipping takes a slot index, so the axe has to be in the inventory before it is looked up.
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(StoragesModule::PlayerInventoryId,
                                            MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("stone_axe"));
  ASSERT_EQ(MemberOf<EquipmentModuleCmd>(Cmd())->GetMainHandWeapon()->Id, "stone_axe");

  // The player walks toward it: it turns on the player, who then has it as the enemy target.
  PlayerController& controller = *Player()->GetComponent<PlayerController>();
  ASSERT_TRUE(Until([&] {
    const Vector3 to = crab.GetTransform().Position() - At();
    // Worked out anew each frame, as the crab moves too. An offset of (3, 0, 4) has length 5 and
    // gives Stick(0.6, 0.8).
    Stick(to.Normalized().x, to.Normalized().z);
    return ai.GetState() == "MeleeAttack" && controller.CurrentEnemyTarget() == body.GetAimingTarget();
  }, 900)) << ai.GetState() << " at " << At().x << ", " << At().z;
  Stick(0, 0);

  // "Fire3" held strikes blow after blow, each the logic's attack command, until it dies.
  const int beforeFight = commands;
  Input(InputScript().Press(1, "Fire3"));
  ASSERT_TRUE(Until([&] { return body.IsDead(); }, 60 * 60 * 10)) << "health " << body.Heath();
  Input(InputScript().Release(1, "Fire3"));
  EXPECT_GT(commands, beforeFight);
  // The cast gives null both for a missing state and for one of another kind, so the next check
  // covers both.
  const auto* dead = dynamic_cast<const LocationMobObjectState*>(State(crabPoint));
  ASSERT_NE(dead, nullptr);
  EXPECT_FALSE(dead->IsAlive);
  const int32_t loot = dead->InventoryId;
  ASSERT_GE(loot, 0) << "the crab's drop gave loot";
  // With an empty storage the later sum, carried + found, would hold without anything being taken.
  ASSERT_FALSE(storages->IsEmpty(loot));

  // The island from above as the crab died, with the player's and the crab's trails.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-16, -16, 32, 32}, 20.0f)
      .Everything()
      .Path(trail, engine::Color{1.0f, 0.8f, 0.2f, 1.0f})
      .Path(crabTrail, engine::Color{0.9f, 0.2f, 0.2f, 1.0f})
      .SavePng(picture);
  EXPECT_TRUE(std::filesystem::exists(picture)) << picture;

  // "Using" on the corpse opens its storage; the loot is taken and the window closed.
  StepFrames(30);
  // Waits until the corpse is the player's usable target, so that "Using" is pressed with the
  // corpse as its target.
  ASSERT_TRUE(Until([&] { return controller.GetCurrentUsableTarget() == crab.GetComponent<AimingTarget>(); }, 300));
  Input(InputScript().Press(1, "Using").Release(2, "Using"));
  ASSERT_TRUE(Until([&] { return Windows().IsActive<OtherStorageUI>(); }, 600));
  EXPECT_EQ(ObjectWindowShows::Of(world).Lines.back(), "storage " + std::to_string(loot) + " crab");
  const int32_t carried = Units(StoragesModule::PlayerInventoryId);
  // Both amounts are read before the transfer empties the storage: 1 carried and 3 found must give
  // 4.
  const int32_t found = Units(loot);
  storages.TakeAllFromToPlayerInventory(loot);
  EXPECT_EQ(Units(StoragesModule::PlayerInventoryId), carried + found) << "the loot in the inventory";
  EXPECT_TRUE(storages->IsEmpty(loot));
  RunFor(3);
  EXPECT_NE(kept.Get(), nullptr) << "the window is still open";
  Windows().Hide<OtherStorageUI>();
  // Counted from the closing of the window, the height is read at 2.1 s, the corpse must be there
  // and lower at 7.1 s, and gone by 11.1 s.
  RunFor(2.1f);
  const float ground = crab.GetTransform().Position().y;
  RunFor(5);
  // ASSERT, because the next line reads through crab, which is valid only while the object lives.
  ASSERT_NE(kept.Get(), nullptr);
  EXPECT_LT(crab.GetTransform().Position().y, ground - 0.5f) << "sinking";
  RunFor(4);
  EXPECT_EQ(kept.Get(), nullptr) << "gone 8 s into the sinking";

  // Loaded again: the crab lies nowhere and the rest stands as it was.
  ASSERT_NO_FATAL_FAILURE(OpenIsland());
  StepFrames(2);
  EXPECT_TRUE(Mobs().empty());
  std::map<int32_t, std::string> expected = first;
  expected.erase(crabPoint);
  // Compares whole maps, so an extra object or a changed ConfigID fails just as a missing point
  // does.
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(State(crabPoint)->IsAlive, false);
  EXPECT_EQ(Units(StoragesModule::PlayerInventoryId), carried + found) << "the loot still carried";
}

}  // namespace cairn::testsupport
