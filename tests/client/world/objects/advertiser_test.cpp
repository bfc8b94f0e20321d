// The advertiser pair: which clips the man and his pet draw, when the pair falls asleep and wakes
// (a look every ten seconds at the advert's readiness and the watches left), and what using the
// man does awake and asleep. On the UI fixture's game, with scripted adverts.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/ads/advertisement_manager.h"
#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/selector.h"
#include "client/world/objects/advertiser.h"
#include "client/world/population/island_scenes.h"
#include "client/ui/yes_no_dialog.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "tests/support/client/scripted_adverts.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn {
namespace {

// Drives a man and pet made from the advertiser template and reads back what they did from three
// places: the State integer on their animators, the names of their override clips and the ids of
// the commands the game ran. The adverts' readiness and the watches left are the inputs. A test
// normally sets the adverts first, makes the pair and then steps frames, because the first check
// comes with the first frames. Time passes only when a test steps the driver.
class AdvertiserTest : public testsupport::UiTest {
 protected:
  AdvertiserTest() {
    InstallSelectorTemplates(world);
    InstallAdvertiserTemplate(world);
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(adverts.Start(world, engine.driver));
  }

  // Each call makes a further pair that the world owns. The template must be installed by then, as
  // the loaded object is dereferenced at once.
  AdvertiserPetAndDrinkerManager& Pair() {
    engine::GameObject& made = world.Instantiate(*app.Resources().Load<engine::GameObject>(kAdvertiserTemplate));
    return *made.GetComponent<AdvertiserPetAndDrinkerManager>();
  }
  // The tests read 0 as idle and 1 as asleep.
  static int StateOf(const AdvertiserAnimController& figure) {
    return figure.GetComponent<engine::Animator>()->GetInteger("State");
  }
  // Gives an empty string both when the controller is no override controller and when nothing is
  // set for the base clip.
  static std::string ClipOf(const AdvertiserAnimController& figure, const char* base) {
    const auto* overrides =
        dynamic_cast<const engine::AnimatorOverrideController*>(figure.GetComponent<engine::Animator>()->Controller().get());
    const engine::ClipPtr clip = overrides != nullptr ? overrides->Get(base) : nullptr;
    return clip ? clip->Name : "";
  }
  // Pass the length of the command list taken before the action: with 5 commands run before and 6
  // after, only the sixth is looked at.
  int Sent(int32_t id, std::size_t since) const {
    const auto& run = game.CommandsRun();
    return static_cast<int>(std::count(run.begin() + static_cast<std::ptrdiff_t>(since), run.end(), id));
  }
  void UseUpTheWatches() {
    while (MemberOf<AdsNpcModuleCmd>(game.Facade())->CanWatch()) MemberOf<AdsNpcModuleCmd>(game.Facade()).ProceedAdsWatched();
  }

  // Built after the base fixture and destroyed before it, so the world and engine outlive it.
  testsupport::ScriptedAdverts adverts;
};

TEST_F(AdvertiserTest, TheLastClipIsDrawnOnlyWhenAloneAndThePetPlaysTheMansDraw) {
  adverts.SetAllLoaded(true);
  AdvertiserPetAndDrinkerManager& pair = Pair();
  StepFrames(1);
  AdvertiserAnimController& man = *pair._man;
  const struct {
    std::size_t clips;
    std::set<int> drawn;
  } cases[] = {{3, {0, 1}}, {2, {0}}, {1, {0}}};
  for (const auto& c : cases) {
    man._animationsIdle.resize(c.clips, man._animationsIdle.front());
    std::set<int> drawn;
    // The set must equal the expected one, so both a missing clip and a forbidden one fail: of
    // three clips, index 2 must never come up in sixty draws.
    for (int draw = 0; draw < 60; ++draw) drawn.insert(man.SetupIdle(0, std::nullopt).Idle);
    EXPECT_EQ(drawn, c.drawn) << c.clips << " clips";
  }
  // Each set-up of the pair draws for the man and hands the draw to the pet.
  for (int setup = 0; setup < 10; ++setup) {
    pair.Setup();
    EXPECT_EQ(ClipOf(*pair._pet, "Idle"), ClipOf(man, "Idle"));
    EXPECT_EQ(ClipOf(*pair._pet, "Sleep"), ClipOf(man, "Sleep"));
  }
}

TEST_F(AdvertiserTest, ThePairSleepsAtTheCheckAfterTheLastWatchAndWakesAtTheCheckAfterAnAdvertIsReady) {
  adverts.SetAllLoaded(true);
  AdvertiserPetAndDrinkerManager& pair = Pair();
  StepFrames(2);
  EXPECT_EQ(pair.CurrentState(), AdvertiserPetAndDrinkerManager::State::Idle) << "checked in the first frame";
  EXPECT_EQ(StateOf(*pair._man), 0);

  UseUpTheWatches();
  // Two frames and 9 s fall short of the ten-second check; the further 1.5 s passes it.
  engine.driver.RunFor(9.0f);
  EXPECT_EQ(StateOf(*pair._man), 0) << "not before the next check";
  engine.driver.RunFor(1.5f);
  EXPECT_EQ(StateOf(*pair._man), 1);
  EXPECT_EQ(StateOf(*pair._pet), 1);

  // Asleep for want of an advert, a watch left: awake again only at a check.
  AdvertiserPetAndDrinkerManager& second = Pair();
  adverts.SetAllLoaded(false);
  StepFrames(2);
  EXPECT_EQ(second.CurrentState(), AdvertiserPetAndDrinkerManager::State::Sleep);
  EXPECT_EQ(StateOf(*second._man), 1);
}

TEST_F(AdvertiserTest, UsingTheManOpensTheAdvertWindowAwakeAndSaysHeSleepsOtherwise) {
  adverts.SetAllLoaded(true);
  AdvertiserPetAndDrinkerManager& pair = Pair();
  StepFrames(2);
  auto& use = *pair._man->GetComponent<AdvertiserInteraction>();
  AnimatorSyncContext& player = world.CreateObject("Player").AddComponent<GameAnimatorSyncContext>();
  int started = 0;
  // Captures a local by reference, so the use must not start after the test body ends.
  User::AddOnStartUse(use, [&](float) { ++started; });

  std::size_t since = game.CommandsRun().size();
  use.Using(player, true, User::UseID::Dialogue);
  EXPECT_EQ(Sent(AdsNpcModuleCmd::CommandId<&AdsNpcModule::ProcessDidavuOpen>(), since), 1);
  const std::vector<std::string> errors = TakeErrors();
  // Stops here on an empty list, which front() below could not read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("AdsNpcView"), std::string::npos) << "asked by its key: " << errors.front();
  EXPECT_FALSE(ui::YesNoDialog::IsActive(world));

  UseUpTheWatches();
  // Counted afresh, or the opening sent by the first use would be found again.
  since = game.CommandsRun().size();
  // Only a few frames have run since the first check, so the pair has not yet turned to sleep: the
  // refusal follows the watches left at the moment of use.
  use.Using(player, true, User::UseID::Dialogue);
  StepFrames(2);
  EXPECT_EQ(Sent(AdsNpcModuleCmd::CommandId<&AdsNpcModule::ProcessDidavuOpen>(), since), 0);
  ASSERT_TRUE(ui::YesNoDialog::IsActive(world));
  // The fixture's game has no language loaded: a text shows its key.
  EXPECT_EQ(ui::YesNoDialog::Instance(world)->GetParts().TitleText->GetText(), "#adsNpc_sleep_title");
  EXPECT_EQ(ui::YesNoDialog::Instance(world)->GetParts().DescriptionText->GetText(), "#adsNpc_sleep_description");
  // Both uses count as started, the refused one too.
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn
