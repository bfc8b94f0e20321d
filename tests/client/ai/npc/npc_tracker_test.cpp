// The NPC's view of its own body: the distances it overrides, the time of the last damage on its
// AI clock (a tracker gone before its body hears nothing), its group told of a fight once per
// attack start unless the group asked already or the body is past living, and its effects
// applied in order.

#include "client/ai/npc/npc_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/body/crab_templates.h"
#include "client/ai/npc/ai_timer.h"
#include "client/ai/npc/mob_seams.h"
#include "client/character/components/selector.h"
#include "client/character/effects/temporary_effects.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "logic/survival/buff_defs.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using testsupport::SensingBot;

struct Clock final : IAITimer {
  float Now = 0.0f;
  float CurrentTime() const override { return Now; }
};

class RecordingGroup final : public IGroupedMob {
 public:
  bool NeedAggression() const override { return need; }
  void SetAggressionState(bool state) override {
    need = state;
    Told.push_back(state);
  }
  void ResetAggressionNeed() override { need = false; }
  bool need = false;
  std::vector<bool> Told;
};

class RecordingMobData final : public IMobDataHandler {
 public:
  IGroupedMob* GroupedMob() const override { return Group; }
  IMobPatrolProcessor* Patrol() const override { return nullptr; }
  IGroupedMob* Group = nullptr;
};

class RecordingEffects final : public ITemporaryEffectHandler {
 public:
  void AddEffect(const std::string& id) override { Log.push_back("+" + id); }
  void RemoveEffect(const std::string& id) override { Log.push_back("-" + id); }
  int32_t GetEffectContainerID() const override { return -1; }
  void GetAttackWithEffects(AttackInfo&) override {}
  std::vector<ActiveBuff> GetActiveEffects() const override { return {}; }
  std::vector<std::string> Log;
};

class NpcTrackerTest : public engine::test::EngineTest {
 protected:
  SensingBot& Body() {
    engine::GameObject& parent = world.CreateObject("Camp");
    engine::GameObject& o = world.CreateObject("Crab", &parent.GetTransform());
    return o.AddComponent<SensingBot>();
  }
  Clock clock;
  RecordingGroup group;
  RecordingMobData mobData;
  RecordingEffects effects;
};

TEST_F(NpcTrackerTest, DistancesFollowTheBodysOverridesAndItsPlaceInTheScene) {
  SensingBot& body = Body();
  body.Stats.Range = 2.0f;
  NpcTracker tracker(body, clock, nullptr, nullptr);
  EXPECT_EQ(tracker.GetDisableDistance(30), 30.0f);
  EXPECT_EQ(tracker.GetPatrolDistance(12), 12.0f);
  body.DisableDistanceOverride = 50.0f;
  body.PatrolDistanceOverride = 4.0f;
  EXPECT_EQ(tracker.GetDisableDistance(30), 50.0f);
  EXPECT_EQ(tracker.GetPatrolDistance(12), 4.0f);
  EXPECT_EQ(&tracker.Npc(), &body.GetGameObject());
  EXPECT_EQ(tracker.Parent()->GetGameObject().Name(), "Camp");
  EXPECT_EQ(tracker.GroupedMob, nullptr);
  EXPECT_EQ(tracker.Patrol, nullptr);
  EXPECT_EQ(tracker.LastDamageTime(), 0.0f);
  tracker.HandleAttackStart();  // no group: nothing to tell
  tracker.HandleAttackFinish();
  tracker.ApplyEffects({"slow"});  // no handler: nothing to do
}

TEST_F(NpcTrackerTest, TheGroupIsToldOfEachAttackStartUnlessItAskedOrTheBodyIsPastLiving) {
  mobData.Group = &group;
  SensingBot& body = Body();
  NpcTracker tracker(body, clock, &mobData, &effects);
  ASSERT_EQ(tracker.GroupedMob, &group);
  tracker.HandleAttackStart();
  tracker.HandleAttackStart();
  EXPECT_EQ(group.Told, (std::vector<bool>{true, true})) << "the need is cleared after each";
  EXPECT_FALSE(group.need);

  group.need = true;  // the group asked first
  tracker.HandleAttackStart();
  EXPECT_EQ(group.Told.size(), 2u);
  EXPECT_FALSE(group.need);

  body.HealthRate = -0.5f;
  tracker.HandleAttackStart();
  EXPECT_EQ(group.Told.size(), 2u) << "a negative health rate tells nothing";
  tracker.HandleAttackFinish();
  EXPECT_EQ(group.Told, (std::vector<bool>{true, true, false}));

  tracker.ApplyEffects({"slow", "haste"});
  tracker.RemoveEffects({"haste", "slow"});
  EXPECT_EQ(effects.Log, (std::vector<std::string>{"+slow", "+haste", "-haste", "-slow"}));
}

TEST_F(NpcTrackerTest, TheLastDamageIsTimedOnTheAiClockAndAGoneTrackerHearsNothing) {
  testsupport::LocalGame game(world);
  InstallSelectorTemplates(world);
  InstallCrabTemplates(world);
  testsupport::PlacedBot crab = testsupport::PlaceBot(world, kCrabRedTemplatePath, "crab", {0, 0, 0});
  int bodyHeard = 0;
  crab.Body->ListenToDamage([&](float) { ++bodyHeard; });
  auto tracker = std::make_unique<NpcTracker>(*crab.Body, clock, nullptr, nullptr);
  Damage blow;
  blow.PhysicalDamage = 1;
  clock.Now = 2.5f;
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(tracker->LastDamageTime(), 2.5f);
  clock.Now = 4.0f;
  blow.IsMiss = true;  // a miss is damage taken too (of 0)
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(tracker->LastDamageTime(), 4.0f);
  EXPECT_EQ(tracker->DefaultMoveSpeed(), crab.Body->GetEnemyConfig()->MoveSpeed);
  EXPECT_EQ(tracker->GetMoveSpeed(), crab.Body->GetMoveSpeed());

  tracker.reset();
  crab.Body->Damage(blow, nullptr);
  EXPECT_EQ(bodyHeard, 3) << "the body's other listeners still hear";
}

}  // namespace
}  // namespace cairn
