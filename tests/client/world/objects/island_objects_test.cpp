// The island objects bound to their logic state: the palm's hits and its finishing kick (drawn
// from the engine's random, never on the first hit), the chest's storage window, minimap icons,
// going inactive and its lock on a key, the sea star, the interactable set-up from a definition,
// and an object whose definition id names a record of another class.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_indicators.h"
#include "client/events/heard_client_events.h"
#include "client/events/use_events.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/build_helper.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/object_visuals.h"
#include "client/world/objects/object_windows.h"
#include "client/world/objects/usable_interactions.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/locations/location_object_states.h"
#include "tests/support/client/object_window_doubles.h"
#include "tests/support/client/player_model_fixture.h"
#include "tests/support/client/world_objects_fixture.h"

namespace cairn {
namespace {

using Lines = std::vector<std::string>;
using testsupport::BundledWithEdits;

// Shared shortcuts for the tests below, which run the client objects and the logic together, so a
// result can be checked both on the object and in the logic's own record.
class IslandObjectsTest : public testsupport::WorldObjectsTest {
 protected:
  IslandObjectsTest() = default;
  // Edited definitions go straight to the base constructor, so they are already in place when the
  // test body spawns or uses anything.
  explicit IslandObjectsTest(std::shared_ptr<Definitions> definitions) : WorldObjectsTest(std::move(definitions)) {}

  // Reads the record the logic keeps for a point, not the object's view of it. The scene is fixed,
  // so only points of the test island can be asked for.
  const LocationObjectState* State(int32_t point) {
    return MemberOf<LocationObjectsModuleCmd>(Cmd())->GetIslandObjectInfo(testsupport::CharacterIsland::kScene, point);
  }
  // PickUp is passed whatever the target's own InteractionID says, so a test of the kind of use
  // must read that from AimingTarget. The object must carry a ResourceInteraction. With a proceed
  // timer the use ends only later, hence the RunFor(0.6f) after uses that take 0.5.
  void Use(engine::GameObject& object) {
    object.GetComponent<ResourceInteraction>()->Using(*anim, true, User::UseID::PickUp);
  }
};

// ---- the palm ----

template <int ChancePercent>
class PalmKickTest : public IslandObjectsTest {
 protected:
  // A chance of 1 or 0 takes the luck out of the engine's random draw. The parameter is a whole
  // percentage and is divided by 100.0, not 100, so that values between would survive: 100 is
  // written as "1.000000" and 0 as "0.000000".
  PalmKickTest()
      : IslandObjectsTest(BundledWithEdits("palm_tree", {{"\"specialFinishChance\": \"0.1\"",
                                                          "\"specialFinishChance\": \"" + std::to_string(ChancePercent / 100.0) + "\""}})) {}
  // The kick flag of each hit until the palm falls (30 hit points, the axe takes 5 a hit).
  std::vector<bool> KicksUntilFelled() {
    EquipAxe();
    std::vector<bool> kicks;
    // Six hits are enough (30 / 5), so the cap of 10 only matters if the palm fails to die: the
    // loop then ends and the caller's IsDead check fails, instead of the test hanging.
    for (int hit = 0; hit < 10 && !isle.Tree->IsDead(); ++hit) {
      // Read before the hit, because the flag describes the coming use and the hit itself may
      // change it for the next one.
      kicks.push_back(isle.Tree->IsSpecialUse());  // what this hit carries as byKick
      Use(isle.Tree->GetGameObject());
    }
    return kicks;
  }
};
using PalmAlwaysKicks = PalmKickTest<100>;
using PalmNeverKicks = PalmKickTest<0>;

// With a certain chance, the flag still appears only when one more hit would fell the palm: 30
// points less five hits of 5 leaves 5, exactly one hit.
TEST_F(PalmAlwaysKicks, TheLastHitIsAKickButNeverTheFirst) {
  EXPECT_FALSE(isle.Tree->IsSpecialUse()) << "a fresh palm does not roll";
  const std::vector<bool> kicks = KicksUntilFelled();
  // Six hits: the fifth leaves one to go, so the sixth is the kick.
  EXPECT_EQ(kicks, (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_TRUE(isle.Tree->IsDead());
  // The logic's record has to be dead as well, not just the client object.
  EXPECT_FALSE(State(isle.TreePoint)->IsAlive);
  // The target turned to Kick for the last hit and keeps that kind after the fall.
  EXPECT_EQ(isle.TreeTarget->InteractionID(), User::UseID::Kick);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

// The counterpart with a chance of 0: the last hit stays an ordinary chop.
TEST_F(PalmNeverKicks, NoHitIsAKick) {
  for (bool kick : KicksUntilFelled()) EXPECT_FALSE(kick);
  // The loop above would also pass on an empty list, so this shows that hits really landed and
  // felled the palm.
  EXPECT_TRUE(isle.Tree->IsDead());
  EXPECT_EQ(isle.TreeTarget->InteractionID(), User::UseID::ChopAxe);
}

class HandPickedRockTest : public IslandObjectsTest {
 protected:
  // The kick chance is raised to certain along with removing the tool, so the missing tool is the
  // only thing left that can hold the kick back.
  HandPickedRockTest()
      : IslandObjectsTest(BundledWithEdits("rock", {{"\"toolType\": \"2\"", "\"toolType\": \"0\""},
                                                    {"\"specialFinishChance\": \"0.0\"", "\"specialFinishChance\": \"1.0\""}})) {}
};

TEST_F(HandPickedRockTest, AResourceWithoutAToolIsPickedByHandAndNeverKicks) {
  auto& rock = SpawnAs<IslandResource>("rock", {2, 0, 0});
  engine::GameObject& object = rock.GetGameObject();
  EXPECT_EQ(object.GetComponent<AimingTarget>()->InteractionID(), User::UseID::PickUp);
  // 40 hit points, a bare hand takes 1 a hit.
  for (int hit = 0; hit < 40 && !rock.IsDead(); ++hit) {
    // Checked before each hit, so the check also covers the state with a single point left, where
    // a palm with this chance would already be set to kick.
    EXPECT_FALSE(rock.IsSpecialUse()) << "hit " << hit;
    Use(object);
  }
  // The loop stops after 40 hits at the latest, so this also fails if a bare hand takes less than
  // 1 a hit.
  EXPECT_TRUE(rock.IsDead());
  EXPECT_EQ(object.GetComponent<AimingTarget>()->InteractionID(), User::UseID::PickUp);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(IslandObjectsTest, APalmFallsPushedThenSinksAndIsHidden) {
  EquipAxe();
  engine::GameObject& palm = isle.Tree->GetGameObject();
  auto* destroyer = palm.GetComponent<SimpleIslandObjectDestroyerPalm>();
  // The rigidbody sits on an object of its own, apart from the palm. That is what lets the trunk
  // be hidden at the end while the palm object stays active.
  engine::GameObject& trunk = destroyer->rb->GetGameObject();
  while (!isle.Tree->IsDead()) Use(palm);
  EXPECT_TRUE(destroyer->IsFalling());
  EXPECT_FALSE(destroyer->rb->IsKinematic()) << "pushed over";
  // The extra 0.1 carries the run past the end of the fall, when the body turns kinematic and
  // stops colliding so that it can sink through the ground.
  RunFor(destroyer->palmManagerValues.timeStartFall + 0.1f);
  EXPECT_TRUE(destroyer->rb->IsKinematic());
  EXPECT_FALSE(destroyer->rb->DetectCollisions());
  // sinkingSpeed is used as a duration here. Running that long from just after the fall brings the
  // trunk down to the configured depth.
  RunFor(destroyer->palmManagerValues.sinkingSpeed);
  EXPECT_NEAR(trunk.GetTransform().Position().y, destroyer->palmManagerValues.depth, 0.01f);
  RunFor(destroyer->palmManagerValues.timeRemovePalm);
  EXPECT_FALSE(trunk.ActiveSelf());
  EXPECT_TRUE(palm.ActiveSelf()) << "the object itself stays";
}

// Two ways to skip the fall, each on a fresh palm. The load case runs first because the graphics
// setting changed in the other pass would otherwise still be in force for it.
TEST_F(IslandObjectsTest, APalmDeadOnLoadOrAtTheLowestGraphicsGoesOffAtOnce) {
  for (const bool lowestGraphics : {false, true}) {
    SCOPED_TRACE(lowestGraphics ? "felled at graphics level 0" : "dead when the scene loads");
    engine::GameObject& palm = *world.App().Resources().Load<engine::GameObject>("palm_b");
    engine::GameObject& made = world.Instantiate(palm, {2, 0, 2}, engine::Quaternion::Identity());
    auto* destroyer = made.GetComponent<SimpleIslandObjectDestroyerPalm>();
    if (lowestGraphics) {
      ui::SettingsController::SetSettingsByType(world, ui::SettingsController::SettingsType::GraphicSettings, 0.0f);
      ui::SettingsController::ApplySettings(world);
      // Die is called directly on a palm that was never given Init, so this pass tests the
      // graphics level alone, without any logic state.
      destroyer->Die(false);
    } else {
      // The test palm's point was felled before.
      EquipAxe();
      while (!isle.Tree->IsDead()) Use(isle.Tree->GetGameObject());
      // The new object is bound to the point of the palm just felled, so Init meets a record that
      // is already dead.
      made.GetComponent<IslandResource>()->Init(isle.TreePoint, testsupport::CharacterIsland::kScene,
                                                testsupport::CharacterIsland::kLocation, "palm_tree", "");
      EXPECT_TRUE(made.GetComponent<IslandResource>()->IsDead());
    }
    // No frame is run between the death and these checks: the trunk has to be hidden within the
    // call itself.
    EXPECT_FALSE(destroyer->rb->GetGameObject().ActiveSelf());
    EXPECT_FALSE(destroyer->IsFalling());
    EXPECT_TRUE(destroyer->rb->IsKinematic()) << "never pushed";
  }
}

TEST(ResourcePieces, DropsSwitchPiecesOffButTheLastStays) {
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  engine::GameObject& rock = world.CreateObject("Rock");
  auto& set = rock.AddComponent<ResourceSet>();
  for (int i = 0; i < 4; ++i) set.Visuals.emplace_back(&world.CreateObject("Piece", &rock.GetTransform()));
  auto& visual = rock.AddComponent<ResourceVisualController>();
  // The controller is given a pointer to this state, so the loop below only changes TimesDropGiven
  // and calls UpdateState again, with no new Init. The state has to outlive those calls.
  LocationResourceObjectState state;
  visual.Init(&state);
  struct Case {
    int Drops;
    std::vector<bool> Shown;
  };
  // The cases run in order on the same rock, so each starts from the pieces the previous one left.
  // Six drops exceed the four pieces and still leave the last one on; going back to 1 does not
  // bring the second and third back.
  for (const Case& c : std::vector<Case>{{0, {true, true, true, true}},
                                         {1, {false, true, true, true}},
                                         {3, {false, false, false, true}},
                                         {6, {false, false, false, true}},
                                         {1, {false, false, false, true}}}) {  // never back on
    state.TimesDropGiven = c.Drops;
    visual.UpdateState();
    std::vector<bool> shown;
    for (const auto& piece : set.Visuals) shown.push_back(piece->ActiveSelf());
    EXPECT_EQ(shown, c.Shown) << c.Drops << " drops";
  }
}

// ---- the chest ----

TEST_F(IslandObjectsTest, ASingleUseChestOpensItsStorageAndGoesInactiveOnceEmptiedAndClosed) {
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
  engine::GameObject& object = chest.GetGameObject();
  auto* use = object.GetComponent<ResourceInteraction>();
  auto* aiming = object.GetComponent<AimingTarget>();
  auto* marker = object.GetComponent<MiniMapReceiver>();
  // Has to come before the first use, or the opening events would be missed.
  Watch(*use);
  EXPECT_EQ(marker->Sprite(), "minimap_chest_icon");
  EXPECT_EQ(aiming->InteractionID(), User::UseID::LongPickUp) << "its definition asks for a long use";
  EXPECT_FLOAT_EQ(use->ProceedTimer(), 0.5f);
  EXPECT_FALSE(chest.IsInteracted());
  EXPECT_TRUE(chest.CanAutoInteract());

  Use(object);
  // Just past the 0.5 proceed timer, so the long use has completed and the storage id can be read.
  RunFor(0.6f);
  const int32_t storage = chest.GetInventoryId();
  ASSERT_GE(storage, 0);
  EXPECT_EQ(Shown(), (Lines{"storage " + std::to_string(storage) + " driftwood_chest chest_icon"}));
  EXPECT_TRUE(chest.IsInteracted());
  EXPECT_FALSE(chest.IsEmpty());
  EXPECT_FLOAT_EQ(use->ProceedTimer(), 0.0f) << "later opens are immediate";
  EXPECT_EQ(Heard(), (Lines{"try", "start 0.5", "StartLongUseEvent 0.5", "use", "OnUseTargetWithProgressBar driftwood_chest",
                            "end", "EndLongUseEvent"}));

  // Emptied while the window is open: the chest keeps its aiming and marker until it closes.
  MemberOf<StoragesModuleCmd>(Cmd()).TakeAllFromToPlayerInventory(storage);
  // Frames are run so that the chest has the chance to react to being empty; the checks after them
  // show that it holds back while its window is open.
  StepFrames(2);
  EXPECT_TRUE(aiming->Enabled());
  EXPECT_TRUE(marker->Enabled());
  EXPECT_EQ(marker->Sprite(), "minimap_chest_icon") << "the icon waits for the window too";
  // Closing the window is the second half of the condition. The chest goes inactive on a following
  // frame, not inside Hide.
  Windows().Hide<OtherStorageUI>();
  StepFrames(2);
  EXPECT_FALSE(aiming->Enabled());
  EXPECT_FALSE(marker->Enabled());
  EXPECT_EQ(marker->Sprite(), "minimap_chest_openempty_icon");
  EXPECT_TRUE(chest.IsInteractedAndEmpty());
  EXPECT_FALSE(chest.CanAutoInteract());
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(IslandObjectsTest, ASingleUseChestEmptiedOnAnEarlierVisitGoesInactiveOnItsFirstFrame) {
  auto& first = SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
  Use(first.GetGameObject());
  RunFor(0.6f);
  MemberOf<StoragesModuleCmd>(Cmd()).TakeAllFromToPlayerInventory(first.GetInventoryId());
  Windows().Hide<OtherStorageUI>();
  // The client object goes, but the logic keeps the record of an opened and emptied chest, and the
  // next object is bound to it by the same point.
  world.Destroy(first.GetGameObject());
  StepFrames(1);

  // The location loaded again: the same chest spawned afresh.
  engine::GameObject& again = Spawn(PointOf("driftwood_chest"), {2, 0, 0});
  // The icon is already right before any frame has run, while aiming and marker are switched off
  // only by the first frame.
  EXPECT_EQ(again.GetComponent<MiniMapReceiver>()->Sprite(), "minimap_chest_openempty_icon");
  StepFrames(1);
  EXPECT_FALSE(again.GetComponent<AimingTarget>()->Enabled());
  EXPECT_FALSE(again.GetComponent<MiniMapReceiver>()->Enabled());
  EXPECT_FLOAT_EQ(again.GetComponent<ResourceInteraction>()->ProceedTimer(), 0.0f) << "interacted: no wait";
}

TEST_F(IslandObjectsTest, BehindAnotherWindowTheChestStillOpensButShowsNoStorage) {
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
  // Any window already on screen will do; it has to be shown before the use to keep the storage
  // window back.
  Windows().Show<WorkBenchView>();
  Use(chest.GetGameObject());
  RunFor(0.6f);
  EXPECT_TRUE(chest.IsInteracted()) << "the open command went";
  EXPECT_TRUE(Shown().empty());
  StepFrames(2);
  // Nothing was taken out, so the chest keeps its full icon and can still be aimed at.
  EXPECT_EQ(chest.GetGameObject().GetComponent<MiniMapReceiver>()->Sprite(), "minimap_chest_icon");
  EXPECT_TRUE(chest.GetGameObject().GetComponent<AimingTarget>()->Enabled());
}

TEST_F(IslandObjectsTest, AnAutomaticOpenTakesEverythingWithoutTheWindow) {
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
  // The flag covers a single use: it is set before the use and is down again once the chest has
  // been emptied.
  chest.SetAutoInteraction(true);
  Use(chest.GetGameObject());
  RunFor(0.6f);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(chest.AutoInteraction());
  EXPECT_TRUE(chest.IsInteractedAndEmpty());
  EXPECT_EQ(Heard().back(), "EndLongUseEvent");
  // Together with the check above, this puts the taking of the loot before the end of the long
  // use. Heard() hands out the same list on each call, so the iterators can be compared.
  EXPECT_NE(std::find(Heard().begin(), Heard().end(), "OnTakeAllLootFromOtherStorage " + std::to_string(chest.GetInventoryId())),
            Heard().end());
  EXPECT_GE(MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetAllElements().size(), 1u);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

class LockedChestTest : public IslandObjectsTest {
 protected:
  // These values are JSON texts inside JSON strings, hence the double escaping: the file ends up
  // with "\"NeedKey\"". The bundled icon is null, so a name is set to give the unlock a
  // recognisable icon to restore.
  LockedChestTest()
      : IslandObjectsTest(BundledWithEdits("driftwood_chest", {{"\"unlockType\": \"\\\"None\\\"\"", "\"unlockType\": \"\\\"NeedKey\\\"\""},
                                                               {"\"interactionIcon\": \"null\"", "\"interactionIcon\": \"\\\"chest_open_icon\\\"\""}})) {}
};

TEST_F(LockedChestTest, AUseOpensTheUnlockWindowAndTheUnlockRestoresTheIconBeforeOpening) {
  auto& chest = SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
  engine::GameObject& object = chest.GetGameObject();
  auto* aiming = object.GetComponent<AimingTarget>();
  Watch(*object.GetComponent<ResourceInteraction>());
  EXPECT_TRUE(chest.IsLocked());
  EXPECT_EQ(aiming->GetInteractionSpriteName(), "Inventory_Icons_OpenLock_Interaction");

  int commands = 0;
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] { ++commands; });
  Use(object);
  RunFor(0.6f);
  // The refusal comes before "start", so no timer runs and no long use begins.
  EXPECT_EQ(Heard(), (Lines{"try", "fail"}));
  EXPECT_EQ(commands, 0) << "a refused use sends nothing";
  EXPECT_EQ(Shown(), (Lines{"unlock " + std::to_string(chest.ObjectId())}));

  // The key spent: the icon first, then the logic's open, then the event.
  Lines order;
  // Both listeners write to one list, which is what makes the order of icon and command visible.
  aiming->OnUpdateIcon.AddListener([&](const std::string& icon) { order.push_back("icon " + icon); });
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] { order.push_back("command"); });
  Heard().clear();
  // Stands in for the player spending the key. The cast is to a reference, so it throws if the
  // registered window is not the recording double.
  dynamic_cast<testsupport::RecordingUnlockForKeyUI&>(*Windows().Get<UnlockForKeyUI>()).SpendKey();
  EXPECT_EQ(order, (Lines{"icon chest_open_icon", "command"}));
  EXPECT_EQ(Heard(), (Lines{"UnlockableObjectUnlock"}));

  Heard().clear();
  Use(object);
  RunFor(0.6f);
  EXPECT_EQ(Heard().front(), "try");
  // Unlocking did not count as an interaction, so the first real open still takes the full 0.5.
  EXPECT_EQ(Heard()[1], "start 0.5");
  EXPECT_TRUE(chest.IsInteracted());
  EXPECT_EQ(Shown().back(), "storage " + std::to_string(chest.GetInventoryId()) + " driftwood_chest chest_icon");
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(IslandObjectsTest, AnObjectNamingARecordOfAnotherClassStaysInert) {
  const int32_t point = PointOf("driftwood_chest");
  // Instantiated by hand rather than through SpawnAs, so that Init can be given a real chest point
  // together with the id of a palm.
  engine::GameObject& object =
      world.Instantiate(*world.App().Resources().Load<engine::GameObject>("chest_driftwood"), {2, 0, 0}, engine::Quaternion::Identity());
  object.GetComponent<IslandChest>()->Init(point, testsupport::CharacterIsland::kScene, testsupport::CharacterIsland::kLocation,
                                           "palm_tree", "");
  const std::vector<std::string> errors = TakeErrors();
  // Asserted, because the loop below reads errors[0]. The message has to name scene, id and point,
  // enough to find the bad placement.
  ASSERT_EQ(errors.size(), 1u);
  for (const std::string& named : {std::string("driftwood_isle_scene"), std::string("palm_tree"), std::to_string(point)}) {
    EXPECT_NE(errors[0].find(named), std::string::npos) << errors[0];
  }
  int commands = 0;
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] { ++commands; });
  Use(object);
  RunFor(0.6f);
  StepFrames(2);
  EXPECT_EQ(commands, 0);
  EXPECT_TRUE(Shown().empty());
}

// ---- the sea star ----

TEST_F(IslandObjectsTest, TheSeaStarIsTakenOnceItsPartsHiddenAndItsAimingOff) {
  auto& star = SpawnAs<CollectableResource>("sea_star", {1, 0, 1});
  engine::GameObject& object = star.GetGameObject();
  // Asserted first, since the checks below index the list.
  ASSERT_EQ(star._toDisable.size(), 1u);
  EXPECT_TRUE(star._toDisable[0]->ActiveSelf());
  Use(object);
  // There is no RunFor after the use: the star has no wait, so it is taken within the call.
  EXPECT_FALSE(star.IsAlive());
  EXPECT_FALSE(star._toDisable[0]->ActiveSelf());
  EXPECT_FALSE(object.GetComponent<AimingTarget>()->Enabled());
  EXPECT_TRUE(object.ActiveSelf()) << "the object stays";
  EXPECT_TRUE(isle.Game.CoresAgree());
}

// ---- an interactable from its definition ----

TEST_F(IslandObjectsTest, OnlyAnInteractableDefinitionWithADelayMakesALongUse) {
  struct Case {
    std::string ConfigId;
    bool AlreadyInteracted;
    User::UseID Kind;
    float Timer;
  };
  for (const Case& c : std::vector<Case>{{"palm_tree", false, User::UseID::PickUp, 0.25f},
                                         {"driftwood_chest", false, User::UseID::LongPickUp, 0.5f},
                                         {"driftwood_chest", true, User::UseID::LongPickUp, 0.0f}}) {
    SCOPED_TRACE(c.ConfigId + (c.AlreadyInteracted ? " interacted" : ""));
    engine::GameObject& object = world.CreateObject("Object");
    auto& use = object.AddComponent<ResourceInteraction>();
    // 0.25 differs from both timers the chest cases expect, so finding it again for the palm
    // proves that the timer was left alone.
    use.SetProceedTimer(0.25f);
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.InteractionID = User::UseID::PickUp;
    auto& aiming = object.AddComponent<AimingTarget>(setup);
    // Both components are added before this call, which changes them in place. An already
    // interacted chest stays a long use but with a timer of 0, so it opens without a wait.
    BuildHelper::TryConfigureAsInteractable(object.GetTransform(), c.ConfigId, c.AlreadyInteracted);
    EXPECT_EQ(aiming.InteractionID(), c.Kind);
    EXPECT_FLOAT_EQ(use.ProceedTimer(), c.Timer);
    // The visualizer goes with the kind of use, not with the timer, so the interacted chest gets
    // one too.
    EXPECT_EQ(object.GetComponent<WorldObjectInteractionVisualizer>() != nullptr, c.Kind == User::UseID::LongPickUp);
  }
}

}  // namespace
}  // namespace cairn
