#pragma once
// What the pets' abilities change in the pets logic, and the abilities themselves, behind
// interfaces until the abilities are built: the enclosure parameters, the guard experience, and
// the rolling and activating of abilities. With no source registered nothing is changed.

#include <cstdint>
#include <vector>

#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/survival/abs_pct_modificator.h"

namespace cairn {

struct PetState;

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

namespace pets_abilities_standin {

// Rolling abilities on a level set and rebuilding the active ones. The pets module pushes
// PetsAbilitiesChanged after every rebuild.
class IPetsAbilities {
 public:
  virtual ~IPetsAbilities() = default;
  // Adds the abilities the pet's level allows; true when it added any.
  virtual bool AddAbilities(PetState& pet) = 0;
  // The pets of the storages that activate abilities, in the order of all pets.
  virtual void RefreshActiveAbilities(const std::vector<PetState*>& pets) = 0;
};

}  // namespace pets_abilities_standin
}  // namespace cairn
