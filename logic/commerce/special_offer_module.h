#pragma once
// Special offers: timed sales of one shop entry each. A fired trigger starts the offers bound to
// it whose entry's display conditions hold and whose cool-down has run out; an offer waits out
// its start delay, is shown for its show time (counted again from the window's first showing),
// may be bought a limited number of times, and stops when the show time is over, when it is sold
// out, or, for a one-time offer, when its window closes. Time-left reads are whole seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/di/inject.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/definitions_change_handler.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/record.h"
#include "core/time/shared_logic_time.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"
#include "logic/items/drop_module.h"
#include "logic/survival/module_drivers.h"

namespace cairn {

struct OnEnterLocationEvent;

// The saved state of one offer.
struct SpecialOffer {
  WithIdItemHashName OfferId;
  SharedLogicTimeStamp StartTime;  // start of the show time (start + delay, then the first showing); 0 never
  SharedLogicTimeStamp lifeTime;   // -1: a permanent offer; never written here
  bool IsActiveOffer = false;
  int32_t BuyCounter = 0;  // purchases since the start
  bool IsOfferShowed = false;
  SharedLogicTimeStamp StartDelayTime;  // the moment of the start

  CAIRN_RECORD(SpecialOffer, "CommonModules.SpecialOffer", Class, (0, OfferId), (1, StartTime), (2, lifeTime),
               (3, IsActiveOffer), (4, BuyCounter), (5, IsOfferShowed), (6, StartDelayTime));
};

struct SpecialOfferObject final : ModuleState<SpecialOfferObject> {
  List<SpecialOffer> SpecialOfferObjets;
  CAIRN_RECORD(SpecialOfferObject, "CommonModules.SpecialOfferObject", Class, (0, SpecialOfferObjets));
};

struct SpecialOfferStartEvent {
  std::string Id;
  CAIRN_EVENT(SpecialOfferStartEvent, "CommonModules");
};
struct SpecialOfferStopEvent {
  std::string Id;
  CAIRN_EVENT(SpecialOfferStopEvent, "CommonModules");
};
struct SpecialOfferPurchaseEvent {
  std::string Id;
  CAIRN_EVENT(SpecialOfferPurchaseEvent, "CommonModules");
};

class SpecialOfferModule final : public SerializableModuleBase<SpecialOfferObject>,
                                 public IDefinitionsChangeHandler,
                                 public ISessionStartHandler,
                                 public IShopSpecialOffers {
 public:
  CAIRN_MODULE(SpecialOfferModule, "CommonModules.SpecialOfferModule");
  using CairnInterfaces = di::Interfaces<IDefinitionsChangeHandler, ISessionStartHandler, IShopSpecialOffers>;
  using CairnInject = di::Inject<std::shared_ptr<SpecialOfferObject>, const IDefinitions&, EventManager&,
                                 SharedLogicTime&, Logger<SpecialOfferModule>, DropModule&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(StartOffer), CAIRN_COMMAND(CheckOffersEnd), CAIRN_COMMAND(FirstShowOffer),
                 CAIRN_COMMAND(ProcessNonDisposableOffersAsSeen), CAIRN_COMMAND(ProcessAllNonDisposableOffersAsSeen),
                 CAIRN_COMMAND(StopOffer), CAIRN_COMMAND(BuyOffer));

  // Two offers of one id, or of one shop entry, fail the construction.
  SpecialOfferModule(std::shared_ptr<SpecialOfferObject> state, const IDefinitions& definitions, EventManager& events,
                     SharedLogicTime& time, Logger<SpecialOfferModule> logger, DropModule& drops,
                     di::IServiceProvider& services);

  // Commands. An offer id without a definition or a record fails the command.
  void StartOffer(const std::string& offerId);
  void CheckOffersEnd();
  void FirstShowOffer(const std::string& offerId);
  void ProcessNonDisposableOffersAsSeen(ShopType shopType);
  void ProcessAllNonDisposableOffersAsSeen();
  void StopOffer(const std::string& offerId);
  void BuyOffer(const std::string& offerId);

  // For the triggers and the shop, inside their commands.
  void CheckOffersStart(const SpecialOfferTriggersConfig& trigger);
  void IncreaseBuyCounter(const std::string& offerId, int32_t count) override;

  // Direct reads.
  const SpecialOffer* GetTimerObject(const std::string& offerId) const { return GetOffer(offerId); }
  // The state's own record; null when the offer has none.
  const SpecialOffer* GetOffer(const std::string& offerId) const;
  bool IsOfferActive(const std::string& offerId) const { return Required(offerId).IsActiveOffer; }
  bool IsOfferShowed(const std::string& offerId) const { return Required(offerId).IsOfferShowed; }
  bool WasSpecialOfferActivated(const std::string& offerId) const { return Required(offerId).StartTime != 0; }
  // Milliseconds since the show time started; -1 when never started.
  int64_t TimeSinceSpecialOfferActivated(const std::string& offerId) const;
  int32_t BuyCountLeft(const std::string& offerId) const override;
  bool CanBuyOffer(const std::string& offerId) const;
  bool CanShowOffer(const std::string& offerId) const { return CanShowOffer(Required(offerId)); }
  bool CanShowOffer(const SpecialOffer& offer) const;
  bool HasAnyNotSeenOffer() const;
  bool HasAnyNotSeenOffer(ShopType shopType) const;
  bool HasAnyActiveNotShowedOffer() const;
  // The first showable offer started by a trigger of that kind; null when none.
  const SpecialOfferConfig* GetFirstNotShowedActiveOffer(SpecialOfferTriggers kind) const;
  int32_t GetActiveOffersCount() const { return static_cast<int32_t>(GetActiveOffersIds().size()); }
  std::vector<std::string> GetActiveOffersIds() const;
  // Seconds.
  int64_t GetShowTimeLeft(const std::string& offerId) const;
  int64_t GetDelayTimerLeft(const std::string& offerId) const;
  int64_t GetCooldownTimeLeft(const std::string& offerId) const;
  int64_t GetCooldownTimeLeft(int32_t offerHash) const;
  // The offer of an entry; throws for an entry of no offer.
  std::string GetOfferByShopResource(const std::string& shopResourceId) const;
  bool IsShopResourceOffer(const std::string& shopResourceId) const {
    return offerByShopResource_.contains(shopResourceId);
  }

  // IDefinitionsChangeHandler, ISessionStartHandler.
  void HandleDefsChange() override;
  void HandleSessionStart() override { CheckOffersEnd(); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  SharedLogicTimeStamp Now() const { return time_->GetTimeStamp(); }
  // Whole seconds until start + seconds; 0 when past.
  int64_t TimeLeftSeconds(int64_t start, int64_t seconds) const;
  const SpecialOfferConfig& Config(const std::string& offerId) const;
  const SpecialOfferConfig* ConfigOf(WithIdItemHashName hash) const;
  SpecialOffer* RecordOf(WithIdItemHashName hash) const;
  SpecialOffer& Required(const std::string& offerId) const;
  int64_t ShowTimeLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const;
  int64_t DelayLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const;
  int64_t CooldownLeft(const SpecialOffer& offer, const SpecialOfferConfig& config) const;
  bool IsAvailable(const SpecialOffer& offer) const;
  bool CanBeSeen(const SpecialOffer& offer) const;
  ShopType ShopTypeOf(const SpecialOfferConfig& config) const;
  void MarkSeen(const ShopType* shopType);
  void OnEnterLocation(const OnEnterLocationEvent&) { CheckOffersEnd(); }
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent&) { CheckOffersEnd(); }
  void OnPurchaseElement(const PurchaseElementEvent& e);

  const IDefinitions* definitions_;
  EventManager* events_;
  SharedLogicTime* time_;
  Logger<SpecialOfferModule> logger_;
  DropModule* drops_;
  // The shop, resolved on first use and not owned: the shop refers back to this module, and an
  // owning reference each way would keep both alive after the core's container is gone.
  ShopModule* Shop() const;
  di::IServiceProvider* services_;
  mutable ShopModule* shop_ = nullptr;
  std::unordered_map<std::string, const SpecialOfferConfig*> offers_;
  std::unordered_map<int32_t, const SpecialOfferConfig*> offersByHash_;
  std::unordered_map<std::string, std::string> offerByShopResource_;
  std::unordered_map<int32_t, std::unordered_set<std::string>> triggersByKind_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

// Turns a fired trigger into offer starts. Stateless.
class SpecialOfferTriggersModule final : public ISharedModule {
 public:
  struct SpecialOfferTriggerActivatedEvent {
    SpecialOfferTriggersConfig Config;
    CAIRN_EVENT(SpecialOfferTriggerActivatedEvent, "CommonModules", SpecialOfferTriggersModule);
  };

  CAIRN_MODULE(SpecialOfferTriggersModule, "CommonModules.SpecialOfferTriggersModule");
  using CairnInject = di::Inject<const IDefinitions&, EventManager&, SpecialOfferModule&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessTrigger));

  SpecialOfferTriggersModule(const IDefinitions& definitions, EventManager& events, SpecialOfferModule& offers)
      : definitions_(&definitions), events_(&events), offers_(&offers) {}

  // A trigger id without a definition fails the command.
  void ProcessTrigger(const std::string& triggerId);

 private:
  const IDefinitions* definitions_;
  EventManager* events_;
  SpecialOfferModule* offers_;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(SpecialOfferObject);

}  // namespace cairn
