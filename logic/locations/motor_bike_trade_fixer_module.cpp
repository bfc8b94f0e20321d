/*
 * Compares what a broken motorbike factory's repair drop gives with what its repair trade asks
 * for, each time the definitions change. On a mismatch it mails back the handed-in items and only
 * then resets the trade.
 */
#include "logic/locations/motor_bike_trade_fixer_module.h"

#include <optional>
#include <string>

#include "core/containers/dictionary.h"
#include "logic/building/building_module.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/broken_factories_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/mail_storage_module.h"

namespace cairn {

void MotorBikeTradeFixerModule::HandleDefsChange() {
  const int32_t fabriqueId = building_->GetFabriqueId(std::string(MotorbikeFactory));
  if (fabriqueId == -1 || !broken_->IsFabriqueBroken(fabriqueId)) return;
  const int32_t tradeId = broken_->GetTradeIdByFabrique(fabriqueId);
  const TradeNeeds* needs = trades_->GetInfo(tradeId);
  if (needs == nullptr)
    throw KeyNotFoundError("the broken motorbike factory's trade " + std::to_string(tradeId) + " does not exist");
  const PreBuilds* record = broken_->GetBuildDef(std::string(MotorbikeFactory));
  if (record == nullptr)
    throw KeyNotFoundError("no PreBuilds record describes the factory '" + std::string(MotorbikeFactory) + "'");

  const DropResult drop = drops_->GetDrop(record->DropID);
  bool same = true;
  // Item ids are compared both ways, counts are not. With a drop of A and a trade asking for A and
  // B, this loop passes and the next one finds B missing.
  for (const DropResultItem& item : drop.Items) same = same && needs->ContainsKey(GameItemHashName(item.ID));
  for (const auto& need : *needs) {
    bool dropped = false;
    for (const DropResultItem& item : drop.Items) dropped = dropped || GameItemHashName(item.ID) == need.Key;
    same = same && dropped;
  }
  if (same) return;

  for (const auto& need : *needs) {
    if (need.Value.Added == 0) continue;
    std::optional<std::string_view> id;
    if (!definitions_->TryGetStringFromHash(need.Key.Value, id) || !id.has_value()) continue;
    mail_->AddItemWithProperties(MailItemRequest{std::string(*id), need.Value.Added}, std::string(MailSource), false,
                                 ItemPropertyList{}, MailLifeTimeSeconds, false, false);
  }
  // Last, because the loop above still reads the handed-in counts through needs, which belongs to
  // this trade.
  trades_->ResetTrade(tradeId, record->DropID);
}

}  // namespace cairn
