// The spiders, the web and the spike aura on the character test island, with the player the
// game makes: an ambush spider lies hidden until the player comes within the square root of its
// dist, then rises and hands over to its AI, which spits poison and webs the player, holding
// the player for 5 s; every hit reaches the player's health only through the logic's damage
// command, and both cores agree after each. A spider that rolls against itself vanishes. A
// spitting spider follows while a wall takes its line. Two webs share the player's ring and the
// first to end frees the player. The spike aura hits only strictly within its radius, at most
// once a second, and ends with its caster's death.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_combat_states.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/spider_behaviours.h"
#include "client/ai/bot/spider_states.h"
#include "client/ai/bot/spider_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/components/cast_indicators.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/world/objects/island_object.h"
#include "core/events/lifetime.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;

// Keeps a copy of each projectile event in the order it arrived, so a test can read a shot's
// fields long after the event was delivered.
struct ShotLog {
  std::vector<SpawnProjectileEvent> Shots;
  void OnShot(const SpawnProjectileEvent& e) { Shots.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

// Ties the player's health to the logic's commands: the command hook and MakePlayer are the two
// places that write lastHealth, and Frame compares the live health with it. Damage that went round
// the commands therefore fails the test in the frame it happens. Tests that advance with
// StepFrames, Step or RunFor skip that comparison and leave no trail.
class SpiderIslandTest : public engine::test::EngineTest {
 protected:
  SpiderIslandTest() : isle(world) {
    InstallBotTemplates(world);
    InstallSpiderTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    // Runs at the end of each command, when the outcome is settled. A drop from 100 to 98.5 adds
    // one to hitsTaken, while a rise just moves lastHealth, so healing is not taken for a hit.
    // Disagreements are counted rather than asserted here, and the test checks the total at its
    // end.
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      if (!isle.Game.CoresAgree()) ++disagreements;
      const float now = Health();
      if (now < lastHealth) ++hitsTaken;
      lastHealth = now;
    });
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); }
  void Input(const InputScript& script) { engine::Input::Of(world).Play(script); }
  // Sets both axes, so a walk has no sideways part. In these tests -1 takes the player toward
  // lower z and 0 stands still.
  void Walk(float vertical) { Input(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", vertical)); }
  engine::GameObject& MakePlayer(Vector3 at) {
    player = &isle.MakeControlledPlayer(at);
    // Without this the first Frame would compare the new player's health with the initial 0 and
    // fail.
    lastHealth = Health();
    return *player;
  }
  // A frame, checking the player's health changes only within a command.
  void Frame() {
    Step();
    // A fatal assertion returns from Frame alone, not from the test that called it, so callers
    // that loop must ask HasFatalFailure themselves.
    ASSERT_EQ(Health(), lastHealth) << "a change of the player's health outside a command";
    trail.push_back(PlayerAt());
  }
  // Asks done before each frame and once more after the last, so a condition met in the final
  // frame still counts. It stops in the very frame the condition turns true, which lets the caller
  // measure positions and times of that moment.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      // Ends the wait after a failed health check, which would otherwise be reported again for
      // each of the remaining frames.
      if (HasFatalFailure()) return false;
    }
    return done();
  }
  Vector3 PlayerAt() const { return player->GetTransform().Position(); }
  // Counts the web components on the player, so two webs at once give 2 and a free player gives 0.
  int Holds() const { return static_cast<int>(player->GetComponents<StunneGGWebSpider>().size()); }

  // Built before the counters below, but the hook that writes them is added in the constructor's
  // body, when they already have their starting values.
  CharacterIsland isle;
  engine::GameObject* player = nullptr;
  std::vector<Vector3> trail;
  int disagreements = 0;
  int hitsTaken = 0;
  float lastHealth = 0;
};

TEST_F(SpiderIslandTest, AnAmbushSpiderRisesWhenThePlayerComesCloseSpitsAndWebsThePlayerForFiveSeconds) {
  MakePlayer(CharacterIsland::kStart);
  InstallProjectileContent(world);
  ProjectileController::Instance(world);
  ShotLog shots;
  // Subscribed before the spider is placed, so its first shot cannot be missed.
  isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&ShotLog::OnShot>(&shots));
  // Six units off is well outside the trigger distance of about 2.24, so the spider has to wait
  // for the player's walk.
  const Vector3 lair = CharacterIsland::kStart + Vector3(0, 0, -6);
  testsupport::PlacedBot placed = testsupport::PlaceBot(world, kAmbushSpiderTemplatePath, "eel", lair, "", [](engine::GameObject& o) {
    // The cooldown is changed on a copy, so the settings the template gave the spider keep their
    // own value.
    auto settings = std::make_shared<AIStatesAsset>(*o.GetComponent<BotAi>()->_statesConfig);
    settings->WebShotSpiderStateConfig.CooldownTime = 20;  // one web within the test's watch
    o.GetComponent<BotAi>()->_statesConfig = settings;
    // Added just where the template brought none, because the marker is dereferenced below.
    if (o.GetComponent<MiniMapReceiver>() == nullptr) o.AddComponent<MiniMapReceiver>();
  });
  BotAi& ai = *placed.Object->GetComponent<BotAi>();
  MiniMapReceiver& marker = *placed.Object->GetComponent<MiniMapReceiver>();
  // Valid only until the spider has risen: the component is gone by the time the AI has started,
  // so later checks look it up anew instead of using this pointer.
  StartUpSpider* ambush = placed.Object->GetComponent<StartUpSpider>();
  ASSERT_NE(ambush, nullptr);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(ambush->ActiveSkill()) << "6 away: it lies in wait";
  EXPECT_FALSE(placed.Object->GetTransform().GetChild(0).GetGameObject().ActiveSelf()) << "its model hidden";
  EXPECT_FALSE(ai.HasStarted());
  EXPECT_FALSE(placed.Body->Enabled());
  EXPECT_FALSE(marker.Enabled()) << "off the minimap while hidden";

  // The player walks south until the spider rolls: nearer than the square root of 5.
  Walk(-1);
  ASSERT_TRUE(FramesUntil([&] { return ambush->ActiveSkill(); }, 600));
  Walk(0);
  // Measured before another frame runs, so it is the distance at which the roll happened. The
  // bounds 2.0 and 2.2361 leave room for one frame's step past the square root of 5, but would
  // catch a trigger that came late.
  const float d = Vector3::Distance(PlayerAt(), placed.Object->GetTransform().Position());
  EXPECT_LT(d, 2.2361f);
  EXPECT_GT(d, 2.0f) << "not before";
  EXPECT_TRUE(placed.Object->GetTransform().GetChild(0).GetGameObject().ActiveSelf());
  ASSERT_NE(ambush->Indicator(), nullptr);
  EXPECT_TRUE(ambush->Indicator()->GetGameObject().ActiveSelf()) << "the red ring while it rises";

  // Its rising clip ends in SendEvent: the body and the AI take over.
  ASSERT_TRUE(FramesUntil([&] { return ai.HasStarted(); }, 300));
  EXPECT_TRUE(placed.Body->Enabled());
  EXPECT_TRUE(marker.Enabled()) << "on the minimap once risen";
  EXPECT_EQ(placed.Object->GetComponent<StartUpSpider>(), nullptr) << "the ambush is over";

  // It spits and webs the player; the player stands held for 5 s.
  ASSERT_TRUE(FramesUntil([&] { return Holds() > 0; }, 1800)) << ai.GetState() << " after " << shots.Shots.size() << " shots";
  bool spat = false;
  for (const SpawnProjectileEvent& shot : shots.Shots) spat = spat || shot.Type == ProjectileType::PoisonProjectile;
  EXPECT_TRUE(spat) << "poison before the web";
  const float webbed = ai.Timer();
  // The player pushes against the hold for its whole length. Without input, standing still would
  // prove nothing.
  Walk(1);
  const Vector3 held = PlayerAt();
  ASSERT_TRUE(FramesUntil([&] { return Holds() == 0; }, 600));
  // Both times come from the AI's own timer, and the 0.1 s allows for the frames in which the web
  // starts and ends.
  EXPECT_NEAR(ai.Timer() - webbed, 5.0f, 0.1f);
  EXPECT_LT(Vector3::Distance(PlayerAt(), held), 0.05f) << "held where the web caught it";
  // The walk input was not renewed, so movement now shows that the end of the hold alone gave the
  // player back control.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_GT(Vector3::Distance(PlayerAt(), held), 0.3f) << "free again";
  Walk(0);
  // Guards the other checks: with no hit at all, the health comparison and the core agreement
  // would pass without testing anything.
  EXPECT_GT(hitsTaken, 0);
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  isle.SaveTrail(trail, "ambush_spider_web.png");
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(SpiderIslandTest, AnAmbushSpiderThatRollsAgainstItselfVanishes) {
  MakePlayer(CharacterIsland::kStart);
  testsupport::PlacedBot placed = testsupport::PlaceBot(world, kAmbushSpiderTemplatePath, "eel", CharacterIsland::kStart + Vector3(0, 0, -2),
                                                        "", [](engine::GameObject& o) { o.GetComponent<StartUpSpider>()->chance = 0; });
  // A Ref reads as null once its object is destroyed, whereas the plain pointer in placed must not
  // be used after that.
  engine::Ref<engine::GameObject> spider = placed.Object;
  StepFrames(3);
  EXPECT_EQ(spider.Get(), nullptr);
}

TEST_F(SpiderIslandTest, ASpittingSpiderFollowsWhileAWallTakesItsLineAndSpitsOnAClearOne) {
  ShotLog shots;
  isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&ShotLog::OnShot>(&shots));
  MakePlayer({-4, 0, -6});
  testsupport::PlacedBot placed = testsupport::PlaceBot(world, kWebSpiderTemplatePath, "eel", {-4, 0, -12}, "", [](engine::GameObject& o) {
    BotAi& ai = *o.GetComponent<BotAi>();
    // The ranged attack is the sole living state, so the spider has nothing else to switch to
    // while the wall blocks it.
    ai._botStates = {{S::SpiderRangeAttack}, {S::Dead}};
    auto settings = std::make_shared<AIStatesAsset>(*AmbushSpiderStatesAsset());
    // Limits the attack's ray to the walls' layer, so the wall is what can block it.
    settings->SpiderRangeAttackStateConfig.MissileAttackLayer = engine::LayerMask::Of(engine::test::TestIsland::kWallsLayer);
    ai._statesConfig = settings;
  });
  BotAi& ai = *placed.Object->GetComponent<BotAi>();
  engine::GameObject& wall = engine::test::TestIsland::AddBox(world, "Screen", {-4, 1, -10.5f}, {3, 2, 0.2f},
                                                              engine::test::TestIsland::kWallsLayer);
  StepFrames(2);
  ASSERT_EQ(ai.GetState(), "SpiderRangeAttack");
  // Turned toward the player by hand, so that the wall, 1.5 in front of the spider, lies straight
  // ahead in the next step.
  ai.GetSelfTrans().LookAt(player->GetTransform().Position());
  Step();
  EXPECT_TRUE(ai.GetAnim()->GetBool("StopCast")) << "within range, but the wall takes the ray";
  // Removed at once rather than at the end of a frame, so the next step already sees a clear line.
  world.DestroyImmediate(wall);
  ASSERT_TRUE(RunUntil([&] { return !shots.Shots.empty(); }, 600)) << "a clear line: it spits";
  const SpawnProjectileEvent& shot = shots.Shots.front();
  EXPECT_EQ(shot.Type, ProjectileType::PoisonProjectile);
  EXPECT_EQ(shot.Target, &player->GetTransform());
  EXPECT_EQ(shot.OwnerNameKey, placed.Body->GetNameKey());
  EXPECT_EQ(shot.Attack.PoisonD, 1.5f);
  EXPECT_EQ(shot.OverrideProjectileSpawnOffset, Vector3(0.0f, 0.3f, 0.0f));
  // RunUntil stopped in the frame of the first shot, so the spider still stands where it spat
  // from.
  EXPECT_NEAR(Vector3::Distance(shot.SpawnPosition, ai.Position()), 1.5f, 0.01f);
  // They began 6 apart and the player stays put, so the spider had to walk about 2.5 to pass this.
  EXPECT_LE(Vector3::Distance(ai.Position(), player->GetTransform().Position()), 3.5f + 0.1f) << "it closed to half its range";
}

TEST(SpiderDebuffChanceTest, AfterThreeMissesAtFivePercentTheFourthRollUsesOnePointTwo) {
  BotDebuffChance debuff;
  debuff.Reset(0.05f);
  for (const float expected : {0.05f, 0.1f, 0.3f}) {
    // The draw 0.99 lies above the first three chances, so each roll misses. The chance reads
    // 0.05, then twice that, 0.1, then three times that, 0.3, and four times 0.3 gives the 1.2 of
    // the last roll.
    EXPECT_FALSE(debuff.Roll(0.99f, 0.05f));
    EXPECT_FLOAT_EQ(debuff.chance, expected);
  }
  EXPECT_TRUE(debuff.Roll(0.999f, 0.05f)) << "1.2 lands whatever the draw";
}

TEST_F(SpiderIslandTest, TwoWebsShareThePlayersRingAndTheFirstToEndFreesThePlayer) {
  MakePlayer(CharacterIsland::kStart);
  StepFrames(5);
  player->AddComponent<StunneGGWebSpider>();
  RunFor(2.0f);
  // Added 2 s into the first web, so the first ends about 3 s from here and the second about 2 s
  // after it. That gap is where the freed player is tested.
  player->AddComponent<StunneGGWebSpider>();
  Step();
  ASSERT_EQ(Holds(), 2);
  CastIndicator* ring = player->GetComponentInChildren<CastIndicator>();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(player->GetComponentsInChildren<CastIndicator>().size(), 1u) << "one ring for both";
  // The ring is destroyed with the first web, so it is watched through a Ref that can be asked
  // safely afterwards.
  engine::Ref<CastIndicator> handle = ring;

  Walk(-1);
  const Vector3 held = PlayerAt();
  ASSERT_TRUE(FramesUntil([&] { return Holds() == 1; }, 400));
  EXPECT_EQ(handle.Get(), nullptr) << "the first end takes the ring";
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_GT(Vector3::Distance(PlayerAt(), held), 0.3f) << "free, though the second web still holds";
  ASSERT_TRUE(FramesUntil([&] { return Holds() == 0; }, 400));
  Walk(0);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(SpiderIslandTest, TheSpikeAuraHitsOnlyStrictlyWithinItsRadiusAtMostOnceASecondAndEndsWithItsCaster) {
  engine::GameObject& target = world.CreateObject("Target");
  target.GetTransform().SetPosition({0, 0, -12});
  // Stands in for the player and records each blow with its attacker, so the aura is tested
  // without the logic's health.
  testsupport::RecordingDamageable& receiver = target.AddComponent<testsupport::RecordingDamageable>();
  engine::GameObject& caster = world.CreateObject("Caster");
  // Exactly 3 from the target, equal to the Radius set below. A comparison that included the edge
  // would hit during the 120 frames that follow.
  caster.GetTransform().SetPosition({0, 0, -15});
  engine::Animator& anim = caster.AddComponent<engine::Animator>();
  anim.SetController(BotRig(world));
  SkillIsActive& aura = caster.AddComponent<SkillIsActive>();
  aura.gg = &target.GetTransform();
  aura.OwnerNameKey = "shaman_name";
  aura.animatorEnemy = &anim;
  aura.countdownActiveAbility = 10;
  aura._stateConfig.Radius = 3;
  aura._stateConfig.DPS = 5;
  StepFrames(120);
  EXPECT_TRUE(receiver.Hits.empty()) << "exactly Radius away";

  // Now 2.5 away, inside the radius, and the blow is due in the next step because none has been
  // struck yet.
  caster.GetTransform().SetPosition({0, 0, -14.5f});
  Step();
  ASSERT_EQ(receiver.Hits.size(), 1u) << "at once (a fresh roll state's first blow misses)";
  EXPECT_EQ(receiver.Attackers[0], &caster.GetTransform()) << "the caster is the attacker";
  StepFrames(59);
  EXPECT_EQ(receiver.Hits.size(), 1u) << "not within the second";
  // This makes 180 frames since the first blow, with two more landed. Blows on frames 60, 120 and
  // 180 would give four in all, so the wait is slightly longer than 60 frames.
  StepFrames(121);
  ASSERT_EQ(receiver.Hits.size(), 3u);
  EXPECT_EQ(receiver.Hits[2].Source, std::string("shaman_name"));
  EXPECT_GT(receiver.Hits[2].PhysicalDamage, 0.0f);

  // The aura reads death from the animator it was given and removes its own component, so the aura
  // reference must not be used after the step.
  anim.SetBool("Dead", true);
  Step();
  EXPECT_EQ(caster.GetComponent<SkillIsActive>(), nullptr);
}

}  // namespace
}  // namespace cairn
