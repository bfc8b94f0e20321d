// The cannibal tank on the character test island: its state list as the template, the states
// variant and the spawn behaviour leave it, the lists it refuses, a tank dead before its start,
// how it learns of the player and leaves the fight when the player dies, when it slams and whom
// the slam reaches, and its one rage.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_states.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/state_machine_controller.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/effects/temporary_effects.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/player_health_module.h"
#include "client/ai/bosses/boss_support.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/bot_group_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/client/ai/bosses/tank_fixture.h"

namespace cairn {
namespace {

using engine::Vector3;
using T = new_ai::AIStateType;
using testsupport::CharacterIsland;

// The tank's enemy (the crab's record as a boss whose blows land), one with a states variant,
// and a spawn behaviour without Idle.
std::shared_ptr<Definitions> TankDefinitions() {
  // Built on the first call and shared by every test of the file, so a test that altered these
  // definitions would alter them for the tests after it.
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith({
      R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" + tank_test::TankRecord("tank_variant", "40", "1.0", "tank_states") + "]}",
      R"({"TypeName": "CommonModules.BotStatesVariant", "Data": [
    {"id": "\"tank_states\"", "states": "[\"MeleeAttack\", \"Nope\", \"Idle\", \"Dead\", \"Patrol\"]"}]})",
      R"({"TypeName": "CommonModules.MobSpawnBehaviorVariants", "Data": [
    {"id": "\"no_idle\"", "availableStates": "[\"MeleeAttack\", \"Sleep\"]", "patrolDistance": "5.0", "disableDistance": "30.0"}]})"},
      {testsupport::InPlaceOfBundledEnemy("cannibal_tank", tank_test::TankRecord("cannibal_tank", "40", "1.0"))});
  return defs;
}

// Sets physical damage alone and leaves the other fields at their defaults. The tests count on the
// full amount coming off the tank's 40 health.
cairn::Damage Hit(float amount) {
  cairn::Damage hit;
  hit.PhysicalDamage = amount;
  return hit;
}

// Places tanks on an island with a fresh world for each test. The templates are installed in the
// constructor because Place builds its tanks from them, and the fight log listens from the start,
// so an empty log means that no fight began.
class CannibalTankTest : public engine::test::EngineTest {
 protected:
  CannibalTankTest() : isle(world, TankDefinitions()) {
    InstallCannibalTankTemplate(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    fights.Listen(isle.Game.Root().GameEvents());
  }

  using Tank = tank_test::Tank;

  // Builds the tank through PlaceBot, whose callback fills in the AI and adds the sound recorder
  // before the tank's first frame. Whatever must be in place before the AI starts, such as its
  // state list or its settings, has to be changed in `dress`. It gets the AI as its argument, as
  // `tank.Placed` is not assigned until PlaceBot returns.
  Tank Place(Vector3 at, const std::function<void(CannibalTankAI&)>& dress = nullptr, const std::string& spawn = "",
             const std::string& configId = "cannibal_tank") {
    Tank tank;
    tank.Placed = testsupport::PlaceBot(world, kCannibalTankTemplatePath, configId, at, spawn, [&](engine::GameObject& o) {
      tank.Ai = o.GetComponent<CannibalTankAI>();
      tank.Sounds = &o.AddComponent<testsupport::RecordingObjectSounds>();
      if (dress) dress(*tank.Ai);
    });
    return tank;
  }

  // Changes a copy of the tank's settings, so the shared ones stay as they are for the other
  // tanks.
  static std::shared_ptr<const cannibal_tank::CannibalTankAIConfig> Settings(
      const std::function<void(cannibal_tank::CannibalTankAIConfig&)>& change) {
    auto config = std::make_shared<cannibal_tank::CannibalTankAIConfig>(*CannibalTankSettings());
    change(*config);
    return config;
  }

  // Keeps the controller's own order, which matters: a list without Idle starts in its last state.
  static std::vector<T> Listed(const Tank& tank) {
    std::vector<T> listed;
    for (const new_ai::StateInfo& info : tank.Controller().StatesInfos()) listed.push_back(info.StateType);
    return listed;
  }

  // Reads the logic's stat through the game facade, not a value kept on the player's body.
  float PlayerHealth() { return MemberOf<PlayerStatModuleCmd>(isle.Game.Facade())->GetStatValue(Stats::Health); }

  CharacterIsland isle;
  tank_test::FightLog fights;
  testsupport::TestMobGroup group;  // outlives the tanks, which go in TearDown
};

// Sets two ways of editing the list side by side: a variant on the enemy's record and a spawn
// behaviour given at placement.
TEST_F(CannibalTankTest, TheVariantReplacesTheListAndASpawnBehaviourWithoutIdleStartsTheFight) {
  Tank varied = Place({-4, 0, -12}, nullptr, "", "tank_variant");
  std::vector<std::string> errors = TakeErrors();
  // The unknown name is reported during placement, before any frame has run, and the rest of the
  // variant still applies. Taking the errors here also clears them for the exact comparison made
  // for the second tank.
  ASSERT_EQ(errors, std::vector<std::string>{"Can't parse state Nope"});
  StepFrames(2);
  // States that were already listed keep their old order, not the variant's: Dead still comes
  // before MeleeAttack although the variant names MeleeAttack first. Patrol is new and goes to the
  // end, while CastRage and GroundAttack are dropped.
  EXPECT_EQ(Listed(varied), (std::vector<T>{T::Dead, T::MeleeAttack, T::Idle, T::Patrol}))
      << "the variant's new states appended, the ones it does not name removed";
  // Idle is the starting state when it is listed, even with Patrol after it.
  EXPECT_EQ(varied.Ai->GetState(), "Idle");

  Tank pruned = Place({4, 0, -12}, nullptr, "no_idle");
  errors = TakeErrors();
  ASSERT_EQ(errors, std::vector<std::string>{"Can't parse state Sleep"});
  StepFrames(2);
  // A spawn behaviour prunes less than a variant does. This one names neither CastRage,
  // GroundAttack nor Dead, yet all three stay and Idle alone goes.
  EXPECT_EQ(Listed(pruned), (std::vector<T>{T::CastRage, T::GroundAttack, T::Dead, T::MeleeAttack}));
  EXPECT_EQ(pruned.Ai->GetState(), "MeleeAttack") << "the last listed state";
}

TEST_F(CannibalTankTest, AListItCannotRunIsRefusedNamingTheEnemyAndTheBodyStaysAPassiveTarget) {
  // The fourth list has both required states but no Idle, so the start falls to its last entry,
  // Dead. The fifth has Idle and both required states, which leaves the repeated MeleeAttack as
  // the sole reason to refuse it.
  const std::vector<std::pair<std::vector<T>, std::string>> cases = {
      {{T::CastRage, T::Idle, T::Dead}, "it lists no MeleeAttack state"},
      {{T::MeleeAttack, T::Idle}, "it lists no Dead state"},
      {{T::Idle}, "it lists no MeleeAttack or Dead states"},
      {{T::MeleeAttack, T::Dead}, "would start in its last state, Dead"},
      {{T::MeleeAttack, T::Idle, T::MeleeAttack, T::Dead}, "same identifier"},
  };
  for (const auto& [states, reason] : cases) {
    // The list is replaced before the AI starts, as the check runs on what it then finds. The
    // capture names the structured binding explicitly because a C++17 lambda cannot capture one
    // directly.
    Tank tank = Place({-4, 0, -12}, [&states = states](CannibalTankAI& ai) { ai._statesPriority = states; });
    StepFrames(2);
    const std::vector<std::string> errors = TakeErrors();
    // One error after two frames: the refusal is reported once, not again on each frame.
    ASSERT_EQ(errors.size(), 1u) << reason;
    EXPECT_NE(errors[0].find("cannibal tank \"cannibal_tank\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("states variant \"\", spawn behaviour \"\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    EXPECT_TRUE(tank.Ai->IsRefused());
    // A refused tank has no current state at all, so its name reads as an empty string.
    EXPECT_EQ(tank.Ai->GetState(), "");
    EXPECT_TRUE(tank.Body().Damage(Hit(1), nullptr)) << "it can still be hit";
    tank.Body().ForceDeath();
    EXPECT_EQ(tank.Ai->GetState(), "") << "and die without an AI";
    // The next case places its tank at the same spot, so this one has to go first.
    world.DestroyImmediate(*tank.Placed.Object);
  }
  EXPECT_TRUE(fights.Steps.empty());
}

TEST_F(CannibalTankTest, ATankDeadBeforeItsStartLiesDeadAtOnceWithoutAFight) {
  Tank tank = Place({-4, 0, -12});
  // Death falls between placement and the first frame, so the AI first starts on a body that is
  // already dead.
  tank.Body().ForceDeath();
  StepFrames(2);
  EXPECT_EQ(tank.Ai->GetState(), "Dead");
  EXPECT_TRUE(tank.Ai->IsDeadOnStart());
  const engine::AnimatorStateInfo pose = tank.Ai->Anim()->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(pose.IsName("Dead"));
  // A normalized time of 1 or more means the clip has reached its end: the tank lies there already
  // instead of playing its fall.
  EXPECT_GE(pose.NormalizedTime, 1.0f);
  EXPECT_FALSE(tank.Ai->NavAgent()->Enabled());
  EXPECT_FALSE(tank.Body().Enabled());
  EXPECT_FALSE(tank.Ai->Capsule()->Enabled());
  EXPECT_TRUE(fights.Steps.empty());
}

TEST_F(CannibalTankTest, DamageFromAnUnseenPlayerStartsTheFightAndThePlayersDeathEndsIt) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  // Behind the player's back and deaf: it neither sees nor hears the player.
  Tank tank = Place(CharacterIsland::kStart + Vector3(0, 0, 4));
  tank.Body().OverrideHearingRadius(0);
  // The tank stands 4 along z from the player and looks towards 10, so the player is directly
  // behind it.
  tank.Ai->GetTransform().LookAt(CharacterIsland::kStart + Vector3(0, 0, 10));
  StepFrames(30);
  ASSERT_EQ(tank.Ai->GetState(), "Idle");
  EXPECT_FALSE(tank.Ai->PlayerDiscovered());
  // Each re-entry counts as a cast, so the count grows with the frames and is no measure of how
  // often the tank came back from another state.
  EXPECT_GT(tank.Controller().GetStateCastCount(T::Idle), 20) << "the idle scan re-enters Idle every frame";
  EXPECT_TRUE(fights.Steps.empty());

  tank.Body().SetStun(true);
  tank.Body().SetStun(false);
  EXPECT_EQ(tank.Ai->GetState(), "Idle") << "a stun changes nothing";

  // The hit names no source, and still the tank takes the player as discovered at once. The change
  // of state waits for the next frame.
  ASSERT_TRUE(tank.Body().Damage(Hit(1), nullptr));
  EXPECT_TRUE(tank.Ai->PlayerDiscovered());
  Step();
  EXPECT_EQ(tank.Ai->GetState(), "MeleeAttack");
  EXPECT_EQ(fights.Steps, std::vector<std::string>{"start"});

  // The event alone is pushed. The player's body stays on the island, so it is the news of the
  // death that ends the fight, not a missing target.
  isle.Game.Root().GameEvents().PushEvent(PlayerStatsDieEvent{});
  TakeErrors();  // the player's own death screen is not part of this island
  ASSERT_TRUE(RunUntil([&] { return tank.Ai->GetState() == "Idle"; }, 120)) << "the next scan between swings";
  EXPECT_EQ(fights.Steps, (std::vector<std::string>{"start", "stop"}));
  // More frames with the player's body still near show that the tank does not take up the fight
  // again.
  StepFrames(10);
  EXPECT_EQ(tank.Ai->GetState(), "Idle");
  TakeErrors();
}

TEST_F(CannibalTankTest, TheGroupsAggressionDrawsAnIdleTankInAndItsFightRaisesTheGroup) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  testsupport::TestGroupedMob& leader = group.Add(/*leader*/ true);
  testsupport::TestGroupedMob& member = group.Add(/*leader*/ false);
  // Behind the player's back and deaf, as above.
  Tank tank = Place(CharacterIsland::kStart + Vector3(0, 0, 4), [&](CannibalTankAI& ai) {
    ai.GetGameObject().AddComponent<testsupport::TestMobDataComponent>().Group = &member;
  });
  tank.Body().OverrideHearingRadius(0);
  tank.Ai->GetTransform().LookAt(CharacterIsland::kStart + Vector3(0, 0, 10));
  StepFrames(5);
  ASSERT_EQ(tank.Ai->GetState(), "Idle");
  leader.SetAggressionState(true);
  // Discovery follows within the leader's call itself; the state changes on the next frame, as it
  // does after damage.
  EXPECT_TRUE(tank.Ai->PlayerDiscovered());
  Step();
  EXPECT_EQ(tank.Ai->GetState(), "MeleeAttack");
  EXPECT_FALSE(member.NeedAggression()) << "joining the fight resets the group's request";

  // The player gone, the handle reads empty and finds the next player body.
  engine::GameObject* first = world.FindWithTag("Player");
  ASSERT_EQ(BossPlayerChest(world), &first->GetTransform());
  // After this line `first` dangles and must not be read again. No death event is sent, so the
  // tank has to notice by itself that its target is gone.
  world.DestroyImmediate(*first);
  EXPECT_EQ(BossPlayerChest(world), nullptr);
  EXPECT_EQ(BossPlayerDamageable(world), nullptr);
  ASSERT_TRUE(RunUntil([&] { return tank.Ai->GetState() == "Idle"; }, 120)) << "no one to fight";
  engine::GameObject& second = isle.MakeControlledPlayer(CharacterIsland::kStart);
  EXPECT_EQ(BossPlayerChest(world), &second.GetTransform());
  TakeErrors();
}

// Checks the slam's condition directly with made-up strike counts, so no real fight has to reach
// each of them.
TEST_F(CannibalTankTest, TheSlamComesAtTheThresholdsLastStrikeThenOncePerCooldown) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  // At 1.5 from the player the tank is within the slam's range, so the table below turns on
  // strikes and cooldown alone.
  Tank tank = Place(CharacterIsland::kStart + Vector3(0, 0, -1.5f));
  StepFrames(2);
  SimpleAttacker& attacker = tank.Attacker();
  // Overwrites the attacker's real strike count and leaves it changed, so each call must set the
  // count it needs.
  const auto holds = [&](int threshold, float cooldown, int strikes) {
    cannibal_tank::GroundAttackStateConfig config;
    config.StrikeThreshold = threshold;
    config.CooldownTime = cooldown;
    attacker.AttackCount = strikes;
    return cannibal_tank::GroundAttackCondition(config).Check(*tank.Ai);
  };
  RunFor(1.0f);
  // With over 0.9 seconds gone since the last slam, a cooldown of 0.5 has run out and one of 100
  // has not. The cases rely on this.
  ASSERT_GT(tank.Controller().GetTimeFromLastCast(T::GroundAttack), 0.9f);
  struct Case {
    int Threshold;
    float Cooldown;
    int Strikes;
    bool Holds;
  };
  // With a threshold of 3, counts 0 and 1 are refused even when the cooldown is over. Count 2
  // passes at once, since the next strike is the third. From 3 upwards the cooldown decides: 3
  // fails with 100 and passes with 0.5.
  const std::vector<Case> cases = {
      {3, 100, 0, false}, {3, 100, 1, false}, {3, 100, 2, true},  // the third strike is a slam, whatever the cooldown
      {3, 100, 3, false}, {3, 0.5f, 3, true}, {3, 0.5f, 7, true},  {3, 0.5f, 1, false},
      {0, 0.5f, 0, true}, {0, 100, 0, false}, {-2, 100, 0, false},  // no threshold: only the cooldown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holds(c.Threshold, c.Cooldown, c.Strikes), c.Holds) << c.Threshold << " " << c.Cooldown << " " << c.Strikes;
  }
  tank.Ai->GetTransform().SetPosition(CharacterIsland::kStart + Vector3(0, 0, -2.5f));
  // The same values would pass at a distance of 1.5, so only the move to 2.5 can make the
  // condition fail.
  EXPECT_FALSE(holds(3, 0.5f, 2)) << "the player beyond the range";
}

TEST_F(CannibalTankTest, TheSlamReachesThePlayerWithinItsRadiusAndAMissStillCountsAsAStrike) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  // Runs one whole slam from the given distance and returns the health it cost the player. The
  // checks inside are EXPECTs because a gtest ASSERT cannot be used in a function that returns a
  // value.
  const auto slamAt = [&](float distance) {
    Tank tank = Place(CharacterIsland::kStart + Vector3(0, 0, -distance), [](CannibalTankAI& ai) {
      ai._statesConfig = Settings([](cannibal_tank::CannibalTankAIConfig& c) { c._groundAttack.BeforeAttackTime = 0; });
    });
    StepFrames(2);
    const int strikes = tank.Attacker().AttackCount;
    const float health = PlayerHealth();
    // Forcing the state skips the slam's own condition, which would refuse both distances used
    // below, as they lie beyond its range.
    tank.Controller().ForceChangeState(T::GroundAttack);
    Step();
    EXPECT_TRUE(tank.Ai->Anim()->GetBool("AttackGround")) << "no wind-up: the slam starts at the first frame";
    EXPECT_TRUE(tank.Ai->CastIndicatorRed().GetGameObject().ActiveSelf());
    // The count must rise on a miss too, because this runs for both distances; otherwise the
    // strike threshold would not advance after a missed slam.
    EXPECT_TRUE(RunUntil([&] { return tank.Attacker().AttackCount == strikes + 1; }, 120)) << "the clip's moment";
    EXPECT_FALSE(tank.Ai->CastIndicatorRed().GetGameObject().ActiveSelf());
    EXPECT_FALSE(tank.Ai->Anim()->GetBool("AttackGround"));
    // The time is stamped again when the blow lands, so the cooldown runs from the hit and not
    // from the moment the state was entered.
    EXPECT_LT(tank.Controller().GetTimeFromLastCast(T::GroundAttack), 0.05f) << "the cast time is the hit's";
    EXPECT_EQ(tank.Sounds->Played, std::vector<int32_t>{static_cast<int32_t>(SoundSettingsObject::SoundType::OnAttack)});
    const float taken = health - PlayerHealth();
    // Removed before the next call, so that the second measurement has a single tank near the
    // player.
    world.DestroyImmediate(*tank.Placed.Object);
    return taken;
  };
  // The two distances lie close on either side of the limit of 3.3, a radius of 3 plus the
  // tolerance.
  EXPECT_GT(slamAt(3.25f), 0.0f) << "within the radius and its 0.3 of tolerance";
  EXPECT_EQ(slamAt(3.4f), 0.0f);
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(CannibalTankTest, TheRageComesOnceAtItsHealthThresholdAndNeverWithoutEffects) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  const auto hasHaste = [](CannibalTankAI& ai) {
    for (const ActiveBuff& buff : ai.EffectHandler()->GetActiveEffects()) {
      if (buff.Buff != nullptr && buff.Buff->Id == "haste") return true;
    }
    return false;
  };
  Tank tank = Place({-6, 0, -14});
  StepFrames(2);
  ASSERT_TRUE(tank.Body().Damage(Hit(19), nullptr));  // 21 of 40: above half
  Step();
  EXPECT_EQ(tank.Controller().GetStateCastCount(T::CastRage), 0);
  // Brings the tank to 20 of 40. The threshold includes equality, so exactly half is enough.
  ASSERT_TRUE(tank.Body().Damage(Hit(1), nullptr));  // exactly half
  Step();
  EXPECT_EQ(tank.Ai->GetState(), "CastRage");
  ASSERT_TRUE(RunUntil([&] { return tank.Ai->GetState() != "CastRage"; }, 180)) << "the roar's moment, then the next scan";
  EXPECT_TRUE(hasHaste(*tank.Ai)) << "through the logic's buffs";
  const auto rageSound = static_cast<int32_t>(SoundSettingsObject::SoundType::UseRage);
  // Counts this one sound instead of comparing the whole list, as the tank may play others
  // meanwhile.
  EXPECT_EQ(std::count(tank.Sounds->Played.begin(), tank.Sounds->Played.end(), rageSound), 1);
  // At 15 of 40 the health condition still holds, so what keeps the second rage away is that the
  // first has been spent.
  ASSERT_TRUE(tank.Body().Damage(Hit(5), nullptr));
  StepFrames(30);
  EXPECT_EQ(tank.Controller().GetStateCastCount(T::CastRage), 1) << "once in its life";
  EXPECT_TRUE(isle.Game.CoresAgree());

  Tank calm = Place({6, 0, -14}, [](CannibalTankAI& ai) {
    ai._statesConfig = Settings([](cannibal_tank::CannibalTankAIConfig& c) { c._castRage.EffectsIDs.clear(); });
  });
  StepFrames(2);
  // Leaves 10 of 40, well below half, so the empty effect list is what holds the rage back.
  ASSERT_TRUE(calm.Body().Damage(Hit(30), nullptr));
  StepFrames(30);
  EXPECT_EQ(calm.Controller().GetStateCastCount(T::CastRage), 0);
}

}  // namespace
}  // namespace cairn
