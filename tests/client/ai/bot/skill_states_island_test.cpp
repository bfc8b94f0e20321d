// A shaman and a beast on the character test island, as the player meets them: the shaman
// throws a bomb that explodes on the player and then casts bolts at them; the beast leaps onto
// the player and bites them to bleed. Every hit reaches the player's health only through the
// logic's commands, with both cores agreeing after each.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/caster_beast_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/ai/projectiles/bomber_projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/ai/projectiles/projectile_events.h"
#include <optional>
#include "client/ai/projectiles/projectile_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/lifetime.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/buffs_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;

// Plays two fights on one island world and checks them from what the fixture records: projectile
// events in the shot log, health losses noted as commands end, and the player's position frame by
// frame. A test places a bot with its own tuned settings, then lets FramesUntil step the world
// from one milestone to the next. The order matters, because later stages compare against the
// counts and the health value left by earlier ones.
struct SkillShotLog {
  std::vector<SpawnProjectileEvent> Shots;
  void OnShot(const SpawnProjectileEvent& e) { Shots.push_back(e); }
  int Of(ProjectileType type) const {
    int n = 0;
    for (const auto& s : Shots) n += s.Type == type ? 1 : 0;
    return n;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class SkillStatesIslandTest : public engine::test::EngineTest {
 protected:
  SkillStatesIslandTest() : isle(world) {
    InstallCasterBeastTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    InstallProjectileContent(world);
    ProjectileController::Instance(world);  // as the island's scene holds it
    isle.Game.Root().GameEvents().SubscribeTo(BindEventHandler<&SkillShotLog::OnShot>(&shots));
    // Runs as a command ends, so a health change made inside a command is already taken into
    // lastHealth when FramesUntil compares. What is left over there must have come from somewhere
    // else.
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      if (!isle.Game.CoresAgree()) ++disagreements;
      const float now = Health();
      // Only losses are stored, as positive amounts: 20 falling to 17 adds 3. Healing just moves
      // lastHealth, and two losses inside one command would make a single entry.
      if (now < lastHealth) hits.push_back(lastHealth - now);
      lastHealth = now;
    });
    player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
    // Until here lastHealth is zero, so health rising while the player is made cannot count as a
    // hit. The real starting value is taken before the first frames run.
    lastHealth = Health();
    StepFrames(2);
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); }
  bool Bleeding() {
    // Entries without a buff are passed over, since the id is read through the pointer.
    for (const ActiveBuff& buff : MemberOf<BuffsModuleCmd>(Cmd())->GetActiveBuffs().Read()) {
      if (buff.Buff != nullptr && *buff.Buff->GetId() == "bleeding_effect") return true;
    }
    return false;
  }
  // Frames until done, each checking the player's health changes only within a command.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each step, so one that already holds costs no frame. With a
    // limit of 900 it is called at most 901 times, which matters for conditions that also keep
    // counts.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
      // Returning false here makes the caller's assertion stop the test at the frame where the
      // stray change happened.
      if (Health() != lastHealth) {
        ADD_FAILURE() << "a change of the player's health outside a command";
        return false;
      }
      trail.push_back(player->GetTransform().Position());
    }
    // The loop ends right after a step, so this last look covers the frame just run.
    return done();
  }

  BotAi& Place(const char* templatePath, Vector3 at, const std::function<void(AIStatesAsset&)>& tune) {
    testsupport::PlacedBot placed = testsupport::PlaceBot(world, templatePath, "eel", at, "", [&](engine::GameObject& o) {
      BotAi& ai = *o.GetComponent<BotAi>();
      // The settings are copied before tuning, so the changes stay with this bot and do not reach
      // the object it pointed to until now.
      auto settings = std::make_shared<AIStatesAsset>(*ai._statesConfig);
      tune(*settings);
      ai._statesConfig = settings;
    });
    return *placed.Object->GetComponent<BotAi>();
  }

  CharacterIsland isle;
  SkillShotLog shots;
  engine::GameObject* player = nullptr;
  std::vector<float> hits;
  std::vector<Vector3> trail;
  int disagreements = 0;
  float lastHealth = 0;
};

TEST_F(SkillStatesIslandTest, AShamanThrowsABombThatExplodesOnThePlayerThenCastsBolts) {
  // Out of the player's sight until its bomb is ready.
  player->GetTransform().SetPosition({-2, 0, 12});
  BotAi& shaman = Place(kShamanTemplatePath, {0, 0, -12}, [](AIStatesAsset& a) {
    a.ThrowBombStateConfig.CooldownTime = 4;
    a.ShamanFallbackStateConfig.ActivationRange = 0;
  });
  // Running 4.5 seconds outlasts the bomb's cooldown of 4, and the check after it makes sure the
  // shaman is not already attacking when the player comes back.
  RunFor(4.5f);
  ASSERT_FALSE(shaman.IsAttackState(shaman.CurrentState())) << shaman.GetState();
  player->GetTransform().SetPosition(CharacterIsland::kStart);
  // FramesUntil treats a difference from this value as a fault, so it starts from the health as it
  // is now.
  lastHealth = Health();

  ASSERT_TRUE(FramesUntil([&] { return shots.Of(ProjectileType::BomberBomb) == 1; }, 900)) << shaman.GetState();
  // The wait stops at the first check that finds a bomb in the log, so the newest entry is that
  // bomb.
  const SpawnProjectileEvent bomb = shots.Shots.back();
  EXPECT_EQ(bomb.Target, &player->GetTransform());
  EXPECT_EQ(bomb.Attack.ItemType, ItemType::All);
  EXPECT_EQ(bomb.Attack.Accuracy, 10000.0f);
  // The tuning above leaves the radius alone, so the shared asset still gives the expected value.
  EXPECT_EQ(bomb.Attack.Range, ShamanStatesAsset()->ThrowBombStateConfig.BombDamageRadius);
  EXPECT_LE(Vector3::Distance(bomb.SpawnPosition, CharacterIsland::kStart), 5.1f) << "thrown from within half its range";
  // The blast's hit is the one the bomb's end sees.
  std::optional<std::size_t> hitsAtBlast;
  for (const auto& p : ProjectileController::Instance(world).Pool()) {
    // The pool is searched for an active bomb, the one in flight. Projectiles of other types and
    // inactive ones are skipped.
    if (auto* b = dynamic_cast<BomberProjectile*>(p.Get()); b != nullptr && b->GetGameObject().ActiveSelf()) {
      const std::size_t before = hits.size();
      // The callback runs long after this loop turn, so it keeps its own copy of the count, while
      // hitsAtBlast is a local that lives to the end of the test. With no hits before and one by
      // the end, it stores 1.
      b->SetOnFinish([&, before] { hitsAtBlast = hits.size() - before; });
    }
  }
  // An empty optional means the bomb is still on its way, and zero means it ended without a hit,
  // which the next check rejects.
  ASSERT_TRUE(FramesUntil([&] { return hitsAtBlast.has_value(); }, 600)) << "the bomb explodes";
  EXPECT_GE(*hitsAtBlast, 1u) << "on the player";

  ASSERT_TRUE(FramesUntil([&] { return shots.Of(ProjectileType::ShamanMagic) >= 1; }, 900)) << shaman.GetState();
  const SpawnProjectileEvent bolt = shots.Shots.back();
  EXPECT_EQ(bolt.Target, &player->GetTransform());
  EXPECT_EQ(bolt.Attack.PhysD, 3.0f);
  // The count is taken after the bomb's hits, so they cannot satisfy the wait: with 1 hit so far,
  // a second is needed.
  const std::size_t before = hits.size();
  ASSERT_TRUE(FramesUntil([&] { return hits.size() > before; }, 600)) << "the bolt reaches the player";
  EXPECT_EQ(shaman.GetState(), "ShamanMagicAttack");
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  isle.SaveTrail(trail, "shaman_bomb_and_bolt.png");
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

TEST_F(SkillStatesIslandTest, ABeastLeapsOntoThePlayerAndBitesThemToBleed) {
  BotAi& beast = Place(kBeastTemplatePath, CharacterIsland::kStart + Vector3(0, 0, -8), [](AIStatesAsset& a) {
    a.TigerJumpStateConfig.CooldownTime = 0;
    a.TigerJumpStateConfig.Accuracy = 10000;  // the player's evasion never wins the roll
    a.BleedingsStateConfig.CooldownTime = 3;
    // Cooldowns of 99 keep the cleave and the tail strike out of this fight, so the leap and the
    // bite are what is seen.
    a.CastCleaveStateConfig.CooldownTime = 99;
    a.CastTailStrikeStateConfig.CooldownTime = 99;
  });
  bool agentOffInFlight = false;
  // Read before the leap changes it, as the measure for both the raised value and the restored
  // one.
  const float acceleration = beast.GetNavMesh()->Acceleration();
  float leapAcceleration = 0.0f;
  int leaps = 0;
  std::string was;
  ASSERT_TRUE(FramesUntil([&] {
    const std::string state = beast.GetState();
    // A leap is counted on entry only: the states MeleeAttack, TigerJump, TigerJump on three
    // checks give one leap.
    if (state == "TigerJump" && was != state) ++leaps;
    was = state;
    // Once true this stays true, because the agent is switched on again later and a single look at
    // the end would miss it.
    agentOffInFlight = agentOffInFlight || (state == "TigerJump" && !beast.GetNavMesh()->Enabled());
    if (state == "TigerJump") leapAcceleration = beast.GetNavMesh()->Acceleration();
    // Stopping at the first hit freezes the scene there, so the state and distance checked below
    // belong to the moment of that hit.
    return !hits.empty();
  }, 900)) << beast.GetState() << " at " << beast.GetPlayerDist();
  // A certain hit lands with the first leap: its new streak does not miss its first roll.
  EXPECT_EQ(leaps, 1);
  EXPECT_EQ(beast.GetState(), "TigerJump") << "the first hit is the leap's";
  EXPECT_TRUE(agentOffInFlight) << "the leap moves the body itself";
  EXPECT_EQ(leapAcceleration, 10.0f * acceleration);
  EXPECT_LT(beast.GetPlayerDist(), 2.0f) << "it landed on the player";
  // The same fight runs on until the bleeding shows, by which time the leap must have given the
  // agent back.
  ASSERT_TRUE(FramesUntil([&] { return Bleeding(); }, 900)) << beast.GetState();
  EXPECT_TRUE(beast.GetNavMesh()->Enabled());
  EXPECT_EQ(beast.GetNavMesh()->Acceleration(), acceleration) << "back once the leap is over";
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  isle.SaveTrail(trail, "beast_leap_and_bite.png");
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
