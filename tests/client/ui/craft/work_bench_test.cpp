// The work bench screens over the bundled game, through the real event system: the slots' drop
// rules and their drawing, the result slot that only gives, the compare label, the workbench
// window's take button and the speed-up buttons paid with coins and with a watched advert. Every
// gesture that changes the game sends exactly one command and both cores agree after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/craft/parsing_work_bench.h"
#include "client/ui/craft/recipe_category_panels.h"
#include "client/ui/craft/speed_up_buttons.h"
#include "client/ui/craft/what_creates_window.h"
#include "client/ui/craft/work_bench_lines.h"
#include "client/ui/what_creates_dummy_info.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/craft/work_bench_window.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/recipe_categories_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/tick_modules_aggregator_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/work_benches_module.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"
#include "tests/support/client/scripted_adverts.h"

namespace cairn::ui {
namespace {

class WorkBenchTest : public testsupport::UiTest {
 protected:
  explicit WorkBenchTest(std::shared_ptr<Definitions> definitions = testsupport::BundledGameDefinitions())
      : UiTest(std::move(definitions)) {
    testsupport::UseEnglishTextsWith(world, R"("forge_1_key": "Forge")");
    testsupport::AddItemIcons(world, *GameCore::Instance(world)->GetDefinitions());
    InstallHints(world);
    InstallPocketAndBagPanels(world);
    InstallWorkBenchWindows(world);
    StartAdverts();
  }
  void StartAdverts() { ASSERT_TRUE(adverts.Start(world, engine.driver)); }
  void LoadAdverts() {
    adverts.SetAllLoaded(true);
    StepFrames(2);
  }
  testsupport::ScriptedAdverts adverts;
  Commands& Cmd() { return game.Facade(); }
  WorkBenchesModuleCmd& Benches() { return MemberOf<WorkBenchesModuleCmd>(Cmd()); }
  int Register(const char* factory) { return Benches().RegisterWorkBench(factory); }
  void Give(const char* item, int count) { MemberOf<StoragesModuleCmd>(Cmd()).Add(0, item, count, 0, 1.0f); }
  const WorkBenchStateWrapper& Bench(int id) { return *Benches()->GetInfo(id); }
  std::string Stack(const GameItemsStack& stack) {
    return stack.IsEmpty() ? "empty" : std::string(stack.ItemId().value_or("?")) + " x" + std::to_string(stack.Count);
  }
  int SlotOf(const std::string& id) {
    const List<GameItemsStack>& stacks = MemberOf<StoragesModuleCmd>(Cmd())->GetAllElements(0);
    for (std::size_t i = 0; i < stacks.size(); ++i) {
      if (stacks[i].ItemId().value_or("") == id) return static_cast<int>(i);
    }
    return -1;
  }
  WorkBenchWindow& Open(int bench) {
    auto* view = WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "the test");
    EXPECT_NE(view, nullptr);
    view->ShowFor(bench);
    StepFrames(3);
    return *dynamic_cast<WorkBenchWindow*>(view);
  }
  InventoryElement& Cell(WorkBenchWindow& window, int index) {
    BagView* bag = window._inventoryViewRefinery->BagViews().at(0).Get();
    return *dynamic_cast<InventoryElement*>(bag->inventoryElementsController->PooledCells().at(static_cast<std::size_t>(index)));
  }
  template <class C>
  engine::Vector2 At(C& component) {
    return CenterOf(*component.template GetComponent<engine::RectTransform>());
  }
  // A drag from one holder to another, after the pause a new cell needs.
  template <class A, class B>
  void DragTo(A& from, B& to) {
    RunFor(0.5f);
    Drag(At(from), At(to));
  }
  // The commands a gesture sent; both cores agree after them.
  std::vector<int32_t> Sent(const std::function<void()>& gesture) {
    const std::size_t before = game.CommandsRun().size();
    gesture();
    StepFrames(3);
    std::vector<int32_t> sent(game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end());
    EXPECT_TRUE(game.CoresAgree());
    EXPECT_TRUE(game.Failures().empty());
    return sent;
  }
  template <auto Method>
  static std::vector<int32_t> One() {
    return {WorkBenchesModuleCmd::CommandId<Method>()};
  }
};

// A forge whose definition asks for compare data, with a weapon-to-weapon and an
// armour-to-weapon recipe.
class WorkBenchCompareTest : public WorkBenchTest {
 protected:
  WorkBenchCompareTest() : WorkBenchTest(Forge()) {}
  static std::shared_ptr<Definitions> Forge() {
    static const std::shared_ptr<Definitions> defs = testsupport::BundledDefinitionsWith("work_bench_records.json");
    return defs;
  }
};

// The label shows only while a weapon becomes a weapon: the product's line, its better damage
// in green; an armour made into a weapon, an idle bench and a bench without compare data hide it.
TEST_F(WorkBenchCompareTest, TheCompareLabelShowsTheProductsStatsOnlyWhileAWeaponBecomesAWeapon) {
  const int forge = Register("forge_1");
  const int plain = Register("workbench_1");
  Give("stone_axe", 1);
  Give("leather_cap", 1);
  WorkBenchWindow& window = Open(plain);
  WorkBenchItemsComparer& label = *window._refineryView->_slots._itemsComparer;
  EXPECT_FALSE(label.IsShown()) << "no compare data asked";
  Windows().Hide<WorkBenchView>();
  StepFrames(1);

  Open(forge);
  EXPECT_FALSE(label.IsShown()) << "idle";
  ASSERT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("stone_axe")), *window._refineryView->_slots.First); }),
            One<&WorkBenchesModule::SwapFromStorage>());
  ASSERT_NE(Bench(forge).RecipeDef(), nullptr);
  ASSERT_TRUE(label.IsShown());
  const GameItemDef& spear = *GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view("tide_spear"));
  const GameItemDef& axe = *GameCore::Instance(world)->GetDefinitions()->Get<GameItemDef>(std::string_view("stone_axe"));
  EXPECT_EQ(label._label->GetText(), GameItemDescriptionPanel::GetDescription(world, spear, &axe));
  EXPECT_NE(label._label->GetText().find("<color=#9EE925FF>"), std::string::npos) << "the better damage is green";
  SavePicture("work_bench_compare");

  // The axe taken back out, the cap put in: an armour made into a weapon hides the label.
  ASSERT_EQ(Sent([&] { DragTo(*window._refineryView->_slots.First, Cell(window, SlotOf("leather_cap"))); }),
            One<&WorkBenchesModule::SwapToStorage>());
  EXPECT_EQ(Stack(Bench(forge).Items().GetAt(0)), "leather_cap x1");
  EXPECT_FALSE(label.IsShown());
}

// What the workbench line makes, opened from the bench's what-creates button: a block per grade
// in chain order; the known recipes' cards, then one unknown card for the two closed experimental
// recipes; the hidden recipe never; the empty second grade's placeholder card.
TEST_F(WorkBenchCompareTest, WhatCreatesListsEachGradeWithOneUnknownCardAtItsEndAndAPlaceholderForAnEmptyGrade) {
  const int bench = Register("workbench_1");
  WorkBenchWindow& window = Open(bench);
  TapOn(*window._refineryView->_whatCreatesButton->GetComponent<engine::RectTransform>());
  StepFrames(3);
  auto* what = Windows().Get<WhatCreatesUI>();
  ASSERT_NE(what, nullptr);
  ASSERT_TRUE(Windows().IsActive<WhatCreatesUI>());
  const WhatCreatesList& list = *what->_list;
  ASSERT_EQ(list.RecipeByLvl().size(), 2u);
  EXPECT_EQ(list.RecipeByLvl()[0].first, "workbench_1");
  EXPECT_EQ(list.RecipeByLvl()[1].first, "workbench_2");
  std::vector<std::string> cards;
  for (const engine::Ref<RecipePreview>& card : list.RecipePreviews()) cards.push_back(card->recipeDef == nullptr ? "placeholder" : card->recipeDef->Id);
  EXPECT_EQ(cards, (std::vector<std::string>{"plank_recipe", "tide_spear_from_club_recipe", "secret_glue", "placeholder"}));
  const RecipePreview& known = *list.RecipePreviews()[0];
  EXPECT_TRUE(known._timer->ActiveSelf());
  EXPECT_FALSE(known._needUpgradePanel->ActiveSelf());
  const RecipePreview& unknown = *list.RecipePreviews()[2];
  EXPECT_EQ(unknown._outputNameTextCanNotCraft->GetText(), "Unknown recipe");
  const RecipePreview& placeholder = *list.RecipePreviews()[3];
  EXPECT_TRUE(placeholder._canNotUpgradePanel->GetGameObject().ActiveSelf());
  EXPECT_EQ(placeholder._outputNameTextCanNotCraft->GetColor().a, 0.5019608f);
  SavePicture("what_creates_window");
  // The list fits its view: no scroll bar, and the list does not spring.
  engine::ScrollRect& scroll = *what->_list->_scroll;
  ASSERT_NE(scroll.VerticalScrollbar(), nullptr);
  EXPECT_FALSE(scroll.VerticalScrollbar()->GetGameObject().ActiveSelf());
  EXPECT_EQ(scroll.GetMovementType(), engine::ScrollRect::MovementType::Clamped);
  // In a view too short for it the bar shows and the list springs back past its ends.
  engine::RectTransform& view = *scroll.GetComponent<engine::RectTransform>();
  view.SetSizeDelta({view.SizeDelta().x, 200});
  what->ShowFor("workbench_1", false, "");
  StepFrames(3);
  EXPECT_TRUE(scroll.VerticalScrollbar()->GetGameObject().ActiveSelf());
  EXPECT_EQ(scroll.GetMovementType(), engine::ScrollRect::MovementType::Elastic);

  // Judged against the highest grade built at home, of which there is none: every card asks for
  // an upgrade.
  what->ShowFor("workbench_1", true, "");
  StepFrames(2);
  for (const engine::Ref<RecipePreview>& card : what->_list->RecipePreviews()) {
    if (card->recipeDef != nullptr) {
      EXPECT_TRUE(card->_needUpgradePanel->ActiveSelf()) << card->recipeDef->Id;
    }
  }
}

// A factory naming the rarity window shows it in the default one's place; a name that is no
// what-creates window is logged and the default window goes on.
TEST_F(WorkBenchCompareTest, AFactoryNamingAnotherWindowGetsItOnlyAmongTheWhatCreatesWindows) {
  ASSERT_TRUE(ShowWindowByKey(world, window_keys::kWhatCreatesUI, "the test"));
  Windows().Get<WhatCreatesUI>()->ShowFor("forge_rare", false, "");
  StepFrames(2);
  EXPECT_TRUE(Windows().IsActive<WhatCreatesUIRarity>());
  EXPECT_FALSE(Windows().IsActive<WhatCreatesUI>());
  EXPECT_TRUE(Windows().Get<WhatCreatesUIRarity>()->_list->RecipePreviews().empty()) << "grade names only";
  EXPECT_EQ(Windows().Get<WhatCreatesUIRarity>()->_list->RecipeByLvl().size(), 1u);

  ASSERT_TRUE(ShowWindowByKey(world, window_keys::kWhatCreatesUI, "the test"));
  Windows().Get<WhatCreatesUI>()->ShowFor("forge_odd", false, "");
  StepFrames(2);
  EXPECT_TRUE(Windows().IsActive<WhatCreatesUI>());
  EXPECT_EQ(Windows().Get<WhatCreatesUI>()->_list->RecipeByLvl().size(), 1u);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Cant find type Core.UI.NoSuchWindow"), std::string::npos) << errors[0];
}

TEST_F(WorkBenchTest, TheDropChanceIsWrittenAsAPercentInTheShortNumberForm) {
  const std::vector<std::pair<float, std::string>> cases = {{0.5f, "50%"}, {0.125f, "12.5%"}, {1.0f, "100%"}, {0.0f, "0%"}};
  for (const auto& [chance, text] : cases) EXPECT_EQ(RefineryItemTouchHandler::DropChanceText(chance), text) << chance;
}

// Which item each slot takes, asked with the real cells of the refinery inventory.
TEST_F(WorkBenchTest, TheFuelSlotTakesOnlyFuelAndOnlyOnABenchThatBurnsIt) {
  const int oven = Register("oven_1");
  const int bench = Register("workbench_1");
  Give("coal", 2);
  Give("log", 5);
  struct Case {
    int bench;
    int slot;  // 0 first, 2 fuel
    const char* item;
    bool takes;
  };
  const std::vector<Case> cases = {
      {oven, 2, "coal", true}, {oven, 2, "log", false}, {oven, 0, "coal", true},
      {bench, 2, "coal", false}, {bench, 2, "log", false}, {bench, 0, "log", true},
  };
  for (const Case& c : cases) {
    WorkBenchWindow& window = Open(c.bench);
    RefineryView& view = *window._refineryView;
    RefineryItemTouchHandler& slot = c.slot == 2 ? *view._slots.Fuel : *view._slots.First;
    EXPECT_EQ(slot.CanReceive(Cell(window, SlotOf(c.item))), c.takes) << c.bench << " " << c.slot << " " << c.item;
    Windows().Hide<WorkBenchView>();
    StepFrames(1);
  }
}

// Logs dragged into the one-ingredient bench: one swap, the second slot hidden while empty; an
// item dropped on the result slot sends nothing; the craft's product shows dimmed while pending.
TEST_F(WorkBenchTest, AnItemDraggedIntoTheBenchIsOneSwapAndTheResultSlotOnlyGives) {
  const int bench = Register("workbench_1");
  Give("log", 10);
  Give("coal", 1);
  WorkBenchWindow& window = Open(bench);
  RefineryView& view = *window._refineryView;
  EXPECT_FALSE(view._slots.Second->GetGameObject().ActiveSelf()) << "one-ingredient bench";
  EXPECT_EQ(view._slots.SlotCount, 1);
  EXPECT_FALSE(view._takeButton->GetGameObject().ActiveSelf()) << "nothing to take";

  EXPECT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("coal")), *view._slots.Result); }), std::vector<int32_t>{})
      << "a result slot takes no drop";
  EXPECT_EQ(Stack(Bench(bench).Items().GetAt(0)), "empty");

  EXPECT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("log")), *view._slots.First); }),
            One<&WorkBenchesModule::SwapFromStorage>());
  EXPECT_NE(Stack(Bench(bench).Items().GetAt(0)), "empty");
  EXPECT_TRUE(view._slots.First->SameActiveObjectEnabled());
  EXPECT_TRUE(view._slots.Result->IsRecipeInProcessToSlot());
  SavePicture("work_bench_window");
}

// The coins button: a craft of 30 s or less on a bench without fuel is free; the press is one
// speed-up and the product is then taken with the take button.
TEST_F(WorkBenchTest, AShortCraftIsSpedUpForFreeAndItsResultTaken) {
  const int bench = Register("workbench_1");
  Give("log", 5);
  WorkBenchWindow& window = Open(bench);
  RefineryView& view = *window._refineryView;
  ASSERT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("log")), *view._slots.First); }),
            One<&WorkBenchesModule::SwapFromStorage>());
  StepFrames(2);
  ASSERT_NE(Bench(bench).RecipeDef(), nullptr) << "the craft runs";
  auto* coins = dynamic_cast<SpeedUpByCoins*>(view._speedUpAbstractButtons.at(0).Get());
  ASSERT_NE(coins, nullptr);
  ASSERT_TRUE(coins->GetGameObject().ActiveSelf());
  EXPECT_EQ(coins->speedUpTextNoIcon->GetText(), "Free");
  EXPECT_FALSE(coins->speedUpButtonText->GetGameObject().ActiveSelf()) << "no price";
  EXPECT_TRUE(view._timeLeftText->GetGameObject().ActiveSelf());

  EXPECT_EQ(Sent([&] { TapOn(*coins->speedUpButton->GetComponent<engine::RectTransform>()); }),
            One<&WorkBenchesModule::SpeedUpByCoins>());
  ASSERT_TRUE(view._takeButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view._takeButton->Interactable());
  EXPECT_EQ(Sent([&] { TapOn(*view._takeButton->GetComponent<engine::RectTransform>()); }),
            One<&WorkBenchesModule::TakeCraftResult>());
  EXPECT_GE(SlotOf("plank"), 0);
  EXPECT_FALSE(view._takeButton->GetGameObject().ActiveSelf());
}

// With the advert system up the advert button is live, and a watched advert is one speed-up.
TEST_F(WorkBenchTest, AWatchedAdvertIsOneSpeedUp) {
  const int bench = Register("workbench_1");
  Give("log", 5);
  WorkBenchWindow& window = Open(bench);
  RefineryView& view = *window._refineryView;
  ASSERT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("log")), *view._slots.First); }),
            One<&WorkBenchesModule::SwapFromStorage>());
  auto* ads = dynamic_cast<SpeedUpByAds*>(view._speedUpAbstractButtons.at(1).Get());
  ASSERT_NE(ads, nullptr);
  StepFrames(2);
  ASSERT_TRUE(ads->GetGameObject().ActiveSelf()) << "the recipe may be sped up by an advert";
  LoadAdverts();
  EXPECT_TRUE(ads->CanShowAds());
  EXPECT_TRUE(ads->speedUpButton->Interactable());
  EXPECT_EQ(ads->_adsIcon->GetColor().a, 1.0f);
  adverts.behaviour->Answer("SpeedUp", ads::AdsResult::Finished, 0.2);
  const std::size_t before = game.CommandsRun().size();
  TapOn(*ads->speedUpButton->GetComponent<engine::RectTransform>());
  ASSERT_TRUE(RunUntil([&] { return game.CommandsRun().size() > before; }, 240));
  StepFrames(3);
  EXPECT_EQ(std::vector<int32_t>(game.CommandsRun().begin() + static_cast<std::ptrdiff_t>(before), game.CommandsRun().end()),
            One<&WorkBenchesModule::SpeedUpByAds>());
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_TRUE(Bench(bench).CanGetCraftResult(0) == CanGetCraftResult::Can);
}

// A longer craft shows its coin price with the inline coin.
TEST_F(WorkBenchTest, TheCoinPriceOfALongerCraftShowsWithTheCoinSprite) {
  EXPECT_EQ(SpeedUpByCoins::PriceText(7), "<sprite=\"CAIRN\" name=\"coin\">7");
}

// The dismantling table offers two of its four result slots: the axe dropped in is one swap, the
// slots the recipe fills show their chance, the locked ones their lock; the take button collects
// the unlocked results, one take each, and a result dragged onto a cell is one collect.
TEST_F(WorkBenchTest, TheDismantlingTableShowsChancesAndGivesOnlyItsUnlockedResults) {
  const int table = Register("parsing_table");
  Give("stone_axe", 2);
  ASSERT_TRUE(ShowWindowByKey(world, ParsingWorkBenchData{table}, true, "the test"));
  StepFrames(3);
  auto& window = *dynamic_cast<ParsingWindow*>(Windows().Get<ParsingWorkBenchUI>());
  ParsingView& view = *window._parsingView;
  ASSERT_EQ(view._resultSlots.size(), 4u);
  EXPECT_EQ(view._descriptionText->GetText(), "Put an item in to dismantle it");
  EXPECT_FALSE(view._takeButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._timeLeftText->Enabled());
  const std::vector<bool> locked = {false, false, true, true};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(view._resultSlots[i]->IsLocked(), locked[i]) << i;

  BagView& pockets = *window._inventoryViewRefinery->BagViews().at(0);
  auto cell = [&](int index) -> InventoryElement& {
    return *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(index)));
  };
  ASSERT_EQ(Sent([&] { DragTo(cell(SlotOf("stone_axe")), *view._requirementSlot); }), One<&WorkBenchesModule::SwapFromStorage>());
  ASSERT_NE(Bench(table).RecipeDef(), nullptr);
  for (std::size_t i = 0; i < 4; ++i) {
    const bool fills = view._resultSlots[i]->IsRecipeInProcessToSlot();
    EXPECT_EQ(view._resultSlots[i]->_dropProbabilityText->Enabled(), fills) << i;
    if (fills) {
      const float chance = Bench(table).GetDropToResultSlotProbability(WithIdItemHashName::FromWithIdItemItem(*Bench(table).RecipeDef()),
                                                                        static_cast<int32_t>(i));
      EXPECT_EQ(view._resultSlots[i]->_dropProbabilityText->GetText(), RefineryItemTouchHandler::DropChanceText(chance)) << i;
    }
  }
  EXPECT_EQ(view._descriptionText->GetText(), "");
  SavePicture("dismantling_window");

  // Ten seconds to go: the free speed-up, then the take button in its place.
  auto* coins = dynamic_cast<SpeedUpByCoins*>(view._speedUpAbstractButtons.at(0).Get());
  ASSERT_TRUE(coins->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._takeButton->GetGameObject().ActiveSelf()) << "the take button gives way to the speed-up";
  EXPECT_EQ(Sent([&] { TapOn(*coins->speedUpButton->GetComponent<engine::RectTransform>()); }),
            One<&WorkBenchesModule::SpeedUpByCoins>());
  StepFrames(2);
  int unlockedResults = 0;
  std::vector<std::string> lockedBefore;
  for (int32_t i = 0; i < 4; ++i) {
    if (Bench(table).IsResultSlotLocked(i)) lockedBefore.push_back(Stack(Bench(table).Results().GetAt(i)));
    else if (!Bench(table).Results().GetAt(i).IsEmpty()) ++unlockedResults;
  }
  ASSERT_GE(unlockedResults, 1);
  ASSERT_TRUE(view._takeButton->GetGameObject().ActiveSelf());
  const std::vector<int32_t> takes(static_cast<std::size_t>(unlockedResults), WorkBenchesModuleCmd::CommandId<&WorkBenchesModule::TakeCraftResult>());
  EXPECT_EQ(Sent([&] { TapOn(*view._takeButton->GetComponent<engine::RectTransform>()); }), takes);
  std::vector<std::string> lockedAfter;
  for (int32_t i = 0; i < 4; ++i) {
    if (Bench(table).IsResultSlotLocked(i)) lockedAfter.push_back(Stack(Bench(table).Results().GetAt(i)));
    else EXPECT_TRUE(Bench(table).Results().GetAt(i).IsEmpty()) << i;
  }
  EXPECT_EQ(lockedAfter, lockedBefore) << "nothing is taken from a locked slot";

  // The second axe, dismantled and dragged out of its first result slot onto an empty cell.
  ASSERT_EQ(Sent([&] { DragTo(cell(SlotOf("stone_axe")), *view._requirementSlot); }), One<&WorkBenchesModule::SwapFromStorage>());
  ASSERT_EQ(Sent([&] { TapOn(*coins->speedUpButton->GetComponent<engine::RectTransform>()); }), One<&WorkBenchesModule::SpeedUpByCoins>());
  StepFrames(2);
  RefineryItemTouchHandler* filled = nullptr;
  for (int i = 0; i < 2 && filled == nullptr; ++i) {
    if (!Bench(table).Results().GetAt(i).IsEmpty()) filled = view._resultSlots[static_cast<std::size_t>(i)].Get();
  }
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(Sent([&] { DragTo(*filled, cell(9)); }), One<&WorkBenchesModule::TakeCraftResultToStorageStack>());
  EXPECT_TRUE(Bench(table).Results().GetAt(filled->ResultSlotIndex()).IsEmpty());
}

// When a line is lit, by its mode and its layout, from the modes' table.
TEST(WorkBenchLineTest, ALineIsLitByItsModeItsLayoutAndTheRunningCraft) {
  using Mode = WorkBenchLine::RenderMode;
  struct Case {
    Mode mode;
    bool lineFuel, fuel, all, active, left, right, lit;
  };
  const std::vector<Case> cases = {
      {Mode::OnlyOneSlotActive, false, false, false, true, false, false, true},
      {Mode::OnlyOneSlotActive, false, false, true, true, false, false, false},
      {Mode::OnlyBothSlotActive, false, false, true, true, false, false, true},
      {Mode::OnlyBothSlotActive, false, false, false, true, false, false, false},
      {Mode::LeftSlotCurrect, false, false, false, true, true, false, true},   // no fuel: one slot will do
      {Mode::LeftSlotCurrect, true, true, false, true, true, false, false},    // with fuel: both slots needed
      {Mode::LeftSlotCurrect, true, true, true, true, true, false, true},
      {Mode::LeftSlotCurrect, false, false, true, true, false, true, false},
      {Mode::RightSlotCurrect, false, false, true, true, false, true, true},
      {Mode::RightSlotCurrect, false, false, false, true, false, true, false},
      {Mode::BothSlotCurrect, false, false, true, true, true, true, true},
      {Mode::BothSlotCurrect, false, false, true, true, true, false, false},
      {Mode::Always, true, true, false, true, false, false, true},
      {Mode::Always, true, true, false, false, false, false, false},   // no craft running
      {Mode::Always, true, false, false, true, false, false, false},   // the other layout
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkBenchLine::IsLit(c.mode, c.lineFuel, c.fuel, c.all, c.active, c.left, c.right), c.lit)
        << static_cast<int>(c.mode) << " fuel " << c.lineFuel << c.fuel << " all " << c.all << " active " << c.active
        << " left " << c.left << " right " << c.right;
  }
}

// The shared lines follow the bench: dark while idle; a running craft on the one-slot bench
// without fuel lights the one-slot line and, with the ingredient in the left slot, its line; the
// dismantling glow lights only the result slots the recipe fills.
TEST_F(WorkBenchTest, TheLinesLightForTheRunningCraftAndTheGlowForTheFilledResultSlots) {
  const int bench = Register("workbench_1");
  Give("log", 5);
  WorkBenchWindow& window = Open(bench);
  RefineryView& view = *window._refineryView;
  LinesRendererReferences* lines = WorkBenchLinesRendererController::Shared(world);
  ASSERT_NE(lines, nullptr);
  auto lit = [](const std::vector<engine::Ref<WorkBenchLine>>& group) {
    std::vector<std::string> names;
    for (const engine::Ref<WorkBenchLine>& line : group) {
      if (line->GetGameObject().ActiveSelf()) names.push_back(line->GetGameObject().Name());
    }
    return names;
  };
  EXPECT_TRUE(lit(lines->fuelLines).empty() && lit(lines->leftSlotLines).empty() && lit(lines->rightSlotLines).empty());
  ASSERT_EQ(Sent([&] { DragTo(Cell(window, SlotOf("log")), *view._slots.First); }), One<&WorkBenchesModule::SwapFromStorage>());
  ASSERT_TRUE(Bench(bench).IsRecipeInProgress());
  EXPECT_EQ(lit(lines->leftSlotLines), (std::vector<std::string>{"NoFuelLeftOne", "NoFuelLeftRight"}));
  EXPECT_TRUE(lit(lines->fuelLines).empty()) << "no fuel layout line on a bench without fuel";
  EXPECT_TRUE(view.linesController->renderTo->GetRenderTexture() != nullptr) << "the lines render into the panel's image";
  Windows().Hide<WorkBenchView>();
  StepFrames(2);
  EXPECT_FALSE(lines->GetGameObject().ActiveSelf()) << "shown only with the panel";

  const int table = Register("parsing_table");
  Give("stone_axe", 1);
  ASSERT_TRUE(ShowWindowByKey(world, ParsingWorkBenchData{table}, true, "the test"));
  StepFrames(3);
  auto& parsing = *dynamic_cast<ParsingWindow*>(Windows().Get<ParsingWorkBenchUI>());
  BagView& pockets = *parsing._inventoryViewRefinery->BagViews().at(0);
  auto& axe = *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf("stone_axe"))));
  ASSERT_EQ(Sent([&] { DragTo(axe, *parsing._parsingView->_requirementSlot); }), One<&WorkBenchesModule::SwapFromStorage>());
  LinesGlowRendererReferences* glow = LinesGlowRendererController::Shared(world);
  ASSERT_NE(glow, nullptr);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(glow->Lines()[i]->GetGameObject().ActiveSelf(), parsing._parsingView->_resultSlots[i]->IsRecipeInProcessToSlot()) << i;
  }
}

// The dismantling window's categories: the running dismantling shows its category in the
// description's place; the change button is one command, refused without coins, and with coins
// the old category slides up and out while the new one comes in from 50 below within 0.5 s.
TEST_F(WorkBenchTest, TheDismantlingShowsItsCategoryAndTheCurrentCategoryChangesForCoins) {
  const int table = Register("parsing_table");
  Give("stone_axe", 1);
  ASSERT_TRUE(ShowWindowByKey(world, ParsingWorkBenchData{table}, true, "the test"));
  StepFrames(3);
  auto& window = *dynamic_cast<ParsingWindow*>(Windows().Get<ParsingWorkBenchUI>());
  ParsingView& view = *window._parsingView;
  EXPECT_FALSE(view._currentCategoryInCraft->GetGameObject().ActiveSelf()) << "nothing in process";
  EXPECT_TRUE(view._descriptionText->Enabled());
  BagView& pockets = *window._inventoryViewRefinery->BagViews().at(0);
  auto& axe = *dynamic_cast<InventoryElement*>(pockets.inventoryElementsController->PooledCells().at(static_cast<std::size_t>(SlotOf("stone_axe"))));
  ASSERT_EQ(Sent([&] { DragTo(axe, *view._requirementSlot); }), One<&WorkBenchesModule::SwapFromStorage>());
  const RecipeCategory* inCraft = MemberOf<RecipeCategoriesModuleCmd>(Cmd())->GetRecipeCategory(Bench(table).RecipeInProcess());
  ASSERT_NE(inCraft, nullptr);
  EXPECT_TRUE(view._currentCategoryInCraft->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view._descriptionText->Enabled());

  CurrentRecipeCategoryPanel& current = *view._currentCategoryPanel;
  const int32_t changeId = RecipeCategoriesModuleCmd::CommandId<&RecipeCategoriesModule::TryChangeCategory>();
  // The logic's tick rolls the first current category, as the game's tick controller has it.
  auto& ticks = MemberOf<TickModulesAggregatorCmd>(Cmd());
  const List<int32_t> due = ticks.NeedTick([](TickMode) { return true; }, [] { return true; });
  ticks.Tick(due);
  StepFrames(2);
  const RecipeCategory* before = MemberOf<RecipeCategoriesModuleCmd>(Cmd())->GetCurrentCategoryDef();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(current._changeCategoryPriceText->GetText(), std::to_string(before->ChangePrice));
  const int64_t money = MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount();
  if (money > 0) MemberOf<MoneyModuleCmd>(Cmd()).SpendMoney(static_cast<uint32_t>(money));
  EXPECT_EQ(Sent([&] { TapOn(*current._changeCategoryBtn->GetComponent<engine::RectTransform>()); }), std::vector<int32_t>{changeId});
  EXPECT_EQ(MemberOf<RecipeCategoriesModuleCmd>(Cmd())->GetCurrentCategoryDef(), before) << "refused without coins";

  MemberOf<MoneyModuleCmd>(Cmd()).AddMoney(before->ChangePrice);
  EXPECT_EQ(Sent([&] { TapOn(*current._changeCategoryBtn->GetComponent<engine::RectTransform>()); }), std::vector<int32_t>{changeId});
  EXPECT_EQ(MemberOf<MoneyModuleCmd>(Cmd())->GetMoneyAmount(), 0) << "the change price was paid";
  EXPECT_LT(current._currentData->GetComponent<engine::RectTransform>()->GetAnchoredPosition().y, 0.0f) << "the new category comes from below";
  RunFor(0.6f);
  EXPECT_EQ(current._currentData->GetComponent<engine::RectTransform>()->GetAnchoredPosition().y, 0.0f);
  EXPECT_EQ(current._currentData->GetAlpha(), 1.0f);
  EXPECT_EQ(current._copyData->GetComponent<engine::RectTransform>()->GetAnchoredPosition().y, CurrentRecipeCategoryPanel::kSlide);
  EXPECT_EQ(current._copyData->GetAlpha(), 0.0f);
}

// The current category's list button opens every category, one line each in the definitions'
// order, the boosted mark on the current one only; the close button and the blocker close it,
// and a second opening lists the same lines again.
TEST_F(WorkBenchTest, TheCategoryListShowsEveryCategoryWithTheBoostedMarkOnTheCurrentOne) {
  const int table = Register("parsing_table");
  auto& ticks = MemberOf<TickModulesAggregatorCmd>(Cmd());
  ticks.Tick(ticks.NeedTick([](TickMode) { return true; }, [] { return true; }));
  ASSERT_TRUE(ShowWindowByKey(world, ParsingWorkBenchData{table}, true, "the test"));
  StepFrames(3);
  auto& window = *dynamic_cast<ParsingWindow*>(Windows().Get<ParsingWorkBenchUI>());
  CurrentRecipeCategoryPanel& panel = *window._parsingView->_currentCategoryPanel;
  const RecipeCategory* current = MemberOf<RecipeCategoriesModuleCmd>(Cmd())->GetCurrentCategoryDef();
  ASSERT_NE(current, nullptr);

  for (const bool byBlocker : {false, true}) {
    TapOn(*panel._openCategoriesUiBtn->GetComponent<engine::RectTransform>());
    RunFor(0.5f);
    ASSERT_TRUE(Windows().IsActive<RecipeCategoriesPopUp>());
    auto* popUp = Windows().Get<RecipeCategoriesPopUp>();
    const std::vector<engine::Ref<RecipeCategoryElement>>& lines = popUp->Lines();
    ASSERT_EQ(lines.size(), 2u) << "the bundled game has two categories";
    const std::vector<std::string> names = {lines[0]->_categoryName->GetText(), lines[1]->_categoryName->GetText()};
    EXPECT_EQ(names, (std::vector<std::string>{"Tools", "Armour"}));
    int boosted = 0;
    for (const auto& line : lines) {
      EXPECT_TRUE(line->GetGameObject().ActiveSelf());
      EXPECT_EQ(line->_categoryLvlText->GetText(), "1");
      if (line->_boostedText->GetGameObject().ActiveSelf()) ++boosted;
    }
    EXPECT_EQ(boosted, 1);
    const std::size_t currentIndex = current->Id == "tools_category" ? 0 : 1;
    EXPECT_TRUE(lines[currentIndex]->_boostedIcon->GetGameObject().ActiveSelf());
    if (!byBlocker) SavePicture("recipe_categories_pop_up");

    engine::RectTransform& closer = byBlocker ? *popUp->_modalBlockerBtn->GetComponent<engine::RectTransform>()
                                              : *popUp->_closeBtn->GetComponent<engine::RectTransform>();
    // The blocker is tapped beside the panel, where nothing covers it.
    if (byBlocker) Tap({40, 40});
    else TapOn(closer);
    RunFor(0.5f);
    EXPECT_FALSE(Windows().IsActive<RecipeCategoriesPopUp>()) << (byBlocker ? "the blocker" : "the close button");
  }
  EXPECT_TRUE(game.CoresAgree());
}

// An unknown bench opens nothing and says so.
TEST_F(WorkBenchTest, AnUnknownBenchOpensNoWindow) {
  auto* view = WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "the test");
  ASSERT_NE(view, nullptr);
  view->ShowFor(4242);
  StepFrames(2);
  EXPECT_FALSE(Windows().IsActive<WorkBenchView>());
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("4242"), std::string::npos);
}

}  // namespace
}  // namespace cairn::ui
