// Path steps over the test island: the nearest target by the length of its navigation path (a
// tie keeps the first, a target off the mesh is found but never chosen, skipped targets are not
// found), a tool-craft step whose resources were never seen completes as skipped, a home-chest
// step without a home chest is skipped, and an exits step started on the global map completes.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/prefs/player_prefs.h"
#include "client/character/player_controller.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/path_tutorials.h"
#include "client/tutorial/tutorial_controller_component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "client/world/objects/island_resources.h"
#include "tests/client/tutorial/tutorial_test_kit.h"
#include "tests/support/client/character_island.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/test_island.h"

namespace cairn {
namespace {

using client::PathTutorial;
using testsupport::StepRow;
using V = engine::Vector3;

// Marks a point off the mesh, the same value that SampledOrInfinite gives when it finds no mesh
// within the distance.
constexpr float kInf = std::numeric_limits<float>::infinity();

class PathSearchTest : public engine::test::EngineTest {
 protected:
  // The mesh must be built before any search, because path lengths are measured on it. No game,
  // player or tutorial controller is needed here.
  PathSearchTest() : island(world) { island.BuildNavMesh(); }
  engine::test::TestIsland island;
};

TEST_F(PathSearchTest, TheNearestTargetIsTheShortestPathATieKeepsTheFirstAndUnreachableOnesAreFoundButNeverChosen) {
  const V near{-3, 0, -3};
  const V far{-15, 0, -15};
  const V off{kInf, kInf, kInf};
  // A value that no candidate uses. If the end still equals it after a search, the search wrote
  // nothing.
  const V before{7, 7, 7};
  struct Case {
    const char* name;
    // A candidate holds the point the path is measured to, the end to report and a flag for
    // skipped, which is false when left out. The ends here are mere labels, {1, 0, 0} and {2, 0,
    // 0}, that tell which candidate won.
    std::vector<PathTutorial::Candidate> candidates;
    bool found;
    V end;
  };
  // Seen from the origin, the near point is about 4.2 units away in a straight line and the far
  // one about 21.2. The first row lists the far one first, so taking the first entry would give
  // the wrong end.
  const std::vector<Case> cases{
      {"the nearer, whatever its place", {{far, {1, 0, 0}}, {near, {2, 0, 0}}}, true, {2, 0, 0}},
      {"a tie keeps the first collected", {{near, {1, 0, 0}}, {near, {2, 0, 0}}}, true, {1, 0, 0}},
      {"an unreachable one is passed over", {{off, {1, 0, 0}}, {far, {2, 0, 0}}}, true, {2, 0, 0}},
      {"none reachable: found, the end stays", {{off, {1, 0, 0}}}, true, before},
      {"a skipped one is not found", {{near, {1, 0, 0}, true}}, false, before},
      {"nothing to search", {}, false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    V end = before;
    // The result and the end are separate answers: with only an unreachable candidate the search
    // returns true and leaves the end alone, so a caller cannot take true to mean that the end was
    // set.
    EXPECT_EQ(PathTutorial::FindNearest(world, {0, 0, 0}, c.candidates, end), c.found);
    EXPECT_EQ(end, c.end);
  }
  // Off the mesh within the distance: the point at infinity.
  EXPECT_TRUE(std::isinf(PathTutorial::SampledOrInfinite(world, {0, 30, 0}, 1.0f).x));
  // This point hangs 0.5 above the ground, within the distance of 1, so it is moved onto the mesh
  // and keeps its x.
  EXPECT_NEAR(PathTutorial::SampledOrInfinite(world, {2, 0.5f, 2}, 1.0f).x, 2.0f, 0.01f);
}

TEST_F(PathSearchTest, AWallMakesTheNearerTargetByAirTheFartherByPath) {
  // Behind the wall (z 4.5..5.5, passed only through its gap) against the same way in the open.
  const V behindWall{-8, 0, 7};
  const V open{-8, 0, -3};
  // Makes sure of the premise: in a straight line the point behind the wall is 4 units away and
  // the open one 6. Only the detour through the gap can turn that order round.
  ASSERT_LT(V::Distance({-8, 0, 3}, behindWall), V::Distance({-8, 0, 3}, open));
  V end;
  PathTutorial::FindNearest(world, {-8, 0, 3}, std::vector<PathTutorial::Candidate>{{behindWall, {1, 0, 0}}, {open, {2, 0, 0}}},
                            end);
  EXPECT_EQ(end, (V{2, 0, 0}));
}

struct Completions {
  const Lifetime& GetLifetime() const { return lifetime; }
  void On(const TutorialCompleteEvent& e) {
    // Writes the kind of ending beside the id, so one comparison checks which steps ended, in what
    // order and how. Any type other than Skip reads as passed.
    said.push_back(e.TutorialId + (e.TutorialCompletedType == CompletedType::Skip ? " skip" : " passed"));
  }
  std::vector<std::string> said;
  Lifetime lifetime;
};

class PathStepsTest : public engine::test::EngineTest {
 protected:
  // Nothing is built before this call, because the tutorial rows and the edits of the definitions
  // differ from test to test. Each edit is a text to find and its replacement. The listener is
  // added before any step begins, so no completion is missed, and the scene names are asked for
  // before the first scene loads.
  void Start(const std::vector<StepRow>& steps, const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    client::InstallTutorialWindows(world);
    isle = std::make_unique<testsupport::CharacterIsland>(world, testsupport::DefinitionsWithSteps(steps, edits));
    game = &isle->Game;
    controller = &SingletonComponents::Create<client::TutorialController>(world);
    game->Root().GameEvents().SubscribeTo(BindEventHandler<&Completions::On>(&completions));
    SceneNames::Of(world);
  }
  void Scene(const std::string& name) {
    world.RegisterScene(name, [](engine::World&) {});
    world.LoadScene(name);
    Step();
    // The player is looked for after the change and made only if there is none, so a second call
    // to Scene does not leave two of them.
    if (PlayerController::Instance(world) == nullptr) isle->MakeControlledPlayer(testsupport::CharacterIsland::kStart);
  }
  template <class T>
  T& View(int number) {
    engine::GameObject& object = world.CreateObject("Path" + std::to_string(number));
    // The index is set while the object is inactive, so code that runs on activation already sees
    // which step this view belongs to.
    object.SetActive(false);
    T& view = object.AddComponent<T>();
    view._tutorialIndex = number;
    object.SetActive(true);
    return view;
  }
  client::TutorialStepData& StepData(int number) {
    // The number must be that of a row passed to Start, since the step found under the built id is
    // used without a check.
    return *controller->GetTutorialWithId("tutorial_click_" + std::to_string(number));
  }
  // Sends the start as the game's own event. Its handlers run before PushEvent returns, so a step
  // can have ended by the time this returns.
  void Begin(int number) {
    game->Root().GameEvents().PushEvent(TutorialStartEvent{"tutorial_click_" + std::to_string(number)});
  }

  std::unique_ptr<testsupport::CharacterIsland> isle;
  testsupport::LocalGame* game = nullptr;
  client::TutorialController* controller = nullptr;
  Completions completions;
};

TEST_F(PathStepsTest, EachKindEndsAsItsRuleSays) {
  Start({{"tutorial_click_1", "ResourcesPath", {}, {}},
         {"tutorial_click_2", "HomeChestPath", {}, {}},
         {"tutorial_click_3", "QuestLocationExitsPath", {}, {}}});
  Scene("Location_Home");
  // The view is made before its step starts, here and in the other tests, so there is something to
  // answer the start event.
  View<client::ResourcesPathTutorial>(1);
  Begin(1);
  Step();
  // The tool quest asks for no resource to gather: the step never saw one.
  EXPECT_TRUE(StepData(1).IsCompleted());
  // The ending is also written to the player's preferences under the step's id.
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_1", 0), 1);
  EXPECT_EQ(completions.said, std::vector<std::string>{"tutorial_click_1 skip"});

  View<client::AimingTargetPathTutorial>(2);
  Begin(2);
  Step();
  EXPECT_TRUE(StepData(2).IsCompleted()) << "no home chest built: skipped as its target is looked for";

  Scene("GlobalMap2");
  View<client::LocationExitsPathTutorial>(3);
  Begin(3);
  // No frame runs between the start and this check, so the step ended inside the start event
  // itself.
  EXPECT_TRUE(StepData(3).IsCompleted()) << "started on the map: already out";
  EXPECT_EQ(app.Prefs().GetInt("tutorial_click_3", 0), 1) << "the ending stands as the start returns";
}

TEST_F(PathStepsTest, AToolCraftStepThatSawANeededResourcePassesOnceTheQuestsGatheringIsDone) {
  // The tool's quest asks to gather one piece of wood; the island has a ground wood pile.
  Start({{"tutorial_click_1", "ResourcesPath", {}, {}}},
        {{R"({"id": "\"palm_tree\"",)",
          R"({"id": "\"ground_wood\"", "prefabNames": "{\"palm_a\": 1.0}", "radius": "1.0", "overrideSelectorColor": "null", "dropId": "\"palm_drop\"", "resourceHp": "30", "dropKoeff": "0.25", "expForChop": "1", "durabilityCost": "1", "toolType": "1", "level": "1", "distance": "2.0", "specialFinishChance": "0.1"}, {"id": "\"palm_tree\"",)"},
         {R"({"questId": "\"Quest_Story_2\"", "actionType": "\"Craft\"")",
          R"({"questId": "\"Quest_Story_2\"", "actionType": "\"Get\"", "itemIds": "[\"res_wood\"]", "counter": "1", "conditionInfo": "\"c\"", "overrideConditionIcon": "\"\"", "comparerType": "\"And\""}, {"questId": "\"Quest_Story_2\"", "actionType": "\"Craft\"")"}});
  // The edits above add a resource "ground_wood" that uses the palm's prefab, and put a condition
  // to get one "res_wood" before the quest's craft condition. This gives the step something to
  // look for, unlike in the test before.
  Scene("Location_Home");
  const V pileAt = testsupport::CharacterIsland::kStart + V{4, 0, 3};
  engine::GameObject& pile = world.Instantiate(*world.App().Resources().Load<engine::GameObject>("palm_a"), pileAt,
                                               engine::Quaternion::Identity());
  // The prefab is a palm, but the id given here is the one the quest's wood can come from, so the
  // object counts as a target.
  pile.GetComponent<IslandResource>()->Init(isle->TreePoint, testsupport::CharacterIsland::kScene,
                                            testsupport::CharacterIsland::kLocation, "ground_wood", "");
  Commands& facade = game->Facade();
  // The quest is taken before the step begins, so its conditions are there when the step looks for
  // its targets.
  MemberOf<QuestModuleCmd>(facade).TakeQuest("Quest_Story_2");
  auto& view = View<client::ResourcesPathTutorial>(1);
  Begin(1);
  StepFrames(3);
  EXPECT_TRUE(StepData(1).IsExecuting()) << "the pile is still to gather";
  EXPECT_EQ(view.TempPositionEnd(), pileAt) << "the line ends at the pile itself";

  // One piece of wood meets the condition's counter of 1. The pile itself still stands, so the
  // step ends because the gathering is done and not because its target has gone.
  MemberOf<StoragesModuleCmd>(facade).Add(0, "res_wood", 1, 0, 1.0f);
  StepFrames(2);
  EXPECT_TRUE(StepData(1).IsCompleted());
  // The first test of this fixture ends the same kind of step as "skip". The only way to "passed"
  // is to have seen a needed resource before the gathering was over.
  EXPECT_EQ(completions.said, std::vector<std::string>{"tutorial_click_1 passed"}) << "it saw the pile";
  EXPECT_TRUE(game->CoresAgree());
}

TEST_F(PathStepsTest, ChestCandidatesFollowTheChestType) {
  // The travel quest asks to open the first chest twice among others; the caravan's first and
  // last chests are named.
  Start({{"tutorial_click_1", "SimpleChestsPath", {}, {}},
         {"tutorial_click_2", "ExcellentChestPath", {}, {}},
         {"tutorial_click_3", "FirstChestPath", {}, {}}},
        {{R"({"questId": "\"quest_first_trip\"", "actionType": "\"Travel\"")",
          R"({"questId": "\"quest_first_trip\"", "actionType": "\"Interact\"", "itemIds": "[\"chest_first\", \"chest_a\", \"chest_first\", \"chest_last\", \"chest_b\"]", "counter": "1", "conditionInfo": "\"c\"", "overrideConditionIcon": "\"\"", "comparerType": "\"And\""}, {"questId": "\"quest_first_trip\"", "actionType": "\"Travel\"")"},
         {R"("firstChestOnCaravanId": "\"caravan_chest\"")", R"("firstChestOnCaravanId": "\"chest_first\"")"},
         {R"("lastChestOnCaravanId": "\"\"")", R"("lastChestOnCaravanId": "\"chest_last\"")"}});
  struct Case {
    int step;
    client::ChestsPathTutorial::ChestType type;
    std::vector<std::string> ids;
  };
  // The quest lists chest_first, chest_a, chest_first, chest_last, chest_b. The simple step drops
  // the first mention of chest_first and also chest_last, which leaves chest_a, chest_first,
  // chest_b in their order. The second mention stays, so removing every match would change the
  // result. The excellent step keeps only chest_last, and the first-chest step lists none.
  const std::vector<Case> cases{
      {1, client::ChestsPathTutorial::ChestType::Simple, {"chest_a", "chest_first", "chest_b"}},
      {2, client::ChestsPathTutorial::ChestType::ExcellentChest, {"chest_last"}},
      {3, client::ChestsPathTutorial::ChestType::First, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // No scene is entered and no step is started: the view knows only its index, and both the ids
    // and the type are worked out from the definitions.
    auto& view = View<client::ChestsPathTutorial>(c.step);
    EXPECT_EQ(view.InitChestsIds(), c.ids);
    EXPECT_EQ(view.Type(), c.type);
  }
}

TEST_F(PathStepsTest, EnemyTargetsAreTheQuestsBotsAndAGoneOneIsCollectedAgainWithoutCompleting) {
  Start({{"tutorial_click_1", "EnemyHomePath", {}, {}}});
  Scene("Location_Home");
  const auto crab = [&](V at, bool neutral) {
    engine::GameObject& body = world.CreateObject("Crab");
    body.GetTransform().SetPosition(at);
    body.AddComponent<testsupport::StandInBot>().neutral = neutral;
    body.AddComponent<testsupport::IslandTarget>();
    body.AddComponent<AimingTarget>();
    return &body;
  };
  const V start = testsupport::CharacterIsland::kStart;
  // The distances from the start are 4, about 2.2 and 12. Choosing by distance alone would take
  // the neutral crab at 2.2.
  engine::GameObject* nearby = crab(start + V{0, 0, -4}, false);
  crab(start + V{-2, 0, -1}, true);  // nearer, but neutral
  crab(start + V{0, 0, -12}, false);
  auto& view = View<client::EnemiesPathTutorial>(1);
  Begin(1);
  Step();
  EXPECT_EQ(view.Type(), client::EnemiesPathTutorial::EnemyType::HomeLocation);
  EXPECT_EQ(view.TempPositionEnd(), (start + V{0, 0, -4})) << "the nearest crab the quest asks for";

  // Removed at once rather than at the end of the frame, so the next Step already finds the target
  // gone.
  world.DestroyImmediate(*nearby);
  // Recovery takes two frames: the first notices the loss and collects the targets again, while
  // the line keeps its old end. The second one searches and moves the end to the crab 12 units
  // away. A lost target must not be taken for a finished step in between.
  Step();
  EXPECT_EQ(view.TempPositionEnd(), (start + V{0, 0, -4})) << "collected again this frame, searched the next";
  EXPECT_FALSE(StepData(1).IsCompleted());
  Step();
  EXPECT_EQ(view.TempPositionEnd(), (start + V{0, 0, -12}));
  EXPECT_TRUE(StepData(1).IsExecuting());
}

}  // namespace
}  // namespace cairn
