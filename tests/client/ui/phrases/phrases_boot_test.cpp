// Remarks in the shipped game: the game's content as cairn installs it, the real start-up chain
// to home. The HUD carries its bubble shower and remarks on an item taken into the inventory
// through the facade; the player's head carries its own shower. Both cores agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/ui/hud/hud_view.h"
#include "client/ui/phrases/phrase_elements.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ui/phrases/player_phrases_shower.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/temporary_stats_resolver_cmd.h"
#include "logic/survival/stats.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class PhrasesBootTest : public engine::test::EngineTest {
 protected:
  // Built on the base fixture's engine, anew for each test, so every test has to boot to home
  // itself before it can reach the HUD or the player.
  testsupport::ShippedGame game{engine};
};

TEST_F(PhrasesBootTest, TheHudRemarksOnAnItemTakenAndThePlayerCarriesItsShower) {
  ASSERT_TRUE(game.BootToHome());
  ui::HUDView& hud = ui::UiWindowsManager::Instance(world).GetOrCreate<ui::HUDView>();
  // The HUD must carry two components: the one that makes its remarks and the general shower whose
  // bubbles display them.
  ASSERT_NE(hud.GetGameObject().GetComponentInChildren<ui::HudPhrasesShower>(true), nullptr);
  ui::PhrasesShower* shower = hud.GetGameObject().GetComponentInChildren<ui::PhrasesShower>(true);
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(game.Player(), nullptr);
  EXPECT_NE(game.Player()->GetComponentInChildren<ui::PhrasesShower>(true), nullptr) << "over the player's head";

  // The item goes in through the command facade, as in play, so both cores run it and the remark
  // follows from the change itself; the test never queues a phrase.
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wood", 2, 0, 1.0f);
  // The remark needs frames to get from the inventory change into a bubble.
  StepFrames(2);
  const ui::PhraseElementBase* shown = shower->Elements().front().Get();
  ASSERT_TRUE(shown->IsBusy()) << "a bubble shows the remark";
  const engine::Text* text = shown->GetGameObject().GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "+2 wood");
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

// With the HUD on top at home, the queue's order holds: the phrase that waited for the HUD,
// queued first, shows first.
TEST_F(PhrasesBootTest, WithTheHudOnTopTheFirstQueuedPhraseShowsFirst) {
  ASSERT_TRUE(game.BootToHome());
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView& hud = *windows.Get<ui::HUDView>();
  // A phrase that waits for the HUD may show only while the HUD is on top, so without this the
  // order checked below would prove nothing.
  ASSERT_TRUE(windows.IsLastActiveSibling(ui::WindowType::Of<ui::HUDView>()));
  ui::PhrasesShower& shower = *hud.GetGameObject().GetComponentInChildren<ui::PhrasesShower>(true);
  // Lets phrases queued during start-up leave first; the later count of one is meaningful only
  // from an empty queue.
  StepFrames(2);
  ASSERT_EQ(shower.QueuedCount(), 0u);
  // The two phrases differ only in their text and in the waiting flag, so nothing else can decide
  // which one shows first.
  const auto text = [](const std::string& said, bool waitForHud) {
    return ui::PhraseShowData(said, {0, 33, 0}, waitForHud, "", nullptr, 0.5f, 3.0f, 0.5f, 0.5f);
  };
  shower.EnqueueText(text("waited for the HUD", true));
  shower.EnqueueText(text("came later", false));
  // One frame takes one phrase out of the queue, leaving one of the two behind.
  StepFrames(1);
  ASSERT_EQ(shower.QueuedCount(), 1u);
  EXPECT_EQ(shower.Queue().front().Text, "came later");
  const engine::Text* shown = shower.Elements().front()->GetGameObject().GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetText(), "waited for the HUD");
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(PhrasesBootTest, ThePlayerRemarksOnceOnThirstBelowTwentyPercentAndOnceOnAFullInventory) {
  ASSERT_TRUE(game.BootToHome());
  ui::PhrasesShower* shower = game.Player()->GetComponentInChildren<ui::PhrasesShower>(true);
  ASSERT_NE(shower, nullptr);
  ASSERT_NE(shower->GetComponent<ui::PlayerPhrasesShower>(), nullptr);
  std::vector<std::string> said;
  // Records the pool names in the order they are asked for, so repeats can be counted without
  // reading bubbles.
  shower->OnShowPhraseFromPool.Add([&](const std::string& pool) { said.push_back(pool); });

  const float thirst = MemberOf<HungerAndThirstModuleCmd>(*game.cmd)->GetNormalizedThirst();
  ASSERT_GT(thirst, 0.5f);
  // Brings thirst down to a tenth in one step: from 1.0 the change is -(1.0 - 0.1) * 100 = -90.
  // Starting above one half, the drop passes higher levels on its way, and only the lowest may be
  // remarked on.
  MemberOf<TemporaryStatsResolverCmd>(*game.cmd).ChangeTemporaryStat(Stats::Thirst, -(thirst - 0.1f) * 100.0f);
  StepFrames(2);
  // A further drop of 2, to about 8 percent, stays below the same threshold and must not bring a
  // second remark.
  MemberOf<TemporaryStatsResolverCmd>(*game.cmd).ChangeTemporaryStat(Stats::Thirst, -2.0f);
  StepFrames(2);
  EXPECT_EQ(said, std::vector<std::string>{"thirst_20_percent_phrase_pool"}) << "the lowest crossed, once";

  auto& storages = MemberOf<StoragesModuleCmd>(*game.cmd);
  // Asks for the free stacks before each axe instead of assuming the inventory's size; the cap of
  // 100 ends the loop should an add stop using up stacks.
  for (int i = 0; i < 100 && storages->GetFreeStacksCount(0) > 0; ++i) storages.Add(0, "stone_axe", 1, 0, 1.0f);
  ASSERT_EQ(storages->GetFreeStacksCount(0), 0);
  // Leaves time for a repeated remark to turn up while the inventory stays full.
  RunFor(5.0f);
  // Counts this pool alone, since the list already holds the thirst remark.
  EXPECT_EQ(std::count(said.begin(), said.end(), "inventory_full_phrase_pool"), 1);
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
