// The tutorial's characters as the shipped game installs them (the game's content through the real
// start-up chain to home): the advertiser pair reports the start and end of its dialogue through
// the callbacks the tutorial gives, or nothing without them, and is made untargetable without
// being hidden; its hound shows and hides; the lone pet reports its use; the trader's help call
// stops once it is used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/character/animation/animator_sync_context.h"
#include "client/character/components/aiming_target.h"
#include "client/world/objects/tutorial_npcs.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/animation/animator.h"
#include "engine/app/application.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class TutorialNpcsBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    player = game.Player()->GetComponentInChildren<AnimatorSyncContext>();
    ASSERT_NE(player, nullptr);
  }
  engine::GameObject& Place(const char* name) {
    const engine::GameObject* original = app.Resources().Load<engine::GameObject>(name);
    EXPECT_NE(original, nullptr) << name << " is a template of the shipped game";
    engine::GameObject& made = world.Instantiate(*original);
    StepFrames(2);
    return made;
  }

  testsupport::ShippedGame game{engine};
  AnimatorSyncContext* player = nullptr;
};

TEST_F(TutorialNpcsBootTest, TheAdvertiserReportsItsDialogueThroughTheTutorialsCallbacksOrNothingWithoutThem) {
  engine::GameObject& pair = Place("tutorial_advertiser_pair");
  auto& mob = *pair.GetComponent<TutorialAdvertiserMob>();
  auto& talk = *pair.GetComponent<DialogueInteraction>();
  talk.Using(*player, true, User::UseID::Dialogue);  // no dialogue set up: nothing to report
  std::vector<std::string> heard;
  mob.SetupDialog("", [&] { heard.push_back("start"); }, [&] { heard.push_back("end"); });
  talk.Using(*player, true, User::UseID::Dialogue);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"})) << "a chain of nothing ends at once";

  AimingTarget& aim = *pair.GetComponent<AimingTarget>();
  mob.DeactivateDialogue();
  EXPECT_FALSE(aim.Enabled());
  EXPECT_TRUE(pair.ActiveSelf()) << "untargetable, not hidden";
  mob.ActivateDialogue();
  EXPECT_TRUE(aim.Enabled());
  engine::Renderer& hound = *mob._petSkin;
  mob.DisablePet();
  EXPECT_FALSE(hound.Enabled());
  mob.EnablePet();
  EXPECT_TRUE(hound.Enabled());
  EXPECT_EQ(pair.GetComponent<engine::Animator>()->GetInteger("State"), 0) << "awake";
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(TutorialNpcsBootTest, TheLonePetReportsItsUseAndTheTradersHelpCallStopsOnceUsed) {
  engine::GameObject& lone = Place("tutorial_advertiser_pet");
  auto& pet = *lone.GetComponent<TutorialAdvertiserPet>();
  EXPECT_EQ(pet.GetUsableId(), "tutorial_advertiser_pet");
  int used = 0;
  pet.Setup([&] { ++used; });
  lone.GetComponent<TutorialAdvertiserPetInteraction>()->Using(*player, true, User::UseID::PickUp);
  EXPECT_EQ(used, 1);
  pet.DeactivateInteraction();
  EXPECT_FALSE(lone.GetComponent<AimingTarget>()->Enabled());
  pet.SetActive(false);
  EXPECT_FALSE(lone.ActiveSelf());

  engine::GameObject& trader = Place("tutorial_trader");
  engine::Animator& animator = *trader.GetComponent<engine::Animator>();
  EXPECT_TRUE(animator.GetBool(TutorialTraderNpc::kHelpCall));
  trader.GetComponent<DialogueInteraction>()->Using(*player, true, User::UseID::Dialogue);
  EXPECT_FALSE(animator.GetBool(TutorialTraderNpc::kHelpCall));
  trader.GetComponent<TutorialTraderNpc>()->DeactivateDialogue();
  EXPECT_FALSE(trader.GetComponent<AimingTarget>()->Enabled());
  EXPECT_TRUE(trader.ActiveSelf());
}

}  // namespace
}  // namespace cairn
