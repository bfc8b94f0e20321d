#pragma once
// Stand-in for the recipes module, which is not built yet: whether the levels between two hold
// new recipes or new work benches, which decides whether a level-up waits to be looked at. Until
// it lands the game registers no implementer, so every level-up is marked seen at once; tests
// register a fake.

#include <cstdint>

namespace cairn::recipes_standin {

class IRecipeUnlocks {
 public:
  virtual ~IRecipeUnlocks() = default;
  virtual bool HasNewRecipes(int32_t oldLvl, int32_t newLvl) const = 0;
  virtual bool HasNewFactories(int32_t oldLvl, int32_t newLvl) const = 0;
};

}  // namespace cairn::recipes_standin
