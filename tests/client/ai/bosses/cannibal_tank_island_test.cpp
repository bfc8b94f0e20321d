// The cannibal tank as the player meets it on the character test island: it sees the player,
// closes in and strikes, its third strike is the ground slam, and under the player's blows it
// roars into its rage once at half health and falls. Every hit on the player reaches its health
// only through the logic's damage command, and the two cores agree after every command.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ai/body/bot_attacker_mover.h"
#include "client/ai/body/bot_controller.h"
#include "client/ai/bosses/cannibal_tank_ai.h"
#include "client/ai/bosses/cannibal_tank_template.h"
#include "client/ai/bosses/state_machine_controller.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/components/aiming_target.h"
#include "client/character/player_controller.h"
#include "client/character/rendering/bot_health_bar.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "core/defs/definitions.h"
#include "core/events/lifetime.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/scene_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"
#include "tests/client/ai/bosses/tank_fixture.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Vector3;
using T = new_ai::AIStateType;
using testsupport::CharacterIsland;

// The tank: its blows land but are light, and the player's club fells it in a few blows.
std::shared_ptr<Definitions> WithTank() {
  static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith(
      {}, {testsupport::InPlaceOfBundledEnemy("cannibal_tank", tank_test::TankRecord("cannibal_tank", "12", "0.5"))});
  return defs;
}

class CannibalTankIslandTest : public engine::test::EngineTest {
 protected:
  CannibalTankIslandTest() : isle(world, WithTank()) {
    InstallCannibalTankTemplate(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
    fights.Listen(isle.Game.Root().GameEvents());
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
  void Frame() {
    const std::string before = tank != nullptr && tank->Ai->HasStarted() ? tank->Ai->GetState() : std::string();
    Step();
    if (tank != nullptr && tank->Body().IsDead() && tank->Body().GetAimingTarget()->Enabled()) {
      tank->Body().GetAimingTarget()->SetEnabled(false);  // as the island's mob object does with a corpse
    }
    ASSERT_EQ(Health(), lastHealth) << "a change of the player's health outside a command";
    trail.push_back(player->GetTransform().Position());
    if (tank == nullptr || !tank->Ai->HasStarted()) return;
    tankTrail.push_back(tank->Ai->GetTransform().Position());
    if (before == "GroundAttack" && tank->Ai->GetState() != "GroundAttack") slams.push_back(tankTrail.back());
    const int strikes = tank->Attacker().AttackCount;
    // A strike is counted at its clip's moment, before the tank's own update of the frame.
    while (static_cast<int>(strikeStates.size()) < strikes) strikeStates.push_back(before);
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      if (HasFatalFailure()) return false;
    }
    return done();
  }

  CharacterIsland isle;
  tank_test::FightLog fights;
  engine::GameObject* player = nullptr;
  std::unique_ptr<tank_test::Tank> tank;
  std::vector<Vector3> trail;
  std::vector<Vector3> tankTrail;
  std::vector<Vector3> slams;  // where the tank stood as each slam landed
  std::vector<std::string> strikeStates;  // the tank's state as each strike was counted
  std::vector<std::pair<T, T>> changes;
  int commands = 0;
  int disagreements = 0;
  int blowsTaken = 0;
  float lastHealth = 0;
};

TEST_F(CannibalTankIslandTest, TheTankStrikesSlamsOnItsThirdStrikeRagesOnceAndFallsToThePlayersBlows) {
  player = &isle.MakeControlledPlayer(CharacterIsland::kStart);
  PlayerController* controller = player->GetComponent<PlayerController>();
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
  MemberOf<EquipmentModuleCmd>(Cmd()).EquipWeapon(0, MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf("wooden_club"));
  lastHealth = Health();
  StepFrames(2);

  // Ahead of the player, facing it.
  const Vector3 spawn = CharacterIsland::kStart + Vector3(-1, 0, -7);
  tank = std::make_unique<tank_test::Tank>();
  tank->Placed = testsupport::PlaceBot(world, kCannibalTankTemplatePath, "cannibal_tank", spawn);
  tank->Ai = tank->Placed.Object->GetComponent<CannibalTankAI>();
  tank->Ai->GetTransform().LookAt(CharacterIsland::kStart);
  Frame();
  ASSERT_TRUE(tank->Ai->HasStarted());
  tank->Ai->FsmController()->StateChanged.Add([this](T from, T to) {
    if (from != to) changes.emplace_back(from, to);
  });

  // It sees the player, closes in and strikes twice; the third strike is the slam.
  ASSERT_TRUE(FramesUntil([&] { return strikeStates.size() >= 3; }, 1800)) << tank->Ai->GetState() << " after "
                                                                           << strikeStates.size() << " strikes";
  EXPECT_EQ(strikeStates, (std::vector<std::string>{"MeleeAttack", "MeleeAttack", "GroundAttack"}));
  ASSERT_EQ(slams.size(), 1u);
  EXPECT_GE(blowsTaken, 2);
  EXPECT_LT(Health(), lastHealth + 1.0f);
  EXPECT_EQ(fights.Steps, std::vector<std::string>{"start"});
  ASSERT_FALSE(controller->IsDead());
  // Top down: the player's trail in yellow, the tank's in red, its slam's reach around it.
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-10, -14, 20, 20}, 32.0f)
      .Colliders()
      .Characters()
      .Disc(slams.front(), 3.3f, engine::Color{1.0f, 0.2f, 0.2f, 0.25f})
      .Disc(tankTrail.back(), 0.7f, engine::Color{0.9f, 0.2f, 0.2f, 1.0f})
      .Path(tankTrail, engine::Color{0.9f, 0.2f, 0.2f, 1.0f})
      .Path(trail, engine::Color{1.0f, 0.8f, 0.2f, 1.0f})
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "cannibal_tank_slam.png");

  // The player strikes back until it falls: at half health it roars once.
  engine::Input::Of(world).Play(InputScript().Press(1, "Fire3"));
  ASSERT_TRUE(FramesUntil([&] { return tank->Body().IsDead(); }, 3600))
      << tank->Ai->GetState() << " hp " << tank->Body().Heath() << ", player " << Health();
  engine::Input::Of(world).Play(InputScript().Release(1, "Fire3"));
  StepFrames(2);
  EXPECT_EQ(tank->Ai->GetState(), "Dead");
  EXPECT_EQ(tank->Ai->FsmController()->GetStateCastCount(T::CastRage), 1);
  int rages = 0;
  for (const auto& [from, to] : changes) rages += to == T::CastRage ? 1 : 0;
  EXPECT_EQ(rages, 1);
  EXPECT_EQ(fights.Steps.back(), "stop");
  EXPECT_FALSE(controller->IsDead());
  EXPECT_GT(commands, 0);
  EXPECT_EQ(disagreements, 0);
  EXPECT_TRUE(isle.Game.Failures().empty());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn
