#pragma once
// What a level-up asks of the recipes: whether the levels between two hold new recipes or new
// work benches, which decides whether the level-up waits to be looked at. RecipesModule answers
// it in the game.

#include <cstdint>

namespace cairn {

class IRecipeUnlocks {
 public:
  virtual ~IRecipeUnlocks() = default;
  // Levels in (oldLvl, newLvl].
  virtual bool HasNewRecipes(int32_t oldLvl, int32_t newLvl) const = 0;
  virtual bool HasNewFactories(int32_t oldLvl, int32_t newLvl) const = 0;
};

}  // namespace cairn
