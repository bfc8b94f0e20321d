/*
 * Levels recipe categories with the experience of finished parsing crafts, keeps one category
 * current with a time-limited boost, and rolls whether a pull position yields its resource.
 * OnCraftComplete adds to a category's accumulated experience; the level is never stored but
 * worked out from that total on each read, and GetDropProbability takes its chance from that
 * level's list. RollCategory picks the next current category, called from the tick, the session
 * start or a paid reroll. They all share the module state, which keys categories by id hash.
 */
#include "logic/crafting/recipe_categories_module.h"

#include <stdexcept>
#include <utility>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/items/dice_table.h"

namespace cairn {
namespace {

std::string FloatText(float value) {
  // std::to_string writes six decimals, so 0.250000 is cut to 0.25, and 10.000000 first to "10."
  // and then to 10. The trimming stops at the point, which keeps the zero of the 10.
  std::string text = std::to_string(value);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The normalised durability of a stack's item; nullopt for an item without durability.
std::optional<float> NormalisedDurability(const GameItemDef* item, int32_t durability) {
  if (item == nullptr) return std::nullopt;
  const std::optional<int32_t> full = DefinitionDurability(*item);
  // A full durability of zero counts as having none, which also keeps the division below from
  // dividing by zero.
  if (!full || *full == 0) return std::nullopt;
  // Both sides are cast first, because 30 of 120 must give 0.25 and integer division would give 0.
  return static_cast<float>(durability) / static_cast<float>(*full);
}

}  // namespace

std::shared_ptr<RecipeCategoriesModuleState> RecipeCategoriesModuleStateBuilder::GetDefaultState() {
  auto state = std::make_shared<RecipeCategoriesModuleState>();
  for (const RecipeCategory* category : AllOrNone<RecipeCategory>(GetDefinitions()))
    state->CategoryStates.TryAdd(WithIdItemHashName(category->Id), RecipeCategoryState{});
  return state;
}

RecipeCategoriesModule::RecipeCategoriesModule(std::shared_ptr<RecipeCategoriesModuleState> state,
                                               const IDefinitions& definitions, SharedLogicRandom& random,
                                               SharedLogicTime& time, MoneyModule& money, EventManager& events,
                                               Logger<RecipeCategoriesModule> logger)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      random_(&random),
      time_(&time),
      money_(&money),
      events_(&events),
      logger_(std::move(logger)) {
  // Bench crafts reach this module through the event, so the work bench needs no reference to it.
  events_->SubscribeTo(BindEventHandler<&RecipeCategoriesModule::OnCraftComplete>(this));
}

const RecipeCategoryState& RecipeCategoriesModule::CategoryState(WithIdItemHashName categoryId) const {
  // A category without an entry reads as a fresh one. The object is static so that the returned
  // reference stays valid, and reading adds nothing to the state.
  static const RecipeCategoryState fresh;
  const RecipeCategoryState* state = State().CategoryStates.Find(categoryId);
  return state == nullptr ? fresh : *state;
}

RecipeCategoryState& RecipeCategoriesModule::MutableCategoryState(WithIdItemHashName categoryId) {
  RecipeCategoryState* state = State().CategoryStates.Find(categoryId);
  if (state != nullptr) return *state;
  State().CategoryStates.Add(categoryId, RecipeCategoryState{});
  // Looked up again so that the caller gets the entry held in the state and not the temporary
  // passed to Add; changes made through it are kept.
  return *State().CategoryStates.Find(categoryId);
}

// An item listed in two categories belongs to the one that comes first in the definitions.
const RecipeCategory* RecipeCategoriesModule::GetCategory(const std::string& parsingItemId) const {
  for (const RecipeCategory* category : AllOrNone<RecipeCategory>(*definitions_))
    for (const std::string& item : category->Items)
      if (item == parsingItemId) return category;
  return nullptr;
}

const RecipeCategory* RecipeCategoriesModule::GetRecipeCategory(WithIdItemHashName recipeId) const {
  const ParsingRecipe* recipe = nullptr;
  if (!definitions_->TryGetValue<ParsingRecipe>(recipeId.Value, recipe)) return nullptr;
  return GetCategory(recipe->ParsingItemId);
}

int32_t RecipeCategoriesModule::LevelFromExp(const RecipeCategory& category, float exp) const {
  int32_t level = _minCategoryLvl;
  // Levels are climbed one by one from 1 and the climb ends at the first missing level or unmet
  // threshold. With thresholds 0, 100 and 250, an experience of 120 gives level 2. A gap in the
  // map hides the levels above it, so levels must be numbered without gaps.
  for (int32_t key = 1;; ++key) {
    const List<float>* entry = category.CategoryLvlMap.Find(key);
    if (entry == nullptr || entry->empty() || exp < entry->front()) break;
    level = key;
  }
  return level;
}

int32_t RecipeCategoriesModule::GetCategoryLvl(WithIdItemHashName categoryId) const {
  const RecipeCategory* category = nullptr;
  if (!definitions_->TryGetValue<RecipeCategory>(categoryId.Value, category)) return _minCategoryLvl;
  return LevelFromExp(*category, CategoryState(categoryId).AccumulatedExp);
}

int32_t RecipeCategoriesModule::GetCurrentCategoryLvl() const {
  // 0 stands for no current category.
  if (State().CurrentCategory == WithIdItemHashName()) return 0;
  return GetCategoryLvl(State().CurrentCategory);
}

float RecipeCategoriesModule::Threshold(const RecipeCategory& category, int32_t level) const {
  const List<float>* entry = category.CategoryLvlMap.Find(level);
  // -1 marks a level that is not in the map or has an empty list; the experience getters pass it
  // on to their callers.
  return entry == nullptr || entry->empty() ? -1.0f : entry->front();
}

float RecipeCategoriesModule::GetExpToCurrentLvl(WithIdItemHashName categoryId) const {
  const RecipeCategory* category = nullptr;
  if (!definitions_->TryGetValue<RecipeCategory>(categoryId.Value, category)) return -1;
  return Threshold(*category, GetCategoryLvl(categoryId));
}

float RecipeCategoriesModule::GetExpToNextLvl(WithIdItemHashName categoryId) const {
  const RecipeCategory* category = nullptr;
  if (!definitions_->TryGetValue<RecipeCategory>(categoryId.Value, category)) return -1;
  // At the highest level there is no next entry, so the result is -1.
  return Threshold(*category, GetCategoryLvl(categoryId) + 1);
}

float RecipeCategoriesModule::ProgressAfter(const RecipeCategory& category, float exp) const {
  // The level comes from the stored experience, not from the exp argument, so a preview is
  // measured against the level the player has now. With thresholds 100 and 250 and the player at
  // level 2, an exp of 175 gives 0.5 and one of 310 gives 1.4: callers must expect values above 1.
  const int32_t level = LevelFromExp(category, CategoryState(WithIdItemHashName(category.Id)).AccumulatedExp);
  const List<float>* next = category.CategoryLvlMap.Find(level + 1);
  // With no next level the bar is full.
  if (next == nullptr || next->empty()) return 1;
  const float current = Threshold(category, level);
  return (exp - current) / (next->front() - current);
}

float RecipeCategoriesModule::GetNormalizedProgressToNextLvl(WithIdItemHashName categoryId) const {
  const RecipeCategory* category = nullptr;
  if (!definitions_->TryGetValue<RecipeCategory>(categoryId.Value, category)) return 1;
  return ProgressAfter(*category, CategoryState(categoryId).AccumulatedExp);
}

float RecipeCategoriesModule::GetNormalizedProgressToNextLvlAfterCompleteCraft(WithIdItemHashName categoryId,
                                                                               WithIdItemHashName recipeId,
                                                                               bool calculateBoost,
                                                                               const GameItemsStack& parsingStack) const {
  const RecipeCategory* category = nullptr;
  if (!definitions_->TryGetValue<RecipeCategory>(categoryId.Value, category)) return 1;
  const ParsingRecipe* recipe = nullptr;
  float exp = 0;
  // Applies the same factors as OnCraftComplete, and the two must stay in step or the preview will
  // differ from what the craft awards. A recipe worth 10 with a boost of 2 and a durability
  // coefficient of 0.5 adds 10. An unknown recipe adds 0 and yields the present progress.
  if (definitions_->TryGetValue<ParsingRecipe>(recipeId.Value, recipe)) {
    exp = recipe->RecipeExp;
    if (calculateBoost && IsBoosted(categoryId)) exp *= category->BoostCoefficient;
    if (!parsingStack.IsEmpty()) {
      if (const std::optional<float> d = NormalisedDurability(parsingStack.Item(), parsingStack.DurabilityValue))
        exp *= recipe->GetDurabilityCoefficient(*d);
    }
  }
  return ProgressAfter(*category, exp + CategoryState(categoryId).AccumulatedExp);
}

const RecipeCategory* RecipeCategoriesModule::GetCurrentCategoryDef() const {
  const RecipeCategory* category = nullptr;
  if (State().CurrentCategory == WithIdItemHashName()) return nullptr;
  return definitions_->TryGetValue<RecipeCategory>(State().CurrentCategory.Value, category) ? category : nullptr;
}

SharedLogicTimeStamp RecipeCategoriesModule::GetCurrentCategoryRemainingTime() const {
  if (State().CurrentCategory == WithIdItemHashName()) return 0;
  const int64_t end = CategoryState(State().CurrentCategory).EndTimeStamp;
  const int64_t now = Now();
  // An end that has passed gives 0, never a negative time.
  return now < end ? end - now : 0;
}

float RecipeCategoriesModule::GetDropProbability(const RecipeDef& recipe, int32_t slotIndex,
                                                 const GameItemsStack& parsingItem) const {
  const auto* parsing = dynamic_cast<const ParsingRecipe*>(&recipe);
  if (parsing == nullptr) throw std::logic_error("call only for parsing recipes");
  // An item that is in no category drops with full chance, lowered only by its durability.
  float p = 1;
  if (const RecipeCategory* category = GetCategory(parsing->ParsingItemId)) {
    const int32_t level = GetCategoryLvl(WithIdItemHashName(category->Id));
    // The load check makes sure every level lists a chance for every pull position.
    p = category->CategoryLvlMap.At(level).at(static_cast<size_t>(slotIndex) + 1);
  }
  float c = 1;
  if (!parsingItem.IsEmpty()) {
    if (const std::optional<float> d = NormalisedDurability(parsingItem.Item(), parsingItem.DurabilityValue))
      c = parsing->GetDurabilityCoefficient(*d);
  }
  // For a level list of 100, 0.8, 0.5, slot 1 reads 0.5, and a durability coefficient of 0.5 makes
  // it 0.25. It gets the same rounding as the draw in CanDropResult, so both sides of that
  // comparison are on the same steps.
  return RoundDiceDraw(p * c);
}

bool RecipeCategoriesModule::CanDropResult(const RecipeDef& recipe, int32_t slotIndex,
                                           const GameItemsStack& parsingItem) {
  if (dynamic_cast<const ParsingRecipe*>(&recipe) == nullptr) throw std::logic_error("call only for parsing recipes");
  const float probability = GetDropProbability(recipe, slotIndex, parsingItem);
  // Each call takes one draw from the shared random, whatever the probability. Asking twice for
  // one slot can give two different answers and moves on the draws that follow.
  const float r = RoundDiceDraw(random_->NextFloat(0.0f, 1.0f));
  const bool drops = r <= probability;
  const std::string hash = std::to_string(WithIdItemHashName(recipe.Id).Value);
  LogDebug(logger_.Get(), "recipe " + hash + " slot with index " + std::to_string(slotIndex) +
                              (drops ? " can drop parsing result with probability "
                                     : " can not drop parsing result  with probability ") +
                              FloatText(probability));
  return drops;
}

void RecipeCategoriesModule::RollCategory(bool isForceRoll) {
  const SharedLogicTimeStamp now = Now();
  // Read before the current category is overwritten, because the change event carries it. It is
  // null when there was none.
  const RecipeCategory* old = GetCurrentCategoryDef();
  AbstractDiceTable<WithIdDiceUnit> dice;
  RecipeCategoriesModuleState& state = State();
  const bool hasCurrent = state.CurrentCategory != WithIdItemHashName();
  // The history keeps a category from returning until the others have had a turn.
  if (hasCurrent) state.PreviousCategories.push_back(state.CurrentCategory);
  const auto categories = AllOrNone<RecipeCategory>(*definitions_);
  // Once the history covers all categories a new round starts. With A, B and C rolled in that
  // order, leaving C makes the history three long, it is cleared, and A or B may follow; C itself
  // is still passed over as the current one.
  if (state.PreviousCategories.size() == categories.size()) state.PreviousCategories.clear();
  for (const RecipeCategory* category : categories) {
    const WithIdItemHashName id(category->Id);
    if (id == state.CurrentCategory) continue;
    bool previous = false;
    for (WithIdItemHashName p : state.PreviousCategories) previous = previous || p == id;
    if (!previous) dice.AddUnit(WithIdDiceUnit{category->Id, category->Weight});
  }
  // A paid reroll ends the old boost at once. An ordinary roll leaves the end time as it was, so a
  // craft that finished before it still earns the boost even if it is reported after the change.
  if (hasCurrent && isForceRoll) MutableCategoryState(state.CurrentCategory).EndTimeStamp = now;
  const WithIdDiceUnit rolled = dice.Dice(*random_);
  const RecipeCategory* next = nullptr;
  // With one category defined and already current, the table has no units. The current category is
  // then cleared and no change event is pushed.
  if (rolled.Id.empty() || !definitions_->TryGetValue<RecipeCategory>(rolled.Id, next)) {
    state.CurrentCategory = WithIdItemHashName();
    LogError(logger_.Get(), "no recipe category can be rolled: the definitions hold " +
                                std::to_string(categories.size()) + " and at least two are needed");
    return;
  }
  state.CurrentCategory = WithIdItemHashName(next->Id);
  RecipeCategoryState& nextState = MutableCategoryState(state.CurrentCategory);
  nextState.LastStartTimeStamp = now;
  // ExpBonusTime was turned into milliseconds when the record was loaded, so it is added as it is.
  nextState.EndTimeStamp = now + next->ExpBonusTime;
  events_->PushEvent(ChangeRecipeItemCategoryEvent{next, old});
}

void RecipeCategoriesModule::TryChangeCategory() {
  const RecipeCategory* current = GetCurrentCategoryDef();
  if (current == nullptr) {
    LogWarning(logger_.Get(), "a recipe category reroll needs a current category, and there is none");
    return;
  }
  if (AllOrNone<RecipeCategory>(*definitions_).size() < 2) {
    // No other category could follow; paying would buy nothing.
    LogWarning(logger_.Get(), "a recipe category reroll needs a second category, and there is none");
    return;
  }
  // Both refusals above come before the payment, so a reroll that cannot happen costs nothing.
  if (!money_->SpendMoney(current->ChangePrice)) return;
  RollCategory(true);
  // The pointer still names the category that was left, whose price was paid, although the state
  // already holds the new one.
  events_->PushEvent(CategoryRerollEvent{current->Id, static_cast<int32_t>(current->ChangePrice)});
}

bool RecipeCategoriesModule::NeedTick() const {
  // With no category defined, a roll could only log its error, so no tick is asked for.
  return !AllOrNone<RecipeCategory>(*definitions_).empty() && NeedRollCategory();
}

void RecipeCategoriesModule::Tick() {
  if (NeedRollCategory()) RollCategory(false);
}

void RecipeCategoriesModule::HandleSessionStart() {
  // The same test as in Tick, so a roll that is due does not wait for the first tick of the
  // session.
  if (NeedRollCategory()) RollCategory(false);
}

// Brings a saved state in line with the definitions in use: ids that are no longer defined leave
// the history, the category states and the current category, and new categories get a fresh entry.
void RecipeCategoriesModule::HandleDefsChange() {
  RecipeCategoriesModuleState& state = State();
  auto defined = [&](WithIdItemHashName id) {
    const RecipeCategory* category = nullptr;
    return definitions_->TryGetValue<RecipeCategory>(id.Value, category);
  };
  // Runs from the back, since erasing moves later elements down and a forward walk would skip the
  // one after each erased id. Testing before the decrement ends the unsigned index at 0 and lets
  // an empty list pass.
  for (size_t i = state.PreviousCategories.size(); i-- > 0;)
    if (!defined(state.PreviousCategories[i])) state.PreviousCategories.erase(state.PreviousCategories.begin() + i);
  // Collected first and removed afterwards, so the dictionary is not changed while it is being
  // walked.
  List<WithIdItemHashName> gone;
  for (const auto& [id, categoryState] : state.CategoryStates)
    if (!defined(id)) gone.push_back(id);
  for (WithIdItemHashName id : gone) state.CategoryStates.Remove(id);
  for (const RecipeCategory* category : AllOrNone<RecipeCategory>(*definitions_))
    state.CategoryStates.TryAdd(WithIdItemHashName(category->Id), RecipeCategoryState{});
  if (state.CurrentCategory != WithIdItemHashName() && !defined(state.CurrentCategory))
    state.CurrentCategory = WithIdItemHashName();
}

void RecipeCategoriesModule::OnCraftComplete(const work_bench_events::CraftCompleteEvent& e) {
  const auto* recipe = dynamic_cast<const ParsingRecipe*>(e.Recipe);
  // Other recipes finished on a bench give no category experience; a null recipe ends here as
  // well.
  if (recipe == nullptr) return;
  const RecipeCategory* category = GetCategory(recipe->ParsingItemId);
  if (category == nullptr) return;
  const WithIdItemHashName id(category->Id);
  // A category at the top level gains nothing more, so its total stops growing and no event is
  // pushed.
  if (GetCategoryLvl(id) > _maxCategoryLvl - 1) return;
  RecipeCategoryState& categoryState = MutableCategoryState(id);
  float exp = recipe->RecipeExp;
  // The boost depends on when the craft finished, not on when this event is handled.
  if (e.CompleteCraftTime < categoryState.EndTimeStamp) exp *= category->BoostCoefficient;
  if (const std::optional<float> d = NormalisedDurability(e.ParsingItem, e.ParsingItemDurability))
    exp *= recipe->GetDurabilityCoefficient(*d);
  // The level follows from the total, so it is read on both sides of the addition to notice a
  // change. A gain that crosses two thresholds pushes one level-up event, with the final level.
  const int32_t before = GetCategoryLvl(id);
  categoryState.AccumulatedExp += exp;
  const int32_t after = GetCategoryLvl(id);
  if (after != before) events_->PushEvent(RecipeItemCategoryLevelUp{category, after});
  events_->PushEvent(RecipeItemCategoryAddExpEvent{category});
  LogDebug(logger_.Get(), "add " + FloatText(exp) + " exp to " + category->Id);
}

CAIRN_STATE_TYPE_ENTRY(RecipeCategoriesModuleState);

}  // namespace cairn
