// The recipe book, the recipe categories, crafting in hand and the broken factories.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/random/argument_errors.h"
#include "core/random/shared_logic_random.h"
#include "crafting_core.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/commerce/money_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "tests/logic/items/items_core.h"

namespace cairn::crafting_test {
namespace {

// Builds a new crafting core for each case, acts on it by named commands, direct module calls or
// pushed events, and then reads storages, money, log and module state. A refusal often shows only
// as a log line or an unchanged balance, because the command that met it can still report success.
// Products and ingredients go through storage 0. A repair runs from a broken bench to its item
// trade, and completing that trade raises the recovery event.
constexpr std::string_view kCategories = "CommonModules.RecipeCategoriesModule";
constexpr std::string_view kInHand = "CommonModules.InHandCraftModule";

// Returns a reference into the live state: tests read it after commands and also write to it to
// set up a case.
RecipeCategoriesModuleState& CategoriesState(ItemsCore& c) {
  return static_cast<RecipeCategoriesModuleState&>(c.Get<RecipeCategoriesModule>()->ModuleState());
}

// Searches every line logged since the core was built, so a text already logged by an earlier step
// would satisfy a later check too.
bool LogHas(const ItemsCore& c, const std::string& text) {
  return std::any_of(c.Log->begin(), c.Log->end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(RecipesModule, ANewGameKnowsTheRecipesThatNeedNoRecipeItem) {
  ItemsCore c = CraftingCore();
  auto& recipes = *c.Get<RecipesModule>();
  EXPECT_TRUE(recipes.IsRecipeOpened("rope_craft"));
  EXPECT_TRUE(recipes.IsRecipeOpened("plank_recipe"));
  EXPECT_FALSE(recipes.IsRecipeOpened("secret_craft")) << "needs a recipe item";
  EXPECT_FALSE(recipes.IsRecipeOpened("shell_rope")) << "experimental";
  EXPECT_TRUE(recipes.IsRecipeOpened("parse_sword")) << "by the definitions pass of the new game";
  // A parsing recipe is listed on every parsing table, after the table's own recipes.
  const auto onTable = recipes.GetAllRecipesFor(WithIdItemHashName("table"));
  ASSERT_EQ(onTable.size(), 1u);
  EXPECT_EQ(onTable[0]->Id, "parse_sword");
  // plank_recipe and rope_recipe. The parsing recipe isn't among them, since bench_1 is no parsing
  // table.
  EXPECT_EQ(recipes.GetAllRecipesFor(WithIdItemHashName("bench_1")).size(), 2u);

  // Reading a recipe item learns it once; a known one stays in the slot.
  c.Storages().Add(0, "secret_craft", 2, 0, 1.0f);
  // The two copies lie in slots 0 and 1. This call uses up the first, so the call on slot 1 meets
  // a known recipe and must leave its copy there, and the last call finds slot 0 empty.
  recipes.OpenRecipe(0, 0);
  EXPECT_TRUE(recipes.IsRecipeOpened("secret_craft"));
  EXPECT_EQ(c.Storages().Count(0, "secret_craft"), 1);
  recipes.OpenRecipe(0, 1);
  EXPECT_EQ(c.Storages().Count(0, "secret_craft"), 1);
  EXPECT_TRUE(LogHas(c, "try to open already opened reciepe"));
  recipes.OpenRecipe(0, 0);
  EXPECT_TRUE(LogHas(c, "the slot holds no recipe to learn")) << "the slot is empty now";

  EXPECT_FALSE(recipes.IsRecipeWatched("rope_craft"));
  ASSERT_EQ(c.Run("CommonModules.RecipesModule", "MarkAsWatched", std::string("rope_craft")).ResultCode,
            CommandResultCode::Success);
  EXPECT_TRUE(recipes.IsRecipeWatched("rope_craft"));
}

TEST(RecipeCategories, ACategoryNeverFollowsItselfAndEachIsCurrentOncePerRotation) {
  CraftingDocSpec spec;
  const std::string map = R"({"1":[0,1,1,1,1]})";
  spec.Categories = {testsupport::CategoryRecord("a", "[\"sword\"]", 3600, 10, 2, 1, map),
                     testsupport::CategoryRecord("b", "[]", 3600, 10, 2, 1, map),
                     testsupport::CategoryRecord("c", "[]", 3600, 10, 2, 1, map)};
  ItemsCore c = CraftingCore(spec);
  ASSERT_EQ(c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  // Read after the session start, which leaves a category current, so the first entry is a real
  // category and not the empty id.
  std::vector<int32_t> order{CategoriesState(c).CurrentCategory.Value};
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(c.Run(kCategories, "TryChangeCategory").ResultCode, CommandResultCode::Success);
    order.push_back(CategoriesState(c).CurrentCategory.Value);
  }
  for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << i;
  // With three categories, three different ids in the first three entries mean that each was
  // current once. The loop above covers the other rule, that no entry equals the one before it.
  EXPECT_EQ(std::set<int32_t>(order.begin(), order.begin() + 3).size(), 3u) << "the first rotation";
  // The game starts with 150 and each of the eight changes costs the record's 10, which leaves 70.
  EXPECT_EQ(c.Get<MoneyModule>()->GetMoneyAmount(), 150 - 8 * 10);
}

TEST(RecipeCategories, WithFewerThanTwoCategoriesNothingIsRolledOrPaidFor) {
  const std::string map = R"({"1":[0,1,1,1,1]})";
  {
    CraftingDocSpec none;
    none.Categories = {};
    ItemsCore c = CraftingCore(none);
    auto& categories = *c.Get<RecipeCategoriesModule>();
    auto& random = *c.Core->GetRequiredService<SharedLogicRandom>();
    random.ResetBySeed(7);
    categories.RollCategory(false);
    // A second generator with the same seed replays what the roll should consume: one float from
    // an empty range. If the roll returned early without drawing, the next values would differ,
    // and so would every later result taken from the core's generator.
    SharedLogicRandom expected;
    expected.ResetBySeed(7);
    (void)expected.NextFloat(0.0f, 0.0f);
    EXPECT_EQ(random.Next(), expected.Next()) << "the roll still takes its one draw";
    EXPECT_EQ(CategoriesState(c).CurrentCategory, WithIdItemHashName());
    EXPECT_TRUE(LogHas(c, "no recipe category can be rolled"));
    EXPECT_FALSE(categories.NeedTick()) << "nothing to roll, so no tick every second";

    // Success here says only that the command ran. The refusal shows in the log line and in the
    // untouched 150.
    ASSERT_EQ(c.Run(kCategories, "TryChangeCategory").ResultCode, CommandResultCode::Success);
    EXPECT_TRUE(LogHas(c, "needs a current category"));
    EXPECT_EQ(c.Get<MoneyModule>()->GetMoneyAmount(), 150);
  }
  CraftingDocSpec one;
  one.Categories = {testsupport::CategoryRecord("only", "[\"sword\"]", 3600, 10, 2, 1, map)};
  ItemsCore c = CraftingCore(one);
  ASSERT_EQ(c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  // A single category can still become the first one, because nothing was current before it. It is
  // only barred from following itself, which is why the change below has nothing to roll.
  EXPECT_EQ(CategoriesState(c).CurrentCategory, WithIdItemHashName("only"));
  ASSERT_EQ(c.Run(kCategories, "TryChangeCategory").ResultCode, CommandResultCode::Success);
  EXPECT_EQ(CategoriesState(c).CurrentCategory, WithIdItemHashName("only")) << "kept: no other could follow";
  EXPECT_EQ(c.Get<MoneyModule>()->GetMoneyAmount(), 150) << "nothing paid for nothing";
}

TEST(RecipeCategories, ParsingEarnsBoostedExperienceBeforeTheBoostEndsAndNoneFromLevelFifty) {
  struct Case {
    std::string Name;
    int64_t BoostEnd;
    float ExpBefore;
    float Gain;
  };
  // A fixed time for the craft event, so a case can place the end of the boost after it (now +
  // 3'600'000) or long before it (1).
  const int64_t now = 1'000'000'000;
  for (const Case& k : {Case{"boosted", now + 3'600'000, 0, 8}, Case{"boost over", 1, 0, 4},
                        Case{"level 50", now + 3'600'000, 50, 0}}) {
    SCOPED_TRACE(k.Name);
    CraftingDocSpec spec;
    std::string map = "{";
    // Each level's list begins with level - 1: 0 for level 1, 49 for level 50. The last case
    // starts with 50 experience, past the highest of these, so it stands at level 50 and gains
    // nothing.
    for (int level = 1; level <= 50; ++level)
      map += std::string(level == 1 ? "" : ",") + "\"" + std::to_string(level) + "\":[" + std::to_string(level - 1) +
             ",1,1,1,1]";
    spec.Categories = {testsupport::CategoryRecord("blades", "[\"sword\"]", 3600, 20, 2, 1, map + "}"),
                       testsupport::CategoryRecord("armour", "[\"helm\"]", 3600, 20, 2, 1, R"({"1":[0]})")};
    ItemsCore c = CraftingCore(spec);
    // Built from the same spec only to get the recipe for the event. The event carries a raw
    // pointer, so these definitions must live until the push is done.
    const auto defs = CraftingDefs(spec);
    auto& categories = *c.Get<RecipeCategoriesModule>();
    // Writing into the state replaces playing up to a boost or a level. The entry is there
    // already, without a session start.
    RecipeCategoryState& blades = CategoriesState(c).CategoryStates.At(WithIdItemHashName("blades"));
    blades.EndTimeStamp = k.BoostEnd;
    blades.AccumulatedExp = k.ExpBefore;
    const auto* recipe = defs->Get<ParsingRecipe>("parse_sword");
    // Pushed by hand, so no sword, bench or waiting is needed. The plain gain is 4 and a running
    // boost doubles it to 8.
    c.Events().PushEvent(WorkBenchesModule::CraftCompleteEvent{"table", recipe, 1, now, 100, nullptr});
    EXPECT_FLOAT_EQ(categories.GetCategoryExp(WithIdItemHashName("blades")), k.ExpBefore + k.Gain);
  }
}

TEST(InHandCraft, RefusalsChangeNothingAndACraftAddsEveryProduct) {
  ItemsCore c = CraftingCore();
  struct Case {
    std::string Recipe;
    std::string Warning;
  };
  // Each recipe fails at a different check. plank_recipe exists but belongs to benches, so
  // crafting in hand doesn't know it; secret_craft is an in-hand recipe not yet learned;
  // rope_craft is known, but its 3 fiber are missing.
  for (const Case& k : {Case{"plank_recipe", "Try to start inHandCraft with unExisted recipe"},
                        Case{"secret_craft", "Try to start inHandCraft with unOpened recipe"},
                        Case{"rope_craft", "Try to start inHandCraft without needed count of sources"}}) {
    EXPECT_FALSE((c.Run<bool>(kInHand, "Craft", k.Recipe).Result)) << k.Recipe;
    EXPECT_TRUE(LogHas(c, k.Warning)) << k.Recipe;
  }
  c.Storages().Add(0, "fiber", 4, 0, 1.0f);
  EXPECT_TRUE((c.Run<bool>(kInHand, "Craft", std::string("rope_craft")).Result));
  // The recipe takes 3 of the 4 fiber, so the one left shows that the cost was paid exactly once.
  EXPECT_EQ(c.Storages().Count(0, "fiber"), 1);
  EXPECT_EQ(c.Storages().Count(0, "rope"), 1);
  c.Storages().Add(0, "stone", 1, 0, 1.0f);
  EXPECT_TRUE((c.Run<bool>(kInHand, "Craft", std::string("shell_and_flint")).Result));
  EXPECT_EQ(c.Storages().Count(0, "shell"), 1);
  EXPECT_EQ(c.Storages().Count(0, "flint"), 1);
  // Two entries for two crafts: the three refused ones above granted nothing, not even a 0.
  EXPECT_EQ(c.Get<ExperienceLog>()->Gains, (std::vector<int32_t>{2, 0})) << "a craft of 0 exp still grants it";

  // One product that does not fit refuses the whole craft before anything is spent.
  c.Storages().Add(0, "stone", 1, 0, 1.0f);
  c.Storages().Add(0, "shell", 6, 0, 1.0f);
  // The earlier craft left 1 flint, so 9 more fill its stack of 10. Once sand has taken the free
  // stacks, the next flint has nowhere to go.
  c.Storages().Add(0, "flint", 9, 0, 1.0f);
  while (c.Storages().GetFreeStacksCount(0) > 0) c.Storages().Add(0, "sand", 1000, 0, 1.0f);
  const int32_t stone = c.Storages().Count(0, "stone");
  // Spending the stone could free its slot for the flint. The refusal shows that space is judged
  // with the stone still in place.
  EXPECT_FALSE((c.Run<bool>(kInHand, "Craft", std::string("shell_and_flint")).Result));
  EXPECT_TRUE(LogHas(c, "Try to start inHandCraft without free space in inventory"));
  EXPECT_EQ(c.Storages().Count(0, "stone"), stone);
}

TEST(BrokenFactories, ARepairCompletesOnlyThroughItsOwnTrade) {
  ItemsCore c = CraftingCore();
  auto& broken = *c.Get<BrokenFactoriesModule>();
  auto& trades = *c.Get<ItemsTradeModule>();
  std::vector<int32_t> recovered;
  // Collects the bench ids of the recovery events. It is bound by its address and writes through a
  // pointer to the vector, so both must outlive the events raised below.
  struct Listener {
    std::vector<int32_t>* Out;
    const Lifetime& GetLifetime() const { return lifetime; }
    void On(const FactoryRecoveryEvent& e) { Out->push_back(e.FabriqueID); }
    Lifetime lifetime;
  } listener{&recovered, {}};
  c.Events().SubscribeTo(BindEventHandler<&Listener::On>(&listener));

  const int32_t bench = c.Get<WorkBenchesModule>()->RegisterWorkBench("forge");
  const int32_t trade = broken.RegisterBrokenFabrique(bench, "forge");
  // A bench can have one repair contract at a time; a second registration throws instead of
  // replacing the trade.
  EXPECT_THROW(broken.RegisterBrokenFabrique(bench, "forge"), ArgumentOutOfRangeError);
  EXPECT_TRUE(broken.IsFabriqueBroken(bench));
  EXPECT_TRUE(broken.IsBrokenFactoryTradeEmpty(bench));
  // The way back from a trade to its bench, needed because a completed trade is known by its trade
  // id.
  EXPECT_EQ(broken.GetFabriqueIdByTradeId(trade), bench);
  EXPECT_EQ(broken.GetBuildDef("forge")->Id, "forge_repair");

  // Another trade's completion changes nothing.
  const int32_t other = trades.RegisterTrade("repair_drop");
  c.Storages().Add(0, "stone", 5, 0, 1.0f);
  trades.AddItemsFromStorage(other, 0, 0);
  ASSERT_TRUE(trades.CompleteTrade(other));
  EXPECT_TRUE(recovered.empty());
  EXPECT_TRUE(broken.IsFabriqueBroken(bench));

  c.Storages().Add(0, "stone", 4, 0, 1.0f);
  // The first trade took its stone from slot 0, so where stone lies now depends on what was left:
  // slot 0 if it still holds something, slot 1 otherwise.
  const int32_t slot = c.Storages().GetAt(0, 0).IsEmpty() ? 1 : 0;
  trades.AddItemsFromStorage(trade, 0, slot);
  EXPECT_FALSE(broken.IsBrokenFactoryTradeEmpty(bench));
  // The refusal throws nothing and leaves the stone in the trade, which is why CompleteTrade can
  // succeed straight afterwards.
  trades.UnRegisterTrade(trade);
  EXPECT_TRUE(broken.IsFabriqueBroken(bench)) << "only its owner removes a contract's trade";
  ASSERT_TRUE(trades.CompleteTrade(trade));
  // Exactly one entry, so neither the other trade nor the refused removal counted as a repair.
  EXPECT_EQ(recovered, std::vector<int32_t>{bench});
  EXPECT_FALSE(broken.IsFabriqueBroken(bench));
  // The bench's past is remembered: this stays true after the repair, while IsFabriqueBroken has
  // turned false.
  EXPECT_TRUE(broken.WasFabriqueBroken(bench));
  EXPECT_TRUE(broken.IsBrokenFactoryTradeEmpty(bench)) << "the trade is gone";
}

}  // namespace
}  // namespace cairn::crafting_test
