// The player's target scans: which enemy FindTargetEnemy prefers (priority, then distance, then
// facing), which usable object FindNearestUsable gives, and what SearchResources leaves and
// why it switches auto-harvest off, over a game played on the logic's cores.

#include "client/character/auto_play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/world/building/sense_blocks.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::TestChest;
using testsupport::TestMob;
using testsupport::TestResource;

class TargetScanTest : public engine::test::EngineTest {
 protected:
  TargetScanTest() {
    InstallSelectorTemplates(world);
    player = &world.CreateObject("Player").GetTransform();  // at the origin, facing +z
  }

  AimingTarget& Enemy(const char* name, Vector3 at, float priority = 1.0f, bool neutral = false) {
    auto& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.AddComponent<TestMob>();
    if (neutral) object.AddComponent<testsupport::TestNeutralBot>();
    AimingTarget::Setup setup;
    setup.Priority = priority;
    return object.AddComponent<AimingTarget>(setup);
  }
  AimingTarget& Usable(const char* name, Vector3 at, float priority = 1.0f) {
    auto& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.AddComponent<TestResource>();
    AimingTarget::Setup setup;
    setup.Type = AimingTarget::TargetType::Usable;
    setup.Priority = priority;
    return object.AddComponent<AimingTarget>(setup);
  }
  AimingTarget* Find(AimingTarget* current, float maxDistance = 10.0f, bool autoplay = false) {
    return AutoPlay::FindTargetEnemy(current, *player, maxDistance, autoplay);
  }

  engine::Transform* player = nullptr;
};

TEST_F(TargetScanTest, TheEnemyOfBestPriorityThenTheNearestIsTaken) {
  EXPECT_EQ(Find(nullptr), nullptr);
  AimingTarget& far = Enemy("Far", {0.0f, 0.0f, 8.0f});
  EXPECT_EQ(Find(nullptr), &far);  // any finite distance beats none
  AimingTarget& near = Enemy("Near", {0.0f, 0.0f, 4.0f});
  EXPECT_EQ(Find(nullptr), &near);
  // A better priority value farther off than the best so far is not taken; listed first, it is
  // the best, and a nearer one of worse priority does not replace it.
  AimingTarget& boss = Enemy("Boss", {0.0f, 0.0f, 6.0f}, 0.5f);
  EXPECT_EQ(Find(nullptr), &near);
  near.SetEnabled(false);
  EXPECT_EQ(Find(nullptr), &boss);
  near.SetEnabled(true);
  // Dead mobs and those beyond reach do not count; exactly at the limit does.
  boss.GetGameObject().GetComponent<TestMob>()->Dead = true;
  EXPECT_EQ(Find(nullptr, 3.0f), nullptr);
  EXPECT_EQ(Find(nullptr, 4.0f), &near);
  // A condition filters.
  EXPECT_EQ(AutoPlay::FindTargetEnemy(nullptr, *player, 10.0f, false,
                                      [&](AimingTarget& t) { return &t != &near; }),
            &far);
}

TEST_F(TargetScanTest, AboutAsNearTheOneLessOffTheFacingWins) {
  struct Case {
    const char* What;
    Vector3 First;
    Vector3 Second;
    int Expected;  // 0: first, 1: second
  };
  const Case cases[] = {
      // Squared distances 16 and 16.64 (within 1, second farther): farther never replaces.
      {"farther but straight ahead", {3.0f, 0.0f, 2.65f}, {0.0f, 0.0f, 4.08f}, 0},
      // 16.64 then 16: nearer by less than 1 but more off the facing: kept.
      {"nearer but more to the side", {0.0f, 0.0f, 4.08f}, {4.0f, 0.0f, 0.0f}, 0},
      // 16.64 then 16, less off the facing: replaced.
      {"nearer and ahead", {4.08f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}, 1},
      // Equal distance and equal angle: the later wins.
      {"mirror images", {2.0f, 0.0f, 3.0f}, {-2.0f, 0.0f, 3.0f}, 1},
      // Clearly nearer (by 1 or more): replaced whatever the angle.
      {"clearly nearer behind", {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, -3.0f}, 1},
  };
  for (const Case& c : cases) {
    AimingTarget& first = Enemy("First", c.First);
    AimingTarget& second = Enemy("Second", c.Second);
    EXPECT_EQ(Find(nullptr), c.Expected == 0 ? &first : &second) << c.What;
    world.Destroy(first.GetGameObject());
    world.Destroy(second.GetGameObject());
    StepFrames(1);
  }
}

TEST_F(TargetScanTest, TheCurrentTargetHoldsUntilABetterOneComes) {
  AimingTarget& current = Enemy("Current", {0.0f, 0.0f, 5.0f});
  AimingTarget& other = Enemy("Other", {0.0f, 0.0f, 7.0f});
  EXPECT_EQ(Find(&current), &current);
  // Out of reach, or disabled: not kept.
  EXPECT_EQ(Find(&current, 4.0f), nullptr);
  current.SetEnabled(false);
  EXPECT_EQ(Find(&current), &other);
  current.SetEnabled(true);
  // A candidate of equal priority at no greater distance replaces it.
  AimingTarget& close = Enemy("Close", {0.0f, 0.0f, 2.0f});
  EXPECT_EQ(Find(&current), &close);
  // A wall that stops aiming hides what lies behind it.
  auto& wall = world.CreateObject("Wall").AddComponent<StaticSensesBlock>();
  wall._blockMin = wall._blockMinRev = {-1.0f, 0.0f, 3.0f};
  wall._blockMax = wall._blockMaxRev = {1.0f, 0.0f, 3.0f};
  wall.SetBlocks(false, false, true);
  EXPECT_EQ(Find(nullptr), &close);
  close.GetTransform().SetPosition({0.0f, 0.0f, 3.5f});
  EXPECT_EQ(Find(nullptr), nullptr);
}

TEST_F(TargetScanTest, AutoPlaySkipsNeutralMobsButKeepsANeutralCurrentTarget) {
  AimingTarget& deer = Enemy("Deer", {0.0f, 0.0f, 2.0f}, 1.0f, true);
  AimingTarget& crab = Enemy("Crab", {0.0f, 0.0f, 6.0f});
  EXPECT_EQ(Find(nullptr, 10.0f, false), &deer);
  EXPECT_EQ(Find(nullptr, 10.0f, true), &crab);
  EXPECT_EQ(Find(&deer, 10.0f, true), &deer);
}

TEST_F(TargetScanTest, TheNearestUsableOfBestPriority) {
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 5.0f), nullptr);
  Enemy("Crab", {0.0f, 0.0f, 1.0f});
  AimingTarget& bush = Usable("Bush", {0.0f, 0.0f, 3.0f});
  AimingTarget& twin = Usable("Twin", {0.0f, 0.0f, -3.0f});
  // A full tie: the later one.
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 5.0f), &twin);
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 3.0f), &twin);  // exactly at reach
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 2.9f), nullptr);
  twin.GetGameObject().GetComponent<TestResource>()->Dead = true;
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 5.0f), &bush);
  // A better priority farther off than the best so far is not taken; nearer, it is.
  AimingTarget& door = Usable("Door", {0.0f, 0.0f, 4.5f}, 0.0f);
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 5.0f), &bush);
  door.GetTransform().SetPosition({0.0f, 0.0f, 2.5f});
  EXPECT_EQ(AutoPlay::FindNearestUsable(world, Vector3::Zero(), 5.0f), &door);
}

// Over a new game: "rock" needs a pickaxe, which the game has no tool of; an id without a
// definition can always be gathered.
class SearchResourcesTest : public TargetScanTest {
 public:
  const Lifetime& GetLifetime() const { return lifetime; }

 protected:
  SearchResourcesTest() {
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&SearchResourcesTest::OnDisable>(this));
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&SearchResourcesTest::OnNoPlace>(this));
    AutoHarvestUI::EnableAutoHarvest(world);
  }
  // Before the harness's tear-down destroys the objects, the game's root among them.
  void TearDown() override {
    game.Root().GameEvents().UnSubscribeTo(BindEventHandler<&SearchResourcesTest::OnDisable>(this));
    game.Root().GameEvents().UnSubscribeTo(BindEventHandler<&SearchResourcesTest::OnNoPlace>(this));
    TargetScanTest::TearDown();
  }
  void OnDisable(const auto_harvest_ui_events::AutoHarvestDisableEvent& e) { reasons.push_back(e.Reason); }
  void OnNoPlace(const NotEnoughPlaceInInventoryEvent&) { ++noPlace; }

  AimingTarget& Resource(const char* name, const char* id, Vector3 at = Vector3::Zero()) {
    auto& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.AddComponent<TestResource>(id);
    return object.AddComponent<AimingTarget>();
  }
  AimingTarget& Chest(bool interactedAndEmpty, bool canAuto) {
    auto& object = world.CreateObject("Chest");
    object.AddComponent<TestChest>(interactedAndEmpty, canAuto);
    return object.AddComponent<AimingTarget>();
  }
  void Search() { AutoPlay::SearchResources(world, Vector3::Zero(), 5.0f); }
  // The checks asked one core only: the next command still finds both in step.
  bool CoresAgreeAfterACommand() {
    MemberOf<TickModulesAggregatorCmd>(game.Facade()).Tick(List<int32_t>{});
    return game.Failures().empty() && game.CoresAgree();
  }

  Lifetime lifetime;
  testsupport::LocalGame game{world};
  std::vector<auto_harvest_ui_events::DisableReason> reasons;
  int noPlace = 0;
};

TEST_F(SearchResourcesTest, WhatCanBeDoneFillsTheLists) {
  AimingTarget& driftwood = Resource("Driftwood", "driftwood_pile");
  Resource("Rock", "rock");
  Resource("Gathered", "driftwood_pile").GetGameObject().GetComponent<TestResource>()->Dead = true;
  AimingTarget& chest = Chest(false, true);
  Chest(true, false);
  AimingTarget& crab = Enemy("Crab", {0.0f, 0.0f, 5.0f});
  Enemy("FarCrab", {0.0f, 0.0f, 5.5f});
  Search();
  const auto& resources = AutoPlay::Resources(world);
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0].Get(), &driftwood);
  EXPECT_EQ(resources[1].Get(), &chest);
  ASSERT_EQ(AutoPlay::EnemyList(world).size(), 1u);
  EXPECT_EQ(AutoPlay::EnemyList(world)[0].Get(), &crab);
  EXPECT_TRUE(AutoHarvestUI::IsAutoHarvestActive(world));
  EXPECT_TRUE(reasons.empty());
  EXPECT_TRUE(CoresAgreeAfterACommand());

  AutoPlay::SetToUseResource(&chest, true);
  EXPECT_TRUE(chest.AsIslandChest()->AutoInteraction());
  AutoPlay::SetToUseResource(&chest, false);
  EXPECT_FALSE(chest.AsIslandChest()->AutoInteraction());
  AutoPlay::SetToUseResource(&crab, true);  // no chest: nothing
}

TEST_F(SearchResourcesTest, NothingToDoSwitchesAutoHarvestOffWithTheReason) {
  using Reason = auto_harvest_ui_events::DisableReason;
  struct Case {
    const char* What;
    bool Rock;
    bool UnusableChest;
    Reason Expected;
    int NoPlaceEvents;
  };
  const Case cases[] = {
      {"only a resource needing a missing tool", true, false, Reason::NoTool, 0},
      {"an unopened chest that cannot be emptied", false, true, Reason::FullInventory, 1},
      {"both", true, true, Reason::NoTool, 0},
      {"nothing left", false, false, Reason::LocationEmpty, 0},
  };
  for (const Case& c : cases) {
    std::vector<engine::GameObject*> made;
    if (c.Rock) made.push_back(&Resource("Rock", "rock").GetGameObject());
    if (c.UnusableChest) made.push_back(&Chest(false, false).GetGameObject());
    // An emptied chest is nothing left, and nothing to gather.
    made.push_back(&Chest(true, false).GetGameObject());
    reasons.clear();
    noPlace = 0;
    AutoHarvestUI::EnableAutoHarvest(world);
    Search();
    ASSERT_EQ(reasons.size(), 1u) << c.What;
    EXPECT_EQ(reasons[0], c.Expected) << c.What;
    EXPECT_EQ(noPlace, c.NoPlaceEvents) << c.What;
    EXPECT_FALSE(AutoHarvestUI::IsAutoHarvestActive(world)) << c.What;
    EXPECT_TRUE(AutoPlay::Resources(world).empty()) << c.What;
    EXPECT_TRUE(AutoPlay::EnemyList(world).empty()) << c.What;
    // Already off: no second switch, but the inventory event comes again.
    Search();
    EXPECT_EQ(reasons.size(), 1u) << c.What;
    EXPECT_EQ(noPlace, 2 * c.NoPlaceEvents) << c.What;
    EXPECT_TRUE(CoresAgreeAfterACommand()) << c.What;
    for (engine::GameObject* o : made) world.Destroy(*o);
    StepFrames(1);
  }
}

}  // namespace
}  // namespace cairn
