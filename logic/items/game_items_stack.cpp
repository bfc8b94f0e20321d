/*
 * Keeps a slot's unit count, collected count, durability and cached definition in step. Units come
 * in through Push, which tests the stack size before each one, and go out through RemoveOne, which
 * calls Clear once no unit is left. The id text is looked up from ItemHash in the attached
 * definitions, so without them a stack reads as empty even when Count is positive.
 */
#include "logic/items/game_items_stack.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/random/argument_errors.h"
#include "logic/items/item_interfaces.h"

namespace cairn {

std::optional<int32_t> DefinitionDurability(const GameItemDef& item) {
  if (const auto* durable = dynamic_cast<const IDurabityble*>(&item)) return durable->GetDurability();
  return std::nullopt;
}

int32_t TruncateToInt32(float value) {
  // Casting NaN or a float outside the int32 range is undefined behaviour, so these cases are
  // settled before the cast. The bound is 2^31 because the int32 maximum has no exact float form.
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

GameItemsStack GameItemsStack::Create(const IDefinitions* definitions) {
  GameItemsStack stack;
  stack.definitions_ = definitions;
  return stack;
}

GameItemsStack GameItemsStack::Create(const IDefinitions* definitions, const GameItemDef& item, int32_t startSize) {
  GameItemsStack stack;
  stack.definitions_ = definitions;
  stack.item_ = &item;
  stack.ItemHash = GameItemHashName(std::string_view(item.Id));
  stack.Count = startSize;
  if (auto durability = DefinitionDurability(item)) {
    // A durable item with startSize 2 throws, since one DurabilityValue serves the whole stack.
    if (startSize > 1) throw std::invalid_argument("durability stack must be 1");
    stack.SetDurability(*durability);
  }
  return stack;
}

std::optional<std::string_view> GameItemsStack::ItemId() const {
  if (definitions_ == nullptr || ItemHash.Value == 0) return std::nullopt;
  std::optional<std::string_view> id;
  if (!definitions_->TryGetStringFromHash(ItemHash.Value, id)) return std::nullopt;
  return id;
}

void GameItemsStack::SetItemId(std::optional<std::string_view> id) {
  ItemHash = id ? GameItemHashName(*id) : GameItemHashName();
}

const GameItemDef* GameItemsStack::Item() const {
  // The cache wins over ItemHash, so changing the hash alone does not change the result until
  // SetItem or Clear replaces the pointer.
  if (item_ != nullptr) return item_;
  const auto id = ItemId();
  if (!id) return nullptr;
  const GameItemDef* found = nullptr;
  definitions_->TryGetValue<GameItemDef>(*id, found);
  // A failed lookup leaves the cache null, so the next call searches again.
  item_ = found;
  return item_;
}

bool GameItemsStack::IsEmpty() const {
  if (Count < 1) return true;
  const auto id = ItemId();
  return !id || id->empty();
}

bool GameItemsStack::IsFilled() const {
  const GameItemDef* item = Item();
  return item != nullptr && Count >= item->StackSize;
}

// Not clamped: a stack of 5 with a stack size of 3 gives -2. A missing definition throws here,
// whereas IsFilled just returns false.
int32_t GameItemsStack::GetFreeCount() const {
  const GameItemDef* item = Item();
  if (item == nullptr) throw std::logic_error("the stack has no item definition");
  return item->StackSize - Count;
}

float GameItemsStack::DurabilityNormalized() const {
  if (IsEmpty()) return 0.0f;
  const GameItemDef* item = Item();
  if (item == nullptr) return 0.0f;
  const auto durability = DefinitionDurability(*item);
  // A full durability of 0 (the bare hand) is no durability: dividing would put a NaN or an
  // infinity into the state.
  if (!durability || *durability == 0) return 0.0f;
  return static_cast<float>(DurabilityValue) / static_cast<float>(*durability);
}

bool GameItemsStack::Push(bool collected) {
  // A stack without a definition has no stack size; the count still cannot run past its range.
  if (IsFilled() || Count == std::numeric_limits<int32_t>::max()) return false;
  ++Count;
  if (collected) ++CollectedCount;
  return true;
}

// With 7 units, a stack size of 10, count 5 and collectedCount 2, three pushes succeed, the first
// two marked collected, and 3 is returned.
int32_t GameItemsStack::TryAdd(int32_t count, int32_t collectedCount) {
  int32_t added = 0;
  while (added < count) {
    const bool collected = collectedCount > 0;
    if (!Push(collected)) break;
    if (collected) --collectedCount;
    ++added;
  }
  return added;
}

// On a stack with Count 0 the count drops to -1 and Clear sets it back to 0.
void GameItemsStack::RemoveOne() {
  --Count;
  if (CollectedCount > 0) --CollectedCount;
  if (Count < 1) Clear();
}

void GameItemsStack::RemoveCount(int32_t count) {
  // Tested before the loop, so a refused call leaves the stack untouched. A negative count passes
  // and removes nothing.
  if (count > Count) throw ArgumentOutOfRangeError("count", "more units than the stack holds");
  for (int32_t i = 0; i < count; ++i) RemoveOne();
}

// The attached definitions stay, so the slot can still resolve the next item put into it.
void GameItemsStack::Clear() {
  ItemHash = GameItemHashName();
  Count = 0;
  DurabilityValue = 0;
  CollectedCount = 0;
  ItemProperties.reset();
  item_ = nullptr;
}

void GameItemsStack::CairnOnAfterDeserialize() {
  if (DurabilityValue < 0) DurabilityValue = 0;
}

}  // namespace cairn
