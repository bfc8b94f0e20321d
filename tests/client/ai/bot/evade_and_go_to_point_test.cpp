// Fleeing the player and walking to a point, on the bundled eel's body on the character test
// island: a neutral bot runs from the player, runs on while the player keeps up and patrols once
// the player is gone; an aggressive one goes back to battle at once, a caster that only steps
// back returns to battle on arrival; a bot shut in the pen finds no flee point. An arena add
// walks to its point and fights there, or earlier when the player comes near.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/ai/bot/ai_states_asset.h"
#include "client/ai/bot/bot_ai.h"
#include "client/ai/bot/bot_templates.h"
#include "client/ai/bot/spider_templates.h"
#include "client/ai/npc/cast_marking_templates.h"
#include "client/character/rendering/bot_health_bar.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/bot_body_doubles.h"
#include "tests/support/client/character_island.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using engine::Vector3;
using S = BotAllStates;
using testsupport::CharacterIsland;

class EvadeAndGoToPointTest : public engine::test::EngineTest {
 protected:
  EvadeAndGoToPointTest() : isle(world) {
    InstallBotTemplates(world);
    InstallSpiderTemplates(world);
    InstallBotHealthBarTemplate(world);
    InstallCastMarkingTemplates(world);
  }

  BotAi& Place(Vector3 at, const std::vector<S>& states, const std::function<void(BotAi&)>& dress = nullptr,
               const char* templatePath = kEelTemplatePath) {
    BotAi* ai = nullptr;
    testsupport::PlaceBot(world, templatePath, "eel", at, "", [&](engine::GameObject& o) {
      ai = o.GetComponent<BotAi>();
      ai->_botStates.clear();
      for (S s : states) ai->_botStates.push_back({s});
      if (dress) dress(*ai);
    });
    return *ai;
  }

  static std::shared_ptr<const AIStatesAsset> Settings(const std::function<void(AIStatesAsset&)>& change) {
    auto asset = std::make_shared<AIStatesAsset>(*EelStatesAsset());
    change(*asset);
    return asset;
  }

  Vector3 Destination(BotAi& ai) const { return ai.GetNavMesh()->Destination(); }

  CharacterIsland isle;
};

TEST_F(EvadeAndGoToPointTest, ANeutralBotFleesRunsOnWhileThePlayerKeepsUpAndPatrolsOnceThePlayerIsGone) {
  engine::GameObject& player = isle.MakeControlledPlayer(CharacterIsland::kStart);
  BotAi& ai = Place(CharacterIsland::kStart + Vector3(0, 0, -2), {S::Idle, S::Patrol, S::EvadeFromPlayer, S::Dead},
                    [](BotAi& bot) { bot._botType = BotType::Neutral; });
  StepFrames(2);
  ASSERT_EQ(ai.GetState(), "EvadeFromPlayer") << "the neutral bot's battle is running away";
  const Vector3 first = Destination(ai);
  EXPECT_GT(Vector3::Distance(first, player.GetTransform().Position()), 2.0f) << "further from the player than it stood";

  // The player keeps two units behind it: each arrival picks a new point and the flight goes on.
  std::set<std::pair<int, int>> points;
  for (int i = 0; i < 900 && points.size() < 3; ++i) {
    const Vector3 at = ai.Position();
    const Vector3 back = (at - Destination(ai)).Normalized() * 2.0f;
    player.GetTransform().SetPosition({at.x + back.x, 0.0f, at.z + back.z});
    Step();
    ASSERT_EQ(ai.GetState(), "EvadeFromPlayer") << i;
    const Vector3 d = Destination(ai);
    points.insert({static_cast<int>(d.x * 100), static_cast<int>(d.z * 100)});
  }
  EXPECT_GE(points.size(), 3u) << "new flee points while the player stays near";

  // Gone behind the wall: the next arrival ends the flight in a patrol.
  player.GetTransform().SetPosition({-2, 0, 12});
  EXPECT_TRUE(RunUntil([&] { return ai.GetState() == "Patrol" || ai.GetState() == "Idle"; }, 900)) << ai.GetState();
  EXPECT_EQ(ai.PreviousState(), S::EvadeFromPlayer);
}

TEST_F(EvadeAndGoToPointTest, AnAggressiveBotLeavesAtOnceAndACasterThatStepsBackReturnsToBattleOnArrival) {
  isle.MakeControlledPlayer(CharacterIsland::kStart);
  const std::vector<S> states{S::Idle, S::MeleeAttack, S::EvadeFromPlayer, S::Dead};
  BotAi& brute = Place({-8, 0, -14}, states);
  StepFrames(2);
  brute.ChangeState(S::EvadeFromPlayer);
  ASSERT_EQ(brute.GetState(), "EvadeFromPlayer");
  Step();
  EXPECT_EQ(brute.GetState(), "MeleeAttack") << "its first frame";

  // A caster of range 16 steps 4 away from the player at its side, then fights again.
  BotAi& caster = Place(CharacterIsland::kStart + Vector3(0, 0, -1), states, [](BotAi& bot) {
    bot._statesConfig = Settings([](AIStatesAsset& a) {
      a.EvadeFromPlayer.ToBattleStateAfterEvade = true;
      a.ShamanMagicAttackStateConfig.AttackRangeMax = 16;
    });
  });
  StepFrames(2);
  caster.ChangeState(S::EvadeFromPlayer);
  ASSERT_EQ(caster.GetState(), "EvadeFromPlayer");
  const Vector3 from = caster.Position();
  const Vector3 point = Destination(caster);
  EXPECT_NE(point, from) << "a point to step back to";
  EXPECT_LT(Vector3::Distance(point, from), 4.0f * 8.0f) << "a step of about 4, perturbed";
  EXPECT_TRUE(RunUntil([&] { return caster.GetState() != "EvadeFromPlayer"; }, 900));
  EXPECT_EQ(caster.GetState(), "MeleeAttack");
  EXPECT_LT(Vector3::Distance(caster.Position(), point), 1.0f) << "it got there first";
}

TEST_F(EvadeAndGoToPointTest, ABotShutInThePenFindsNoFleePointAndPatrolsInstead) {
  // The player close behind it, outside the pen; the bot deaf and facing away.
  isle.MakeControlledPlayer(engine::test::TestIsland::kInsidePen + Vector3(0, 0, -4));
  BotAi& ai = Place(engine::test::TestIsland::kInsidePen, {S::Idle, S::Patrol, S::EvadeFromPlayer, S::Dead},
                    [](BotAi& bot) { bot._botType = BotType::Neutral; });
  ai.OverrideHearingRadius(0);
  StepFrames(2);
  ASSERT_EQ(ai.GetState(), "Idle");
  ai.ChangeState(S::EvadeFromPlayer);
  EXPECT_EQ(ai.GetState(), "EvadeFromPlayer");
  EXPECT_EQ(Destination(ai), ai.Position()) << "every point outside the pen is only partly reachable";
  Step();
  EXPECT_EQ(ai.GetState(), "Patrol") << "the player near, but still no point: it patrols";
  EXPECT_EQ(ai.PreviousState(), S::EvadeFromPlayer);
}

TEST_F(EvadeAndGoToPointTest, AnAddWalksToItsPointAndFightsThereOrAsSoonAsThePlayerComesNear) {
  engine::GameObject& player = isle.MakeControlledPlayer({-2, 0, 12});  // behind the wall
  const Vector3 point{-8, 0, -4};
  BotAi& add = Place({-8, 0, -14}, {S::GoToPoint, S::MeleeAttack, S::Stun, S::Dead},
                     [&](BotAi& bot) { bot.SetDestinationPoint(point); }, kArenaAddTemplatePath);
  StepFrames(2);
  ASSERT_EQ(add.GetState(), "GoToPoint");
  ASSERT_TRUE(RunUntil([&] { return add.GetState() != "GoToPoint"; }, 900));
  EXPECT_EQ(add.GetState(), "MeleeAttack");
  EXPECT_LE(Vector3::Distance(add.Position(), point), 1.5f * 0.5f + 0.05f) << "within 1.5 agent radii";

  BotAi& early = Place({4, 0, -14}, {S::GoToPoint, S::MeleeAttack, S::Stun, S::Dead},
                       [&](BotAi& bot) { bot.SetDestinationPoint({4, 0, 0}); }, kArenaAddTemplatePath);
  StepFrames(2);
  ASSERT_EQ(early.GetState(), "GoToPoint");
  player.GetTransform().SetPosition(early.Position() + Vector3(0, 0, 4.9f));
  Step();
  EXPECT_EQ(early.GetState(), "MeleeAttack") << "the player within 5";
  EXPECT_GT(Vector3::Distance(early.Position(), {4, 0, 0}), 5.0f);
}

}  // namespace
}  // namespace cairn
