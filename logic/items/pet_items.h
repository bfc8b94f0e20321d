#pragma once
// What the item use asks of the pets module (logic/pets/pets_module.h answers it): which items
// are pet items, and creating a pet from one. A core without the pets module has no pet items.

#include "core/defs/item_defs.h"

namespace cairn {

class IPetItems {
 public:
  virtual ~IPetItems() = default;
  virtual bool IsPetTemplate(const GameItemDef& item) const = 0;
  virtual bool CanHaveNewPet(const GameItemDef& petTemplate) const = 0;
  // False when the pet cannot be taken (the pets module announces why).
  virtual bool CreatePetFromItem(const GameItemDef& petTemplate) = 0;
};

}  // namespace cairn
