/*
 * Runs the purchase cycle of shop entries: a purchase call checks the entry, its box step, its
 * limits and its timers, then Grant delivers the contents, raises the counters and reports the
 * purchase as an event. Definitions are indexed at construction, while the changing part lives in
 * saved records found by hashed id. Those records tie the methods together: Grant writes the
 * counts that the limit methods read, experience events fill the amount that box steps are
 * compared with, and RefreshElementsActive sets the flag that availability needs. Validate clears
 * the day counts once a new shop day has begun.
 */
#include "logic/commerce/shop_module.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/containers/dictionary.h"
#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/commerce/commerce_item_defs.h"
#include "logic/commerce/money_module.h"
#include "logic/items/drop_module.h"
#include "logic/items/items_init_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/survival/experience_module.h"

namespace cairn {

// New records keep the default IsActive of false, so an ordinary entry is not available until
// RefreshElementsActive has run once.
std::shared_ptr<AllShopElements> AllShopElementsBuilder::GetDefaultState() {
  auto state = std::make_shared<AllShopElements>();
  for (const ShopResource* entry : AllOrNone<ShopResource>(GetDefinitions())) {
    ShopElement record;
    record.Id = ShopResourceItemHashName::FromGameItem(*entry);
    state->AllElements.push_back(record);
  }
  return state;
}

ShopModule::ShopModule(std::shared_ptr<AllShopElements> state, const IDefinitions& definitions, EventManager& events,
                       SharedLogicTime& time, Logger<ShopModule> logger, MoneyModule& money, DropModule& drops,
                       MailStorageModule& mail, ItemsInitModule& itemsInit,
                       di::LazyDependency<TriggerCheckModule> triggers,
                       di::LazyDependency<IShopSpecialOffers> offers)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      time_(&time),
      logger_(std::move(logger)),
      money_(&money),
      drops_(&drops),
      mail_(&mail),
      itemsInit_(&itemsInit),
      triggers_(std::move(triggers)),
      offers_(std::move(offers)) {
  for (const ShopResource* entry : AllOrNone<ShopResource>(definitions)) {
    if (!entries_.emplace(entry->Id, entry).second) throw DuplicateKeyError();
  }
  // Conditions are keyed by the hashed id, as the records are, while entries_ and boxes_ use the
  // plain string id. Conditions of one entry keep their definition order, in which CheckConditions
  // passes them on.
  for (const ShopResourceConditionConfig* condition : AllOrNone<ShopResourceConditionConfig>(definitions))
    conditions_[ShopResourceItemHashName(std::string_view(condition->ShopResourceId)).Value].push_back(condition);
  // The order of the slots matters: each step's threshold is the sum of XpAbs up to and including
  // that slot.
  for (const CumulativeBoxSlot* slot : AllOrNone<CumulativeBoxSlot>(definitions))
    boxes_[slot->ShopResourceId].push_back(slot);
  events.SubscribeTo(BindEventHandler<&ShopModule::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&ShopModule::OnXPUpdate>(this));
}

void ShopModule::OnXPUpdate(const XPUpdateEvent& e) { OnExperienceGained(static_cast<float>(e.Count)); }

const ShopResource* ShopModule::Find(const std::string& id) const {
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second;
}

// Linear search. The pointer leads into the saved state itself, so a write through it changes the
// save, and it must not be kept across HandleDefsChange, which appends to the same list.
ShopElement* ShopModule::RecordOf(ShopResourceItemHashName id) const {
  for (ShopElement& record : State().AllElements) {
    if (record.Id == id) return &record;
  }
  return nullptr;
}

// For paths where a missing record means broken state: it throws, where RecordOf answers null and
// leaves the choice to the caller.
ShopElement& ShopModule::RequiredRecord(const ShopResource& entry) const {
  ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(entry));
  if (record == nullptr) throw std::logic_error("shop entry " + entry.Id + " has no purchase record");
  return *record;
}

// Reads the definitions on every call and returns the first offer that names the entry; null means
// that no offer sells it.
const SpecialOfferConfig* ShopModule::OfferOf(const std::string& shopResourceId) const {
  for (const SpecialOfferConfig* offer : AllOrNone<SpecialOfferConfig>(*definitions_)) {
    if (offer->ShopResourceId == shopResourceId) return offer;
  }
  return nullptr;
}

// The offers module is resolved at the time of use, not in the constructor, so its absence shows
// up only when an offer entry needs it.
IShopSpecialOffers& ShopModule::Offers() const {
  IShopSpecialOffers* offers = offers_.Value();
  if (offers == nullptr) throw std::logic_error("no special offers module is registered");
  return *offers;
}

// Purchases.

bool ShopModule::Refuse(const std::string& id, std::string_view why) const {
  logger_.Error("resource -" + id + "- " + std::string(why));
  return false;
}

// The order of the checks matters. Find comes first because HasReachedBoxStep answers true for an
// unknown id and IsAvailable throws on one. The coins are spent last, so a purchase refused by
// another check costs nothing.
bool ShopModule::PurchaseForInternal(const std::string& id) {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) return Refuse(id, "not exist in defs");
  if (!entry->IsInternal) return Refuse(id, "not internal!");
  if (!HasReachedBoxStep(id)) return Refuse(id, "no box step reached");
  if (!IsAvailable(id)) return Refuse(id, "not available now");
  if (!money_->SpendMoney(entry->InternalPrice)) return false;
  Grant(*entry, PurchaseType::Game);
  return true;
}

bool ShopModule::PurchaseForAds(const std::string& id) {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) return Refuse(id, "not exist in defs");
  if (!entry->Ads) return Refuse(id, "not ads!");
  if (!HasReachedBoxStep(id)) return Refuse(id, "no box step reached");
  if (!IsAvailable(id)) return Refuse(id, "not available now");
  Grant(*entry, PurchaseType::Ads);
  return true;
}

bool ShopModule::PurchaseFree(const std::string& id) {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) return Refuse(id, "not exist in defs");
  if (!entry->IsFree()) return Refuse(id, "not free!");
  if (!HasReachedBoxStep(id)) return Refuse(id, "no box step reached");
  if (!IsAvailable(id)) return false;
  Grant(*entry, PurchaseType::Free);
  return true;
}

// Skips the box step, limit and timer checks, so the purchase counts can rise above the entry's
// limits. The entry still needs a record, or Grant throws.
bool ShopModule::ProcessPurchase(const ShopResource* resource) {
  if (resource == nullptr) return false;
  Grant(*resource, PurchaseType::Real);
  return true;
}

void ShopModule::Grant(const ShopResource& entry, PurchaseType type) {
  // Fetched before anything is rolled or delivered, so an entry without a record throws while the
  // player's goods are still untouched.
  ShopElement& record = RequiredRecord(entry);
  ShopRewards rewards;
  if (entry.StoreInsideMailStorageToLaterOpen) {
    // The entry itself goes to the mail; it is counted once, below, as the entry bought (its
    // pair in the rewards is that same purchase).
    rewards.push_back({entry.Id, 1});
    mail_->AddItem(MailItemRequest{entry.Id, 1}, std::string(ShopSourceForMail), true, entry.Lifetime, false);
  } else {
    rewards = Roll(entry);
    // A reward can itself be a shop entry, for example a bundle that contains another entry. Such
    // a reward counts as a purchase of that inner entry too, once per reward line whatever its
    // count. Rewards that are plain items are skipped.
    for (const auto& pair : rewards) {
      const ShopResource* inner = Find(pair.Key);
      if (inner == nullptr) continue;
      if (inner->IsSpecialOffer && pair.Value >= 2) {
        const SpecialOfferConfig* offer = OfferOf(inner->Id);
        if (offer == nullptr) throw std::logic_error("shop entry " + inner->Id + " belongs to no special offer");
        Offers().IncreaseBuyCounter(offer->Id, pair.Value);
      }
      ShopElement& innerRecord = RequiredRecord(*inner);
      ++innerRecord.PurchaseTimes;
      ++innerRecord.DayPurchaseTimes;
    }
  }
  ++record.PurchaseTimes;
  ++record.DayPurchaseTimes;
  // An entry without a timer keeps StartRefresh at 0, which GetTimeLeft reads as no wait.
  if (entry.RefreshTimer > 0) record.StartRefresh = Now();
  // Sent after the counters are raised, so a handler that reads the limits sees this purchase
  // included. The display conditions are evaluated last, on the state the purchase and its event
  // leave behind.
  events_->PushEvent(PurchaseElementEvent{type, entry, rewards});
  RefreshElementsActive();
}

// Picks the contents and delivers them at once; the returned list is a report of what was given,
// not something still to hand out. It touches no purchase counter, which is left to Grant.
ShopRewards ShopModule::Roll(const ShopResource& entry) {
  ShopRewards result;
  if (entry.IsCumulative) {
    const ShopElement& record = RequiredRecord(entry);
    const auto it = boxes_.find(entry.Id);
    if (it == boxes_.end()) throw std::logic_error("cumulative shop entry " + entry.Id + " has no box step");
    std::vector<std::pair<std::string, int32_t>> pairs;
    // Running threshold, in 64 bits so that many large steps cannot overflow. With XpAbs of 100,
    // 150 and 200 the thresholds are 100, 250 and 450, so 300 accumulated experience gives the
    // first two slots. GetCumulativeBoxSlots must use the same rule, since HasReachedBoxStep
    // relies on it before a purchase.
    int64_t sum = 0;
    for (const CumulativeBoxSlot* slot : it->second) {
      sum += slot->XpAbs;
      if (static_cast<float>(sum) > record.AccumulatedExp) continue;
      pairs.emplace_back(slot->ItemId, slot->Count);
    }
    Deliver(entry, std::move(pairs), false, result);
    return result;
  }
  // Every drop id appends to the same result, so an item that comes from two drops appears as two
  // lines. DropAll takes the whole possible drop instead of a roll, and only then can
  // SendDropToMail keep coins off the balance.
  for (const std::string& dropId : entry.DropId) {
    std::vector<std::pair<std::string, int32_t>> pairs;
    if (entry.DropAll) {
      for (const auto& drop : drops_->GetAllPossibleDrop(dropId)) pairs.emplace_back(drop.Id, drop.Count);
    } else {
      for (const auto& item : drops_->GetDrop(dropId).Items) pairs.emplace_back(item.ID, item.Count);
    }
    Deliver(entry, std::move(pairs), entry.DropAll && entry.SendDropToMail, result);
  }
  return result;
}

// Works in two passes: coins are credited while the list is read, and the other items are gathered
// and sent afterwards. With coinsToMail set, coins are treated like any other item and go through
// Send.
void ShopModule::Deliver(const ShopResource& entry, std::vector<std::pair<std::string, int32_t>> pairs,
                         bool coinsToMail, ShopRewards& result) {
  std::vector<std::pair<std::string, int32_t>> items;
  for (auto& [itemId, count] : pairs) {
    // Must come before the move below, which empties itemId; here the id is still copied whole.
    result.push_back({itemId, count});
    const GameItemDef* item = nullptr;
    if (!coinsToMail && definitions_->TryGetValue(itemId, item) && dynamic_cast<const CoinsDef*>(item) != nullptr) {
      money_->AddMoney(static_cast<uint32_t>(count));
    } else {
      items.emplace_back(std::move(itemId), count);
    }
  }
  for (const auto& [itemId, count] : items) Send(entry, itemId, count);
}

// Tries the inventory first when the entry allows it, then mails the remainder. If 5 are due and
// the storage call answers 3, left becomes 2 and those 2 go to the mail.
void ShopModule::Send(const ShopResource& entry, const std::string& itemId, int32_t count) {
  int32_t left = count;
  if (entry.SendToInventory) {
    left -= itemsInit_->InitItemToStorageById(0, itemId, count, 0, 1.0f);
    if (left <= 0) return;
  }
  itemsInit_->InitItemToMail(MailItemRequest{itemId, left}, std::string(ShopSourceForMail), true, entry.Lifetime,
                             false);
}

ShopRewards ShopModule::ProcessShopResourceFromMail(int32_t elementIndex) {
  const List<MailObject>& mails = mail_->GetAllItems();
  const MailObject& mail = mails.at(static_cast<size_t>(elementIndex));
  if (mail.Items.empty()) return {};
  // Copied out before Roll, because Roll may add new mail while it delivers, and the id is needed
  // again for the removal.
  const GameItemHashName itemId = mail.Items.front().Key;
  const ShopResource* entry = nullptr;
  if (!definitions_->TryGetValue(itemId.Value, entry)) return {};
  // No counter is raised and no purchase event is sent here: Grant did both when the entry was
  // bought and put in the mail. The mail item is removed only after the roll has returned, so a
  // roll that throws leaves it in place.
  ShopRewards rolled = Roll(*entry);
  mail_->RemoveOneAt(elementIndex, itemId.Value);
  return rolled;
}

// Display conditions and cumulative boxes.

bool ShopModule::CheckConditions(ShopResourceItemHashName id) const {
  const auto it = conditions_.find(id.Value);
  if (it == conditions_.end() || it->second.empty()) return true;
  std::vector<BaseTrigger> conditions;
  conditions.reserve(it->second.size());
  for (const ShopResourceConditionConfig* c : it->second)
    conditions.push_back(BaseTrigger{c->Action, c->ItemId, c->Counter, c->CompareType});
  // Holds pointers into conditions, so that vector must be complete before this loop and must
  // outlive the trigger call.
  std::vector<CheckedTrigger> checked;
  for (size_t i = 0; i < conditions.size(); ++i) checked.push_back({&conditions[i], it->second[i]->AndOrOr});
  return triggers_.Value()->IsTriggersActive(checked);
}

void ShopModule::RefreshElementsActive() {
  for (ShopElement& record : State().AllElements) {
    const bool active = CheckConditions(record.Id);
    // Only a change of state goes further. A record that turns active starts from zero experience,
    // while one that stays active keeps what it has gathered. One that turns inactive keeps its
    // amount until its next activation clears it.
    if (active == record.IsActive) continue;
    record.IsActive = active;
    if (active) {
      record.AccumulatedExp = 0;
      record.LastShowedAccumulatedExp = 0;
    }
  }
}

void ShopModule::OnExperienceGained(float count) {
  for (ShopElement& record : State().AllElements) {
    if (record.IsActive) record.AccumulatedExp += count;
  }
}

// Gives every step with its reached flag, using the running sum that Roll uses. An entry without
// box slots yields an empty list, and the record is not looked up in that case.
std::vector<std::pair<const CumulativeBoxSlot*, bool>> ShopModule::GetCumulativeBoxSlots(const std::string& id) const {
  std::vector<std::pair<const CumulativeBoxSlot*, bool>> out;
  const auto it = boxes_.find(id);
  if (it == boxes_.end()) return out;
  const float accumulated = GetAccumulatedExp(id);
  int64_t sum = 0;
  for (const CumulativeBoxSlot* slot : it->second) {
    sum += slot->XpAbs;
    out.emplace_back(slot, accumulated >= static_cast<float>(sum));
  }
  return out;
}

float ShopModule::GetAccumulatedExp(const std::string& id) const {
  const ShopElement* record = RecordOf(ShopResourceItemHashName(std::string_view(id)));
  if (record == nullptr) throw std::out_of_range("shop entry " + id + " has no purchase record");
  return record->AccumulatedExp;
}

bool ShopModule::HasReachedBoxStep(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr || !entry->IsCumulative) return true;
  const auto slots = GetCumulativeBoxSlots(id);
  // Looking at the first step is enough, as it has the lowest threshold when steps add experience.
  // A cumulative entry without slots counts as not reached, which keeps a purchase from getting to
  // the throw in Roll.
  return !slots.empty() && slots.front().second;
}

void ShopModule::ProcessShowCumulativePopUp(const std::string& shopResourceId) {
  ShopElement* record = RecordOf(ShopResourceItemHashName(std::string_view(shopResourceId)));
  if (record == nullptr) throw std::out_of_range("shop entry " + shopResourceId + " has no purchase record");
  // Stores the amount at the time the popup was shown, so later gains can be told from those
  // already seen.
  record->LastShowedAccumulatedExp = record->AccumulatedExp;
}

const IReadOnlyShopElement* ShopModule::GetShopResourceData(const std::string& id) const {
  return RecordOf(ShopResourceItemHashName(std::string_view(id)));
}

// Limits and availability.

int32_t ShopModule::GetShopResourceBuyCounter(const ShopResource& entry, int32_t purchases, int32_t dayPurchases) {
  const int32_t total = entry.PossibleBuyCounter;
  const int32_t daily = entry.DailyPossibleBuyCounter;
  // Clamped at 0 because store purchases are granted without a limit check. With a limit of 3 and
  // 4 purchases the plain difference would be -1, which callers read as unlimited. The subtraction
  // is done in 64 bits so it cannot overflow.
  const int32_t totalLeft = static_cast<int32_t>(std::max<int64_t>(int64_t{total} - purchases, 0));
  const int32_t dailyLeft = static_cast<int32_t>(std::max<int64_t>(int64_t{daily} - dayPurchases, 0));
  // A limit below 1 counts as not set. With both set the tighter one wins: 10 in total with 4
  // bought, and 3 a day with 1 bought today, leaves min(6, 2) = 2.
  if (total >= 1 && daily >= 1) return std::min(totalLeft, dailyLeft);
  if (total >= 1) return totalLeft;
  if (daily >= 1) return dailyLeft;
  return -1;
}

int32_t ShopModule::GetCurrentBuyLimit(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) throw std::out_of_range("resource -" + id + "- not exist in defs");
  const SpecialOfferConfig* offer = OfferOf(id);
  // An offer entry is limited by the offer's own counter; the entry's total and daily limits are
  // not consulted.
  if (offer != nullptr && entry->IsSpecialOffer) return Offers().BuyCountLeft(offer->Id);
  const ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(*entry));
  return GetShopResourceBuyCounter(*entry, record == nullptr ? 0 : record->PurchaseTimes,
                                   record == nullptr ? 0 : record->DayPurchaseTimes);
}

// Counts against the total limit alone, without the daily limit or the special offers; -1 stands
// for no total limit.
int32_t ShopModule::BuyCounterLeft(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) throw std::out_of_range("resource -" + id + "- not exist in defs");
  if (entry->PossibleBuyCounter < 0) return -1;
  const ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(*entry));
  if (record == nullptr) return 0;
  return static_cast<int32_t>(int64_t{entry->PossibleBuyCounter} - record->PurchaseTimes);
}

SharedLogicTimeStamp ShopModule::GetTimeLeft(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) throw std::out_of_range("resource -" + id + "- not exist in defs");
  const ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(*entry));
  if (record == nullptr) return 0;
  // While the day's limit is not used up, only the refresh timer can hold the entry back. Once it
  // is used up, the wait is the time to the next daily renew.
  if (entry->DailyPossibleBuyCounter == -1 || record->DayPurchaseTimes < entry->DailyPossibleBuyCounter) {
    if (record->StartRefresh == 0) return 0;
    return GetTimeLeft(record->StartRefresh, SharedLogicTimeStamp{entry->RefreshTimer});
  }
  return GetDailyBuyRemainingTime();
}

SharedLogicTimeStamp ShopModule::GetTimeLeft(SharedLogicTimeStamp start, SharedLogicTimeStamp seconds) const {
  // The timer length is in seconds and timestamps are in milliseconds. A start of 10000 with 30
  // seconds ends at 40000, so at 25000 the answer is 15000; from 40000 on it is 0.
  const int64_t end = start.Value + seconds.Value * 1000;
  const int64_t now = Now();
  return now < end ? end - now : 0;
}

int32_t ShopModule::GetDailyBuyRemainingTime() const {
  const int64_t left = GetRenewTime().Value - Now().Value;
  return static_cast<int32_t>(std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool ShopModule::IsAvailable(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) throw std::out_of_range("resource -" + id + "- not exist in defs");
  const bool ok = GetCurrentBuyLimit(id) != 0 && GetTimeLeft(id) < 1;
  // A special offer entry is available without regard to its record's active flag; other entries
  // need a record whose display conditions held at the last refresh.
  if (entry->IsSpecialOffer) return ok;
  const ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(*entry));
  return ok && record != nullptr && record->IsActive;
}

bool ShopModule::IsAvailableToShow(const std::string& id) const {
  const ShopResource* entry = Find(id);
  if (entry == nullptr) throw std::out_of_range("resource -" + id + "- not exist in defs");
  bool ok = GetCurrentBuyLimit(id) != 0;
  // An advert entry stays visible while its timer runs, although IsAvailable refuses it until
  // then. Other entries are hidden during the wait.
  if (!entry->Ads) ok = ok && GetTimeLeft(id) < 1;
  const ShopElement* record = RecordOf(ShopResourceItemHashName::FromGameItem(*entry));
  return ok && record != nullptr && record->IsActive;
}

int32_t ShopModule::GetAvailableCount(std::span<const ShopResource* const> entries) const {
  int32_t count = 0;
  for (const ShopResource* entry : entries) {
    if (IsAvailable(entry->Id)) ++count;
  }
  return count;
}

int32_t ShopModule::GetAvailableAdsCount() const {
  std::vector<const ShopResource*> ads;
  for (const ShopResource* entry : AllOrNone<ShopResource>(*definitions_)) {
    // Enabled is tested here because IsAvailable does not look at it.
    if (entry->Ads && entry->Enabled) ads.push_back(entry);
  }
  return GetAvailableCount(ads);
}

// The shop day.

void ShopModule::Validate() {
  if (!NeedRenew()) return;
  const int64_t now = Now();
  if (State().StartDayTimeStamp == 0) {
    // Finds the latest 01:00 UTC before now. At 05:00 that is today's 01:00; at 00:30 it is
    // yesterday's, hence the day taken off.
    const int64_t t = now % kDayMs;
    State().StartDayTimeStamp = t > kRenewHourMs ? now - t + kRenewHourMs : now - t + kRenewHourMs - kDayMs;
  }
  const int64_t start = State().StartDayTimeStamp;
  // Whole days are counted from the fixed first start, so the renew stays at 01:00 however late it
  // runs. After an absence of 3 days and 5 hours, days is 3 and one reset covers them all.
  const int64_t days = (now - start) / kDayMs;
  State().LastRenewTimestamp = start + days * kDayMs;
  for (ShopElement& record : State().AllElements) record.DayPurchaseTimes = 0;
}

void ShopModule::HandleSessionStart() {
  RefreshElementsActive();
  Validate();
}

// Adds records for entries that have none and leaves existing records, with their counts, as they
// are. Records of entries no longer defined stay in the state.
void ShopModule::HandleDefsChange() {
  for (const ShopResource* entry : AllOrNone<ShopResource>(*definitions_)) {
    const auto id = ShopResourceItemHashName::FromGameItem(*entry);
    if (RecordOf(id) != nullptr) continue;
    ShopElement record;
    record.Id = id;
    State().AllElements.push_back(record);
  }
}

CAIRN_STATE_TYPE_ENTRY(AllShopElements);

}  // namespace cairn
