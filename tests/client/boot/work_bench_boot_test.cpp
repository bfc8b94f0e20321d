// The work bench windows in the game as it ships: booted through the real start-up chain by its
// own installers to home, the home's broken alchemy table repaired, then used through the
// player's interaction controller: its window opens on the bench, the two ingredients go in by
// drag, the free speed-up and the take button finish the craft, and its what-creates window
// opens from its button; a dismantling table opens the dismantling window. Both cores agree
// after every command; the windows are saved as pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/craft/parsing_work_bench.h"
#include "client/ui/craft/recipe_category_panels.h"
#include "client/ui/craft/speed_up_buttons.h"
#include "client/ui/craft/what_creates_window.h"
#include "client/ui/craft/work_bench_lines.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/craft/work_bench_window.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/work_benches_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn::ui {
namespace {

using engine::Vector2;

// Boots the shipped game to home for each test, then drives the work bench windows with drags and
// taps while reading both the window's objects and the logic's state. A test fills storage 0
// through commands, opens a window on a bench id, finds an item's cell through SlotOf and hands
// each gesture to Sent, which counts the commands of one id that it caused. Command modules,
// windows and scene objects belong to the same running game, so frames are stepped after a change
// before the views are read. Pictures saved on the way are not compared with anything.
class WorkBenchBootTest : public engine::test::EngineTest {
 protected:
  // A fatal failure here makes gtest skip the test body, which is why the tests use the game and
  // the interaction pointer without checking them again.
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    // Takes the errors the boot has gathered, so that a test which takes them again at its end is
    // left with those of its own steps.
    TakeErrors();
    interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
    ASSERT_NE(interaction, nullptr);
  }

  Commands& Cmd() { return *game.cmd; }
  UiWindowsManager& Windows() { return UiWindowsManager::Instance(world); }
  // World position of a component's middle: a rect at (100, 40) of 60 by 20 gives (130, 50). It is
  // worked out at the moment of the call, so call it right before the gesture that uses it. The
  // component's object must have a RectTransform.
  static Vector2 Centre(engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Index of the first stack in storage 0 that holds the id, or -1 when none does. An empty stack
  // reads as "", so it matches no real id. Callers that cast the result to size_t must know the
  // item is there: -1 would become the largest index there is.
  int SlotOf(const std::string& id) {
    const List<GameItemsStack>& stacks = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0);
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      if (stacks[i].ItemId().value_or("") == id) return static_cast<int>(i);
    }
    return -1;
  }
  // How many commands of that id the gesture sent (the game's own ticks run meanwhile).
  int Sent(int32_t id, const std::function<void()>& gesture) {
    // The length of the log is taken before the wait, so the count covers the half second, the
    // gesture and the three frames after it. Commands of other ids in that stretch are logged too
    // but not counted: if the log grows from 40 to 47 and one of the seven has this id, the result
    // is 1.
    const std::size_t before = game.commandsRun.size();
    // Gestures come as lambdas so that the positions inside them are worked out after this wait
    // and not before it.
    engine.driver.RunFor(0.5f);
    gesture();
    StepFrames(3);
    // Compared with zero and not with the count before the gesture, so a disagreement left by an
    // earlier command is reported here as well. It does not stop the test.
    EXPECT_EQ(game.disagreements, 0) << "both cores agree after every command";
    return static_cast<int>(std::count(game.commandsRun.begin() + static_cast<std::ptrdiff_t>(before), game.commandsRun.end(), id));
  }
  // Plays one whole use of an object, from the event to the end of the interaction. False means
  // the object has no AimingTarget, or the use did not start or did not end within its limit.
  bool UseOnce(engine::GameObject& object) {
    AimingTarget* target = object.GetComponentInChildren<AimingTarget>();
    if (target == nullptr) return false;
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    // The start has to be seen first: before the use begins both flags are still down, and the
    // wait for the end would succeed at once without anything having been used.
    if (!RunUntil([&] { return interaction->IsUse(); }, 60)) return false;
    return RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }
  // Writes name.png under ui_pictures in the build folder. A folder that exists already is fine;
  // one that cannot be made throws and so fails the test.
  void Save(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(testsupport::BuildDir()) / "ui_pictures" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    engine::ui::SaveUiPicture(world, path);
  }

  // Built from the engine of the base fixture, which is constructed before this member and
  // destroyed after it.
  testsupport::ShippedGame game{engine};
  // Found in SetUp and owned by the player's object, not by the fixture.
  CharacterInteractionController* interaction = nullptr;
};

TEST_F(WorkBenchBootTest, TheRepairedHomeBenchOpensItsWindowAndACraftIsMadeThroughIt) {
  // The home's broken alchemy table (a bench of two ingredients), repaired with its trade's needs.
  FabriqueInteraction* bench = nullptr;
  // rfind from position 0 is a prefix test, so a name with something after "factory_alchemy_table"
  // matches too. If several objects match, the last one found is used.
  for (FabriqueInteraction* found : world.FindObjectsOfType<FabriqueInteraction>()) {
    if (found->GetGameObject().Name().rfind("factory_alchemy_table", 0) == 0) bench = found;
  }
  ASSERT_NE(bench, nullptr) << "the home has an alchemy table";
  ASSERT_TRUE(MemberOf<BrokenFactoriesModuleCmd>(Cmd())->IsFabriqueBroken(bench->FabriqueID()));
  const int id = bench->FabriqueID();
  const int trade = MemberOf<BrokenFactoriesModuleCmd>(Cmd())->GetTradeIdByFabrique(id);
  // Each need of the trade is met in full: its hash is turned back into an item id, the needed
  // amount is added to storage 0, and the stack is then moved into the trade. With 5 needed and
  // the stack landing in slot 3, the call is AddItemsFromStorage(trade, 0, 3).
  for (const auto& [hash, progress] : *MemberOf<ItemsTradeModuleCmd>(Cmd())->GetInfo(trade)) {
    std::optional<std::string_view> item;
    // Both the lookup's result and the optional are checked, since the item is dereferenced on the
    // next lines.
    ASSERT_TRUE(GameCore::Instance(world)->GetDefinitions()->TryGetStringFromHash(hash, item) && item);
    // Here and in the tests below, the dot on MemberOf goes with calls that change the game and
    // the arrow with calls that read it.
    MemberOf<StoragesModuleCmd>(Cmd()).Add(0, std::string(*item), progress.Needed, 0, 1.0f);
    // The slot is looked up after the Add, because where the stack landed is known only then.
    MemberOf<ItemsTradeModuleCmd>(Cmd()).AddItemsFromStorage(trade, 0, SlotOf(std::string(*item)));
  }
  // Completing comes after every need has been handed over; the table is expected to stop being
  // broken a few frames later.
  MemberOf<ItemsTradeModuleCmd>(Cmd()).CompleteTrade(trade);
  StepFrames(3);
  ASSERT_FALSE(MemberOf<BrokenFactoriesModuleCmd>(Cmd())->IsFabriqueBroken(id));
  // This pointer is kept for the whole test and read again after the drags, so it has to go on
  // showing the bench's current state.
  const WorkBenchStateWrapper* state = MemberOf<WorkBenchesModuleCmd>(Cmd())->GetInfo(id);
  ASSERT_NE(state, nullptr) << "the repaired bench is a work bench";
  ASSERT_NE(state->Def(), nullptr);
  ASSERT_FALSE(state->Def()->IsParsingTable);

  // Used through the interaction controller: the shipped window opens on this bench.
  ASSERT_TRUE(UseOnce(bench->GetGameObject()));
  StepFrames(3);
  // The window is registered under its view type; the cast reaches the concrete window, whose
  // parts the test works with. A window of another class gives null and stops at the next line.
  auto* window = dynamic_cast<WorkBenchWindow*>(Windows().Get<WorkBenchView>());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(window->IsSetuped());
  RefineryView& view = *window->_refineryView;
  EXPECT_EQ(view.FactoryId(), id);
  EXPECT_EQ(view._refineryName->GetText(), "Alchemy table") << "the bench's window is titled with its name";
  EXPECT_TRUE(view._slots.Second->GetGameObject().ActiveSelf()) << "a bench of two ingredients";

  // The water and the fibre dragged into the two slots, one swap each; the craft starts.
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "food_water", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "fiber", 2, 0, 1.0f);
  StepFrames(3);
  BagView& pockets = *window->_inventoryViewRefinery->BagViews().at(0);
  // Treats an item's index in storage 0 as its cell's index in the first bag: an item in slot 2 is
  // taken from cell 2. This holds only for items that lie within that bag. The cell is looked up
  // anew on each call, so a stack that moved is still found.
  auto cell = [&](const char* item) -> InventoryElement& {
    return *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf(item))));
  };
  // The id is derived from the logic method itself, so the test holds no command number that could
  // go stale.
  const int32_t swap = WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SwapFromStorage>();
  // Exactly one command is asked for: 0 would mean the drop missed the slot, 2 that one drag was
  // handled twice.
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(cell("food_water")), Centre(*view._slots.First)); }), 1);
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(cell("fiber")), Centre(*view._slots.Second)); }), 1);
  // A recipe on the state shows that the bench matched the two ingredients. The assertion is fatal
  // because the speed-up and the take below need a running craft.
  ASSERT_NE(state->RecipeDef(), nullptr) << "the potion is brewing";
  Save("shipped_work_bench");

  // Thirty seconds or less on a bench without fuel: the coins button speeds it up for free.
  auto* coins = dynamic_cast<SpeedUpByCoins*>(view._speedUpAbstractButtons.at(0).Get());
  ASSERT_TRUE(coins != nullptr && coins->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(coins->speedUpTextNoIcon->GetText(), "Free");
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SpeedUpByCoins>(),
                 [&] { engine::test::Tap(world, engine.driver, Centre(*coins->speedUpButton)); }),
            1);
  // The take button showing is the sign that the speed-up finished the craft; a tap on a hidden
  // button would prove nothing.
  ASSERT_TRUE(view._takeButton->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::TakeCraftResult>(),
                 [&] { engine::test::Tap(world, engine.driver, Centre(*view._takeButton)); }),
            1);
  EXPECT_GE(SlotOf("potion_regeneration"), 0) << "the potion is in the pockets";

  // What the table makes, opened from its what-creates button.
  engine::test::Tap(world, engine.driver, Centre(*view._whatCreatesButton));
  StepFrames(3);
  auto* what = Windows().Get<WhatCreatesUI>();
  // Having the window is not enough, it must also be the active one, so both are asked.
  ASSERT_TRUE(what != nullptr && Windows().IsActive<WhatCreatesUI>());
  ASSERT_FALSE(what->_list->RecipePreviews().empty());
  // The first group of the list must be keyed by this very bench's definition.
  EXPECT_EQ(what->_list->RecipeByLvl().front().first, state->Def()->Id);
  Save("shipped_what_creates");
  EXPECT_EQ(game.disagreements, 0);
}

// A dismantling table placed at home: the shipped dismantling window opens on it by the key the
// factories ask with, an axe goes in by drag and its unlocked results come out with the take button.
// The shipped oven burns fuel: its window shows the fuel slot; coal dragged into it and clay
// into the ingredient slot, one swap each, start the brick, and the lines of the fuel layout
// light from the fuel and the clay to the result.
TEST_F(WorkBenchBootTest, TheOvensFuelAndClayDraggedInStartABrickAndLightTheFuelLayoutsLines) {
  // Registering gives the bench an id without any object to walk up to, so this test opens the
  // window by its key and ShowFor instead of through UseOnce.
  const int oven = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("oven_1");
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "coal", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "clay", 2, 0, 1.0f);
  auto* opened = WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use");
  ASSERT_NE(opened, nullptr);
  opened->ShowFor(oven);
  StepFrames(3);
  auto* window = dynamic_cast<WorkBenchWindow*>(Windows().Get<WorkBenchView>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy());
  RefineryView& view = *window->_refineryView;
  const WorkBenchStateWrapper* state = MemberOf<WorkBenchesModuleCmd>(Cmd())->GetInfo(oven);
  ASSERT_TRUE(state != nullptr && state->WorkBenchNeedFuel());
  EXPECT_TRUE(view._slots.Fuel->GetGameObject().ActiveSelf()) << "an oven burns fuel";

  BagView& pockets = *window->_inventoryViewRefinery->BagViews().at(0);
  auto cell = [&](const char* item) -> InventoryElement& {
    return *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf(item))));
  };
  const int32_t swap = WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SwapFromStorage>();
  // Both drags send the same command id; what makes the coal fuel and the clay an ingredient is
  // the slot each is dropped on.
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(cell("coal")), Centre(*view._slots.Fuel)); }), 1);
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(cell("clay")), Centre(*view._slots.First)); }), 1);
  ASSERT_TRUE(state->IsRecipeInProgress()) << "the brick is baking";
  ASSERT_NE(state->RecipeDef(), nullptr);
  EXPECT_EQ(state->RecipeDef()->Id, "brick_recipe");
  // Gives the view time to follow the state before its lines are counted.
  StepFrames(3);
  LinesRendererReferences* lines = WorkBenchLinesRendererController::Shared(world);
  ASSERT_NE(lines, nullptr);
  // Counts the lines of a group whose own active flag is set, whatever their parents' state: three
  // lines with two switched on give 2, an empty group gives 0.
  auto lit = [](const std::vector<engine::Ref<WorkBenchLine>>& group) {
    int count = 0;
    for (const engine::Ref<WorkBenchLine>& line : group) count += line->GetGameObject().ActiveSelf() ? 1 : 0;
    return count;
  };
  // More than zero is enough, so the layout may change how many pieces a line is made of without
  // breaking the test.
  EXPECT_GT(lit(lines->fuelLines), 0) << "the fuel burns towards the result";
  EXPECT_GT(lit(lines->leftSlotLines), 0) << "the clay goes into the brick";
  Save("shipped_oven");
  EXPECT_EQ(game.disagreements, 0);
}

// The island's workbench turns a wooden club into a tide spear: with the club in its slot it shows
// the compare label, the spear's stat line with its physical damage (9 against the club's 4) in the
// colour of a better stat.
TEST_F(WorkBenchBootTest, TheWorkbenchTurningAClubIntoASpearShowsTheCompareLabelInTheBetterColour) {
  const int bench = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("workbench_1");
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "wooden_club", 1, 0, 1.0f);
  auto* opened = WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use");
  ASSERT_NE(opened, nullptr);
  opened->ShowFor(bench);
  StepFrames(3);
  auto* window = dynamic_cast<WorkBenchWindow*>(Windows().Get<WorkBenchView>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy());
  RefineryView& view = *window->_refineryView;
  WorkBenchItemsComparer* comparer = view._slots._itemsComparer.Get();
  ASSERT_NE(comparer, nullptr);
  // Checked before the drag, so that the label found showing later is known to have been switched
  // on by the club.
  EXPECT_FALSE(comparer->GetGameObject().ActiveInHierarchy()) << "an idle bench hides the label";

  BagView& pockets = *window->_inventoryViewRefinery->BagViews().at(0);
  auto cell = [&](const char* item) -> InventoryElement& {
    return *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf(item))));
  };
  const int32_t swap = WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SwapFromStorage>();
  EXPECT_EQ(Sent(swap, [&] { engine::test::Drag(world, engine.driver, Centre(cell("wooden_club")), Centre(*view._slots.First)); }), 1);
  const WorkBenchStateWrapper* state = MemberOf<WorkBenchesModuleCmd>(Cmd())->GetInfo(bench);
  ASSERT_TRUE(state != nullptr && state->RecipeDef() != nullptr);
  // Pins the recipe, since the stat expected below belongs to the spear and to no other product.
  EXPECT_EQ(state->RecipeDef()->Id, "tide_spear_from_club_recipe");
  StepFrames(3);
  ASSERT_TRUE(comparer->GetGameObject().ActiveInHierarchy()) << "the compare label shows";
  // The exact piece of label text: the physical damage icon, then " 9 ", wrapped in the better
  // colour. The spaces keep a 19 or a 90 from matching, and a 9 in another colour does not match
  // either.
  const std::string better =
      UIExtensions::Colorize(GameItemDescriptionPanel::GetTmpSprite("IconPhysD") + " 9 ", GameItemDescriptionPanel::StatMoreColor);
  // Looks for the piece anywhere in the label, so other text may stand around it; on failure the
  // whole label is printed.
  EXPECT_NE(comparer->_label->GetText().find(better), std::string::npos) << comparer->_label->GetText();
  Save("shipped_compare_label");
  EXPECT_EQ(game.disagreements, 0);
}

// The workbench's experimental recipe: what-creates shows it as the one unknown card at the end;
// fibre tried in the slot makes charcoal, and taking it opens the recipe, whose card is then known.
TEST_F(WorkBenchBootTest, AnExperimentalRecipeShowsUnknownUntilItsProductIsTaken) {
  const int bench = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("workbench_1");
  // The definition's address serves as the recipe's identity below, both for the card and for the
  // bench's running recipe.
  const RecipeDef* experiment = GameCore::Instance(world)->GetDefinitions()->Get<RecipeDef>("fiber_charcoal_recipe");
  ASSERT_TRUE(experiment != nullptr && experiment->IsExperimental);
  auto& recipes = MemberOf<RecipesModuleCmd>(Cmd());
  // The starting point of the test: closed here, and expected open once the product has been
  // taken.
  ASSERT_TRUE(recipes->IsClosedExperimentalRecipe(*experiment));
  auto* opened = WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use");
  ASSERT_NE(opened, nullptr);
  opened->ShowFor(bench);
  StepFrames(3);
  auto* window = dynamic_cast<WorkBenchWindow*>(Windows().Get<WorkBenchView>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy());
  RefineryView& view = *window->_refineryView;
  // Opens what-creates by its button, gathers one entry for each card that belongs to the
  // experiment and reads "Unknown recipe", and closes the window again. Unknown cards of other
  // recipes are left out, and a second such card would give a second entry, so comparing with a
  // list of one asks for exactly one.
  const auto unknownCards = [&] {
    engine::test::Tap(world, engine.driver, Centre(*view._whatCreatesButton));
    StepFrames(3);
    auto* what = Windows().Get<WhatCreatesUI>();
    EXPECT_TRUE(what != nullptr && Windows().IsActive<WhatCreatesUI>());
    std::vector<std::string> unknown;
    for (const auto& card : what->_list->RecipePreviews()) {
      if (card->recipeDef == experiment && card->_outputNameTextCanNotCraft->GetText() == "Unknown recipe") unknown.push_back("experiment");
    }
    // Closed again so that the bench's window is free for the next gestures and the lambda can be
    // called a second time.
    Windows().Hide<WhatCreatesUI>();
    StepFrames(3);
    return unknown;
  };
  EXPECT_EQ(unknownCards(), std::vector<std::string>{"experiment"});

  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "fiber", 3, 0, 1.0f);
  StepFrames(3);
  BagView& pockets = *window->_inventoryViewRefinery->BagViews().at(0);
  auto& fiber = *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf("fiber"))));
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SwapFromStorage>(),
                 [&] { engine::test::Drag(world, engine.driver, Centre(fiber), Centre(*view._slots.First)); }),
            1);
  const WorkBenchStateWrapper* state = MemberOf<WorkBenchesModuleCmd>(Cmd())->GetInfo(bench);
  ASSERT_TRUE(state->IsRecipeInProgress());
  // Compares addresses, so it has to be the very definition fetched at the start.
  ASSERT_EQ(state->RecipeDef(), experiment) << "trying the fibre starts the experiment";
  auto* coins = dynamic_cast<SpeedUpByCoins*>(view._speedUpAbstractButtons.at(0).Get());
  ASSERT_TRUE(coins != nullptr && coins->GetGameObject().ActiveInHierarchy());
  // The count is not looked at here; the take button showing on the next line is what proves the
  // speed-up worked. Sent still checks that the cores agree.
  Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SpeedUpByCoins>(),
       [&] { engine::test::Tap(world, engine.driver, Centre(*coins->speedUpButton)); });
  ASSERT_TRUE(view._takeButton->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::TakeCraftResult>(),
                 [&] { engine::test::Tap(world, engine.driver, Centre(*view._takeButton)); }),
            1);
  // The product carries the item id "coal", an item this test does not add by itself.
  EXPECT_GE(SlotOf("coal"), 0);
  EXPECT_FALSE(recipes->IsClosedExperimentalRecipe(*experiment)) << "taking its product opened it";
  // The craft's experience may have shown the level-up pop-up over the bench: the bench again.
  WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use")->ShowFor(bench);
  StepFrames(3);
  EXPECT_TRUE(unknownCards().empty());
  EXPECT_EQ(game.disagreements, 0);
}

// The second workbench names the what-creates window by rarity: its button opens that one.
TEST_F(WorkBenchBootTest, TheSecondWorkbenchsWhatCreatesIsTheWindowItsDefinitionNames) {
  const int bench = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("workbench_2");
  WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use")->ShowFor(bench);
  StepFrames(3);
  auto* window = dynamic_cast<WorkBenchWindow*>(Windows().Get<WorkBenchView>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy());
  engine::test::Tap(world, engine.driver, Centre(*window->_refineryView->_whatCreatesButton));
  StepFrames(3);
  EXPECT_TRUE(Windows().IsActive<WhatCreatesUIRarity>());
  // Rules out that the common window was opened along with the one sorted by rarity.
  EXPECT_FALSE(Windows().IsActive<WhatCreatesUI>());
  // Covers everything since SetUp took the boot's errors: opening the bench and its what-creates
  // window must not have added one.
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// Follows one axe through the dismantling window: dropped on the requirement slot, sped up by the
// coins button and taken out as results, after which the window's category list is opened.
TEST_F(WorkBenchBootTest, ADismantlingTableOpensTheShippedDismantlingWindow) {
  const int table = MemberOf<WorkBenchesModuleCmd>(Cmd()).RegisterWorkBench("parsing_table");
  MemberOf<StoragesModuleCmd>(Cmd()).Add(0, "stone_axe", 1, 0, 1.0f);
  // The data carries the table's id, so a single call both asks for the window and tells it which
  // table to show; there is no separate ShowFor.
  ASSERT_TRUE(ShowWindowByKey(world, ParsingWorkBenchData{table}, true, "a factory's use"));
  StepFrames(3);
  auto* window = dynamic_cast<ParsingWindow*>(Windows().Get<ParsingWorkBenchUI>());
  ASSERT_TRUE(window != nullptr && window->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(window->IsSetup());
  ParsingView& view = *window->_parsingView;
  BagView& pockets = *window->_inventoryViewRefinery->BagViews().at(0);
  auto& axe = *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf("stone_axe"))));
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SwapFromStorage>(),
                 [&] { engine::test::Drag(world, engine.driver, Centre(axe), Centre(*view._requirementSlot)); }),
            1);
  // Slots count from 0, so this is the third result, still locked, while the first one shows its
  // drop chance.
  EXPECT_TRUE(view._resultSlots.at(2)->IsLocked());
  EXPECT_TRUE(view._resultSlots.at(0)->_dropProbabilityText->Enabled());
  Save("shipped_dismantling");
  auto* coins = dynamic_cast<SpeedUpByCoins*>(view._speedUpAbstractButtons.at(0).Get());
  ASSERT_TRUE(coins != nullptr && coins->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::SpeedUpByCoins>(),
                 [&] { engine::test::Tap(world, engine.driver, Centre(*coins->speedUpButton)); }),
            1);
  ASSERT_TRUE(view._takeButton->GetGameObject().ActiveInHierarchy());
  // At least one, where the other benches ask for exactly one: a single tap may send several take
  // commands here.
  EXPECT_GE(Sent(WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::TakeCraftResult>(),
                 [&] { engine::test::Tap(world, engine.driver, Centre(*view._takeButton)); }),
            1);
  // The current category's list button opens the shipped list of every category.
  engine::test::Tap(world, engine.driver, Centre(*view._currentCategoryPanel->_openCategoriesUiBtn));
  engine.driver.RunFor(0.5f);
  auto* categories = Windows().Get<RecipeCategoriesPopUp>();
  ASSERT_TRUE(categories != nullptr && categories->GetGameObject().ActiveInHierarchy());
  // Measured against the definitions and not a fixed number, so adding a category does not break
  // the test.
  EXPECT_EQ(categories->Lines().size(), AllOrNone<RecipeCategory>(*GameCore::Instance(world)->GetDefinitions()).size());
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn::ui
