#pragma once
// What the pets' abilities change in the pets logic: the enclosure parameters and the guard
// experience. With no source registered nothing is changed.

#include <cstdint>

#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/survival/abs_pct_modificator.h"

namespace cairn {

enum class PetsEnclosureParam : int32_t {
  FoodConsumeTime = 0,
  WaterConsumeTime = 1,
  FoodCapacity = 2,
  WaterCapacity = 3,
  GrowthSpeed = 4,
  CrossbreedingUpRarityChance = 5,
};
CAIRN_ENUM(PetsEnclosureParam, "CommonModules.PetsEnclosureParam", FoodConsumeTime, WaterConsumeTime, FoodCapacity,
           WaterCapacity, GrowthSpeed, CrossbreedingUpRarityChance)

class IPetsEnclosureModifier {
 public:
  virtual ~IPetsEnclosureModifier() = default;
  // A parameter the map lacks is changed by nothing.
  virtual const SortedMap<PetsEnclosureParam, AbsPctModificator>& Modifiers() const = 0;
};

class IGuardPetsModifier {
 public:
  virtual ~IGuardPetsModifier() = default;
  virtual AbsPctModificator ExperienceModifier() const = 0;
};

}  // namespace cairn
