// The developer components for trying mobs out: they work in developer builds only.

#include <gtest/gtest.h>

#include <functional>

#include "client/ai/bot/developer_bot_tools.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;

Weapon Club() {
  return Weapon(4, 0, 0, 0, 0, 100, 1.5f, 0, {}, 0.0f, 8.0f, std::string(), 10.0f, 50.0f, SharedVector3{0.0f, 0.0f, 0.0f});
}

TEST(DeveloperBotToolsTest, TheDamageTesterHitsItsOwnObjectWithoutAnAttackerInDeveloperBuildsOnly) {
  // Each pass builds its own harness, so the hits counted below come from one kind of build and
  // never carry over.
  for (const bool developer : {true, false}) {
    engine::test::EngineHarness h([developer](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = developer; });
    engine::GameObject& dummy = h.world.CreateObject("Dummy");
    auto& receiver = dummy.AddComponent<testsupport::RecordingDamageable>();
    DamageTester& tester = dummy.AddComponent<DamageTester>();
    h.driver.Step();
    // Called before any record is stored, this must do nothing in either kind of build.
    tester.DoDamageByAttackInfo();
    EXPECT_TRUE(receiver.Hits.empty()) << "no record stored yet";
    tester.SetGetAttackInfoFromWeapon(Club());
    tester.DoDamageByAttackInfo();
    tester.DoDamageByWeapon(Club());
    // The developer build counts two hits, one from the stored record and one from the weapon
    // passed directly; the other build counts none, so the attacker loop below then has nothing to
    // check.
    ASSERT_EQ(receiver.Hits.size(), developer ? 2u : 0u) << developer;
    for (engine::Transform* attacker : receiver.Attackers) EXPECT_EQ(attacker, nullptr);
    EXPECT_EQ(tester.Enabled(), developer);

    // Without a damage receiver there is nothing to hit, and nothing breaks.
    DamageTester& bare = h.world.CreateObject("Bare").AddComponent<DamageTester>();
    // There is no expectation here: the check is that the call returns, in both kinds of build.
    bare.DoDamageByWeapon(Club());
  }
}

TEST(DeveloperBotToolsTest, TheTestScriptPointsAheadOfItsObject) {
  engine::test::EngineHarness h([](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = true; });
  engine::GameObject& runner = h.world.CreateObject("Runner");
  runner.GetTransform().SetPosition({1, 0, 2});
  // A yaw of 90 degrees turns forward from +z to +x, so only x should change.
  runner.GetTransform().SetEulerAngles({0, 90, 0});
  TestScript& script = runner.AddComponent<TestScript>();
  script._runRaduis = 5;
  h.driver.Step();
  const Vector3 to = script.FindPositionToRun();
  // The point lies 15 ahead, three times the 5 set above: 1 + 15 = 16. The tolerance absorbs float
  // error from the rotation.
  EXPECT_NEAR(to.x, 16.0f, 1e-4f);
  EXPECT_NEAR(to.z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace cairn
