// The in-hand craft screens over the bundled game, through the real event system: the
// requirement line's count text, the where-to-find pop-up's sources and its redirect, the
// recipe detail's buttons and its paced craft, the list's groups, tabs and selection, and the
// HUD's craft and mail badges. Both cores agree after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/craft/craft_element_layout.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/hud_item_buttons.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/location_defs.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

using engine::Color;

// Fixture for the in-hand craft screens, opened by key and tapped through the event system. The
// helpers read the window's state as short strings and ids, and count commands from the game's
// log.
class InHandCraftTest : public testsupport::UiTest {
 protected:
  // Hints and the craft screens are installed after the texts and icons, so that both are there
  // when a test opens a window.
  InHandCraftTest() {
    testsupport::UseEnglishTextsWith(world, "\"wood_description\": \"Logs.\"");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallHints(world);
    InstallInHandCraft(world);
  }
  Commands& Cmd() { return game.Facade(); }
  void Give(const char* item, int count) { MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, count, 0, 1.0f); }
  // A method returning a reference cannot use ASSERT, so a failed opening is only recorded here.
  // The two frames let the window finish its first layout and selection.
  InHandCraftView& Open() {
    EXPECT_TRUE(OpenWindowByKey(world, window_keys::kInHandCraftView, "the test"));
    StepFrames(2);
    return *Windows().Get<InHandCraftView>();
  }
  // Valid once Open has created the window; the detail is part of it and stays when the window
  // hides.
  InHandRecipeView& Detail() { return *Windows().Get<InHandCraftView>()->_recipeView; }
  // Which of the detail's three buttons shows, and the blocked one's text.
  std::string Buttons() {
    // Looks at the buttons in a fixed order and names the first active one. The blocked button's
    // text is added because one button serves several reasons.
    InHandRecipeView& d = Detail();
    if (d._craftBtn->GetGameObject().ActiveSelf()) return "craft";
    if (d._sourcesBtn->GetGameObject().ActiveSelf()) return "where to find";
    if (d._blockedBtn->GetGameObject().ActiveSelf()) return "blocked: " + d._blockedBtnText->GetText();
    return "none";
  }
  // Counts the commands with this id that ran after the log had the length since. Take that length
  // just before the action, so that earlier commands are left out.
  int Sent(int32_t id, std::size_t since) const {
    const auto& run = game.CommandsRun();
    return static_cast<int>(std::count(run.begin() + static_cast<std::ptrdiff_t>(since), run.end(), id));
  }
  const RecipeDef& Recipe(const char* id) {
    return *GameCore::Instance(world)->GetDefinitions()->Get<RecipeDef>(std::string_view(id));
  }
  // Reads the recipes that are listed rather than the cells, so a test can compare the two.
  static std::vector<std::string> Ids(const InHandCraftView& view) {
    std::vector<std::string> ids;
    for (const RecipeCraft* r : view.RecipeDefs()) ids.push_back(r->Id);
    return ids;
  }
  // Derived from the module's methods, so the ids follow the commands and need no numbers here.
  const int32_t craftId = InHandCraftModuleCmd::CommandId<&InHandCraftModule::Craft>();
  const int32_t watchId = RecipesModuleCmd::CommandId<&RecipesModule::MarkAsWatched>();
};

// ---- the requirement line ----

TEST_F(InHandCraftTest, TheCountTextIsOwnedThenSlashAndNeededEachInTheColourOfEnough) {
  // Four separate colours, because owned and needed each have one for enough and one for too few.
  // In each row the pair that must not be used differs from the expected one, so a mix-up shows in
  // the text. Having exactly the needed number, 5 of 5 or 0 of 0, counts as enough.
  struct Case {
    int owned, needed;
    Color ownOk, ownLow, neededOk, neededLow;
    std::string text;
  };
  const Color white{1, 1, 1, 1};
  const Color green{0, 1, 0, 1};
  const Color red{1, 0, 0, 1};
  const Case cases[] = {
      {3, 5, green, white, green, white, "<color=#FFFFFFFF>3</color><color=#FFFFFFFF>/5</color>"},
      {5, 5, green, red, white, red, "<color=#00FF00FF>5</color><color=#FFFFFFFF>/5</color>"},
      {12, 5, green, red, green, red, "<color=#00FF00FF>12</color><color=#00FF00FF>/5</color>"},
      {0, 0, green, red, green, red, "<color=#00FF00FF>0</color><color=#00FF00FF>/0</color>"},
      // Components clamped to 0..1, scaled by 255 and rounded: 0.5 is 128, 0.2 is 51.
      {1, 2, white, {1.4f, 0.5f, -0.3f, 0.2f}, white, {0.5f, 0.5f, 0.5f, 1}, "<color=#FF800033>1</color><color=#808080FF>/2</color>"},
  };
  engine::GameObject& object = world.CreateObject("Line", &Windows().SafeTransform().GetTransform());
  object.AddComponent<engine::RectTransform>();
  auto& line = object.AddComponent<RequirementItem>();
  line._countLabel = &object.AddComponent<engine::RichText>();
  const GameItemDef* rope = GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view("rope"));
  // One line is redrawn for all rows, so each draw has to replace the text of the one before.
  for (const Case& c : cases) {
    line._ownCountColorEnougth = c.ownOk;
    line._ownCountColorNotEnougth = c.ownLow;
    line._neededCountColorEnougth = c.neededOk;
    line._neededCountColorNotEnougth = c.neededLow;
    line.Draw(RecipeElementModel{rope, c.owned, c.needed, false}, true);
    EXPECT_EQ(line._countLabel->GetText(), c.text) << c.owned << " of " << c.needed;
  }
  HintTouchHandler* handler = line.TouchHandler();
  ASSERT_NE(handler, nullptr);
  // Drawing without an item is allowed. With the last argument false the handler stays on the
  // object and is only told to show no hint.
  line.Draw(RecipeElementModel{nullptr, 1, 1, false}, false);
  EXPECT_EQ(line.TouchHandler(), handler) << "a line never gets a second hint handler";
  EXPECT_EQ(object.GetComponents<HintTouchHandler>().size(), 1u);
  EXPECT_FALSE(handler->_showHint);
}

// ---- the list, the selection and the detail ----

TEST_F(InHandCraftTest, TheListHoldsOpenedShownRecipesByLevelAndTheFirstShowingSelectsTheFirstSurvivalOne) {
  InHandCraftView& view = Open();
  // The cap asks for level 2 and is listed all the same: the level decides the order and the
  // button, while being opened decides whether a recipe is listed.
  EXPECT_EQ(Ids(view), (std::vector<std::string>{"rope_craft", "recipe_wooden_club", "wooden_bow_craft",
                                                  "pet_enclosure_craft", "leather_bag_craft", "leather_cap_craft"}))
      << "the vest needs a scheme: not opened, not listed; equal levels keep definition order";
  EXPECT_TRUE(view.IsSelected("rope_craft"));
  EXPECT_EQ(Detail()._productNameText->GetText(), "Rope");
  EXPECT_EQ(Buttons(), "where to find") << "no fibre yet";
  EXPECT_EQ(view.Elements().size(), 6u);
  // Returns false and keeps the old selection, so callers can tell that the recipe is not in the
  // list.
  EXPECT_FALSE(view.SelectRecipe("leather_vest_craft"));
  EXPECT_TRUE(view.IsSelected("rope_craft")) << "an unlisted recipe changes nothing";

  // Something other than the default is chosen before hiding; otherwise a window that went back to
  // the first recipe would look the same.
  view.SelectRecipe("wooden_bow_craft");
  Windows().Hide<InHandCraftView>();
  view.Show();
  EXPECT_EQ(view.Elements().size(), 6u) << "the same list reuses its cells";
  EXPECT_TRUE(view.IsSelected("wooden_bow_craft")) << "the selection stays between openings";
  PressBack();
  EXPECT_FALSE(Windows().IsActive<InHandCraftView>()) << "the back key closes it as the close button does";
  EXPECT_TRUE(game.CoresAgree());
}

// The scheme, used from the inventory, opens the vest's recipe: the next showing lists one more
// and makes one more cell, reusing the earlier cells in their places.
TEST_F(InHandCraftTest, AnOpenedRecipeGrowsTheCellPoolWhichKeepsItsEarlierCells) {
  InHandCraftView& view = Open();
  std::vector<const CraftRecipe*> before;
  // Plain addresses, kept to check below that the very same cells are used again.
  for (const auto& cell : view.Elements()) before.push_back(cell.Get());
  ASSERT_EQ(before.size(), 6u);
  // The list is rebuilt on showing, so the window is closed while the scheme is used.
  Windows().Hide<InHandCraftView>();

  // The scheme item and the recipe it opens share one id, which is why the same string is used for
  // both.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "leather_vest_craft", 1, 0, 1.0f);
  const auto& inventory = MemberOf<PlayerInventoryModuleCmd>(game.Facade());
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(game.Facade()).UseItem(0, inventory->GetIndexOf("leather_vest_craft")));
  view.Show();
  EXPECT_EQ(Ids(view), (std::vector<std::string>{"rope_craft", "recipe_wooden_club", "wooden_bow_craft",
                                                  "pet_enclosure_craft", "leather_bag_craft", "leather_cap_craft",
                                                  "leather_vest_craft"}));
  ASSERT_EQ(view.Elements().size(), 7u);
  // Only the first six are compared; the seventh cell is the one added for the vest.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(view.Elements()[i].Get(), before[i]) << "cell " << i;
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(InHandCraftTest, SelectingAnUnwatchedRecipeWithinReachMarksItOnceAndADelayedSelectionKeepsTheLastAsk) {
  InHandCraftView& view = Open();
  // Taken after the window has opened, because opening already selects the rope recipe and may
  // send commands of its own.
  std::size_t since = game.CommandsRun().size();
  EXPECT_TRUE(view.SelectRecipe("recipe_wooden_club"));
  EXPECT_EQ(Sent(watchId, since), 1);
  // The club is already watched by now, so selecting it again succeeds without a second command.
  EXPECT_TRUE(view.SelectRecipe("recipe_wooden_club"));
  // The cap needs level 2 and the player has 1. It must stay unwatched, or the HUD's badge could
  // not light up for it after a level-up.
  EXPECT_TRUE(view.SelectRecipe("leather_cap_craft")) << "above the player's level: listed, not marked";
  EXPECT_EQ(Sent(watchId, since), 1);

  view.SelectRecipeWithDelay("wooden_bow_craft");
  // Asked for in the same frame as the bow, so it replaces that request instead of queueing behind
  // it.
  view.SelectRecipeWithDelay("leather_bag_craft");
  EXPECT_TRUE(view.IsSelected("leather_cap_craft")) << "nothing before the next frame";
  StepFrames(2);
  EXPECT_TRUE(view.IsSelected("leather_bag_craft"));
  // Selecting the bow even for a moment would have marked it as watched, so this shows that the
  // first request was dropped and not merely overtaken.
  EXPECT_FALSE(MemberOf<RecipesModuleCmd>(Cmd())->IsRecipeWatched("wooden_bow_craft")) << "the first ask never ran";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(InHandCraftTest, TheDetailShowsTheFirstMatchingButtonOfTheTable) {
  InHandCraftView& view = Open();
  InHandRecipeView& detail = Detail();
  // The vest is not listed and SelectRecipe would refuse it, so the detail gets the recipe
  // directly.
  detail.SetModel(Recipe("leather_vest_craft"));
  EXPECT_EQ(Buttons(), "blocked: Needs a scheme") << "the scheme before the level";
  view.SelectRecipe("leather_cap_craft");
  // The cap is opened, so the scheme no longer blocks it, and the next reason in line is the
  // level.
  EXPECT_EQ(Buttons(), "blocked: Required level 2");
  view.SelectRecipe("recipe_wooden_club");
  EXPECT_EQ(Buttons(), "where to find");
  // Wood is the club's one requirement, and three are enough to turn the button from sources to
  // craft.
  Give("wood", 3);
  StepFrames(1);
  EXPECT_EQ(Buttons(), "craft") << "a storage change redraws the panel";
  EXPECT_EQ(detail._requirementItems[0]->Model().OwnedCount, 3);
  // The detail keeps spare lines for longer recipes, and those left over have to be hidden.
  EXPECT_FALSE(detail._requirementItems[1]->GetGameObject().ActiveSelf()) << "one requirement, one line";
  EXPECT_NE(detail._productStats->GetText().find("IconPhysD"), std::string::npos) << "a weapon's three stats";

  // Five points bring the player from level 1 to level 2, just what the cap asks for.
  MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(5, ExperienceModule::XPReason::Craft);
  StepFrames(1);
  // Selected again to draw the cap. With the level met and its ingredients still lacking, the next
  // button in the table is the sources one.
  view.SelectRecipe("leather_cap_craft");
  EXPECT_EQ(Buttons(), "where to find") << "level 2 reached";
  // The club's stat has to be gone and not merely followed by the cap's own.
  EXPECT_EQ(detail._productStats->GetText().find("IconPhysD"), std::string::npos);
  EXPECT_NE(detail._productStats->GetText().find("IconPhysArm"), std::string::npos);
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(InHandCraftTest, TwoTapsWithinTheRecipeTimeCraftOnceAndTheBarThenFreesTheButton) {
  InHandCraftView& view = Open();
  // A bag takes two ropes, so four leave enough rope for a second one. The single command below is
  // then due to the pacing and not to a lack of rope.
  Give("rope", 4);
  Give("fiber", 8);
  ASSERT_TRUE(view.SelectRecipe("leather_bag_craft"));
  StepFrames(1);
  ASSERT_EQ(Buttons(), "craft");
  engine::Button& craft = *view.GetCraftBtn();
  const std::size_t since = game.CommandsRun().size();
  TapOn(*craft.GetComponent<engine::RectTransform>());
  // The second tap lands while the bar runs and the button is not interactable, so it must send
  // nothing.
  TapOn(*craft.GetComponent<engine::RectTransform>());
  EXPECT_EQ(Sent(craftId, since), 1);
  EXPECT_FALSE(craft.IsInteractable());
  EXPECT_TRUE(Detail()._progressBar->IsShowing());
  // The command runs at the first tap, 4 ropes less 2. The bar only delays the next craft, so
  // closing the window in the middle cannot lose the product.
  EXPECT_EQ(MemberOf<ResourcesSpendModuleCmd>(Cmd())->GetCountInPlayerStorages("rope"), 2) << "made before the bar runs";
  // Longer than the recipe's time, after which the bar hides and the button can be pressed again.
  RunFor(3.5f);
  EXPECT_FALSE(Detail()._progressBar->IsShowing());
  EXPECT_TRUE(craft.IsInteractable());
  EXPECT_TRUE(game.CoresAgree());
}

// ---- the product toggle ----

TEST_F(InHandCraftTest, AProductElementBadgesAWorkBenchsLevelAndRaisesItsSelectWhenTurnedOn) {
  engine::Transform& root = Windows().SafeTransform().GetTransform();
  engine::GameObject& object = world.CreateObject("Product", &root);
  // Kept inactive while the parts are wired by hand, so the component does not start with its
  // pointers unset.
  object.SetActive(false);
  object.AddComponent<engine::RectTransform>();
  auto& element = object.AddComponent<RecipeElement>();
  element._toggle = &object.AddComponent<engine::Toggle>();
  engine::GameObject& highlight = world.CreateObject("Highlight", &object.GetTransform());
  highlight.AddComponent<engine::RectTransform>();
  element._highlight = &highlight.AddComponent<engine::Image>();
  engine::GameObject& panel = world.CreateObject("Level", &object.GetTransform());
  panel.AddComponent<engine::RectTransform>();
  element._workbenchLvlPanel = &panel;
  element._workbenchLvlText = &panel.AddComponent<engine::Text>();
  object.SetActive(true);
  int selected = 0;
  element.OnSelect = [&selected] { ++selected; };
  const auto& defs = *GameCore::Instance(world)->GetDefinitions();

  element.Setup(*defs.Get<GameItemDef>(std::string_view("workbench_1")));
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(element._workbenchLvlText->GetText(), "Lvl 1");
  // The same element is set up again for another product, so the badge of the bench has to be
  // taken down.
  element.Setup(*defs.Get<GameItemDef>(std::string_view("rope")));
  EXPECT_FALSE(panel.ActiveSelf()) << "no badge for anything but a work bench";
  EXPECT_EQ(element.Product->Id, "rope");

  element.SetIsOn(true);
  // Turning the element on by code calls OnSelect twice, so whatever is hooked to it has to bear
  // being run again for the same choice.
  EXPECT_EQ(selected, 2) << "the toggle's own notice, then the explicit run";
  EXPECT_TRUE(highlight.ActiveSelf());
  // Turning it off drops the highlight and raises no selection, so the counter stays at 2.
  element.SetIsOn(false);
  EXPECT_EQ(selected, 2);
  EXPECT_FALSE(highlight.ActiveSelf());
  EXPECT_FALSE(element.IsOn());
}

// ---- the groups and tabs ----

TEST_F(InHandCraftTest, GroupsAreWholeRowsTitledWithReachableOverListedAndTabsJumpToThem) {
  // Rows are four cells wide and fillers complete the last one: five cells take three fillers and
  // make two rows, while eight need none. An empty group still takes up one row.
  struct Rows {
    int cells, rows;
  };
  for (Rows r : {Rows{0, 1}, Rows{3, 1}, Rows{4, 1}, Rows{5, 2}, Rows{8, 2}}) {
    EXPECT_EQ((r.cells + CraftElementsGroup::FillerCount(4, r.cells)) / 4, r.rows) << r.cells << " cells";
  }
  InHandCraftView& view = Open();
  CraftElementLayout& layout = *view._craftElementLayout;
  CraftElementsGroup& armour = *layout.Group(RecipeType::Armor);
  // The numbers are reachable over listed. The cap is listed but needs level 2, hence 0 of 1; the
  // vest is not opened and is not counted at all.
  EXPECT_EQ(armour._titleText->GetText(), "Armour: 0/1");
  EXPECT_EQ(layout.Group(RecipeType::Survival)->_titleText->GetText(), "Survival: 3/3");
  const engine::GridLayoutGroup& grid = *armour._grid;
  const float oneRow = grid.Padding().Top + grid.Padding().Bottom + grid.CellSize().y;
  // The height comes from the grid's padding and one row of cells, unless the group's minimum is
  // larger.
  EXPECT_FLOAT_EQ(armour.GetHeight(), std::max(oneRow, armour._minHeight));
  EXPECT_FALSE(layout.Group(RecipeType::Equip)->GetGameObject().ActiveSelf()) << "an empty group without a background";
  // Survival is the first group, so the second threshold is that group's height alone. The
  // position a tab jumps to does count the spacing, so the two must not be mixed up.
  EXPECT_EQ(layout.Thresholds()[1], layout.Group(RecipeType::Survival)->GetHeight()) << "thresholds leave the spacing out";

  MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(5, ExperienceModule::XPReason::Craft);
  StepFrames(1);
  // The title changes while the window stays open, without the list being shown again.
  EXPECT_EQ(armour._titleText->GetText(), "Armour: 1/1") << "a level-up recounts";

  // Tabs are found by their recipe type, so the test does not depend on their order.
  RecipeTypeButton* armourTab = nullptr;
  for (auto& tab : layout._filterButtons) {
    if (tab->GetRecipeType() == RecipeType::Armor) armourTab = tab.Get();
  }
  ASSERT_NE(armourTab, nullptr);
  TapOn(*armourTab->GetComponent<engine::RectTransform>());
  StepFrames(1);
  const float spacing = layout._layoutGroup->Spacing();
  // Two shown groups, Survival and Weapon, stand above the armour, each followed by one gap. The
  // hidden Equip group adds neither height nor spacing.
  const float expected = 2 * spacing + layout.Group(RecipeType::Survival)->GetHeight() +
                         layout.Group(RecipeType::Weapon)->GetHeight();
  EXPECT_FLOAT_EQ(layout._elementsScrollRect->Content()->GetAnchoredPosition().y, expected)
      << "a tab jumps to its group, the spacing counted";
  EXPECT_TRUE(armourTab->IsOnState()) << "the highlight follows the scroll";
  SavePicture("in_hand_craft_window");
  EXPECT_TRUE(game.CoresAgree());
}

// ---- where to find ----

TEST_F(InHandCraftTest, WhereToFindNamesEachSourceAndRedirectsOnlyWhileTheCraftWindowShows) {
  InHandCraftView& view = Open();
  // With no rope or fibre in hand, the bag's detail offers the sources button that the test needs.
  view.SelectRecipe("leather_bag_craft");
  StepFrames(1);
  ASSERT_EQ(Buttons(), "where to find");
  TapOn(*Detail()._sourcesBtn->GetComponent<engine::RectTransform>());
  // Several frames, so the pop-up is open and laid out before its lines are read and tapped.
  StepFrames(12);
  RequiresSourcesView& sources = *Windows().Get<RequiresSourcesView>();
  ASSERT_TRUE(Windows().IsActive<RequiresSourcesView>());
  // Lines follow the recipe's requirements, and the bag's first one is rope.
  ResourceSourcePanel& rope = *sources.Elements().at(0);
  EXPECT_EQ(rope._sourceTextWithIcon->GetText(), "Made in the hands");
  EXPECT_TRUE(rope._sourceIcon->GetGameObject().ActiveSelf());
  EXPECT_EQ(rope._element->Model().NeededCount, 2);
  SavePicture("in_hand_craft_where_to_find");

  TapOn(*rope._redirectToRecipeBtn->GetComponent<engine::RectTransform>());
  StepFrames(1);
  // One tap does two things: it selects the rope's recipe in the craft window and closes the
  // pop-up.
  EXPECT_TRUE(view.IsSelected("rope_craft"));
  EXPECT_FALSE(Windows().IsActive<RequiresSourcesView>());

  // A shorter list hides the surplus lines; a bench-made resource names its bench and has no
  // redirect; a product of an unopened recipe needs a scheme.
  Windows().Hide<InHandCraftView>();
  // Takes pairs of item and needed count, and a function giving the owned count, so the pop-up can
  // be tried without touching the storage.
  sources.Show({{"plank", 2}, {"leather_vest", 1}}, [](const std::string&) { return 0; });
  StepFrames(12);
  EXPECT_EQ(sources.Elements().at(0)->_sourceTextWithIcon->GetText(), "Made on the workbench");
  // Sources with an icon and those without use separate labels, so each check has to read the one
  // that is in use.
  EXPECT_EQ(sources.Elements().at(1)->_sourceTextNoIcon->GetText(), "Needs a scheme");
  EXPECT_FALSE(sources.Elements().at(0)->_redirectToRecipeBtn->GetGameObject().ActiveSelf()) << "no redirect to a bench";
  EXPECT_EQ(sources.Elements().size(), 2u);
  // Wood: made by no recipe (dismantling aside), so the location decides: of the islands of the
  // lowest source order, the first of those yielding the most.
  sources.Show({{"wood", 3}}, [](const std::string&) { return 1; });
  EXPECT_EQ(sources.Elements().at(0)->_sourceTextNoIcon->GetText(),
            "Can be found in : <color=#E9E9E9>Home island</color>");
  EXPECT_FALSE(sources.Elements().at(0)->_sourceIcon->GetGameObject().ActiveSelf());
  sources.Show({{"fiber", 1}}, [](const std::string&) { return 0; });
  // Fibre has neither a recipe nor a location to name, so the line falls back to the text for
  // things not yet obtainable.
  EXPECT_EQ(sources.Elements().at(0)->_sourceTextNoIcon->GetText(), "Will be available later");
  // The second line was made for the earlier pair and is kept for reuse, so a list of one has to
  // hide it.
  EXPECT_FALSE(sources.Elements().at(1)->GetGameObject().ActiveSelf());
  sources.Show({{"rope", 1}}, [](const std::string&) { return 0; });
  // Rope is made in the hands, so a redirect exists for it. The handler is called directly to show
  // that it does nothing without the craft window, not even close the pop-up.
  sources.Elements().at(0)->OnClickInHandRecipe();
  EXPECT_TRUE(Windows().IsActive<RequiresSourcesView>()) << "the craft window is not shown: nothing happens";
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(InHandCraftTest, ATradesLinesCountWhatWasHandedInAgainstWhatItNeeds) {
  // The trade is registered through the facade, and the id it returns is what both GetInfo and
  // ShowForTrade take.
  const int32_t trade = MemberOf<ItemsTradeModuleCmd>(Cmd()).RegisterTrade("forge_repair");
  const TradeNeeds* needs = MemberOf<ItemsTradeModuleCmd>(Cmd())->GetInfo(trade);
  ASSERT_NE(needs, nullptr);
  // A trade without needs would let the loop below pass without checking anything.
  ASSERT_GT(needs->Count(), 0);
  RequiresSourcesView& sources = UiWindowsManager::Instance(world).GetOrCreate<RequiresSourcesView>();
  sources.ShowForTrade(trade);
  StepFrames(12);
  std::size_t i = 0;
  // The lines are expected in the order in which the needs are iterated, so the index moves on
  // with each pair.
  for (const auto& [item, need] : *needs) {
    const RequirementItem& line = *sources.Elements().at(i++)->_element;
    EXPECT_EQ(line.Model().Item->Id, GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(item.Value)->Id);
    EXPECT_EQ(line.Model().NeededCount, need.Needed);
    EXPECT_EQ(line.Model().OwnedCount, need.Added) << "the trade's own count, not the inventory's";
  }
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(InHandCraftTest, TheLocationsAreOrderedBySourceOrderThenLevel) {
  // The locations are gathered on showing even when the list of resources is empty.
  UiWindowsManager::Instance(world).GetOrCreate<RequiresSourcesView>().Show({}, [](const std::string&) { return 0; });
  const auto& locations = Windows().Get<RequiresSourcesView>()->ActiveLocations();
  ASSERT_FALSE(locations.empty());
  for (std::size_t i = 1; i < locations.size(); ++i) {
    const Location& a = *locations[i - 1];
    const Location& b = *locations[i];
    // Comparing neighbours is enough to prove the whole order. Equal levels within one source
    // order are allowed, hence the non-strict comparison.
    EXPECT_TRUE(a.AsResourceSourceOrder < b.AsResourceSourceOrder ||
                (a.AsResourceSourceOrder == b.AsResourceSourceOrder && a.Lvl <= b.Lvl))
        << a.Id << " before " << b.Id;
  }
}

// ---- the HUD's badges ----

TEST_F(InHandCraftTest, TheCraftBadgeClearsWithTheLastWatchedRecipeAndTheMailBadgeShowsForNewMail) {
  AddHudItemButtons(HudRoot());
  StepFrames(1);
  auto* craftButton = world.FindObjectOfType<OpenInHandCraftBtn>();
  auto* mailButton = world.FindObjectOfType<OpenMailBtn>();
  ASSERT_NE(craftButton, nullptr);
  ASSERT_NE(mailButton, nullptr);
  // Lit from the start, since a new player has recipes within reach that were never looked at.
  EXPECT_TRUE(craftButton->_counterUnit->GetGameObject().ActiveSelf());
  // The new game's own mail, each seen.
  for (int i = 0; i < static_cast<int>(MemberOf<MailStorageModuleCmd>(Cmd())->GetAllItems().size()); ++i) {
    // Unseen starting mail would keep the badge lit, and the check at the end could not tell the
    // new mail from the old.
    MemberOf<MailStorageModuleCmd>(Cmd()).SetAsSeen(i);
  }
  StepFrames(1);
  EXPECT_FALSE(mailButton->_counterUnit->GetGameObject().ActiveSelf());

  TapOn(*craftButton->GetComponent<engine::RectTransform>());
  StepFrames(2);
  InHandCraftView& view = *Windows().Get<InHandCraftView>();
  ASSERT_TRUE(Windows().IsActive<InHandCraftView>()) << "the HUD's button opens the window by its key";
  // Rope is absent because the window selects it on opening, and the cap because level 1 does not
  // reach it. The badge has to stay lit until the last of these four is selected.
  for (const char* id : {"recipe_wooden_club", "wooden_bow_craft", "pet_enclosure_craft", "leather_bag_craft"}) {
    EXPECT_TRUE(craftButton->_counterUnit->GetGameObject().ActiveSelf()) << "before " << id;
    view.SelectRecipe(id);
    StepFrames(1);
  }
  EXPECT_FALSE(craftButton->_counterUnit->GetGameObject().ActiveSelf()) << "every reachable recipe watched";
  // Level 2 makes the cap reachable, and as it was not watched before, the cleared badge has to
  // come back without the window being touched.
  MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(5, ExperienceModule::XPReason::Craft);
  StepFrames(1);
  EXPECT_TRUE(craftButton->_counterUnit->GetGameObject().ActiveSelf()) << "the level-up brings the cap within reach";

  // The only unseen mail at this point, so the badge can be lit by nothing else.
  MemberOf<MailStorageModuleCmd>(Cmd()).AddItem(MailItemRequest{"rope", 1}, "gift", false, -1, false);
  StepFrames(1);
  EXPECT_TRUE(mailButton->_counterUnit->GetGameObject().ActiveSelf());
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
