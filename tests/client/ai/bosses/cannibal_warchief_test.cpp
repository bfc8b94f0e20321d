// The cannibal warchief on the character test island: which special state its choice picks
// (cooldowns from the start, health thresholds, the roar held back while adds live or wait), the
// lists and settings it refuses, an idle warchief that sees but does not hear the player, the
// roar's adds at the first spawn points, and the death that opens the gate.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/boss_arena.h"
#include "client/ai/bosses/cannibal_warchief_ai.h"
#include "client/ai/bosses/cannibal_warchief_template.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/character/rendering/scene_utilities.h"
#include "client/world/mobs/add_mob.h"
#include "core/defs/definitions.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/damage_calculator.h"
#include "tests/client/ai/bosses/warchief_fixture.h"
#include "tests/support/client/boss_arena_stand_ins.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using testsupport::CharacterIsland;
using W = cannibal_warchief::WarchiefStates;

std::shared_ptr<Definitions> WarchiefDefinitions() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.EnemyConfig", "Data": [)" +
           warchief_test::EnemyRecord("warchief_variant", kCannibalWarchiefTemplatePath, "40", "0.5", "3.0", "warchief_states") +
           "]}",
       R"({"TypeName": "CommonModules.BotStatesVariant", "Data": [
    {"id": "\"warchief_states\"", "states": "[\"BattleRoar\", \"Nope\", \"Idle\", \"Dead\"]"}]})"},
      {testsupport::InPlaceOfBundledEnemy("cannibal_warchief", warchief_test::EnemyRecord("cannibal_warchief", kCannibalWarchiefTemplatePath, "40", "0.5", "3.0")),
       testsupport::InPlaceOfBundledEnemy("cannibal_shaman", warchief_test::EnemyRecord("cannibal_shaman", kCannibalWarchiefAddTemplatePath, "5", "0.1", "8.0"))});
  return defs;
}

cairn::Damage Hit(float amount) {
  cairn::Damage hit;
  hit.PhysicalDamage = amount;
  return hit;
}

class CannibalWarchiefTest : public engine::test::EngineTest {
 protected:
  CannibalWarchiefTest() : isle(world, WarchiefDefinitions()) {
    InstallCannibalWarchiefTemplate(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
  }

  warchief_test::Warchief Place(Vector3 at, const std::function<void(CannibalWarchiefAI&)>& dress = nullptr,
                                const std::string& configId = "cannibal_warchief") {
    warchief_test::Warchief boss;
    boss.Placed = testsupport::PlaceBot(world, kCannibalWarchiefTemplatePath, configId, at, "", [&](engine::GameObject& o) {
      boss.Ai = o.GetComponent<CannibalWarchiefAI>();
      boss.Sounds = &o.AddComponent<testsupport::RecordingObjectSounds>();
      if (dress) dress(*boss.Ai);
    });
    return boss;
  }

  static std::shared_ptr<const CannibalWarchiefAIStates> Settings(const std::function<void(CannibalWarchiefAIStates&)>& change) {
    auto config = std::make_shared<CannibalWarchiefAIStates>(*CannibalWarchiefSettings());
    change(*config);
    return config;
  }

  // A warchief whose one special is the roar, at any health, summoning two adds.
  warchief_test::Warchief PlaceRoarer(float cooldown) {
    return Place({-6, 0, -12}, [cooldown](CannibalWarchiefAI& ai) {
      ai._statesConfig = Settings([cooldown](CannibalWarchiefAIStates& s) {
        s._battleRoar.CooldownTime = cooldown;
        s._battleRoar.HPThreshold = 1;
        s._battleRoar.AddsCount = 2;
        s._battleRoar.SelfEffectId = "haste";
      });
      ai.SetSpecialStates({W::BattleRoar, W::Idle, W::Attack, W::Dead});
    });
  }

  // Frames until the boss's clock passes the time.
  void RunClockPast(const warchief_test::Warchief& boss, float seconds) {
    ASSERT_TRUE(RunUntil([&] { return boss.Ai->Timer() > seconds; }, 10000));
  }

  CharacterIsland isle;
};

TEST_F(CannibalWarchiefTest, NoSpecialBeforeItsCooldownFromTheStartAndOnlyWithinItsHealthThreshold) {
  // Only the roar (at full health) and the blade storm (at half health) may come; no player
  // here, so the boss idles and nothing but the choice changes its state.
  warchief_test::Warchief boss = Place({-6, 0, -12}, [](CannibalWarchiefAI& ai) {
    ai._statesConfig = Settings([](CannibalWarchiefAIStates& s) {
      s._heavyStrike.CooldownTime = 1000;
      s._battleRoar.CooldownTime = 20;
      s._battleRoar.HPThreshold = 1;
      s._battleRoar.AddsCount = 0;
      s._battleRoar.SelfEffectId = "haste";
      s._bladestorm.CooldownTime = 5;
      s._bladestorm.HPThreshold = 0.5f;
    });
    ai.SetSpecialStates({W::HeavyStrike, W::BattleRoar, W::BladeStorm, W::Idle, W::Attack, W::Dead});
  });
  StepFrames(2);
  ASSERT_TRUE(boss.Ai->HasStarted());
  boss.Ai->ChangeState(W::Attack);  // the attack state runs the choice every frame
  std::vector<std::pair<std::string, float>> entries;  // each state entered, with the boss's clock
  const auto runUntil = [&](const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          if (entries.empty() || entries.back().first != boss.Ai->GetState()) entries.emplace_back(boss.Ai->GetState(), boss.Ai->Timer());
          return done();
        },
        4000);
  };
  ASSERT_TRUE(runUntil([&] { return boss.Ai->GetState() == "BattleRoar"; }));
  EXPECT_GT(entries.back().second, 20.0f) << "the clock counts from the start";
  // Without a player the boss swings at its own place, and no choice is made mid-swing.
  EXPECT_LT(entries.back().second, 21.5f);
  ASSERT_TRUE(runUntil([&] { return boss.Ai->GetState() == "Attack"; })) << "the roar clip's buff ends it";

  StepFrames(60);
  boss.Body().Damage(Hit(19.0f), nullptr);
  StepFrames(60);
  EXPECT_EQ(boss.Ai->GetState(), "Attack") << "the blade storm waits for half health: 21 of 40 is above";
  boss.Body().Damage(Hit(1.0f), nullptr);
  EXPECT_TRUE(RunUntil([&] { return boss.Ai->GetState() == "BladeStorm"; }, 90));
  std::vector<std::string> choices;
  for (const auto& line : engine.log->Lines()) {
    if (line.Text.rfind("Change state to ", 0) == 0) choices.push_back(line.Text);
  }
  EXPECT_EQ(choices, (std::vector<std::string>{"Change state to BattleRoar", "Change state to BladeStorm"}));
}

TEST_F(CannibalWarchiefTest, TheRoarWaitsWhileAnAddLivesOrWaitsAndSummonsOneAddAtEachOfTheFirstPoints) {
  testsupport::BossArena arena(world);
  // A third point, last in the scene's order.
  engine::GameObject& third = world.CreateObject("BossAdSpawnPoint2");
  third.SetTag("BossAdSpawnPoint");
  third.GetTransform().SetPosition({14, 0, 18});
  auto& thirdPoint = third.AddComponent<BossAdsSpawnPoint>();
  thirdPoint._spawnPoint = &third.GetTransform();
  warchief_test::Warchief boss = PlaceRoarer(3);
  StepFrames(2);
  ASSERT_EQ(boss.Ai->GetSpawnPoints().size(), 3u);

  engine::GameObject& other = world.CreateObject("SomeoneElsesAdd");
  other.AddComponent<AddMob>().Init("cannibal_shaman", 0, nullptr);
  boss.Ai->ChangeState(W::Attack);  // the attack state runs the choice every frame
  StepFrames(240);
  EXPECT_EQ(boss.Ai->GetState(), "Attack") << "an add of any boss lives";
  world.Destroy(other);
  ASSERT_TRUE(RunUntil([&] { return boss.Ai->GetState() == "BattleRoar"; }, 90));
  // The roar clip's buff ends the roar, which summons as it ends.
  ASSERT_TRUE(RunUntil([&] { return boss.Ai->GetState() == "Attack"; }, 300));
  std::vector<Vector3> adds;
  for (auto* add : world.FindObjectsOfType<AddMob>()) {
    adds.push_back(add->GetTransform().Position());
    EXPECT_EQ(add->ConfigId(), "cannibal_shaman");
    EXPECT_EQ(add->Exp(), 0);
  }
  ASSERT_EQ(adds.size(), 2u) << "one add at each of the first two points";
  // Released this frame: at most a step from their points.
  EXPECT_LT(Vector3::Distance(adds[0], arena.SpawnPoints[0]->GetTransform().Position()), 0.5f);
  EXPECT_LT(Vector3::Distance(adds[1], arena.SpawnPoints[1]->GetTransform().Position()), 0.5f);
  EXPECT_EQ(boss.Ai->GetAddsSpawnCounter(), 0) << "both released at once";
  EXPECT_EQ(AddMob::AllAddMobs(world).size(), 2u);
  EXPECT_FALSE(boss.Ai->SwitchNextState()) << "the adds live";

  // One add down still holds the roar back; with both down it comes again.
  std::vector<AddMob*> live = AddMob::AllAddMobs(world);
  ASSERT_EQ(live.size(), 2u);
  live[0]->GetComponent<BotController>()->ForceDeath();
  StepFrames(240);
  EXPECT_EQ(boss.Ai->GetState(), "Attack") << "an add still lives";
  live[1]->GetComponent<BotController>()->ForceDeath();
  EXPECT_TRUE(AddMob::AllAddMobs(world).empty());
  ASSERT_TRUE(RunUntil([&] { return boss.Ai->GetState() == "BattleRoar"; }, 90));
}

TEST_F(CannibalWarchiefTest, AListWithoutIdleAttackOrDeadIsRefusedAndTheBodyStaysAPassiveTargetWhoseDeathStillOpensTheGate) {
  const std::vector<std::pair<std::vector<W>, std::string>> cases = {
      {{W::HeavyStrike, W::Idle, W::Dead}, "it lists no Attack state"},
      {{W::Idle, W::Attack}, "it lists no Dead state"},
      {{W::BattleRoar}, "it lists no Idle, Attack or Dead states"},
      {{W::Idle, W::Attack, W::Attack, W::Dead}, "same identifier"},
  };
  for (const auto& [states, reason] : cases) {
    warchief_test::Warchief boss = Place({-6, 0, -12}, [&states = states](CannibalWarchiefAI& ai) { ai.SetSpecialStates(states); });
    StepFrames(2);
    EXPECT_TRUE(boss.Ai->IsRefused()) << reason;
    EXPECT_EQ(boss.Ai->GetState(), "");
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << reason;
    EXPECT_NE(errors[0].find("the cannibal warchief \"cannibal_warchief\" cannot start"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    world.Destroy(*boss.Placed.Object);
    StepFrames(1);
  }

  // The variant's list lacks Attack: refused, naming the variant; its bad name is logged.
  testsupport::BossArena arena(world);
  warchief_test::Warchief varied = Place({-6, 0, -12}, nullptr, "warchief_variant");
  StepFrames(2);
  std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "can not parse state Nope");
  EXPECT_NE(errors[1].find("states variant \"warchief_states\""), std::string::npos) << errors[1];
  varied.Ai->SetStunState();
  varied.Body().Damage(Hit(40.0f), nullptr);
  StepFrames(1);
  EXPECT_TRUE(varied.Body().IsDead());
  EXPECT_TRUE(arena.GateDoor->IsOpened())
      << "the death opens the gate before anyone walked in";
  EXPECT_FALSE(arena.Door->_triggerBoxCollider->Enabled());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// Mended: a special whose cooldown ran out before its run was over was chosen again as it ended,
// and the machine does not re-enter the state it is in: the storm never ended, a roar chosen
// again never left to summon. Such settings are refused; only the listed specials are asked.
TEST_F(CannibalWarchiefTest, ASpecialThatCoolsDownBeforeItsRunIsOverIsRefused) {
  struct Case {
    const char* Name;
    std::function<void(CannibalWarchiefAIStates&)> Change;
    std::vector<W> States;
    const char* Reason;  // empty: it starts
  };
  const std::vector<Case> cases = {
      {"a storm that cools down before its chase ends",
       [](CannibalWarchiefAIStates& s) {
         s._bladestorm.CooldownTime = 3;
         s._bladestorm.CastTime = 1;
         s._bladestorm.DurationTime = 3;
       },
       {W::BladeStorm, W::Idle, W::Attack, W::Dead}, "its BladeStorm cools down in 3 s, no longer than its run of 4 s"},
      {"a roar that cools down before it is heard",
       [](CannibalWarchiefAIStates& s) {
         s._battleRoar.CooldownTime = 0.5f;
         s._battleRoar.RoarPlayDelay = 1;
       },
       {W::Idle, W::BattleRoar, W::Attack, W::Dead}, "its BattleRoar cools down in 0.5 s, no longer than its run of 1 s"},
      {"a strike that cools down as its cast ends, and a storm too",
       [](CannibalWarchiefAIStates& s) {
         s._heavyStrike.CooldownTime = 2;
         s._heavyStrike.CastTime = 2;
         s._bladestorm.CooldownTime = 0;
       },
       {W::HeavyStrike, W::BladeStorm, W::Idle, W::Attack, W::Dead},
       "its HeavyStrike cools down in 2 s, no longer than its run of 2 s; its BladeStorm cools down in 0 s"},
      {"a short cooldown of a special it does not use",
       [](CannibalWarchiefAIStates& s) { s._bladestorm.CooldownTime = 0; },
       {W::HeavyStrike, W::BattleRoar, W::Idle, W::Attack, W::Dead}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    warchief_test::Warchief boss = Place({-6, 0, -12}, [&c](CannibalWarchiefAI& ai) {
      ai._statesConfig = Settings(c.Change);
      ai.SetSpecialStates(c.States);
    });
    StepFrames(2);
    const std::vector<std::string> errors = TakeErrors();
    if (std::string(c.Reason).empty()) {
      EXPECT_FALSE(boss.Ai->IsRefused());
      EXPECT_EQ(boss.Ai->GetState(), "Idle");
      EXPECT_EQ(errors, std::vector<std::string>{});
    } else {
      EXPECT_TRUE(boss.Ai->IsRefused());
      EXPECT_EQ(boss.Ai->GetState(), "");
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("the cannibal warchief \"cannibal_warchief\" cannot start"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(c.Reason), std::string::npos) << errors[0];
    }
    world.Destroy(*boss.Placed.Object);
    StepFrames(1);
  }
}

// Mended: the choice as a special ended could pick that special again once its cooldown had run
// out, and the machine does not re-enter the state it is in. A roar whose cooldown outlasts its
// delay starts, but its clip's buff comes later still: chosen again then, it never left to
// summon. The special that is ending is passed over.
TEST_F(CannibalWarchiefTest, TheSpecialThatIsEndingIsNotChosenAgainSoARoarReadyAgainAtItsBuffStillSummons) {
  testsupport::BossArena arena(world);
  warchief_test::Warchief boss = PlaceRoarer(1.1f);  // its delay is 1 s, its clip's buff comes at 1.2 s
  StepFrames(2);
  ASSERT_FALSE(boss.Ai->IsRefused());
  boss.Ai->ChangeState(W::Attack);
  ASSERT_TRUE(RunUntil([&] { return boss.Ai->GetState() == "BattleRoar"; }, 200));
  const float chosen = boss.Ai->Timer();
  ASSERT_TRUE(RunUntil([&] { return boss.Ai->GetState() != "BattleRoar"; }, 300)) << "the roar ends at its buff";
  EXPECT_GT(boss.Ai->Timer() - chosen, 1.1f) << "its cooldown had run out by then";
  EXPECT_EQ(boss.Ai->GetState(), "Attack");
  EXPECT_EQ(world.FindObjectsOfType<AddMob>().size(), 2u) << "summoned as it ended";
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(CannibalWarchiefTest, AnIdleWarchiefIgnoresAPlayerItSeesButDoesNotHearAndFightsOnceItHearsOrIsHit) {
  // Hearing 3, vision 8: the player 6 ahead is seen, not heard.
  warchief_test::Warchief boss = Place({0, 0, -12});
  engine::GameObject& player = isle.MakeControlledPlayer({0, 0, -6});
  StepFrames(30);
  ASSERT_TRUE(boss.Ai->HasStarted());
  ASSERT_TRUE(boss.Body().IsPlayerVisible());
  EXPECT_EQ(boss.Ai->GetState(), "Idle");
  player.GetTransform().SetPosition({0, 0, -10});
  StepFrames(1);
  EXPECT_EQ(boss.Ai->GetState(), "Attack") << "hearing turns it to the fight in the same frame";

  warchief_test::Warchief hit = Place({-12, 0, -14});
  StepFrames(2);
  ASSERT_EQ(hit.Ai->GetState(), "Idle");
  hit.Body().Damage(Hit(1.0f), nullptr);
  EXPECT_EQ(hit.Ai->GetState(), "Attack");
  hit.Ai->SetStunState();
  EXPECT_EQ(hit.Ai->GetState(), "Attack") << "a stun request changes nothing";
}

TEST_F(CannibalWarchiefTest, TheCleaveHitsWithinItsRangeAndTheConeOfItsStartAndOnlyThroughTheLogic) {
  engine::GameObject& player = isle.MakeControlledPlayer({0, 0, -10.5f});
  Commands& commands = isle.Game.Facade();
  const auto health = [&] { return MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::Health); };
  struct Case {
    const char* Name;
    float Ahead;  // along the direction the cast started towards; negative is behind the boss
    bool Hits;
  };
  const Case cases[] = {
      {"just within the range", 2.9f, true},
      {"exactly at the range", 3.0f, false},
      {"behind the boss, where the cast did not look", -2.0f, false},
  };
  for (const Case& c : cases) {
    warchief_test::Warchief boss = Place({0, 0, -12}, [](CannibalWarchiefAI& ai) {
      ai._statesConfig = Settings([](CannibalWarchiefAIStates& s) {
        s._heavyStrike.CastTime = 100;  // the blow comes when the test calls it
        s._heavyStrike.CooldownTime = 1000;
        s._heavyStrike.DamageRange = 3;
        s._heavyStrike.DamageAngle = 90;
        s._heavyStrike.AttackStats.PhysD = 2;
        s._heavyStrike.AttackStats.ItemType = ItemType::None;  // no hit roll: every blow in reach lands
        s._heavyStrike.EffectToApplyOnEnemyId = "haste";
      });
    });
    player.GetTransform().SetPosition({0, 0, -10.5f});
    StepFrames(2);
    boss.Ai->ChangeState(W::Attack);
    boss.Ai->ChangeState(W::HeavyStrike);
    StepFrames(3);
    ASSERT_EQ(boss.Ai->GetState(), "HeavyStrike") << c.Name;
    const Vector3 at = boss.Ai->GetTransform().Position();
    player.GetTransform().SetPosition({at.x, at.y, at.z + c.Ahead});
    const float distance = Vector3::Distance(at, player.GetTransform().Position());
    ASSERT_NEAR(distance, std::abs(c.Ahead), 1e-5f) << c.Name;
    if (c.Ahead == 3.0f) {
      ASSERT_EQ(distance, 3.0f) << "the edge case needs the range to the bit";
    }
    const float before = health();
    boss.Ai->SendAnimEvent();
    StepFrames(1);  // the damage command has run
    EXPECT_EQ(health() < before, c.Hits) << c.Name;
    EXPECT_EQ(boss.Sounds->Played.back(), static_cast<int32_t>(SoundSettingsObject::SoundType::HeavystrikeHit)) << c.Name;
    EXPECT_NE(boss.Ai->GetState(), "HeavyStrike") << c.Name << ": the blow ends the strike";
    world.Destroy(*boss.Placed.Object);
    StepFrames(1);
  }
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(CannibalWarchiefTest, TheBladeStormWindsUpThenHitsOncePerTickAndEndsAtTheFirstFrameAfterItsTime) {
  engine::GameObject& player = isle.MakeControlledPlayer({0, 0, -10});
  Commands& commands = isle.Game.Facade();
  const auto health = [&] { return MemberOf<PlayerStatModuleCmd>(commands)->GetStatValue(Stats::Health); };
  warchief_test::Warchief boss = Place({0, 0, -12}, [](CannibalWarchiefAI& ai) {
    ai._statesConfig = Settings([](CannibalWarchiefAIStates& s) {
      s._bladestorm.CooldownTime = 100;
      s._bladestorm.HPThreshold = 1;
      s._bladestorm.CastTime = 1;
      s._bladestorm.DurationTime = 2;
      s._bladestorm.DamageTickTime = 0.5f;
      s._bladestorm.AttackStats.Range = 20;
      s._bladestorm.AttackStats.PhysD = 1;
      s._bladestorm.AttackStats.ItemType = ItemType::None;
    });
    ai.SetSpecialStates({W::BladeStorm, W::Idle, W::Attack, W::Dead});
  });
  StepFrames(2);
  player.GetTransform().SetPosition({0, 0, -10});
  boss.Ai->ChangeState(W::Attack);
  boss.Ai->ChangeState(W::BladeStorm);
  const float entered = boss.Ai->Timer();
  std::vector<float> hits;  // seconds in the storm at each frame whose blow the logic took
  float last = health();
  float left = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (health() < last) hits.push_back(boss.Ai->Timer() - entered);
        last = health();
        if (boss.Ai->GetState() != "BladeStorm") left = boss.Ai->Timer() - entered;
        return left > 0;
      },
      400));
  // A blow lands in the frame whose tick passed 0.5 s of chasing after the 1 s wind-up.
  // Thirty frames of 1/60 s make a tick; the last blow comes in the storm's last frame.
  ASSERT_EQ(hits.size(), 4u) << ::testing::PrintToString(hits);
  EXPECT_GT(hits[0], 1.5f);
  EXPECT_LT(hits[0], 1.5f + 2.5f / 60.0f);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.5f, 1e-3f) << i;
  EXPECT_GT(left, 3.0f);
  EXPECT_LT(left, 3.0f + 1.5f / 60.0f) << "the first frame after wind-up and duration";
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
