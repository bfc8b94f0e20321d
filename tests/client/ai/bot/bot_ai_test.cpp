// The hand-written bot AI on the bundled eel's body: its state list as the template, the states
// variant and the spawn behaviour leave it, its start, the fight events, the special-attack
// chooser, the speed policy, the mob group, the player's death, and the base and combat states.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_combat_states.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/survival/damage_calculator.h"
#include "logic/survival/player_health_module.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/bot_group_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;

// The eel with a states variant of one bad name, and a spawn behaviour that keeps only the fight.
std::shared_ptr<Definitions> WithVariants() {
  // Both changes meet in the eel: it is pointed at the variant crab_npc, and that variant's list
  // is rewritten to contain Nope, a name that no state has. The behaviour fight_only likewise
  // lists Sleep. The static keeps one copy for the tests that use it, so none of them may change
  // it.
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {R"({"TypeName": "CommonModules.MobSpawnBehaviorVariants", "Data": [
           {"id": "\"fight_only\"", "availableStates": "[\"MeleeAttack\", \"Dead\", \"Sleep\"]", "patrolDistance": "4", "disableDistance": "20"}]})"},
      {{R"({"id": "\"eel\"")", R"("statesVariant": "\"\"")", R"("statesVariant": "\"crab_npc\"")"},
       {R"({"id": "\"crab_npc\"")", R"("states": "[\"Idle\", \"Attack\", \"CastAreaAttack\", \"Follow\", \"Death\"]")",
        R"("states": "[\"Idle\", \"Nope\", \"MeleeAttack\", \"Evade\", \"Patrol\", \"Dead\"]")"}});
  return defs;
}

cairn::Damage OneHit() {
  cairn::Damage hit;
  hit.PhysicalDamage = 1;
  return hit;
}

// Steps and Bots grow together: index i in both describes the same event, which Starts relies on.
struct FightLog {
  std::vector<std::string> Steps;
  // The pointers are compared, never followed, so an entry may outlive its bot.
  std::vector<const IBot*> Bots;
  void OnStart(const bot_ai_events::BotStartAttackEvent& e) {
    Steps.push_back("start");
    Bots.push_back(e.BotAi);
  }
  void OnStop(const bot_ai_events::BotStopAttackEvent& e) {
    Steps.push_back("stop");
    Bots.push_back(e.BotAi);
  }
  int Starts(const IBot* bot) const {
    int n = 0;
    for (std::size_t i = 0; i < Steps.size(); ++i) n += Steps[i] == "start" && Bots[i] == bot ? 1 : 0;
    return n;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BotAiTest : public engine::test::EngineTest {
 protected:
  // The templates are installed and the log is subscribed before a test can place a bot, so no
  // early fight event is missed. The island takes over the definitions, which a derived fixture
  // may replace.
  explicit BotAiTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : isle(world, std::move(definitions)) {
    InstallBotTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&FightLog::OnStart>(&fights));
    events.SubscribeTo(BindEventHandler<&FightLog::OnStop>(&fights));
  }

  // A set of handles: the world owns the objects, so after DestroyImmediate the pointers in it
  // must not be used.
  struct Bot {
    testsupport::PlacedBot Placed;
    BotAi* Ai = nullptr;
    BotController& Body() const { return *Placed.Body; }
  };

  // The eel (or another template) at a place; dress runs on its object before the body is set up.
  Bot Place(Vector3 at, std::optional<std::vector<S>> states = std::nullopt,
            const std::function<void(engine::GameObject&, BotAi&)>& dress = nullptr, const std::string& spawn = "",
            const char* templatePath = kEelTemplatePath, const std::string& configId = "eel") {
    Bot bot;
    // The callback sets Ai first, then swaps the state list, then calls dress, so dress sees the
    // new list and can still change the AI while the body is not set up.
    bot.Placed = testsupport::PlaceBot(world, templatePath, configId, at, spawn, [&](engine::GameObject& o) {
      bot.Ai = o.GetComponent<BotAi>();
      // No value keeps the template's own list, while an empty vector empties it; the test of
      // refused lists needs that difference.
      if (states) {
        bot.Ai->_botStates.clear();
        for (S s : *states) bot.Ai->_botStates.push_back({s});
      }
      if (dress) dress(o, *bot.Ai);
    });
    return bot;
  }

  // The eel's settings with changes.
  static std::shared_ptr<const AIStatesAsset> Settings(const std::function<void(AIStatesAsset&)>& change) {
    // Works on a copy, so a change made for one bot stays out of the eel's own settings.
    auto asset = std::make_shared<AIStatesAsset>(*EelStatesAsset());
    change(*asset);
    return asset;
  }

  engine::GameObject& Player(Vector3 at) { return isle.MakeControlledPlayer(at); }

  CharacterIsland isle;
  FightLog fights;
  // Outlive the bots, which go in TearDown.
  testsupport::TestPatrolRoute route;
  testsupport::TestMobGroup group;
};

TEST(AIStatesAssetTest, RecordsCarryTheirDefaultsAndTheAttackParametersConvert) {
  const AIStatesAsset asset;
  EXPECT_EQ(asset.IdleStateConfig.WaitTimer, 4.0f);
  EXPECT_FALSE(asset.IdleStateConfig.LookAtPlayer);
  EXPECT_EQ(asset.PatrolStateConfig.MaxStuckTime, 3.0f);
  EXPECT_EQ(asset.PatrolStateConfig.StopDistance, 0.3f);
  EXPECT_EQ(asset.PatrolStateConfig.DistanceToLookAtPathEnd, 0.5f);
  EXPECT_EQ(asset.MeleeAttackStateConfig.TimerToGoBack, 10.0f);
  EXPECT_EQ(asset.EvadeFromPlayer.MinAngle, -30.0f);
  EXPECT_EQ(asset.EvadeFromPlayer.MaxTriesCount, 5);
  EXPECT_EQ(asset.WebShotSpiderStateConfig.ProjectileSpawnPositionDist, 1.5f);
  EXPECT_EQ(asset.SpiderRangeAttackStateConfig.ProjectileSpawnOffset, Vector3(0.0f, 0.3f, 0.0f));
  EXPECT_EQ(asset.CastCleaveStateConfig.ObstacleCheckLayerMask, engine::LayerMask::Everything());
  EXPECT_EQ(asset.CastBattelCryConfig.SelfEffectId, "BattelCry_effect");
  EXPECT_EQ(asset.ThrowBombStateConfig.BombFlyObstacleCheckOffset, Vector3(0.0f, 3.0f, 0.0f));
  for (int v = 0; v <= 28; ++v) {
    const auto state = static_cast<S>(v);
    EXPECT_EQ(ParseBotState(BotStateName(state)), state) << v;
    const AIStatesAsset::AiState* record = asset.RecordOf(state);
    // These two types have a name but no settings record; a list with one of them is refused, as
    // the test of refused lists shows.
    if (state == S::CastRage || state == S::GroundAttack) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr) << v;
    EXPECT_EQ(record->StateType, state);
    EXPECT_EQ(record->MoveSpeedCoefficient, 2.0f);
    EXPECT_EQ(record->ApsMultiplier, 1.0f);
  }
  EXPECT_EQ(ParseBotState("meleeattack"), std::nullopt);

  // The first five values are the damage kinds, whose sum is 1 + 2 + 3 + 4 + 5 = 15; the fourth is
  // poison. Then come accuracy 60 and range 7.
  AIStatesAsset::AIStateAttackParameters p{1, 2, 3, 4, 5, 60, 7};
  const AttackInfo a = p.ToAttack();
  EXPECT_EQ(a.ItemType, ItemType::All);
  EXPECT_EQ(a.PhysD + a.ElemD + a.PierceD + a.PoisonD + a.BleedingD, 15.0f);
  EXPECT_EQ(a.Accuracy, 60.0f);
  EXPECT_EQ(a.Range, 7.0f);
  EXPECT_EQ(a.CritChance, 0.0f);
  EXPECT_FALSE(a.AttackSourceNameKey.has_value());
  const Weapon w = p.ToWeapon();
  EXPECT_EQ(w.PoisonD, 4.0f);
  EXPECT_EQ(w.FindTargetRadius, 8.0f);
  EXPECT_EQ(w.ProjectileSpeed, 10.0f);
  EXPECT_EQ(w.ProjectileFlyDistance, 50.0f);
}

class BotAiVariantsTest : public BotAiTest {
 protected:
  BotAiVariantsTest() : BotAiTest(WithVariants()) {}
};

TEST_F(BotAiVariantsTest, TheVariantReplacesTheListAndTheSpawnBehaviourPrunesItsRestStates) {
  Bot replaced = Place({-4, 0, -12});
  // TakeErrors also empties the list, so each later count starts from zero. The bad name is
  // reported while the bot is placed, before a frame has run.
  std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("can not parse state Nope"), std::string::npos) << errors[0];
  StepFrames(2);
  EXPECT_EQ(replaced.Ai->GetState(), "Idle");
  std::vector<S> listed;
  for (const auto& info : replaced.Ai->StatesInfos()) listed.push_back(info.StateType);
  // The unknown name is left out and the others keep the variant's order, with Idle first as the
  // start state.
  EXPECT_EQ(listed, (std::vector<S>{S::Idle, S::MeleeAttack, S::Evade, S::Patrol, S::Dead}));
  EXPECT_EQ(replaced.Ai->GetPatrolDistance(), 10.0f);
  EXPECT_EQ(replaced.Ai->DisableDistance, 32.0f);

  // Without patrol data the behaviour drops Idle, Evade and Patrol; the first left starts.
  Bot pruned = Place({4, 0, -12}, std::nullopt, nullptr, "fight_only");
  errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u) << "the variant's bad name, then the behaviour's";
  EXPECT_NE(errors[1].find("can not parse state Sleep"), std::string::npos) << errors[1];
  StepFrames(2);
  listed.clear();
  for (const auto& info : pruned.Ai->StatesInfos()) listed.push_back(info.StateType);
  EXPECT_EQ(listed, (std::vector<S>{S::MeleeAttack, S::Dead}));
  EXPECT_EQ(pruned.Ai->GetState(), "MeleeAttack");
  // The behaviour also sets the distances: 4 and 20 here, against 10 and 32 for the bot placed
  // without one.
  EXPECT_EQ(pruned.Ai->GetPatrolDistance(), 4.0f);
  EXPECT_EQ(pruned.Ai->DisableDistance, 20.0f);

  // With patrol data its patrol stays.
  route.Points = {{2, 0, -8}};
  Bot patrolling = Place({0, 0, -14}, std::nullopt,
                         [&](engine::GameObject& o, BotAi&) { o.AddComponent<testsupport::TestMobDataComponent>().Route = &route; },
                         "fight_only");
  TakeErrors();
  StepFrames(2);
  listed.clear();
  for (const auto& info : patrolling.Ai->StatesInfos()) listed.push_back(info.StateType);
  // availableStates does not name Patrol, yet it is kept because the mob data on the object holds
  // a route; Idle and Evade go as before.
  EXPECT_EQ(listed, (std::vector<S>{S::MeleeAttack, S::Patrol, S::Dead}));
}

TEST_F(BotAiTest, AListThatCannotRunIsRefusedNamingTheEnemyAndTheBodyStaysAPassiveTarget) {
  // Each list breaks one rule: it is empty, names a type without a settings record (two cases) or
  // names a type twice. The text beside it is a piece of the message that must tell which.
  const std::vector<std::pair<std::vector<S>, std::string>> cases = {
      {{}, "lists no state"},
      {{S::Idle, S::CastRage, S::Dead}, "CastRage"},
      {{S::Idle, S::GroundAttack, S::Dead}, "GroundAttack"},
      {{S::Idle, S::MeleeAttack, S::Idle}, "same identifier"},
  };
  for (const auto& [states, reason] : cases) {
    Bot bot = Place({-4, 0, -12}, states);
    StepFrames(2);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << reason;
    EXPECT_NE(errors[0].find("\"eel\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
    EXPECT_TRUE(bot.Ai->IsRefused());
    EXPECT_EQ(bot.Ai->GetState(), "");
    EXPECT_TRUE(bot.Body().Damage(OneHit(), nullptr)) << "it can still be hit";
    // The next case places its bot at the same point, so this one goes at once rather than at the
    // end of a frame.
    world.DestroyImmediate(*bot.Placed.Object);
  }

  // Dead before its start without a Dead state.
  Bot corpse = Place({-4, 0, -12}, std::vector<S>{S::Idle, S::MeleeAttack});
  // This list would do for a living bot, but a body that is already dead has to start in Dead,
  // which is not listed.
  corpse.Body().ForceDeath();
  StepFrames(2);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dead from the start"), std::string::npos) << errors[0];
  EXPECT_TRUE(fights.Steps.empty());
}

TEST_F(BotAiTest, ABotDeadBeforeItsStartLiesDeadAtOnceWithoutAFight) {
  Bot bot = Place({-4, 0, -12});
  // Death comes before the first frame, so the AI finds a dead body when it starts.
  bot.Body().ForceDeath();
  StepFrames(2);
  EXPECT_EQ(bot.Ai->GetState(), "Dead");
  EXPECT_TRUE(bot.Ai->IsDeadOnStart);
  const engine::AnimatorStateInfo pose = bot.Ai->GetAnim()->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(pose.IsName("Dead"));
  // A normalized time of 1 is the end of the clip: the corpse appears lying, without playing its
  // fall.
  EXPECT_GE(pose.NormalizedTime, 1.0f);
  EXPECT_FALSE(bot.Ai->GetNavMesh()->Enabled());
  EXPECT_FALSE(bot.Body().Enabled());
  EXPECT_TRUE(fights.Steps.empty());
}

TEST_F(BotAiTest, FightEventsMarkOnlyTheCrossingsBetweenAttackAndOtherStatesAndDeadIsFinal) {
  Bot bot = Place({-4, 0, -12});
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  ASSERT_EQ(ai.GetState(), "Idle");
  EXPECT_FALSE(ai.IsAttackState(S::Idle));
  EXPECT_TRUE(ai.IsAttackState(S::Evade));
  EXPECT_TRUE(ai.IsAttackState(S::Stun));
  EXPECT_TRUE(ai.IsAttackState(S::EvadeFromPlayer));
  // EvadeFromPlayer counts as fighting for an aggressive bot but not for a neutral one, so the
  // type is switched for one check and put back before the events are tested.
  ai._botType = BotType::Neutral;
  EXPECT_FALSE(ai.IsAttackState(S::EvadeFromPlayer));
  ai._botType = BotType::Aggressive;

  ai.ChangeState(S::BowmanCloseCombat);
  EXPECT_EQ(ai.GetState(), "Idle") << "an unlisted state is ignored";
  ai.ChangeState(S::MeleeAttack);
  // Evade is itself an attack state, so no border is crossed; Idle and Dead are not, so entering
  // either from MeleeAttack sends a stop.
  ai.ChangeState(S::Evade);
  EXPECT_EQ(fights.Steps, std::vector<std::string>{"start"}) << "melee to run back stays in the fight";
  ai.ChangeState(S::Idle);
  EXPECT_EQ(fights.Steps, (std::vector<std::string>{"start", "stop"}));
  ai.ChangeState(S::MeleeAttack);
  ai.ChangeState(S::Dead);
  EXPECT_EQ(fights.Steps, (std::vector<std::string>{"start", "stop", "start", "stop"}));
  for (const IBot* b : fights.Bots) EXPECT_EQ(b, &ai);

  // GetState reads the machine and CurrentState the AI's own record. A request after death is
  // refused by the first but still written to the second, so from here on the two can differ.
  ai.ChangeState(S::Idle);
  ai.ChangeState(S::MeleeAttack);
  EXPECT_EQ(ai.GetState(), "Dead") << "the machine never leaves Dead";
  EXPECT_EQ(ai.CurrentState(), S::MeleeAttack) << "what the AI names may still change";
}

TEST_F(BotAiTest, AHitNeutralBotTurnsAggressiveAndWithoutAPlayerABotWaits) {
  Bot bot = Place({-4, 0, -12}, std::nullopt, [](engine::GameObject&, BotAi& ai) { ai._botType = BotType::Neutral; });
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  EXPECT_TRUE(ai.IsNeutral());
  // The hit names no attacker, yet it is enough to turn the bot and start a fight within the same
  // call.
  EXPECT_TRUE(bot.Body().Damage(OneHit(), nullptr));
  EXPECT_FALSE(ai.IsNeutral()) << "for good";
  EXPECT_EQ(ai.GetState(), "MeleeAttack");
  // One frame later the bot finds no player and gives the fight up, which sends the stop.
  Step();
  EXPECT_EQ(ai.GetState(), "Idle") << "no player to chase";
  EXPECT_EQ(fights.Steps, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(BotAiTest, ABotThatDiesWithoutADeadStateEndsItsFightAndStopsChasing) {
  Player(CharacterIsland::kStart);
  // A list without Dead is accepted as long as the body is alive when the AI starts.
  Bot bot = Place(CharacterIsland::kStart + Vector3(0, 0, -6), std::vector<S>{S::Idle, S::MeleeAttack});
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  ai.ChangeState(S::MeleeAttack);
  StepFrames(10);
  bot.Body().ForceDeath();
  // Without Dead there is no state to change to, so the AI halts instead: the stop event is sent
  // at once and the chase ends.
  EXPECT_TRUE(ai.IsHalted());
  EXPECT_EQ(fights.Steps, (std::vector<std::string>{"start", "stop"}));
  const Vector3 at = ai.Position();
  StepFrames(60);
  EXPECT_EQ(ai.Position(), at) << "the corpse stays where it fell";
  ai.ChangeState(S::Idle);
  EXPECT_EQ(fights.Steps.size(), 2u);
}

TEST_F(BotAiTest, TheChooserTakesTheLastQualifyingEntryStampsEachAndStunCutsTheWalkShort) {
  Player(CharacterIsland::kStart);
  // The order is what the test is about: WebShotSpider stands before Stun and BowmanCloseCombat
  // after it, and the chooser walks the list from the front.
  const std::vector<S> list{S::Idle, S::WebShotSpider, S::Stun, S::BowmanCloseCombat, S::MeleeAttack, S::Dead};
  // Behind the player's back, deaf: nothing draws it into a fight while the chooser is asked.
  Bot bot = Place(CharacterIsland::kStart + Vector3(0, 0, 1.2f), list, [&](engine::GameObject&, BotAi& ai) {
    ai._statesConfig = Settings([](AIStatesAsset& a) {
      a.WebShotSpiderStateConfig.CooldownTime = 5;
      a.BowmanCloseCombatStateConfig.CooldownTime = 5;
    });
  });
  bot.Body().OverrideHearingRadius(0);
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  ASSERT_FALSE(ai.IsPlayerVisibleOrHearing());
  const auto stamp = [&](S s) {
    for (const auto& info : ai.StatesInfos()) {
      if (info.StateType == s) return info.LastCastTime;
    }
    return -1.0f;
  };
  // 5.5 s is past the 5 s cooldowns, so both special attacks qualify. Asking has a side effect:
  // each qualifying entry is stamped with the current time, also the one that is not returned.
  RunFor(5.5f);
  const float now = ai.Timer();
  EXPECT_EQ(ai.CheckNextState(), S::BowmanCloseCombat) << "both ready, the later one wins";
  EXPECT_EQ(stamp(S::WebShotSpider), now);
  EXPECT_EQ(stamp(S::BowmanCloseCombat), now);
  EXPECT_EQ(ai.CheckNextState(), S::Idle) << "both cooling down";

  RunFor(5.5f);
  bot.Body().SetStun(true);
  EXPECT_EQ(ai.GetState(), "Stun");
  const float stunned = ai.Timer();
  EXPECT_EQ(ai.CheckNextState(), S::Stun);
  EXPECT_EQ(stamp(S::WebShotSpider), stunned) << "before Stun, stamped";
  EXPECT_EQ(stamp(S::BowmanCloseCombat), now) << "after Stun, not looked at";

  // Free again, the stun state takes the chooser's answer on the next frame.
  StepFrames(3);
  EXPECT_EQ(ai.GetState(), "Stun");
  // The release lets the chooser's answer count again. WebShotSpider was stamped a few frames ago
  // and still cools down, while BowmanCloseCombat kept its stamp from more than 5 s ago, so it is
  // the one that is ready.
  bot.Body().SetStun(false);
  Step();
  EXPECT_EQ(ai.GetState(), "BowmanCloseCombat");
}

TEST_F(BotAiTest, SpeedDoublesOutsideTheSafeStatesAndTheGroupJoinsTheLeaderOnce) {
  Player(CharacterIsland::kStart);
  std::vector<Bot> bots;
  // Members are added in the order of the bots, so member i belongs to bot i, and the first one
  // leads. The bots stand at x = -6, -4 and -2.
  for (int i = 0; i < 3; ++i) {
    testsupport::TestGroupedMob& member = group.Add(/*leader*/ i == 0);
    bots.push_back(Place({-6.0f + 2.0f * i, 0, -14}, std::nullopt, [&](engine::GameObject& o, BotAi&) {
      o.AddComponent<testsupport::TestMobDataComponent>().Group = &member;
    }));
  }
  StepFrames(2);
  BotAi& leader = *bots[0].Ai;
  const float walk = bots[0].Body().GetMoveSpeed();
  EXPECT_EQ(leader.GetMoveSpeed(true), walk);
  EXPECT_EQ(leader.GetMoveSpeed(false), 2.0f * walk);
  EXPECT_EQ(leader.GetAnim()->GetFloat("State"), 0.0f);

  // A follower fights alone: no one joins it.
  bots[1].Ai->ChangeState(S::MeleeAttack);
  Step();
  EXPECT_EQ(fights.Steps, std::vector<std::string>{"start"});
  EXPECT_EQ(bots[1].Ai->GetAnim()->GetFloat("State"), 1.0f);
  // This adds a stop, and the leader will make bot 1 start a second time, which is why the counts
  // below look at the leader and bot 2.
  bots[1].Ai->ChangeState(S::Idle);

  // The others join inside this call; no frame runs before the checks.
  leader.ChangeState(S::MeleeAttack);
  for (const Bot& b : bots) {
    EXPECT_EQ(b.Ai->GetState(), "MeleeAttack");
    EXPECT_FALSE(group.Members()[&b - bots.data()].NeedAggression()) << "reset on joining";
  }
  EXPECT_EQ(fights.Starts(&leader), 1);
  EXPECT_EQ(fights.Starts(bots[2].Ai), 1);
  // The joined bots enter MeleeAttack too; if that raised the group in turn, a second entry would
  // stand here.
  EXPECT_EQ(group.Members()[2].Raised, std::vector<bool>{true}) << "asked once, it raises nothing of its own";
}

TEST_F(BotAiTest, AfterThePlayersDeathTheBotRunsBackAndNeverSensesThePlayerAgain) {
  Player(CharacterIsland::kStart);
  Bot bot = Place(CharacterIsland::kStart + Vector3(0, 0, -1.5f));
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  EXPECT_TRUE(ai.IsPlayerVisibleOrHearing());
  // The event acts within the call: the state is read before another frame runs.
  isle.Game.Root().GameEvents().PushEvent(PlayerStatsDieEvent{});
  TakeErrors();  // the player's own death screen is not part of this island
  EXPECT_EQ(ai.GetState(), "Evade");
  for (int i = 0; i < 120; ++i) {
    Step();
    ASSERT_FALSE(ai.IsPlayerVisibleOrHearing()) << i;
  }
  EXPECT_NE(ai.GetState(), "MeleeAttack");
  TakeErrors();
}

TEST_F(BotAiTest, AnIdleBotFarFromThePlayerSwitchesItsAnimatorOffAndItsWaitStops) {
  engine::GameObject& player = Player(CharacterIsland::kStart);
  Bot bot = Place({-4, 0, -12}, std::nullopt, [](engine::GameObject&, BotAi& ai) { ai.DisableDistance = 5; });
  StepFrames(2);
  BotAi& ai = *bot.Ai;
  // The player stands farther away than the 5 set above, so the AI stops its waiting clock along
  // with the animator.
  RunFor(6.0f);
  EXPECT_FALSE(ai.GetAnim()->Enabled());
  EXPECT_EQ(ai.GetState(), "Idle") << "beyond the wait's 4 s, still waiting";
  // The player is now 4 away, inside DisableDistance, and one frame is enough to switch the
  // animator on again.
  player.GetTransform().SetPosition({-4, 0, -8});
  Step();
  EXPECT_TRUE(ai.GetAnim()->Enabled());
}

TEST_F(BotAiTest, APatrolSkipsARoutePointWithoutAPathAndGoesOnFromPointToPoint) {
  Player(CharacterIsland::kStart);  // near enough for an idle bot to keep its clock going
  // The unreachable point comes first, so the patrol must give it up before it can reach either of
  // the others.
  route.Points = {engine::test::TestIsland::kInsidePen, {-6, 0, -12}, {-2, 0, -12}};
  Bot bot = Place({-4, 0, -12}, std::nullopt, [&](engine::GameObject& o, BotAi& ai) {
    o.AddComponent<testsupport::TestMobDataComponent>().Route = &route;
    // Shortens the 4 s wait, so that the frames allowed below go into walking.
    ai._statesConfig = Settings([](AIStatesAsset& a) { a.IdleStateConfig.WaitTimer = 0.1f; });
  });
  // A second point reached shows that the route went on after the first; the limit of 900 frames
  // fails the test instead of letting it hang.
  ASSERT_TRUE(RunUntil([&] { return route.Reached >= 2; }, 900)) << bot.Ai->GetState();
  EXPECT_EQ(bot.Ai->GetState(), "Patrol") << "a route goes on from point to point";
  EXPECT_GE(route.Cancelled, 1) << "the pen's point has no path";
}

TEST_F(BotAiTest, RunningBackEndsInIdleWithoutAPathOnArrivalOrWhenStuck) {
  // Far above the island: no mesh point near its spawn, six frames of trying.
  Bot lost = Place({-4, 40, -12});
  StepFrames(2);
  lost.Ai->ChangeState(S::Evade);
  // Five frames of trying still stay in Evade; the single step after them is the sixth, which
  // gives up.
  StepFrames(5);
  EXPECT_EQ(lost.Ai->GetState(), "Evade");
  Step();
  EXPECT_EQ(lost.Ai->GetState(), "Idle");
  TakeErrors();

  // On the island, away from its spawn, it runs back to within 0.5 of it (the mesh point
  // nearest to the spawn is the spawn).
  Bot home = Place({-4, 0, -12});
  StepFrames(2);
  // Puts the bot 6 units from its spawn and lets a frame pass before Evade, so that the state
  // starts from the new place.
  const auto away = [&] {
    home.Ai->GetNavMesh()->Warp(home.Ai->GetSpawnPoint() + Vector3(6, 0, 0));
    Step();
    home.Ai->ChangeState(S::Evade);
  };
  away();
  EXPECT_TRUE(RunUntil([&] { return home.Ai->GetState() == "Idle"; }, 900));
  EXPECT_LT(Vector3::Distance(home.Ai->Position(), home.Ai->GetSpawnPoint()), 0.6f);

  // Held in place (its agent stopped), it gives up after 3 s.
  away();
  int frames = 0;
  while (home.Ai->GetState() == "Evade" && frames < 600) {
    // Stopped again before each frame, so the state cannot get the agent going in between. The cap
    // of 600 frames ends the loop if the bot never gives up.
    home.Ai->GetNavMesh()->SetIsStopped(true);
    Step();
    ++frames;
  }
  EXPECT_EQ(home.Ai->GetState(), "Idle");
  EXPECT_GT(frames * engine::test::kFrameSeconds, 3.0f);
}

TEST(BotDebuffChanceTest, EachFailedRollRaisesTheNextChanceAndASuccessResetsIt) {
  BotDebuffChance debuff;
  debuff.Reset(0.1f);
  std::vector<float> chances;
  for (int i = 0; i < 4; ++i) {
    // A roll multiplies the chance by the failures so far plus one before it is compared with
    // 0.99: 0.1 * 1 = 0.1, 0.1 * 2 = 0.2 and 0.2 * 3 = 0.6 fail, and 0.6 * 4 = 2.4 lands.
    const bool landed = debuff.Roll(0.99f, 0.1f);
    chances.push_back(debuff.chance);
    EXPECT_EQ(landed, i == 3) << i;
  }
  EXPECT_FLOAT_EQ(chances[0], 0.1f);
  EXPECT_FLOAT_EQ(chances[1], 0.2f);
  EXPECT_FLOAT_EQ(chances[2], 0.6f);
  EXPECT_FLOAT_EQ(chances[3], 0.1f) << "2.4 landed; back to the base";
  EXPECT_EQ(debuff.count, 0);
  // Failures are counted downwards, so this one takes count from 0 to -1. Reset puts the chance
  // back to the base but leaves count alone.
  EXPECT_FALSE(debuff.Roll(0.5f, 0.1f));
  debuff.Reset(0.1f);
  EXPECT_EQ(debuff.count, -1) << "the streak outlives a new visit";
}

TEST_F(BotAiTest, TheGasBotCastsOnlyOnceHurtAndAsOftenAsItsChanceSays) {
  Player(CharacterIsland::kStart);
  const auto gasBot = [&](float chance) {
    return Place(CharacterIsland::kStart + Vector3(0, 0, -2), std::nullopt,
                 [chance](engine::GameObject&, BotAi& ai) {
                   ai._statesConfig = Settings([chance](AIStatesAsset& a) {
                     // The whole record is copied first; copied after the three single values it
                     // would overwrite them.
                     a.GasStateConfig = GasBotStatesAsset()->GasStateConfig;
                     a.GasStateConfig.AttackChance = chance;
                     a.GasStateConfig.AttackDelay = 0.2f;
                     a.GasStateConfig.CastTime = 0.3f;
                   });
                 },
                 "", kGasBotTemplatePath, "eel");
  };
  // Counts the frames on which the red indicator turns from hidden to shown, so a cast that lasts
  // many frames counts once. An indicator already shown at the first step counts too, since was
  // starts as false.
  const auto castsIn = [&](BotAi& ai, float seconds) {
    int casts = 0;
    bool was = false;
    for (float t = 0; t < seconds; t += engine::test::kFrameSeconds) {
      Step();
      const bool shown = ai.CastIndicatorRed().GetGameObject().ActiveSelf();
      if (shown && !was) ++casts;
      was = shown;
    }
    return casts;
  };
  Bot always = gasBot(100);
  StepFrames(2);
  EXPECT_EQ(always.Ai->GetState(), "Gas");
  EXPECT_EQ(castsIn(*always.Ai, 3.0f), 0) << "at full health";
  always.Body().Damage(OneHit(), nullptr);
  // With a 0.2 s wait and a 0.3 s cast, and the wait starting with the hit, casts begin at about
  // 0.2, 0.7, 1.2, 1.7 and 2.2 s; the next would come at 2.7 s, past the end.
  EXPECT_EQ(castsIn(*always.Ai, 2.5f), 5) << "every 0.5 s: a wait, then a cast";
  world.DestroyImmediate(*always.Placed.Object);

  Bot never = gasBot(0);
  StepFrames(2);
  // Once the bot is hurt, full health no longer holds it back, so what prevents the cast here is
  // the chance of 0.
  never.Body().Damage(OneHit(), nullptr);
  EXPECT_EQ(castsIn(*never.Ai, 3.0f), 0);
}

struct ShotLog {
  std::vector<SpawnProjectileEvent> Shots;
  void OnShot(const SpawnProjectileEvent& e) { Shots.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

TEST_F(BotAiTest, TheWebSpiderWalksWhileAWallStandsBetweenAndShootsOnAClearLine) {
  ShotLog shots;
  isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&ShotLog::OnShot>(&shots));
  engine::GameObject& player = Player({-4, 0, -6});
  // Besides Dead this is the one state listed, so the spider has nowhere else to go and the test
  // can watch a single state throughout.
  Bot spider = Place({-4, 0, -12}, std::vector<S>{S::WebShotSpider, S::Dead}, nullptr, "", kWebSpiderTemplatePath, "eel");
  engine::GameObject& wall = engine::test::TestIsland::AddBox(world, "Screen", {-4, 1, -9}, {3, 2, 0.2f},
                                                              engine::test::TestIsland::kWallsLayer);
  StepFrames(2);
  BotAi& ai = *spider.Ai;
  ASSERT_EQ(ai.GetState(), "WebShotSpider");
  // Turned to face the player, so that the wall and not the angle is what holds the shot back.
  ai.GetSelfTrans().LookAt(player.GetTransform().Position());
  StepFrames(30);
  EXPECT_TRUE(ai.GetAnim()->GetBool("StopCast")) << "within range, but the wall takes the ray";
  world.DestroyImmediate(wall);
  EXPECT_TRUE(RunUntil([&] { return !ai.GetAnim()->GetBool("StopCast"); }, 300)) << "a clear line: it casts";

  // The cast's moment lets the web go at the player, from in front of the spider.
  ASSERT_TRUE(RunUntil([&] { return shots.Shots.size() == 1; }, 300));
  const SpawnProjectileEvent& shot = shots.Shots.front();
  EXPECT_EQ(shot.Type, ProjectileType::SpecialProjectile);
  EXPECT_EQ(shot.Target, &player.GetTransform());
  EXPECT_EQ(shot.OwnerNameKey, spider.Body().GetNameKey());
  EXPECT_EQ(shot.Attack.PhysD, 2.0f);
  EXPECT_EQ(shot.Attack.AttackSourceNameKey, spider.Body().GetAttackInfo().AttackSourceNameKey);
  // The distance agrees with the default ProjectileSpawnPositionDist of 1.5 in the web shot's
  // settings.
  EXPECT_NEAR(Vector3::Distance(shot.SpawnPosition, ai.Position()), 1.5f, 0.01f);
  EXPECT_EQ(ai.GetState(), "WebShotSpider") << "its only battle state is none: it stays";
}

}  // namespace
}  // namespace cairn
