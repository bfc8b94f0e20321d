#pragma once
// The in-game shop: grants entries bought for coins, for a watched advert, for free or through a
// completed store purchase; rolls their drops and delivers the rewards to the balance, the
// player inventory or the mail; counts purchases per entry against the entry's limits, refresh
// timer and daily count; keeps each entry's display conditions and the experience cumulative
// boxes accumulate; opens entries stored in the mail. The shop day starts at 01:00 UTC.
//
// Every purchase path except the store's checks the entry's availability (limits and timers)
// first: the store's purchase was paid before it reaches the logic, so it is always granted.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/modules/state_builder.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/shop_defs.h"
#include "logic/progression/hashed_ids.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

class DropModule;
class ItemsInitModule;
class MailStorageModule;
class MoneyModule;
class TriggerCheckModule;
struct OnGlobalMapEnterEvent;
struct XPUpdateEvent;

// The saved purchase record of one entry.
struct ShopElement {
  SharedLogicTimeStamp StartRefresh;  // the last purchase that started the refresh timer; 0 none
  int32_t PurchaseTimes = 0;
  ShopResourceItemHashName Id;
  int32_t DayPurchaseTimes = 0;  // since the last daily renew
  bool IsActive = false;         // the display conditions held at the last refresh
  float AccumulatedExp = 0;      // gained while active (cumulative boxes)
  float LastShowedAccumulatedExp = 0;

  CAIRN_RECORD(ShopElement, "CommonModules.ShopElement", Class, (0, StartRefresh), (1, PurchaseTimes), (2, Id),
               (3, DayPurchaseTimes), (4, IsActive), (5, AccumulatedExp), (6, LastShowedAccumulatedExp));
};
using IReadOnlyShopElement = ShopElement;

struct AllShopElements final : ModuleState<AllShopElements> {
  List<ShopElement> AllElements;          // one per entry, in definition order, later ones appended
  SharedLogicTimeStamp StartDayTimeStamp;  // the first shop day's start; 0 before the first renew
  SharedLogicTimeStamp LastRenewTimestamp;  // the current shop day's start

  CAIRN_RECORD(AllShopElements, "CommonModules.AllShopElements", Class, (0, AllElements), (1, StartDayTimeStamp),
               (2, LastRenewTimestamp));
};

// A new game: one record per entry, nothing bought.
class AllShopElementsBuilder final : public DefinitionsStateBuilder<AllShopElements> {
 public:
  using DefinitionsStateBuilder::DefinitionsStateBuilder;

 protected:
  std::shared_ptr<AllShopElements> GetDefaultState() override;
};

// What a purchase gave.
using ShopRewards = List<KeyValuePair<std::string, int32_t>>;

struct PurchaseElementEvent {
  PurchaseType Type = PurchaseType::Free;
  ShopResource Resource;
  ShopRewards Items;
  CAIRN_EVENT(PurchaseElementEvent, "CommonModules");
};

// What the shop needs of the special offers: an offer entry's limit is its offer's.
class IShopSpecialOffers {
 public:
  virtual ~IShopSpecialOffers() = default;
  virtual int32_t BuyCountLeft(const std::string& offerId) const = 0;
  virtual void IncreaseBuyCounter(const std::string& offerId, int32_t count) = 0;
};

class ShopModule final : public SerializableModuleBase<AllShopElements>,
                         public IDefinitionsChangeHandler,
                         public ISessionStartHandler,
                         public ITickable {
 public:
  static constexpr std::string_view ShopSourceForMail = "shop";
  static constexpr int64_t kDayMs = 86'400'000;
  static constexpr int64_t kRenewHourMs = 3'600'000;  // the shop day starts at 01:00 UTC

  CAIRN_MODULE(ShopModule, "CommonModules.ShopModule");
  using CairnStateBuilder = AllShopElementsBuilder;
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler, ISessionStartHandler, ITickable>;
  using CairnInject = di::Inject<std::shared_ptr<AllShopElements>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, Logger<ShopModule>, MoneyModule&, DropModule&, MailStorageModule&,
                                 ItemsInitModule&, di::LazyDependency<TriggerCheckModule>,
                                 di::LazyDependency<IShopSpecialOffers>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(PurchaseForInternal), CAIRN_COMMAND(PurchaseFree), CAIRN_COMMAND(PurchaseForAds),
                 CAIRN_COMMAND(RefreshElementsActive), CAIRN_COMMAND(ProcessShopResourceFromMail),
                 CAIRN_COMMAND(ProcessShowCumulativePopUp));

  // Two entries of one id fail the construction.
  ShopModule(std::shared_ptr<AllShopElements> state, const IDefinitions& definitions, EventManager& events,
             SharedLogicTime& time, Logger<ShopModule> logger, MoneyModule& money, DropModule& drops,
             MailStorageModule& mail, ItemsInitModule& itemsInit,
             di::LazyDependency<TriggerCheckModule> triggers,
             di::LazyDependency<IShopSpecialOffers> offers);

  // Commands. Each purchase answers whether the entry was granted; a refusal is logged (a coin
  // spend refused by the balance only by the coin module's event) and changes nothing. A
  // cumulative box is refused while no box step is reached: it would take the price for nothing.
  bool PurchaseForInternal(const std::string& id);
  bool PurchaseFree(const std::string& id);
  bool PurchaseForAds(const std::string& id);
  void RefreshElementsActive();
  // Rolls the shop entry held first by the mail at that position and takes one of it from the
  // mail; an empty list and no change when that mail holds no shop entry.
  ShopRewards ProcessShopResourceFromMail(int32_t elementIndex);
  void ProcessShowCumulativePopUp(const std::string& shopResourceId);

  // For the purchase grant, inside its command: a store purchase, always granted (it was paid).
  bool ProcessPurchase(const ShopResource* resource);
  // Every experience gain: every active record accumulates it.
  void OnExperienceGained(float count);

  // Direct reads.
  bool CheckConditions(ShopResourceItemHashName id) const;
  // Each box step of the entry, in order, and whether the accumulated experience reaches it.
  std::vector<std::pair<const CumulativeBoxSlot*, bool>> GetCumulativeBoxSlots(const std::string& id) const;
  float GetAccumulatedExp(const std::string& id) const;
  // A cumulative entry has its first box step reached (it would give something); true for any
  // other entry.
  bool HasReachedBoxStep(const std::string& id) const;
  // The state's own record of the entry; null when it has none.
  const IReadOnlyShopElement* GetShopResourceData(const std::string& id) const;

  // Limits, availability and the shop day.
  static int32_t GetShopResourceBuyCounter(const ShopResource& entry, int32_t purchases, int32_t dayPurchases);
  // Purchases left now; -1 unlimited.
  int32_t GetCurrentBuyLimit(const std::string& id) const;
  bool CanBuyCounter(const std::string& id) const { return GetCurrentBuyLimit(id) != 0; }
  int32_t BuyCounterLeft(const std::string& id) const;
  bool IsAvailable(const std::string& id) const;
  bool IsAvailableToShow(const std::string& id) const;
  int32_t GetAvailableCount(std::span<const ShopResource* const> entries) const;
  int32_t GetAvailableAdsCount() const;
  // Milliseconds until the entry is free of its refresh timer or the day's limit.
  SharedLogicTimeStamp GetTimeLeft(const std::string& id) const;
  SharedLogicTimeStamp GetTimeLeft(SharedLogicTimeStamp start, SharedLogicTimeStamp seconds) const;
  // Milliseconds until the next daily renew, in 64 bits clamped to the int32 range; 0 or below
  // when the renew is due.
  int32_t GetDailyBuyRemainingTime() const;
  SharedLogicTimeStamp GetRenewTime() const { return State().LastRenewTimestamp + kDayMs; }
  bool NeedRenew() const { return Now() >= GetRenewTime(); }
  // The daily renew when it is due: the day's purchase counts back to 0.
  void Validate();

  // IDefinitionsChangeHandler, ISessionStartHandler, ITickable.
  void HandleDefsChange() override;
  void HandleSessionStart() override;
  cairn::TickMode TickMode() const override { return cairn::TickMode::All; }
  bool NeedFroPlayerAliveOnScene() const override { return false; }
  bool NeedTick() const override { return NeedRenew(); }
  void Tick() override { Validate(); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  SharedLogicTimeStamp Now() const { return time_->GetTimeStamp(); }
  const ShopResource* Find(const std::string& id) const;
  ShopElement* RecordOf(ShopResourceItemHashName id) const;
  ShopElement& RequiredRecord(const ShopResource& entry) const;
  const SpecialOfferConfig* OfferOf(const std::string& shopResourceId) const;
  IShopSpecialOffers& Offers() const;
  // Logs "resource -id- why" and answers false.
  bool Refuse(const std::string& id, std::string_view why) const;
  void Grant(const ShopResource& entry, PurchaseType type);
  ShopRewards Roll(const ShopResource& entry);
  void Deliver(const ShopResource& entry, std::vector<std::pair<std::string, int32_t>> pairs, bool coinsToMail,
               ShopRewards& result);
  void Send(const ShopResource& entry, const std::string& itemId, int32_t count);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent&) { RefreshElementsActive(); }
  void OnXPUpdate(const XPUpdateEvent& e);

  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicTime* time_;
  Logger<ShopModule> logger_;
  MoneyModule* money_;
  DropModule* drops_;
  MailStorageModule* mail_;
  ItemsInitModule* itemsInit_;
  di::LazyDependency<TriggerCheckModule> triggers_;
  di::LazyDependency<IShopSpecialOffers> offers_;
  std::unordered_map<std::string, const ShopResource*> entries_;
  std::unordered_map<int32_t, std::vector<const ShopResourceConditionConfig*>> conditions_;
  std::unordered_map<std::string, std::vector<const CumulativeBoxSlot*>> boxes_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(AllShopElements);

}  // namespace cairn
