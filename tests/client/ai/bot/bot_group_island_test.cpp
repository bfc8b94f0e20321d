// A group of bundled eels on the character test island, as the player meets it: they patrol
// their routes, the leader notices the player and the others join it once, they chase and
// strike (each blow reaching the player's health only through the logic's damage command), lose
// the player behind the wall and run back, and fall to the player's blows in a second fight.
// Around each fight every eel pushes one start and one stop, and the battle tracker follows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/world/building/sense_blocks.h"
#include "client/character/combat/ai_in_battle_tracker.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/bot_group_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::bot_group_island {
namespace {

using engine::InputScript;
using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;

// The bundled eel, its blows landing but light, and one of the player's enough to fell it.
std::shared_ptr<Definitions> WithSharpEels() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {{R"({"id": "\"eel\"")", R"("accuracy": "0")", R"("accuracy": "100")"},
           {R"({"id": "\"eel\"")", R"("hp": "15")", R"("hp": "1")"},
           {R"({"id": "\"eel\"")", R"("physD": "3.0")", R"("physD": "0.3")"},
           {R"({"id": "\"eel\"")", R"("apS": "1.0")", R"("apS": "0.25")"}});
  return defs;
}

struct FightLog {
  std::vector<std::pair<const IBot*, std::string>> Steps;
  void OnStart(const bot_ai_events::BotStartAttackEvent& e) { Steps.emplace_back(e.BotAi, "start"); }
  void OnStop(const bot_ai_events::BotStopAttackEvent& e) { Steps.emplace_back(e.BotAi, "stop"); }
  std::vector<std::string> Of(const IBot* bot) const {
    std::vector<std::string> steps;
    for (const auto& [b, step] : Steps) {
      if (b == bot) steps.push_back(step);
    }
    return steps;
  }
  const Lifetime& GetLifetime() const { return lifetime; }
  Lifetime lifetime;
};

class BotGroupIslandTest : public engine::test::EngineTest {
 protected:
  BotGroupIslandTest() : isle(world, WithSharpEels()) {
    InstallBotTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    InGameEventManager& events = isle.Game.Root().GameEvents();
    events.SubscribeTo(BindEventHandler<&FightLog::OnStart>(&fights));
    events.SubscribeTo(BindEventHandler<&FightLog::OnStop>(&fights));
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] {
      ++commands;
      if (!isle.Game.CoresAgree()) ++disagreements;
      const float now = Health();
      if (now < lastHealth) ++blowsTaken;
      lastHealth = now;
    });
  }

  Commands& Cmd() { return isle.Game.Facade(); }
  float Health() { return MemberOf<PlayerStatModuleCmd>(Cmd())->GetStatValue(Stats::Health); }
  void Input(const InputScript& script) { engine::Input::Of(world).Play(script); }
  // A frame, checking the player's health changes only within a command.
  void Frame() {
    Step();
    // As an island's mob object does with its corpse: out of the player's choice of targets.
    for (BotAi* eel : eels) {
      if (eel->IsDead() && eel->GetAimingTarget()->Enabled()) eel->GetAimingTarget()->SetEnabled(false);
    }
    ASSERT_EQ(Health(), lastHealth) << "a change of the player's health outside a command";
    trail.push_back(player->GetTransform().Position());
    if (deathNote.empty() && player->GetComponent<PlayerController>()->IsDead()) {
      deathNote = "died at frame " + std::to_string(trail.size()) + " with health " + std::to_string(Health()) + " after " +
                  std::to_string(blowsTaken) + " blows";
    }
  }
  std::string deathNote;
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      if (HasFatalFailure()) return false;
    }
    return done();
  }

  CharacterIsland isle;
  FightLog fights;
  // Outlive the eels, which go in TearDown.
  testsupport::TestMobGroup group;
  std::vector<std::unique_ptr<testsupport::TestPatrolRoute>> routes;
  engine::GameObject* player = nullptr;
  std::vector<Vector3> trail;
  std::vector<BotAi*> eels;
  int commands = 0;
  int disagreements = 0;
  int blowsTaken = 0;
  float lastHealth = 0;
};

TEST_F(BotGroupIslandTest, AGroupOfEelsPatrolsFightsLosesThePlayerBehindTheWallRunsBackAndFalls) {
  player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
  PlayerController* controller = player->GetComponent<PlayerController>();
  // The island's wall, as the eels' senses meet it.
  StaticSensesBlock& wall = world.CreateObject("Wall senses").AddComponent<StaticSensesBlock>();
  wall._blockMin = wall._blockMinRev = {-10.0f, 1.0f, 5.0f};
  wall._blockMax = wall._blockMaxRev = {10.0f, 1.0f, 5.0f};
  wall.SetBlocks(/*hearing*/ true, /*sight*/ true, /*aiming*/ false);
  AIInBattleTracker& tracker = world.CreateObject("Battle tracker").AddComponent<AIInBattleTracker>();
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("wooden_club"));
  lastHealth = Health();
  StepFrames(2);

  // The leader ahead, two followers further off; each walks its route of two points.
  const std::vector<Vector3> spawns{{-4, 0, -10}, {-9, 0, -14}, {1, 0, -16}};
  const auto settings = std::make_shared<AIStatesAsset>(*EelStatesAsset());
  settings->MeleeAttackStateConfig.TimerToGoBack = 2;  // gives up soon once the player is gone
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    testsupport::TestGroupedMob& member = group.Add(/*leader*/ i == 0);
    auto& route = *routes.emplace_back(std::make_unique<testsupport::TestPatrolRoute>());
    route.Points = {spawns[i] + Vector3(-1.5f, 0, 0), spawns[i] + Vector3(1.5f, 0, 0)};
    testsupport::PlacedBot placed = testsupport::PlaceBot(world, kEelTemplatePath, "eel", spawns[i], "", [&](engine::GameObject& o) {
      auto& data = o.AddComponent<testsupport::TestMobDataComponent>();
      data.Group = &member;
      data.Route = &route;
      o.GetComponent<BotAi>()->_statesConfig = settings;
    });
    eels.push_back(placed.Object->GetComponent<BotAi>());
  }
  const auto all = [&](const std::function<bool(BotAi&)>& holds) {
    for (BotAi* eel : eels) {
      if (!holds(*eel)) return false;
    }
    return true;
  };

  // They wait, then patrol their routes.
  ASSERT_TRUE(FramesUntil([&] { return all([](BotAi& e) { return e.GetState() == "Patrol"; }); }, 600));
  ASSERT_TRUE(FramesUntil([&] {
    for (const auto& r : routes) {
      if (r->Reached == 0) return false;
    }
    return true;
  }, 900)) << "each reaches a point of its route: " << [&] {
    std::string text;
    for (std::size_t i = 0; i < eels.size(); ++i) {
      const Vector3 p = eels[i]->Position();
      text += eels[i]->GetState() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") reached " +
              std::to_string(routes[i]->Reached) + " cancelled " + std::to_string(routes[i]->Cancelled) + "; ";
    }
    return text;
  }();
  EXPECT_TRUE(fights.Steps.empty());
  EXPECT_FALSE(tracker.IsAnyInBattle());

  // The player walks south: the leader notices first and the others join it, once each.
  Input(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", -1));
  ASSERT_TRUE(FramesUntil([&] { return !fights.Steps.empty(); }, 900));
  Input(InputScript().Axis(1, "Horizontal", 0).Axis(1, "Vertical", 0));
  EXPECT_EQ(fights.Steps.front().first, eels[0]) << "the leader";
  EXPECT_TRUE(all([](BotAi& e) { return e.GetState() == "MeleeAttack"; }));
  for (BotAi* eel : eels) EXPECT_EQ(fights.Of(eel), std::vector<std::string>{"start"});
  EXPECT_EQ(group.Members()[1].Raised, std::vector<bool>{true});
  EXPECT_EQ(group.Members()[2].Raised, std::vector<bool>{true});
  EXPECT_TRUE(tracker.IsAnyInBattle());

  // They chase and strike.
  const float before = Health();
  ASSERT_TRUE(FramesUntil([&] { return blowsTaken >= 3; }, 1200)) << blowsTaken << " blows taken";
  EXPECT_LT(Health(), before);
  EXPECT_FALSE(controller->IsDead()) << Health();
  EXPECT_GT(commands, 0);

  // Behind the wall, out of hearing, the player is lost: they run back and wait.
  player->GetTransform().SetPosition({-2, 0, 12});
  ASSERT_TRUE(FramesUntil([&] { return all([](BotAi& e) { return e.GetState() == "Idle" || e.GetState() == "Patrol"; }); },
                          1800));
  for (std::size_t i = 0; i < eels.size(); ++i) {
    EXPECT_EQ(fights.Of(eels[i]), (std::vector<std::string>{"start", "stop"})) << i;
    EXPECT_LT(Vector3::Distance(eels[i]->Position(), spawns[i]), 4.0f) << i;
  }
  EXPECT_FALSE(tracker.IsAnyInBattle());
  EXPECT_FALSE(controller->IsDead()) << Health() << " at height " << player->GetTransform().Position().y;

  // Met again, they fight and fall to the player's blows.
  player->GetTransform().SetPosition(spawns[0] + Vector3(0, 0, 3));
  Input(InputScript().Press(1, "Fire3"));
  ASSERT_TRUE(FramesUntil([&] { return all([](BotAi& e) { return e.IsDead(); }); }, 7200)) << [&] {
    std::string text = "player health " + std::to_string(Health()) + (controller->IsDead() ? " dead; " : "; ");
    for (BotAi* eel : eels) {
      const Vector3 p = eel->Position();
      text += eel->GetState() + " hp " + std::to_string(eel->BotController().Heath()) + " at (" + std::to_string(p.x) +
              ", " + std::to_string(p.z) + "); ";
    }
    const Vector3 p = player->GetTransform().Position();
    for (BotAi* eel : eels) text += controller->CurrentEnemyTarget() == eel->GetAimingTarget() ? "targeted; " : "-; ";
    return text + "player at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") " + deathNote;
  }();
  Input(InputScript().Release(1, "Fire3"));
  StepFrames(2);
  for (std::size_t i = 0; i < eels.size(); ++i) {
    EXPECT_EQ(eels[i]->GetState(), "Dead");
    EXPECT_EQ(fights.Of(eels[i]), (std::vector<std::string>{"start", "stop", "start", "stop"})) << i;
  }
  EXPECT_FALSE(tracker.IsAnyInBattle());
  EXPECT_FALSE(controller->IsDead());
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  isle.SaveTrail(trail, "eel_group_fight.png");
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn::bot_group_island
