#pragma once
// The item kind of food, drinks and other consumables: what one use restores over ticks, the
// buffs it adds and removes, its cooldown, and the items it leaves behind. The stat-tick, buff,
// cooldown and item-use modules read these members.

#include <cstdint>
#include <string>

#include "core/containers/dictionary.h"
#include "core/defs/item_defs.h"
#include "core/records/enum.h"
#include "core/records/value_types.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

enum class ConsumableType : int32_t { None = 0, Food = 1, Drink = 2, Bandage = 3 };
CAIRN_ENUM(ConsumableType, "CommonModules.ConsumableType", None, Food, Drink, Bandage)

// How stacks of a buff combine; the one value there is. Stored, read by nothing.
enum class CombinationType : int32_t { Addition = 0 };
CAIRN_ENUM(CombinationType, "CommonModules.CombinationType", Addition)

class Consumables : public GameItemDef, public IUsable {
 public:
  int32_t HealthTickValue = 0;
  int32_t HealthTicks = 0;  // 0 or less: no health ticks
  int32_t StaminaTickValue = 0;
  int32_t StaminaTicks = 0;
  cairn::ConsumableType ConsumableType = cairn::ConsumableType::None;
  List<std::string> Buffs;            // added on use
  List<std::string> EffectsToRemove;  // removed on use
  CombinationType ImmunityCombinationType = CombinationType::Addition;
  Dictionary<std::string, int32_t> OnUseDrop;  // item id to count, in document order
  int32_t HungerTickValue = 0;
  int32_t HungerTicks = 0;
  int32_t ThirstTickValue = 0;
  int32_t ThirstTicks = 0;
  float CooldownTime = 0;  // seconds
  std::string CooldownColor;
  List<std::string> Tags;  // empty when the document gives none

  // The whole amount of one use.
  int32_t Health() const { return HealthTickValue * HealthTicks; }
  int32_t Stamina() const { return StaminaTickValue * StaminaTicks; }
  int32_t Hunger() const { return HungerTickValue * HungerTicks; }
  int32_t Thirst() const { return ThirstTickValue * ThirstTicks; }

  CAIRN_CLONE(Consumables)
  CAIRN_DEFINITION(Consumables, "CommonModules.Consumables", (id, Id), (rarity, Rarity), (stackSize, StackSize),
                   (healthTickValue, HealthTickValue), (healthTicks, HealthTicks),
                   (staminaTickValue, StaminaTickValue), (staminaTicks, StaminaTicks),
                   (consumableType, ConsumableType), (buffs, Buffs), (effectsToRemove, EffectsToRemove),
                   (immunityCombinationType, ImmunityCombinationType), (onUseDrop, OnUseDrop),
                   (hungerTickValue, HungerTickValue), (hungerTicks, HungerTicks),
                   (thirstTickValue, ThirstTickValue), (thirstTicks, ThirstTicks), (cooldownTime, CooldownTime),
                   (cooldownColor, CooldownColor), (tags, Tags))
};

}  // namespace cairn
