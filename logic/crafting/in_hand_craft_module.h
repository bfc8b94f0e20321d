#pragma once
// Crafting in the player's hands: instant, anywhere, from what the player carries, with the
// craft recipes the player has learned. No time, no fuel and no level check.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/shared_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storages_module.h"
#include "logic/survival/experience_access.h"

namespace cairn {

namespace in_hand_craft_events {
struct CraftCompleteEvent {
  std::string RecipeId;
  CAIRN_EVENT(CraftCompleteEvent, "CommonModules", InHandCraftModule);
};
}  // namespace in_hand_craft_events

class InHandCraftModule final : public ISharedModule {
 public:
  static constexpr std::string_view InHandFactoryName = RecipeCraft::InHandFactoryName;
  using CraftCompleteEvent = in_hand_craft_events::CraftCompleteEvent;

  CAIRN_MODULE(InHandCraftModule, "CommonModules.InHandCraftModule");
  using CairnInject = di::Inject<const IDefinitions&, RecipesModule&, StoragesModule&, EventManager&,
                                 Logger<InHandCraftModule>,
                                 ResourcesSpendModule&,
                                 di::LazyDependency<IExperienceGain>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Craft));

  InHandCraftModule(const IDefinitions& definitions, RecipesModule& recipes, StoragesModule& storages,
                    EventManager& events, Logger<InHandCraftModule> logger,
                    ResourcesSpendModule& spending,
                    di::LazyDependency<IExperienceGain> experience);

  // Command: one unit of a learned craft recipe; false (with a warning) when it cannot be made.
  bool Craft(const std::string& recipeId);

  // Direct reads.
  bool HaveAllResources(const RecipeDef& def) const;
  bool CanPlaceInInventory(const RecipeDef& recipeDef) const;

 private:
  bool TrySpend(const RecipeDef& def);

  RecipesModule* recipes_;
  StoragesModule* storages_;
  EventManager* events_;
  Logger<InHandCraftModule> logger_;
  ResourcesSpendModule* spending_;
  di::LazyDependency<IExperienceGain> experience_;
  Dictionary<std::string, const RecipeCraft*> _recipeCache;
};

}  // namespace cairn
