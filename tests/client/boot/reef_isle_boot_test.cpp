// The reef isle as the shipped game brings a player there: the game's content as cairn installs
// it, the real start-up chain to home, the travel commands and the scene loader's road onto the
// island. Its spikes burst and hurt the player through the logic; the lever, pulled through the
// player's interaction controller, stops the spikes and fades the lock marker over the door (and
// the door's marker as a later visit loads it switches at once);
// the door, hit with an axe until broken, drops its obstacle, and the player walks through where
// it stood. Both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/world/objects/doors.h"
#include "engine/audio/audio.h"
#include "client/world/objects/location_doors.h"
#include "client/world/objects/location_traps.h"
#include "engine/input/input.h"
#include "engine/app/application.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/location_object_states.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;

constexpr const char* kIsland = "reef_isle";
constexpr const char* kScene = "reef_isle_scene";
// The island's points: the lever, the door it unlocks and the spikes it stops.
constexpr int32_t kLeverPoint = 4;
constexpr int32_t kDoorPoint = 5;
constexpr int32_t kTrapPoint = 6;

template <class T>
T& Only(engine::World& world) {
  const std::vector<T*> found = world.FindObjectsOfType<T>();
  EXPECT_EQ(found.size(), 1u);
  return *found.front();
}

class ReefIsleBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    ASSERT_TRUE(game.WalkTo(kIsland));
    ASSERT_EQ(world.ActiveScene().Name, kScene);
    StepFrames(2);
    // The map announced the island, whose pop-up a later part of the game builds.
    EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{})
        << "every object of the island has its template";
    interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
    ASSERT_NE(interaction, nullptr);
  }

  const LocationObjectState* State(int32_t point) {
    return MemberOf<LocationObjectsModuleCmd>(*game.cmd)->GetIslandObjectInfo(kScene, point);
  }
  float Health() { return MemberOf<PlayerHealthModuleCmd>(*game.cmd)->GetHealth(); }
  void PlacePlayer(Vector3 at) {
    game.Player()->GetTransform().SetPosition(at);
    StepFrames(2);
  }
  // One use of the target through the player's interaction controller, waited out.
  bool UseOnce(AimingTarget& target) {
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(&target));
    if (!RunUntil([&] { return interaction->IsUse(); }, 60)) return false;
    return RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }

  testsupport::ShippedGame game{engine};
  CharacterInteractionController* interaction = nullptr;
};

TEST_F(ReefIsleBootTest, TheSpikesHurtThePlayerTheLeverStopsThemAndUnlocksTheDoorWhichBreaksAndLetsThePlayerThrough) {
  Commands& cmd = *game.cmd;
  auto& lever = Only<LocationLeverBehaviour>(world);
  auto& door = Only<LocationDoorBehaviour>(world);
  auto& spikes = Only<FlameBurstTrapBehaviour>(world);
  auto& look = *door.GetComponent<DoorDestroyVisualizer>();
  auto& doorMarker = Only<LocationDoorLeverLockedIndicator>(world);
  auto& leverMarker = Only<LocationLeverIndicator>(world);
  ASSERT_EQ(lever.ObjectId(), kLeverPoint);
  ASSERT_EQ(door.ObjectId(), kDoorPoint);
  EXPECT_TRUE(spikes.IsActive()) << "armed from the start";
  EXPECT_TRUE(door.NeedCheckLevers()) << "waiting for its lever";
  EXPECT_FALSE(doorMarker.Switched());

  // The spikes: standing in them costs health, through the logic.
  const float before = Health();
  const engine::Vector3 trapAt = State(kTrapPoint) != nullptr ? Only<LocationTrap>(world).Position() : Vector3{};
  PlacePlayer(trapAt);
  EXPECT_TRUE(RunUntil([&] { return Health() < before; }, 600)) << "hurt by the spikes";
  const int afterSpikes = game.commands;
  EXPECT_GT(afterSpikes, 0);

  // The lever: pulled once, it stops the spikes and the door's marker fades.
  PlacePlayer(lever.Position() + Vector3{0, 0, 1.0f});
  ASSERT_TRUE(UseOnce(*lever.GetComponent<AimingTarget>()));
  EXPECT_TRUE(lever.IsUsed());
  EXPECT_TRUE(leverMarker.Switched());
  EXPECT_TRUE(doorMarker.Switched()) << "the door's lever is on";
  EXPECT_FALSE(spikes.IsActive()) << "the lever stops the spikes";
  EXPECT_FALSE(lever.GetComponent<AimingTarget>()->Enabled()) << "a lever is pulled once";
  EXPECT_TRUE(MemberOf<LocationObjectsModuleCmd>(cmd)->CanProcessInteraction(kScene, kDoorPoint));
  {
    // The door as a later visit loads it, its lever on already: its marker switches during Init.
    engine::GameObject& copy = world.Instantiate(*world.App().Resources().Load<engine::GameObject>("reef_door_model"));
    const auto& copyMarker = *copy.GetComponentInChildren<LocationDoorLeverLockedIndicator>();
    EXPECT_FALSE(copyMarker.Switched());
    copy.GetComponent<LocationDoorBehaviour>()->Init(kDoorPoint, kScene, kIsland, "reef_door", "");
    EXPECT_TRUE(copyMarker.Switched());
    world.DestroyImmediate(copy);
  }

  // The door: axe blows until it breaks, each heard as a chop and the end as the break; its
  // obstacle goes a second later.
  auto backend = std::make_shared<engine::RecordingAudioBackend>();
  engine::Audio::Of(world).SetBackend(backend);
  const auto starts = [&](const std::string& clip) {
    const std::vector<std::string>& log = backend->Log();
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind("start " + clip + " ", 0) == 0; });
  };
  MemberOf<StoragesModuleCmd>(cmd).Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
  PlacePlayer(door.Position() + Vector3{0, 0, 1.2f});
  AimingTarget& doorAim = *door.GetComponent<AimingTarget>();
  EXPECT_EQ(doorAim.InteractionID(), User::UseID::ChopAxe);
  for (int hit = 0; hit < 10 && State(kDoorPoint)->IsAlive; ++hit) ASSERT_TRUE(UseOnce(doorAim)) << "hit " << hit;
  ASSERT_FALSE(State(kDoorPoint)->IsAlive) << "broken";
  EXPECT_GE(starts("Door_Chop"), 1) << "the blows are heard";
  EXPECT_EQ(starts("Door_Break"), 1) << "and the break, once";
  EXPECT_TRUE(State(kDoorPoint)->AlreadyInteracted);
  EXPECT_TRUE(look.IsBreaking());
  EXPECT_FALSE(doorAim.Enabled());
  RunFor(1.2f);
  EXPECT_FALSE(door.GetComponent<engine::NavMeshObstacle>()->Enabled()) << "the way is open for the navigation";

  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "reef_door_broken.png";
  const Vector3 at = door.Position();
  engine::ui::ScenePicture picture = engine::ui::ScenePicture::TopDown(world, engine::Rect{at.x - 8, at.z - 8, 16, 16}, 20.0f);
  picture.Colliders().Characters().SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));

  // Through where the door stood, by the stick.
  engine::GameObject& player = *game.Player();
  PlacePlayer(at + Vector3{0, 0, 2.0f});
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0.0f).Axis(1, "Vertical", -1.0f));
  const bool through = RunUntil([&] { return player.GetTransform().Position().z < at.z - 1.5f; }, 600);
  engine::Input::Of(world).Play(engine::InputScript().Axis(1, "Horizontal", 0.0f).Axis(1, "Vertical", 0.0f));
  EXPECT_TRUE(through) << "at " << player.GetTransform().Position().x << ", " << player.GetTransform().Position().z;
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
