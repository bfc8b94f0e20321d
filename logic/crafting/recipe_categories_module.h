#pragma once
// Recipe categories: the items that can be dismantled on a parsing table belong to categories,
// each with its own experience and level; the level decides how likely a parsing is to yield
// each resource. One category at a time is current and boosted (more experience per parsing)
// until its boost ends; then another is rolled, never the one just current and, within one
// rotation, none that was current already. The player may pay coins to reroll at once.
//
// The definitions are expected to hold at least two categories. With fewer the roll finds no
// candidate: it still takes its one draw (as every dice draw does), leaves no current category
// and logs an error; a paid reroll without a current category, or without a second category to
// follow it, changes nothing and warns.

#include <cstdint>
#include <memory>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/random/shared_logic_random.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/money_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/items/game_items_stack.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

struct RecipeCategoryState {
  float AccumulatedExp = 0;  // never reset
  SharedLogicTimeStamp LastStartTimeStamp;  // when it last became current
  SharedLogicTimeStamp EndTimeStamp;        // end of its boost
  CAIRN_RECORD(RecipeCategoryState, "CommonModules.RecipeCategoryState", Class, (0, AccumulatedExp),
               (1, LastStartTimeStamp), (2, EndTimeStamp));
};

struct RecipeCategoriesModuleState final : ModuleState<RecipeCategoriesModuleState> {
  WithIdItemHashName CurrentCategory;  // 0: none
  List<WithIdItemHashName> PreviousCategories;  // current since the rotation's last reset, oldest first
  Dictionary<WithIdItemHashName, RecipeCategoryState> CategoryStates;
  CAIRN_RECORD(RecipeCategoriesModuleState, "CommonModules.RecipeCategoriesModuleState", Class, (0, CurrentCategory),
               (1, PreviousCategories), (2, CategoryStates));
};

// A fresh state per category, none current.
class RecipeCategoriesModuleStateBuilder final : public DefinitionsStateBuilder<RecipeCategoriesModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<RecipeCategoriesModuleState> GetDefaultState() override;
};

struct ChangeRecipeItemCategoryEvent {
  const RecipeCategory* NewCategory = nullptr;
  const RecipeCategory* OldCategory = nullptr;
  CAIRN_EVENT(ChangeRecipeItemCategoryEvent, "CommonModules");
};

struct CategoryRerollEvent {
  std::string RerolledCategory;
  int32_t Cost = 0;
  CAIRN_EVENT(CategoryRerollEvent, "CommonModules");
};

struct RecipeItemCategoryLevelUp {
  const cairn::RecipeCategory* RecipeCategory = nullptr;
  int32_t NewLevel = 0;
  CAIRN_EVENT(RecipeItemCategoryLevelUp, "CommonModules");
};

struct RecipeItemCategoryAddExpEvent {
  const cairn::RecipeCategory* RecipeCategory = nullptr;
  CAIRN_EVENT(RecipeItemCategoryAddExpEvent, "CommonModules");
};

class RecipeCategoriesModule final : public SerializableModuleBase<RecipeCategoriesModuleState>,
                                     public ITickable,
                                     public ISessionStartHandler,
                                     public IDefinitionsChangeHandler {
 public:
  static constexpr int32_t _minCategoryLvl = 1;
  static constexpr int32_t _maxCategoryLvl = 50;

  CAIRN_MODULE(RecipeCategoriesModule, "CommonModules.RecipeCategoriesModule");
  using CairnStateBuilder = RecipeCategoriesModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<ITickable, ISessionStartHandler, IDefinitionsChangeHandler>;
  using CairnInject = di::Inject<std::shared_ptr<RecipeCategoriesModuleState>, const IDefinitions&,
                                 SharedLogicRandom&, SharedLogicTime&, MoneyModule&, EventManager&,
                                 Logger<RecipeCategoriesModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TryChangeCategory));

  RecipeCategoriesModule(std::shared_ptr<RecipeCategoriesModuleState> state, const IDefinitions& definitions,
                         SharedLogicRandom& random, SharedLogicTime& time, MoneyModule& money, EventManager& events,
                         Logger<RecipeCategoriesModule> logger);

  // Command: pays the current category's change price and rolls another at once.
  void TryChangeCategory();

  // Direct reads.
  const RecipeCategory* GetCategory(const std::string& parsingItemId) const;
  const RecipeCategory* GetRecipeCategory(WithIdItemHashName recipeId) const;
  int32_t GetCategoryLvl(WithIdItemHashName categoryId) const;
  bool IsMaxLvl(WithIdItemHashName categoryId) const { return GetCategoryLvl(categoryId) > _maxCategoryLvl - 1; }
  int32_t GetCurrentCategoryLvl() const;
  float GetCategoryExp(WithIdItemHashName categoryId) const { return CategoryState(categoryId).AccumulatedExp; }
  float GetExpToCurrentLvl(WithIdItemHashName categoryId) const;
  float GetExpToNextLvl(WithIdItemHashName categoryId) const;
  float GetNormalizedProgressToNextLvl(WithIdItemHashName categoryId) const;
  float GetNormalizedProgressToNextLvlAfterCompleteCraft(WithIdItemHashName categoryId, WithIdItemHashName recipeId,
                                                         bool calculateBoost, const GameItemsStack& parsingStack) const;
  bool IsBoosted(WithIdItemHashName categoryId) const {
    return State().CurrentCategory != WithIdItemHashName() && State().CurrentCategory == categoryId;
  }
  const RecipeCategory* GetCurrentCategoryDef() const;
  SharedLogicTimeStamp GetCurrentCategoryRemainingTime() const;
  bool NeedRollCategory() const { return GetCurrentCategoryRemainingTime() == 0; }
  // The chance that the pull position of a parsing recipe yields; throws std::logic_error for
  // any other recipe.
  float GetDropProbability(const RecipeDef& recipe, int32_t slotIndex, const GameItemsStack& parsingItem) const;

  // For other logic, inside its commands.
  bool CanDropResult(const RecipeDef& recipe, int32_t slotIndex, const GameItemsStack& parsingItem);
  void RollCategory(bool isForceRoll);

  // ITickable, ISessionStartHandler, IDefinitionsChangeHandler. Without any category nothing
  // can be rolled, so the module asks for no tick.
  cairn::TickMode TickMode() const override { return cairn::TickMode::GlobalMapAndLocations; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override;
  void Tick() override;
  void HandleSessionStart() override;
  void HandleDefsChange() override;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnCraftComplete(const work_bench_events::CraftCompleteEvent& e);
  const RecipeCategoryState& CategoryState(WithIdItemHashName categoryId) const;
  RecipeCategoryState& MutableCategoryState(WithIdItemHashName categoryId);
  int32_t LevelFromExp(const RecipeCategory& category, float exp) const;
  float Threshold(const RecipeCategory& category, int32_t level) const;
  float ProgressAfter(const RecipeCategory& category, float exp) const;
  SharedLogicTimeStamp Now() const { return time_->GetTimeStamp(); }

  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  SharedLogicTime* time_;
  MoneyModule* money_;
  EventManager* events_;
  Logger<RecipeCategoriesModule> logger_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(RecipeCategoriesModuleState);

}  // namespace cairn
