// The shaman's and the beast's skill states on the character test island: the bolt's range,
// cone and line, the rage's allies, the fall-back's end, the strikes' approach, frozen sector
// and extra effect, the leap's obstacle and agent, and what each does once the player is gone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_beast_states.h"
#include "client/ai/bot/bot_shaman_states.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/ai/bot/spider_behaviours.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/projectiles/projectile_events.h"
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/combat/combat_indication_events.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/lifetime.h"
#include "engine/math/quaternion.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;
using engine::test::TestIsland;

// Tests skill states one at a time by forcing them instead of waiting for the AI to choose them. A
// bot is placed with a short list of states and its own settings, a few frames run, and then
// ChangeState enters the skill and a hand-sent animation event releases it. Results are read from
// the bot's state, the player's health and buffs, and a log of projectile and effect events. Tests
// that need an exact distance or angle pose the bot with its AI off and switch it on again
// themselves.
struct SkillEventLog {
  std::vector<SpawnProjectileEvent> Shots;
  std::vector<BotTemporaryEffectAddEvent> BotEffects;
  void OnShot(const SpawnProjectileEvent& e) { Shots.push_back(e); }
  void OnBotEffect(const BotTemporaryEffectAddEvent& e) { BotEffects.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class SkillStatesTest : public engine::test::EngineTest {
 protected:
  SkillStatesTest() : isle(world) {
    InstallCasterBeastTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    InstallProjectileContent(world);
    // The log subscribes before a test places its first bot, so it also holds events from the
    // placing and the first frames. Tests that count effects therefore clear it first.
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&SkillEventLog::OnShot>(&log));
    events.SubscribeTo(BindEventHandler<&SkillEventLog::OnBotEffect>(&log));
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); }
  bool PlayerHas(const std::string& id) {
    for (const ActiveBuff& buff : MemberOf<BuffsModuleCmd>(Cmd())->GetActiveBuffs().Read()) {
      if (buff.Buff != nullptr && *buff.Buff->GetId() == id) return true;
    }
    return false;
  }

  BotAi& Place(const char* templatePath, Vector3 at, std::vector<S> states,
               const std::function<void(AIStatesAsset&)>& tune = nullptr) {
    testsupport::PlacedBot placed = testsupport::PlaceBot(world, templatePath, "eel", at, "", [&](engine::GameObject& o) {
      BotAi& ai = *o.GetComponent<BotAi>();
      // The template's own states are replaced, not added to, so a test names the states its bot
      // has to work with.
      ai._botStates.clear();
      for (S s : states) ai._botStates.push_back({s});
      // Each bot gets its own copy of the settings, so two shamans in one test can be tuned
      // differently.
      auto settings = std::make_shared<AIStatesAsset>(*ai._statesConfig);
      // The default is an empty function, and calling one throws, so it is tested first.
      if (tune) tune(*settings);
      ai._statesConfig = settings;
    });
    return *placed.Object->GetComponent<BotAi>();
  }

  // Holds the bot where it is, facing the point turned by yaw degrees, its AI paused.
  void Pose(BotAi& bot, Vector3 at, Vector3 facing, float yaw = 0.0f) {
    // The AI stays off after this returns. A test that wants the bot to act must enable it again.
    bot.SetEnabled(false);
    // The agent and the transform are both moved, so they agree on where the bot stands.
    bot.GetNavMesh()->Warp(at);
    bot.GetSelfTrans().SetPosition(at);
    // The target takes the bot's own height, so the bot turns level and does not tilt up or down.
    bot.GetSelfTrans().LookAt({facing.x, at.y, facing.z});
    // The turn comes after the facing and adds to it: a yaw of 10 leaves the bot looking 10
    // degrees past the point.
    bot.GetSelfTrans().Rotate({0.0f, yaw, 0.0f});
    Step();
  }

  template <class T>
  T& StateOf(BotAi& bot) {
    // The cast gives null when the bot is in some other state. A reference has to be returned, so
    // that case throws, naming the actual state, and the test fails there.
    T* state = dynamic_cast<T*>(bot.CurrentStateObject());
    if (state == nullptr) throw std::logic_error("the bot is in " + bot.GetState());
    return *state;
  }

  CharacterIsland isle;
  SkillEventLog log;
};

TEST_F(SkillStatesTest, TheBoltCastsOnlyWithinHalfItsRangeInsideTheNarrowConeOnAClearLine) {
  engine::GameObject& player = isle.MakePlayer(CharacterIsland::kStart);
  const Vector3 p = CharacterIsland::kStart;
  BotAi& shaman = Place(kShamanTemplatePath, p + Vector3(0, 0, -7), {S::ShamanMagicAttack, S::Dead},
                        [](AIStatesAsset& a) { a.ShamanMagicAttackStateConfig.ProjectileSpawnPositionDist = 3; });
  StepFrames(3);
  ASSERT_EQ(shaman.GetState(), "ShamanMagicAttack");
  auto& bolt = StateOf<MagicAttackState>(shaman);
  // Follows is the expected answer: true means the shaman must still move or turn before it may
  // cast. Half the range of 10 is 5, so at 4.5 the distance is fine and the last four rows depend
  // on the yaw and the wall alone.
  struct Case {
    float Distance;
    float Yaw;
    bool Wall;
    bool Follows;
  };
  const std::vector<Case> cases = {
      {7.0f, 0.0f, false, true},   // within the range of 10, not within half of it
      {4.5f, 0.0f, false, false},  // the player's own body ends the line
      {4.5f, 10.0f, false, true},  // 7.5 degrees to each side
      {4.5f, 6.0f, false, false},
      {4.5f, 0.0f, true, true},    // a wall between the bolt's start and the player
  };
  for (const Case& c : cases) {
    // With the shaman 4.5 away and the bolt starting 3 ahead of it, the bolt starts 1.5 from the
    // player. The wall stands 1 from the player, so it lies on the bolt's way and not behind its
    // start.
    engine::GameObject* wall =
        c.Wall ? &TestIsland::AddBox(world, "Screen", p + Vector3(0, 1, -1), {3, 2, 0.2f}, TestIsland::kWallsLayer) : nullptr;
    Pose(shaman, p + Vector3(0, 0, -c.Distance), p, c.Yaw);
    EXPECT_EQ(bolt.NeedToFollow(), c.Follows) << c.Distance << " " << c.Yaw << " " << c.Wall;
    // Removed at once, because the shot further down is fired from the same distance and needs a
    // clear line.
    if (wall != nullptr) world.DestroyImmediate(*wall);
  }

  // The bolt starts 0.9 of the way to a player nearer than its spawn distance of 3.
  Pose(shaman, p + Vector3(0, 0, -2), p);
  // The player is 2 away, so the start is 0.9 times 2, or 1.8, and not 3, which would lie behind
  // the player.
  EXPECT_NEAR(Vector3::Distance(bolt.GetProjectileSpawnPosition(), shaman.Position()), 1.8f, 0.01f);
  Pose(shaman, p + Vector3(0, 0, -4.5f), p);
  // Pose left the AI off, and the shot has to come from the shaman's own update.
  shaman.SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return log.Shots.size() == 1; }, 300));
  EXPECT_EQ(log.Shots[0].Type, ProjectileType::ShamanMagic);
  EXPECT_EQ(log.Shots[0].Target, &player.GetTransform());
  EXPECT_FALSE(bolt.CanCast()) << "cleared by the release";
}

TEST_F(SkillStatesTest, TheRageWalksToTheLaterOfTwoEqualAlliesAndBuffsBothButNeverItself) {
  isle.MakePlayer(CharacterIsland::kStart);
  const Vector3 at{-4, 0, -12};
  BotAi& shaman = Place(kShamanTemplatePath, at, {S::Idle, S::ShamanRage, S::Dead});
  BotAi& first = Place(kBeastTemplatePath, at + Vector3(-3, 0, 0), {S::Idle, S::Dead});
  BotAi& second = Place(kBeastTemplatePath, at + Vector3(3, 0, 0), {S::Idle, S::Dead});
  BotAi& far = Place(kBeastTemplatePath, at + Vector3(0, 0, 12), {S::Idle, S::Dead});
  StepFrames(3);
  shaman.ChangeState(S::ShamanRage);
  auto& rage = StateOf<RageMagicState>(shaman);
  // Both near allies stand 3 away, so distance cannot decide between them and the one placed later
  // is taken.
  EXPECT_LT(Vector3::Distance(rage.Destination(), second.Position()), 0.5f);
  // The walk and the cast run by themselves up to this animator flag. The release is then sent by
  // hand, which fixes the moment it happens.
  ASSERT_TRUE(RunUntil([&] { return shaman.GetAnim()->GetBool("MagicEndCast"); }, 600)) << shaman.GetState();
  // Cleared just before the release, so the list below holds this one cast's effects and nothing
  // earlier.
  log.BotEffects.clear();
  shaman.SendAnimEvent();
  EXPECT_EQ(shaman.GetState(), "Idle");
  std::vector<ICombatIndicateTarget*> buffed;
  for (const auto& e : log.BotEffects) {
    EXPECT_EQ(e.EffectId, kShamanRageEffect);
    buffed.push_back(e.Target);
  }
  // The events name their target by its indicator component, so the bots are compared through the
  // same component.
  const auto indicator = [](BotAi& b) { return b.GetComponent<ICombatIndicateTarget>(); };
  // Comparing whole lists checks the order and the count too: each near ally gets the effect once,
  // and the one placed 12 away gets none.
  EXPECT_EQ(buffed, (std::vector<ICombatIndicateTarget*>{indicator(first), indicator(second)})) << "not the far one, not itself";
  (void)far;

  // Alone, it has no one to buff.
  BotAi& lonely = Place(kShamanTemplatePath, {4, 0, -16}, {S::Idle, S::ShamanRage, S::Dead}, [](AIStatesAsset& a) {
    // The nearest other bot was placed about 6.4 away, 5 across and 4 along, so a range of 1
    // leaves this shaman alone.
    a.ShamanRageStateConfig.ActivationRange = 1;
  });
  StepFrames(3);
  lonely.ChangeState(S::ShamanRage);
  // No frame runs between the change and this check: the state gives up while it is being entered.
  EXPECT_EQ(lonely.GetState(), "Idle");
}

TEST_F(SkillStatesTest, SpikeCastsAlternateBetweenMakingTheAuraAndEndingItAndEachWaitsAfterItsCast) {
  engine::GameObject& player = isle.MakePlayer(CharacterIsland::kStart);
  BotAi& shaman = Place(kShamanTemplatePath, {-4, 0, -12}, {S::Idle, S::CastSpikes, S::Dead}, [](AIStatesAsset& a) {
    a.CastSpikesStateConfig.SelfEffectId = kShamanRageEffect;
    a.CastSpikesStateConfig.AfterCastWaitTime = 0.5f;
    a.CastSpikesStateConfig.CooldownTime = 99;
  });
  StepFrames(3);
  BotSpikeAuraHooks& hooks = world.Statics().Get<BotSpikeAuraHooks>();
  // The reference above is the world's own set of hooks, so writing to it changes what the states
  // call. This copy keeps the real hooks so they can be put back after the empty ones.
  const BotSpikeAuraHooks game = hooks;
  hooks = {};
  shaman.ChangeState(S::CastSpikes);
  // Drops errors logged so far, so the count below belongs to the animation event alone.
  TakeErrors();
  shaman.SendAnimEvent();
  EXPECT_EQ(TakeErrors().size(), 1u) << "no aura to make in a world without one";
  // Forty frames are longer than the half second of waiting after a cast, so the bot must be back
  // in Idle and ready for the next one.
  StepFrames(40);
  ASSERT_EQ(shaman.GetState(), "Idle");

  // The game's own aura: on the caster with its name key and 10 s of activity, off with the next cast.
  hooks = game;
  shaman.ChangeState(S::CastSpikes);
  shaman.SendAnimEvent();
  const auto* made = shaman.GetGameObject().GetComponent<SkillIsActive>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->OwnerNameKey, shaman.GetNameKey());
  EXPECT_FLOAT_EQ(made->countdownActiveAbility, 10);
  StepFrames(40);
  ASSERT_EQ(shaman.GetState(), "Idle");
  // The aura from the cast before is still on the shaman, so this cast takes the other branch and
  // ends it.
  shaman.ChangeState(S::CastSpikes);
  shaman.SendAnimEvent();
  StepFrames(40);
  EXPECT_EQ(shaman.GetGameObject().GetComponent<SkillIsActive>(), nullptr);
  ASSERT_EQ(shaman.GetState(), "Idle");

  bool aura = false;
  std::vector<std::string> steps;
  hooks.HasAura = [&](const BotAi&) { return aura; };
  hooks.EndAura = [&](BotAi&) {
    aura = false;
    steps.push_back("end");
  };
  hooks.AddAura = [&](BotAi&, engine::Transform* target) {
    aura = true;
    steps.push_back(target == &player.GetTransform() ? "add at the player" : "add");
  };
  for (int cast = 0; cast < 2; ++cast) {
    shaman.ChangeState(S::CastSpikes);
    // Cleared for each cast, so the expected numbers are per cast: 1 when the aura is made, 0 when
    // it is ended.
    log.BotEffects.clear();
    shaman.SendAnimEvent();
    shaman.SendAnimEvent();  // a second event of the same cast does nothing
    EXPECT_EQ(log.BotEffects.size(), cast == 0 ? 1u : 0u) << "its own effect comes with the aura";
    // Twenty frames fall inside the half second of waiting and forty go past it, so the two checks
    // enclose the end of the wait.
    StepFrames(20);
    EXPECT_EQ(shaman.GetState(), "CastSpikes") << "waiting after the cast";
    StepFrames(20);
    EXPECT_EQ(shaman.GetState(), "Idle");
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"add at the player", "end"}));
  hooks = {};  // they point into this test
}

TEST_F(SkillStatesTest, RunningAroundFromThePlayersOwnPlaceTakesTheMeshPointThere) {
  isle.MakePlayer(CharacterIsland::kStart);
  BotAi& shaman = Place(kShamanTemplatePath, CharacterIsland::kStart + Vector3(0, 0, -4), {S::RunAround, S::Dead},
                        [](AIStatesAsset& a) { a.RunAroundStateConfig.FindRunPointRange = 6; });
  StepFrames(3);
  auto& run = StateOf<RunAroundState>(shaman);
  EXPECT_TRUE(run.IsRunning());
  // Standing exactly on the player leaves no direction that leads away from them. Pose also stops
  // the AI, so the running state does not move the bot before it is asked for a point.
  Pose(shaman, CharacterIsland::kStart, CharacterIsland::kStart + Vector3(0, 0, 1));
  shaman.GetSelfTrans().SetPosition(shaman.GetPlayerPosition());  // the bodies pushed each other apart
  Vector3 point;
  // The search still has to succeed here, and the point it gives is the one beneath the bot.
  ASSERT_TRUE(run.TryFindPositionToRun(point));
  EXPECT_LT(Vector3::Distance(point, CharacterIsland::kStart), 0.3f) << "with no way out of the player, no move is tried";
}

TEST_F(SkillStatesTest, AFallBackThatNeverArrivesReturnsToBattleAfterFiveSeconds) {
  isle.MakePlayer(CharacterIsland::kStart);
  BotAi& shaman = Place(kShamanTemplatePath, CharacterIsland::kStart + Vector3(0, 0, -2),
                        {S::ShamanMagicAttack, S::ShamanFallback, S::Dead});
  StepFrames(3);
  shaman.ChangeState(S::ShamanFallback);
  ASSERT_EQ(shaman.GetState(), "ShamanFallback");
  float held = 0.0f;
  // The limit of 8 seconds ends the loop even if the state never gives up, and the checks below
  // then fail instead of the test hanging.
  while (shaman.GetState() == "ShamanFallback" && held < 8.0f) {
    // Stopped again on every frame, so the shaman cannot get away even if its state starts the
    // agent anew.
    shaman.GetNavMesh()->SetIsStopped(true);
    Step();
    held += engine::test::kFrameSeconds;
  }
  EXPECT_EQ(shaman.GetState(), "ShamanMagicAttack");
  // The time is added up in whole frames, so the end is looked for in a narrow band just after 5
  // seconds and not at an exact value.
  EXPECT_GT(held, 5.0f);
  EXPECT_LT(held, 5.2f);
}

TEST_F(SkillStatesTest, StrikesApproachAsFarAsTheirKindSaysAndHitFromTheSectorFrozenAtTheCastsStart) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(5);
  const Vector3 p = CharacterIsland::kStart;
  BotAi& beast = Place(kBeastTemplatePath, p + Vector3(0, 0, -6),
                       {S::MeleeAttack, S::CastCleave, S::GiantPunch, S::TailStrike, S::Dead}, [](AIStatesAsset& a) {
                         // The three settings have different types, and the casts to their common
                         // base let one loop tune them all alike.
                         for (AIStatesAsset::AreaStrikeState* r : {static_cast<AIStatesAsset::AreaStrikeState*>(&a.CastCleaveStateConfig),
                                                                   static_cast<AIStatesAsset::AreaStrikeState*>(&a.CastGiantPunchConfig),
                                                                   static_cast<AIStatesAsset::AreaStrikeState*>(&a.CastTailStrikeStateConfig)}) {
                           r->CooldownTime = 99;
                           r->Damage = 4;
                           r->Accuracy = 100;
                           r->CastTime = 0.5f;
                           r->DamageAngle = 90;
                           r->DamageRadius = 3;
                         }
                       });
  StepFrames(3);
  const auto enterAt = [&](S strike, float distance) {
    // Going through MeleeAttack first makes each entry a fresh one, even when the bot is already
    // in the strike asked for, as with the two cleaves in a row below.
    beast.ChangeState(S::MeleeAttack);
    Pose(beast, p + Vector3(0, 0, -distance), p);
    beast.SetEnabled(true);
    beast.ChangeState(strike);
    // One frame is enough to tell the kinds apart: a strike within reach has begun its cast by
    // then, and one out of reach is still approaching.
    Step();
    return dynamic_cast<BotAreaStrikeState*>(beast.CurrentStateObject());
  };
  EXPECT_TRUE(enterAt(S::CastCleave, 1.9f)->CastStarted()) << "within 2: at once";
  EXPECT_FALSE(enterAt(S::CastCleave, 2.4f)->CastStarted()) << "beyond 2: it approaches";
  // The same 2.4 that was too far for the cleave is near enough for the punch, so the reach
  // belongs to the kind of strike.
  EXPECT_TRUE(enterAt(S::GiantPunch, 2.4f)->CastStarted()) << "within 2.5: at once";

  // A cleave whose player steps out of the frozen sector before the blow is not hit.
  BotAreaStrikeState* cleave = enterAt(S::CastCleave, 1.9f);
  // Copied now, to show after the blow that the sector's origin has not moved.
  const Vector3 origin = cleave->StartPosition();
  // A run of 0.6 seconds is longer than the cast time of 0.5, so the blow is sent only after the
  // cast time is over.
  RunFor(0.6f);
  engine::Transform& player = *beast.GetPlayerChestTrans();
  // The bot stands at 1.9 before the player's old place, so the new place is 2.5 straight to its
  // side. That is inside the radius of 3 but 90 degrees off the facing, and the damage angle of 90
  // reaches only 45 to each side.
  player.SetPosition(p + Vector3(2.5f, 0, -1.9f));  // beside the bot: within 3, outside 45 degrees
  float health = Health();
  beast.SendAnimEvent();
  EXPECT_EQ(Health(), health);
  // A miss still completes the cast, so a strike that hits no one does not hold the bot in its
  // state.
  EXPECT_TRUE(cleave->IsCastCompleted());
  EXPECT_EQ(cleave->StartPosition(), origin);
  // Back in front of the bot, since the tail strike below has to hit.
  player.SetPosition(p);

  // A tail strike that hits: the damage, then the knock-down on the player.
  BotAreaStrikeState* tail = enterAt(S::TailStrike, 1.9f);
  RunFor(0.6f);
  health = Health();
  // The tail's blow comes through SendEvent, while the cleave's came through SendAnimEvent.
  beast.SendEvent();
  EXPECT_LT(Health(), health);
  EXPECT_TRUE(PlayerHas("stun_knock_down_effect"));
  EXPECT_TRUE(tail->IsCastCompleted());
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(SkillStatesTest, ALeapWithAnObstacleInItsPathReturnsToBattleWithItsAgentAsItWas) {
  isle.MakePlayer(CharacterIsland::kStart);
  const Vector3 p = CharacterIsland::kStart;
  BotAi& beast = Place(kBeastTemplatePath, p + Vector3(0, 0, -8), {S::MeleeAttack, S::TigerJump, S::Dead},
                       [](AIStatesAsset& a) {
                         a.TigerJumpStateConfig.CooldownTime = 99;
                         // The path check looks only at the walls layer, so the high wall is what
                         // blocks the leap and the player's own body does not count.
                         a.TigerJumpStateConfig.JumpCheckLayerMask = engine::LayerMask::Of(TestIsland::kWallsLayer);
                       });
  // Centred at 1.5 with a height of 3, the wall rises from the ground to 3 and stands halfway
  // along the 8 between beast and player.
  TestIsland::AddBox(world, "High wall", p + Vector3(0, 1.5f, -4), {4, 3, 0.2f}, TestIsland::kWallsLayer);
  StepFrames(3);
  const float acceleration = beast.GetNavMesh()->Acceleration();
  beast.ChangeState(S::TigerJump);
  // Refused within the change itself, before a frame runs.
  EXPECT_EQ(beast.GetState(), "MeleeAttack");
  // A leap under way raises the acceleration and switches the agent off, so a refused one must
  // leave neither change behind.
  EXPECT_EQ(beast.GetNavMesh()->Acceleration(), acceleration);
  EXPECT_TRUE(beast.GetNavMesh()->Enabled());
}

TEST_F(SkillStatesTest, AChargeRunsAtThriceItsSpeedAndNeverBitesThroughAWall) {
  isle.MakePlayer(CharacterIsland::kStart);
  const Vector3 p = CharacterIsland::kStart;
  BotAi& beast = Place(kBeastTemplatePath, p + Vector3(0, 0, -1.2f), {S::MeleeAttack, S::ChargeAndBite, S::Dead},
                       [](AIStatesAsset& a) {
                         a.CastChargeAndBiteStateConfig.CooldownTime = 99;
                         a.CastChargeAndBiteStateConfig.MoveSpeedCoefficient = 1.5f;
                         a.AttackCheckLayer = engine::LayerMask::Of(TestIsland::kWallsLayer);
                       });
  // The screen stands midway between the beast and the player, who are 1.2 apart, so the beast is
  // near enough for the wall to be what matters.
  TestIsland::AddBox(world, "Screen", p + Vector3(0, 1, -0.6f), {3, 2, 0.1f}, TestIsland::kWallsLayer);
  StepFrames(3);
  beast.ChangeState(S::ChargeAndBite);
  ASSERT_EQ(beast.GetState(), "ChargeAndBite");
  // Three times the coefficient of 1.5 gives 4.5 times the body's own move speed.
  EXPECT_FLOAT_EQ(beast.AgentSpeed(), 4.5f * beast.BotController().GetMoveSpeed());
  for (int i = 0; i < 120; ++i) {
    Step();
    // Looked at after every frame, because a flag raised for a moment could be down again by the
    // end.
    ASSERT_FALSE(beast.GetAnim()->GetBool("isAttack")) << i;
  }
  EXPECT_EQ(beast.GetState(), "ChargeAndBite");
}

TEST_F(SkillStatesTest, WithThePlayerGoneTheSkillsHitNothingAndReadNothingOfThePlayer) {
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  StepFrames(5);
  const Vector3 p = CharacterIsland::kStart;
  BotAi& beast = Place(kBeastTemplatePath, p + Vector3(0, 0, -1.5f),
                       {S::Idle, S::MeleeAttack, S::CastCleave, S::TailStrike, S::CastBleeding, S::TigerJump, S::Dead});
  BotAi& shaman = Place(kShamanTemplatePath, p + Vector3(3, 0, -3), {S::Idle, S::ShamanMagicAttack, S::ThrowBomb, S::Dead});
  StepFrames(3);
  // Both skills are entered while the player is still there, so the player vanishes in the middle
  // of each cast and not before it.
  beast.ChangeState(S::TailStrike);
  shaman.ChangeState(S::ThrowBomb);
  // Destroyed at once, so the events sent next already meet a world without the player.
  world.DestroyImmediate(player);
  beast.SendEvent();  // the tail's blow
  EXPECT_TRUE(dynamic_cast<BotAreaStrikeState&>(*beast.CurrentStateObject()).IsCastCompleted());
  // This skill, unlike the two before it, is also entered after the player is gone, so its entry
  // is tested as well as its bite.
  beast.ChangeState(S::CastBleeding);
  beast.SendAnimEvent();  // the bite
  shaman.SendAnimEvent();  // the bomb
  // The bomb's release came with no one to throw at, so no projectile may have been asked for.
  EXPECT_TRUE(log.Shots.empty());
  beast.ChangeState(S::TigerJump);
  // A few frames let both bots notice the loss, and each must end in Idle and not stay in its
  // skill.
  StepFrames(3);
  EXPECT_EQ(beast.GetState(), "Idle");
  EXPECT_EQ(shaman.GetState(), "Idle");
  EXPECT_TRUE(isle.Game.Failures().empty());
}

}  // namespace
}  // namespace cairn
