#pragma once
// What other code may ask of any item definition without knowing its kind: durability, level,
// family, gear score, icon, rarity, the abilities it may roll and the stat bonuses it gives.
// A definition answers by implementing the interface; callers test with dynamic_cast.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/records/value_types.h"
#include "logic/items/item_types.h"
#include "logic/survival/stats.h"

namespace cairn {

// Stat bonuses of a definition, in the order the definitions document lists them.
using StatBonuses = Dictionary<Stats, float>;
// Ability id to roll weight, in document order: the ability roll walks them in that order, so
// the order decides which ability a draw picks.
using AbilityWeights = Dictionary<std::string, float>;

// An item with durability: the full durability of a new item. (The name is the game's own.)
class IDurabityble {
 public:
  virtual ~IDurabityble() = default;
  virtual int32_t GetDurability() const = 0;
};

class IWithLevelItem {
 public:
  virtual ~IWithLevelItem() = default;
  virtual int32_t GetItemLevel() const = 0;
};

class IWithItemType {
 public:
  virtual ~IWithItemType() = default;
  virtual ItemType GetItemType() const = 0;
};

class IGearScoreItem {
 public:
  virtual ~IGearScoreItem() = default;
  virtual int32_t GetGearScore() const = 0;
};

class IWithIconItem {
 public:
  virtual ~IWithIconItem() = default;
  virtual std::string GetIconName() const = 0;
};

class IWithRarityItem {
 public:
  virtual ~IWithRarityItem() = default;
  virtual const std::string& GetRarityId() const = 0;
};

// The input of the item-ability roll.
class IItemWithSpecialAbilities {
 public:
  virtual ~IItemWithSpecialAbilities() = default;
  virtual const std::string& GetRarityId() const = 0;
  virtual const AbilityWeights& AvailableAbilities() const = 0;
};

// Flat and percentage stat bonuses while the item is equipped.
class IStatModifierDefinition {
 public:
  virtual ~IStatModifierDefinition() = default;
  virtual const StatBonuses& BonusesAbs() const = 0;
  virtual const StatBonuses& BonusesPct() const = 0;
};

// Marks weapons and consumables.
class IUsable {
 public:
  virtual ~IUsable() = default;
};

}  // namespace cairn
