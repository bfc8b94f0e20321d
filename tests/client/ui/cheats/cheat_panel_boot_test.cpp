// The cheat panel in the shipped game: the game's content as cairn installs it, the real start-up
// chain to home. In a developer build the HUD carries the panel, closed until its switch is
// pressed; it adds ten of an item and fulfils a quest's conditions, every change a facade command
// with both cores agreeing. A build without the developer option has no panel.

#include <gtest/gtest.h>

#include <string>

#include "client/core/game_core.h"
#include "client/ui/cheats/cheats_manager.h"
#include "core/defs/definitions.h"
#include "logic/progression/quest_defs.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/ui_windows_manager.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "client/ui/widgets/developer_views.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// An item may lie in several stacks, so the counts are added up. Empty slots are skipped by their
// count, and the optional comparison keeps a slot without an id from matching.
int32_t CountOf(Commands& cmd, const std::string& id) {
  int32_t total = 0;
  for (const auto& stack : MemberOf<StoragesModuleCmd>(cmd)->GetAllElements(0)) {
    if (stack.Count > 0 && stack.ItemId() == std::optional<std::string_view>(id)) total += stack.Count;
  }
  return total;
}

// Makes the HUD if there is none yet, then searches inactive objects too, so a closed panel is
// still found and null means that the HUD carries none.
ui::CheatsManager* PanelOf(engine::World& world) {
  ui::HUDView& hud = ui::UiWindowsManager::Instance(world).GetOrCreate<ui::HUDView>();
  return hud.GetGameObject().GetComponentInChildren<ui::CheatsManager>(true);
}

TEST(CheatPanelBootTest, ADeveloperBuildsPanelAddsTenOfAnItemAndFulfilsAQuestThroughTheFacade) {
  // The option is set in the harness's settings, before the game boots and the HUD is made.
  engine::test::EngineHarness engine([](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = true; });
  testsupport::ShippedGame game(engine);
  ASSERT_TRUE(game.BootToHome());
  ui::CheatsManager* panel = PanelOf(engine.world);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsSetUp());
  EXPECT_FALSE(panel->Enabled()) << "closed until its switch is pressed";
  // The switch sits under the panel's own object and is reachable while the panel is closed. Its
  // click event is invoked directly, without a pointer.
  engine::Button* toggle = panel->GetGameObject().GetComponentInChildren<DevelopmentToolsOpenCloseBtn>(true)->_btn.Get();
  toggle->OnClick().Invoke();
  EXPECT_TRUE(panel->Enabled());
  EXPECT_TRUE(panel->_root.Get()->ActiveSelf());

  // Compared as a difference, so the test does not depend on what the start-up gives the player.
  const int32_t before = CountOf(*game.cmd, "rope");
  panel->SelectItem("rope");
  // The typed number decides how many are added, whatever the button's name says, so it is set
  // explicitly.
  panel->_addItemsInputField.Get()->SetText("10");
  // Taken just before the click, so the count of one covers the click alone and not the boot.
  const int commands = game.commands;
  panel->Click("_add10");
  EXPECT_EQ(CountOf(*game.cmd, "rope"), before + 10);
  EXPECT_EQ(game.commands, commands + 1) << "one command through the facade";

  engine::Dropdown& quests = *panel->_questsDropdown.Get();
  // The dropdown is set by position, so the quest's position is looked up by its text. If it is
  // not offered, -1 stops the test at the assertion.
  int index = -1;
  for (std::size_t i = 0; i < quests.Options().size(); ++i) {
    if (quests.Options()[i].Text == "quest_crab_hunt") index = static_cast<int>(i);
  }
  ASSERT_GE(index, 0);
  quests.SetValue(index);
  auto& questModule = MemberOf<QuestModuleCmd>(*game.cmd);
  const QuestConfig* hunt = nullptr;
  ASSERT_TRUE(game.cmd != nullptr && GameCore::Instance(engine.world)->GetDefinitions()->TryGetValue("quest_crab_hunt", hunt));
  // Shows that the quest starts unfulfilled, without which the same check after the click would
  // prove nothing.
  EXPECT_FALSE(questModule->CheckQuestCompleted(*hunt));
  panel->Click("_completeTrackedQuest");
  // Gives the click's effects two frames to settle before the quest is read again.
  engine.driver.StepFrames(2);
  EXPECT_TRUE(questModule->CheckQuestCompleted(*hunt)) << "every condition of the quest is met";
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
}

TEST(CheatPanelBootTest, ABuildWithoutTheDeveloperOptionHasNoPanel) {
  engine::test::EngineHarness engine([](engine::ApplicationSettings& s) { s.Info.IsDebugBuild = false; });
  testsupport::ShippedGame game(engine);
  ASSERT_TRUE(game.BootToHome());
  // PanelOf would also find a closed panel, so null shows that none was made, not that it is
  // hidden.
  EXPECT_EQ(PanelOf(engine.world), nullptr);
}

}  // namespace
}  // namespace cairn
