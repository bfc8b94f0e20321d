#pragma once
// Stand-in for the pets module until it is built: which items are pet templates, and hatching
// one. While a game registers none, no item is a pet template, so none is hatched.

#include "core/defs/item_defs.h"

namespace cairn::pets_standin {

class IPetsModule {
 public:
  virtual ~IPetsModule() = default;
  virtual bool IsPetTemplate(const GameItemDef& item) const = 0;
  virtual bool CanHaveNewPet(const GameItemDef& petTemplate) const = 0;
  // False when the pet cannot be taken (the pets module announces why).
  virtual bool CreatePet(const GameItemDef& petTemplate) = 0;
};

}  // namespace cairn::pets_standin
