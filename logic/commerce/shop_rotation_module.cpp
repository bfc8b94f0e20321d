/*
 * Keeps one shown entry per rotation pool and swaps it for another from the pool when its time
 * runs out. The saved slots hold the entry and its swap time, and pools_ holds the current
 * definitions that UpdateRotations draws from. HandleDefsChange brings the two back in line, and
 * CanShowItem answers from both.
 */
#include "logic/commerce/shop_rotation_module.h"

#include <algorithm>

namespace cairn {

ShopRotationElement ShopRotationModule::NewSlot(const ShopResourcesRotationPool& pool, SharedLogicRandom& random,
                                                int64_t now) {
  ShopRotationElement slot;
  slot.RotationId = pool.RotationId;
  // An empty pool draws no random number and gives a slot without an entry, but still with a swap
  // time.
  if (!pool.Rotation.empty()) {
    slot.ItemId = pool.Rotation[static_cast<size_t>(random.Next(0, static_cast<int32_t>(pool.Rotation.size())))];
  }
  slot.LifeTime = now + pool.SwapCooldown;
  return slot;
}

std::shared_ptr<ShopRotationElements> ShopRotationElementsBuilder::GetDefaultState() {
  auto state = std::make_shared<ShopRotationElements>();
  const int64_t now = time_->GetTimeStamp();
  for (const ShopResourcesRotationPool* pool : AllOrNone<ShopResourcesRotationPool>(*definitions_))
    state->RotationElements.push_back(ShopRotationModule::NewSlot(*pool, *random_, now));
  return state;
}

ShopRotationModule::ShopRotationModule(std::shared_ptr<ShopRotationElements> state, const IDefinitions& definitions,
                                       SharedLogicRandom& random, SharedLogicTime& time)
    : SerializableModuleBase(std::move(state)), definitions_(&definitions), random_(&random), time_(&time) {
  for (const ShopResourcesRotationPool* pool : AllOrNone<ShopResourcesRotationPool>(definitions)) pools_.push_back(pool);
}

// When several pools list the same entry, the first in definition order decides, even if the slot
// belongs to another.
const ShopResourcesRotationPool* ShopRotationModule::FirstPoolWith(const std::string& id) const {
  for (const ShopResourcesRotationPool* pool : pools_) {
    if (std::find(pool->Rotation.begin(), pool->Rotation.end(), id) != pool->Rotation.end()) return pool;
  }
  return nullptr;
}

void ShopRotationModule::UpdateRotations() {
  const int64_t now = time_->GetTimeStamp();
  for (ShopRotationElement& slot : State().RotationElements) {
    // Strict comparison: with a swap time of 1500 the slot is still kept at 1500 and swapped at
    // 1501.
    if (!(slot.LifeTime < now)) continue;
    const ShopResourcesRotationPool* pool = FirstPoolWith(slot.ItemId);
    if (pool == nullptr) {
      // The entry left every pool: it stays until its own pool (if any) gives another swap time.
      for (const ShopResourcesRotationPool* own : pools_) {
        if (own->RotationId == slot.RotationId) slot.LifeTime = now + own->SwapCooldown;
      }
      continue;
    }
    // The current entry is left out, so a swap brings a different one: a pool of A, B and C
    // showing B draws from A and C.
    std::vector<const std::string*> candidates;
    for (const std::string& id : pool->Rotation) {
      if (id != slot.ItemId) candidates.push_back(&id);
    }
    if (candidates.empty()) {
      slot.LifeTime = now + pool->SwapCooldown;
      continue;
    }
    slot.ItemId = *candidates[static_cast<size_t>(random_->Next(0, static_cast<int32_t>(candidates.size())))];
    // Looked up with the new entry, so this must follow the assignment. The result is not null, as
    // the entry was just taken from a pool.
    slot.LifeTime = now + FirstPoolWith(slot.ItemId)->SwapCooldown;
  }
}

bool ShopRotationModule::CanShowItem(const std::string& id) const {
  for (const ShopRotationElement& slot : State().RotationElements) {
    if (slot.ItemId == id) return true;
  }
  // An entry in no pool is not subject to rotation and can be shown; a pooled one needs a slot
  // that holds it now.
  return FirstPoolWith(id) == nullptr;
}

void ShopRotationModule::HandleDefsChange() {
  // Rebuilt first, since both loops below compare the slots with the new pools. Slots of pools
  // that remain keep their entry and swap time.
  pools_.clear();
  for (const ShopResourcesRotationPool* pool : AllOrNone<ShopResourcesRotationPool>(*definitions_)) pools_.push_back(pool);
  auto& slots = State().RotationElements;
  const int64_t now = time_->GetTimeStamp();
  for (const ShopResourcesRotationPool* pool : pools_) {
    const bool has = std::any_of(slots.begin(), slots.end(),
                                 [&](const ShopRotationElement& slot) { return slot.RotationId == pool->RotationId; });
    if (!has) slots.push_back(NewSlot(*pool, *random_, now));
  }
  // Runs backwards so that an erase shifts only slots already checked. The decrement sits in the
  // condition, which also ends the loop at once for an empty list.
  for (size_t i = slots.size(); i-- > 0;) {
    const bool known = std::any_of(pools_.begin(), pools_.end(), [&](const ShopResourcesRotationPool* pool) {
      return pool->RotationId == slots[i].RotationId;
    });
    if (!known) slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

CAIRN_STATE_TYPE_ENTRY(ShopRotationElements);

}  // namespace cairn
