// On the test island with the bundled definitions, the player (the bundled template, through
// its controller and the real interaction controller) fells the palm with an axe from its
// inventory, picks up the sea star, opens the driftwood chest and swings the driftwood gate open;
// a chest locked on a key answers with the unlock window and opens once unlocked. Both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/doors.h"
#include "client/world/building/factory_visuals.h"
#include "client/world/objects/island_points.h"
#include "client/world/objects/island_resources.h"
#include "client/character/components/world_object_indicators.h"
#include "client/world/objects/location_doors.h"
#include "client/world/objects/location_passages.h"
#include "client/world/objects/location_traps.h"
#include "client/world/objects/object_visuals.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/executors/action.h"
#include "core/logic/shared_logic_core.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/unique_trade_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/unique_trade_module.h"
#include "logic/locations/location_object_states.h"
#include "tests/support/client/object_window_doubles.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/client/world_objects_fixture.h"
#include "tests/support/logic/bundled_definitions.h"

namespace cairn {
namespace {

using Lines = std::vector<std::string>;
using engine::Vector3;

class IslandObjectsOnIslandTest : public testsupport::WorldObjectsTest {
 protected:
  explicit IslandObjectsOnIslandTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : WorldObjectsTest(std::move(definitions), false) {
    player = &isle.MakeControlledPlayer(kPlayerAt);
    interaction = player->GetComponentInChildren<CharacterInteractionController>();
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
    });
    StepFrames(3);
  }

  // One use of the target through the player's controller, waited out.
  bool UseOnce(AimingTarget& target) {
    isle.Game.Root().GameEvents().PushEvent(StartUsingUsableObject(&target));
    if (!RunUntil([&] { return interaction->IsUse(); }, 30)) return false;
    return RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }

  static constexpr Vector3 kPlayerAt{-4.0f, 0.0f, 11.0f};
  CharacterInteractionController* interaction = nullptr;
  int commands = 0;
  int disagreements = 0;
};

TEST_F(IslandObjectsOnIslandTest, ThePlayerFellsThePalmPicksUpTheSeaStarAndOpensTheChest) {
  auto& storages = MemberOf<StoragesModuleCmd>(Cmd());
  storages.Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
  ASSERT_NE(interaction, nullptr);
  auto& star = SpawnAs<CollectableResource>("sea_star", kPlayerAt + Vector3(1.0f, 0, 1.5f));
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", kPlayerAt + Vector3(1.5f, 0, -0.5f));
  // The palm, the sea star and the chest round the player, before any use.
  isle.SaveTrail({kPlayerAt}, "island_objects_before_use.png");

  // The palm: chop after chop, its crown pieces fall away, then the trunk falls and sinks.
  engine::GameObject& palm = isle.Tree->GetGameObject();
  const ResourceSet* pieces = palm.GetComponent<ResourceSet>();
  auto* fall = palm.GetComponent<SimpleIslandObjectDestroyerPalm>();
  engine::GameObject& trunk = fall->rb->GetGameObject();
  std::vector<int> piecesShown;
  for (int chop = 0; chop < 12 && !isle.Tree->IsDead(); ++chop) {
    ASSERT_TRUE(UseOnce(*isle.TreeTarget)) << "chop " << chop;
    piecesShown.push_back(static_cast<int>(std::count_if(pieces->Visuals.begin(), pieces->Visuals.end(),
                                                         [](const auto& p) { return p->ActiveSelf(); })));
  }
  ASSERT_TRUE(isle.Tree->IsDead());
  EXPECT_FALSE(MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(testsupport::CharacterIsland::kScene, isle.TreePoint)->IsAlive);
  EXPECT_EQ(piecesShown.front(), 4);
  EXPECT_TRUE(std::is_sorted(piecesShown.rbegin(), piecesShown.rend())) << "pieces only ever go";
  EXPECT_EQ(piecesShown.back(), 1) << "the trunk alone is left";
  EXPECT_GE(MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("wood"), 0);
  float lowest = trunk.GetTransform().Position().y;
  ASSERT_TRUE(RunUntil([&] {
    lowest = std::min(lowest, trunk.GetTransform().Position().y);
    return !trunk.ActiveSelf();
  }, 600));
  EXPECT_LT(lowest, 0.0f) << "the trunk sank into the ground";

  // The sea star.
  ASSERT_TRUE(UseOnce(*star.GetGameObject().GetComponent<AimingTarget>()));
  EXPECT_FALSE(star.IsAlive());
  EXPECT_FALSE(star._toDisable.front()->ActiveSelf());

  // The chest: its storage in the stand-in, the loot into the inventory, then it goes.
  AimingTarget& chestAim = *chest.GetGameObject().GetComponent<AimingTarget>();
  ASSERT_TRUE(UseOnce(chestAim));
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<OtherStorageUI>(); }, 120));
  const int32_t storage = chest.GetInventoryId();
  EXPECT_EQ(Shown(), (Lines{"storage " + std::to_string(storage) + " driftwood_chest chest_icon"}));
  EXPECT_EQ(dynamic_cast<testsupport::RecordingOtherStorageUI&>(*Windows().Get<OtherStorageUI>()).StorageId, storage);
  const std::size_t itemsBefore = storages->GetAllElements(storage).size();
  EXPECT_FALSE(storages->IsStorageEmpty(storage));
  storages.TakeAllFromToPlayerInventory(storage);
  EXPECT_TRUE(storages->IsStorageEmpty(storage));
  EXPECT_GT(itemsBefore, 0u);
  StepFrames(2);
  EXPECT_TRUE(chestAim.Enabled()) << "still open in its window";
  Windows().Hide<OtherStorageUI>();
  StepFrames(2);
  EXPECT_FALSE(chestAim.Enabled());
  EXPECT_FALSE(chest.GetGameObject().GetComponent<MiniMapReceiver>()->Enabled());

  EXPECT_GT(commands, 0);
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
}

// Definitions come from the network: a trap or a trade point set up on a map point whose id
// names another kind of record, or nothing, says so and stays inert, as doors and levers do.
TEST_F(IslandObjectsOnIslandTest, ATrapOrTradePointNamingAnotherKindOfRecordSaysSoAndStaysInert) {
  const int32_t point = PointOf("driftwood_gate");
  ASSERT_GE(point, 0);
  const std::string island = testsupport::CharacterIsland::kScene;
  struct Case {
    const char* Kind;
    const char* ConfigId;
  };
  const Case cases[] = {
      {"trap", "stone_axe"},         {"trap", "driftwood_gate"},         {"trap", "no_such_record"},
      {"trade point", "stone_axe"}, {"trade point", "driftwood_gate"}, {"trade point", "no_such_record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " as " + c.ConfigId);
    engine::GameObject& object = world.CreateObject(std::string("Wrong ") + c.Kind);
    if (std::string(c.Kind) == "trap") {
      object.AddComponent<FlameBurstTrapBehaviour>();
      object.AddComponent<LocationTrap>().Init(point, island, island, c.ConfigId, "");
    } else {
      object.AddComponent<IslandTradeObject>().Init(point, island, island, c.ConfigId, "");
    }
    StepFrames(2);
    const Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(std::string(c.ConfigId) + ", which is no " + c.Kind + ": it stays inert"), std::string::npos)
        << errors[0];
  }
  EXPECT_EQ(disagreements, 0);
}

TEST_F(IslandObjectsOnIslandTest, TheGateSwingsOpenOnUseAndAtTheNextLoadStandsOpenAtOnceAndUnaimable) {
  auto& gate = SpawnAs<LocationDoorBehaviour>("driftwood_gate", kPlayerAt + Vector3(0, 0, 1.5f));
  auto& look = *gate.GetGameObject().GetComponent<DoorMoveVisualizer>();
  AimingTarget& aim = *gate.GetGameObject().GetComponent<AimingTarget>();
  EXPECT_FALSE(look.IsOpened());
  EXPECT_EQ(aim.InteractionID(), User::UseID::LongPickUp) << "a gate needs no tool";
  EXPECT_FALSE(gate.NeedCheckLevers()) << "no levers hold it";
  ASSERT_TRUE(UseOnce(aim));
  const LocationObjectState* state = MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(
      testsupport::CharacterIsland::kScene, gate.ObjectId());
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->AlreadyInteracted);
  EXPECT_TRUE(look.IsOpened());
  EXPECT_FALSE(aim.Enabled());
  RunFor(1.0f);
  const float swung = engine::Quaternion::Angle(look._doorTransform->LocalRotation(), engine::Quaternion::Identity());
  EXPECT_NEAR(swung, 100.0f, 0.5f);

  // The same gate loaded again: open from the first frame, without a swing, and not aimable.
  auto& again = SpawnAs<LocationDoorBehaviour>("driftwood_gate", kPlayerAt + Vector3(3.0f, 0, 1.5f));
  const auto& againLook = *again.GetGameObject().GetComponent<DoorMoveVisualizer>();
  EXPECT_NEAR(engine::Quaternion::Angle(againLook._doorTransform->LocalRotation(), engine::Quaternion::Identity()), 100.0f, 0.5f);
  EXPECT_FALSE(again.GetGameObject().GetComponent<AimingTarget>()->Enabled());
  EXPECT_EQ(disagreements, 0);
}

TEST_F(IslandObjectsOnIslandTest, AnElevatorShowsItsFloorsAgainOnEachUseAndADoorWithNowhereToLeadStaysOpenAndSaysSo) {
  // The elevator: each use shows its window, the parameters replaced.
  engine::GameObject& lift = world.CreateObject("Elevator");
  auto& elevator = lift.AddComponent<LocationElevator>();
  elevator.Init(0, testsupport::CharacterIsland::kScene, "driftwood_isle", "lift_a", "");
  AnimatorSyncContext& context = *player->GetComponentInChildren<AnimatorSyncContext>();
  int used = 0;
  User::AddOnUse(elevator, [&] { ++used; });
  for (int use = 0; use < 2; ++use) elevator.Using(context, true, User::UseID::LongPickUp);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(Shown(), (Lines{"elevator lift_a", "elevator lift_a"}));
  EXPECT_TRUE(Windows().IsActive<ElevatorWindowUI>());

  // A door into a sub-location on an island that has none: open, unaimable, and an error.
  engine::GameObject& way = world.CreateObject("WayDown");
  way.SetActive(false);
  auto& interaction = way.AddComponent<ResourceInteraction>();
  auto& aim = way.AddComponent<AimingTarget>();
  auto& door = way.AddComponent<DoorToSubLocationBehaviour>();
  door._interaction = &interaction;
  door._aiming = &aim;
  way.SetActive(true);
  door.Init(PointOf("driftwood_gate"), testsupport::CharacterIsland::kScene, "driftwood_isle", "driftwood_gate", "");
  interaction.OnUse()();
  EXPECT_EQ(TakeErrors(), (Lines{"Can't find next location for \"driftwood_gate\""}));
  EXPECT_FALSE(aim.Enabled());
}

TEST(LocationDoorToolTest, ADoorBrokenWithAnAxeIsChoppedAnyOtherIsALongPickUp) {
  const std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions();
  const struct {
    const char* tool;
    User::UseID use;
  } cases[] = {{"stone_axe", User::UseID::ChopAxe}, {"", User::UseID::LongPickUp}, {"no_such_tool", User::UseID::LongPickUp}};
  for (const auto& c : cases) EXPECT_EQ(LocationDoorBehaviour::GetToolUseType(*definitions, c.tool), c.use) << c.tool;
}

// A test document: the island's gate point holds a pressure plate, a lever the player presses
// underfoot.
std::shared_ptr<Definitions> IslandWithAPlate() {
  std::string text = testsupport::BundledDefinitionsText();
  const auto edit = [&text](const std::string& record, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from, text.find("\"id\": \"\\\"" + record + "\\\"\""));
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " in " + record);
    text.replace(at, from.size(), to);
  };
  edit("preset_gates", "driftwood_gate", "reef_lever");
  edit("driftwood_res", "driftwood_gate", "reef_lever");
  edit("reef_lever", "reef_lever_model", "floor_plate_model");
  edit("reef_lever", "\"targets\": \"null\"", "\"targets\": \"[0]\"");
  return testsupport::GameDefinitionsFromText(text);
}

class FloorPlateOnIslandTest : public IslandObjectsOnIslandTest {
 protected:
  FloorPlateOnIslandTest() : IslandObjectsOnIslandTest(IslandWithAPlate()) {}
};

TEST_F(FloorPlateOnIslandTest, APlateForThePlayerIgnoresAMobSinksUnderThePlayerAndSwitchesItsLeverWhenDown) {
  auto& plate = SpawnAs<FloorButton>("reef_lever", kPlayerAt + Vector3(0, 0, 3.0f));
  const auto lever = [&] {
    return dynamic_cast<const LocationLeverObjectState*>(MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(
        testsupport::CharacterIsland::kScene, PointOf("reef_lever")));
  };
  ASSERT_NE(lever(), nullptr);
  engine::Transform& view = plate._floorButtonView->GetTransform();
  const float up = view.LocalPosition().y;

  // A mob (an aiming target without the player's controller) does not press it.
  engine::GameObject& mob = world.CreateObject("Mob");
  mob.AddComponent<AimingTarget>();
  plate.OnTriggerEnter(mob.AddComponent<engine::CapsuleCollider>());
  EXPECT_FALSE(plate.IsActivated());

  // The player steps on: the plate sinks over half a second, then the lever switches.
  const int before = commands;
  player->GetTransform().SetPosition(plate.Position());
  ASSERT_TRUE(RunUntil([&] { return plate.IsActivated(); }, 30));
  EXPECT_FALSE(lever()->IsOn) << "still sinking";
  EXPECT_TRUE(RunUntil([&] { return lever()->IsOn; }, 60)) << "switched once down";
  EXPECT_NEAR(view.LocalPosition().y, up - 0.225f, 1e-3f);
  EXPECT_TRUE(lever()->AlreadyInteracted);
  EXPECT_EQ(commands, before + 1);

  // Off and on again: pressed once, it stays down and sends nothing more.
  player->GetTransform().SetPosition(kPlayerAt);
  StepFrames(5);
  player->GetTransform().SetPosition(plate.Position());
  RunFor(1.0f);
  EXPECT_TRUE(lever()->IsOn);
  EXPECT_EQ(commands, before + 1);
  EXPECT_EQ(disagreements, 0);
}

class LockedChestOnIslandTest : public IslandObjectsOnIslandTest {
 protected:
  LockedChestOnIslandTest()
      : IslandObjectsOnIslandTest(testsupport::BundledWithEdits(
            "driftwood_chest", {{"\"unlockType\": \"\\\"None\\\"\"", "\"unlockType\": \"\\\"NeedKey\\\"\""}})) {}
};

TEST_F(LockedChestOnIslandTest, ALockedChestAnswersWithTheUnlockWindowAndOpensAfterUnlocking) {
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", kPlayerAt + Vector3(1.5f, 0, -0.5f));
  AimingTarget& chestAim = *chest.GetGameObject().GetComponent<AimingTarget>();
  EXPECT_EQ(chestAim.GetInteractionSpriteName(), "Inventory_Icons_OpenLock_Interaction");
  ASSERT_TRUE(UseOnce(chestAim));
  EXPECT_EQ(Shown(), (Lines{"unlock " + std::to_string(chest.ObjectId())}));
  EXPECT_FALSE(chest.IsInteracted());

  // The key spent: the interaction controller starts the use again and the chest opens.
  dynamic_cast<testsupport::RecordingUnlockForKeyUI&>(*Windows().Get<UnlockForKeyUI>()).SpendKey();
  ASSERT_TRUE(RunUntil([&] { return Windows().IsActive<OtherStorageUI>(); }, 300));
  EXPECT_TRUE(chest.IsInteracted());
  EXPECT_FALSE(chest.IsLocked() && chestAim.GetInteractionSpriteName() == "Inventory_Icons_OpenLock_Interaction");
  EXPECT_EQ(Shown().back(), "storage " + std::to_string(chest.GetInventoryId()) + " driftwood_chest chest_icon");
  EXPECT_EQ(disagreements, 0);
}

// A test document: the island's gate point holds a door that opens on use, linked to three
// levers (the island's spawn points hold them) and set to open by itself once all are on.
std::shared_ptr<Definitions> IslandWithALeverDoor() {
  std::string text = testsupport::BundledDefinitionsText();
  const auto edit = [&text](const std::string& record, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from, text.find("\"id\": \"\\\"" + record + "\\\"\""));
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " in " + record);
    text.replace(at, from.size(), to);
  };
  edit("preset_gates", "driftwood_gate", "reef_door");
  edit("preset_spawn_points", "crab_spawn_point", "reef_lever");
  edit("driftwood_res", "driftwood_gate", "reef_door");
  edit("driftwood_res", "crab_spawn_point", "reef_lever");
  edit("reef_door", "\"unlockType\": \"\\\"Destroy\\\"\"", "\"unlockType\": \"\\\"None\\\"\"");
  edit("reef_door", "\"interactionToolId\": \"\\\"stone_axe\\\"\"", "\"interactionToolId\": \"\\\"\\\"\"");
  const std::string gate = "\\\"Id\\\": 6,";
  edit("driftwood_isle_scene", gate + "", gate);  // the gate's point is there
  const std::size_t point = text.find(gate, text.find("\"id\": \"\\\"driftwood_isle_scene\\\"\""));
  const auto editPoint = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from, point);
    if (at == std::string::npos) throw std::invalid_argument("no " + from + " at the gate's point");
    text.replace(at, from.size(), to);
  };
  editPoint("\\\"LeverPoints\\\": []", "\\\"LeverPoints\\\": [8, 9, 10]");
  editPoint("\\\"AutomaticallyOpenOnAllLeaverSwitch\\\": false", "\\\"AutomaticallyOpenOnAllLeaverSwitch\\\": true");
  return testsupport::GameDefinitionsFromText(text);
}

class LeverDoorOnIslandTest : public IslandObjectsOnIslandTest {
 protected:
  LeverDoorOnIslandTest() : IslandObjectsOnIslandTest(IslandWithALeverDoor()) {}
};

TEST_F(LeverDoorOnIslandTest, ADoorStaysShutUntilItsLastLeverThenItsMarkerFadesAndItOpensByItself) {
  auto& door = SpawnAs<LocationDoorBehaviour>("reef_door", kPlayerAt + Vector3(0, 0, -4.0f));
  const auto doorState = [&] {
    return dynamic_cast<const LocationDoorObjectState*>(MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(
        testsupport::CharacterIsland::kScene, door.ObjectId()));
  };
  auto& marker = *door.GetGameObject().GetComponentInChildren<LocationDoorLeverLockedIndicator>();
  int ready = 0;
  door.BecameReadyToOpen.Add([&] { ++ready; });
  ASSERT_NE(doorState(), nullptr);
  EXPECT_TRUE(door.NeedCheckLevers());
  std::vector<LocationLeverBehaviour*> levers;
  for (int32_t point : {8, 9, 10}) {
    const float x = static_cast<float>(point - 9) * 2.5f;
    levers.push_back(Spawn(point, kPlayerAt + Vector3(x, 0, 2.0f)).GetComponent<LocationLeverBehaviour>());
    ASSERT_NE(levers.back(), nullptr) << "point " << point;
  }

  // The levers pulled in turn by the player: the door waits for the last one.
  for (size_t i = 0; i < levers.size(); ++i) {
    player->GetTransform().SetPosition(levers[i]->Position() + Vector3(0, 0, 1.0f));
    StepFrames(2);
    ASSERT_TRUE(UseOnce(*levers[i]->GetComponent<AimingTarget>())) << "lever " << i;
    ASSERT_TRUE(levers[i]->IsUsed());
    const bool last = i + 1 == levers.size();
    EXPECT_EQ(doorState()->IsOpen, last) << "after lever " << i;
    EXPECT_EQ(doorState()->AlreadyInteracted, last);
    EXPECT_EQ(marker.Switched(), last);
    EXPECT_EQ(ready, last ? 1 : 0);
  }
  EXPECT_FALSE(door.NeedCheckLevers());
  EXPECT_FALSE(door.GetComponent<AimingTarget>()->Enabled()) << "opened without the player touching it";
  EXPECT_EQ(disagreements, 0);
}

TEST_F(IslandObjectsOnIslandTest, TheHomeDungeonDoorsOpenOnceTheHudIsInFrontAndAtOnceOnALaterLoad) {
  const WithIdItemHashName altar(HomeLocationDungeonDoor::kHomeAltarTrade);
  const auto makeDoors = [&](const char* name) {
    engine::GameObject& root = world.CreateObject(name);
    root.SetActive(false);
    std::vector<Door*> leaves;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& leaf = world.CreateObject("Leaf", &root.GetTransform());
      Door& door = leaf.AddComponent<Door>();
      door._doorTransform = &leaf.GetTransform();
      door._openedAngle = {0, 90.0f, 0};
      door._isOpened = false;
      door._targetStateIsOpened = false;
      leaves.push_back(&door);
    }
    auto& dungeon = root.AddComponent<HomeLocationDungeonDoor>();
    for (Door* door : leaves) dungeon._doors.emplace_back(door);
    root.SetActive(true);
    return leaves;
  };
  const std::vector<Door*> leaves = makeDoors("Dungeon");
  StepFrames(2);
  for (Door* leaf : leaves) EXPECT_FALSE(leaf->IsOpened()) << "the altar's trade is not done";

  // The trade completes while its window is in front of the HUD: the doors wait for it to close.
  Windows().Show<TradeCompleteView>();
  isle.Game.Root().GameEvents().PushEvent(CompleteUniqueTrade{altar});
  StepFrames(10);
  for (Door* leaf : leaves) EXPECT_FALSE(leaf->IsOpened()) << "not while a window covers the HUD";
  Windows().Hide<TradeCompleteView>();
  StepFrames(2);
  for (Door* leaf : leaves) {
    EXPECT_TRUE(leaf->IsOpened());
    EXPECT_NE(leaf->GetTransform().LocalEulerAngles().y, 90.0f) << "animated, not jumped";
  }
  RunFor(2.0f);
  for (Door* leaf : leaves) EXPECT_NEAR(leaf->GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);

  // A later load, the trade done in the saved game: the doors open as they come, a window in
  // front or not.
  for (SharedLogicCore* core : {&isle.Game.FirstCore(), &isle.Game.SecondCore()}) {
    auto& state = static_cast<UniqueTradeModuleState&>(core->Get<UniqueTradeModule>()->ModuleState());
    state.Contracts[altar] = UniqueTradeContract{1, SharedLogicTimeStamp{1000}};
  }
  Windows().Show<TradeCompleteView>();
  for (Door* leaf : makeDoors("DungeonAgain")) EXPECT_TRUE(leaf->IsOpened());
  Windows().Hide<TradeCompleteView>();
}

}  // namespace
}  // namespace cairn

namespace cairn {
namespace {

// The driftwood altar: its use shows the trade window on its own trade; once the
// offering is handed in and the trade completed it shows its completed look, ignores use, and a
// later spawn of it shows that look at once.
TEST_F(IslandObjectsOnIslandTest, TheAltarTakesItsOfferingOnceAndThenStaysCompleted) {
  auto& altar = SpawnAs<IslandTradeObject>("driftwood_altar", kPlayerAt + Vector3(1.5f, 0, 0));
  ASSERT_FALSE(altar.IsCompleted());
  const auto* state = dynamic_cast<const LocationTradeObjectState*>(
      MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(testsupport::CharacterIsland::kScene, altar.ObjectId()));
  ASSERT_NE(state, nullptr);
  const int32_t trade = state->TradeId;
  AimingTarget& aim = *altar.GetGameObject().GetComponent<AimingTarget>();
  ASSERT_TRUE(UseOnce(aim));
  EXPECT_EQ(Shown(), (Lines{"trade " + std::to_string(trade) + " trade_driftwood_altar"}));
  Windows().Hide<TradeCompleteView>();

  // The offering, handed in and completed through the trade's commands.
  auto& storages = MemberOf<StoragesModuleCmd>(Cmd());
  auto& trades = MemberOf<ItemsTradeModuleCmd>(Cmd());
  for (const char* item : {"shell", "wood"}) {
    storages.Add(StoragesModule::PlayerInventoryId, item, 10, 0, 1.0f);
    trades.AddItemsFromStorage(trade, StoragesModule::PlayerInventoryId,
                               MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(item));
  }
  ASSERT_TRUE(trades->IsCompleted(trade));
  trades.CompleteTrade(trade);
  StepFrames(2);
  EXPECT_TRUE(MemberOf<UniqueTradeModuleCmd>(Cmd())->IsCompleted(WithIdItemHashName("trade_driftwood_altar")));
  EXPECT_TRUE(altar.IsCompleted());
  EXPECT_TRUE(altar._completedStateObjects.front()->ActiveSelf());
  EXPECT_FALSE(aim.Enabled());
  EXPECT_EQ(altar.GetGameObject().GetComponent<MiniMapReceiver>()->Sprite(), "minimap_factory_green_icon");
  AnimatorSyncContext& context = *player->GetComponentInChildren<AnimatorSyncContext>();
  Shown().clear();
  altar.Using(context, true, User::UseID::PickUp);
  EXPECT_EQ(Shown(), Lines{}) << "a completed trade ignores use";

  auto& again = SpawnAs<IslandTradeObject>("driftwood_altar", kPlayerAt + Vector3(-1.5f, 0, 0));
  EXPECT_TRUE(again.IsCompleted()) << "completed on an earlier visit";
  EXPECT_EQ(disagreements, 0);
}

// A wild lion cub, used, goes into the player's inventory as a pet and leaves the island; the island's workbench
// is used as any work bench, on the bench the logic made for it.
TEST_F(IslandObjectsOnIslandTest, AWildPetIsTakenAndTheIslandWorkbenchIsABench) {
  const int32_t petPoint = PointOf("pet_point");
  ASSERT_GE(petPoint, 0) << "the bundled isle rolls its pet";
  const auto& inventory = MemberOf<PlayerInventoryModuleCmd>(Cmd());
  ASSERT_LT(inventory->GetIndexOf("lion_cub"), 0);
  engine::GameObject& lion = Spawn(petPoint, kPlayerAt + Vector3(1.5f, 0, 0));
  const engine::Ref<engine::GameObject> lionRef(&lion);
  ASSERT_NE(lion.GetComponent<IslandPet>(), nullptr);
  ASSERT_TRUE(UseOnce(*lion.GetComponent<AimingTarget>()));
  StepFrames(2);
  EXPECT_EQ(lionRef.Get(), nullptr) << "taken off the island";
  EXPECT_FALSE(MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(testsupport::CharacterIsland::kScene, petPoint)->IsAlive);
  EXPECT_GE(inventory->GetIndexOf("lion_cub"), 0) << "the cub, carried as a pet item";

  auto& bench = SpawnAs<IslandFactoryObject>("driftwood_workbench", kPlayerAt + Vector3(-1.5f, 0, 0));
  const auto* state = dynamic_cast<const LocationFactoryObjectState*>(
      MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(testsupport::CharacterIsland::kScene, bench.ObjectId()));
  ASSERT_NE(state, nullptr);
  auto* use = bench.GetGameObject().GetComponent<FabriqueInteraction>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->FabriqueID(), state->FactoryId);
  EXPECT_EQ(use->BuildContainerID(), -1);
  EXPECT_EQ(use->ConfigId(), "workbench_1");
  EXPECT_EQ(bench.GetGameObject().GetComponent<FactoryMiniMapSpriteSwitcher>() != nullptr, true);
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace cairn
