// The hit rule of an NPC's real throw: a landing within the attack's range of where the target
// stands now hurts it once per landing (the edge counts), coming from the thrower, on the rule's
// own roll state; a target gone or without a damage receiver is never hit.

#include "client/ai/projectiles/projectile_damage_processor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random/shared_logic_random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_ai_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::RecordingDamageable;

constexpr Vector3 kTargetAt{2.0f, 0.0f, 3.0f};

AttackInfo Throw(float range) {
  AttackInfo a;
  a.ItemType = ItemType::All;
  a.PhysD = 8.0f;
  a.Accuracy = 1000.0f;
  a.Range = range;
  a.IsRemoteAttack = true;
  a.AttackSourceNameKey = "npc_key";
  return a;
}

class ProjectileDamageProcessorTest : public engine::test::EngineTest {
 protected:
  ProjectileDamageProcessorTest() {
    random.ResetBySeed(3);
    source = &world.CreateObject("Npc").GetTransform();
    engine::GameObject& t = world.CreateObject("Player");
    t.GetTransform().SetPosition(kTargetAt);
    target = &t.GetTransform();
    receiver = &t.AddComponent<RecordingDamageable>();
  }

  SharedLogicRandom random;
  engine::Transform* source = nullptr;
  engine::Transform* target = nullptr;
  RecordingDamageable* receiver = nullptr;
};

TEST_F(ProjectileDamageProcessorTest, ALandingWithinRangeOfTheTargetHurtsIt) {
  struct Case {
    const char* name;
    Vector3 landing;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"on the target", kTargetAt, true},
      {"exactly at the range", kTargetAt + Vector3{0.0f, 0.0f, 1.5f}, true},
      {"in the air above, within range", kTargetAt + Vector3{0.0f, 1.0f, 0.0f}, true},
      {"just beyond", kTargetAt + Vector3{1.51f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver->Hits.clear();
    receiver->Attackers.clear();
    DamageRandomObject rolls;  // a new streak: its first roll lands
    ProjectileDamageProcessor processor(source, target, Throw(1.5f), random, rolls);
    EXPECT_EQ(processor.Range(), 1.5f);
    processor.TryProcess(c.landing);
    ASSERT_EQ(receiver->Hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) continue;
    EXPECT_TRUE(receiver->Hits[0].IsRemote);
    EXPECT_EQ(receiver->Hits[0].Source, "npc_key");
    EXPECT_EQ(receiver->Attackers[0], source);
  }
}

TEST_F(ProjectileDamageProcessorTest, TheRuleRollsOnItsOwnCopyOfTheRollState) {
  DamageRandomObject rolls;
  rolls.CurrAttackChanceIncrement = 0.5f;
  ProjectileDamageProcessor processor(source, target, Throw(1.0f), random, rolls);
  processor.TryProcess(kTargetAt);
  processor.TryProcess(kTargetAt);
  EXPECT_EQ(receiver->Hits.size(), 2u);
  EXPECT_EQ(processor.RandomDamage().AttackChanceTimesIncrement, 2);
  EXPECT_EQ(rolls.AttackChanceTimesIncrement, 0);
}

TEST_F(ProjectileDamageProcessorTest, ATargetGoneOrWithoutAReceiverIsNeverHit) {
  engine::GameObject& rock = world.CreateObject("Rock");
  rock.GetTransform().SetPosition(kTargetAt);
  ProjectileDamageProcessor atRock(source, &rock.GetTransform(), Throw(5.0f), random, {});
  atRock.TryProcess(kTargetAt);
  // A receiver added after the throw was made does not count.
  RecordingDamageable& late = rock.AddComponent<RecordingDamageable>();
  atRock.TryProcess(kTargetAt);
  EXPECT_TRUE(late.Hits.empty());

  ProjectileDamageProcessor atPlayer(source, target, Throw(5.0f), random, {});
  world.Destroy(target->GetGameObject());
  StepFrames(1);
  atPlayer.TryProcess(kTargetAt);
  ProjectileDamageProcessor atNothing(source, nullptr, Throw(5.0f), random, {});
  atNothing.TryProcess(kTargetAt);
  EXPECT_EQ(atNothing.Range(), 5.0f);
}

}  // namespace
}  // namespace cairn
