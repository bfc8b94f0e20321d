// The home base played the way a player builds (testsupport::HomeBaseRoad) on a scene of the
// home's building part: the floor built, turned, moved, walled, upgraded and its wall taken back;
// the scene loaded again shows the same base. A pets enclosure built on the yard the same way,
// used, and shown again. The fixture checks both cores after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/pet_controller.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_anchors.h"
#include "client/world/building/foundation_region.h"
#include "client/world/building/home_building.h"
#include "client/world/building/pets_enclosure.h"
#include "core/events/event_handler.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_module.h"
#include "tests/client/world/building/building_fixture.h"
#include "tests/support/client/home_base_road.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr const char* kHomeScene = "Location_Home_Building";

// Adds a loadable home scene to the building fixture. The scene is registered once and loaded by
// LoadHome, which a test may call again to see whether the base comes back from the logic's state.
class HomeBaseRoadTest : public testsupport::BuildingTest {
 protected:
  HomeBaseRoadTest() {
    // Through the arrow a member reads the logic's state, through the dot it sends a command. The
    // location is entered just when the logic is not there yet.
    if (MemberOf<LocationsGeneratorModuleCmd>(Cmd())->GetCurrentLocationId().value_or("") != "home_location") {
      MemberOf<LocationsGeneratorModuleCmd>(Cmd()).EnterLocation("home_location");
    }
    // The scene is a function that fills an empty world, so each load makes its camera and
    // building part anew.
    world.RegisterScene(kHomeScene, [](engine::World& w) {
      engine::GameObject& eye = w.CreateObject("Main Camera");
      eye.SetTag("MainCamera");
      eye.AddComponent<engine::Camera>();
      eye.GetTransform().SetPosition({0.0f, 45.0f, 0.0f});
      // Pitched by 90 degrees from 45 units up, the camera looks straight down on the yard.
      eye.GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
      InstallHomeBuilding(w);
    });
    LoadHome();
  }

  // The home scene afresh: the manager builds the base from the logic at its start.
  void LoadHome() {
    world.LoadScene(kHomeScene);
    StepFrames(3);
    // A load makes new regions, so the fixture's pointer has to be moved to the one now in the
    // scene.
    region = BuildManager::Instance(world)->Regions().front();
    ASSERT_EQ(region->RegionId(), kHome);
    // Taking the errors here also means that a later TakeErrors in a test holds just what happened
    // after the load.
    for (const std::string& e : TakeErrors()) ADD_FAILURE() << e;
  }
  BuildManager& Manager() { return *BuildManager::Instance(world); }
  void TapOn(Vector3 at) { road.TapOn(at); }
  Vector3 CellCentre(int x, int y) { return road.CellCentre(x, y); }
  std::vector<std::string> SceneBase() { return road.SceneBase(); }

  testsupport::HomeBaseRoad road{world, engine.driver, Cmd()};
};

TEST_F(HomeBaseRoadTest, AFloorIsBuiltTurnedMovedWalledUpgradedAndLoadedAgain) {
  std::vector<std::string> shown;
  // A fatal failure inside Play ends Play alone. The wrapper ends the test too, before a
  // half-played base is compared. Play fills shown with the base as it stood at the end.
  ASSERT_NO_FATAL_FAILURE(road.Play(testsupport::BuildDir() / "scene_pictures" / "home_base_road.png", shown));
  EXPECT_GT(commands, 6);

  LoadHome();
  EXPECT_EQ(SceneBase(), shown) << "the home scene loaded again shows the same base";
}

// Keeps the config ids in the order heard, repeats included, so two uses of one enclosure leave
// two entries.
struct HeardFurniture {
  void OnUse(const OnUseSingleFurniture& e) { Used.push_back(e.ConfigId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Used;
  Lifetime lifetime;
};

// What a player finds on a built enclosure: its spots, pets standing on them, and its two
// targets, each on or off, the main one the root's only target.
std::string EnclosureParts(BuildUnit& unit) {
  // The whole state goes into one string, so a single comparison covers it and a failure prints
  // all of it. Four adult and two baby spots with no pets begin as "4+2 spots, 0 pets".
  engine::GameObject& object = unit.GetGameObject();
  const PetsEnclosure* enclosure = object.GetComponent<PetsEnclosure>();
  const EnclosureInitializer* initializer = object.GetComponent<EnclosureInitializer>();
  if (enclosure == nullptr || initializer == nullptr) return "no pen";
  int pets = 0;
  // Both lists are walked by pointer, so neither is copied.
  for (const auto* points : {&enclosure->_adultPetsPoints, &enclosure->_babyPetsPoints}) {
    for (const engine::Ref<engine::Transform>& point : *points) {
      for (size_t i = 0; i < point->ChildCount(); ++i) {
        const engine::GameObject& child = point->GetChild(i).GetGameObject();
        // A pet counts when it is a direct child of a spot and active along with its parents;
        // other children of the spot are passed over.
        if (child.ActiveInHierarchy() && child.GetComponent<PetViewController>() != nullptr) ++pets;
      }
    }
  }
  const AimingTarget* main = initializer->_mainTarget.Get();
  const AimingTarget* feeder = initializer->_feederTarget.Get();
  const auto state = [](const AimingTarget* t) { return t == nullptr ? "none" : t->Enabled() ? "on" : "off"; };
  const std::vector<AimingTarget*> onRoot = object.GetComponents<AimingTarget>();
  // Holds when the root carries exactly one target and it is the main one. A feeder target placed
  // on the root as well would read "(not alone)".
  const bool mainOnRoot = onRoot.size() == 1 && onRoot.front() == main;
  // A non-null Config is taken as the sign that the enclosure was set up.
  return std::to_string(enclosure->_adultPetsPoints.size()) + "+" + std::to_string(enclosure->_babyPetsPoints.size()) +
         " spots, " + std::to_string(pets) + " pets, main " + state(main) + (mainOnRoot ? " (the root's one)" : " (not alone)") +
         ", feeder " + state(feeder) + (initializer->Config() != nullptr ? ", set up" : ", not set up");
}

TEST_F(HomeBaseRoadTest, APetsEnclosureBuiltOnTheYardIsUsableAndLoadedAgain) {
  // Two by two free cells in sight for the size-2 enclosure.
  int x = 0;
  int y = 0;
  // The offsets describe the square measured from its first cell, which comes back in x and y.
  ASSERT_TRUE(road.FindFreeCells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, x, y)) << "no free square of cells in sight";
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);  // built from the inventory
  Manager().Activate(BuildMode::Home);
  Manager().GenerateNewPrebuild("pet_enclosure_lvl_1");
  StepFrames(3);
  BuildUnit* pen = Manager().ActualPreBuild();
  ASSERT_NE(pen, nullptr);
  // A preview already has its spots, but both targets are off and no config is set, so a player
  // cannot use it yet.
  EXPECT_EQ(EnclosureParts(*pen), "4+2 spots, 0 pets, main off (the root's one), feeder off, not set up");
  // The tap moves the preview: the tapped cell becomes its anchor, and the other three cells
  // follow from its size.
  TapOn(CellCentre(x, y));
  ASSERT_EQ(pen->CurrentAnchor(), &CellAnchor(x, y));
  Manager().Build();
  ASSERT_TRUE(pen->IsBuilt()) << (journal->Lines.empty() ? "" : journal->Lines.back());
  // This is the far corner of the square, the cell diagonal to the anchor.
  EXPECT_FALSE(CellEmpty(x + 1, y + 1)) << "the enclosure holds its four cells";
  EXPECT_EQ(EnclosureParts(*pen), "4+2 spots, 0 pets, main off (the root's one), feeder off, set up")
      << "built while the base is edited: not usable yet";
  Manager().CancelBuild();
  Manager().Deactivate();
  // Build set the enclosure up but left its targets off; leaving build mode switches them on.
  EXPECT_EQ(EnclosureParts(*pen), "4+2 spots, 0 pets, main on (the root's one), feeder on, set up");

  // A lion caught stands in it; both uses open their window and tell the furniture.
  ASSERT_TRUE(MemberOf<PetsModuleCmd>(Cmd()).CreatePet(GameItemHashName("lion_adult")));
  // No frame is stepped after the pet is created, so its view has to appear along with the
  // command.
  EXPECT_EQ(EnclosureParts(*pen), "4+2 spots, 1 pets, main on (the root's one), feeder on, set up");
  HeardFurniture heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&HeardFurniture::OnUse>(&heard));
  auto& player = world.CreateObject("Player").AddComponent<GameAnimatorSyncContext>();
  const EnclosureInitializer& initializer = *pen->GetGameObject().GetComponent<EnclosureInitializer>();
  // The main target is used first and the feeder second, which fixes the order of the two logged
  // windows checked below.
  for (AimingTarget* target : {initializer._mainTarget.Get(), initializer._feederTarget.Get()})
    target->GetUsable()->Using(player, true, target->InteractionID());
  EXPECT_EQ(heard.Used, (std::vector<std::string>{"pet_enclosure_lvl_1", "pet_enclosure_lvl_1"}));
  // The handler is bound again from the same method and object to name the same subscription. It
  // has to go before heard, a local, does.
  game.Root().GameEvents().UnSubscribeTo(BindEventHandler<&HeardFurniture::OnUse>(&heard));
  // This fixture installs no pets screens: each ask is logged, naming the window, and nothing else.
  const std::vector<std::string> errors = TakeErrors();
  // A fatal check, because the next lines index both entries.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("the pets' enclosure asked for the window \"PetsMainUI\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("the pets' enclosure asked for the window \"EnclosureFeederUI\""), std::string::npos) << errors[1];
  EXPECT_TRUE(game.CoresAgree());
  // The picture covers x from -20 to 20 and z from -23 to 23 and is kept for looking at; nothing
  // here compares it.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-20, -23, 40, 46}, 20.0f)
      .Colliders()
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "home_pets_enclosure.png");

  const std::vector<std::string> shown = SceneBase();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "pet_enclosure_lvl_1 on cell " + std::to_string(x) + "," + std::to_string(y) + " turned 0"),
            shown.end());
  LoadHome();
  EXPECT_EQ(SceneBase(), shown);
  // The earlier pen belonged to the scene before the load, so the unit is fetched again through
  // its cell.
  BuildUnit* again = CellAnchor(x, y).CurrentUnit();
  ASSERT_NE(again, nullptr);
  // After a load no build mode is on, so the targets work at once, and the lion is back from the
  // logic's state.
  EXPECT_EQ(EnclosureParts(*again), "4+2 spots, 1 pets, main on (the root's one), feeder on, set up");

  // Upgraded while the base is edited: the new enclosure is usable once build mode ends.
  Manager().Activate(BuildMode::Home);
  // The upgrade acts on the selected unit, so the selection comes first.
  Manager().SelectBuiltObject(again);
  Manager().TryUpgrade();
  Step();
  // An upgrade puts a new unit on the cell, hence another look-up instead of using again.
  BuildUnit* upgraded = CellAnchor(x, y).CurrentUnit();
  ASSERT_NE(upgraded, nullptr);
  ASSERT_EQ(upgraded->GetConfigId(), "pet_enclosure_lvl_2") << (journal->Lines.empty() ? "" : journal->Lines.back());
  // The pet has already moved to the new unit, though the targets stay off until Deactivate.
  EXPECT_EQ(EnclosureParts(*upgraded), "4+2 spots, 1 pets, main off (the root's one), feeder off, set up");
  Manager().Deactivate();
  EXPECT_EQ(EnclosureParts(*upgraded), "4+2 spots, 1 pets, main on (the root's one), feeder on, set up");
  for (const std::string& e : TakeErrors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace cairn
