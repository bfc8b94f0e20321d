#pragma once
// The recipe book: which recipes the player has learned ("opened") and which of those the
// player has looked at ("watched"), and every recipe indexed by the factory it is made on.
//
// The index of a factory lists its factory recipes, then its craft recipes, then the parsing
// recipes (on every parsing table, whatever their own factories say), each in definitions
// order: a work bench tries its recipes in that order and the first that its ingredients form
// wins.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/building/building_defs.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipe_unlocks.h"
#include "logic/items/storages_module.h"
#include "logic/survival/experience_access.h"

namespace cairn {

struct RecipesModuleState final : ModuleState<RecipesModuleState> {
  // A key for every opened recipe; true once the player has watched it.
  Dictionary<WithIdItemHashName, bool> OpenedRecipes;
  CAIRN_RECORD(RecipesModuleState, "CommonModules.RecipesModuleState", Class, (0, OpenedRecipes));
};

// A new game knows every craft and factory recipe that needs no recipe item and is not
// experimental.
class RecipesModuleStateBuilder final : public DefinitionsStateBuilder<RecipesModuleState> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<RecipesModuleState> GetDefaultState() override;
};

struct OnRecipeOpenEvent {
  std::string Id;
  bool IsExperiment = false;
  CAIRN_EVENT(OnRecipeOpenEvent, "CommonModules");
};

struct OnRecipeWatchEvent {
  std::string Id;
  CAIRN_EVENT(OnRecipeWatchEvent, "CommonModules");
};

class RecipesModule final : public SerializableModuleBase<RecipesModuleState>,
                            public IDefinitionsChangeHandler,
                            public IRecipeUnlocks {
 public:
  static constexpr std::string_view _parsingTableFactoryType = FactoryDef::ParsingTableFactoryType;

  CAIRN_MODULE(RecipesModule, "CommonModules.RecipesModule");
  using CairnStateBuilder = RecipesModuleStateBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler, IRecipeUnlocks>;
  using CairnInject = di::Inject<std::shared_ptr<RecipesModuleState>, const IDefinitions&, EventManager&,
                                 Logger<RecipesModule>, StoragesModule&,
                                 di::LazyDependency<IExperienceModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(MarkAsWatched));

  RecipesModule(std::shared_ptr<RecipesModuleState> state, const IDefinitions& definitions, EventManager& events,
                Logger<RecipesModule> logger, StoragesModule& storages,
                di::LazyDependency<IExperienceModule> experience);

  // Command: marks an opened recipe watched (and says so, also when it was watched before).
  void MarkAsWatched(const std::string& recipeId);

  // For other logic, inside its commands.
  // Learns the recipe item lying in a storage slot and uses one unit of it up; a slot without a
  // recipe item changes nothing (a warning).
  void OpenRecipe(int32_t storageId, int32_t slotIndex);
  // Opens without a check or an event.
  void OpenRecipe(const std::string& recipeId);
  void OpenExperimentRecipe(const std::string& recipeId);
  // Opens what needs opening and forgets keys that name no recipe any more.
  void AddRemoveFromDefs();
  void HandleDefsChange() override { AddRemoveFromDefs(); }

  // Direct reads.
  const List<const RecipeDef*>& GetAll() const { return _allRecipesList; }
  const RecipeDef* GetRecipe(WithIdItemHashName recipeId) const;
  bool IsRecipeOpened(WithIdItemHashName recipeId) const { return State().OpenedRecipes.ContainsKey(recipeId); }
  bool IsRecipeOpened(const std::string& recipeId) const { return IsRecipeOpened(WithIdItemHashName(recipeId)); }
  bool IsRecipeOpened(const char* recipeId) const { return IsRecipeOpened(WithIdItemHashName(recipeId)); }
  // Opened and the player's level reaches the recipe's; without a level to read, opened.
  bool IsRecipeOpenedAndAvailableToCraft(const std::string& recipeId) const;
  bool IsRecipeWatched(const std::string& recipeId) const;
  bool IsClosedExperimentalRecipe(const RecipeDef& def) const { return def.IsExperimental && !IsRecipeOpened(def.Id); }
  List<const RecipeDef*> GetAllRecipesFor(WithIdItemHashName fabriqueId) const;
  List<const RecipeDef*> GetAllOpenedRecipesFor(WithIdItemHashName fabriqueId) const;
  List<const RecipeDef*> GetAllOpenedRecipesFor(const std::string& fabriqueId) const {
    return GetAllOpenedRecipesFor(WithIdItemHashName(fabriqueId));
  }
  List<const RecipeDef*> GetAllOpenedRecipesFor(const List<WithIdItemHashName>& factories) const;
  List<const RecipeDef*> GetAllOpenedRecipesFor(const std::string& fabriqueId, RecipeType recipeType) const;
  List<const RecipeDef*> GetAllOpenedOrExperimentalRecipesFor(const List<WithIdItemHashName>& factories) const;
  bool HasAnyNotWatchedOpenedRecipe(const std::string& fabriqueId) const;
  bool HasAnyNotWatchedOpenedRecipe(const std::string& fabriqueId, RecipeType recipeType) const;
  bool HasNewRecipes(int32_t oldLvl, int32_t newLvl) const override { return !GetNewRecipes(oldLvl, newLvl).empty(); }
  List<const RecipeCraft*> GetNewRecipes(int32_t oldLvl, int32_t newLvl) const;
  bool HasNewFactories(int32_t oldLvl, int32_t newLvl) const override;


 private:
  int32_t PlayerLevel() const;
  bool HasAnyNotWatched(const std::string& fabriqueId, const RecipeType* recipeType) const;

  const IDefinitions* definitions_;
  EventManager* events_;
  Logger<RecipesModule> logger_;
  StoragesModule* storages_;
  di::LazyDependency<IExperienceModule> experience_;
  Dictionary<WithIdItemHashName, const RecipeDef*> _allRecipes;
  List<const RecipeDef*> _allRecipesList;
  Dictionary<WithIdItemHashName, List<const RecipeDef*>> _byFactoryRecipes;
  List<const FactoryDef*> _parsingFactories;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(RecipesModuleState);

}  // namespace cairn
