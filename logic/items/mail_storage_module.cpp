/*
 * Keeps the player's mails in a saved list and moves their items into the game. Adding fills up
 * matching mails where it may and appends a new mail for the rest. Taking goes through a mail's
 * items one by one, lets ProcessItem place or activate each and subtracts what was used; gear to
 * be worn passes through a temporary storage on its way to the equipment. Mails are addressed by
 * their index, so a removal shifts those behind it, and an append can invalidate references into
 * the list. A session start drops expired mails and splits those with several items.
 */
#include "logic/items/mail_storage_module.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/logging/logger.h"
#include "core/random/argument_errors.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/money_module.h"
#include "logic/commerce/premium_module.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/equipment_module.h"
#include "logic/items/loot_box_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/survival/exp_boost_module.h"

namespace cairn {
namespace {

// What a take does with an item beyond the plain ones: loot boxes and shop resources stay in the
// mail for their own screens, a boost and premium are activated.
enum class RewardKind { Other, LootBox, ShopResource, ExpBoost, Premium };

// The tests run in order and the first match decides. Coins, weapons, armour and bags are not told
// apart here; IsTakeable and ProcessItem test for them separately.
RewardKind KindOf(const GameItemDef& item) {
  if (dynamic_cast<const ExpBoostItem*>(&item) != nullptr) return RewardKind::ExpBoost;
  if (dynamic_cast<const LootBoxDef*>(&item) != nullptr) return RewardKind::LootBox;
  if (dynamic_cast<const ShopResource*>(&item) != nullptr) return RewardKind::ShopResource;
  if (dynamic_cast<const PremiumTypeItem*>(&item) != nullptr) return RewardKind::Premium;
  return RewardKind::Other;
}

// Whoever gets back what an equip from the mail swapped out of the equipment.
constexpr const char* kEquipmentReturnSource = "Equipment";

}  // namespace

MailStorageModule::MailStorageModule(std::shared_ptr<MailStorageObject> state, const IDefinitions& definitions,
                                     EventManager& events, SharedLogicTime& time, Logger<MailStorageModule> logger,
                                     PlayerInventoryModule& inventory, MoneyModule& money, StoragesModule& storages,
                                     EquipmentModule& equipment, di::LazyDependency<ExpBoostModule> boosts,
                                     di::LazyDependency<PremiumModule> premium)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      time_(&time),
      logger_(std::move(logger)),
      inventory_(&inventory),
      money_(&money),
      storages_(&storages),
      equipment_(&equipment),
      boosts_(std::move(boosts)),
      premium_(std::move(premium)) {
  // A save that held no list (JSON null) starts with an empty one, as a binary read does.
  Mails();
}

// Creates the list when the state has none, so code that changes mails can rely on one being
// there. References obtained through it must not be kept across an append or a removal.
List<MailObject>& MailStorageModule::Mails() {
  if (!State().MailObjects) State().MailObjects.emplace();
  return *State().MailObjects;
}

// A bad index throws before anything changes, which makes this the range check of the methods that
// change a mail by index.
MailObject& MailStorageModule::At(int32_t objIndex) {
  List<MailObject>& mails = Mails();
  if (objIndex < 0 || static_cast<size_t>(objIndex) >= mails.size())
    throw ArgumentOutOfRangeError("objIndex", "no mail has the index " + std::to_string(objIndex));
  return mails[static_cast<size_t>(objIndex)];
}

const List<MailObject>& MailStorageModule::GetAllItems() const {
  // A const read cannot create the missing list, so it answers with one shared empty list.
  static const List<MailObject> none;
  return State().MailObjects ? *State().MailObjects : none;
}

// --- time --------------------------------------------------------------------------------------

SharedLogicTimeStamp MailStorageModule::GetTimeLeft(SharedLogicTimeStamp startTime,
                                                    SharedLogicTimeStamp itemDurationSec) const {
  // A lifetime comes from the caller: an end beyond the 64-bit range is the range's bound
  // (never, or long gone) rather than an overflow.
  int64_t span = 0;
  // Lifetimes are in seconds and time stamps in milliseconds: 60 becomes 60000.
  if (__builtin_mul_overflow(itemDurationSec.Value, int64_t{1000}, &span))
    span = itemDurationSec.Value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  int64_t end = 0;
  // A sum can overflow only when both terms have the same sign, so the sign of span tells which
  // bound was passed.
  if (__builtin_add_overflow(startTime.Value, span, &end))
    end = span < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  const int64_t now = Now().Value;
  // The result is whole seconds, rounded down: 1500 ms left gives 1, and 999 ms gives 0.
  return now < end ? SharedLogicTimeStamp{(end - now) / 1000} : SharedLogicTimeStamp{0};
}

SharedLogicTimeStamp MailStorageModule::GetTimeLeft(const MailObject& mailObject) const {
  return GetTimeLeft(mailObject.StartTime, mailObject.LifeTime);
}

bool MailStorageModule::IsExpired(const MailObject& mail) const {
  // Unlimited is a marker, not a duration, so it must be ruled out before GetTimeLeft multiplies
  // it. Because of the rounding, a mail counts as expired once less than one full second is left.
  // Shop mails do not expire.
  return mail.LifeTime.Value != Unlimited && !mail.IsFromShop && GetTimeLeft(mail).Value < 1;
}

bool MailStorageModule::NeedCheck() const {
  const List<MailObject>& mails = GetAllItems();
  // This looks for expiry alone, while CheckAllItems also removes limited mails that hold no
  // items.
  return std::any_of(mails.begin(), mails.end(), [&](const MailObject& m) { return IsExpired(m); });
}

// --- adding ------------------------------------------------------------------------------------

void MailStorageModule::AddItem(const MailItemRequest& item, const std::string& source, bool isFromShop,
                                int64_t lifeTime, bool silence) {
  AddItemWithProperties(item, source, isFromShop, std::nullopt, lifeTime, silence, false);
}

void MailStorageModule::AddItemForceNewStack(const MailItemRequest& item, const std::string& source, bool isFromShop,
                                             int64_t lifeTime, bool silence) {
  AddItemWithProperties(item, source, isFromShop, std::nullopt, lifeTime, silence, true);
}

void MailStorageModule::AddItemWithProperties(const MailItemRequest& item, const std::string& source, bool isFromShop,
                                              ItemPropertyList properties, int64_t lifeTime, bool silence,
                                              bool forceNewStack) {
  const GameItemDef* definition = definitions_->Get<GameItemDef>(item.Key);
  // An unknown id throws before any mail is touched.
  if (definition == nullptr) throw ArgumentError("item", "no item has the id " + item.Key);
  const GameItemHashName hash(item.Key);
  int32_t remaining = item.Value;
  // Only stackable items without a time limit are merged, because a mail has a single start time
  // and lifetime for everything in it.
  if (!forceNewStack && lifeTime == Unlimited && definition->StackSize > 1) {
    for (MailObject& mail : Mails()) {
      if (remaining <= 0) break;
      if (mail.Items.empty()) continue;
      MailItem& first = mail.Items.front();
      // Only the first item of a mail is considered for filling up. Worn items, limited mails and
      // full stacks are passed over.
      if (first.Key != hash || mail.NormalizedDurabilityReduce != 0 || mail.LifeTime.Value != Unlimited ||
          first.Value >= definition->StackSize)
        continue;
      // With a stack size of 20, a mail holding 15 and 12 units to add, 5 go in here and 7 remain
      // for the next mail that fits or a new one.
      const int32_t topUp = std::min(definition->StackSize - first.Value, remaining);
      first.Value += topUp;
      remaining -= topUp;
    }
  }
  // The rest goes into one mail whatever its size, even above the stack size: 50 units of an item
  // that stacks to 20 make a single mail of 50.
  if (remaining > 0) {
    MailObject mail;
    mail.Items.push_back({hash, remaining});
    mail.StartTime = Now();
    mail.LifeTime = lifeTime;
    mail.NeedSeeChanges = true;
    mail.Properties = std::move(properties);
    mail.IsFromShop = isFromShop;
    Mails().push_back(std::move(mail));
  }
  // The flag is set for silent additions and for units merged into older mails too; silence holds
  // back only the events.
  State().HasNotSeenChanges = true;
  if (!silence) {
    // The event reports the full count asked for, not just the units that went into a new mail.
    events_->PushEvent(MailStorageAddEvent{{{item.Key, item.Value}}, source});
    events_->PushEvent(MailStorageUpdatedEvent{});
  }
}

void MailStorageModule::AddItemWithDurability(const std::string& item, const std::string& source, int64_t lifeTime,
                                              bool silence, float durabilityNormalized, ItemPropertyList properties) {
  // Makes a new mail of exactly one unit each time, with no merging, since durability is kept per
  // mail.
  MailObject mail;
  mail.Items.push_back({GameItemHashName(item), 1});
  mail.StartTime = Now();
  mail.LifeTime = lifeTime;
  mail.NeedSeeChanges = true;
  mail.Properties = std::move(properties);
  // The mail stores the missing share, so 0.75 durability is kept as 0.25 and ProcessItem turns it
  // back. Zero therefore means undamaged, which is what the merge test in AddItemWithProperties
  // looks for.
  mail.NormalizedDurabilityReduce = 1.0f - durabilityNormalized;
  mail.IsFromShop = false;
  Mails().push_back(std::move(mail));
  State().HasNotSeenChanges = true;
  if (!silence) {
    events_->PushEvent(MailStorageAddEvent{{{item, 1}}, source});
    events_->PushEvent(MailStorageUpdatedEvent{});
  }
}

// --- removing ----------------------------------------------------------------------------------

void MailStorageModule::RemoveOneAt(int32_t objIndex, int32_t itemHash) {
  MailObject& mail = At(objIndex);
  auto pair = std::find_if(mail.Items.begin(), mail.Items.end(),
                           [&](const MailItem& p) { return p.Key.Value == itemHash; });
  // An item that the mail does not hold changes nothing, whereas a bad index has already thrown.
  if (pair == mail.Items.end()) return;
  if (pair->Value <= 1) {
    mail.Items.erase(pair);
  } else {
    --pair->Value;
  }
  // The mail goes with its last item, and later mails move down by one index. No event is pushed
  // here.
  if (mail.Items.empty()) Mails().erase(Mails().begin() + objIndex);
}

void MailStorageModule::RemoveMailItem(int32_t objIndex) {
  // Called for its range check alone, so that a bad index throws before the erase.
  At(objIndex);
  Mails().erase(Mails().begin() + objIndex);
  events_->PushEvent(MailStorageUpdatedEvent{});
}

void MailStorageModule::CheckAllItems() {
  bool removed = false;
  // The index advances only when a mail is kept: after a removal the next mail has moved into the
  // same place.
  for (int32_t i = 0; i < static_cast<int32_t>(Mails().size());) {
    const MailObject& mail = Mails()[static_cast<size_t>(i)];
    // Unlimited and shop mails are left alone here, even when they are empty.
    const bool limited = mail.LifeTime.Value != Unlimited && !mail.IsFromShop;
    if (limited && (IsExpired(mail) || mail.Items.empty())) {
      RemoveMailItem(i);
      removed = true;
    } else {
      ++i;
    }
  }
  // RemoveMailItem has already pushed an update for each removed mail; this one closes the pass.
  if (removed) events_->PushEvent(MailStorageUpdatedEvent{});
}

// --- seen flags --------------------------------------------------------------------------------

void MailStorageModule::SetAsSeen(int32_t objIndex) {
  // This clears the mark of one mail and pushes the event even if it was clear. The mailbox-wide
  // flag is separate and is cleared by SetIsSeen.
  At(objIndex).NeedSeeChanges = false;
  events_->PushEvent(MailStorageChangesSeenEvent{});
}

void MailStorageModule::SetIsSeen() {
  if (!State().HasNotSeenChanges) return;
  State().HasNotSeenChanges = false;
  events_->PushEvent(MailStorageChangesSeenEvent{});
}

bool MailStorageModule::HasAnyNotSeenObject() const {
  const List<MailObject>& mails = GetAllItems();
  // Reads the marks of the single mails, not the mailbox-wide flag, so it can be true after
  // SetIsSeen.
  return std::any_of(mails.begin(), mails.end(), [](const MailObject& m) { return m.NeedSeeChanges; });
}

// --- taking ------------------------------------------------------------------------------------

bool MailStorageModule::IsTakeable(const MailItem& pair) const {
  const GameItemDef* item = definitions_->Get<GameItemDef>(pair.Key.Value);
  if (item == nullptr) return false;
  const RewardKind kind = KindOf(*item);
  // Loot boxes and shop resources count as takeable although ProcessItem leaves them in the mail.
  if (kind == RewardKind::ExpBoost || kind == RewardKind::LootBox || kind == RewardKind::ShopResource ||
      dynamic_cast<const CoinsDef*>(item) != nullptr)
    return true;
  // The tests for weapons, armour and bags must match those in ProcessItem: a free place on the
  // equipment makes the item takeable even when the inventory is full.
  if (dynamic_cast<const Weapon*>(item) != nullptr && equipment_->IsUnarmed()) return true;
  if (const auto* armor = dynamic_cast<const ArmorDef*>(item); armor != nullptr && equipment_->IsEmpty(armor->EquipType))
    return true;
  if (dynamic_cast<const BagDef*>(item) != nullptr && equipment_->IsEmpty(EquipType::Bag)) return true;
  // Room for one unit is enough, as a take may be partial.
  return inventory_->GetItemCountCanBeStoraged(pair.Key.Value) >= 1;
}

// One takeable item is enough for the whole mail. A bad index gives false instead of throwing, and
// TakeMailItem relies on this as its guard.
bool MailStorageModule::CanTakeMailItem(int32_t objIndex) const {
  const List<MailObject>& mails = GetAllItems();
  if (objIndex < 0 || static_cast<size_t>(objIndex) >= mails.size()) return false;
  const MailObject& mail = mails[static_cast<size_t>(objIndex)];
  return std::any_of(mail.Items.begin(), mail.Items.end(), [&](const MailItem& pair) { return IsTakeable(pair); });
}

// The equipment takes items from a storage slot, so the unit is placed in a temporary storage of
// one slot and equipped from there. That storage must be emptied of anything worth keeping before
// it is unregistered at the end.
void MailStorageModule::EquipThroughStorage(const std::string& id, bool plainAdd, float durability,
                                            const ItemPropertyList& properties, EquipType slot) {
  const int32_t temporary = storages_->RegisterStorage(1);
  // Thrown before anything is placed, so the caller has not yet subtracted the unit and the mail
  // still holds it.
  if (temporary == -1) throw std::runtime_error("no storage id is free for the equip from the mail");
  // The plain add passes no properties and is used for bags; weapons and armour go through AddOne,
  // which hands over their property list.
  if (plainAdd) {
    storages_->Add(temporary, id, 1, 0, durability);
  } else {
    storages_->AddOne(temporary, id, properties, durability);
  }
  if (slot == EquipType::MainWeapon) {
    equipment_->EquipWeapon(temporary, 0);
  } else if (slot == EquipType::Bag) {
    equipment_->EquipBag(temporary, 0);
  } else {
    equipment_->EquipArmor(temporary, 0, slot);
  }
  // What the equip swapped out of the equipment (or the unit, had the equip been refused)
  // would go with the storage: it goes into the inventory as it is when a slot is free, else
  // back into the mail.
  const GameItemsStack left = storages_->GetAt(temporary, 0);
  if (!left.IsEmpty()) {
    const int32_t free = inventory_->GetFreeStackIndex();
    if (free != -1) {
      // Swapping with an empty slot moves the stack as a whole, so its durability and properties
      // need no copying.
      storages_->Swap(temporary, PlayerInventoryModule::PlayerInventoryId, 0, free);
    } else {
      const std::string leftId(*left.ItemId());
      // AddItemWithDurability makes a mail of exactly one unit. A larger stack needs the other
      // method, which takes a count but no durability, and a new mail is forced so that it is not
      // merged into another.
      if (left.Count == 1) {
        AddItemWithDurability(leftId, kEquipmentReturnSource, Unlimited, false, left.DurabilityNormalized(),
                              left.ItemProperties);
      } else {
        AddItemWithProperties({leftId, left.Count}, kEquipmentReturnSource, false, left.ItemProperties, Unlimited,
                              false, true);
      }
    }
  }
  storages_->UnRegisterStorage(temporary);
}

// Returns how many units were used up, which the caller subtracts from the mail; 0 leaves the item
// where it is.
int32_t MailStorageModule::ProcessItem(const MailItem& pair, float invertedDurability,
                                       const ItemPropertyList& properties) {
  // The mail keeps the lost share, so 0.25 becomes a durability of 0.75.
  const float durability = 1.0f - invertedDurability;
  const GameItemDef* item = definitions_->Get<GameItemDef>(pair.Key.Value);
  if (item == nullptr) return 0;
  const std::string id = item->Id;
  switch (KindOf(*item)) {
    case RewardKind::LootBox:
    case RewardKind::ShopResource:
      return 0;
    case RewardKind::ExpBoost:
      // One boost a take, whatever the count: the rest stays in the mail.
      boosts_.Value()->Activate(static_cast<const ExpBoostItem&>(*item));
      return 1;
    case RewardKind::Premium:
      // Checked before the activation, so the exception leaves the premium item in the mail.
      if (premium_.Value() == nullptr) throw std::logic_error("no premium module is registered to activate " + id);
      premium_.Value()->Activate(id);
      return 1;
    case RewardKind::Other:
      break;
  }
  if (dynamic_cast<const CoinsDef*>(item) != nullptr) {
    // The whole count is paid out at once, unlike UseItem, which turns one coin item at a time
    // into money.
    money_->AddMoney(static_cast<uint32_t>(pair.Value));
    return pair.Value;
  }
  // Only one unit can be worn, so a pair of 3 gives 1 to the equipment and keeps 2 in the mail. A
  // later take finds the hand occupied and tries the inventory instead.
  if (dynamic_cast<const Weapon*>(item) != nullptr && equipment_->IsUnarmed()) {
    EquipThroughStorage(id, false, durability, properties, EquipType::MainWeapon);
    return 1;
  }
  if (const auto* armor = dynamic_cast<const ArmorDef*>(item); armor != nullptr && equipment_->IsEmpty(armor->EquipType)) {
    EquipThroughStorage(id, false, durability, properties, armor->EquipType);
    return 1;
  }
  if (dynamic_cast<const BagDef*>(item) != nullptr && equipment_->IsEmpty(EquipType::Bag)) {
    EquipThroughStorage(id, true, durability, properties, EquipType::Bag);
    return 1;
  }
  // The storage may accept fewer than offered: with 10 units and room for 4, the answer is 4 and 6
  // stay in the mail.
  if (inventory_->GetItemCountCanBeStoraged(pair.Key.Value) >= 1)
    return storages_->AddByMailStorageLogic(PlayerInventoryModule::PlayerInventoryId, id, pair.Value, durability,
                                            properties);
  return 0;
}

void MailStorageModule::TakeMailItem(int32_t objIndex) {
  // This also turns away a bad index, so At does not throw in the loop below.
  if (!CanTakeMailItem(objIndex)) {
    LogError(logger_.Get(), "Try to take mail item which can not take " + std::to_string(objIndex));
    return;
  }
  // The mail is looked up again after each pair: placing one may append mails.
  for (int32_t p = static_cast<int32_t>(At(objIndex).Items.size()) - 1; p >= 0; --p) {
    // The pair, the durability and the properties are copied because ProcessItem can append a
    // mail, and the list may then move its elements.
    const MailItem pair = At(objIndex).Items[static_cast<size_t>(p)];
    const float reduce = At(objIndex).NormalizedDurabilityReduce;
    const ItemPropertyList properties = At(objIndex).Properties;
    const int32_t used = ProcessItem(pair, reduce, properties);
    if (used <= 0) continue;
    List<MailItem>& items = At(objIndex).Items;
    MailItem& left = items[static_cast<size_t>(p)];
    left.Value -= used;
    // The loop runs from the last item to the first, so erasing this one does not shift those
    // still to be visited.
    if (left.Value <= 0) items.erase(items.begin() + p);
    events_->PushEvent(MailStorageUpdatedEvent{});
  }
  // Pushed once per take, even when each item stayed, as with a mail that holds only a loot box.
  events_->PushEvent(MailStorageTakeEvent{});
  // Mails added during the take were appended at the end, so objIndex still names the same mail.
  if (At(objIndex).Items.empty()) RemoveMailItem(objIndex);
}

// --- queries and session start -----------------------------------------------------------------

bool MailStorageModule::ContainsAnyItem(const List<GameItemHashName>& ids) const {
  for (const MailObject& mail : GetAllItems())
    for (const MailItem& pair : mail.Items)
      if (std::find(ids.begin(), ids.end(), pair.Key) != ids.end()) return true;
  return false;
}

// Adds up the units over all mails, including expired ones that have not been removed yet.
int32_t MailStorageModule::Count(GameItemHashName id) const {
  int32_t count = 0;
  for (const MailObject& mail : GetAllItems())
    for (const MailItem& pair : mail.Items)
      if (pair.Key == id) count += pair.Value;
  return count;
}

// The mail is found by its address, so the argument must be an element of the list itself; a copy
// with equal contents gives -1.
int32_t MailStorageModule::GetMailItemIndex(const MailObject& mailObject) const {
  const List<MailObject>& mails = GetAllItems();
  for (size_t i = 0; i < mails.size(); ++i)
    if (&mails[i] == &mailObject) return static_cast<int32_t>(i);
  return -1;
}

void MailStorageModule::ResetByOne() {
  // The size is fixed before the loop, as the mails appended below hold one item each and need no
  // visit.
  const size_t existing = Mails().size();
  for (size_t i = 0; i < existing; ++i) {
    if (Mails()[i].Items.size() <= 1) continue;
    // A copy is needed because the appends below can move the list's elements while the items are
    // still being read.
    const MailObject split = Mails()[i];
    // The first item stays in the original mail: one with 3 items keeps the first, and 2 new mails
    // go to the end of the list with the same start time and lifetime.
    for (size_t p = 1; p < split.Items.size(); ++p) {
      MailObject single;
      single.Items.push_back(split.Items[p]);
      single.IsFromShop = split.IsFromShop;
      single.LifeTime = split.LifeTime;
      single.StartTime = split.StartTime;
      single.NeedSeeChanges = true;
      Mails().push_back(std::move(single));
    }
    Mails()[i].Items.resize(1);
  }
}

void MailStorageModule::HandleSessionStart() {
  // Expired mails go first, so that they are not split into several that would each have to be
  // removed.
  CheckAllItems();
  ResetByOne();
}

CAIRN_STATE_TYPE_ENTRY(MailStorageObject);

}  // namespace cairn
