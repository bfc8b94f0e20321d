// The craft/inventory/quest tab bar over stand-in windows registered under the real windows'
// keys, driven by taps, and the in-hand craft list's recipe cell over the game's recipes.

#include "client/ui/windows/toggle_group_inventory_craft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "tests/client/ui/test_windows.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Stand-ins under the keys of the windows the bar opens (they come with their own screens).
class InHandCraftView final : public test::RecordingWindow<InHandCraftView> {};
class PlayerInventoryUI final : public test::RecordingWindow<PlayerInventoryUI> {};
class QuestUI final : public test::RecordingWindow<QuestUI> {};

// Sets up a wired bar above three registered windows. Tests tap its tabs and compare three
// records: the openers that ran, the window events, and what the window manager holds active.
class InventoryTabBarTest : public testsupport::UiTest {
 protected:
  InventoryTabBarTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    testsupport::AddItemIcons(world, *testsupport::ItemUiDefinitions());
    world.App().Resources().AddPicture("forge_bg", 64, 64);
    test::AddWindowTemplate<InHandCraftView>(world, {0.3f, 0.25f, 0.2f, 1});
    test::AddWindowTemplate<PlayerInventoryUI>(world, {0.2f, 0.3f, 0.25f, 1});
    test::AddWindowTemplate<QuestUI>(world, {0.2f, 0.25f, 0.35f, 1});
    // Craft and quests get an opener below, the inventory gets none. A tap on the inventory tab
    // therefore shows its window without adding a line to opened.
    WindowTypes& types = WindowTypes::Of(world);
    types.Register<InHandCraftView>();
    types.Register<PlayerInventoryUI>();
    types.Register<QuestUI>();
    // The craft window opens through its own Show(), the quest window with its counter rule.
    types.SetOpener(WindowType::Of<InHandCraftView>(), [this] {
      // Noted before the window is shown, so a test can tell this route from a direct Show of the
      // same window.
      opened.push_back("craft Show()");
      Windows().Show<InHandCraftView>();
    });
    types.SetOpener(WindowType::Of<QuestUI>(), [this] {
      opened.push_back("quests with counter or first");
      Windows().Show<QuestUI>();
    });

    // The bar on a canvas above the windows.
    engine::Canvas& canvas = engine::ui::CreateCanvas(world, "BarCanvas");
    // Puts the bar in front of the windows, which would otherwise cover the tabs and the close
    // button and take their taps.
    canvas.SetSortingOrder(10);
    engine::RectTransform& bar = engine::test::Placed(canvas.Rect(), "Bar", {40, 1600}, {1000, 160});
    bar.GetGameObject().AddComponent<engine::ToggleGroup>();
    auto tab = [&](const char* name, float x) -> engine::Toggle& {
      engine::Image& face = engine::test::Box(bar, name, {x, 20}, {240, 120}, {0.5f, 0.5f, 0.6f, 1});
      auto& toggle = face.GetGameObject().AddComponent<engine::Toggle>();
      // The CanvasGroup sits on a child that fills the face, not on the toggle's own object.
      // AlphaOf reads the dimming of a tab from there.
      engine::RectTransform& look = engine::test::Filling(face.Rect(), "Look");
      look.GetGameObject().AddComponent<engine::CanvasGroup>();
      return toggle;
    };
    tabs = &bar.GetGameObject().AddComponent<ToggleGroupInventoryCraft>();
    // The tabs are 240 wide and start at 20, 280 and 540, which leaves gaps of 20. The last one
    // ends at 780, before the close button at 840.
    tabs->Craft = &tab("Craft", 20);
    tabs->Inventory = &tab("Inventory", 280);
    tabs->Quets = &tab("Quests", 540);
    engine::Image& close = engine::test::Box(bar, "Close", {840, 20}, {140, 120}, {0.7f, 0.2f, 0.2f, 1});
    tabs->_closeButton = &close.GetGameObject().AddComponent<engine::Button>();
    // All the references above must be set before this step, because the start reads them.
    Step();  // the bar wires its tabs at start
  }

  // Any value other than CRAFT and INVENTORY gives the quest tab.
  engine::Toggle& TabOf(ToggleInventoryVariants v) {
    return v == ToggleInventoryVariants::CRAFT ? *tabs->Craft : v == ToggleInventoryVariants::INVENTORY ? *tabs->Inventory : *tabs->Quets;
  }
  // Relies on the "Look" child that the constructor gives each tab, and takes the first
  // CanvasGroup found from the toggle downwards.
  float AlphaOf(ToggleInventoryVariants v) { return TabOf(v).GetComponentInChildren<engine::CanvasGroup>()->GetAlpha(); }

  // Points to the component on the bar's object, which the world owns. It is set in the
  // constructor and is not released here.
  ToggleGroupInventoryCraft* tabs = nullptr;
  // One line for each run of a craft or quest opener, in order.
  std::vector<std::string> opened;
};

TEST_F(InventoryTabBarTest, SwitchingFromCraftToInventoryHidesCraftRewiresCloseAndShowsInventory) {
  // Drops whatever the setup may have opened, so the list below holds the effect of the tap alone.
  opened.clear();
  TapOn(*TabOf(ToggleInventoryVariants::CRAFT).GetComponent<engine::RectTransform>());
  EXPECT_EQ(opened, (std::vector<std::string>{"craft Show()"}));
  EXPECT_TRUE(Windows().IsActive<InHandCraftView>());
  EXPECT_FALSE(TabOf(ToggleInventoryVariants::CRAFT).IsInteractable()) << "the active tab cannot be pressed again";
  EXPECT_FLOAT_EQ(AlphaOf(ToggleInventoryVariants::CRAFT), 1.0f);
  // Full alpha marks the active tab, half alpha the others.
  EXPECT_FLOAT_EQ(AlphaOf(ToggleInventoryVariants::INVENTORY), 0.5f);

  // From here the events cover the switch alone, without the opening of the craft window.
  windowEvents.clear();
  TapOn(*TabOf(ToggleInventoryVariants::INVENTORY).GetComponent<engine::RectTransform>());
  EXPECT_FALSE(Windows().IsActive<InHandCraftView>()) << "hidden through the craft tab switching off";
  EXPECT_TRUE(Windows().IsActive<PlayerInventoryUI>());
  // The order matters: the old window closes before the new one opens, so the two are never in
  // front together.
  EXPECT_EQ(windowEvents, (std::vector<std::string>{"close InHandCraftView", "open PlayerInventoryUI"}));
  // The tab that was left can be pressed again, and the lock has moved to the inventory tab.
  EXPECT_TRUE(TabOf(ToggleInventoryVariants::CRAFT).IsInteractable());
  EXPECT_FALSE(TabOf(ToggleInventoryVariants::INVENTORY).IsInteractable());
  EXPECT_FLOAT_EQ(AlphaOf(ToggleInventoryVariants::INVENTORY), 1.0f);
  EXPECT_FLOAT_EQ(AlphaOf(ToggleInventoryVariants::CRAFT), 0.5f);
  EXPECT_FLOAT_EQ(AlphaOf(ToggleInventoryVariants::QUEST), 0.5f);

  // The same button served the craft window before the switch, so the bar has to point it at the
  // current window each time a tab takes over.
  TapOn(*tabs->_closeButton->GetComponent<engine::RectTransform>());
  EXPECT_FALSE(Windows().IsActive<PlayerInventoryUI>()) << "the close button now closes the inventory";
}

TEST_F(InventoryTabBarTest, TheQuestTabOpensTheQuestWindowAsTheQuestButtonDoes) {
  // Brings the bar to the inventory state by a call instead of a tap. The list is cleared after
  // it, so what remains comes from the quest tab.
  tabs->Setup(ToggleInventoryVariants::INVENTORY);
  opened.clear();
  TapOn(*TabOf(ToggleInventoryVariants::QUEST).GetComponent<engine::RectTransform>());
  EXPECT_EQ(opened, (std::vector<std::string>{"quests with counter or first"}));
  EXPECT_TRUE(Windows().IsActive<QuestUI>());
  // The inventory is hidden by its tab switching off, as the craft window is in the test above.
  EXPECT_FALSE(Windows().IsActive<PlayerInventoryUI>());
  TapOn(*tabs->_closeButton->GetComponent<engine::RectTransform>());
  EXPECT_FALSE(Windows().IsActive<QuestUI>());

  // The call for all tabs comes first and the one for a single tab after it: the later call wins
  // for that tab.
  tabs->SetAllTogglesInteractable(false);
  EXPECT_FALSE(TabOf(ToggleInventoryVariants::CRAFT).IsInteractable());
  tabs->SetToggleInteractable(ToggleInventoryVariants::CRAFT, true);
  EXPECT_TRUE(TabOf(ToggleInventoryVariants::CRAFT).IsInteractable());
}

// Holds the game definitions and a canvas for single recipe cells, which are built by hand and set
// up from real recipe definitions.
class CraftRecipeTest : public testsupport::UiTest {
 protected:
  CraftRecipeTest() : UiTest(testsupport::ItemUiDefinitions()) {
    testsupport::UseItemUiTexts(world);
    testsupport::AddItemIcons(world, *testsupport::ItemUiDefinitions());
    world.App().Resources().AddPicture("forge_bg", 64, 64);
  }
  // Builds a cell with the parts a test reads, each on an object of its own, so that switching one
  // off does not hide another. The caller chooses the height on the canvas.
  CraftRecipe& MakeCell(float y) {
    engine::Image& face = engine::test::Box(canvas.Rect(), "Recipe", {100, y}, {600, 160}, {0.3f, 0.3f, 0.3f, 1});
    // Toggle and cell share the face object, so a tap on the cell's rectangle is a tap on its
    // toggle.
    auto& toggle = face.GetGameObject().AddComponent<engine::Toggle>();
    engine::Image& image = engine::test::Box(face.Rect(), "Product", {10, 10}, {140, 140});
    engine::Image& lock = engine::test::Box(face.Rect(), "Lock", {20, 20}, {40, 40});
    engine::Image& highlight = engine::test::Box(face.Rect(), "Highlight", {0, 0}, {600, 8});
    engine::Image& marker = engine::test::Box(face.Rect(), "New", {560, 120}, {30, 30});
    engine::Image& special = engine::test::Box(face.Rect(), "Special", {160, 10}, {60, 60});
    engine::Image& rarity = engine::test::Box(face.Rect(), "Rarity", {0, 0}, {600, 160});
    engine::Text& name = engine::test::Label(engine::test::Placed(face.Rect(), "Name", {240, 40}, {340, 80}), "");
    auto& cell = face.GetGameObject().AddComponent<CraftRecipe>();
    cell._toggle = &toggle;
    cell._itemImage = &image;
    cell._lockIcon = &lock.GetGameObject();
    cell._highlight = &highlight.GetGameObject();
    cell._isNewMarker = &marker.GetGameObject();
    cell._recipeRareIcon = &special;
    cell._rarityBg = &rarity;
    cell._itemName = &name;
    return cell;
  }
  // The id must name a recipe of the fixture's definitions, since the result is dereferenced
  // without a check. The returned object stays with the definitions.
  const RecipeCraft& Recipe(const char* id) {
    return *GameCore::Instance(world)->GetDefinitions()->Get<RecipeCraft>(std::string_view(id));
  }
  // Created before the constructor's body runs, and needed by MakeCell.
  engine::Canvas& canvas = engine::ui::CreateCanvas(world);
};

TEST_F(CraftRecipeTest, AClosedRecipeShowsTheLockAndAHalfTransparentProductOnly) {
  CraftRecipe& cell = MakeCell(1200);
  cell.Setup(Recipe("ember_blade_craft"));
  EXPECT_TRUE(cell._lockIcon->ActiveSelf());
  // A locked product is drawn at alpha 0.5, an open one at 1, as the next test shows.
  EXPECT_FLOAT_EQ(cell._itemImage->GetColor().a, 0.5f);
  EXPECT_FALSE(cell._recipeRareIcon->Enabled()) << "never the special background while locked";
  // A locked recipe is not announced as new, even though nobody has watched it.
  EXPECT_FALSE(cell.IsNewMarkerActive());
  EXPECT_EQ(cell._itemName->GetText(), "Ember blade");
  EXPECT_TRUE(cell._rarityBg->GetGameObject().ActiveSelf()) << "the blade is uncommon";
}

TEST_F(CraftRecipeTest, AnOpenRecipeIsNewUntilWatchedAndSelectsThroughItsToggle) {
  CraftRecipe& cell = MakeCell(1200);
  int selected = 0;
  // Assigned before Setup, so a selection made from then on is counted.
  cell.OnSelect = [&selected] { ++selected; };
  cell.Setup(Recipe("reed_helm_craft"));
  EXPECT_FALSE(cell._lockIcon->ActiveSelf());
  EXPECT_FLOAT_EQ(cell._itemImage->GetColor().a, 1.0f);
  EXPECT_TRUE(cell._recipeRareIcon->Enabled());
  EXPECT_TRUE(cell.IsNewMarkerActive());
  // The watched state belongs to the game logic and is changed through its command. The cell shows
  // it after RedrawMarker has read it again.
  MemberOf<RecipesModuleCmd>(game.Facade()).MarkAsWatched("reed_helm_craft");
  cell.RedrawMarker();
  EXPECT_FALSE(cell.IsNewMarkerActive());

  TapOn(*cell.GetComponent<engine::RectTransform>());
  EXPECT_TRUE(cell._highlight->ActiveSelf());
  // At least once: the exact number of reports for one tap is left open.
  EXPECT_GE(selected, 1);
  // Switching off by call must clear the highlight just as the tap set it.
  cell.SetIsOn(false);
  EXPECT_FALSE(cell._highlight->ActiveSelf());
}

}  // namespace
}  // namespace cairn::ui
