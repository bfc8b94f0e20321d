/*
 * Finishes crafting records after their document members are read, and answers which factories a
 * recipe can be made on. The deserialize hooks derive what the document does not carry in final
 * form: the ordered product list, an in-hand recipe's factory, a parsing recipe's item and
 * products, a category's bonus time and icon. ListProducts copies from ProductsMap, so a hook must
 * have that map filled before calling it.
 */
#include "logic/crafting/crafting_defs.h"

#include <stdexcept>

#include "core/defs/definition_registration.h"

namespace cairn {

bool RecipeDef::CanCraftOnFactory(WithIdItemHashName factoryId) const {
  for (const std::string& factory : Factories)
    if (WithIdItemHashName(factory) == factoryId) return true;
  return false;
}

bool RecipeDef::CanCraftOnFactories(const List<WithIdItemHashName>& factories) const {
  for (WithIdItemHashName factory : factories)
    if (CanCraftOnFactory(factory)) return true;
  return false;
}

void RecipeDef::ListProducts() {
  Products.clear();
  for (const auto& [id, count] : ProductsMap) Products.emplace_back(id, count);
}

void RecipeCraft::CairnOnAfterDeserialize() {
  // Whatever the document says, an in-hand recipe is made in the hands only.
  Factories = {std::string(InHandFactoryName)};
  ListProducts();
}

Dictionary<std::string, int32_t> ParsingRecipe::ParseResourcesPullToProducts(const std::string& id,
                                                                            const List<PullEntry>& resourcesPull) {
  Dictionary<std::string, int32_t> products;
  for (const PullEntry& entry : resourcesPull) {
    if (entry.Id.empty()) continue;
    if (entry.CountWeights.Empty()) {
      throw std::invalid_argument("error parse recipe " + id + " parse resources pool key " + entry.Id +
                                  " : add counts");
    }
    // A pull of counts 1, 3 and 2 is listed as 3, the most a single roll can yield; the weights
    // play no part here.
    int32_t largest = 0;
    bool first = true;
    for (const auto& [count, weight] : entry.CountWeights) {
      if (first || count > largest) largest = count;
      first = false;
    }
    products.Add(entry.Id, largest);
  }
  return products;
}

float ParsingRecipe::GetDurabilityCoefficient(float parsingItemDurabilityPercent) const {
  // Entries are tried in the dictionary's order, not sorted, so thresholds must be listed
  // ascending. With 0.5 to 0.4 and 1 to 0.9, a durability of 0.3 gives 0.4 and 0.7 gives 0.9;
  // listed the other way round, 0.3 would give 0.9.
  for (const auto& [threshold, coefficient] : DurabilityCoefficient)
    if (threshold >= parsingItemDurabilityPercent) return coefficient;
  return 1;
}

void ParsingRecipe::CairnOnAfterDeserialize() {
  ResourcesPull.clear();
  for (const auto& element : rawResourcesPull_) {
    PullEntry entry;
    // An empty element still becomes an entry, with an empty id, so later entries keep the
    // position by which their drop chance is looked up.
    if (!element.Empty()) {
      const auto& [resource, counts] = *element.begin();
      entry.Id = resource;
      entry.CountWeights = counts;
    }
    ResourcesPull.push_back(std::move(entry));
  }
  ParsingItemId = Requirements.Empty() ? std::string() : std::string(Requirements.begin()->Key);
  ProductsMap = ParseResourcesPullToProducts(Id, ResourcesPull);
  ListProducts();
}

void RecipeCategory::CairnOnAfterDeserialize() {
  // Converted in place, 3600 becoming 3600000, so the hook must run once per record.
  ExpBonusTime *= 1000;
  categoryIconName_ = overrideCategoryIconName_.empty() ? Id + "_icon" : overrideCategoryIconName_;
}

void RegisterCraftingDefinitionTypes(DefinitionCatalogue& catalogue) {
  catalogue.Register<RecipeCraft>();
  catalogue.Register<RecipeFactory>();
  catalogue.Register<ParsingRecipe>();
  catalogue.Register<RecipeCategory>();
  catalogue.Register<FuelDef>();
}

}  // namespace cairn
