/*
 * Hands out a reward list and can tell beforehand whether it would fit. Collect sorts each entry
 * by the type of its definition: boosts are activated, coins are paid, and other items are
 * equipped or stored, with the remainder sent to mail. CanCollect changes nothing; it works out
 * what equipment slots could take and asks the inventory about the rest. Collect does not call it,
 * so a caller who wants no mail has to ask first.
 */
#include "logic/commerce/reward_collect_module.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/logging/logger.h"
#include "core/random/argument_errors.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/survival/consumables.h"

namespace cairn {
namespace {

// A reward never takes: a negative count would pay coins by the billion or equip from nothing.
void RefuseNegative(const std::string& id, int32_t count) {
  if (count < 0)
    throw ArgumentOutOfRangeError("rewards", "the reward " + id + " has the negative count " + std::to_string(count));
}

}  // namespace

RewardCollectModule::RewardCollectModule(Logger<RewardCollectModule> logger, const IDefinitions& definitions,
                                         EquipmentModule& equipment, PlayerInventoryModule& inventory,
                                         ExpBoostModule& boosts, MoneyModule& money, MailStorageModule& mail,
                                         StoragesModule& storages, ItemsInitModule& init)
    : logger_(std::move(logger)),
      definitions_(&definitions),
      equipment_(&equipment),
      inventory_(&inventory),
      boosts_(&boosts),
      money_(&money),
      mail_(&mail),
      storages_(&storages),
      init_(&init) {}

void RewardCollectModule::Collect(const RewardList& rewards, const std::string& source, bool collectAllToMail,
                                  int64_t lifeTime) {
  // A pass of its own, so a negative count late in the list throws before any earlier entry has
  // been granted.
  for (const auto& entry : rewards) RefuseNegative(entry.Key, entry.Value);
  std::vector<MailItemRequest> toMail;
  for (const auto& entry : rewards) {
    const std::string& id = entry.Key;
    const int32_t count = entry.Value;
    if (count == 0) continue;
    const GameItemDef* item = definitions_->Get<GameItemDef>(id);
    if (item == nullptr) throw DefinitionNotFoundError("the reward " + id + " is no item");
    if (const auto* boost = dynamic_cast<const ExpBoostItem*>(item)) {
      boosts_->Activate(*boost);
      continue;
    }
    // Boosts and coins are handled before collectAllToMail is looked at, so they never go to mail.
    if (dynamic_cast<const CoinsDef*>(item) != nullptr) {
      money_->AddMoney(static_cast<uint32_t>(count));
      continue;
    }
    // With count 5 and room for 3, given is 3 and the other 2 are mailed. With collectAllToMail
    // given is 0, so the whole count is mailed.
    const int32_t given = collectAllToMail ? 0 : init_->InitItemAsEquipOrAddToStorage(0, id, count, 0, 1.0f);
    if (given == count) continue;
    const int32_t remainder = count - given;
    toMail.push_back(MailItemRequest{id, remainder});
    LogInformation(logger_.Get(), "can not equip or add to inventory " + id + ". added " + std::to_string(given) + "/" +
                                      std::to_string(count) + "." + std::to_string(remainder) +
                                      " will be placed to mail");
  }
  for (const MailItemRequest& item : toMail) init_->InitItemToMail(item, source, false, lifeTime, false);
}

bool RewardCollectModule::CanCollect(const RewardList& rewards) const {
  std::vector<EquipType> promised;
  ItemCountList toInventory;
  // Claims a slot for one entry and answers false if an earlier entry has it. The equipment does
  // not change during this check, so without the claims two weapons would both count on the same
  // empty hand.
  const auto promise = [&](EquipType slot) {
    if (std::find(promised.begin(), promised.end(), slot) != promised.end()) return false;
    promised.push_back(slot);
    return true;
  };
  for (const auto& entry : rewards) {
    const std::string& id = entry.Key;
    const int32_t count = entry.Value;
    if (count == 0 || id.empty()) continue;
    RefuseNegative(id, count);
    const GameItemDef* item = nullptr;
    if (!definitions_->TryGetValue<GameItemDef>(id, item)) throw KeyNotFoundError("item " + id + " not exists");
    if (dynamic_cast<const ExpBoostItem*>(item) != nullptr || dynamic_cast<const CoinsDef*>(item) != nullptr) continue;
    // The part that still needs inventory room. A weapon, bag or armor slot takes one piece, so 3
    // equal armors with the slot empty leave 2.
    int32_t rest = count;
    if (dynamic_cast<const Weapon*>(item) != nullptr) {
      if (promise(EquipType::MainWeapon) && equipment_->IsMainHandDefault() && equipment_->IsOffHandDefault())
        rest = count - 1;
    } else if (dynamic_cast<const BagDef*>(item) != nullptr) {
      if (promise(EquipType::Bag) && equipment_->IsEmpty(EquipType::Bag) && !inventory_->GetBagElements().has_value())
        rest = count - 1;
    } else if (const auto* armor = dynamic_cast<const ArmorDef*>(item)) {
      if (promise(armor->EquipType) && equipment_->IsEmpty(armor->EquipType)) rest = count - 1;
    } else if (dynamic_cast<const Consumables*>(item) != nullptr) {
      for (EquipType slot : EquipmentModule::FastSlots) {
        // Stops before claiming another slot, which leaves the remaining fast slots to later
        // consumables in the list.
        if (rest == 0) break;
        if (!promise(slot)) continue;
        const GameItemsStack& stack = equipment_->GetEquip(slot);
        int32_t room = 0;
        if (stack.IsEmpty()) {
          room = item->StackSize;
        } else if (stack.ItemHash == GameItemHashName(id) && !stack.IsFilled()) {
          room = stack.GetFreeCount();
        }
        // The smaller value keeps rest from going below 0. Example: 25 units, an empty slot with
        // stack size 10 and a slot of the same item with 4 free leave 25 - 10 - 4 = 11.
        rest -= std::min(room, rest);
      }
    }
    LogDebug(logger_.Get(), "can get and equip " + id + " " + std::to_string(count - rest) + "/" + std::to_string(count));
    if (rest > 0) toInventory.push_back({GameItemHashName(id), rest});
  }
  // The leftovers are checked in one call because they compete for the same room; asked one by
  // one, each might fit where all together do not. An empty list, as with coins and boosts alone,
  // passes without asking.
  return toInventory.empty() || inventory_->CanPlaceInInventory(toInventory);
}

}  // namespace cairn
