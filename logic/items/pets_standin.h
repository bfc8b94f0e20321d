#pragma once
// What the item use asks of the pets module (logic/pets/pets_module.h answers it): which items
// are pet items, and creating a pet from one. While a game registers no pets module, no item is
// a pet item, so none is used as one.

#include "core/defs/item_defs.h"

namespace cairn::pets_standin {

class IPetsModule {
 public:
  virtual ~IPetsModule() = default;
  virtual bool IsPetTemplate(const GameItemDef& item) const = 0;
  virtual bool CanHaveNewPet(const GameItemDef& petTemplate) const = 0;
  // False when the pet cannot be taken (the pets module announces why).
  virtual bool CreatePetFromItem(const GameItemDef& petTemplate) = 0;
};

}  // namespace cairn::pets_standin
