/*
 * Fetches the store's prices once at start, then takes payments from two sources, a live purchase
 * and the store's list of pending ones, through one delivery step. That step grants a payment
 * through the command facade, flushes the save and then acknowledges it to the store. The token
 * sets are shared by both sources, so a payment that arrives twice in a run is not granted twice.
 * Store answers come back as callbacks that hold the component weakly and do nothing once it is
 * gone.
 */
#include "client/offers/store_purchases.h"

#include <algorithm>

#include "client/boot/installers.h"
#include "client/core/core_reach.h"
#include "client/core/core_start.h"
#include "client/offers/external_offer_system.h"
#include "client/resources/scene_names.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/time/system_timer.h"
#include "engine/scene/world.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/commands_member.h"
#include "logic/commerce/shop_defs.h"
#include "platform/sdk/store.h"
#include "services/firebase/service_sdks.h"

namespace cairn::client {
namespace {

constexpr const char* kStoreTag = "[StorePurchases] ";

// Every store product id the definitions sell, in definition order, each once.
std::vector<std::string> ProductIds(const IDefinitions& defs) {
  std::vector<std::string> ids;
  const auto add = [&ids](const std::string& id) {
    // The linear search keeps definition order while dropping repeats: premium entries a, b and
    // shop entries b, c give a, b, c.
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const PremiumShopResource* entry : defs.GetAll<PremiumShopResource>()) {
    if (!entry->IsInternal) add(entry->InappID);
  }
  for (const ShopResource* entry : defs.GetAll<ShopResource>()) {
    if (!entry->IsInternal && !entry->Ads) add(entry->InappID);
  }
  return ids;
}

}  // namespace

StorePurchases::StorePurchases() = default;
// Only the base is copied. The members start from their own initializers, so a copy has no store
// or prices and gets a self_ that points to itself, not to the original.
StorePurchases::StorePurchases(const StorePurchases& original) : SingletonComponent<StorePurchases>(original) {}
StorePurchases::~StorePurchases() = default;

StorePurchases::Message StorePurchases::MessageOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Granted: return {"store_purchase_done_key", true};
    case Outcome::Cancelled: return {"store_purchase_cancelled_key", false};
    case Outcome::Failed:
    // A paid purchase the logic refused reads to the player like a failed one.
    case Outcome::NotGranted: break;
  }
  return {"store_purchase_failed_key", false};
}

std::optional<std::string> StorePurchases::PriceOf(const std::string& productId) const {
  const auto found = prices_.find(productId);
  if (found == prices_.end()) return std::nullopt;
  return found->second;
}

void StorePurchases::OnAwake() { SetUpNowOrOnCoreInitialize<&StorePurchases::OnGameCoreInitialize>(*this, [this] { Setup(); }); }

void StorePurchases::Setup() {
  if (setUp_) return;
  engine::World& world = GetWorld();
  const IDefinitions* defs = reach::Definitions(world);
  // Returns before setUp_ is set, so a later call can still do the set-up.
  if (defs == nullptr) return;
  setUp_ = true;
  store_ = ServiceSdks::Of(world).Store;
  if (!store_) return;  // no store on this device: nothing is on sale
  store_->QueryProducts(ProductIds(*defs), [self = std::weak_ptr<StorePurchases*>(self_)](std::vector<sdk::StoreProduct> products) {
    const auto live = self.lock();
    if (!live) return;
    // Until this answer fills the map nothing is on sale, and Buy returns false.
    for (const sdk::StoreProduct& product : products) (*live)->prices_[product.Id] = product.Price;
  });
  StartRoutine(DeliverPendingWhenReady());
}

async::Task<void> StorePurchases::DeliverPendingWhenReady() {
  engine::World& world = GetWorld();
  // An offer paid with its shop entry is marked by the entry's grant only once the remote
  // offers have registered their entries: wait for them, a bounded while.
  int waited = 0;
  while (!SceneNames::Of(world).IsOnGameScene()) co_await WaitNextFrame();
  // The count starts on the game scene, so time spent loading before it uses up none of the
  // frames. After 300 waits the delivery goes ahead even if the offers are not applied.
  while (waited < kOffersWaitFrames &&
         !(ExternalOfferSystem::HasInstance(world) && ExternalOfferSystem::Instance(world).IsConfigApplied())) {
    co_await WaitNextFrame();
    ++waited;
  }
  store_->QueryPendingPurchases([self = std::weak_ptr<StorePurchases*>(self_)](std::vector<sdk::StorePurchase> pending) {
    const auto live = self.lock();
    if (!live) return;
    for (const sdk::StorePurchase& purchase : pending) (*live)->Deliver(purchase);
  });
}

bool StorePurchases::Buy(const std::string& productId, std::function<void(Outcome)> answered) {
  if (!store_ || busy_ || !IsOnSale(productId)) return false;
  // Set before the store is asked, so an answer given inside the Purchase call itself would still
  // clear it last.
  busy_ = true;
  GetWorld().Log().Log(std::string(kStoreTag) + "Buying '" + productId + "'");
  store_->Purchase(productId, [self = std::weak_ptr<StorePurchases*>(self_), answered = std::move(answered)](
                                  sdk::PurchaseResult result, std::optional<sdk::StorePurchase> purchase) {
    const auto live = self.lock();
    if (!live) return;  // the app started again meanwhile: a paid purchase waits in the store
    StorePurchases& store = **live;
    // Cleared before the callback runs, so that answered may start another purchase.
    store.busy_ = false;
    Outcome outcome = Outcome::Failed;
    if (result == sdk::PurchaseResult::Cancelled) {
      outcome = Outcome::Cancelled;
    } else if (result == sdk::PurchaseResult::Bought && purchase) {
      outcome = store.Deliver(*purchase) ? Outcome::Granted : Outcome::NotGranted;
    }
    if (answered) answered(outcome);
  });
  return true;
}

bool StorePurchases::Deliver(const sdk::StorePurchase& purchase) {
  engine::World& world = GetWorld();
  if (granted_.count(purchase.Token) != 0) return true;   // granted in this run; its acknowledgement is under way
  if (refused_.count(purchase.Token) != 0) return false;  // refused once; it stays with the store
  Commands* cmd = reach::Facade(world);
  // The token is put in neither set here, so the same payment can be tried again later in the run.
  if (cmd == nullptr || !store_) return false;
  const int64_t now = StartupSettingsOf(world).Platform.Timer->GetTimeStamp().Value;
  CommandFacadeBase& facade = FacadeBase(*cmd);
  if (!facade.ProcessPurchase(purchase.ProductId, now)) {
    refused_.insert(purchase.Token);
    world.Log().LogError(std::string(kStoreTag) + "The purchase of '" + purchase.ProductId +
                         "' was not granted; it stays unacknowledged with the store");
    return false;
  }
  // Recorded before the flush: if the save fails, the grant still stands in this run and must not
  // be repeated.
  granted_.insert(purchase.Token);
  // Acknowledged only once the grant is on the device: a payment the save might not hold stays
  // with the store, which hands it out again at the next start.
  if (!facade.FlushSave()) {
    world.Log().LogError(std::string(kStoreTag) + "The save of the purchase of '" + purchase.ProductId +
                         "' failed; it stays unacknowledged with the store");
    // Still true, because the player has the goods in this run; Buy reports Granted.
    return true;
  }
  // The product id is copied into the callback because the purchase reference may be gone when the
  // store answers.
  store_->Acknowledge(purchase, [self = std::weak_ptr<StorePurchases*>(self_), product = purchase.ProductId](bool done) {
    const auto live = self.lock();
    if (live && !done) (*live)->GetWorld().Log().LogWarning(std::string(kStoreTag) + "The store did not take the acknowledgement of '" + product + "'");
  });
  return true;
}

}  // namespace cairn::client
