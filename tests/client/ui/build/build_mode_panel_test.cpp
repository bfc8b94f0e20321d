// The build-mode window over the bundled game: its list's two orders as tables of cells, which
// cells show what in each mode (grades, hidden recipes, locks, counts, short resources), the
// forced selection of an object the list lacks, the count toast of a level-limited factory, the
// placement and moving hints, and the action buttons with nothing to act on. Both cores agree
// after every command.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/build/build_buttons.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/world/building/building_events.h"
#include "core/events/client_events.h"
#include "logic/building/building_state.h"
#include "client/ui/build/building_ui.h"
#include "client/ui/notification_view.h"
#include "client/ui/pop_up.h"
#include "core/defs/definitions.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/items/items_using_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/experience_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// Fixture for the panel tests and, through BuildingUiTest below, for the window's events. Tests
// work on the real window or on loose cells that belong to no panel; the objects those cells point
// at are held in defs and recipes.
class BuildModePanelTest : public testsupport::UiTest {
 protected:
  // Texts and icons go in before the building UI is installed, so the windows made later in a test
  // find both.
  BuildModePanelTest() {
    testsupport::UseEnglishTextsWith(world, "\"build_panel_test_key\": \"-\"");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallBuildingUi(world);
  }
  Commands& Cmd() { return game.Facade(); }
  // Goes through the command member rather than the module, so what it adds is part of what
  // CoresAgree compares at the end of a test.
  void Give(const char* item, int count) { MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, count, 0, 1.0f); }
  // The recipe's scheme, given and read.
  void ReadScheme(const char* recipe) {
    // The scheme has to be in the inventory first, because UseItem takes the slot index that
    // GetIndexOf finds. A failed ASSERT leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    Give(recipe, 1);
    ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(Cmd()).UseItem(0, MemberOf<PlayerInventoryModuleCmd>(Cmd())->GetIndexOf(recipe)));
  }
  // The result is dereferenced unchecked, so the id must name a buildable object of the bundled
  // definitions.
  const BuildableObject& Def(const char* id) {
    return *GameCore::Instance(world)->GetDefinitions()->Get<BuildableObject>(std::string_view(id));
  }
  // GetOrCreate gives back the same window on later calls, so a test may call this again to change
  // mode. The frame stepped at the end lets pending window work run before anything is read.
  BuildingUI& Show(BuildMode mode) {
    BuildingUI& window = Windows().GetOrCreate<BuildingUI>();
    window.ShowWithMode(mode);
    StepFrames(1);
    return window;
  }
  // Needs Show to have run and an id that has a cell. A hidden cell is returned as well, so pair
  // it with Shows when visibility matters.
  BuildableObjectElement& Cell(const char* id) { return *Windows().Get<BuildingUI>()->Panel()->ElementOf(id); }
  // Reads the object's own flag, not its parents', so a cell counts as shown even if something
  // above it is off.
  static bool Shows(const engine::Component& c) { return c.GetGameObject().ActiveSelf(); }
  // The shown cells' ids in list order.
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    // Elements also holds the cells that the current mode hides, hence the filter on the active
    // flag.
    for (const auto& cell : Windows().Get<BuildingUI>()->Panel()->Elements()) {
      if (Shows(*cell)) ids.push_back(cell->Item->Id);
    }
    return ids;
  }

  // A cell of its own over a definition of the test's.
  BuildableObjectElement& Loose(const BuildableObject& item, const RecipeDef* recipe = nullptr) {
    // The cell keeps plain pointers to the item and the recipe, so both must outlive its use: pass
    // a bundled definition or one made by Part, Decor or Recipe.
    auto& cell = world.CreateObject(item.Id).AddComponent<BuildableObjectElement>();
    cell.Item = &item;
    cell.RecipeDef = recipe;
    return cell;
  }
  // Sorts the same cells from two opposite starting orders and returns the ids of the first
  // result. Besides giving the order, it checks that the comparer is fit for std::sort.
  template <class Compare>
  std::vector<std::string> Sorted(std::vector<BuildableObjectElement*> cells, Compare compare) {
    // Both ways in: the order the chain decides does not depend on where a cell started.
    std::vector<BuildableObjectElement*> reversed(cells.rbegin(), cells.rend());
    // std::sort is not stable, so two cells the comparer holds equal could land in different
    // places in the two runs. Equal results therefore show that the chain separates the given
    // cells down to the last pair.
    std::sort(cells.begin(), cells.end(), compare);
    std::sort(reversed.begin(), reversed.end(), compare);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i], reversed[i]) << "at " << i;
      // std::sort requires a strict order. A comparer that answers true for a cell against itself
      // breaks that precondition and makes the sort undefined.
      EXPECT_FALSE(compare(cells[i], cells[i])) << "irreflexive";
      ids.push_back(cells[i]->Item->Id);
    }
    return ids;
  }
  // Held by unique_ptr so that a definition's address stays the same while the vector grows; the
  // cells and the references returned below depend on it.
  std::vector<std::unique_ptr<BuildableObject>> defs;
  std::vector<std::unique_ptr<RecipeDef>> recipes;
  BuildItem& Part(const char* id, uint32_t level, int playerLvl) {
    auto part = std::make_unique<BuildItem>();
    part->Id = id;
    part->Level = level;
    part->PlayerLvl = playerLvl;
    defs.push_back(std::move(part));
    // The downcast is valid because the element just pushed is the BuildItem made above.
    return static_cast<BuildItem&>(*defs.back());
  }
  // The prefab name is a parameter because the furniture order falls back on it when nothing else
  // separates two cells.
  DecorDef& Decor(const char* id, const char* prefab) {
    auto decor = std::make_unique<DecorDef>();
    decor->Id = id;
    decor->PrefabName = prefab;
    decor->BuildMode = BuildMode::Production;
    defs.push_back(std::move(decor));
    return static_cast<DecorDef&>(*defs.back());
  }
  // A recipe with a required level and a single ingredient, which is enough to make a cell locked,
  // craftable or short of resources at will.
  const RecipeDef& Recipe(int lvl, const char* needs, int count) {
    auto recipe = std::make_unique<RecipeCraft>();
    recipe->LVL = lvl;
    recipe->Requirements.Add(needs, count);
    recipes.push_back(std::move(recipe));
    return *recipes.back();
  }
};

TEST_F(BuildModePanelTest, TheHomeOrderPutsLowerGradesFirstThenUnlockedThenByLevelAndFurnitureLast) {
  // The expected order rests on this level: at level 1 the part asking for level 3 is locked,
  // while those asking for 0 and 1 are open.
  ASSERT_EQ(MemberOf<ExperienceModuleCmd>(Cmd())->GetLvl(), 1);
  std::vector<BuildableObjectElement*> cells = {
      &Loose(Part("grade2", 2, 0)),           &Loose(Def("furniture_box_copper_old")),
      &Loose(Part("grade1_locked", 1, 3)),    &Loose(Part("grade1_lvl1", 1, 1)),
      &Loose(Part("grade1_lvl0", 1, 0)),
  };
  // Grade is compared before the lock: grade2 is open to everyone (level 0) and still follows
  // grade1_locked. Inside grade 1 the player levels 0, 1 and 3 give the rest, and the copper box,
  // being furniture, comes after every part.
  EXPECT_EQ(Sorted(cells, ByLvlComparer(world)),
            (std::vector<std::string>{"grade1_lvl0", "grade1_lvl1", "grade1_locked", "grade2", "furniture_box_copper_old"}));
}

TEST_F(BuildModePanelTest, TheFurnitureOrderPutsCarriedThenRecipelessThenUnlockedCraftableThenLockedByLevel) {
  // The rack's recipe below asks for level 5 and 99 stone, which would put it at the end. Carrying
  // one is what brings it to the front.
  Give("factory_drying_rack", 1);
  // One wood covers the recipes asking for one wood and leaves those asking for 99 stone short,
  // which separates craftable from merely unlocked.
  Give("wood", 1);
  std::vector<BuildableObjectElement*> cells = {
      &Loose(Decor("locked_lvl4", "y_model"), &Recipe(4, "wood", 1)),
      &Loose(Decor("unlocked_short_m", "m_model"), &Recipe(0, "stone", 99)),
      &Loose(Decor("recipeless_b", "b_model")),
      &Loose(Decor("unlocked_craftable", "a_model"), &Recipe(0, "wood", 1)),
      &Loose(Decor("locked_lvl3", "a_model"), &Recipe(3, "wood", 1)),
      &Loose(Decor("recipeless_c", "c_model")),
      &Loose(Decor("unlocked_short_z", "z_model"), &Recipe(1, "stone", 99)),
      &Loose(Def("factory_drying_rack"), &Recipe(5, "stone", 99)),
  };
  // Remaining ties go by prefab name, descending: c_model before b_model, z_model before m_model.
  // The short pair shows that the recipe level does not count among unlocked cells, since z asks
  // for level 1 and m for 0. The craftable cell comes before both although its a_model would sort
  // last, and the locked pair goes by level, 3 before 4.
  EXPECT_EQ(Sorted(cells, BuildableObjectElementComparer(world)),
            (std::vector<std::string>{"factory_drying_rack", "recipeless_c", "recipeless_b", "unlocked_craftable",
                                      "unlocked_short_z", "unlocked_short_m", "locked_lvl3", "locked_lvl4"}));
  EXPECT_TRUE(game.CoresAgree());
}

TEST_F(BuildModePanelTest, EachModeListsItsOwnPartsAndMakeableFurnitureWithLocksCountsAndShortResources) {
  BuildingUI& window = Show(BuildMode::Home);
  // Remembered to show later that changing the mode makes no new cells.
  const std::size_t made = window.Panel()->Elements().size();
  std::vector<std::string> home = Listed();
  // Sorted because only the membership of the Home list is checked here, not its order.
  std::sort(home.begin(), home.end());
  EXPECT_EQ(home, (std::vector<std::string>{"building_tier2_base", "building_tier2_door", "building_tier2_wall",
                                            "building_tier2_wall_window", "pet_enclosure_lvl_1"}))
      << "first-grade parts and the pen, made in hand; the home's box has no recipe";
  BuildableObjectElement& floor = Cell("building_tier2_base");
  // With none carried the count is blank rather than "0".
  EXPECT_EQ(floor._inStorageCount->GetText(), "");
  ASSERT_TRUE(Shows(*floor._resources[0]));
  EXPECT_FALSE(Shows(*floor._resources[1])) << "one resource: one line";
  EXPECT_EQ(floor._resources[0]->_countText->GetText(), "4");
  EXPECT_EQ(floor._resources[0]->_countText->GetColor(), BuildableObjectElement::_colorNotEnough);
  // Exactly the four that the line asks for, so this also checks that owning just enough counts as
  // enough.
  Give("wood", 4);
  StepFrames(1);
  EXPECT_EQ(floor._resources[0]->_countText->GetColor(), engine::Color::White()) << "redrawn on the storage change";

  // A carried second-grade part is listed with its count and no resource lines.
  Give("building_tier3_base", 2);
  // The part was absent from the Home list above; carrying it is what makes its cell appear,
  // without the window being shown again.
  StepFrames(1);
  BuildableObjectElement& grade2 = Cell("building_tier3_base");
  ASSERT_TRUE(Shows(grade2));
  EXPECT_EQ(grade2._inStorageCount->GetText(), "2");
  EXPECT_FALSE(Shows(*grade2._resources[0]));

  // Production: the recipes (schemes not read yet) are above a new player's level, so the cells
  // are locked; the unlimited crate has no recipe and shows only once carried.
  window.ShowWithMode(BuildMode::Production);
  StepFrames(1);
  EXPECT_EQ(window.Panel()->Elements().size(), made) << "the same cells, re-sorted";
  std::vector<std::string> listed = Listed();
  // Sorted for the same reason as the Home list: all that matters here is which cells appear.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"broken_forge", "factory_drying_rack", "factory_kiln", "factory_smoker",
                                              "furniture_crate", "oven_1", "parsing_table", "workbench_1"}));
  // The reference is used again after two more mode changes, which works because the panel keeps
  // its cells.
  BuildableObjectElement& rack = Cell("factory_drying_rack");
  EXPECT_TRUE(rack._lockIcon->Enabled());
  EXPECT_EQ(rack._inStorageCount->GetText(), "");
  EXPECT_FALSE(Shows(*rack._resources[0])) << "a locked cell shows no price";
  EXPECT_EQ(rack._image->GetColor(), BuildableObjectElement::_disabledColor);
  EXPECT_TRUE(rack._toggle->IsInteractable()) << "a locked cell can still be chosen";
  Give("furniture_crate_premium", 1);
  StepFrames(1);
  ASSERT_TRUE(Shows(Cell("furniture_crate_premium")));
  // Listed is left unsorted here, since the position is what is being checked.
  EXPECT_EQ(Listed().front(), "furniture_crate_premium") << "carried first";
  EXPECT_EQ(Cell("furniture_crate_premium")._inStorageCount->GetText(), "1");

  // Decor: the lantern's and the torch's recipes are listed, the flower pot's is hidden.
  window.ShowWithMode(BuildMode::Decor);
  StepFrames(1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"decor_lantern", "decor_torch"}));

  // Levelled up, the rack unlocks and, with its ingredients, is bright.
  MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(5, ExperienceModule::XPReason::Craft);
  Give("fiber", 2);
  // Showing the mode again redraws the rack's cell, which the Decor list had no place for.
  window.ShowWithMode(BuildMode::Production);
  StepFrames(1);
  EXPECT_FALSE(rack._lockIcon->Enabled());
  EXPECT_EQ(rack._image->GetColor(), engine::Color::White());
  SavePicture("build_mode_panel_production");
  EXPECT_TRUE(game.CoresAgree());
  // Errors about asks for HUDView are passed over; any other error logged during the test makes
  // the list non-empty and fails it.
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"HUDView"}), std::vector<std::string>{});
}

TEST_F(BuildModePanelTest, ForceSelectOfAnObjectWithoutACellLogsAndLeavesEveryToggleOff) {
  BuildingUI& window = Show(BuildMode::Production);
  // Turns one toggle on first. Without it the check that every toggle is off would hold even if
  // the failed selection cleared nothing.
  window.ForceSelect(Def("factory_drying_rack"));
  EXPECT_TRUE(Cell("factory_drying_rack")._toggle->IsOn()) << "forced on";
  // Drops what has been logged so far, so that the comparison at the end sees only what the failed
  // selection reports.
  TakeErrors();
  // The definition is made by the test after the panel built its cells, so no cell can match it.
  window.ForceSelect(Decor("not_listed", "x_model"));
  // Goes through hidden cells too, because a toggle left on in another mode's cell would also be a
  // stale selection.
  for (const auto& cell : window.Panel()->Elements()) EXPECT_FALSE(cell->_toggle->IsOn()) << cell->Item->Id;
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"HUDView"}), std::vector<std::string>{"no item to select  not_listed"});
}

TEST_F(BuildModePanelTest, TheLevelLimitedFactoryShowsItsBuiltCountAgainstTheLimitAndHomeShowsNone) {
  // The recipe is opened before the window is shown, so the selection below deals with a factory
  // whose scheme has been read.
  ASSERT_NO_FATAL_FAILURE(ReadScheme("drying_rack_craft"));
  BuildingUI& window = Show(BuildMode::Production);
  NotificationView& top = *window._notificationTop;
  window.ForceSelect(Def("factory_drying_rack"));
  StepFrames(1);
  ASSERT_TRUE(top.IsShowing());
  EXPECT_EQ(top._label->GetText(), "Built: 0/1") << "one at level 1";
  EXPECT_TRUE(Shows(*window._craftPanel));
  EXPECT_TRUE(window._craftPanel->IsOpen()) << "none carried: the recipe open";
  // The same five points as above reach level 2, where the limit goes from 1 to 3.
  MemberOf<ExperienceModuleCmd>(Cmd()).AddExp(5, ExperienceModule::XPReason::Craft);
  // A carried rack is not a built one: the text below still starts with 0, while the craft panel
  // folds because there is something to place.
  Give("factory_drying_rack", 1);
  // Selecting the same object again is what refreshes both the text and the folding.
  window.ForceSelect(Def("factory_drying_rack"));
  StepFrames(1);
  EXPECT_EQ(top._label->GetText(), "Built: 0/3") << "three from level 2";
  EXPECT_FALSE(window._craftPanel->IsOpen()) << "one carried: folded";
  // Five seconds outlast the placement hint, which the test further down finds gone after 3.5, so
  // this toast must be running without a time limit.
  engine.driver.RunFor(5.0f);
  EXPECT_TRUE(top.IsShowing()) << "kept until cancelled";

  window.ShowWithMode(BuildMode::Home);
  // The mode change alone is not the case under test; an object chosen in Home has to take down
  // the count and the recipe panel left by Production.
  window.ForceSelect(Def("building_tier2_base"));
  StepFrames(1);
  EXPECT_FALSE(top.IsShowing()) << "Home objects show no count";
  EXPECT_FALSE(Shows(*window._craftPanel));
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"HUDView"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace cairn::ui

namespace cairn::ui {
namespace {

// Adds a way to send the window the events it listens to, so its reactions are tested without
// placing, moving or removing a real building.
class BuildingUiTest : public BuildModePanelTest {
 protected:
  template <class E>
  void Push(const E& e) {
    // The tests read the window straight after a push with no frame between, so they rely on the
    // listeners running inside this call.
    game.Root().GameEvents().PushEvent(e);
  }
  // The fade is read from the label's colour, whose alpha goes from 0 to 1 and back.
  static float Alpha(const NotificationView& toast) { return toast._label->GetColor().a; }
};

TEST_F(BuildingUiTest, AHintWithoutAnAnchorNamesTheFirstAnchorKindFadesInOverASecondAndOutFromTwo) {
  BuildingUI& window = Show(BuildMode::Production);
  NotificationView& hint = *window._notificationDown;
  struct Case {
    BuildingAnchorType First;
    const char* Text;
  };
  for (const Case& c : {Case{BuildingAnchorType::WallStuff, "It needs a free wall"},
                        Case{BuildingAnchorType::Wall, "It needs a free floor place"},
                        Case{BuildingAnchorType::FloorStuff, "It needs a free floor place"},
                        Case{BuildingAnchorType::OnFoundation, "There is no free place for it"},
                        Case{BuildingAnchorType::TableStuff, "There is no free place for it"}}) {
    DecorDef& item = Decor("anchorless", "x_model");
    // The second kind is WallStuff in every case. If the hint went by the last kind, or by any
    // that matched, the other four cases would also ask for a free wall.
    item.BuildingAnchorTypes = {c.First, BuildingAnchorType::WallStuff};
    // Each push arrives while the previous hint is still up, so it also has to replace the text.
    Push(CanNotAutoFindPrebuildAnchor{&item});
    ASSERT_TRUE(hint.IsShowing());
    EXPECT_EQ(hint._label->GetText(), c.Text);
  }
  // Times count from the last push of the loop: 1.5 seconds is past the fade-in and before the
  // fade-out, 2.5 is inside the fade-out, and 3.5 is after its end.
  engine.driver.RunFor(1.5f);
  EXPECT_FLOAT_EQ(Alpha(hint), 1.0f) << "in after a second";
  engine.driver.RunFor(1.0f);
  EXPECT_GT(Alpha(hint), 0.0f);
  EXPECT_LT(Alpha(hint), 1.0f) << "fading from two seconds";
  engine.driver.RunFor(1.0f);
  EXPECT_FALSE(hint.IsShowing()) << "gone by itself";

  DecorDef& none = Decor("no_kinds", "x_model");
  // The earlier hint has already gone, so a showing hint here could come only from this event.
  Push(CanNotAutoFindPrebuildAnchor{&none});
  EXPECT_FALSE(hint.IsShowing()) << "no anchor kind, no hint";
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"HUDView"}), std::vector<std::string>{});
}

TEST_F(BuildingUiTest, TheMovingHintStaysUntilTheMoveEndsAndTheEventsClearTogglesAndCounts) {
  ASSERT_NO_FATAL_FAILURE(ReadScheme("drying_rack_craft"));
  BuildingUI& window = Show(BuildMode::Production);
  NotificationView& hint = *window._notificationDown;
  Push(OnSetMoveMode{true});
  EXPECT_EQ(hint._label->GetText(), "Choose where to move it");
  // Far longer than the 3.5 seconds after which a placement hint is gone, so the moving hint
  // cannot be on the same timer.
  engine.driver.RunFor(10.0f);
  EXPECT_TRUE(hint.IsShowing()) << "kept while moving";
  Push(OnSetMoveMode{false});
  EXPECT_FALSE(hint.IsShowing());

  // A selection in the list, then the building manager's and the logic's news.
  window.ForceSelect(Def("factory_drying_rack"));
  ASSERT_TRUE(window._notificationTop->IsShowing());
  Push(RemoveBuildEvent{});
  EXPECT_FALSE(window._notificationTop->IsShowing()) << "a removal cancels the count";
  // The count was cancelled by the event before; this one is responsible for the toggle, which is
  // why the two are checked apart.
  Push(RemovePrebuildEvent{});
  EXPECT_FALSE(Cell("factory_drying_rack")._toggle->IsOn()) << "the preview gone, the list off";
  // Selected again because the event above has just cleared the list, and the next event needs
  // something to clear.
  window.ForceSelect(Def("factory_drying_rack"));
  ASSERT_TRUE(Shows(*window._craftPanel));
  // The event carries no object, so the list's selection is cleared even when nothing takes its
  // place.
  Push(OnSelectNewActualBuild{nullptr});
  EXPECT_FALSE(Cell("factory_drying_rack")._toggle->IsOn());
  EXPECT_FALSE(Shows(*window._craftPanel)) << "a built object's selection clears the list's";
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"HUDView"}), std::vector<std::string>{});
}

TEST_F(BuildingUiTest, WithoutAPreviewOrSelectionEveryActionButtonHidesAndTheGroupGoesBelowTheScreen) {
  BuildingUI& window = Show(BuildMode::Home);
  StepFrames(1);
  // The argument includes inactive objects, so the group is found whatever its state.
  auto* group = window.GetComponentInChildren<BuildButtonsGroup>(true);
  ASSERT_NE(group, nullptr);
  // With nothing to act on, the group is moved far below the screen, so a test of its visibility
  // has to look at the position.
  EXPECT_EQ(group->GetTransform().Position(), (engine::Vector3{0.0f, -1000.0f, 0.0f}));
  // Also keeps the loop below from passing on an empty list.
  ASSERT_EQ(group->Buttons().size(), 9u);
  for (const auto& button : group->Buttons()) EXPECT_FALSE(button->IsShown());
  TakeErrors();
}

TEST_F(BuildingUiTest, TheDeleteLabelSaysNothingIsSelectedUntilGivenAnIconAndALabel) {
  engine::GameObject& object = world.CreateObject("DeleteUnit");
  // Kept inactive while the icon and label are attached, so both pointers are set before the
  // component first runs.
  object.SetActive(false);
  auto& label = object.AddComponent<DeleteUnitUI>();
  label._mainIcon = &world.CreateObject("Icon", &object.GetTransform()).AddComponent<engine::Image>();
  label._textLabel = &world.CreateObject("Label", &object.GetTransform()).AddComponent<engine::RichText>();
  object.SetActive(true);
  StepFrames(1);
  EXPECT_EQ(label._textLabel->GetText(), "Nothing selected");
  EXPECT_EQ(label._mainIcon->GetColor(), (engine::Color{0, 0, 0, 0})) << "no icon, nothing drawn";
  // The sprite has no texture; giving one at all is enough to turn the icon from fully transparent
  // to white.
  label.Init(std::make_shared<engine::Sprite>("crate_icon", nullptr, engine::Rect{0, 0, 64, 64}), "Crate");
  EXPECT_EQ(label._textLabel->GetText(), "Crate");
  EXPECT_EQ(label._mainIcon->GetColor(), engine::Color::White());
}

}  // namespace
}  // namespace cairn::ui
