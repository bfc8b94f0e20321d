// What an NPC's states read of its own body through its tracker: speeds, distance overrides,
// the group told of a fight, the patrol and effects handed through, and the time of the last hit.

#include "client/ai/npc/npc_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/character/components/selector.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/npc_doubles.h"
#include "tests/support/client/plain_crabs.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::RecordingEffectLog;
using testsupport::RecordingGroupedMob;
using testsupport::RecordingPatrol;
using testsupport::TestAITimer;
using testsupport::TestMobData;
using testsupport::TestNpcBody;

class NpcTrackerTest : public engine::test::EngineTest {
 protected:
  // A new parent and NPC are made on each call, so the cases of a loop share no body. The parent
  // matters: without it the check of Parent() would compare null with null.
  TestNpcBody& Body() {
    engine::GameObject& parent = world.CreateObject("Group");
    engine::GameObject& o = world.CreateObject("Npc");
    o.GetTransform().SetParent(&parent.GetTransform());
    return o.AddComponent<TestNpcBody>();
  }
  TestAITimer timer;
};

TEST_F(NpcTrackerTest, SpeedsAndDistancesComeFromTheBodyWithItsOverrides) {
  TestNpcBody& body = Body();
  body.MoveSpeed = 2.0f;
  body.BaseMoveSpeed = 4.0f;
  NpcTracker npc(body, timer, nullptr, nullptr);
  EXPECT_EQ(&npc.Npc(), &body.GetTransform());
  EXPECT_EQ(npc.Parent(), body.GetTransform().Parent());
  EXPECT_FLOAT_EQ(2.0f, npc.GetMoveSpeed());
  EXPECT_FLOAT_EQ(4.0f, npc.DefaultMoveSpeed());
  EXPECT_FLOAT_EQ(30.0f, npc.GetDisableDistance(30.0f));
  EXPECT_FLOAT_EQ(12.0f, npc.GetPatrolDistance(12.0f));
  // Until here the distances came back as the caller's own arguments, 30 and 12. Once an override
  // is set it wins over the argument, and 0 has to count as set, so a zero cannot be used to mean
  // "no override".
  body.DisableDistanceOverride = 50.0f;
  body.PatrolDistanceOverride = 0.0f;
  EXPECT_FLOAT_EQ(50.0f, npc.GetDisableDistance(30.0f));
  EXPECT_FLOAT_EQ(0.0f, npc.GetPatrolDistance(12.0f)) << "an override of 0 is still an override";
  // Without stats the base speed of 4 is no longer reported and the default falls to 0. The two
  // null checks after it hold because the tracker was built with no mob data.
  body.HasStats = false;
  EXPECT_FLOAT_EQ(0.0f, npc.DefaultMoveSpeed());
  EXPECT_EQ(nullptr, npc.GroupedMob());
  EXPECT_EQ(nullptr, npc.Patrol());
}

TEST_F(NpcTrackerTest, TheGroupIsToldOfEachFightUnlessItAskedForItOrTheHealthIsGone) {
  struct Case {
    const char* Name;
    bool GroupAsked;
    float HealthRate;
    std::vector<std::string> Log;  // of two starts and a finish
  };
  // Read each log as start, start, finish. A start normally gives "aggressive" then "reset", and
  // the finish gives "calm". When the group asked, the first start gives only "reset" and the
  // second is told in full, so the request covers one start. A rate of -0.1 silences "aggressive"
  // on both starts but not the resets, while exactly 0 still reports.
  const std::vector<Case> cases = {
      {"twice in a row", false, 1.0f, {"aggressive", "reset", "aggressive", "reset", "calm"}},
      {"the group asked first", true, 1.0f, {"reset", "aggressive", "reset", "calm"}},
      {"health below zero", false, -0.1f, {"reset", "reset", "calm"}},
      {"no health left is still not below zero", false, 0.0f,
       {"aggressive", "reset", "aggressive", "reset", "calm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestNpcBody& body = Body();
    body.HealthRate = c.HealthRate;
    RecordingGroupedMob group;
    group.Need = c.GroupAsked;
    TestMobData data;
    data.Group = &group;
    NpcTracker npc(body, timer, &data, nullptr);
    EXPECT_EQ(&group, npc.GroupedMob());
    npc.HandleAttackStart();
    npc.HandleAttackStart();
    npc.HandleAttackFinish();
    EXPECT_EQ(c.Log, group.Log);
  }
  NpcTracker alone(Body(), timer, nullptr, nullptr);
  alone.HandleAttackStart();  // nothing to tell
  alone.HandleAttackFinish();
}

TEST_F(NpcTrackerTest, PatrolEffectsAndTheLastHitPassThrough) {
  TestNpcBody& body = Body();
  RecordingPatrol patrol;
  TestMobData data;
  data.PatrolProcessor = &patrol;
  RecordingEffectLog effects;
  NpcTracker npc(body, timer, &data, &effects);
  EXPECT_EQ(&patrol, npc.Patrol());
  EXPECT_EQ(nullptr, npc.GroupedMob());

  const std::vector<std::string> ids = {"slow", "", "haste"};
  npc.ApplyEffects(ids);
  // Removing one id touches that id alone. The log keeps one entry for each id in the order of the
  // list, so a tracker that dropped, sorted or merged ids would fail here.
  npc.RemoveEffects(std::vector<std::string>{"slow"});
  EXPECT_EQ((std::vector<std::string>{"+slow", "+", "+haste", "-slow"}), effects.Log);
  NpcTracker withoutEffects(body, timer, nullptr, nullptr);
  withoutEffects.ApplyEffects(ids);

  EXPECT_FLOAT_EQ(0.0f, npc.LastDamageTime());
  // The timer is moved before the hit because the tracker stamps the time at the moment of the
  // call: 0 before any hit, 12.5 after it, even for a damage of 0.
  timer.Now = 12.5f;
  npc.OnDamage(0.0f);
  EXPECT_FLOAT_EQ(12.5f, npc.LastDamageTime()) << "the amount is not looked at";
}

// A body that tells of its damage has the tracker listening on its own; a tracker gone hears
// nothing and leaves the body's other listeners alone.
TEST_F(NpcTrackerTest, TheLastDamageIsTimedOnTheAiClockAndAGoneTrackerHearsNothing) {
  testsupport::LocalGame game(world);
  InstallSelectorTemplates(world);
  InstallCrabTemplates(world);
  InstallBotHealthBarTemplate(world);
  testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {0, 0, 0});
  int bodyHeard = 0;
  // This listener is added before the tracker's, so it can show that the tracker's departure
  // removes only its own subscription.
  crab.Body->ListenToDamage([&](float) { ++bodyHeard; });
  auto tracker = std::make_unique<NpcTracker>(*crab.Body, timer, nullptr, nullptr);
  Damage blow;
  blow.PhysicalDamage = 1;
  timer.Now = 2.5f;
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(tracker->LastDamageTime(), 2.5f);
  timer.Now = 4.0f;
  blow.IsMiss = true;  // a miss is damage taken too (of 0)
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(tracker->LastDamageTime(), 4.0f);
  EXPECT_EQ(tracker->DefaultMoveSpeed(), crab.Body->GetEnemyConfig()->MoveSpeed);
  EXPECT_EQ(tracker->GetMoveSpeed(), crab.Body->GetMoveSpeed());

  // The tracker ends while the body lives on. The next blow must not reach it, yet the count still
  // rises to 3: the hit, the miss, and this last one, which is still flagged as a miss.
  tracker.reset();
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(bodyHeard, 3) << "the body's other listeners still hear";
}

}  // namespace
}  // namespace cairn
