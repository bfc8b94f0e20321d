// The traders on the test island. The quest trader, where no trader is about (its state
// NotActive): neither targetable nor calling, its use sends nothing; the remarks it says for
// quest events; after a failed take it goes in the first frame its place leaves the screen. The
// revival trader: hidden with nothing to buy back; its first dialogue waits for the HUD in front
// and its close asks for the trader's window; its call at most once per cool-down while
// targetable. The beach trader: its use refreshes the trader and asks for its window. The
// lagoon's talking fisher: each use one talk for the logic and one remark queued after the last.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/world/objects/bubble_npc.h"
#include "client/world/objects/trader_npcs.h"
#include "core/executors/action.h"
#include "client/world/objects/object_windows.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/resources_trader_module.h"
#include "logic/commerce/revival_trader_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/dialogue_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_trader_module.h"
#include "tests/support/client/world_objects_fixture.h"

namespace cairn {
namespace {

using engine::Vector3;

// Puts one quest trader, made from its template, in view of a camera, and counts the commands that
// end from then on. Its tests call the trader's event handlers directly, so no quest has to be
// played to reach them.
class QuestTraderNpcTest : public testsupport::WorldObjectsTest {
 protected:
  QuestTraderNpcTest() {
    world.App().Resources().AddTemplate("QuestTrader", &BuildQuestTraderTemplate);
    engine::GameObject& eye = world.CreateObject("Camera");
    eye.AddComponent<engine::Camera>();
    // The camera stands at (3, 0, -7) and is not turned, so the trader at (3, 0, 3) is ten units
    // straight ahead. The off-screen test relies on it starting in view.
    eye.GetTransform().SetPosition(kTraderAt - Vector3(0.0f, 0.0f, 10.0f));
    const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>("QuestTrader");
    trader = world.Instantiate(*original, kTraderAt, engine::Quaternion::Identity()).GetComponent<QuestTraderNpc>();
    Watch(*trader);
    // Subscribed after the trader is made but before its first frame: commands sent while it is
    // being created are not counted, those of its first frame are. An expected count of 0
    // therefore covers that frame too.
    FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] { ++commands; });
    StepFrames(1);
  }

  static constexpr Vector3 kTraderAt{3.0f, 0.0f, 3.0f};
  QuestTraderNpc* trader = nullptr;
  int commands = 0;
};

TEST_F(QuestTraderNpcTest, WithNoTraderAboutItIsNotTargetableNotCallingAndItsUseSendsNothing) {
  // The rest of the test rests on this state. Were a trader about, it could be targetable and its
  // use could send a command.
  ASSERT_EQ(MemberOf<QuestTraderModuleCmd>(Cmd())->GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::NotActive);
  EXPECT_FALSE(trader->GetComponent<AimingTarget>()->Enabled());
  EXPECT_FALSE(trader->GetComponent<engine::Animator>()->GetBool(kQuestTraderCallParam));
  ASSERT_NE(trader->WayNotifier(), nullptr) << "the way line is the player's, added when missing";
  EXPECT_EQ(&trader->WayNotifier()->GetGameObject(), player);
  EXPECT_FALSE(trader->WayNotifier()->IsDrawing());
  EXPECT_EQ(trader->GetUsableID(), "quest_trader");

  trader->Using(*anim, true, User::UseID::Dialogue);
  // The use still runs its whole course, up to StopUseEvent, so the player is not left in it. Only
  // the command and the remark are left out.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start 0", "use", "StopUseEvent"}));
  EXPECT_EQ(commands, 0);
  EXPECT_TRUE(trader->Remarks()->Pools().empty());
  trader->CancelUsing(*anim, User::UseID::Dialogue);
  EXPECT_EQ(Heard().back(), "end");
}

TEST_F(QuestTraderNpcTest, ItSaysTheTakenQuestsRemarkOnlyForATraderQuest) {
  // The first three rows each miss one condition: not a trader's quest, completed rather than
  // taken, and a state value of false. Only the last meets them all, and its pool is the quest's
  // id followed by "_trader_phrase_pool".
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
    // Empties the queue so that each row is judged by its own remarks alone, whatever the rows
    // before it left.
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
  // The trader is about to be destroyed, which would leave the plain pointer dangling. The Ref
  // turns null instead, so it can be asked whether the object still exists.
  const engine::Ref<engine::GameObject> figure(&trader->GetGameObject());
  // The wish to go is already set during these three frames, so it is being on the screen that
  // keeps the trader here.
  StepFrames(3);
  ASSERT_NE(figure.Get(), nullptr) << "seen, it stays";
  // 500 units to the side at a depth of ten is far outside the camera's view, while the trader
  // itself is otherwise unchanged.
  figure->GetTransform().SetPosition(kTraderAt + Vector3(500.0f, 0.0f, 0.0f));
  StepFrames(2);
  EXPECT_EQ(figure.Get(), nullptr) << "off the screen, it goes";
}

// Base for the revival trader's tests, and for the beach trader and the fisher, which need the
// same player and island. The logic's state has to be set up before a trader is placed, since the
// revival trader hides when it has nothing to sell back.
class RevivalTraderTest : public testsupport::WorldObjectsTest {
 protected:
  RevivalTraderTest() { InstallTraderTemplates(world.App().Resources()); }

  // Dies on the island with an axe on the player: the revival trader has it to sell back.
  void DieWithAnAxe() {
    // The axe has to be in the inventory before the death is registered, because it is what the
    // player loses by dying that the trader sells back.
    MemberOf<StoragesModuleCmd>(Cmd()).Add(StoragesModule::PlayerInventoryId, "stone_axe", 1, 0, 1.0f);
    MemberOf<DeathModuleCmd>(Cmd()).RegisterDeath("death_hunger_key", SharedVector3{0, 0, 0});
    // A failed ASSERT leaves only this helper, not the test that called it, which would then run
    // on with no item to sell back.
    ASSERT_TRUE(MemberOf<RevivalTraderModuleCmd>(Cmd())->CanTakeAnyItem());
  }
  RevivalTraderInteraction& Place() {
    const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kRevivalTraderTemplate);
    engine::GameObject& made = world.Instantiate(*original, {2.0f, 0.0f, 2.0f}, engine::Quaternion::Identity());
    return *made.GetComponent<RevivalTraderInteraction>();
  }
  // Counts the messages that contain the text, not how often it occurs in them. TakeErrors hands
  // over the errors and clears them, so tests call it just before the step they measure and a
  // count of 1 belongs to that step alone.
  size_t ErrorsNaming(const std::string& part) {
    size_t n = 0;
    for (const std::string& e : TakeErrors()) n += e.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  // The arrow on the result reads the module's state, as in CanTakeAnyItem, while the dot sends a
  // command, as in ProcessShowFirstDialogue.
  auto& Revival() { return MemberOf<RevivalTraderModuleCmd>(Cmd()); }
  int commands = 0;
};

TEST_F(RevivalTraderTest, WithNothingToBuyBackItIsHiddenTheWholeVisit) {
  ASSERT_FALSE(Revival()->CanTakeAnyItem());
  RevivalTraderInteraction& trader = Place();
  StepFrames(2);
  EXPECT_FALSE(trader.GetGameObject().ActiveSelf());
  EXPECT_TRUE(Revival()->NeedShowFirstDialogue()) << "nothing said: its first dialogue waits for a visit it stays";
}

TEST_F(RevivalTraderTest, ItsFirstDialogueWaitsForTheHudInFrontAndClosingItAsksForTheTradersWindow) {
  DieWithAnAxe();
  ASSERT_TRUE(Revival()->NeedShowFirstDialogue());
  std::vector<std::string> shown;
  std::function<void()> close;
  // Stands in for the dialogue window: it notes the first dialogue's id and keeps the close
  // callback, so the test decides when the player closes it. The check for an empty chain keeps
  // front() off an empty list.
  DialogueWindowSeam::Of(world).SetShow([&](const DialogueChain& chain, std::function<void()> onClose) {
    shown.push_back(chain.Dialogues.empty() ? "(empty)" : chain.Dialogues.front()->Id);
    close = std::move(onClose);
  });
  // Opened before the trader is placed, so the HUD is covered from the trader's first frame and
  // the dialogue has no moment to slip through.
  Windows().Show<WorkBenchView>();
  RevivalTraderInteraction& trader = Place();
  StepFrames(5);
  EXPECT_TRUE(trader.GetGameObject().ActiveSelf());
  EXPECT_TRUE(shown.empty()) << "a window covers the HUD";
  EXPECT_TRUE(Revival()->NeedShowFirstDialogue());
  Windows().Hide<WorkBenchView>();
  StepFrames(1);
  EXPECT_EQ(shown, (std::vector<std::string>{"ferryman_hello"}));
  // The first dialogue counts as shown once it opens, not once it is closed: close has not been
  // called yet.
  EXPECT_FALSE(Revival()->NeedShowFirstDialogue());
  StepFrames(3);
  EXPECT_EQ(shown.size(), 1u) << "once";
  ASSERT_TRUE(close);
  TakeErrors();
  close();
  EXPECT_EQ(ErrorsNaming("\"RevivalTraderUI\""), 1u) << "the trader's window is asked for by key";
}

TEST_F(RevivalTraderTest, ItCallsAtMostOncePerCoolDownWhileTargetableAndNeverWhileNot) {
  DieWithAnAxe();
  // Marks the first dialogue as already shown, so the trader starts with its calls instead of
  // opening a dialogue.
  Revival().ProcessShowFirstDialogue();
  RevivalTraderInteraction& trader = Place();
  StepFrames(1);
  ASSERT_NE(trader.Remarks(), nullptr);
  EXPECT_EQ(trader.Remarks()->Pools(), (std::vector<std::string>{"ferryman_call"})) << "at once";
  StepFrames(99, 0.1f);  // 9.9 s: inside the 10 s cool-down
  EXPECT_EQ(trader.Remarks()->Pools().size(), 1u);
  StepFrames(50, 0.1f);  // 14.9 s: past 10 s, short of 20 s
  EXPECT_EQ(trader.Remarks()->Pools().size(), 2u);
  trader.GetComponent<AimingTarget>()->SetEnabled(false);
  // 30 s has room for three cool-downs of 10 s, so the unchanged count comes from the disabled
  // target and not from the wait.
  StepFrames(300, 0.1f);
  EXPECT_EQ(trader.Remarks()->Pools().size(), 2u) << "not targetable: no call";
}

// A long stay beside the trader: a call every cool-down, the remembered ones bounded to the
// latest.
TEST_F(RevivalTraderTest, ALongStayKeepsOnlyTheLatestCallsRemembered) {
  DieWithAnAxe();
  Revival().ProcessShowFirstDialogue();
  RevivalTraderInteraction& trader = Place();
  StepFrames(1);
  ASSERT_NE(trader.Remarks(), nullptr);
  StepFrames(2500, 0.1f);  // 250 s: some 25 calls
  // The bound shows only if more calls are made than are kept. Should kRemembered grow beyond some
  // 25, the stay above has to grow with it.
  EXPECT_EQ(trader.Remarks()->Pools().size(), RemarkQueue::kRemembered);
  EXPECT_EQ(trader.Remarks()->Pools().back(), "ferryman_call");
}

TEST_F(RevivalTraderTest, ItsUseTurnsTheDialogueFlagOnAndOffAndAsksForTheTradersWindow) {
  DieWithAnAxe();
  Revival().ProcessShowFirstDialogue();
  RevivalTraderInteraction& trader = Place();
  StepFrames(1);
  Watch(trader);
  EXPECT_EQ(trader.GetUsableID(), "ferryman");
  TakeErrors();
  trader.Using(*anim, true, User::UseID::Dialogue);
  // All three are heard within the one Using call, with no frame stepped. The use ends itself
  // here, so no CancelUsing is needed.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start 0", "use", "end"})) << "no StopUseEvent";
  // The dialogue flag is already off again when Using returns, so a flag left on would show here.
  EXPECT_EQ(Flags(), "");
  EXPECT_EQ(ErrorsNaming("\"RevivalTraderUI\""), 1u);
}

TEST_F(RevivalTraderTest, TheBeachTradersUseRefreshesItsTraderAndAsksForItsWindow) {
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kBeachTraderTemplate);
  engine::GameObject& made = world.Instantiate(*original, {2.0f, 0.0f, 2.0f}, engine::Quaternion::Identity());
  auto& trader = *made.GetComponent<ResourcesTraderNpc>();
  // The type given here is the key under which the logic keeps this trader's state, and the check
  // after the use looks it up by the same one.
  trader.Init(0, "", "", kBeachTraderType, "");
  StepFrames(1);
  Watch(trader);
  EXPECT_EQ(trader.GetUsableID(), "beach_trader");
  TakeErrors();
  trader.Using(*anim, true, User::UseID::Dialogue);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start 0", "use", "StopUseEvent"}));
  // The use itself has made this trader type active in the logic. It is an ASSERT because a window
  // without an active trader behind it would prove little.
  ASSERT_TRUE(MemberOf<ResourcesTraderModuleCmd>(Cmd())->GetTraderTypeState(kBeachTraderType).IsActive());
  EXPECT_EQ(ErrorsNaming("\"ResourcesTraderUI\""), 1u);
  EXPECT_TRUE(trader.Remarks()->Pools().empty());
}

TEST_F(RevivalTraderTest, EachTalkWithTheFisherTellsTheLogicAndQueuesOneRemarkAfterTheLast) {
  world.App().Resources().AddTemplate(kLagoonFisherTemplate, &BuildBubbleNpcTemplate);
  const engine::GameObject* original = world.App().Resources().Load<engine::GameObject>(kLagoonFisherTemplate);
  engine::GameObject& made = world.Instantiate(*original, {2.0f, 0.0f, 2.0f}, engine::Quaternion::Identity());
  auto& fisher = *made.GetComponent<BubbleNpc>();
  fisher.Init(7, "lagoon_isle_scene", "lagoon_isle", "lagoon_fisher", "");
  StepFrames(1);
  EXPECT_EQ(fisher.GetUsableID(), "lagoon_fisher");
  EXPECT_TRUE(fisher.IsAlive());
  EXPECT_EQ(made.GetComponent<MiniMapReceiver>()->Sprite(), "minimap_npc_icon") << "no icon named: the template's";
  Watch(fisher);
  // Subscribed after the fisher's first frame, so the two commands counted below can only come
  // from the two uses.
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([this] { ++commands; });
  fisher.Using(*anim, true, User::UseID::Dialogue);
  fisher.Using(*anim, true, User::UseID::Dialogue);
  EXPECT_EQ(commands, 2) << "one talk each";
  // The pool is the fisher's id followed by "_phrase_pool". Both uses come with no frame between,
  // and the same pool queued twice shows that the second remark neither replaces the first nor is
  // dropped as a duplicate.
  EXPECT_EQ(fisher.Remarks()->Pools(), (std::vector<std::string>{"lagoon_fisher_phrase_pool", "lagoon_fisher_phrase_pool"}));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start 0", "use", "StopUseEvent", "start 0", "use", "StopUseEvent"}));
}

}  // namespace
}  // namespace cairn
