// Work bench production: catching up with finished crafts, fuel, result slots, locked parsing
// slots, cancellation, taking results, bench ids and swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "crafting_core.h"
#include "logic/items/abilities_test_defs.h"  // the items tests' ability records, in tests/
#include "logic/items/item_properties.h"
#include "logic/crafting/recipes_module.h"
#include "logic/crafting/work_benches_module.h"
#include "logic/survival/driver_modules.h"

namespace cairn::crafting_test::work_benches {
namespace {

constexpr std::string_view kBenches = "CommonModules.WorkBenchesModule";

// What the benches announce: finished crafts with their completion times, starts, openings.
struct BenchEvents {
  // All three handlers are bound to this object's address and share one lifetime, so the object
  // must stay in place and be destroyed before the core.
  explicit BenchEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&BenchEvents::OnComplete>(this));
    events.SubscribeTo(BindEventHandler<&BenchEvents::OnStart>(this));
    events.SubscribeTo(BindEventHandler<&BenchEvents::OnOpen>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  // Keeps the completion time carried by the event, not the time it was heard. During a catch-up
  // the two differ by as much as the whole gap since the last update.
  void OnComplete(const WorkBenchesModule::CraftCompleteEvent& e) { Completed.push_back(e.CompleteCraftTime); }
  void OnStart(const WorkBenchesModule::CraftStartEvent& e) { Started.push_back(e.Recipe->Id); }
  void OnOpen(const OnRecipeOpenEvent& e) { Opened.push_back(e.Id + (e.IsExperiment ? " experiment" : "")); }

  std::vector<int64_t> Completed;
  std::vector<std::string> Started;
  std::vector<std::string> Opened;
  Lifetime lifetime_;
};

WorkBenchesModuleState& BenchState(ItemsCore& c) {
  return static_cast<WorkBenchesModuleState&>(c.Get<WorkBenchesModule>()->ModuleState());
}
const WorkBenchState& Bench(ItemsCore& c, int32_t id) { return BenchState(c).BenchStates.At(id); }

// A command of the benches; reads after it see its time as now.
template <class R = TVoid, class... A>
CommandResult<R> Do(ItemsCore& c, std::string_view method, const A&... args) {
  // 1000 ms is the step by which Run advances the clock, so the timer matches the time of the
  // command. The max keeps it from going backwards after At has set it.
  c.Timer->Now = std::max(c.Timer->Now, c.time + 1000);
  return c.Run<R>(kBenches, method, args...);
}

int32_t Register(ItemsCore& c, const std::string& factory) {
  const auto r = Do<int32_t>(c, "RegisterWorkBench", factory);
  // EXPECT, since the fatal ASSERT macros can only be used in functions that return void.
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  return r.Result;
}

// The next command runs at the time, and reads between commands see it as now.
void At(ItemsCore& c, int64_t at) {
  // Set back by the 1000 ms that Run adds, so that the command lands exactly on the requested
  // time.
  c.time = at - 1000;
  c.Timer->Now = at;
}

// Puts units of an item from the inventory's first slot into a bench slot; the command runs at
// the given time.
void Put(ItemsCore& c, int32_t bench, int32_t slot, const std::string& item, int32_t count, int64_t at) {
  // Clears what an earlier swap returned from the bench or what the bench refused; otherwise the
  // swap below could carry the wrong item.
  c.Storages().RemoveAt(0, 0, true);
  ASSERT_EQ(c.Storages().Add(0, item, count, 0, 1.0f), count);
  At(c, at);
  // Success means only that the command ran. A bench slot that refuses the item gives the same
  // code, so tests that care look into the slot.
  ASSERT_EQ(Do(c, "SwapFromStorage", 0, 0, bench, slot).ResultCode, CommandResultCode::Success);
}

// The tick command of the benches at a time.
void TickAt(ItemsCore& c, int64_t at) {
  // The Tick command takes positions in the aggregator's list, not names, so the position is
  // looked up at each call. If the module is not listed, the index stays -1 and the assert returns
  // before any command runs.
  const auto& tickables = c.Get<TickModulesAggregator>()->Tickables();
  int32_t index = -1;
  for (size_t i = 0; i < tickables.size(); ++i)
    if (tickables[i].TypeName == "CommonModules.WorkBenchesModule") index = static_cast<int32_t>(i);
  ASSERT_GE(index, 0);
  At(c, at);
  ASSERT_EQ(c.Run("CommonModules.TickModulesAggregator", "Tick", List<int32_t>{index}).ResultCode,
            CommandResultCode::Success);
}

const int64_t T0 = 1'800'000'000'000;

TEST(WorkBenchProduction, AnUpdateCatchesUpWithEveryCraftStampedAtItsOwnCompletion) {
  ItemsCore c = CraftingCore();
  BenchEvents heard(c.Events());
  const int32_t bench = Register(c, "bench_1");
  // Ten wood is enough for two crafts of 60 s, so the update at +150 s has both to complete and 30
  // s with nothing to do.
  Put(c, bench, 0, "wood", 10, T0);
  ASSERT_EQ(heard.Started, std::vector<std::string>{"plank_recipe"});
  // A craft that simply runs asks for no tick, since a later update can work out its completion
  // from the stored times.
  EXPECT_FALSE(c.Get<WorkBenchesModule>()->NeedTick());
  TickAt(c, T0 + 150'000);
  EXPECT_EQ(heard.Completed, (std::vector<int64_t>{T0 + 60'000, T0 + 120'000}));
  EXPECT_EQ(Bench(c, bench).CraftResult.Count("plank"), 2);
  EXPECT_TRUE(Bench(c, bench).Inventory.GetAt(0).IsEmpty());
  EXPECT_EQ(Bench(c, bench).RecipeInProcess, WithIdItemHashName()) << "no third craft: the wood is gone";
  // Experience is granted for each completed craft, so one catch-up over two crafts logs two gains
  // of 3, not one of 6.
  EXPECT_EQ(c.Get<ExperienceLog>()->Gains, (std::vector<int32_t>{3, 3}));
}

TEST(WorkBenchProduction, FuelRunningOutStopsContinuesOrCancelsTheCraft) {
  // Coal burns 100 s and is lit when the first 60 s craft starts, so the second craft runs out
  // of fuel at +100 s.
  struct Case {
    std::string Name;
    int32_t Coal;
    int64_t UpdateAt;
    std::vector<int64_t> Completed;
    bool Stopped;
    int64_t Left;  // of the craft in process, else the full time of the one the ingredients form
  };
  // Four stone make two crafts, due at +60 s and +120 s. With one coal the fuel ends at +100 s, 20
  // s before the second is done. An update at +110 s still finds that craft unfinished and stops
  // it with 20 s left; an update at +150 s finds its end already past and cancels it. So the time
  // of the update alone decides between the last two cases.
  const std::vector<Case> cases = {
      {"a second unit is lit when the first runs out", 2, 150'000, {T0 + 60'000, T0 + 120'000}, false, 0},
      {"without fuel the bench stops with the time still to go", 1, 110'000, {T0 + 60'000}, true, 20'000},
      {"a craft whose time ran out after its fuel did is lost", 1, 150'000, {T0 + 60'000}, false, 60'000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    ItemsCore c = CraftingCore();
    BenchEvents heard(c.Events());
    const int32_t oven = Register(c, "oven");
    Put(c, oven, 2, "coal", k.Coal, T0 - 5'000);
    Put(c, oven, 0, "stone", 4, T0);
    // The coal was put in at T0 - 5 s but burns from T0: fuel is lit by the start of a craft, not
    // by its arrival in the slot.
    EXPECT_EQ(Bench(c, oven).EndFuelTime, T0 + 100'000);
    TickAt(c, T0 + k.UpdateAt);
    EXPECT_EQ(heard.Completed, k.Completed);
    EXPECT_EQ(Bench(c, oven).IsStopped, k.Stopped);
    // The last case expects the full 60'000 because nothing is in process there, and the two stone
    // that remain still form the recipe.
    EXPECT_EQ(c.Get<WorkBenchesModule>()->GetInfo(oven)->GetTimeToEnd(), k.Left);
    if (k.Coal == 2) {
      EXPECT_EQ(Bench(c, oven).EndFuelTime, T0 + 200'000) << "lit at exactly +100 s";
    }
    if (!k.Stopped && k.Coal == 1) {
      EXPECT_EQ(Bench(c, oven).RecipeInProcess, WithIdItemHashName());
      // Ingredients are used up when a craft completes, so only the first craft's two stone are
      // gone and the cancelled one costs none.
      EXPECT_EQ(Bench(c, oven).Inventory.Count("stone"), 2) << "its stone stays";
    }
  }
}

TEST(WorkBenchProduction, AStoppedBenchResumesFromTheMomentFuelArrives) {
  ItemsCore c = CraftingCore();
  BenchEvents heard(c.Events());
  const int32_t oven = Register(c, "oven");
  Put(c, oven, 2, "coal", 1, T0 - 5'000);
  Put(c, oven, 0, "stone", 4, T0);
  TickAt(c, T0 + 110'000);
  ASSERT_TRUE(Bench(c, oven).IsStopped);
  // Compare the running bench in the catch-up test, which asks for no tick.
  EXPECT_TRUE(c.Get<WorkBenchesModule>()->NeedTick()) << "a stopped bench asks until fuel arrives";
  Put(c, oven, 2, "coal", 1, T0 + 130'000);
  EXPECT_FALSE(Bench(c, oven).IsStopped);
  // The start moves to the arrival of the fuel, so the 20 s without any do not count as progress.
  // With 20 s still to go from +130 s, the craft completes at +150 s, as checked below.
  EXPECT_EQ(Bench(c, oven).StartTime, T0 + 130'000);
  TickAt(c, T0 + 150'000);
  EXPECT_EQ(heard.Completed, (std::vector<int64_t>{T0 + 60'000, T0 + 150'000}));
}

TEST(WorkBenchProduction, RecipesAreRecognisedInEitherSlotOrderAndOnlyWhileTheResultFits) {
  ItemsCore c = CraftingCore();
  BenchEvents heard(c.Events());
  auto& benches = *c.Get<WorkBenchesModule>();
  const int32_t bench = Register(c, "bench_1");
  Put(c, bench, 0, "fiber", 2, T0);
  Put(c, bench, 1, "stone", 1, T0 + 1'000);
  EXPECT_EQ(heard.Started, std::vector<std::string>{"rope_recipe"}) << "b in slot 0 and a in slot 1 still match";

  // A full single result slot: nothing is recognised and the craft in process is cancelled.
  const int32_t planks = Register(c, "bench_2");
  Put(c, planks, 0, "wood", 5, T0 + 2'000);
  ASSERT_NE(Bench(c, planks).RecipeInProcess, WithIdItemHashName());
  // Fills the result slot directly, without a command, so the bench reacts only at the next
  // update.
  benches.AddToResult(planks, "plank", 20);
  EXPECT_EQ(benches.GetInfo(planks)->GetRecipeFromItemsAndWorkBench(), nullptr);
  // The tick comes one second into a craft of 60 s, so an empty RecipeInProcess afterwards can
  // only mean cancellation, not completion.
  TickAt(c, T0 + 3'000);
  EXPECT_EQ(Bench(c, planks).RecipeInProcess, WithIdItemHashName());
}

TEST(WorkBenchProduction, ProgressIsLostWhenTheIngredientsAreTaken) {
  ItemsCore c = CraftingCore();
  const int32_t bench = Register(c, "bench_1");
  Put(c, bench, 0, "wood", 5, T0);
  At(c, T0 + 30'000);
  // The ingredients stay in the bench slot while the craft runs, so the player can take them back;
  // doing so cancels the craft.
  ASSERT_EQ(Do(c, "SwapToStorage", 0, 5, bench, 0).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(Bench(c, bench).RecipeInProcess, WithIdItemHashName());
  At(c, T0 + 40'000);
  ASSERT_EQ(Do(c, "SwapFromStorage", 0, 5, bench, 0).ResultCode, CommandResultCode::Success);
  // 30 s had passed before the wood was taken, yet the full 60 s are due again: no progress is
  // stored with the bench or the items.
  EXPECT_EQ(c.Get<WorkBenchesModule>()->GetInfo(bench)->TimeToEnd(), 60'000) << "the craft starts over";
}

TEST(WorkBenchProduction, ResultsInLockedParsingSlotsAreDestroyedWhenTheNextParsingNeedsTheRoom) {
  ItemsCore c = CraftingCore();
  auto& benches = *c.Get<WorkBenchesModule>();
  const int32_t table = Register(c, "table");
  ASSERT_EQ(Bench(c, table).CraftResult.GetMaxCapacity(), 4);
  // Another item than the flint that the third, locked slot gets.
  BenchState(c).BenchStates.At(table).CraftResult.SetAt(2, "shell", 1, 0, 0);
  // Starting the parsing is what clears the room. The shell differs from the flint due in that
  // slot, and a locked slot cannot be emptied by the player, so without this the table would stay
  // blocked.
  Put(c, table, 0, "sword", 1, T0);
  EXPECT_TRUE(Bench(c, table).CraftResult.GetAt(2).IsEmpty()) << "the shell is gone";
  EXPECT_NE(Bench(c, table).RecipeInProcess, WithIdItemHashName());
  TickAt(c, T0 + 30'000);
  const GameItemStorage& results = Bench(c, table).CraftResult;
  EXPECT_EQ(results.GetAt(0).ItemId(), std::optional<std::string_view>("wood"));
  // Results are placed by product, not by pull position: stone is third in the pull and lands in
  // slot 1, flint is fourth and lands in slot 2.
  EXPECT_EQ(results.GetAt(1).ItemId(), std::optional<std::string_view>("stone")) << "the empty pull entry makes no slot";
  EXPECT_EQ(results.GetAt(1).Count, 2);
  EXPECT_EQ(results.GetAt(2).ItemId(), std::optional<std::string_view>("flint"));
  EXPECT_TRUE(benches.GetInfo(table)->IsResultSlotLocked(2));
  At(c, T0 + 40'000);
  // The refusal is the command's result value, not an error code.
  EXPECT_FALSE((Do<bool>(c, "TakeCraftResult", table, 0, 2).Result)) << "a locked slot is not emptied";
  EXPECT_TRUE((Do<bool>(c, "TakeCraftResult", table, 0, 1).Result));
  EXPECT_EQ(c.Storages().Count(0, "stone"), 2);
}

// The crafting document whose sword parses into a blade, a unit weapon that rolls abilities.
std::shared_ptr<Definitions> BladeParsingDefs() {
  using items_test::Quoted;
  std::string doc = CraftingDocument();
  const std::string pull = R"([{"wood":{"1":50,"3":50}},{},{"stone":{"2":100}},{"flint":{"1":100}}])";
  // The text in pull must match the document character for character. If the record changes, find
  // returns npos and replace throws std::out_of_range, so the tests cannot go on with the old pull
  // unnoticed.
  doc.replace(doc.find(pull), pull.size(), R"([{"blade":{"1":100}}])");
  // Removes the closing bracket of the JSON array so that the weapon and ability collections can
  // be appended before it is added back.
  doc.pop_back();
  doc += ",{\"TypeName\":\"CommonModules.Weapon\",\"Data\":[" +
         items_test::GradedWeapon("blade", 3, "OnehandedSword", 2, 5, "rare", "{\"keen\":1,\"thirst\":1}") + "]}," +
         items_test::AbilityCollections(items_test::AllAbilities(),
                                        "{\"rarityId\":" + Quoted("rare") + ",\"abilitiesCount\":2}") +
         "]";
  return std::make_shared<Definitions>(Definitions::FromDocument(doc, Catalogue(), 1));
}

// Mended: parsing results were set into their slots directly, so a unit item came without the
// ability roll every other produced item gets.
TEST(WorkBenchProduction, AParsedUnitItemGetsItsAbilityRollAtFullDurability) {
  // Builds the core from its own definitions, because in the usual ones the sword parses into
  // plain resources, which carry no abilities.
  ItemsCore c(CraftingLibrary(), BladeParsingDefs());
  const int32_t table = Register(c, "table");
  Put(c, table, 0, "sword", 1, T0);
  TickAt(c, T0 + 30'000);
  const GameItemsStack& blade = Bench(c, table).CraftResult.GetAt(0);
  ASSERT_EQ(blade.ItemId(), std::optional<std::string_view>("blade"));
  EXPECT_EQ(blade.Count, 1);
  EXPECT_EQ(blade.Durability(), 3);
  ASSERT_TRUE(blade.ItemProperties.has_value());
  // Stays null when no property is of this type, which the assert after the loop catches before
  // the pointer is used.
  const ItemAbilitiesProperty* abilities = nullptr;
  for (const auto& property : *blade.ItemProperties)
    if (const auto* rolled = property.As<ItemAbilitiesProperty>()) abilities = rolled;
  ASSERT_NE(abilities, nullptr);
  ASSERT_TRUE(abilities->Abilities.has_value());
  // Two is the abilitiesCount given for the rarity "rare" in the definitions above, and the blade
  // is of that rarity.
  EXPECT_EQ(abilities->Abilities->size(), 2u);
}

TEST(WorkBenchProduction, TakingTheProductOfAClosedExperimentalRecipeLearnsIt) {
  ItemsCore c = CraftingCore();
  BenchEvents heard(c.Events());
  const int32_t bench = Register(c, "bench_2");
  // The recipe is closed at this point, yet the bench crafts it below: an experimental recipe does
  // not have to be known to be started.
  ASSERT_FALSE(c.Get<RecipesModule>()->IsRecipeOpened("shell_rope"));
  Put(c, bench, 0, "shell", 1, T0);
  TickAt(c, T0 + 10'000);
  At(c, T0 + 11'000);
  // An unknown bench id gives false, and the command adds nothing to the opened recipes, which
  // hold a single entry at the end.
  EXPECT_FALSE((Do<bool>(c, "TakeCraftResult", 99, 0, 0).Result)) << "no such bench";
  EXPECT_TRUE((Do<bool>(c, "TakeCraftResult", bench, 0, 0).Result));
  EXPECT_EQ(c.Storages().Count(0, "rope"), 2);
  EXPECT_EQ(heard.Opened, std::vector<std::string>{"shell_rope experiment"});
  EXPECT_TRUE(c.Get<RecipesModule>()->IsRecipeOpened("shell_rope"));
}

// Ids come from a counter that removal does not turn back. Removing 3, the highest, rules out
// "highest plus one", and removing 2 rules out filling gaps; the next id is 4 both times. An id
// held elsewhere therefore cannot come to mean another bench.
TEST(WorkBenchesModule, BenchIdsAreNeverReused) {
  struct Case {
    int32_t Removed;
    int32_t Next;
  };
  for (const Case k : {Case{3, 4}, Case{2, 4}}) {
    ItemsCore c = CraftingCore();
    auto& benches = *c.Get<WorkBenchesModule>();
    EXPECT_EQ(Register(c, "bench_1"), 1);
    EXPECT_EQ(Register(c, "bench_1"), 2);
    EXPECT_EQ(Register(c, "oven"), 3);
    benches.RemoveWorkBench(k.Removed);
    EXPECT_EQ(Register(c, "bench_1"), k.Next) << "removed " << k.Removed;
    // -1 stands for "no bench of this factory". Where several match, as bench_1 does here with 1
    // and 4 at least, the answer is 1.
    EXPECT_EQ(Do<int32_t>(c, "GetFabriqueId", std::string("table")).Result, -1);
    EXPECT_EQ(Do<int32_t>(c, "GetFabriqueId", std::string("bench_1")).Result, 1);
  }
  ItemsCore c = CraftingCore();
  // A logic failure inside a command surfaces as this result code and does not throw into the
  // test, which is why Do is called here instead of Register with its check for Success.
  EXPECT_EQ(Do<int32_t>(c, "RegisterWorkBench", std::string("wood")).ResultCode,
            CommandResultCode::FatalInLogicException)
      << "a bench of an item that is no factory";
  // Asking for the second grade returns the whole chain from the first one on, in upgrade order.
  EXPECT_EQ(c.Get<WorkBenchesModule>()->GetFactoryGrades("bench_2"), (List<std::string>{"bench_1", "bench_2"}));
}

TEST(WorkBenchesModule, TheFuelSlotTakesOnlyFuelAndOnlyOnAnOven) {
  ItemsCore c = CraftingCore();
  auto& benches = *c.Get<WorkBenchesModule>();
  const int32_t oven = Register(c, "oven");
  const int32_t bench = Register(c, "bench_1");
  struct Case {
    int32_t Bench;
    std::string Item;
    bool Taken;
  };
  for (const Case& k : {Case{oven, "stone", false}, Case{oven, "coal", true}, Case{bench, "coal", false}}) {
    SCOPED_TRACE(k.Item);
    // Two seconds past the last command keeps the clock moving forward from case to case.
    Put(c, k.Bench, 2, k.Item, 1, c.time + 2'000);
    // The slot decides the outcome, since the swap command reports Success for refused items as
    // well.
    EXPECT_EQ(Bench(c, k.Bench).Inventory.GetAt(2).IsEmpty(), !k.Taken);
  }
  EXPECT_FALSE(benches.CanReceive(bench, 3, nullptr)) << "only slots 0 to 2";
  // Uses the coal that the second case left in the oven's fuel slot. Slot 0 accepts it: the
  // restriction to fuel holds for slot 2 alone.
  EXPECT_EQ(Do(c, "SwapInWorkbench", oven, 2, 0).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(Bench(c, oven).Inventory.GetAt(0).ItemId(), std::optional<std::string_view>("coal"));
}

}  // namespace
}  // namespace cairn::crafting_test::work_benches
