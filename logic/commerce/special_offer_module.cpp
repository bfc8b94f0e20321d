/*
 * Runs special offers through their states: a trigger reaches CheckOffersStart, which starts the
 * offers that pass, purchases raise BuyCounter, and StopOffer closes an offer that is sold out or
 * out of time. Definitions are indexed once in the constructor, while the changing part lives in
 * the saved records, joined to the definitions by the hash of the offer id. No timer ends an
 * offer: it stays active until CheckOffersEnd runs, at a session start, on entering a location or
 * the global map, or as a command.
 */
#include "logic/commerce/special_offer_module.h"

#include <stdexcept>

#include "core/containers/dictionary.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/logging/logger.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn {

SpecialOfferModule::SpecialOfferModule(std::shared_ptr<SpecialOfferObject> state, const IDefinitions& definitions,
                                       EventManager& events, SharedLogicTime& time, Logger<SpecialOfferModule> logger,
                                       DropModule& drops, di::IServiceProvider& services)
    : SerializableModuleBase(std::move(state)),
      definitions_(&definitions),
      events_(&events),
      time_(&time),
      logger_(std::move(logger)),
      drops_(&drops),
      services_(&services) {
  for (const SpecialOfferConfig* offer : AllOrNone<SpecialOfferConfig>(definitions)) {
    if (!offers_.emplace(offer->Id, offer).second) throw DuplicateKeyError();
    // The saved records hold just the hash of an offer id, so this index is the way back from a
    // record to its definition.
    offersByHash_.emplace(WithIdItemHashName(std::string_view(offer->Id)).Value, offer);
    // One entry leads to at most one offer, which lets OnPurchaseElement turn a bought entry into
    // a single BuyOffer.
    if (!offerByShopResource_.emplace(offer->ShopResourceId, offer->Id).second) throw DuplicateKeyError();
  }
  // Several triggers may share a kind, so each kind maps to a set of trigger ids;
  // GetFirstNotShowedActiveOffer tests an offer's TriggerId against that set.
  for (const SpecialOfferTriggersConfig* trigger : AllOrNone<SpecialOfferTriggersConfig>(definitions))
    triggersByKind_[static_cast<int32_t>(trigger->TriggerType)].insert(trigger->Id);
  events.SubscribeTo(BindEventHandler<&SpecialOfferModule::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferModule::OnGlobalMapEnter>(this));
  events.SubscribeTo(BindEventHandler<&SpecialOfferModule::OnPurchaseElement>(this));
}

// The start is in milliseconds and the duration in seconds. The division drops the remainder: 1999
// ms left reads as 1, and 999 ms left already reads as 0, which callers treat as over.
int64_t SpecialOfferModule::TimeLeftSeconds(int64_t start, int64_t seconds) const {
  const int64_t end = start + seconds * 1000;
  const int64_t now = Now();
  return now < end ? (end - now) / 1000 : 0;
}

const SpecialOfferConfig& SpecialOfferModule::Config(const std::string& offerId) const {
  const auto it = offers_.find(offerId);
  if (it == offers_.end()) throw std::out_of_range("special offer " + offerId + " not exists");
  return *it->second;
}

const SpecialOfferConfig* SpecialOfferModule::ConfigOf(WithIdItemHashName hash) const {
  const auto it = offersByHash_.find(hash.Value);
  return it == offersByHash_.end() ? nullptr : it->second;
}

// A linear search that hands out the state's own record, so a write through the pointer changes
// the saved state.
SpecialOffer* SpecialOfferModule::RecordOf(WithIdItemHashName hash) const {
  for (SpecialOffer& offer : State().SpecialOfferObjets) {
    if (offer.OfferId == hash) return &offer;
  }
  return nullptr;
}

SpecialOffer& SpecialOfferModule::Required(const std::string& offerId) const {
  SpecialOffer* offer = RecordOf(WithIdItemHashName(std::string_view(offerId)));
  if (offer == nullptr) throw std::out_of_range("special offer " + offerId + " has no record");
  return *offer;
}

const SpecialOffer* SpecialOfferModule::GetOffer(const std::string& offerId) const {
  return RecordOf(WithIdItemHashName(std::string_view(offerId)));
}

// StartOffer puts StartTime after the delay, so while the delay runs this covers the rest of the
// delay plus the whole show time.
int64_t SpecialOfferModule::ShowTimeLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const {
  return TimeLeftSeconds(offer.StartTime, config.Timer);
}

int64_t SpecialOfferModule::DelayLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const {
  return config.DelayTimer == 0 ? 0 : TimeLeftSeconds(offer.StartDelayTime, config.DelayTimer);
}

// The cool-down follows the planned end of the show time, not the actual stop. With Timer 3600 and
// CooldownTimer 7200, an offer sold out 600 s after StartTime still has 10200 s to wait.
int64_t SpecialOfferModule::CooldownLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const {
  return TimeLeftSeconds(offer.StartTime + config.Timer * 1000, config.CooldownTimer);
}

// Commands.

void SpecialOfferModule::StartOffer(const std::string& offerId) {
  const SpecialOfferConfig& config = Config(offerId);
  SpecialOffer& offer = Required(offerId);
  const int64_t now = Now();
  offer.StartDelayTime = now;
  // With a DelayTimer of 60 the show time begins 60000 ms from now; FirstShowOffer later moves it
  // to the moment of the showing.
  offer.StartTime = now + config.DelayTimer * 1000;
  offer.IsActiveOffer = true;
  const ShopResource* entry = nullptr;
  // An entry without a definition skips the reset of the drop tables, but the offer starts all the
  // same.
  if (definitions_->TryGetValue(config.ShopResourceId, entry)) {
    for (const std::string& dropId : entry->DropId) drops_->ResetDropRootDiceTables(dropId);
  }
  events_->PushEvent(SpecialOfferStartEvent{offerId});
}

// Collects the ids first and stops the offers afterwards, so StopOffer and whatever its event sets
// off never run inside the loop over the records. Records without a definition are passed over.
void SpecialOfferModule::CheckOffersEnd() {
  std::vector<std::string> ended;
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    if (!offer.IsActiveOffer) continue;
    const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
    if (config == nullptr) continue;
    if (ShowTimeLeft(offer, *config) < 1) ended.push_back(config->Id);
  }
  for (const std::string& id : ended) StopOffer(id);
}

void SpecialOfferModule::FirstShowOffer(const std::string& offerId) {
  // Called for its exception alone: an undefined id fails before the record is touched.
  Config(offerId);
  SpecialOffer& offer = Required(offerId);
  // Restarts the show time in full and, because CooldownLeft counts from StartTime, pushes the end
  // of the cool-down back as well.
  offer.StartTime = Now();
  offer.IsOfferShowed = true;
}

void SpecialOfferModule::StopOffer(const std::string& offerId) {
  const SpecialOfferConfig& config = Config(offerId);
  SpecialOffer& offer = Required(offerId);
  offer.BuyCounter = 0;
  offer.IsActiveOffer = false;
  // A disposable offer keeps the flag, and CheckOffersStart reads it as used up; other offers lose
  // it so that their next run can be shown again. StartTime stays in both cases, since the
  // cool-down is computed from it.
  if (!config.IsDisposable) offer.IsOfferShowed = false;
  events_->PushEvent(SpecialOfferStopEvent{offerId});
}

// Looks at the active flag and the counter, not at the clock; a show time that has run out matters
// here only once CheckOffersEnd has stopped the offer.
bool SpecialOfferModule::CanBuyOffer(const std::string& offerId) const {
  const SpecialOfferConfig& config = Config(offerId);
  const SpecialOffer& offer = Required(offerId);
  if (!offer.IsActiveOffer) {
    LogDebug(logger_.Get(), "can not buy offer cause offer not active");
    return false;
  }
  if (offer.BuyCounter < config.PossibleBuyCounter) return true;
  LogDebug(logger_.Get(), "can not buy offer cause buy counter " + std::to_string(offer.BuyCounter) + "/" +
                              std::to_string(config.PossibleBuyCounter));
  return false;
}

void SpecialOfferModule::BuyOffer(const std::string& offerId) {
  Config(offerId);
  ++Required(offerId).BuyCounter;
  events_->PushEvent(SpecialOfferPurchaseEvent{offerId});
  // The counter is raised before this test, so the purchase that reaches the limit also ends the
  // offer: with PossibleBuyCounter 2, the first leaves 1 < 2 and the second stops it, which sets
  // the counter back to 0.
  if (!CanBuyOffer(offerId)) StopOffer(offerId);
}

// Adds several purchases in one step and, unlike BuyOffer, pushes no SpecialOfferPurchaseEvent. A
// sum beyond the limit stops the offer just as an exact hit does.
void SpecialOfferModule::IncreaseBuyCounter(const std::string& offerId, int32_t count) {
  Config(offerId);
  Required(offerId).BuyCounter += count;
  if (!CanBuyOffer(offerId)) StopOffer(offerId);
}

void SpecialOfferModule::OnPurchaseElement(const PurchaseElementEvent& e) {
  const auto it = offerByShopResource_.find(e.Resource.Id);
  if (it != offerByShopResource_.end()) BuyOffer(it->second);
}

ShopModule* SpecialOfferModule::Shop() const {
  // A null result is not remembered as final: the next call asks the services again.
  if (shop_ == nullptr) shop_ = services_->GetService<ShopModule>().get();
  return shop_;
}

void SpecialOfferModule::CheckOffersStart(const SpecialOfferTriggersConfig& trigger) {
  for (const SpecialOfferConfig* config : AllOrNone<SpecialOfferConfig>(*definitions_)) {
    const SpecialOffer* offer = RecordOf(WithIdItemHashName(std::string_view(config->Id)));
    if (offer == nullptr || offer->IsActiveOffer || config->TriggerId != trigger.Id) continue;
    // A disposable offer that was shown once never starts again through a trigger.
    if (offer->IsOfferShowed && config->IsDisposable) continue;
    if (CooldownLeft(*offer, *config) > 0) continue;
    // Resolved only for an offer that passed the tests above, so a trigger with no candidate needs
    // no shop.
    ShopModule* shop = Shop();
    if (shop == nullptr) throw std::logic_error("no shop module to check the conditions of " + config->Id);
    if (shop->CheckConditions(ShopResourceItemHashName(std::string_view(config->ShopResourceId))))
      StartOffer(config->Id);
  }
}

// Seen and showable.

bool SpecialOfferModule::IsAvailable(const SpecialOffer& offer) const {
  // A permanent offer is available whatever its active flag, its timers or its definition say.
  if (offer.lifeTime == -1) return true;
  const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
  if (config == nullptr) return false;
  return offer.IsActiveOffer && ShowTimeLeft(offer, *config) > 0 && DelayLeft(offer, *config) < 1;
}

bool SpecialOfferModule::CanBeSeen(const SpecialOffer& offer) const {
  const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
  const bool disposable = config != nullptr && config->IsDisposable;
  // Disposable offers are left out, so MarkSeen cannot set the flag that would bar them from
  // starting again.
  return IsAvailable(offer) && !offer.IsOfferShowed && !disposable;
}

// Unlike CanBeSeen this admits disposable offers and does not read the remaining show time; it
// relies on CheckOffersEnd to clear IsActiveOffer.
bool SpecialOfferModule::CanShowOffer(const SpecialOffer& offer) const {
  const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
  if (config == nullptr) return false;
  return offer.IsActiveOffer && DelayLeft(offer, *config) < 1 && !offer.IsOfferShowed;
}

ShopType SpecialOfferModule::ShopTypeOf(const SpecialOfferConfig& config) const {
  const ShopResource* entry = nullptr;
  return definitions_->TryGetValue(config.ShopResourceId, entry) ? entry->ShopType : ShopType::None;
}

// A null shopType means offers of every shop type. Unlike FirstShowOffer it leaves StartTime
// alone, so the show time runs on.
void SpecialOfferModule::MarkSeen(const ShopType* shopType) {
  bool changed = false;
  for (SpecialOffer& offer : State().SpecialOfferObjets) {
    if (!CanBeSeen(offer)) continue;
    if (shopType != nullptr) {
      const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
      if (config == nullptr || ShopTypeOf(*config) != *shopType) continue;
    }
    offer.IsOfferShowed = true;
    changed = true;
  }
  // One event covers the whole pass, however many offers changed, and a pass that changes nothing
  // stays silent.
  if (changed) events_->PushEvent(AnySpecialOfferSeenEvent{});
}

void SpecialOfferModule::ProcessNonDisposableOffersAsSeen(ShopType shopType) { MarkSeen(&shopType); }
void SpecialOfferModule::ProcessAllNonDisposableOffersAsSeen() { MarkSeen(nullptr); }

bool SpecialOfferModule::HasAnyNotSeenOffer() const {
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    if (CanBeSeen(offer)) return true;
  }
  return false;
}

bool SpecialOfferModule::HasAnyNotSeenOffer(ShopType shopType) const {
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
    if (config != nullptr && ShopTypeOf(*config) == shopType && CanBeSeen(offer)) return true;
  }
  return false;
}

bool SpecialOfferModule::HasAnyActiveNotShowedOffer() const {
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    if (CanShowOffer(offer)) return true;
  }
  return false;
}

const SpecialOfferConfig* SpecialOfferModule::GetFirstNotShowedActiveOffer(SpecialOfferTriggers kind) const {
  const auto triggers = triggersByKind_.find(static_cast<int32_t>(kind));
  if (triggers == triggersByKind_.end()) return nullptr;
  // The order of the saved records decides which offer comes first, not the order of the
  // definitions.
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
    if (config != nullptr && triggers->second.contains(config->TriggerId) && CanShowOffer(offer)) return config;
  }
  return nullptr;
}

std::vector<std::string> SpecialOfferModule::GetActiveOffersIds() const {
  std::vector<std::string> ids;
  for (const SpecialOffer& offer : State().SpecialOfferObjets) {
    const SpecialOfferConfig* config = ConfigOf(offer.OfferId);
    if (config == nullptr) continue;
    // An offer still in its start delay is listed too, because ShowTimeLeft includes the delay.
    if ((offer.IsActiveOffer && ShowTimeLeft(offer, *config) >= 1) || offer.lifeTime == -1) ids.push_back(config->Id);
  }
  return ids;
}

// Reads.

int64_t SpecialOfferModule::TimeSinceSpecialOfferActivated(const std::string& offerId) const {
  const SpecialOffer& offer = Required(offerId);
  // During the start delay StartTime lies ahead and the result is negative: 10 s into a 60 s delay
  // gives -50000.
  return offer.StartTime == 0 ? -1 : Now() - offer.StartTime;
}

int32_t SpecialOfferModule::BuyCountLeft(const std::string& offerId) const {
  return Config(offerId).PossibleBuyCounter - Required(offerId).BuyCounter;
}

int64_t SpecialOfferModule::GetShowTimeLeft(const std::string& offerId) const {
  return ShowTimeLeft(Required(offerId), Config(offerId));
}

int64_t SpecialOfferModule::GetDelayTimerLeft(const std::string& offerId) const {
  return DelayLeft(Required(offerId), Config(offerId));
}

int64_t SpecialOfferModule::GetCooldownTimeLeft(const std::string& offerId) const {
  return CooldownLeft(Required(offerId), Config(offerId));
}

int64_t SpecialOfferModule::GetCooldownTimeLeft(int32_t offerHash) const {
  const SpecialOfferConfig* config = ConfigOf(offerHash);
  const SpecialOffer* offer = RecordOf(offerHash);
  if (config == nullptr || offer == nullptr) throw std::out_of_range("special offer " + std::to_string(offerHash) + " not exists");
  return CooldownLeft(*offer, *config);
}

std::string SpecialOfferModule::GetOfferByShopResource(const std::string& shopResourceId) const {
  const auto it = offerByShopResource_.find(shopResourceId);
  if (it == offerByShopResource_.end()) throw std::out_of_range("shop entry " + shopResourceId + " belongs to no offer");
  return it->second;
}

// Brings the records in line with the definitions: offers without a record get an inactive one,
// then records without a definition go. Existing records keep their progress.
void SpecialOfferModule::HandleDefsChange() {
  for (const SpecialOfferConfig* config : AllOrNone<SpecialOfferConfig>(*definitions_)) {
    const WithIdItemHashName hash(std::string_view(config->Id));
    if (RecordOf(hash) != nullptr) continue;
    SpecialOffer offer;
    offer.OfferId = hash;
    State().SpecialOfferObjets.push_back(offer);
  }
  auto& records = State().SpecialOfferObjets;
  // Runs from the back because an erase shifts the records behind it; those have already been
  // checked.
  for (size_t i = records.size(); i-- > 0;) {
    if (ConfigOf(records[i].OfferId) == nullptr) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SpecialOfferTriggersModule::ProcessTrigger(const std::string& triggerId) {
  const SpecialOfferTriggersConfig* trigger = nullptr;
  if (!definitions_->TryGetValue(triggerId, trigger)) throw std::out_of_range("trigger " + triggerId + " not exists");
  // Pushed before the offers start, so it precedes their SpecialOfferStartEvents, and it goes out
  // even when no offer starts.
  events_->PushEvent(SpecialOfferTriggerActivatedEvent{*trigger});
  offers_->CheckOffersStart(*trigger);
}

CAIRN_STATE_TYPE_ENTRY(SpecialOfferObject);

}  // namespace cairn
