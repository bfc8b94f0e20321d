// The recipe card's widgets over the bundled game: the requirement cell's count text, a card
// without a bench, the queue's click and the inventory's close button.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "client/core/game_core.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/recipe_view.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/window_by_key.h"
#include "core/defs/definitions.h"
#include "engine/math/color.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/crafting/crafting_defs.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Checks a requirement cell and a recipe card built by hand in a bare world, with item and recipe
// definitions taken from the running GameCore. The constructor installs item icons and hints
// first, then each test creates its components through Make and wires their private references
// itself. The tests feed in models or clicks and read back label text, active flags, the draw
// count and the override flag.
class RecipeCardTest : public testsupport::UiTest {
 protected:
  RecipeCardTest() {
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallHints(world);
  }
  template <class T>
  T& Make(const char* name) {
    engine::GameObject& object = world.CreateObject(name);
    object.AddComponent<engine::RectTransform>();
    return object.AddComponent<T>();
  }
  // Image and label are children of the cell with their own objects, so a test can see each one
  // switched on or off while the cell itself stays active.
  craft::RecipeElement& Cell() {
    auto& cell = Make<craft::RecipeElement>("Cell");
    engine::GameObject& image = world.CreateObject("Image", &cell.GetTransform());
    cell._itemImage = &image.AddComponent<engine::Image>();
    engine::GameObject& label = world.CreateObject("Count", &cell.GetTransform());
    cell._countLabel = &label.AddComponent<engine::RichText>();
    return cell;
  }
  const GameItemDef* Item(const char* id) {
    return GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view(id));
  }
};

TEST_F(RecipeCardTest, TheRequirementCellWritesOwnedOverNeededOrAPlusForAStripRecipe) {
  craft::RecipeElement& cell = Cell();
  cell._defaultColor = {1, 1, 1, 1};
  cell._errorColor = {1, 0, 0, 1};
  // Half grey appears as 80 in the expected text: 0.5 * 255 = 127.5, rounded up to 128, which is
  // hex 80.
  cell._neededCountColor = {0.5f, 0.5f, 0.5f, 1};
  struct Case {
    int owned, needed;
    bool strip;
    std::string text;
  };
  // 3 of 5 takes the error colour, while 5 of 5 is the boundary and already counts as enough. A
  // strip recipe ignores the owned count, so 0 and 4 give "+4" with no colour tags.
  const std::vector<Case> cases = {
      {3, 5, false, "<color=#FF0000FF><size=110%>3<color=#808080FF><size=100%>/5"},
      {5, 5, false, "<color=#FFFFFFFF><size=110%>5<color=#808080FF><size=100%>/5"},
      {9, 5, false, "<color=#FFFFFFFF><size=110%>9<color=#808080FF><size=100%>/5"},
      {0, 4, true, "+4"},
  };
  for (const Case& c : cases) {
    // One cell serves all the cases, so each SetModel must fully replace the text and colour left
    // by the one before.
    cell.SetModel({Item("wood"), c.owned, c.needed, c.strip});
    EXPECT_EQ(cell._countLabel->GetText(), c.text) << c.owned << "/" << c.needed;
    EXPECT_TRUE(cell._countLabel->GetGameObject().ActiveSelf());
  }
  cell.ClearModel();
  EXPECT_FALSE(cell._countLabel->GetGameObject().ActiveSelf()) << "no model: no count";
  EXPECT_FALSE(cell._itemImage->GetGameObject().ActiveSelf()) << "no model: no image";
}

// A card with no bench draws nothing and its where-to-find button opens nothing; no recipe is an
// error; a queue click overrides the state until the next draw.
TEST_F(RecipeCardTest, ACardWithoutABenchDrawsNothingAndItsQueueClickOverridesItsState) {
  InstallInHandCraft(world);
  auto& card = Make<RecipeView>("Card");
  engine::GameObject& sources = world.CreateObject("Sources", &card.GetTransform());
  sources.AddComponent<engine::RectTransform>();
  card._requiresSourcesButton = &sources.AddComponent<engine::Button>();
  auto& queue = Make<CraftQueue>("Queue");
  auto& element = Make<CraftQueueElement>("Element");
  // The element reaches the card only through this queue, so both links are needed before the
  // click below.
  queue._queueElements.emplace_back(element);
  card._craftQueue = &queue;
  StepFrames(1);

  EXPECT_THROW(card.SetModel(nullptr), std::invalid_argument);
  const RecipeDef* plank = GameCore::Instance(world)->GetDefinitions()->Get<RecipeDef>(std::string_view("plank_recipe"));
  card.SetModel(plank);
  EXPECT_EQ(card.Draws(), 0) << "no bench";
  card._requiresSourcesButton->OnClick().Invoke();
  StepFrames(1);
  EXPECT_FALSE(Windows().IsActive<RequiresSourcesView>());

  card.SetFactoryOwner(3);
  card.Draw();
  // The total is 1 after both calls, so setting the owner and drawing together cost a single draw.
  EXPECT_EQ(card.Draws(), 1);
  engine::PointerEventData click;
  // The handler is called directly with default event data, so no raycast or screen position is
  // involved.
  element.OnPointerClick(click);
  EXPECT_TRUE(card.StateOverrided());
  card.Draw();
  EXPECT_FALSE(card.StateOverrided());
}

}  // namespace
}  // namespace cairn::ui
