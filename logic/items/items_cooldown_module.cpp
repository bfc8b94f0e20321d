/*
 * Keeps one time stamp per used item and works out the remaining cooldown from it on request, so
 * nothing has to tick down. Because the modifiers are read at each request, a change of equipment
 * also alters cooldowns already running.
 */
#include "logic/items/items_cooldown_module.h"

#include <cmath>

namespace cairn {

void ItemsCooldownModule::StoreTimeStamp(WithIdItemHashName item) {
  const SharedLogicTimeStamp now = time_->GetTimeStamp();
  for (auto& entry : State().Items) {
    if (entry.Key.Value == item.Value) {
      entry.Value = now;
      return;
    }
  }
  State().Items.push_back({item, now});
}

double ItemsCooldownModule::GetConsumablesCooldown(const Consumables& item) const {
  AbsPctModificator sum;
  // With CooldownTime 30 and a summed Pct of -0.25 the result is 22.5, rounded up to 23.
  for (const IConsumablesModifier* modifier : modifiers_.Get()) sum = sum + modifier->CooldownModifier();
  // In single precision, as every core computes it.
  const float cooldown = std::ceil(sum.Abs + (sum.Pct + 1.0f) * item.CooldownTime);
  return static_cast<double>(cooldown);
}

double ItemsCooldownModule::GetLeftTime(const GameItemDef& item) const {
  const int32_t hash = WithIdItemHashName(item.Id).Value;
  const KeyValuePair<WithIdItemHashName, SharedLogicTimeStamp>* found = nullptr;
  for (const auto& entry : State().Items)
    if (entry.Key.Value == hash) found = &entry;
  if (found == nullptr) return -1;
  const auto* consumable = dynamic_cast<const Consumables*>(&item);
  if (consumable == nullptr) return -1;
  // Stamps count milliseconds, cooldowns seconds: 5500 ms into a cooldown of 23 leaves 17.5.
  const int64_t elapsedMs = time_->GetTimeStamp().Value - found->Value.Value;
  return GetConsumablesCooldown(*consumable) - static_cast<double>(elapsedMs) / 1000.0;
}

CAIRN_STATE_TYPE_ENTRY(ItemsCooldownModuleState);

}  // namespace cairn
