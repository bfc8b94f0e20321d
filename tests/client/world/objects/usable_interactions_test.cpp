// The usable components: which callbacks, client events and animator flags each kind raises at
// each step of a use (begun, waited out, cancelled while waiting or while idle), as tables of
// cases; the windows a completed use opens; the factory whose bench does not exist; a use whose
// window no part of the game registered yet.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/character/animation/animator_hashes.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/events/heard_client_events.h"
#include "client/events/use_events.h"
#include "client/ui/hud/dialogue_view.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/island_resources.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/client_events.h"
#include "core/executors/action.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/survival/dialogue_module.h"
#include "tests/support/client/local_game.h"
#include "tests/support/client/world_object_doubles.h"
#include "tests/support/client/world_objects_fixture.h"

namespace cairn {
namespace {

using Lines = std::vector<std::string>;

// Puts usables on bare objects and plays uses on them with the animator of the fixture's player.
// What a use raises lands in the journal read through Take(), the windows it opens in Shown(), and
// the animator flags it sets in Flags(). The three are read separately, so a test can tell a use
// that ended from one that also opened something.
class UsableInteractionsTest : public testsupport::WorldObjectsTest {
 protected:
  // A using-declaration does not bring in the base's default constructor, so this one is written
  // out. It runs WorldObjectsTest(), which means the bundled definitions and a player body.
  UsableInteractionsTest() = default;
  using WorldObjectsTest::WorldObjectsTest;
  // Each call creates a new object for the component, so usables made in one test do not share
  // one. Watch runs before the reference is returned, so the journal already listens when the test
  // starts the first use. The arguments go to the component's constructor, as the feature name
  // does for FakeInteraction.
  template <class T, class... Args>
  T& Make(Args&&... args) {
    engine::GameObject& object = world.CreateObject("Usable");
    T& usable = object.AddComponent<T>(std::forward<Args>(args)...);
    Watch(usable);
    return usable;
  }
  // Use and Cancel dereference anim, which is set only when the fixture was built with a player
  // body. They call the usable directly, so no aiming target, distance or selection plays a part
  // in these tests.
  void Use(User::IUsable& usable) { usable.Using(*anim, true, User::UseID::PickUp); }
  void Cancel(User::IUsable& usable) { usable.CancelUsing(*anim, User::UseID::PickUp); }
  // Takes what the journal holds so far.
  Lines Take() {
    // Heard() returns the journal itself, so the lines are copied before the clear. Because the
    // journal is emptied, the next Take() sees only what was raised since this one, and a step
    // that raises nothing compares equal to an empty list.
    Lines taken = Heard();
    Heard().clear();
    return taken;
  }
};

// One use, step by step: what each step adds to the journal and the flags after it.
struct UseStep {
  // Act runs first, then the journal is compared with Heard line by line, order included, and
  // Flags with the whole text of Flags(). An empty Flags therefore means that none of the three
  // tracked flags is on, not that the flags go unchecked.
  std::function<void()> Act;
  Lines Heard;
  std::string Flags;
};

// All cases run in one world with one player and one animator, so a flag that a case leaves on
// would show up in the next case's first step. A new case should therefore finish with its flags
// cleared.
TEST_F(UsableInteractionsTest, EachKindRaisesItsCallbacksEventsAndFlagsStepByStep) {
  // Make and Steps are functions so that nothing is built before the case's turn. Steps receives
  // the usable because its actions need the object that Make has only just created.
  struct Case {
    std::string Name;
    std::function<User::IUsable&()> Make;
    std::function<std::vector<UseStep>(User::IUsable&)> Steps;
  };
  // 0.6 seconds outlasts the 0.5 second delay of the timed cases, so one wait carries a use past
  // its end. After an immediate, failed or cancelled use the same wait shows that nothing more
  // arrives late.
  const auto wait = [this] { RunFor(0.6f); };
  const std::vector<Case> cases = {
      {"an immediate resource: try, start, use, and nothing else",
       [&]() -> User::IUsable& { auto& r = Make<ResourceInteraction>(); r.SetUsableID("sea_star"); return r; },
       [&](User::IUsable& u) {
         // Without a delay the resource raises "start 0" and "use" within the same call. There is
         // no StartLongUseEvent and no "end", and the wait afterwards adds neither.
         return std::vector<UseStep>{{[&] { Use(u); }, {"try", "start 0", "use"}, ""}, {wait, {}, ""}};
       }},
      {"a resource that may not be used: try, fail",
       [&]() -> User::IUsable& { auto& r = Make<ResourceInteraction>(); r.SetCanUse(false); return r; },
       [&](User::IUsable& u) { return std::vector<UseStep>{{[&] { Use(u); }, {"try", "fail"}, ""}, {wait, {}, ""}}; }},
      {"a timed resource waits, then uses and ends",
       [&]() -> User::IUsable& {
         auto& r = Make<ResourceInteraction>();
         r.SetUsableID("palm_tree");
         r.SetProceedTimer(0.5f);
         return r;
       },
       [&](User::IUsable& u) {
         // The usable id set above comes back in OnUseTargetWithProgressBar, between "use" and
         // "end". When the delay runs out, "end" comes before EndLongUseEvent; a cancel raises
         // these two the other way round.
         return std::vector<UseStep>{
             {[&] { Use(u); }, {"try", "start 0.5", "StartLongUseEvent 0.5"}, "UseInProcces"},
             {wait, {"use", "OnUseTargetWithProgressBar palm_tree", "end", "EndLongUseEvent"}, ""}};
       }},
      {"a timed resource cancelled while it waits",
       [&]() -> User::IUsable& { auto& r = Make<ResourceInteraction>(); r.SetProceedTimer(0.5f); return r; },
       [&](User::IUsable& u) {
         // The cancel raises EndLongUseEvent first and "end" second, and "use" does not appear.
         // The last wait runs past the original 0.5 seconds to show that the cancelled delay does
         // not complete the use after all.
         return std::vector<UseStep>{{[&] { Use(u); }, {"try", "start 0.5", "StartLongUseEvent 0.5"}, "UseInProcces"},
                                     {[&] { Cancel(u); }, {"EndLongUseEvent", "end"}, ""},
                                     {wait, {}, ""}};
       }},
      {"a resource cancelled while idle still ends and clears the pick-up",
       [&]() -> User::IUsable& { return Make<ResourceInteraction>(); },
       [&](User::IUsable& u) {
         // The flag is set by hand, so the first step adds nothing to the journal. The cancel then
         // meets a resource with no use running: it still raises "end" and turns PickUp off, but
         // sends no EndLongUseEvent, as no long use had begun.
         return std::vector<UseStep>{{[&] { anim->ExecuteSetBool(AnimatorHashes::PickUp, true); }, {}, "PickUp"},
                                     {[&] { Cancel(u); }, {"end"}, ""}};
       }},
      {"a box waits, opens its storage, uses and ends",
       [&]() -> User::IUsable& {
         auto& b = Make<BoxInteraction>();
         b.SetInventoryID(7);
         b.SetProceedTimer(0.5f);
         return b;
       },
       [&](User::IUsable& u) {
         // A box has no "try" line, because Watch hooks the try and fail callbacks of a
         // ResourceInteraction alone. Inventory id 7 is what the check after the loop finds in the
         // "storage 7 none" line.
         return std::vector<UseStep>{{[&] { Use(u); }, {"start 0.5", "StartLongUseEvent 0.5"}, "UseInProcces"},
                                     {wait, {"use", "end", "EndLongUseEvent"}, ""}};
       }},
      {"a box cancelled before its delay",
       [&]() -> User::IUsable& { auto& b = Make<BoxInteraction>(); b.SetProceedTimer(0.5f); return b; },
       [&](User::IUsable& u) {
         return std::vector<UseStep>{{[&] { Use(u); }, {"start 0.5", "StartLongUseEvent 0.5"}, "UseInProcces"},
                                     {[&] { Cancel(u); }, {"EndLongUseEvent", "end"}, ""},
                                     {wait, {}, ""}};
       }},
      {"a box cancelled while idle: no long-use end, but ended and the flag cleared",
       [&]() -> User::IUsable& { return Make<BoxInteraction>(); },
       [&](User::IUsable& u) {
         return std::vector<UseStep>{{[&] { anim->ExecuteSetBool(AnimatorHashes::UseInProcess, true); }, {}, "UseInProcces"},
                                     {[&] { Cancel(u); }, {"end"}, ""}};
       }},
      {"a dialogue without a chain ends at once",
       [&]() -> User::IUsable& { return Make<DialogueInteraction>(); },
       [&](User::IUsable& u) { return std::vector<UseStep>{{[&] { Use(u); }, {"start 0", "use", "end"}, ""}}; }},
      {"a feature not yet playable raises neither use nor end",
       [&]() -> User::IUsable& { return Make<FakeInteraction>("raft_racing"); },
       [&](User::IUsable& u) {
         // StopUseEvent is the last thing the use itself raises, and the "end" callback comes only
         // with the cancel. Code that waits for "use" or "end" from this kind would wait in vain
         // until something cancels it.
         return std::vector<UseStep>{
             {[&] { Use(u); }, {"start 0", "InteractionWithFakeMechanicEvent raft_racing", "StopUseEvent"}, ""},
             {[&] { Cancel(u); }, {"end"}, ""}};
       }},
      {"the tutorial pet starts, uses and ends at once",
       [&]() -> User::IUsable& { return Make<TutorialAdvertiserPetInteraction>(); },
       [&](User::IUsable& u) { return std::vector<UseStep>{{[&] { Use(u); }, {"start 0", "use", "end"}, ""}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Drops whatever is still in the journal, so that the first step of this case is compared with
    // its own lines only.
    Take();
    User::IUsable& usable = c.Make();
    int step = 0;
    for (const UseStep& s : c.Steps(usable)) {
      s.Act();
      // EXPECT rather than ASSERT lets the remaining steps and cases run after a mismatch. The
      // trace gives the case name and the message the step, counted from 0.
      EXPECT_EQ(Take(), s.Heard) << "step " << step;
      EXPECT_EQ(Flags(), s.Flags) << "step " << step;
      ++step;
    }
  }
  // Only the box that was waited out opened its window.
  EXPECT_EQ(Shown(), (Lines{"storage 7 none"}));
  // The game runs on two cores. Uses that send commands have to leave both in the same state,
  // which is checked once after all the cases.
  EXPECT_TRUE(isle.Game.CoresAgree());
}

// Shows where each kind takes its id from: a setter for boxes and resources, the chain for
// dialogues, the constructor argument for a fake interaction and a fixed text for the tutorial
// pet. Factories and decorations report an empty id when nothing has been set on them.
TEST_F(UsableInteractionsTest, UsableIdsOfEachKind) {
  auto& box = Make<BoxInteraction>();
  box.SetUsableId("corpse");
  auto& resource = Make<ResourceInteraction>();
  resource.SetUsableID("rock");
  auto& dialogue = Make<DialogueInteraction>();
  EXPECT_EQ(box.GetUsableID(), "corpse");
  EXPECT_EQ(resource.GetUsableID(), "rock");
  EXPECT_EQ(dialogue.GetUsableID(), "dialogue_interaction");
  // Until Setup the dialogue answers with its general id, "dialogue_interaction". Afterwards it
  // answers with the second argument, the chain's id, and not with the first.
  dialogue.Setup("castaway", "castaway_talk");
  EXPECT_EQ(dialogue.GetUsableID(), "castaway_talk");
  EXPECT_EQ(Make<FakeInteraction>("raft_racing").GetUsableID(), "raft_racing");
  EXPECT_EQ(Make<FabriqueInteraction>().GetUsableID(), "");
  EXPECT_EQ(Make<DecorUpgradeInteraction>().GetUsableID(), "");
  EXPECT_EQ(Make<TutorialAdvertiserPetInteraction>().GetUsableID(), "tutorial_advertiser_pet");
}

TEST_F(UsableInteractionsTest, TheLootOfAMobTellsItsConfigButFurnitureDoesNot) {
  // Put together by hand instead of with Make, because the box has to sit on the same object as
  // the TestMob, and Make gives each usable an object of its own.
  engine::GameObject& corpse = world.CreateObject("Corpse");
  corpse.AddComponent<testsupport::TestMob>();
  auto& loot = corpse.AddComponent<BoxInteraction>();
  loot.SetInventoryID(3);
  Watch(loot);
  auto& furniture = Make<BoxInteraction>();
  furniture.SetInventoryID(4);
  furniture.SetBoxInteractionType(BoxInteractionType::Furniture);

  Use(loot);
  // Each use gets time to finish before the next one starts, so the lines of the two boxes follow
  // each other in the journal and do not mix.
  RunFor(0.1f);
  Use(furniture);
  RunFor(0.1f);
  EXPECT_EQ(Shown(), (Lines{"storage 3 crab", "storage 4 none"}));
  // Only the box beside a mob raises OnUseBox, with the mob's config id and the location. A box
  // with no delay still sends StartLongUseEvent with 0 and its matching end, unlike a resource
  // with no delay, which sends neither.
  EXPECT_EQ(Take(), (Lines{"start 0", "StartLongUseEvent 0", "use", "OnUseBox crab driftwood_isle", "end", "EndLongUseEvent",
                           "start 0", "StartLongUseEvent 0", "use", "end", "EndLongUseEvent"}));
}

TEST_F(UsableInteractionsTest, ADialogueShowsItsChainAndEndsWhenTheWindowCloses) {
  std::function<void()> close;
  std::string shownChain;
  // Stands in for the dialogue window. It notes the chain's first entry and keeps the close
  // callback, so the test decides when the window closes. Both locals are captured by reference
  // and must outlive the use.
  DialogueWindowSeam::Of(world).SetShow([&](const DialogueChain& chain, std::function<void()> onClose) {
    shownChain = chain.Dialogues.empty() ? "(empty)" : chain.Dialogues.front()->Id;
    close = std::move(onClose);
  });
  auto& dialogue = Make<DialogueInteraction>();
  dialogue.Setup("castaway", "castaway_talk");
  Use(dialogue);
  // The use has begun and been raised, but "end" is held back while the dialogue is open. The
  // InDialogue flag stays on for the same time.
  EXPECT_EQ(Take(), (Lines{"start 0", "use"}));
  EXPECT_EQ(Flags(), "InDialogue");
  EXPECT_EQ(shownChain, "castaway_hello");
  // Calling an empty std::function throws, so the test stops here if the dialogue passed no close
  // callback.
  ASSERT_TRUE(close);
  close();
  EXPECT_EQ(Take(), (Lines{"end"}));
  EXPECT_EQ(Flags(), "");
}

TEST_F(UsableInteractionsTest, TheGamesDialogueViewPlaysTheChainAndItsEndEndsTheUse) {
  ui::InstallDialogueView(world);
  // The bundled chain's portraits, which the game has no art for.
  for (const char* portrait : {"castaway_hello_icon", "castaway_warning_icon"}) {
    world.App().Resources().AddPicture(portrait, 64, 64);
  }
  auto& dialogue = Make<DialogueInteraction>();
  dialogue.Setup("castaway", "castaway_talk");
  Use(dialogue);
  EXPECT_TRUE(ui::DialogueView::IsShowing(world));
  EXPECT_EQ(Flags(), "InDialogue");
  // Skipping the whole chain stands for the player reaching its end. The short run that follows
  // gives the view frames to close in, and only then is the use expected to have ended.
  ui::DialogueView::SkipAll(world);
  RunFor(0.1f);
  EXPECT_FALSE(ui::DialogueView::IsShowing(world));
  EXPECT_EQ(Take(), (Lines{"start 0", "use", "end"}));
  EXPECT_EQ(Flags(), "");
  // Turns each logged error into a failure with its own text. The portraits are registered above
  // so that their lack does not show up here.
  for (const std::string& e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(UsableInteractionsTest, AFactoryOpensItsBenchAndTellsTheLogicOfTheVisit) {
  // The bench has two ids in this test: the number returned here, which the opened window is
  // checked against, and the config id "workbench_1", which OnUseFactory reports.
  const int32_t bench = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("workbench_1");
  auto& factory = Make<FabriqueInteraction>();
  factory.SetFabriqueID(bench);
  factory.SetConfigId("workbench_1");
  int commands = 0;
  // Subscribed after the bench is registered, so that command is not counted. The single command
  // expected below is then the one the use itself sends.
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] { ++commands; });
  Use(factory);
  RunFor(0.1f);
  EXPECT_EQ(Shown(), (Lines{"bench " + std::to_string(bench)}));
  EXPECT_EQ(commands, 1) << "the visit";
  EXPECT_EQ(Take(), (Lines{"start 0", "OnUseFactory workbench_1", "use", "end"}));
  EXPECT_EQ(Flags(), "");
  EXPECT_TRUE(isle.Game.CoresAgree());
}

TEST_F(UsableInteractionsTest, AFactoryWithoutABenchOpensNothingSendsNothingAndStillEnds) {
  auto& factory = Make<FabriqueInteraction>();
  factory.SetFabriqueID(404);
  factory.SetConfigId("workbench_1");
  // The delay makes the waiting state visible: "start 0.5" with the UseInProcces flag on. A
  // factory sends no StartLongUseEvent even with a delay, so the journal holds just the one line
  // until the wait is over.
  factory.SetProceedTimer(0.5f);
  int commands = 0;
  FacadeBase(Cmd()).OnCommandEnd() += Action<>([&] { ++commands; });
  Use(factory);
  EXPECT_EQ(Take(), (Lines{"start 0.5"}));
  EXPECT_EQ(Flags(), "UseInProcces");
  RunFor(0.6f);
  // Only "end" arrives: without a bench neither "use" nor OnUseFactory is raised. The flag is
  // still cleared, so the player is not left stuck in the use.
  EXPECT_EQ(Take(), (Lines{"end"}));
  EXPECT_EQ(Flags(), "");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(commands, 0);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("404"), std::string::npos) << errors[0];
}

TEST_F(UsableInteractionsTest, AFreshlyBuiltDecorationIsNotSelectableAndOpensItsUpgrade) {
  // Gives the decoration a container id the way a built unit would. The 12 is what the upgrade
  // window is expected to receive, which proves that the interaction reads it from a component on
  // its own object.
  class BuiltUnit final : public engine::Behaviour, public IBuildContainerHolder {
   public:
    int32_t BuildContainerId() const override { return 12; }
  };
  engine::GameObject& decor = world.CreateObject("Lantern");
  decor.AddComponent<BuiltUnit>();
  auto& upgrade = decor.AddComponent<DecorUpgradeInteraction>();
  upgrade.Initialize();
  // The test adds no AimingTarget itself, so finding one shows that the interaction brings its
  // own. It starts disabled, with its interaction id and icon already filled in.
  const AimingTarget* aiming = decor.GetComponent<AimingTarget>();
  ASSERT_NE(aiming, nullptr);
  EXPECT_FALSE(aiming->Enabled());
  EXPECT_EQ(aiming->InteractionID(), User::UseID::PickUp);
  EXPECT_EQ(aiming->GetInteractionSpriteName(), "Factory_interaction_icon");
  // Use goes straight to the component, so the disabled aiming target does not stop it. The
  // upgrade window is up as soon as the call returns, with no frames run in between.
  Use(upgrade);
  EXPECT_EQ(Shown(), (Lines{"upgrade 12"}));
  EXPECT_TRUE(Windows().IsActive<UpgradePopUp>());
}

// Until the storage screens exist nothing registers the storage window: a chest's and a corpse's
// use log that they cannot have it, naming it and themselves, and end as they would after the
// window: the chest's open command went, the use and its events are raised, nothing is thrown.
class WithoutObjectWindowsTest : public UsableInteractionsTest {
 protected:
  WithoutObjectWindowsTest() : UsableInteractionsTest(testsupport::BundledGameDefinitions(), true, false) {}
};

TEST_F(WithoutObjectWindowsTest, AUseWhoseWindowIsNotRegisteredIsLoggedAndEndsAsAfterTheWindow) {
  struct Case {
    const char* name;
    std::function<User::IUsable&()> make;
    const char* asker;
    Lines heard;
  };
  // Set by the first case's make and read after the loop, so it has to live outside both.
  IslandChest* chest = nullptr;
  const std::vector<Case> cases = {
      {"a chest",
       [&]() -> User::IUsable& {
         chest = &SpawnAs<IslandChest>("driftwood_chest", {2, 0, 0});
         // The chest's template already carries its ResourceInteraction, so that one is watched,
         // and Make, which would add another on a new object, is not used.
         auto* use = chest->GetComponent<ResourceInteraction>();
         Watch(*use);
         return *use;
       },
       "a chest's use",
       {"try", "start 0.5", "StartLongUseEvent 0.5", "use", "OnUseTargetWithProgressBar driftwood_chest", "end",
        "EndLongUseEvent"}},
      {"a corpse",
       [&]() -> User::IUsable& {
         engine::GameObject& corpse = world.CreateObject("Corpse");
         corpse.AddComponent<testsupport::TestMob>();
         auto& loot = corpse.AddComponent<BoxInteraction>();
         loot.SetInventoryID(3);
         Watch(loot);
         return loot;
       },
       "a box's use",
       {"start 0", "StartLongUseEvent 0", "use", "OnUseBox crab driftwood_isle", "end", "EndLongUseEvent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User::IUsable& usable = c.make();
    // Drops anything that making the object raised, so the comparison covers the use alone.
    Take();
    // 0.6 seconds outlasts the chest's 0.5 second delay, so the request for the window falls
    // inside this block, and an exception thrown by it would fail the test here.
    ASSERT_NO_THROW({
      Use(usable);
      RunFor(0.6f);
    });
    EXPECT_EQ(Take(), c.heard);
    EXPECT_EQ(Flags(), "") << "the use ended";
    const std::vector<std::string> errors = TakeErrors();
    // Exactly one error is expected per use, and the lines below index into the list, so the test
    // stops if the count differs.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(c.asker) + " asked for the window \"OtherStorageUI\""), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("registered"), std::string::npos) << errors[0];
  }
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(chest->IsInteracted()) << "the chest's open command went";
  EXPECT_TRUE(isle.Game.CoresAgree());
}

}  // namespace
}  // namespace cairn
