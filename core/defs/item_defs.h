#pragma once
// The base record classes of definitions with an id, and the item record every storable thing
// derives from. Ids are unique across the whole store; the localisation keys are the id with a
// fixed suffix and nothing else.

#include <cstdint>
#include <memory>
#include <string>

#include "core/defs/definition.h"
#include "core/records/enum.h"

namespace cairn {

enum class RarityType : int32_t { norarity = 0, uncommon = 1, rare = 2, mythical = 3 };
CAIRN_ENUM(RarityType, "SharedLogic.Defs.Items.RarityType", norarity, uncommon, rare, mythical)

// Base of every record with an id. Not read as a record of its own.
class WithIdItemDef : public IWithIdItemDefinition {
 public:
  std::string Id;

  WithIdItemDef() = default;
  explicit WithIdItemDef(std::string id) : Id(std::move(id)) {}

  const std::string* GetId() const noexcept final { return &Id; }
};

// Base of records with player-visible names. Not read as a record of its own.
class LocalizableBaseItemDef : public WithIdItemDef, public ILocalizable {
 public:
  using WithIdItemDef::WithIdItemDef;

  std::string GetNameKey() const final { return Id + "_key"; }
  std::string GetDescriptionKey() const final { return Id + "_description"; }
  std::string GetShortDescriptionKey() const final { return Id + "_short_description"; }
};

// The item record: a thing that can lie in storages, with its rarity and the most units one
// stack holds. The item records of the modules derive from it.
class GameItemDef : public LocalizableBaseItemDef {
 public:
  RarityType Rarity = RarityType::norarity;
  int32_t StackSize = 0;

  GameItemDef() = default;
  GameItemDef(std::string id, RarityType rarity, int32_t stackSize)
      : LocalizableBaseItemDef(std::move(id)), Rarity(rarity), StackSize(stackSize) {}

  // A shallow copy of the same run-time class. Every derived record class overrides it
  // (CAIRN_CLONE below) so that the copy is never sliced.
  virtual std::shared_ptr<GameItemDef> Clone() const { return std::make_shared<GameItemDef>(*this); }

  CAIRN_DEFINITION(GameItemDef, "SharedLogic.Defs.Items.GameItemDef", (id, Id), (rarity, Rarity),
                   (stackSize, StackSize))
};

// Clone() of a record class derived from GameItemDef: a copy of the exact class.
#define CAIRN_CLONE(Self) \
  std::shared_ptr<::cairn::GameItemDef> Clone() const override { return std::make_shared<Self>(*this); }

}  // namespace cairn
