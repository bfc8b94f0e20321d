/*
 * Recognises a recipe from the items lying in a work bench, times the craft, burns fuel, hands out
 * results and sells speed-ups. Each wrapper works on one saved bench state, found by its id; the
 * module owns the wrappers and carries the commands. Nothing runs between updates: start time,
 * remaining time and the fuel window are stored in milliseconds, and UpdateState works out
 * afterwards what has happened up to now. Swaps end in Tick and taking a result ends in
 * UpdateState, so a changed bench starts or drops its craft at once.
 */
#include "logic/crafting/work_benches_module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/events/logic_events.h"
#include "core/logging/logger.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/dice_table.h"
#include "logic/items/items_init_module.h"
#include "logic/items/storage_events.h"
#include "logic/items/storages_module.h"
#include "logic/items/storages_operations.h"

namespace cairn {
namespace {

// More units than asked also match. An empty slot does not match, whatever the count.
bool Holds(const GameItemsStack& slot, const std::string& id, int32_t count) {
  return !slot.IsEmpty() && slot.ItemId() == std::optional<std::string_view>(id) && slot.Count >= count;
}

const GameItemDef* ItemOf(const IDefinitions& defs, const std::string& id) {
  const GameItemDef* item = nullptr;
  return defs.TryGetValue<GameItemDef>(id, item) ? item : nullptr;
}

}  // namespace

// A name without a factory definition gets the regular result capacity; RegisterWorkBench refuses
// such a name before it calls here.
WorkBenchState WorkBenchState::NewFromWorkBenchName(const std::string& workBenchName, const IDefinitions& defs) {
  const FactoryDef* factory = nullptr;
  defs.TryGetValue<FactoryDef>(workBenchName, factory);
  WorkBenchState state;
  state.FactoryName = WithIdItemHashName(workBenchName);
  state.Inventory = GameItemStorage::CreateByCapacity(&defs, WorkBenchesModule::RegularInventoryCapacity);
  state.CraftResult = GameItemStorage::CreateByCapacity(
      &defs, factory != nullptr && factory->IsParsingTable ? WorkBenchesModule::ParsingCraftResultCapacity
                                                           : WorkBenchesModule::RegularCraftResultCapacity);
  return state;
}

// ---- the bench ----

WorkBenchState& WorkBenchStateWrapper::S() { return module_->State().BenchStates.At(_factoryId); }
// Both overloads look the state up by id on each call, as the wrapper keeps only the id. Do not
// hold the reference across code that may add or remove benches.
const WorkBenchState& WorkBenchStateWrapper::S() const { return module_->State().BenchStates.At(_factoryId); }
int64_t WorkBenchStateWrapper::Now() const { return module_->time_->GetTimeStamp(); }

// Null when the bench's name is no factory. The callers then treat the bench as one without fuel,
// without parsing and with all result slots locked.
const FactoryDef* WorkBenchStateWrapper::Def() const {
  const FactoryDef* factory = nullptr;
  module_->definitions_->TryGetValue<FactoryDef>(S().FactoryName.Value, factory);
  return factory;
}

std::string WorkBenchStateWrapper::FactoryDefId() const {
  const FactoryDef* factory = Def();
  return factory == nullptr ? std::string() : factory->Id;
}

bool WorkBenchStateWrapper::WorkBenchNeedFuel() const {
  const FactoryDef* factory = Def();
  return factory != nullptr && factory->Type() == FurnitureType::oven;
}

bool WorkBenchStateWrapper::IsParsingFactory() const {
  const FactoryDef* factory = Def();
  return factory != nullptr && factory->IsParsingTable;
}

// With 2 available slots, 0 and 1 are open and 2 is locked. Locked slots can hold products but
// refuse to be taken from.
bool WorkBenchStateWrapper::IsResultSlotLocked(int32_t resultSlotIndex) const {
  const FactoryDef* factory = Def();
  return resultSlotIndex >= (factory == nullptr ? 0 : factory->AvailableCraftResultSlotsCount);
}

const RecipeDef* WorkBenchStateWrapper::RecipeDef() const { return module_->recipes_->GetRecipe(S().RecipeInProcess); }

// While stopped, TimeToEnd is the remainder itself and no time passes. While running it counts
// from StartTime: start 1000, TimeToEnd 5000 and now 4000 leave 2000, and from 6000 on the answer
// is 0.
int64_t WorkBenchStateWrapper::TimeToEnd() const {
  const WorkBenchState& s = S();
  if (s.IsStopped) return s.TimeToEnd;
  const int64_t left = s.StartTime + s.TimeToEnd - Now();
  return left < 1 ? 0 : left;
}

// Gives the part that is done, not the part that is left: a recipe of 10 s with 2.5 s to go gives
// 0.75. A recipe without duration counts as done, which also avoids dividing by zero.
float WorkBenchStateWrapper::NormalizedTimeToEnd() const {
  const cairn::RecipeDef* recipe = RecipeDef();
  if (recipe == nullptr) return 0;
  const int64_t duration = recipe->TimeInMilliseconds();
  if (duration <= 0) return 1;
  const float progress = 1.0f - static_cast<float>(TimeToEnd()) / static_cast<float>(duration);
  return std::clamp(progress, 0.0f, 1.0f);
}

// The burnt part of the current fuel window, 0 when fresh and 1 when used up. A window of no
// length, as RemoveFuel leaves it, gives 0 instead of a division by zero.
float WorkBenchStateWrapper::NormalizedFuelTime() const {
  const WorkBenchState& s = S();
  if (s.EndFuelTime == s.StartFuelTime) return 0;
  const float part =
      static_cast<float>(Now() - s.StartFuelTime) / static_cast<float>(s.EndFuelTime - s.StartFuelTime);
  return std::clamp(part, 0.0f, 1.0f);
}

// Restricts only the fuel slot: it exists for ovens alone and takes FuelDef items. A null item
// stands for an empty sender slot, so an oven's fuel can be swapped out against nothing.
bool WorkBenchStateWrapper::CanReceive(const GameItemDef* senderItem, int32_t stackIndex) const {
  if (stackIndex != WorkBenchesModule::Fuel) return true;
  if (!WorkBenchNeedFuel()) return false;
  return senderItem == nullptr || dynamic_cast<const FuelDef*>(senderItem) != nullptr;
}

// Counts the recipes that the bench would recognise, closed experimental ones included, so that
// the player can try them out.
int32_t WorkBenchStateWrapper::GetMaxIngredientsCount() const {
  int32_t most = 0;
  for (const cairn::RecipeDef* recipe : module_->recipes_->GetAllRecipesFor(S().FactoryName)) {
    if (recipe->HideRecipe) continue;
    if (!module_->recipes_->IsRecipeOpened(recipe->Id) && !recipe->IsExperimental) continue;
    most = std::max(most, recipe->Requirements.Count());
  }
  return most;
}

// A craft that waits for fuel keeps its RecipeInProcess but does not count as in progress.
bool WorkBenchStateWrapper::IsRecipeInProgress() const {
  return S().RecipeInProcess != WithIdItemHashName() && !NeedFuelToContinue(false);
}

// Fuel is needed only up to the end of the craft, hence the minimum. A craft ending at 10000 with
// fuel until 12000 needs none, even when asked at 15000. For a speed-up, fuel that ends exactly at
// that moment already counts as used up.
bool WorkBenchStateWrapper::NeedFuelToContinue(bool isSpeedUp) const {
  if (!WorkBenchNeedFuel()) return false;
  const WorkBenchState& s = S();
  const int64_t t = std::min(Now(), s.StartTime + s.TimeToEnd);
  return s.EndFuelTime < t || (isSpeedUp && s.EndFuelTime == t);
}

// Compares product i with result slot i and fails at the first filled slot that holds another item
// or has too little room: 8 of a stack of 10 leave no room for 3 more. On failure canClearResults
// stays true only if no open slot up to that point was filled, meaning that just locked slots are
// in the way. On success it is false, as nothing has to go.
bool WorkBenchStateWrapper::CanPutCraftResult(bool& canClearResults, const cairn::RecipeDef& rec) const {
  canClearResults = true;
  const GameItemStorage& results = S().CraftResult;
  const FactoryDef* factory = Def();
  const int32_t available = factory == nullptr ? 0 : factory->AvailableCraftResultSlotsCount;
  for (int32_t i = 0; i < results.GetMaxCapacity(); ++i) {
    const GameItemsStack& slot = results.GetAt(i);
    if (slot.IsEmpty()) continue;
    // Slots past the last product cannot block the recipe, whatever they hold.
    if (static_cast<size_t>(i) >= rec.Products.size()) break;
    if (i < available) canClearResults = false;
    const auto& [productId, productCount] = rec.Products[static_cast<size_t>(i)];
    const GameItemDef* item = slot.Item();
    if (slot.ItemId() != std::optional<std::string_view>(productId) || item == nullptr ||
        item->StackSize - slot.Count < productCount)
      return false;
  }
  canClearResults = false;
  return true;
}

// Walks the recipes of the bench in index order and stops at the first one that the ingredient
// slots satisfy. It stops there even if the results leave no room; that is reported in the flags
// of Detection, so the caller can tell a blocked recipe from no recipe.
WorkBenchStateWrapper::Detection WorkBenchStateWrapper::GetRecipeFromItemsAndWorkBenchInternal() const {
  Detection found;
  const WorkBenchState& s = S();
  // A bench with one result slot recognises nothing until that slot is emptied. Finished products
  // therefore do not pile up there, and the next craft waits for the player.
  if (s.CraftResult.GetMaxCapacity() == 1 && s.CraftResult.GetAt(0).IsFilled()) return found;
  const GameItemsStack& one = s.Inventory.GetAt(WorkBenchesModule::IngredientOne);
  const GameItemsStack& two = s.Inventory.GetAt(WorkBenchesModule::IngredientSecond);
  for (const cairn::RecipeDef* rec : module_->recipes_->GetAllRecipesFor(s.FactoryName)) {
    if (rec->HideRecipe) continue;
    // A closed experimental recipe is still matched: making it is how the player discovers it, see
    // AfterTake.
    if (!module_->recipes_->IsRecipeOpened(rec->Id) && !rec->IsExperimental) continue;
    const auto& reqs = rec->Requirements;
    // There are two ingredient slots, so a recipe with more ingredients cannot be laid out, and
    // one without any would match an empty bench.
    if (reqs.Count() > 2 || reqs.Count() == 0) continue;
    bool match = false;
    auto it = reqs.begin();
    const std::string a = it->Key;
    const int32_t na = it->Value;
    if (reqs.Count() == 2) {
      ++it;
      const std::string b = it->Key;
      const int32_t nb = it->Value;
      // The two ingredients may lie in either order. The slots may hold more than the recipe asks;
      // the surplus stays for the next craft.
      if (Holds(one, a, na)) {
        match = Holds(two, b, nb);
      } else {
        match = Holds(two, a, na) && Holds(one, b, nb);
      }
    } else {
      match = Holds(one, a, na) || Holds(two, a, na);
      // Remembers that the right item is there but too few of it: 2 units for a recipe that needs
      // 5. CheckCraftIngredients turns this into the advice to add more. Only recipes with one
      // ingredient set it.
      if (!match && !found.correctIngredientId) found.correctIngredientId = Holds(one, a, 1) || Holds(two, a, 1);
    }
    if (match) {
      found.Recipe = rec;
      found.canPutCraftResult = CanPutCraftResult(found.canClearCraftResultsToStartRecipe, *rec);
      return found;
    }
  }
  return found;
}

// Gives null for a recipe that is formed but whose products have no room, so callers see only what
// could start now.
const RecipeDef* WorkBenchStateWrapper::GetRecipeFromItemsAndWorkBench() const {
  const Detection found = GetRecipeFromItemsAndWorkBenchInternal();
  return found.canPutCraftResult ? found.Recipe : nullptr;
}

// Takes one unit from the fuel slot and opens its burning window. Returns false and changes
// nothing when the slot holds no fuel.
bool WorkBenchStateWrapper::TryStartFuel(bool isContinuation) {
  WorkBenchState& s = S();
  const GameItemsStack& slot = s.Inventory.GetAt(WorkBenchesModule::Fuel);
  const auto* fuel = slot.IsEmpty() ? nullptr : dynamic_cast<const FuelDef*>(slot.Item());
  if (fuel == nullptr) return false;
  // fuel points to the definition, not into the slot, so it can be read after the last unit is
  // gone.
  s.Inventory.RemoveOneAt(WorkBenchesModule::Fuel);
  // A continuation joins the new window to the end of the old one, not to now, so an update that
  // comes late loses no burning time.
  s.StartFuelTime = isContinuation ? s.EndFuelTime : Now();
  s.EndFuelTime = s.StartFuelTime + fuel->FuelTime;
  return true;
}

// Called when the fuel ended before the craft did. A craft started at 0 with 10000 to go and fuel
// until 6000 keeps 4000. With another unit it goes on from 6000 and still ends at 10000; without
// one it stops and holds the 4000 until it is resumed.
bool WorkBenchStateWrapper::ProceedOnFuelEnd() {
  WorkBenchState& s = S();
  // Keeps the progress made until the fuel ran out.
  s.TimeToEnd -= std::max<int64_t>(s.EndFuelTime - s.StartTime, 0);
  if (TryStartFuel(true)) {
    s.StartTime = s.StartFuelTime;
    return true;
  }
  s.IsStopped = true;
  return false;
}

// Uses up the ingredients, places the products, reports the craft and sets the clock for the next
// one. The time passed in is when the craft ended, which may lie well before the update that
// notices it.
void WorkBenchStateWrapper::GetRecipeResult(const cairn::RecipeDef& recipe, int64_t completeCraftTimeStamp) {
  WorkBenchState& s = S();
  const IDefinitions& defs = *module_->definitions_;
  int32_t parsingDurability = 1;
  const GameItemDef* parsingItem = nullptr;
  if (const auto* parsing = dynamic_cast<const ParsingRecipe*>(&recipe)) {
    const GameItemsStack parsed = s.Inventory.GetAt(WorkBenchesModule::IngredientOne);
    parsingItem = parsed.Item();
    parsingDurability = parsed.DurabilityValue;
    // r is the result slot, p the position in the pull. Empty pull entries take no result slot,
    // but an entry that yields nothing still does, so each resource keeps its own slot. A pull of
    // wood, empty, iron puts iron into slot 1. GetDropToResultSlotProbability counts the same way
    // and must stay in step.
    int32_t r = 0;
    for (size_t p = 0; p < parsing->ResourcesPull.size(); ++p) {
      const ParsingRecipe::PullEntry& entry = parsing->ResourcesPull[p];
      if (entry.Id.empty()) continue;
      // First the roll whether the resource drops, then the roll for its count, which is taken
      // only after a hit. Moving or adding a draw shifts the shared random sequence and changes
      // the results that follow.
      if (module_->categories_->CanDropResult(recipe, static_cast<int32_t>(p), parsed)) {
        AbstractDiceTable<NumberDiceUnit> counts;
        for (const auto& [count, weight] : entry.CountWeights) counts.AddUnit(NumberDiceUnit{count, weight});
        const int32_t count = counts.Dice(*module_->random_).Count;
        const GameItemDef* resource = ItemOf(defs, entry.Id);
        // The count table may itself roll 0; the slot then stays as it is.
        if (count > 0 && resource != nullptr) {
          // As every produced item: a unit item rolls its abilities. It comes at full durability.
          module_->itemsInit_->InitItemToStorageStack(s.CraftResult, r, entry.Id, count, 0, 1.0f);
          GameItemsStack& placed = s.CraftResult.GetAt(r);
          if (const auto full = DefinitionDurability(*resource); full && !placed.IsEmpty()) placed.SetDurability(*full);
        }
      }
      ++r;
    }
    for (const auto& [id, count] : recipe.Requirements) s.Inventory.Remove(id, count);
  } else {
    // On a factory that saves durability the product inherits the wear of the first item that has
    // any: an item at 40 percent gives a product at 40 percent. This must be read before the
    // requirements are removed below, because the worn item is one of them or may be.
    float multiplier = 1;
    const FactoryDef* factory = Def();
    if (factory != nullptr && factory->SaveDurability) {
      for (int32_t i = 0; i < WorkBenchesModule::RegularInventoryCapacity; ++i) {
        const GameItemsStack& slot = s.Inventory.GetAt(i);
        if (!slot.IsEmpty() && slot.Item() != nullptr && DefinitionDurability(*slot.Item())) {
          multiplier = slot.DurabilityNormalized();
          break;
        }
      }
    }
    for (const auto& [id, count] : recipe.Requirements) s.Inventory.Remove(id, count);
    // Only the first product of the recipe is placed here.
    if (!recipe.Products.empty()) {
      const auto& [id, count] = recipe.Products.front();
      module_->itemsInit_->InitItemToStorage(s.CraftResult, id, count, 0, multiplier);
    }
  }
  // Goes out after the ingredients are gone and the products are placed, so listeners find the
  // bench in its new state. The categories gain parsing experience from it.
  module_->events_->PushEvent(WorkBenchesModule::CraftCompleteEvent{
      FactoryDefId(), &recipe, _factoryId, completeCraftTimeStamp, parsingDurability, parsingItem});
  if (recipe.Exp != 0) {
    if (IExperienceGain* experience = module_->experience_.Value())
      experience->AddExp(recipe.Exp, XPReason::Craft);
  }
  // Adding experience runs other logic, so the state is looked up again instead of reusing the
  // earlier reference.
  WorkBenchState& after = S();
  // The next craft starts at the moment this one ended, not now. That lets UpdateState catch up on
  // several crafts after a long pause.
  after.StartTime += after.TimeToEnd;
  after.TimeToEnd = recipe.TimeInMilliseconds();
}

// Brings the bench up to now. Each pass recognises the recipe afresh and either finishes a craft,
// renews fuel, starts, resumes or drops one; it loops only while a finished craft or a new fuel
// unit may lead to another step at an earlier time. A recipe of 10 s on a bench without fuel,
// updated 25 s after its start with enough ingredients and room, gives two results and a third
// craft that is 5 s along.
void WorkBenchStateWrapper::UpdateState(bool isSpeedUp) {
  // Finishing a craft pushes events and adds experience, which may lead back here for the same
  // bench. Such an inner call returns at once, leaving the work to the outer loop.
  if (_recursiveLock) return;
  _recursiveLock = true;
  // Releases the lock also when something in the loop throws; otherwise the bench would ignore
  // later updates.
  struct Unlock {
    bool* lock;
    ~Unlock() { *lock = false; }
  } unlock{&_recursiveLock};
  for (;;) {
    WorkBenchState& s = S();
    Detection found = GetRecipeFromItemsAndWorkBenchInternal();
    const cairn::RecipeDef* recipe = found.Recipe;
    if (recipe != nullptr && !found.canPutCraftResult) {
      if (found.canClearCraftResultsToStartRecipe) {
        // Only locked result slots are in the way: what lies there is destroyed.
        for (int32_t i = 0; i < s.CraftResult.GetMaxCapacity(); ++i) s.CraftResult.ClearAt(i);
      } else {
        // An open result slot is in the way, so the recipe counts as not formed and the player has
        // to take the results first.
        recipe = nullptr;
      }
    }
    bool hidden = false;
    // Recognition skips hidden recipes, so one that is already in process would look as if its
    // ingredients had vanished. It is kept here until it is done.
    if (recipe == nullptr && s.RecipeInProcess != WithIdItemHashName()) {
      const cairn::RecipeDef* inProcess = module_->recipes_->GetRecipe(s.RecipeInProcess);
      if (inProcess != nullptr && inProcess->HideRecipe) {
        recipe = inProcess;
        hidden = true;
      }
    }
    const bool inProcess = s.RecipeInProcess != WithIdItemHashName();
    // The craft in process is still the one that the ingredients form, and it is running.
    if (inProcess && recipe != nullptr && WithIdItemHashName(recipe->Id) == s.RecipeInProcess && !s.IsStopped) {
      const bool finished = TimeToEnd() == 0;
      const bool fuelOut = NeedFuelToContinue(false);
      if (finished && fuelOut) {
        if (ProceedOnFuelEnd()) continue;
        S().ClearProcessData();
        break;
      }
      // The fuel lasted to the end of the craft, as the case of both being over was handled above.
      // The end time is computed from the start, not read from the clock.
      if (finished) {
        GetRecipeResult(*recipe, s.StartTime + s.TimeToEnd);
        // A hidden recipe does not repeat: once done it leaves the bench idle.
        if (hidden) {
          S().ClearProcessData();
          break;
        }
        continue;
      }
      if (fuelOut) {
        if (ProceedOnFuelEnd()) continue;
        break;
      }
      // After a speed-up the fuel window may end exactly now. The next unit is lit at once for the
      // craft that follows; without one the bench stops, so the answer is not needed here.
      if (isSpeedUp && NeedFuelToContinue(true)) (void)ProceedOnFuelEnd();
      break;
    }
    // The ingredients were taken away or changed, or the results block the recipe: the craft is
    // dropped together with its progress.
    if (recipe == nullptr) {
      s.ClearProcessData();
      break;
    }
    // A new craft, or other ingredients that form another recipe. Progress on the old recipe is
    // not carried over.
    if (!inProcess || WithIdItemHashName(recipe->Id) != s.RecipeInProcess) {
      s.ClearProcessData();
      s.StartTime = Now();
      s.RecipeInProcess = WithIdItemHashName(recipe->Id);
      s.TimeToEnd = recipe->TimeInMilliseconds();
      // Fuel still burning from an earlier craft is used on. If none burns and none can be lit,
      // the recipe stays in process without a start event, and a later update stops it until there
      // is fuel.
      if (WorkBenchNeedFuel() && s.EndFuelTime < s.StartTime && !TryStartFuel(false)) break;
      module_->events_->PushEvent(WorkBenchesModule::CraftStartEvent{std::to_string(_factoryId), recipe,
                                                                     FactoryDefId(), _factoryId});
      break;
    }
    // The bench was stopped for lack of fuel. TimeToEnd still holds the remainder, so only the
    // start time moves to now; the time spent waiting does not count as work.
    if (s.EndFuelTime >= Now() || TryStartFuel(false)) {
      WorkBenchState& resumed = S();
      resumed.IsStopped = false;
      resumed.StartTime = Now();
    }
    break;
  }
  // Released before the event, so that a listener may update this bench again. The guard above
  // then just repeats it.
  _recursiveLock = false;
  module_->events_->PushEvent<WorkBenchModuleUpdateEvent>();
}

void WorkBenchStateWrapper::CheckFuel() {
  const cairn::RecipeDef* recipe = GetRecipeFromItemsAndWorkBench();
  if (recipe != nullptr && WithIdItemHashName(recipe->Id) != S().RecipeInProcess && NeedFuelToContinue(false))
    module_->events_->PushEvent(NeedFuelEvent{});
}

// An idle bench needs no tick, since ingredients arrive through swaps that update it themselves. A
// stopped oven keeps answering true while its fuel is out, so ticks go on trying to resume it.
bool WorkBenchStateWrapper::NeedUpdateState() const {
  const WorkBenchState& s = S();
  if (s.RecipeInProcess == WithIdItemHashName()) return false;
  return TimeToEnd() == 0 || (WorkBenchNeedFuel() && s.EndFuelTime < Now());
}

// The rest of the craft in process, or else the full duration of the recipe that the ingredients
// would start, or 0 if they form none.
int64_t WorkBenchStateWrapper::GetTimeToEnd() const {
  if (S().RecipeInProcess != WithIdItemHashName() && RecipeDef() != nullptr) return TimeToEnd();
  const cairn::RecipeDef* recipe = GetRecipeFromItemsAndWorkBench();
  return recipe == nullptr ? 0 : recipe->TimeInMilliseconds();
}

// For several slots the best answer wins: one slot that fits whole gives Can, then CanPartial,
// then NotEnoughSpace, and NoOneToGet only if nothing lies there. A slot with 5 units of which 3
// fit is CanPartial.
cairn::CanGetCraftResult WorkBenchStateWrapper::CanGetCraftResult(int32_t storageId) const {
  const GameItemStorage& results = S().CraftResult;
  auto one = [&](const GameItemsStack& slot) {
    if (slot.IsEmpty()) return cairn::CanGetCraftResult::NoOneToGet;
    const int32_t fits =
        module_->storages_->GetItemCountCanBeStoraged(storageId, std::string(slot.ItemId().value_or("")));
    if (fits <= 0) return cairn::CanGetCraftResult::NotEnoughSpace;
    if (fits < slot.Count) return cairn::CanGetCraftResult::CanPartial;
    return cairn::CanGetCraftResult::Can;
  };
  if (results.GetMaxCapacity() == 1) return one(results.GetAt(0));
  bool partial = false;
  bool noSpace = false;
  for (const GameItemsStack& slot : results.GetAllElements()) {
    const cairn::CanGetCraftResult answer = one(slot);
    if (answer == cairn::CanGetCraftResult::Can) return answer;
    partial = partial || answer == cairn::CanGetCraftResult::CanPartial;
    noSpace = noSpace || answer == cairn::CanGetCraftResult::NotEnoughSpace;
  }
  if (partial) return cairn::CanGetCraftResult::CanPartial;
  if (noSpace) return cairn::CanGetCraftResult::NotEnoughSpace;
  return cairn::CanGetCraftResult::NoOneToGet;
}

// Updates first, because the emptied slot may let the next craft start; the event and the
// discovery of an experimental recipe follow.
bool WorkBenchStateWrapper::AfterTake(const std::string& takenItem) {
  UpdateState(false);
  module_->events_->PushEvent(WorkBenchesModule::TakeCraftResultEvent{_factoryId});
  for (const cairn::RecipeDef* recipe : module_->recipes_->GetAllRecipesFor(S().FactoryName)) {
    // Only the first visible recipe that makes the taken item is looked at, and it is opened if it
    // is a closed experimental one. Later recipes with the same product stay closed.
    if (recipe->HideRecipe || !recipe->CanCraftProduct(takenItem)) continue;
    if (module_->recipes_->IsClosedExperimentalRecipe(*recipe)) module_->recipes_->OpenExperimentRecipe(recipe->Id);
    break;
  }
  return true;
}

// Takes into a chosen stack of the storage. Returns false without an event for a bad, locked or
// empty result slot, an unknown storage, or when nothing could be moved.
bool WorkBenchStateWrapper::TryGetCraftResult(int32_t storageId, int32_t storageStackIndex,
                                              int32_t craftResultIndex) {
  WorkBenchState& s = S();
  if (craftResultIndex < 0 || craftResultIndex >= s.CraftResult.GetMaxCapacity() ||
      IsResultSlotLocked(craftResultIndex) || s.CraftResult.GetAt(craftResultIndex).IsEmpty())
    return false;
  // Copied before the move, which may empty the slot; AfterTake needs the id to find the recipe.
  const std::string item(s.CraftResult.GetAt(craftResultIndex).ItemId().value_or(""));
  IStorage* storage = module_->storages_->GetById(storageId);
  if (storage == nullptr) return false;
  if (StoragesOperations::TryTakeFromTo(s.CraftResult, craftResultIndex, *storage, storageStackIndex,
                                        *module_->definitions_) == 0)
    return false;
  module_->events_->PushEvent(StorageChangeEvent{storageId});
  return AfterTake(item);
}

// Takes into whatever place the storage finds. What does not fit stays in the result slot: of 5
// units with room for 3, 2 remain.
bool WorkBenchStateWrapper::TryGetCraftResult(int32_t storageId, int32_t craftResultIndex) {
  WorkBenchState& s = S();
  if (craftResultIndex < 0 || craftResultIndex >= s.CraftResult.GetMaxCapacity() ||
      IsResultSlotLocked(craftResultIndex) || s.CraftResult.GetAt(craftResultIndex).IsEmpty())
    return false;
  const GameItemsStack slot = s.CraftResult.GetAt(craftResultIndex);
  const std::string item(slot.ItemId().value_or(""));
  const GameItemDef* definition = slot.Item();
  if (definition == nullptr) return false;
  // An item that does not stack carries its own properties, which AddOne hands over; stacks are
  // added by count and durability.
  const int32_t added =
      definition->StackSize == 1
          ? module_->storages_->AddOne(storageId, item, slot.ItemProperties, slot.DurabilityNormalized())
          : module_->storages_->Add(storageId, item, slot.Count, 0, slot.DurabilityNormalized());
  if (added == 0) return false;
  S().CraftResult.RemoveCountAt(craftResultIndex, added);
  return AfterTake(item);
}

// Translates the result slot back into the pull position by skipping empty entries, as
// GetRecipeResult does. A recipe that is no parsing, or a slot without a resource, gives 1.
float WorkBenchStateWrapper::GetDropToResultSlotProbability(WithIdItemHashName recipeId, int32_t resultSlotIndex) const {
  const ParsingRecipe* recipe = nullptr;
  if (!module_->definitions_->TryGetValue<ParsingRecipe>(recipeId.Value, recipe)) return 1;
  int32_t r = 0;
  for (size_t p = 0; p < recipe->ResourcesPull.size(); ++p) {
    if (recipe->ResourcesPull[p].Id.empty()) continue;
    if (r == resultSlotIndex)
      return module_->categories_->GetDropProbability(*recipe, static_cast<int32_t>(p),
                                                      S().Inventory.GetAt(WorkBenchesModule::IngredientOne));
    ++r;
  }
  return 1;
}

// Explains why nothing is being made. An update starts any formed recipe that has room, so one
// that is formed yet not in process points to results in the way.
CheckCraftIngredientsResult WorkBenchStateWrapper::CheckCraftIngredients() const {
  if (S().RecipeInProcess != WithIdItemHashName()) return CheckCraftIngredientsResult::RecipeInProcess;
  const Detection found = GetRecipeFromItemsAndWorkBenchInternal();
  if (found.Recipe != nullptr) return CheckCraftIngredientsResult::NeedTakeResources;
  if (S().Inventory.GetAt(WorkBenchesModule::IngredientOne).IsEmpty())
    return CheckCraftIngredientsResult::IngredientSlotEmpty;
  if (found.correctIngredientId) return CheckCraftIngredientsResult::NeedAddIngredient;
  return CheckCraftIngredientsResult::NeedChangeIngredient;
}

const FuelDef* WorkBenchStateWrapper::GetFuelInInventory() const {
  const GameItemsStack& slot = S().Inventory.GetAt(WorkBenchesModule::Fuel);
  return slot.IsEmpty() ? nullptr : dynamic_cast<const FuelDef*>(slot.Item());
}

int64_t WorkBenchStateWrapper::GetRemainingFuelTime(int64_t currentTime) const {
  const int64_t left = S().EndFuelTime - currentTime;
  return left < 0 ? 0 : left;
}

int64_t WorkBenchStateWrapper::GetRemainingFuelTime() const { return GetRemainingFuelTime(Now()); }

// Makes the craft end now: with StartTime at now and nothing left, GetRecipeResult starts the next
// craft from this moment. Also works for a recipe that was formed but not yet in process.
void WorkBenchStateWrapper::CompleteSpeedUp(const cairn::RecipeDef& recipe) {
  WorkBenchState& s = S();
  s.StartTime = Now();
  s.TimeToEnd = 0;
  GetRecipeResult(recipe, Now());
  UpdateState(true);
}

// Moves the fuel window back by the rest of the craft, as if that time had passed: with 20 s to
// go, fuel for 50 s becomes fuel for 30 s. The rest must be read first, because CompleteSpeedUp
// sets it to zero.
void WorkBenchStateWrapper::CompleteSpeedUpWithFuelConsumption(const cairn::RecipeDef& recipe) {
  const int64_t rest = GetTimeToEnd();
  WorkBenchState& s = S();
  s.StartFuelTime -= rest;
  s.EndFuelTime -= rest;
  CompleteSpeedUp(recipe);
}

// Turns units from the fuel slot into burning time. Does nothing without fuel in the slot and
// throws if the slot holds fewer units than asked.
void WorkBenchStateWrapper::ProcessSpendWorkbenchFuel(uint32_t count) {
  const FuelDef* fuel = GetFuelInInventory();
  if (fuel == nullptr) return;
  WorkBenchState& s = S();
  if (static_cast<uint32_t>(s.Inventory.GetAt(WorkBenchesModule::Fuel).Count) < count)
    throw std::out_of_range("the fuel slot holds fewer units than the speed-up takes");
  s.Inventory.RemoveCountAt(WorkBenchesModule::Fuel, static_cast<int32_t>(count));
  ProcessAddFuel(fuel, count);
}

// Lengthens the current window. If it ended in the past it is first reset to now; otherwise 30 s
// of fuel added to a window that ended 5 s ago would give only 25 s.
void WorkBenchStateWrapper::ProcessAddFuel(const FuelDef* fuelItem, uint32_t count) {
  if (count == 0 || fuelItem == nullptr) return;
  if (S().EndFuelTime < Now()) RemoveFuel();
  S().EndFuelTime += static_cast<int64_t>(count) * fuelItem->FuelTime;
}

// Closes the burning window at now. Units in the fuel slot are not touched.
void WorkBenchStateWrapper::RemoveFuel() {
  WorkBenchState& s = S();
  s.StartFuelTime = Now();
  s.EndFuelTime = s.StartFuelTime;
}

// Moves the craft forward and burns the matching fuel. With 60 s to go, 45 s skipped and 20 s of
// fuel, 15 s remain and the fuel is used up. The three old values are read first, since the writes
// below change what TimeToEnd returns.
void WorkBenchStateWrapper::SkipCraftTime(int64_t timeToSkip) {
  const int64_t rem = TimeToEnd();
  const int64_t fuelLeft = GetRemainingFuelTime();
  WorkBenchState& s = S();
  const int64_t from = s.RecipeInProcess != WithIdItemHashName() ? rem : s.TimeToEnd;
  s.StartTime = Now();
  s.TimeToEnd = std::max<int64_t>(from - timeToSkip, 0);
  // As if the skipped time had burnt fuel.
  const int64_t burnt = std::min({rem, timeToSkip, fuelLeft});
  s.StartFuelTime -= burnt;
  s.EndFuelTime -= burnt;
}

// In an oven the part covered by fuel counts in full and the rest is scaled by the coefficient.
// With fuel for 20 s, a skip of 60 s and a coefficient of 0.5, the craft moves on by 20 s and then
// by 40 * 0.5 = 20 s. Benches without fuel skip the whole time.
void WorkBenchStateWrapper::SkipTimeByAds(const cairn::RecipeDef& recipeDef, float timeToSkip,
                                          float factoriesAdvCoeff) {
  if (WorkBenchNeedFuel()) {
    const int64_t fuelLeft = GetRemainingFuelTime();
    const float s = std::min(static_cast<float>(fuelLeft), timeToSkip);
    if (fuelLeft > 0) SkipCraftTime(s);
    if (GetRemainingFuelTime() <= 0) SkipCraftTime((timeToSkip - s) * factoriesAdvCoeff);
  } else {
    SkipCraftTime(timeToSkip);
  }
  // Nothing is left, so the craft is completed here and the bench goes on to its next one.
  if (S().TimeToEnd < 1) CompleteSpeedUp(recipeDef);
}

// ---- the module ----

WorkBenchesModule::WorkBenchesModule(std::shared_ptr<WorkBenchesModuleState> state, const IDefinitions& definitions,
                                     StoragesModule& storages, RecipesModule& recipes,
                                     RecipeCategoriesModule& categories, MoneyModule& money, SharedLogicTime& time,
                                     SharedLogicRandom& random, EventManager& events, Logger<WorkBenchesModule> logger,
                                     di::LazyDependency<IExperienceGain> experience,
                                     ItemsInitModule& itemsInit)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      storages_(&storages),
      recipes_(&recipes),
      categories_(&categories),
      money_(&money),
      time_(&time),
      random_(&random),
      events_(&events),
      logger_(std::move(logger)),
      experience_(std::move(experience)),
      itemsInit_(&itemsInit) {
  // Missing constants do not stop the module from being built; Constants and DefaultFuel throw
  // only once a speed-up needs them.
  try {
    _gameConstantsDef = &definitions.Get<GameConstantsDef>();
  } catch (const DefinitionNotFoundError&) {
    _gameConstantsDef = nullptr;
  }
  if (_gameConstantsDef != nullptr)
    definitions.TryGetValue<FuelDef>(_gameConstantsDef->CraftSpeedUpFuel, _defaultFuelDef);
  List<int32_t> ids;
  for (auto [id, bench] : State().BenchStates) {
    // Saved storages carry no definitions.
    bench.Inventory.SetDefs(&definitions);
    bench.CraftResult.SetDefs(&definitions);
    ids.push_back(id);
  }
  // Sorted because the walk over the dictionary promises no order, while Tick needs the same one
  // each time the state is loaded.
  std::sort(ids.begin(), ids.end());
  for (int32_t id : ids) _benchStateWrappers.push_back(std::make_unique<WorkBenchStateWrapper>(id, *this));
}

const GameConstantsDef& WorkBenchesModule::Constants() const {
  if (_gameConstantsDef == nullptr) throw std::logic_error("the definitions hold no GameConstantsDef");
  return *_gameConstantsDef;
}

const FuelDef& WorkBenchesModule::DefaultFuel() const {
  if (_defaultFuelDef == nullptr) throw std::logic_error("the game constants' craftSpeedUpFuel names no FuelDef");
  return *_defaultFuelDef;
}

const WorkBenchStateWrapper* WorkBenchesModule::FindWrapper(int32_t id) const {
  for (const auto& wrapper : _benchStateWrappers)
    if (wrapper->FactoryId() == id) return wrapper.get();
  return nullptr;
}

// For the commands: throws for an unknown id, where FindWrapper gives null. The cast is sound
// because the wrappers are not const objects themselves.
WorkBenchStateWrapper& WorkBenchesModule::Wrapper(int32_t id) {
  const WorkBenchStateWrapper* wrapper = FindWrapper(id);
  if (wrapper == nullptr) throw KeyNotFoundError("no work bench has the id " + std::to_string(id));
  return const_cast<WorkBenchStateWrapper&>(*wrapper);
}

// Creates the state and its wrapper together. The id is positive, so 0 can stand for no bench
// registered yet.
int32_t WorkBenchesModule::RegisterWorkBench(const std::string& workBenchName) {
  const FactoryDef* factory = nullptr;
  if (!definitions_->TryGetValue<FactoryDef>(workBenchName, factory))
    throw std::invalid_argument("a work bench needs a factory, and '" + workBenchName + "' is none");
  WorkBenchesModuleState& state = State();
  int32_t id = 0;
  // If the bench registered last has been removed, its id is not given out again: with 1, 2 and 3
  // registered and 3 removed, the next is 4. Otherwise the id follows the highest in use, and the
  // first bench gets 1.
  if (state.LastFactoryUsedId != 0 && !state.BenchStates.ContainsKey(state.LastFactoryUsedId)) {
    id = state.LastFactoryUsedId + 1;
  } else {
    for (const auto& [benchId, bench] : state.BenchStates) id = std::max(id, benchId);
    id += 1;
  }
  state.BenchStates.Add(id, WorkBenchState::NewFromWorkBenchName(workBenchName, *definitions_));
  state.LastFactoryUsedId = id;
  _benchStateWrappers.push_back(std::make_unique<WorkBenchStateWrapper>(id, *this));
  events_->PushEvent<WorkBenchModuleUpdateEvent>();
  return id;
}

// State and wrapper go together, because a wrapper without its state has nothing to look up. The
// bench's contents are lost, and a pointer obtained from GetInfo is no longer valid.
void WorkBenchesModule::RemoveWorkBench(int32_t asFactoryFabriqueID) {
  State().BenchStates.Remove(asFactoryFabriqueID);
  std::erase_if(_benchStateWrappers, [&](const auto& w) { return w->FactoryId() == asFactoryFabriqueID; });
  events_->PushEvent<WorkBenchModuleUpdateEvent>();
}

const WorkBenchStateWrapper* WorkBenchesModule::GetInfo(int32_t workBenchID) const {
  const WorkBenchStateWrapper* wrapper = FindWrapper(workBenchID);
  if (wrapper == nullptr) LogWarning(logger_.Get(), "Try get info for unExisted workBench");
  return wrapper;
}

// Only the name changes: items, results and the craft in process stay, and the next update matches
// them against the recipes of the new factory. The name itself is not looked up here.
bool WorkBenchesModule::ChangeFactoryName(int32_t workBenchID, const std::string& factoryName) {
  WorkBenchState* bench = State().BenchStates.Find(workBenchID);
  if (bench == nullptr) return false;
  bench->FactoryName = WithIdItemHashName(factoryName);
  return true;
}

// With several benches of the same factory it gives the first one met in the dictionary; -1 means
// none.
int32_t WorkBenchesModule::GetFabriqueId(const std::string& id) {
  const WithIdItemHashName name(id);
  for (const auto& [benchId, bench] : State().BenchStates)
    if (bench.FactoryName == name) return benchId;
  return -1;
}

// Follows the upgrade chain in one pass, so it relies on the definitions listing grades in order.
// For A, B, C with each upgrading to the next, asking for B matches A through its upgrade, then B,
// then C, where the chain ends.
List<std::string> WorkBenchesModule::GetFactoryGrades(const std::string& factoryId) const {
  List<std::string> grades;
  std::string current = factoryId;
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(*definitions_)) {
    if (factory->Id != current && factory->UpgradeItem != current) continue;
    grades.push_back(factory->Id);
    if (!factory->CanUpgradeToOtherItem()) break;
    current = factory->UpgradeItem;
  }
  return grades;
}

// An index out of range is refused with a warning, an unknown bench throws. A null itemDef means
// that nothing would come into the slot.
bool WorkBenchesModule::CanReceive(int32_t workBenchIndex, int32_t stackWorkBench, const GameItemDef* itemDef) const {
  if (stackWorkBench < 0 || stackWorkBench > Fuel) {
    LogWarning(logger_.Get(), "Swap from/to work only for 0,1,2 indexes");
    return false;
  }
  const WorkBenchStateWrapper* bench = FindWrapper(workBenchIndex);
  if (bench == nullptr) throw KeyNotFoundError("no work bench has the id " + std::to_string(workBenchIndex));
  return bench->CanReceive(itemDef, stackWorkBench);
}

// Checks what would enter the bench, so both swap directions can use it: in either case the
// storage stack ends up in the bench slot.
bool WorkBenchesModule::CheckCanSwap(int32_t storageFromIndex, int32_t stackStorage, int32_t workBenchIndex,
                                     int32_t stackWorkBench) const {
  const GameItemsStack& stack = storages_->GetAt(storageFromIndex, stackStorage);
  return CanReceive(workBenchIndex, stackWorkBench, stack.IsEmpty() ? nullptr : stack.Item());
}

// Updates all benches, so the new ingredients start a craft at once and not at the next regular
// tick. The fuel check comes after, as it looks at the recipe in process.
void WorkBenchesModule::AfterSwap(WorkBenchStateWrapper& bench) {
  Tick();
  bench.CheckFuel();
  events_->PushEvent(SwapInWorkbenchEvent{bench.FactoryId()});
}

void WorkBenchesModule::SwapInWorkbench(int32_t workBenchIndex, int32_t stackWorkBenchFrom, int32_t stackWorkBenchTo) {
  if (stackWorkBenchFrom < 0 || stackWorkBenchFrom > Fuel || stackWorkBenchTo < 0 || stackWorkBenchTo > Fuel) {
    LogWarning(logger_.Get(), "Swap from/to work only for 0,1,2 indexes");
    return;
  }
  WorkBenchStateWrapper& bench = Wrapper(workBenchIndex);
  const GameItemsStack& from = bench.S().Inventory.GetAt(stackWorkBenchFrom);
  if (!bench.CanReceive(from.IsEmpty() ? nullptr : from.Item(), stackWorkBenchTo)) return;
  GameItemStorage& inventory = bench.S().Inventory;
  StoragesOperations::Swap(inventory, stackWorkBenchFrom, inventory, stackWorkBenchTo, *definitions_);
  AfterSwap(bench);
}

void WorkBenchesModule::SwapFromStorage(int32_t storageFromIndex, int32_t stackStorage, int32_t workBenchIndex,
                                        int32_t stackWorkBench) {
  if (!CheckCanSwap(storageFromIndex, stackStorage, workBenchIndex, stackWorkBench)) return;
  WorkBenchStateWrapper& bench = Wrapper(workBenchIndex);
  IStorage* storage = storages_->GetById(storageFromIndex);
  if (storage == nullptr) throw KeyNotFoundError("no storage has the id " + std::to_string(storageFromIndex));
  StoragesOperations::Swap(*storage, stackStorage, bench.S().Inventory, stackWorkBench, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageFromIndex});
  AfterSwap(bench);
}

// The storage stack is checked although the bench is the source: the swap exchanges both, and that
// stack lands in the bench.
void WorkBenchesModule::SwapToStorage(int32_t storageToIndex, int32_t stackStorage, int32_t workBenchIndex,
                                      int32_t stackWorkBench) {
  if (!CheckCanSwap(storageToIndex, stackStorage, workBenchIndex, stackWorkBench)) return;
  WorkBenchStateWrapper& bench = Wrapper(workBenchIndex);
  IStorage* storage = storages_->GetById(storageToIndex);
  if (storage == nullptr) throw KeyNotFoundError("no storage has the id " + std::to_string(storageToIndex));
  StoragesOperations::Swap(bench.S().Inventory, stackWorkBench, *storage, stackStorage, *definitions_);
  events_->PushEvent(StorageChangeEvent{storageToIndex});
  AfterSwap(bench);
}

// Replaces what the slot held, and that is lost. An unknown item or one the slot refuses changes
// nothing.
void WorkBenchesModule::AddToStorage(int32_t workBenchIndex, int32_t stackWorkBench, const std::string& itemId,
                                     uint8_t count) {
  const GameItemDef* item = ItemOf(*definitions_, itemId);
  if (item == nullptr || !CanReceive(workBenchIndex, stackWorkBench, item)) return;
  GameItemStorage& inventory = Wrapper(workBenchIndex).S().Inventory;
  inventory.ClearAt(stackWorkBench);
  inventory.SetAt(stackWorkBench, itemId, count, 0, 0);
}

void WorkBenchesModule::AddToResult(int32_t workBenchIndex, const std::string& itemId, int32_t count) {
  if (ItemOf(*definitions_, itemId) == nullptr) return;
  Wrapper(workBenchIndex).S().CraftResult.Add(itemId, count, 0, 1.0f);
}

// An unknown bench gives false here and in TakeCraftResult, unlike the swaps, which throw.
bool WorkBenchesModule::TakeCraftResultToStorageStack(int32_t factoryId, int32_t storageId, int32_t storageStackIndex,
                                                      int32_t craftResultIndex) {
  if (FindWrapper(factoryId) == nullptr) return false;
  return Wrapper(factoryId).TryGetCraftResult(storageId, storageStackIndex, craftResultIndex);
}

bool WorkBenchesModule::TakeCraftResult(int32_t factoryId, int32_t storageId, int32_t craftResultIndex) {
  if (FindWrapper(factoryId) == nullptr) return false;
  return Wrapper(factoryId).TryGetCraftResult(storageId, craftResultIndex);
}

bool WorkBenchesModule::HasNothingToGet(int32_t id) const {
  const WorkBenchStateWrapper* bench = FindWrapper(id);
  if (bench == nullptr) throw KeyNotFoundError("no work bench has the id " + std::to_string(id));
  return bench->CanGetCraftResult() == cairn::CanGetCraftResult::NoOneToGet;
}

bool WorkBenchesModule::NeedTick() const {
  for (const auto& wrapper : _benchStateWrappers)
    if (wrapper->NeedUpdateState()) return true;
  return false;
}

// Walks by index, so a bench registered during an update leaves no broken iterator behind.
void WorkBenchesModule::Tick() {
  // A fixed order: a parsing finished on one bench may raise a category level that the drop
  // rolls of a later bench in the same tick already use.
  for (size_t i = 0; i < _benchStateWrappers.size(); ++i) _benchStateWrappers[i]->UpdateState(false);
}

// ---- speed-ups ----

uint32_t WorkBenchesModule::GetSpeedUpPrice(double seconds, float craftSpeedUpModifier) {
  // Up to 30 s is free. Beyond that the modifier is the number of seconds that one coin buys,
  // rounded up: 90 s at a modifier of 60 costs 2.
  if (seconds <= 30) return 0;
  return static_cast<uint32_t>(std::ceil(seconds / static_cast<double>(craftSpeedUpModifier)));
}

// Covers the craft in process and, failing that, the recipe that the ingredients would start, with
// its full duration. The outputs are reset first; recipe may be set even when the answer is false,
// if the craft has no time left.
bool WorkBenchesModule::CanSpeedUp(int32_t factoryId, const RecipeDef*& recipe, int64_t& timeToEnd) const {
  const WorkBenchStateWrapper* bench = FindWrapper(factoryId);
  if (bench == nullptr) throw KeyNotFoundError("no work bench has the id " + std::to_string(factoryId));
  recipe = nullptr;
  timeToEnd = 0;
  if (bench->RecipeInProcess() != WithIdItemHashName() && bench->RecipeDef() != nullptr) {
    recipe = bench->RecipeDef();
    timeToEnd = bench->TimeToEnd();
    return timeToEnd != 0;
  }
  recipe = bench->GetRecipeFromItemsAndWorkBench();
  if (recipe == nullptr) return false;
  timeToEnd = recipe->TimeInMilliseconds();
  return true;
}

bool WorkBenchesModule::CanSpeedUpByCoins(int32_t factoryId) const {
  const RecipeDef* recipe = nullptr;
  int64_t time = 0;
  return CanSpeedUp(factoryId, recipe, time);
}

// Only factory recipes can forbid the advert; recipes of other kinds pass.
bool WorkBenchesModule::CanSpeedUpByAds(int32_t factoryId, const RecipeDef*& recipe, int64_t& timeToEnd) const {
  if (!CanSpeedUp(factoryId, recipe, timeToEnd)) return false;
  const auto* factoryRecipe = dynamic_cast<const RecipeFactory*>(recipe);
  return factoryRecipe == nullptr || factoryRecipe->CanAccelerationByAdv;
}

bool WorkBenchesModule::CanSpeedUpByAds(int32_t factoryId) const {
  const RecipeDef* recipe = nullptr;
  int64_t time = 0;
  return CanSpeedUpByAds(factoryId, recipe, time);
}

// Works out the cost without changing anything. An oven must have fuel for the whole rest of the
// craft: what burns already counts first, then units from its slot, and only the remainder is
// bought as default fuel.
WorkBenchesModule::SpeedUpData WorkBenchesModule::GetSpeedUpData(int64_t time, const WorkBenchStateWrapper& state,
                                                                 int64_t currentTime) const {
  SpeedUpData data;
  if (state.WorkBenchNeedFuel()) {
    int64_t r = state.GetRemainingFuelTime(currentTime);
    const int64_t t = time;
    if (t > r) {
      if (const FuelDef* fuel = state.GetFuelInInventory(); fuel != nullptr && fuel->FuelTime > 0) {
        // Units needed, rounded up. For 100 s to go, 20 s burning and units of 30 s that is 3; if
        // the slot holds 1, it is spent and covers the time up to 50 s.
        const int64_t n = (t - r + fuel->FuelTime - 1) / fuel->FuelTime;
        const int64_t held = state.Inventory().GetAt(Fuel).Count;
        data.SpendFuelFromWorkbenchCount = static_cast<uint32_t>(std::min(n, held));
        r += fuel->FuelTime * static_cast<int64_t>(data.SpendFuelFromWorkbenchCount);
      }
      // The 50 s still missing in that case take 2 units of a default fuel that burns 25 s. The
      // default fuel is asked for only here, so an oven with enough fuel works without its
      // definition.
      if (t > r) {
        const int64_t each = DefaultFuel().FuelTime;
        if (each <= 0) throw std::logic_error("the default fuel burns for no time");
        data.SpendDefaultFuelCount = static_cast<uint32_t>((t - r + each - 1) / each);
      }
    }
  }
  data.SpeedUpPrice = GetSpeedUpPrice(static_cast<double>(time) / 1000.0, Constants().CraftSpeedUpModifier);
  data.FuelPrice = data.SpendDefaultFuelCount * Constants().FuelCoinsCost;
  return data;
}

// 0 means either that nothing can be sped up or that it is free.
uint32_t WorkBenchesModule::GetSpeedUpPrice(int32_t factoryId) const {
  const RecipeDef* recipe = nullptr;
  int64_t time = 0;
  if (!CanSpeedUp(factoryId, recipe, time)) return 0;
  return GetSpeedUpData(time, *FindWrapper(factoryId), time_->GetTimeStamp()).FullSpeedUpCost();
}

// The price is fixed before the payment and nothing on the bench changes unless the money was
// spent. Fuel is booked before the craft is completed, because completing moves the fuel window
// back by the rest of the craft.
void WorkBenchesModule::SpeedUpByCoins(int32_t factoryId) {
  WorkBenchStateWrapper& bench = Wrapper(factoryId);
  const RecipeDef* recipe = nullptr;
  int64_t time = 0;
  uint32_t cost = 0;
  if (CanSpeedUp(factoryId, recipe, time)) {
    const SpeedUpData data = GetSpeedUpData(time, bench, time_->GetTimeStamp());
    cost = data.FullSpeedUpCost();
    if (money_->SpendMoney(cost)) {
      if (bench.WorkBenchNeedFuel()) {
        bench.ProcessSpendWorkbenchFuel(data.SpendFuelFromWorkbenchCount);
        if (data.SpendDefaultFuelCount != 0) bench.ProcessAddFuel(&DefaultFuel(), data.SpendDefaultFuelCount);
        bench.CompleteSpeedUpWithFuelConsumption(*recipe);
        // Bought fuel left over after the craft is not kept.
        if (data.SpendDefaultFuelCount != 0) bench.RemoveFuel();
      } else {
        bench.CompleteSpeedUp(*recipe);
      }
      events_->PushEvent(SpeedUpCraftEvent{recipe, bench.FactoryDefId(), static_cast<int32_t>(cost), true});
      return;
    }
  }
  // Reached when there is nothing to speed up, with cost 0, or when the payment fails, with the
  // price that was asked. The recipe is the one in process and may be null.
  events_->PushEvent(SpeedUpCraftEvent{bench.RecipeDef(), bench.FactoryDefId(), static_cast<int32_t>(cost), false});
}

// The daily limit is checked before the recipe, and the counter rises only after a skip was made,
// so a refused attempt uses up nothing.
void WorkBenchesModule::SpeedUpByAds(int32_t factoryId) {
  WorkBenchStateWrapper& bench = Wrapper(factoryId);
  const RecipeDef* recipe = nullptr;
  int64_t time = 0;
  if (HasReachAdsDailyLimit()) {
    LogWarning(logger_.Get(), "the speed-ups by advert of the day are used up");
  } else if (CanSpeedUpByAds(factoryId, recipe, time)) {
    const GameConstantsDef& constants = Constants();
    // The timer constant is in seconds, the craft times in milliseconds.
    bench.SkipTimeByAds(*recipe, constants.FactoriesAdvAccelerationTimer * 1000.0f, constants.FactoriesAdvCoeff);
    IncreaseAdsDailyCounter();
    events_->PushEvent(SpeedUpCraftEvent{recipe, bench.FactoryDefId(), 0, true});
    return;
  }
  events_->PushEvent(SpeedUpCraftEvent{bench.RecipeDef(), bench.FactoryDefId(), 0, false});
}

// Time until the day of the last advert ends. Used at 1.75 days, the limit runs to day 2; asked at
// 1.9 it gives 0.1 day, and from day 2 on it stays 0 until the next use.
double WorkBenchesModule::GetRemainingTimeToNextDaily() const {
  const int64_t last = State().LastUsingSpeedUpByAdsTime;
  // Rounds down for negative times too, where plain division would round towards zero: -1 belongs
  // to day -1, which ends at 0.
  const int64_t day = last >= 0 ? last / DayMilliseconds : (last - DayMilliseconds + 1) / DayMilliseconds;
  const int64_t next = (day + 1) * DayMilliseconds;
  const int64_t left = next - static_cast<int64_t>(time_->GetTimeStamp());
  return left < 0 ? 0.0 : static_cast<double>(left);
}

// A count from an earlier day does not matter, even though it is still stored: the remaining time
// is then 0.
bool WorkBenchesModule::HasReachAdsDailyLimit() const {
  return GetRemainingTimeToNextDaily() > 0 && State().SpeedUpByAdClicksCount >= Constants().MaxDailySpeedUpByAds;
}

void WorkBenchesModule::TryUpdateDailyLimit() {
  if (GetRemainingTimeToNextDaily() <= 0) State().SpeedUpByAdClicksCount = 0;
}

// The reset must come before the new time is stored. Afterwards the last use would lie in today,
// and yesterday's count would carry over.
void WorkBenchesModule::IncreaseAdsDailyCounter() {
  TryUpdateDailyLimit();
  State().LastUsingSpeedUpByAdsTime = time_->GetTimeStamp();
  State().SpeedUpByAdClicksCount += 1;
}

CAIRN_STATE_TYPE_ENTRY(WorkBenchesModuleState);

}  // namespace cairn
