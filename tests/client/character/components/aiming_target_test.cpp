// Aiming targets: the world's four registries, the reach and icon settings, the selection
// marker made from its three templates, and the interaction point on the navigation mesh.

#include "client/character/components/aiming_target.h"

#include <gtest/gtest.h>

#include <string>

#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::TestChest;
using testsupport::TestMob;
using testsupport::TestResource;

// Builds aiming targets on bare world objects and checks them through their public calls. The
// Target helper puts an optional part (mob, resource or chest double) on a new object and then the
// AimingTarget, and the part decides which lists the target joins and what its liveness reads. The
// lists belong to the fixture's world and are shared by the targets a test creates, so the
// expected counts depend on how many were made before. The selector templates are installed in the
// constructor, ahead of any target, because the marker is made from them.
class AimingTargetTest : public engine::test::EngineTest {
 protected:
  AimingTargetTest() { InstallSelectorTemplates(world); }

  template <typename Part>
  AimingTarget& Target(const char* name, AimingTarget::Setup setup = {}) {
    // The part goes on before the AimingTarget, so it is already on the object when the target is
    // added and enabled. With void there is no part, and the constexpr branch keeps
    // AddComponent<void> from being instantiated.
    auto& object = world.CreateObject(name);
    if constexpr (!std::is_same_v<Part, void>) object.AddComponent<Part>();
    return object.AddComponent<AimingTarget>(std::move(setup));
  }
  AimingTargets& Lists() { return AimingTargets::Of(world); }
};

TEST_F(AimingTargetTest, TargetsJoinTheirListsOnceWhileEnabledAndChestsStay) {
  AimingTarget& mob = Target<TestMob>("Crab");
  AimingTarget& tree = Target<TestResource>("Palm");
  AimingTarget& chest = Target<TestChest>("Chest");
  AimingTarget& door = Target<void>("Door");
  // The door has no part, so it counts in All and in none of the three lists by kind: 4 targets in
  // All, 1 in each of the others.
  EXPECT_EQ(Lists().All.Count(), 4u);
  EXPECT_EQ(Lists().Enemy.Count(), 1u);
  EXPECT_EQ(Lists().Resources.Count(), 1u);
  EXPECT_EQ(Lists().Chests.Count(), 1u);
  EXPECT_NE(mob.AsIMob(), nullptr);
  EXPECT_NE(tree.AsIslandRes(), nullptr);
  EXPECT_NE(chest.AsIslandChest(), nullptr);
  EXPECT_EQ(door.AsIMob(), nullptr);

  // Enabled again: still once in each list.
  mob.SetEnabled(false);
  EXPECT_EQ(Lists().Enemy.Count(), 0u);
  mob.SetEnabled(true);
  // The second call finds the target already enabled and must not register it again.
  mob.SetEnabled(true);
  EXPECT_EQ(Lists().All.Count(), 4u);
  EXPECT_EQ(Lists().Enemy.Count(), 1u);

  // A disabled chest leaves every list but its own; destroyed, its entry reads empty.
  chest.Disable();
  EXPECT_FALSE(chest.Enabled());
  EXPECT_FALSE(Lists().All.Contains(chest));
  EXPECT_TRUE(Lists().Chests.Contains(chest));
  world.Destroy(chest.GetGameObject());
  // The frame gives the world time to carry out the destruction before the list is read.
  StepFrames(1);
  EXPECT_EQ(Lists().Chests.Count(), 0u);
  // Visiting is checked apart from the count, so a stale entry that Count skips but ForEach still
  // hands out would be caught.
  int visited = 0;
  Lists().Chests.ForEach([&](AimingTarget&) { ++visited; });
  EXPECT_EQ(visited, 0);

  tree.RemoveFromTargets();
  EXPECT_EQ(Lists().Resources.Count(), 0u);
  // Of the four, the chest left All when it was disabled and the palm has just been removed, which
  // leaves the crab and the door.
  EXPECT_EQ(Lists().All.Count(), 2u);
}

TEST_F(AimingTargetTest, ReachIconAndLiveness) {
  AimingTarget& tree = Target<TestResource>("Palm");
  // The reach of a default Setup; an override replaces it rather than adding to it, so 3.5 is read
  // back and not 5.5.
  EXPECT_EQ(tree.ReachDistance(), 2.0f);
  tree.SetOverrideReachDistance(3.5f);
  EXPECT_EQ(tree.ReachDistance(), 3.5f);

  // Without an override the icon name is the use type's name followed by _interaction_icon, so
  // changing the use type changes the icon.
  EXPECT_EQ(tree.GetInteractionSpriteName(), "ChopAxe_interaction_icon");
  tree.SetUseType(User::UseID::Kick);
  EXPECT_EQ(tree.GetInteractionSpriteName(), "Kick_interaction_icon");
  tree.SetupSettings(AimingTarget::TargetType::Usable, 0.5f, {0.0f, 2.0f, 0.0f}, User::UseID::PickUp);
  EXPECT_EQ(tree.GetInteractionSpriteName(), "PickUp_interaction_icon");
  EXPECT_EQ(tree.GetTargetType(), AimingTarget::TargetType::Usable);
  EXPECT_EQ(tree.GetPriority(), 0.5f);
  std::string raised = "none";
  // The listener is added after the changes above, so the name it records can only come from the
  // override below.
  tree.OnUpdateIcon.AddListener([&](const std::string& name) { raised = name; });
  tree.SetOverrideInteractionSpriteName("chest_icon");
  EXPECT_EQ(raised, "chest_icon");
  EXPECT_EQ(tree.GetInteractionSpriteName(), "chest_icon");

  EXPECT_TRUE(tree.IsAlive());
  // No frame is stepped in between: liveness is read from the part at the moment of asking.
  tree.GetGameObject().GetComponent<TestResource>()->Dead = true;
  EXPECT_FALSE(tree.IsAlive());
  // A target without a part has nothing that could be dead and counts as alive.
  EXPECT_TRUE(Target<void>("Door").IsAlive());
}

TEST_F(AimingTargetTest, TheMarkerComesFromItsTemplateAndFollowsSelectionAndColour) {
  for (const char* path : {"Selector_V1", "Selector_V2", "Selector_Collectable"}) {
    const engine::GameObject* marker = app.Resources().Load<engine::GameObject>(path);
    // Stops the test here on a missing template, since the next line dereferences it.
    ASSERT_NE(marker, nullptr) << path;
    EXPECT_NE(marker->GetComponent<Selector>(), nullptr) << path;
  }
  AimingTarget::Setup setup;
  setup.Selector = AimingTarget::SelectorType::Collectable;
  setup.SelectorSizeMult = 2.0f;
  AimingTarget& shell = Target<void>("Shell", setup);
  engine::GameObject* marker = shell.Marker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Name(), "Selector_Collectable");
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_EQ(marker->GetTransform().LocalPosition(), Vector3(0.0f, 0.01f, 0.0f));
  EXPECT_FLOAT_EQ(marker->GetTransform().LocalScale().x, 1.6f);  // 0.8 x 2

  int raised = 0;
  // Counts changes of selection, not calls: selecting twice raises it once, and deselecting brings
  // the count to 2.
  shell.OnSetSelected = [&](bool) { ++raised; };
  shell.SetSelected(true);
  shell.SetSelected(true);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(marker->ActiveSelf());
  shell.SetSelected(false);
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(marker->ActiveSelf());

  // Looks the material up afresh on each call, so the check still holds if a colour change swaps
  // the material.
  const auto colour = [&] { return marker->GetComponent<engine::Renderer>()->GetMaterial()->MainColor(); };
  shell.SetOverrideSelectorColor("#FF0000");
  EXPECT_EQ(colour(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  shell.SetOverrideSelectorColor("");
  EXPECT_EQ(shell.OverrideSelectorColor(), "");
  EXPECT_EQ(colour(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(AimingTargetTest, TheInteractionPointLiesOnTheMeshWithinReach) {
  engine::test::TestIsland island(world);
  // The mesh has to exist before an interaction point is asked for, as the answer is a point on
  // it.
  island.BuildNavMesh();
  AimingTarget& tree = Target<TestResource>("Palm");
  // Half a unit above the ground: the mesh point right below it.
  tree.GetTransform().SetPosition({2.0f, 0.5f, -3.0f});
  const Vector3 point = tree.GetInteractPoint({0.0f, 0.0f, 0.0f});
  EXPECT_NEAR(point.x, 2.0f, 0.05f);
  EXPECT_NEAR(point.z, -3.0f, 0.05f);
  // The tolerance is below the target's own height of 0.5, so returning the target's position
  // unchanged would fail here.
  EXPECT_NEAR(point.y, 0.0f, 0.3f);
  // Inside the pen, out of every path's reach, it still lies on the mesh near the target.
  tree.GetTransform().SetPosition(engine::test::TestIsland::kInsidePen + Vector3(0.0f, 0.5f, 0.0f));
  const Vector3 pen = tree.GetInteractPoint({0.0f, 0.0f, 0.0f});
  // Only the distance is checked, against the default reach of 2, because the pen leaves open
  // which mesh point is chosen.
  EXPECT_LE((pen - tree.GetInteractPosition()).Magnitude(), tree.ReachDistance());
}

}  // namespace
}  // namespace cairn
