/*
 * Joins the saved set of opened recipes with an index of recipe definitions, and answers from the
 * two what can be made, what is new and what was looked at. The constructor builds the index once;
 * it holds pointers into the definitions, so those must outlive the module. The plain OpenRecipe
 * writes the key without asking; the storage and experiment variants check first, call it and then
 * push an event. Queries walk either the index or the opened keys, and a key resolved through
 * GetRecipe may yield null if its recipe is not in the index.
 */
#include "logic/crafting/recipes_module.h"

#include <utility>

#include "core/logging/logger.h"

namespace cairn {

// The value false means opened but not yet watched. Only craft and factory recipes are walked
// here; a parsing recipe that needs no item and is not experimental is opened by
// AddRemoveFromDefs, which goes over the whole index.
std::shared_ptr<RecipesModuleState> RecipesModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<RecipesModuleState>();
  auto open = [&](const RecipeDef& recipe) {
    if (!recipe.NeedRecipe && !recipe.IsExperimental) state->OpenedRecipes.TryAdd(WithIdItemHashName(recipe.Id), false);
  };
  for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(GetDefinitions())) open(*recipe);
  for (const RecipeFactory* recipe : AllOrNone<RecipeFactory>(GetDefinitions())) open(*recipe);
  return state;
}

RecipesModule::RecipesModule(std::shared_ptr<RecipesModuleState> state, const IDefinitions& definitions,
                             EventManager& events, Logger<RecipesModule> logger, StoragesModule& storages,
                             di::LazyDependency<IExperienceModule> experience)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      logger_(std::move(logger)),
      storages_(&storages),
      experience_(std::move(experience)) {
  // Collected before the loops below, because the parsing loop lists its recipes under each of
  // these tables.
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(definitions))
    if (factory->FactoryType == _parsingTableFactoryType) _parsingFactories.push_back(factory);
  // The first recipe with an id wins. A repeated id goes neither into the map nor into the list,
  // so both hold the same recipes.
  auto index = [&](const RecipeDef* recipe) {
    if (_allRecipes.TryAdd(WithIdItemHashName(recipe->Id), recipe)) _allRecipesList.push_back(recipe);
  };
  // Appends to the factory's list and creates it on first use. Find runs again after Add to reach
  // the stored list.
  auto list = [&](WithIdItemHashName factory, const RecipeDef* recipe) {
    List<const RecipeDef*>* recipes = _byFactoryRecipes.Find(factory);
    if (recipes == nullptr) {
      _byFactoryRecipes.Add(factory, {});
      recipes = _byFactoryRecipes.Find(factory);
    }
    recipes->push_back(recipe);
  };
  for (const RecipeFactory* recipe : AllOrNone<RecipeFactory>(definitions)) {
    index(recipe);
    for (const std::string& factory : recipe->Factories) list(WithIdItemHashName(factory), recipe);
  }
  for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(definitions)) {
    index(recipe);
    for (const std::string& factory : recipe->Factories) list(WithIdItemHashName(factory), recipe);
  }
  for (const ParsingRecipe* recipe : AllOrNone<ParsingRecipe>(definitions)) {
    index(recipe);
    for (const FactoryDef* factory : _parsingFactories) list(WithIdItemHashName(factory->Id), recipe);
  }
}

const RecipeDef* RecipesModule::GetRecipe(WithIdItemHashName recipeId) const {
  const RecipeDef* const* recipe = _allRecipes.Find(recipeId);
  return recipe == nullptr ? nullptr : *recipe;
}

// Asks through the lazy dependency on each call. Without an experience module the level is 0, so a
// recipe with LVL 1 is out of reach.
int32_t RecipesModule::PlayerLevel() const {
  const IExperienceModule* experience = experience_.Value();
  return experience == nullptr ? 0 : experience->GetLvl();
}

// An id that is not opened is ignored without an event, so watching cannot open a recipe.
void RecipesModule::MarkAsWatched(const std::string& recipeId) {
  bool* watched = State().OpenedRecipes.Find(WithIdItemHashName(recipeId));
  if (watched == nullptr) return;
  *watched = true;
  events_->PushEvent(OnRecipeWatchEvent{recipeId});
}

// The checks come before the storage is touched: a recipe item that is unknown or already learned
// keeps its unit.
void RecipesModule::OpenRecipe(int32_t storageId, int32_t slotIndex) {
  const GameItemsStack& stack = storages_->GetAt(storageId, slotIndex);
  // Copied into a string because stack refers to the slot itself, and the id is still needed after
  // RemoveOneAt has changed that slot.
  const std::string recipeId(stack.ItemId().value_or(std::string_view()));
  if (stack.IsEmpty() || GetRecipe(WithIdItemHashName(recipeId)) == nullptr) {
    LogWarning(logger_.Get(), "the slot holds no recipe to learn");
    return;
  }
  if (IsRecipeOpened(recipeId)) {
    LogWarning(logger_.Get(), "try to open already opened reciepe");
    return;
  }
  OpenRecipe(recipeId);
  storages_->RemoveOneAt(storageId, slotIndex);
  events_->PushEvent(OnRecipeOpenEvent{recipeId, false});
}

// TryAdd leaves an existing key alone, so opening twice does not turn a watched recipe back into a
// new one. AddRemoveFromDefs relies on this, as it calls here for recipes that are open already.
void RecipesModule::OpenRecipe(const std::string& recipeId) {
  State().OpenedRecipes.TryAdd(WithIdItemHashName(recipeId), false);
}

// Uses up no item. The benches call it when the player takes the product of an experimental recipe
// that was still closed.
void RecipesModule::OpenExperimentRecipe(const std::string& recipeId) {
  if (IsRecipeOpened(recipeId)) {
    LogWarning(logger_.Get(), "try to open already opened reciepe");
    return;
  }
  OpenRecipe(recipeId);
  events_->PushEvent(OnRecipeOpenEvent{recipeId, true});
}

// A recipe that needs an item stays open if it was opened before; only keys missing from the index
// are dropped.
void RecipesModule::AddRemoveFromDefs() {
  for (const RecipeDef* recipe : _allRecipesList) {
    if (!recipe->NeedRecipe && !recipe->IsExperimental) OpenRecipe(recipe->Id);
  }
  // Gathered first and removed afterwards, because removing inside the walk would change the
  // dictionary being iterated.
  List<WithIdItemHashName> gone;
  for (const auto& [key, watched] : State().OpenedRecipes)
    if (!_allRecipes.ContainsKey(key)) gone.push_back(key);
  for (WithIdItemHashName key : gone) State().OpenedRecipes.Remove(key);
}

// An opened key without a definition has no level to compare and counts as available.
bool RecipesModule::IsRecipeOpenedAndAvailableToCraft(const std::string& recipeId) const {
  if (!IsRecipeOpened(recipeId)) return false;
  const RecipeDef* recipe = GetRecipe(WithIdItemHashName(recipeId));
  return recipe == nullptr || PlayerLevel() >= recipe->LVL;
}

bool RecipesModule::IsRecipeWatched(const std::string& recipeId) const {
  const bool* watched = State().OpenedRecipes.Find(WithIdItemHashName(recipeId));
  return watched != nullptr && *watched;
}

// Returns a copy, and an empty list for a factory without recipes. Closed recipes are included.
List<const RecipeDef*> RecipesModule::GetAllRecipesFor(WithIdItemHashName fabriqueId) const {
  const List<const RecipeDef*>* recipes = _byFactoryRecipes.Find(fabriqueId);
  return recipes == nullptr ? List<const RecipeDef*>{} : *recipes;
}

// Does not use the factory index: CanCraftOnFactory decides, and the result follows the order of
// the opened keys. Keys without a recipe are skipped.
List<const RecipeDef*> RecipesModule::GetAllOpenedRecipesFor(WithIdItemHashName fabriqueId) const {
  List<const RecipeDef*> out;
  for (const auto& [key, watched] : State().OpenedRecipes) {
    const RecipeDef* recipe = GetRecipe(key);
    if (recipe != nullptr && recipe->CanCraftOnFactory(fabriqueId)) out.push_back(recipe);
  }
  return out;
}

List<const RecipeDef*> RecipesModule::GetAllOpenedRecipesFor(const List<WithIdItemHashName>& factories) const {
  List<const RecipeDef*> out;
  for (const auto& [key, watched] : State().OpenedRecipes) {
    const RecipeDef* recipe = GetRecipe(key);
    if (recipe != nullptr && recipe->CanCraftOnFactories(factories)) out.push_back(recipe);
  }
  return out;
}

List<const RecipeDef*> RecipesModule::GetAllOpenedRecipesFor(const std::string& fabriqueId,
                                                             RecipeType recipeType) const {
  List<const RecipeDef*> out;
  for (const RecipeDef* recipe : GetAllOpenedRecipesFor(fabriqueId))
    if (recipe->RecipeType == recipeType) out.push_back(recipe);
  return out;
}

// Experimental recipes are listed even while closed. The walk follows the index, so the order is
// that of the definitions, not that of opening.
List<const RecipeDef*> RecipesModule::GetAllOpenedOrExperimentalRecipesFor(
    const List<WithIdItemHashName>& factories) const {
  List<const RecipeDef*> out;
  for (const RecipeDef* recipe : _allRecipesList) {
    if (recipe->CanCraftOnFactories(factories) && (recipe->IsExperimental || IsRecipeOpened(recipe->Id)))
      out.push_back(recipe);
  }
  return out;
}

// A null recipeType means any type. Recipes above the player's level are passed over, so they
// count as new only once the level reaches them.
bool RecipesModule::HasAnyNotWatched(const std::string& fabriqueId, const RecipeType* recipeType) const {
  const int32_t level = PlayerLevel();
  for (const RecipeDef* recipe : GetAllOpenedRecipesFor(fabriqueId)) {
    if (recipeType != nullptr && recipe->RecipeType != *recipeType) continue;
    if (!recipe->HideRecipe && !IsRecipeWatched(recipe->Id) && recipe->LVL <= level) return true;
  }
  return false;
}

bool RecipesModule::HasAnyNotWatchedOpenedRecipe(const std::string& fabriqueId) const {
  return HasAnyNotWatched(fabriqueId, nullptr);
}

bool RecipesModule::HasAnyNotWatchedOpenedRecipe(const std::string& fabriqueId, RecipeType recipeType) const {
  return HasAnyNotWatched(fabriqueId, &recipeType);
}

// Levels 4 to 6 give the recipes of LVL 5 and 6, not 4; equal levels give none. A recipe must also
// be opened already, so one that still waits for its recipe item is not reported.
List<const RecipeCraft*> RecipesModule::GetNewRecipes(int32_t oldLvl, int32_t newLvl) const {
  List<const RecipeCraft*> out;
  for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(*definitions_)) {
    if (recipe->RecipeType != RecipeType::None && !recipe->HideRecipe && IsRecipeOpened(recipe->Id) &&
        oldLvl < recipe->LVL && recipe->LVL <= newLvl)
      out.push_back(recipe);
  }
  return out;
}

bool RecipesModule::HasNewFactories(int32_t oldLvl, int32_t newLvl) const {
  for (const FactoryDef* factory : AllOrNone<FactoryDef>(*definitions_))
    if (oldLvl < factory->PlayerLvl && factory->PlayerLvl <= newLvl) return true;
  return false;
}

CAIRN_STATE_TYPE_ENTRY(RecipesModuleState);

}  // namespace cairn
