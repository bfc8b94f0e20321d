/*
 * Turns a learned in-hand recipe into its products within one call. Craft makes its checks first,
 * then spends the requirements, adds the products to storage 0, awards experience and announces
 * the craft. HaveAllResources and CanPlaceInInventory are those same checks, open to callers as
 * plain reads.
 */
#include "logic/crafting/in_hand_craft_module.h"

#include <utility>

#include "core/logging/logger.h"
#include "logic/items/game_item_storage.h"

namespace cairn {

InHandCraftModule::InHandCraftModule(const IDefinitions& definitions, RecipesModule& recipes, StoragesModule& storages,
                                     EventManager& events, Logger<InHandCraftModule> logger,
                                     ResourcesSpendModule& spending,
                                     di::LazyDependency<IExperienceGain> experience)
    : recipes_(&recipes),
      storages_(&storages),
      events_(&events),
      logger_(std::move(logger)),
      spending_(&spending),
      experience_(std::move(experience)) {
  // The cache holds pointers into the definitions, so it is valid only as long as those records
  // live.
  for (const RecipeCraft* recipe : AllOrNone<RecipeCraft>(definitions)) _recipeCache.TryAdd(recipe->Id, recipe);
}

bool InHandCraftModule::HaveAllResources(const RecipeDef& def) const {
  return spending_->HaveAllResources(def.Requirements);
}

bool InHandCraftModule::CanPlaceInInventory(const RecipeDef& recipeDef) const {
  ItemCountList products;
  for (const auto& [id, count] : recipeDef.Products) products.push_back({GameItemHashName(id), count});
  const IStorage* inventory = storages_->GetById(0);
  // Measured before the cost is taken, so room that the spent resources would free does not count.
  // Without a storage 0 the answer is no.
  return inventory != nullptr && inventory->CanPlaceInInventory(products);
}

bool InHandCraftModule::TrySpend(const RecipeDef& def) {
  return spending_->TrySpendResources(def.Requirements);
}

bool InHandCraftModule::Craft(const std::string& recipeId) {
  const RecipeCraft* const* found = _recipeCache.Find(recipeId);
  if (found == nullptr) {
    LogWarning(logger_.Get(), "Try to start inHandCraft with unExisted recipe");
    return false;
  }
  const RecipeCraft& recipe = **found;
  if (!recipes_->IsRecipeOpened(recipeId)) {
    LogWarning(logger_.Get(), "Try to start inHandCraft with unOpened recipe");
    return false;
  }
  if (!HaveAllResources(recipe)) {
    LogWarning(logger_.Get(), "Try to start inHandCraft without needed count of sources");
    return false;
  }
  if (!CanPlaceInInventory(recipe)) {
    LogWarning(logger_.Get(), "Try to start inHandCraft without free space in inventory");
    return false;
  }
  // Last point at which the craft can be refused; the products are added only after the cost is
  // paid.
  if (!TrySpend(recipe)) return false;
  for (const auto& [id, count] : recipe.Products) storages_->Add(0, id, count, 0, 1.0f);
  // The experience receiver is optional, and without one the craft still completes.
  if (auto* experience = experience_.Value()) experience->AddExp(recipe.Exp, XPReason::Craft);
  events_->PushEvent(CraftCompleteEvent{recipeId});
  return true;
}

}  // namespace cairn
