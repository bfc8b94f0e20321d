#pragma once
// One slot's content: units of one item, their durability, how many of them the player has
// already been credited with (collected), and the item's properties.
//
// A stack names its item by id hash and resolves it through the definitions it is attached to
// (SetDefs; a non-owning link to the shared, read-only store). Until it is attached the item id
// and the item cannot be resolved and the stack reads as empty. A const stack is the read-only
// view that screens get; only logic code changes stacks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/records/record.h"
#include "logic/items/item_properties.h"

namespace cairn {

class GameItemsStack {
 public:
  GameItemHashName ItemHash;  // 0: no item
  int32_t Count = 0;
  int32_t DurabilityValue = 0;  // 0 for items without durability
  int32_t CollectedCount = 0;   // units the player has already been credited with
  ItemPropertyList ItemProperties;

  GameItemsStack() = default;

  // An empty stack bound to the definitions.
  static GameItemsStack Create(const IDefinitions* definitions);
  // startSize units of item. A durable item comes one unit per stack, at full durability.
  static GameItemsStack Create(const IDefinitions* definitions, const GameItemDef& item, int32_t startSize);

  void SetDefs(const IDefinitions* definitions) { definitions_ = definitions; }
  const IDefinitions* Defs() const { return definitions_; }

  // The id text of ItemHash; none for hash 0, for a hash without a definition and while no
  // definitions are attached.
  std::optional<std::string_view> ItemId() const;
  // Stores the id hash of the text (0 for none). The cached definition is left as it is.
  void SetItemId(std::optional<std::string_view> id);

  // The item's definition, looked up once and cached; null when there is none.
  const GameItemDef* Item() const;
  // Sets the cached definition only.
  void SetItem(const GameItemDef* item) { item_ = item; }

  int32_t Durability() const { return DurabilityValue; }
  // Stores the value raised to 0 when negative.
  void SetDurability(int32_t value) { DurabilityValue = value < 0 ? 0 : value; }

  bool IsEmpty() const;
  // False without a definition; else Count has reached the stack size.
  bool IsFilled() const;
  int32_t GetFreeCount() const;
  // DurabilityValue over the definition's durability; 0 for an empty stack or an item without
  // durability (a full durability of 0 included).
  float DurabilityNormalized() const;

  // One more unit unless the stack is filled; collected marks the unit as already credited.
  bool Push(bool collected);
  // Pushes up to count units, the first collectedCount of them marked collected, until a push
  // fails.
  void Add(int32_t count, int32_t collectedCount) { (void)TryAdd(count, collectedCount); }
  // The same; returns the units added.
  int32_t TryAdd(int32_t count, int32_t collectedCount);
  // One unit less (a collected one first); a stack left without units is cleared.
  void RemoveOne();
  // count units less; more than the stack holds fails naming "count" and removes nothing.
  void RemoveCount(int32_t count);
  // No item, no units, no durability, no properties, no cached definition.
  void Clear();

  // After reading: a negative durability becomes 0.
  void CairnOnAfterDeserialize();

  CAIRN_RECORD(GameItemsStack, "CommonModules.GameItemsStack", Class, (0, ItemHash), (1, Count),
               (2, DurabilityValue), (3, CollectedCount), (4, ItemProperties))

 private:
  const IDefinitions* definitions_ = nullptr;
  mutable const GameItemDef* item_ = nullptr;
};

// The full durability of a new unit of item, or nullopt for an item without durability.
std::optional<int32_t> DefinitionDurability(const GameItemDef& item);

// A single-precision product truncated toward zero, saturated to the int32 range (NaN gives 0).
int32_t TruncateToInt32(float value);

}  // namespace cairn
