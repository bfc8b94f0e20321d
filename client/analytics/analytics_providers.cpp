/*
 * Implements what happens to an analytics call on each kind of platform. The log writer turns
 * calls into text lines in the world's log. The phones' base class turns level-ups, purchases and
 * play time into named events, and its PushEvent hands each one to the registered services in
 * order. Payments and advert revenue can also go straight to services that implement the matching
 * extra interface, found by dynamic_cast. The Android and iOS classes differ in how they report
 * payments and a deleted user.
 */
#include "client/analytics/analytics_providers.h"

#include <cstdio>
#include <utility>

#include "engine/scene/world.h"
#include "framework/services/game_engine_event_listener.h"
#include "logic/commerce/shop_defs.h"
#include "platform/sdk/service_sdks.h"
#include "services/firebase/service_sdks.h"

namespace cairn {
namespace {

std::string Lvl(int level) { return std::to_string(level); }

}  // namespace

// ---- the log writer ----

std::string EditorAnalyticsPluginsProvider::EventLine(const std::string& name, const AnalyticsParams& eventParams) {
  // The separator is added only once something is written, so none leads or trails. The pairs
  // lvl=4 and id=null under the name X give "Pushing event X lvl:4; id:"; a null value looks the
  // same as an empty one. An empty list leaves the line ending in a space.
  std::string pairs;
  for (const auto& [key, value] : eventParams) {
    if (!pairs.empty()) pairs += "; ";
    pairs += key + ":" + value.value_or(std::string());
  }
  return "Pushing event " + name + " " + pairs;
}

void EditorAnalyticsPluginsProvider::Write(const std::string& line) { world_.Log().Log(line); }
void EditorAnalyticsPluginsProvider::PushEvent(const std::string& name, const AnalyticsParams& eventParams) {
  Write(EventLine(name, eventParams));
}
void EditorAnalyticsPluginsProvider::TutorialStep(int step, const std::string& stepName) {
  Write("Tutorial step " + std::to_string(step) + " " + stepName);
}
void EditorAnalyticsPluginsProvider::TrackPayment(const StorePurchase& purchaseArgs, int level) {
  Write("Track payment " + purchaseArgs.ProductId + " at level " + Lvl(level));
}
void EditorAnalyticsPluginsProvider::LevelUp(int level) { Write("Level up " + Lvl(level)); }
void EditorAnalyticsPluginsProvider::AdWatched() { Write("Ad watched"); }
void EditorAnalyticsPluginsProvider::ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) {
  Write("In-app purchase " + resource.Id + " " + std::string(EnumName(type).value_or("")));
  // Only a Real purchase goes on to log a BUY_REAL event; other types end with the line above. The
  // price is written with two decimals, so 4.99 becomes "4.99" and 5 becomes "5.00".
  if (type != PurchaseType::Real) return;
  char price[32];
  std::snprintf(price, sizeof price, "%.2f", static_cast<double>(resource.PriceEu));
  PushEvent("BUY_REAL", {{"lvl", Lvl(playerLvl)}, {"productID", resource.Id}, {"price", std::string(price)}});
}
void EditorAnalyticsPluginsProvider::ProcessDeleteUser(int level) {
  PushEvent("NEW_GAME", {{"lvl", Lvl(level)}, {"AdvertisingID", std::string("editor_advertising_id")}});
}
void EditorAnalyticsPluginsProvider::SetUid(const std::string& uid) { Write("Set uid " + uid); }
void EditorAnalyticsPluginsProvider::SetParam(const std::string& paramName, const std::string& paramValue) {
  Write("Set param " + paramName + " = " + paramValue);
}
void EditorAnalyticsPluginsProvider::OnSessionEnd() { Write("Session end"); }
void EditorAnalyticsPluginsProvider::TrackAdRevenue(const AdRevenueData& data) {
  Write("Ad revenue " + std::to_string(data.Revenue) + " " + data.Currency);
}

// ---- the phones ----

MobileAnalyticsPluginsProvider::MobileAnalyticsPluginsProvider(engine::World& world,
                                                               std::vector<std::shared_ptr<IAnalyticService>> services)
    : world_(world), services_(std::move(services)) {
  // Must run before the first tick or push, so that the loops over the services have at least one
  // to call.
  if (services_.empty()) services_.push_back(std::make_shared<FirebaseAnalyticService>());
  // The handler is kept as a member because the destructor has to hand the same one back for
  // removal. It captures this, so it must not stay registered past this object's life.
  tick_ = Handler<>::Of([this] { Tick(); });
  GameEngineEventListener::Instance(world).AddOnUpdate(tick_);
}

MobileAnalyticsPluginsProvider::~MobileAnalyticsPluginsProvider() {
  // The listener may already be gone when the provider is destroyed; Find can then give null, and
  // there is nothing to unregister from.
  if (GameEngineEventListener* listener = GameEngineEventListener::Find(world_)) listener->RemoveOnUpdate(tick_);
}

void MobileAnalyticsPluginsProvider::Tick() {
  sinceMinute_ += world_.Time().UnscaledDeltaTime();
  // A loop and a subtraction, so that no time is lost. With 59.5 s gathered, a 0.75 s frame sends
  // one event and keeps 0.25 s. A single 130 s step from zero sends Minutes 1 and 2 and keeps 10
  // s.
  while (sinceMinute_ >= kSecondsPerMinute) {
    sinceMinute_ -= kSecondsPerMinute;
    ++timeMin_;
    playTime_.clear();
    playTime_.emplace_back("Minutes", std::to_string(timeMin_));
    PushEvent("PlayTime", playTime_);
  }
}

void MobileAnalyticsPluginsProvider::PushEvent(const std::string& name, const AnalyticsParams& eventParams) {
  // All services get the same list object, and for PlayTime it is a member that the next minute
  // overwrites, so a service that needs it later has to copy it.
  for (const auto& service : services_) service->Send(name, eventParams);
}

// PlayTime counts completed minutes only: after 150 s it is "2".
void MobileAnalyticsPluginsProvider::PushBuyReal(const StorePurchase& purchaseArgs, int level) {
  PushEvent("BUY_REAL", {{"lvl", Lvl(level)},
                         {"productID", purchaseArgs.ProductId},
                         {"GPA", purchaseArgs.OrderId},
                         {"PlayTime", std::to_string(timeMin_)}});
}

void MobileAnalyticsPluginsProvider::LevelUp(int level) { PushEvent("LVL_UP", {{"lvl", Lvl(level)}}); }

void MobileAnalyticsPluginsProvider::ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) {
  // Real is left out on purpose of this chain: the phones send BUY_REAL from TrackPayment, where
  // the store's order id is known, and a branch here would report the sale a second time.
  if (type == PurchaseType::Game) PushEvent("BUY_GAME", {{"lvl", Lvl(playerLvl)}, {"productID", resource.Id}});
  else if (type == PurchaseType::Free) PushEvent("BUY_FREE", {{"lvl", Lvl(playerLvl)}, {"productID", resource.Id}});
}

void MobileAnalyticsPluginsProvider::TrackAdRevenue(const AdRevenueData& data) {
  // The cast goes sideways between two unrelated interfaces, so it needs the run-time check. It
  // gives null for a service that does not track adverts, and that service is skipped.
  for (const auto& service : services_)
    if (auto* trackable = dynamic_cast<IAdTrackable*>(service.get())) trackable->TrackAdRevenue(data);
}

AnalyticsPluginsProvider::AnalyticsPluginsProvider(engine::World& world, std::vector<std::shared_ptr<IAnalyticService>> services)
    : MobileAnalyticsPluginsProvider(world, std::move(services)) {
  // The identifier is the platform's; without an answer it stays null, never made up.
  if (const auto& platform = ServiceSdks::Of(world).AdvertisingId) {
    // The answer may come after this provider is destroyed. The callback therefore holds only a
    // weak pointer to the id's storage and not this; if the storage is gone, the value is dropped.
    // A failed request does nothing, so the id stays null.
    std::weak_ptr<std::optional<std::string>> id = advertisingId_;
    platform->RequestAdvertisingId(
        [id](std::string value) {
          if (auto live = id.lock()) *live = std::move(value);
        },
        [](std::string) {});
  }
}

void AnalyticsPluginsProvider::TrackPayment(const StorePurchase& purchaseArgs, int level) {
  // The event goes to every service first, and then those that track payments also get the
  // purchase itself. The default service list has no such service, so there the event is all that
  // is sent.
  PushBuyReal(purchaseArgs, level);
  for (const auto& service : Services())
    if (auto* trackable = dynamic_cast<IPaymentTrackable*>(service.get())) trackable->TrackPayment(purchaseArgs);
}

void AnalyticsPluginsProvider::ProcessDeleteUser(int level) {
  // The id is read at the moment of the call. If the platform has not answered by then, the pair
  // is still sent, with a null value.
  PushEvent("NEW_GAME", {{"lvl", Lvl(level)}, {"AdvertisingID", *advertisingId_}});
}

void AnalyticsPluginsProviderIphone::ProcessInAppPurchase(const ShopResource& resource, PurchaseType type, int playerLvl) {
  // The base class must be named: an unqualified call with a ShopResource would choose this
  // overload again and recurse without end. This overload is not virtual, so calls through the
  // provider interface go to the base version directly, with the same result.
  MobileAnalyticsPluginsProvider::ProcessInAppPurchase(resource, type, playerLvl);
}

// The phone gives no advertising id here: the level alone.
void AnalyticsPluginsProviderIphone::ProcessDeleteUser(int level) { PushEvent("NEW_GAME", {{"lvl", Lvl(level)}}); }

}  // namespace cairn
