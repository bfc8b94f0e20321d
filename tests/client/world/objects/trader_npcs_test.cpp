// The quest trader on the test island, where no trader is about (its state NotActive): it is
// neither targetable nor calling and its use sends nothing; the remarks it says for quest
// events; and after a failed take, it goes in the first frame its place leaves the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/world/objects/trader_npcs.h"
#include "core/executors/action.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_trader_module.h"
#include "tests/support/client/world_objects_fixture.h"

namespace cairn {
namespace {

using engine::Vector3;

class QuestTraderNpcTest : public testsupport::WorldObjectsTest {
 protected:
  QuestTraderNpcTest() {
    world.App().Resources().AddTemplate("QuestTrader", &BuildQuestTraderTemplate);
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.AddComponent<engine::Camera>();
    eye.GetTransform().SetPosition(kTraderAt - Vector3(0.0f, 0.0f, 10.0f));
    const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>("QuestTrader");
    trader = world.Instantiate(*original, kTraderAt, engine::Quaternion::Identity()).GetComponent<QuestTraderNpc>();
    Watch(*trader);
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] { ++commands; });
    StepFrames(1);
  }

  static constexpr Vector3 kTraderAt{3.0f, 0.0f, 3.0f};
  QuestTraderNpc* trader = nullptr;
  int commands = 0;
};

TEST_F(QuestTraderNpcTest, WithNoTraderAboutItIsNotTargetableNotCallingAndItsUseSendsNothing) {
  ASSERT_EQ(MemberOf<QuestTraderModuleCmd>(Cmd())->GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::NotActive);
  EXPECT_FALSE(trader->GetComponent<AimingTarget>()->Enabled());
  EXPECT_FALSE(trader->GetComponent<engine::Animator>()->GetBool(kQuestTraderCallParam));
  ASSERT_NE(trader->WayNotifier(), nullptr) << "the way line is the player's, added when missing";
  EXPECT_EQ(&trader->WayNotifier()->GetGameObject(), player);
  EXPECT_FALSE(trader->WayNotifier()->IsDrawing());
  EXPECT_EQ(trader->GetUsableID(), "quest_trader");

  trader->Using(*anim, true, User::UseID::Dialogue);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start 0", "use", "StopUseEvent"}));
  EXPECT_EQ(commands, 0);
  EXPECT_TRUE(trader->Remarks()->Pools().empty());
  trader->CancelUsing(*anim, User::UseID::Dialogue);
  EXPECT_EQ(Heard().back(), "end");
}

TEST_F(QuestTraderNpcTest, ItSaysTheTakenQuestsRemarkOnlyForATraderQuest) {
  const struct {
    const char* quest;
    QuestParameterType type;
    bool value;
    std::vector<std::string> said;
  } cases[] = {
      {"quest_gather_wood", QuestParameterType::IsTaken, true, {}},
      {"trader_lagoon_pearl", QuestParameterType::IsCompleted, true, {}},
      {"trader_lagoon_pearl", QuestParameterType::IsTaken, false, {}},
      {"trader_lagoon_pearl", QuestParameterType::IsTaken, true, {"trader_lagoon_pearl_trader_phrase_pool"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quest);
    trader->Remarks()->TakeAll();
    ParameterQuestUpdatedEvent e;
    e.QuestID = c.quest;
    e.QuestParameterType = c.type;
    e.StateValue = c.value;
    trader->OnQuestUpdated(e);
    EXPECT_EQ(trader->Remarks()->Pools(), c.said);
    EXPECT_FALSE(trader->GetComponent<AimingTarget>()->Enabled()) << "refreshed from the state all the same";
  }
}

TEST_F(QuestTraderNpcTest, AfterAFailedTakeItGoesInTheFirstFrameItIsOffScreen) {
  trader->OnTryTakeQuest(TryTakeQuestTraderQuestEvent{false});
  EXPECT_EQ(trader->Remarks()->Pools(), (std::vector<std::string>{"quest_trader_no_quest_phrase_pool"}));
  EXPECT_TRUE(trader->NeedDestroyOnOutOfScreen());
  EXPECT_EQ(commands, 0) << "a failed take keeps no place";
  const engine::Ref<engine::GameObject> figure(&trader->GetGameObject());
  StepFrames(3);
  ASSERT_NE(figure.Get(), nullptr) << "seen, it stays";
  figure->GetTransform().SetPosition(kTraderAt + Vector3(500.0f, 0.0f, 0.0f));
  StepFrames(2);
  EXPECT_EQ(figure.Get(), nullptr) << "off the screen, it goes";
}

}  // namespace
}  // namespace cairn
