// In-hand crafting in the game as it ships: the game's own content and start-up chain take the
// player home, and a scripted player crafts through the screens: the HUD's craft button opens
// the window, a tab jumps to its group, a recipe short of resources offers where to find them,
// gathering them (a command) turns that button into craft, a double tap crafts once, watching
// the last reachable recipe clears the craft badge, and a new mail shows the mail badge. Both
// cores agree after every command; the mail window belongs to a later part of the game, so its
// key is not asked for here. The home box's upgrade pop-up: where to find, the upgrade, the
// captions of a grade out of reach and a dismantling bench's result slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/craft/craft_element_layout.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/craft/upgrade_pop_up.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/building/build_unit.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

class InHandCraftBootTest : public engine::test::EngineTest {
 protected:
  explicit InHandCraftBootTest(const std::function<void(AppSettings&)>& configure = {}) : game(engine, configure) {}
  static engine::Vector2 Centre(const engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void TapOn(const engine::Component& c) {
    engine::test::Tap(world, engine.driver, Centre(c));
    StepFrames(2);
  }
  void Picture(const std::string& name) {
    const std::filesystem::path path = testsupport::BuildDir() / "ui_pictures" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    engine::ui::SaveUiPicture(world, path);
  }
  bool Shows(const engine::Component& c) const { return c.GetGameObject().ActiveInHierarchy(); }
  RecipeTypeButton& Tab(InHandCraftView& view, RecipeType type) {
    for (auto& tab : view._craftElementLayout->_filterButtons) {
      if (tab->GetRecipeType() == type) return *tab;
    }
    throw std::logic_error("no tab");
  }
  int Crafts(std::size_t since) const {
    const int32_t id = InHandCraftModuleCmd::CommandId<&InHandCraftModule::Craft>();
    return static_cast<int>(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(since), game.commandsRun.end(), id));
  }

  testsupport::ShippedGame game;
};

TEST_F(InHandCraftBootTest, AScriptedPlayerCraftsInHandFromTheHudThroughWhereToFind) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  HUDView* hud = windows.Get<HUDView>();
  ASSERT_NE(hud, nullptr);
  auto* craftButton = hud->GetComponentInChildren<OpenInHandCraftBtn>(true);
  auto* mailButton = hud->GetComponentInChildren<OpenMailBtn>(true);
  ASSERT_NE(craftButton, nullptr) << "the game's HUD builder places the craft button";
  ASSERT_NE(mailButton, nullptr);
  ASSERT_TRUE(Shows(*craftButton));
  EXPECT_TRUE(Shows(*craftButton->_counterUnit)) << "a new game's recipes are unwatched";

  TapOn(*craftButton);
  InHandCraftView* view = windows.Get<InHandCraftView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(windows.IsActive<InHandCraftView>());
  EXPECT_TRUE(view->IsSelected("rope_craft")) << "the first survival recipe";

  // Jump to the weapons and look at both, then back to the survival recipes for the pen and the
  // bag, whose rope and fibre the player lacks.
  TapOn(Tab(*view, RecipeType::Weapon));
  EXPECT_TRUE(Tab(*view, RecipeType::Weapon).IsOnState()) << "the jump's highlight";
  TapOn(*view->GetElement("recipe_wooden_club"));
  TapOn(*view->GetElement("wooden_bow_craft"));
  ASSERT_TRUE(view->IsSelected("wooden_bow_craft"));
  TapOn(Tab(*view, RecipeType::Survival));
  TapOn(*view->GetElement("pet_enclosure_craft"));
  TapOn(*view->GetElement("leather_bag_craft"));
  ASSERT_TRUE(view->IsSelected("leather_bag_craft"));
  InHandRecipeView& detail = *view->_recipeView;
  ASSERT_TRUE(Shows(*detail._sourcesBtn)) << "no rope nor fibre yet";
  EXPECT_FALSE(craftButton->_counterUnit->GetGameObject().ActiveSelf()) << "every reachable recipe watched";
  Picture("in_hand_craft_boot_window");

  TapOn(*detail._sourcesBtn);
  StepFrames(12);
  RequiresSourcesView* sources = windows.Get<RequiresSourcesView>();
  ASSERT_NE(sources, nullptr);
  ASSERT_TRUE(windows.IsActive<RequiresSourcesView>());
  Picture("in_hand_craft_boot_where_to_find");
  TapOn(*sources->_okBtn);
  EXPECT_FALSE(windows.IsActive<RequiresSourcesView>());

  // Gathering: enough for two bags.
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "rope", 4, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "fiber", 8, 0, 1.0f);
  StepFrames(2);
  ASSERT_TRUE(Shows(*detail._craftBtn)) << "where to find turned into craft";
  const std::size_t since = game.commandsRun.size();
  engine::test::Tap(world, engine.driver, Centre(*detail._craftBtn));
  engine::test::Tap(world, engine.driver, Centre(*detail._craftBtn));
  StepFrames(2);
  EXPECT_EQ(Crafts(since), 1) << "the second tap lands while the bar paces the first";

  MemberOf<MailStorageModuleCmd>(*game.cmd).AddItem(MailItemRequest{"rope", 1}, "gift", false, -1, false);
  StepFrames(2);
  EXPECT_TRUE(mailButton->_counterUnit->GetGameObject().ActiveSelf()) << "the new mail";

  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}


// The home's box upgraded through its pop-up, asked for by the key the decorations' use asks by:
// short of wood it offers where to find it, with the wood the upgrade goes through the build
// manager and the pop-up hides, and the upgraded box is at its last grade.
TEST_F(InHandCraftBootTest, TheHomeBoxUpgradesThroughItsPopUp) {
  ASSERT_TRUE(game.BootToHome());
  UiWindowsManager& windows = UiWindowsManager::Instance(world);
  BuildUnit* box = nullptr;
  for (BuildUnit* unit : world.FindObjectsOfType<BuildUnit>()) {
    if (unit->GetConfigId() == "furniture_box_copper_old") box = unit;
  }
  ASSERT_NE(box, nullptr) << "a new game's home has its storage box";
  const int id = box->BuildContainerId();
  auto state = [&] { return MemberOf<BuildingModuleCmd>(*game.cmd)->GetUpgradeState(id); };
  ASSERT_EQ(state(), BuildObjectUpgradeState::NotEnoughResources);
  ASSERT_TRUE(ShowWindowByKey(world, UpgradePopUpData{id}, true, "the test's decoration"));
  StepFrames(12);
  auto* popUp = dynamic_cast<ContainerUpgradePopUp*>(windows.Get<UpgradePopUp>());
  ASSERT_NE(popUp, nullptr) << "the shipped pop-up under the asked key";
  EXPECT_TRUE(Shows(*popUp->_whereFindBtn));
  EXPECT_FALSE(Shows(*popUp->_canUpgradeBtn));
  EXPECT_TRUE(Shows(*popUp->_upgradeTo)) << "the copper box after";
  EXPECT_EQ(popUp->_requirementItems[0]->Model().NeededCount, 5);
  EXPECT_FALSE(Shows(*popUp->_requirementItems[1])) << "one price line of four";
  Picture("upgrade_pop_up_boot");
  TapOn(*popUp->_whereFindBtn);
  StepFrames(12);
  EXPECT_TRUE(windows.IsActive<RequiresSourcesView>()) << "over the upgrade pop-up";
  EXPECT_TRUE(windows.IsActive<UpgradePopUp>());
  // Wood grows on the home island, the driftwood isle and the cannibal isle, all of one source
  // order and each yielding as much: the first by level, home, is named.
  const ResourceSourcePanel& woodLine = *windows.Get<RequiresSourcesView>()->Elements().front();
  EXPECT_NE(woodLine._sourceTextNoIcon->GetText().find("Home island"), std::string::npos)
      << woodLine._sourceTextNoIcon->GetText();
  TapOn(*windows.Get<RequiresSourcesView>()->_okBtn);

  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wood", 5, 0, 1.0f);
  ASSERT_TRUE(ShowWindowByKey(world, UpgradePopUpData{id}, true, "the test's decoration"));
  StepFrames(12);
  ASSERT_TRUE(Shows(*popUp->_canUpgradeBtn));
  TapOn(*popUp->_canUpgradeBtn);
  StepFrames(4);
  EXPECT_FALSE(windows.IsActive<UpgradePopUp>()) << "the upgrade went through";
  EXPECT_EQ(MemberOf<BuildingModuleCmd>(*game.cmd)->GetBuildContainer(id).ItemConfigID, "furniture_box_copper");

  ASSERT_TRUE(ShowWindowByKey(world, UpgradePopUpData{id}, true, "the test's decoration"));
  StepFrames(12);
  EXPECT_FALSE(Shows(*popUp->_upgradeTo)) << "nothing after the last grade";
  EXPECT_TRUE(Shows(*popUp->_canNotUpgradeBtn));
  EXPECT_FALSE(popUp->_canNotUpgradeBtn->IsInteractable());
  EXPECT_EQ(popUp->_canNotUpgradeBtnText->GetText(), "Upgrade");
  EXPECT_EQ(popUp->_canNotUpgradeReasonText->GetText(), "Fully upgraded");

  // The parent a grade asks for: the first build item of at least that level, by level (the
  // sturdy workbench stands only on a second-level floor); none when no item is that high.
  const auto* workbench2 = GameCore::Instance(world)->GetDefinitions()->Get<BuildableObject>(std::string_view("workbench_2"));
  ASSERT_NE(workbench2, nullptr);
  const BuildItem* sturdy = popUp->GetNeededParent(*workbench2);
  ASSERT_NE(sturdy, nullptr);
  EXPECT_EQ(sturdy->Id, "building_tier3_base");
  BoxDef wanting;
  wanting.ParentContainerLvl = 3;
  EXPECT_EQ(popUp->GetNeededParent(wanting), nullptr);

  // The dismantling bench's side shows the template's four result-slot markers, those from the
  // two it offers on locked; any other bench's side shows none.
  const auto* dismantling = GameCore::Instance(world)->GetDefinitions()->Get<FactoryDef>(std::string_view("parsing_table"));
  ASSERT_TRUE(dismantling != nullptr && dismantling->IsParsingTable);
  ASSERT_EQ(dismantling->AvailableCraftResultSlotsCount, 2);
  UpgradeItem& side = *popUp->_upgradeFrom;
  side.Setup(dismantling);
  ASSERT_EQ(side._parsingResultSlots.size(), 4u);
  std::vector<std::string> markers;
  for (const auto& slot : side._parsingResultSlots) markers.push_back(!Shows(*slot) ? "hidden" : slot->IsLocked() ? "locked" : "open");
  EXPECT_EQ(markers, (std::vector<std::string>{"open", "open", "locked", "locked"}));
  side.Setup(workbench2);
  for (const auto& slot : side._parsingResultSlots) EXPECT_FALSE(slot->GetGameObject().ActiveSelf());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// The copper box's record asks for more than a new game has, so the home box's grade is out of
// reach: the disabled button names the player level wanted, or the floor the box must stand on
// (the lowest build item of that level), or says it cannot be had now when no floor is that high.
struct GradeCase {
  const char* Name;
  const char* From;  // a member of the copper box's record, as the bundled document writes it
  const char* To;
  BuildObjectUpgradeState State;
  const char* Caption;
  const char* Reason;
};

class UpgradeCaptionsBootTest : public InHandCraftBootTest, public ::testing::WithParamInterface<GradeCase> {
 protected:
  UpgradeCaptionsBootTest()
      : InHandCraftBootTest([](AppSettings& settings) { settings.DefinitionsPath = EditedDefinitions(GetParam()); }) {}
  static std::filesystem::path EditedDefinitions(const GradeCase& c) {
    std::ifstream in(testsupport::BundledDefinitionsPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t record = text.find("{\"id\": \"\\\"furniture_box_copper\\\"\"");
    const std::size_t member = record == std::string::npos ? record : text.find(c.From, record);
    if (member == std::string::npos || member > text.find('\n', record)) throw std::logic_error("the copper box's record changed");
    text.replace(member, std::string_view(c.From).size(), c.To);
    const std::filesystem::path path = testsupport::BuildDir() / "edited_definitions" / (std::string(c.Name) + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_P(UpgradeCaptionsBootTest, TheDisabledButtonNamesWhatTheNextGradeAsksFor) {
  const GradeCase& c = GetParam();
  ASSERT_TRUE(game.BootToHome());
  BuildUnit* box = nullptr;
  for (BuildUnit* unit : world.FindObjectsOfType<BuildUnit>()) {
    if (unit->GetConfigId() == "furniture_box_copper_old") box = unit;
  }
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(MemberOf<BuildingModuleCmd>(*game.cmd)->GetUpgradeState(box->BuildContainerId()), c.State);
  ASSERT_TRUE(ShowWindowByKey(world, UpgradePopUpData{box->BuildContainerId()}, true, "the test's decoration"));
  StepFrames(12);
  auto* popUp = dynamic_cast<ContainerUpgradePopUp*>(UiWindowsManager::Instance(world).Get<UpgradePopUp>());
  ASSERT_NE(popUp, nullptr);
  EXPECT_TRUE(Shows(*popUp->_upgradeTo)) << "the copper box after";
  EXPECT_TRUE(Shows(*popUp->_canNotUpgradeBtn));
  EXPECT_FALSE(popUp->_canNotUpgradeBtn->IsInteractable());
  EXPECT_FALSE(Shows(*popUp->_canUpgradeBtn));
  EXPECT_FALSE(Shows(*popUp->_whereFindBtn));
  EXPECT_EQ(popUp->_canNotUpgradeBtnText->GetText(), c.Caption);
  EXPECT_EQ(popUp->_canNotUpgradeReasonText->GetText(), c.Reason);
  Picture(std::string("upgrade_pop_up_") + c.Name);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Grades, UpgradeCaptionsBootTest,
    ::testing::Values(GradeCase{"PlayerLevel", "\"playerLvl\": \"0\"", "\"playerLvl\": \"12\"",
                                BuildObjectUpgradeState::RequiresHigherPlayerLevel, "Needs level 12",
                                "A higher level is needed for this upgrade"},
                      GradeCase{"StoneFloor", "\"parentContainerLvl\": \"0\"", "\"parentContainerLvl\": \"2\"",
                                BuildObjectUpgradeState::NeedHigherParentContainerLvl, "Needs stone floor",
                                "It stands on something that must be upgraded first"},
                      GradeCase{"NoFloorHighEnough", "\"parentContainerLvl\": \"0\"", "\"parentContainerLvl\": \"3\"",
                                BuildObjectUpgradeState::NeedHigherParentContainerLvl, "Can't upgrade now",
                                "It stands on something that must be upgraded first"}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace cairn::ui
