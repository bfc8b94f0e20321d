/*
 * Turns the analytics service's calls into SDK events, log lines and stored balances. The two
 * sending back ends look their SDK object up in ServiceSdks at each call, so while it is absent
 * they send nothing. The SDK's analytics also wants a connected FirebaseService, which it fetches
 * in Initialize; events pushed before that are dropped. InjectSettings has to run before
 * Initialize, because the settings decide whether advert revenue is subscribed to. The dummy uses
 * no SDK: it writes to the world's log and keeps its balances in the preferences as JSON.
 */
#include "services/analytics/analytics_back_ends.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "framework/services/services_manager.h"
#include "platform/sdk/service_sdks.h"
#include "services/advertisements/advertisement_service.h"
#include "services/firebase/firebase_service.h"
#include "services/firebase/service_sdks.h"

namespace cairn {
namespace {

// Works on its own copy and removes only the character ' ': "level up done" becomes "levelupdone",
// while tabs and underscores stay.
std::string WithoutSpaces(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// The value goes out as text whatever its type, so a whole number 3 is sent as "3"; LevelUp,
// CurrencyAccrual and RevenueHandler hand the SDK numbers instead.
sdk::AnalyticsParameter SdkParameter(const AnalyticsParam& param) {
  return {param.Name(), AnalyticsValueText(param.Value)};
}

// The number is the advert format cast to int in Initialize. 3 falls to the default, and so would
// any number outside 0 to 2.
std::string_view FormatName(int format) {
  switch (format) {
    case 0: return "Reward";
    case 1: return "Interstitial";
    case 2: return "Banner";
    default: return "AppOpen";  // the SDK's tables name no other
  }
}

}  // namespace

// ---- the SDK's analytics ----

bool FirebaseAnalyticsBehaviour::InjectSettings(const ServiceSettings* serviceSettings) {
  // Settings are optional: with none, settings_ is null, the back end still takes part, and only
  // the revenue subscription in Initialize is left out.
  settings_ = serviceSettings != nullptr ? serviceSettings->GetSetting<FirebaseAnalyticsSettings>() : nullptr;
  return true;
}

bool FirebaseAnalyticsBehaviour::IsAvailable() const {
  // core_ is null until Initialize, so it is tested before it is used. The answer is worked out
  // afresh for each event; one pushed while it is false is dropped, not queued.
  return core_ && core_->IsConnected() && ServiceSdks::Of(*world_).Analytics;
}

async::Task<void> FirebaseAnalyticsBehaviour::Initialize(ServicesManager& servicesManager) {
  core_ = servicesManager.GetService<FirebaseService>();
  // The handler captures this copy of the pointer rather than the behaviour, so it needs only the
  // world when the connection comes.
  engine::World* world = world_;
  if (core_) {
    core_->AddOnConnected(Handler<>::Of([world] { world->Log().Log(std::string(log) + " FirebaseAnalytics Inited"); }));
  }
  // This only logs. Initialize still completes, and events begin to flow once the core connects,
  // since IsAvailable asks it each time.
  if (!core_ || !core_->IsConnected()) world_->Log().LogError("FirebaseAnalytics Init while FirebaseService Not Init");
  if (settings_ && settings_->EnableAdRevenue) {
    if (auto adverts = servicesManager.GetService<ads::AdvertisementManager>()) {
      // Both services belong to the manager and go together; nothing raises revenue meanwhile.
      adverts->AddOnRevenue(Handler<ads::AdsRevenueData>::Of([this](ads::AdsRevenueData data) {
        // The format travels as a plain number from here; FormatName turns it back into a word
        // when the event is sent.
        RevenueHandler({data.SdkName, data.NetworkName, data.AdUnitIdentifier, static_cast<int>(data.AdFormat), data.Revenue,
                        data.Currency});
      }));
    } else {
      world_->Log().LogWarning(std::string(log) + " EnableAdRevenue is true but AdvertisementManager is not found.");
    }
  }
  return async::CompletedTask();
}

void FirebaseAnalyticsBehaviour::PushEvent(const std::string& name) {
  if (!IsAvailable()) return;
  ServiceSdks::Of(*world_).Analytics->LogEvent(WithoutSpaces(name), {});
}

void FirebaseAnalyticsBehaviour::PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  if (!IsAvailable()) return;
  ServiceSdks::Of(*world_).Analytics->LogEvent(WithoutSpaces(name), {{paramName, paramValue}});
}

void FirebaseAnalyticsBehaviour::PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) {
  // A null list drops the whole event, while an empty one still sends the bare name.
  if (!IsAvailable() || parameters == nullptr) return;
  std::vector<sdk::AnalyticsParameter> sent;
  for (const AnalyticsParam& param : *parameters) sent.push_back(SdkParameter(param));
  ServiceSdks::Of(*world_).Analytics->LogEvent(WithoutSpaces(name), sent);
}

// The currencies are ignored; only the level goes out, as a number.
void FirebaseAnalyticsBehaviour::LevelUp(int level, const std::map<std::string, std::int64_t>&) {
  if (!IsAvailable()) return;
  ServiceSdks::Of(*world_).Analytics->LogEvent("level_up", {{"level", std::int64_t{level}}});
}

void FirebaseAnalyticsBehaviour::CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string&) {
  if (!IsAvailable()) return;
  std::string event;
  // The currency's name becomes the parameter's name: 50 "gold" Earned is sent as
  // earn_virtual_currency with gold = 50, and the same amount Spent as spend_virtual_currency.
  // ChangeType::None sends nothing.
  if (changeType == ChangeType::Earned || changeType == ChangeType::Bought) event = "earn_virtual_currency";
  else if (changeType == ChangeType::Spent) event = "spend_virtual_currency";
  else return;
  ServiceSdks::Of(*world_).Analytics->LogEvent(event, {{name, std::int64_t{amount}}});
}

void FirebaseAnalyticsBehaviour::SetUserProperty(const std::string& key, const std::string& value) {
  // Asks only for the SDK object, not for a connected core, so a property can be set before events
  // are let through.
  if (const auto& analytics = ServiceSdks::Of(*world_).Analytics) analytics->SetUserProperty(key, value);
}
void FirebaseAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value) {
  // The explicit std::string matters: a bare literal would convert to bool sooner than to
  // std::string, pick this same overload and recurse without end.
  SetUserProperty(key, std::string(value ? "True" : "False"));
}
void FirebaseAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value, const std::function<bool()>&,
                                                 const std::function<void(IAnalyticsBehaviour&)>& onSetAction) {
  SetUserProperty(key, value);
  // Runs whether or not the property reached the SDK; the check function is not called.
  if (onSetAction) onSetAction(*this);
}

void FirebaseAnalyticsBehaviour::RevenueHandler(const AdImpressionRevenue& data) {
  if (!IsAvailable()) return;
  // The revenue is passed as a number under "value", in the currency named beside it; the format
  // is passed as its word, so 1 is sent as "Interstitial".
  ServiceSdks::Of(*world_).Analytics->LogEvent(
      "ad_impression", {{"ad_platform", data.SdkName},
                        {"ad_source", data.NetworkName},
                        {"ad_unit_name", data.AdUnitIdentifier},
                        {"ad_format", std::string(FormatName(data.Format))},
                        {"value", data.Revenue},
                        {"currency", data.Currency}});
}

// ---- the engine's analytics ----

void EngineAnalyticsBehaviour::PushEvent(const std::string& name) {
  if (const auto& engine = ServiceSdks::Of(*world_).EngineAnalytics) engine->CustomEvent(name, {});
}
void EngineAnalyticsBehaviour::PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  if (const auto& engine = ServiceSdks::Of(*world_).EngineAnalytics) engine->CustomEvent(name, {{paramName, paramValue}});
}
void EngineAnalyticsBehaviour::PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) {
  // With no SDK object the method leaves before looking at the parameters, so a repeated name is
  // an error only while there is one.
  const auto& engine = ServiceSdks::Of(*world_).EngineAnalytics;
  if (!engine) return;
  std::vector<std::pair<std::string, std::string>> map;
  std::set<std::string> names;
  if (parameters != nullptr) {
    for (const AnalyticsParam& param : *parameters) {
      // Throws before CustomEvent is reached, so nothing of the event is sent here. The composite
      // does not catch it, so the back ends after this one miss the event too.
      if (!names.insert(param.Name()).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " + param.Name());
      map.emplace_back(param.Name(), AnalyticsValueText(param.Value));
    }
  }
  // A null list arrives here as an empty map, so the event is still sent by name.
  engine->CustomEvent(name, map);
}
void EngineAnalyticsBehaviour::LevelUp(int level, const std::map<std::string, std::int64_t>&) {
  // The event is named "Game" and the level is its value as text: level 5 gives level_up = "5".
  if (const auto& engine = ServiceSdks::Of(*world_).EngineAnalytics) engine->CustomEvent("Game", {{"level_up", std::to_string(level)}});
}

// ---- the attribution stub ----

bool AppsFlyerBehaviour::InjectSettings(const ServiceSettings* serviceSettings) {
  // Only the presence of the record decides; its values play no part.
  return serviceSettings != nullptr && serviceSettings->GetSetting<AppsFlyerSettings>() != nullptr;
}

// ---- the dummy ----

const std::string& DummyAnalyticsBehaviour::Prefix() {
  static const std::string prefix = "<color=#00FFFF>[Analytics]</color> :";
  return prefix;
}

void DummyAnalyticsBehaviour::Write(const std::string& line) {
  // Before injection the dummy has no world, and the line is dropped.
  if (world_ != nullptr) world_->Log().Log(line);
}

void DummyAnalyticsBehaviour::Store() {
  if (world_ == nullptr) return;
  // Rewrites the whole preference from the map each time, so a currency missing from Currencies
  // also disappears from the stored text.
  nlohmann::json map = nlohmann::json::object();
  for (const auto& [name, amount] : Currencies) map[name] = amount;
  world_->App().Prefs().SetString(kCurrenciesKey, map.dump());
}

async::Task<void> DummyAnalyticsBehaviour::Initialize(ServicesManager&) {
  Write(Prefix() + " Dummy Initialize");
  Currencies.clear();
  if (world_ != nullptr) {
    // The last argument turns parse exceptions off: empty or broken text gives a discarded value,
    // which is not an object, and the balances start empty.
    const nlohmann::json stored = nlohmann::json::parse(world_->App().Prefs().GetString(kCurrenciesKey), nullptr, false);
    if (stored.is_object()) {
      // Entries that are not whole numbers are skipped: {"gold": 5, "gems": "x"} loads gold alone.
      for (const auto& [name, amount] : stored.items())
        if (amount.is_number_integer()) Currencies[name] = amount.get<int>();
    }
  }
  return async::CompletedTask();
}

void DummyAnalyticsBehaviour::PushEvent(const std::string& name) { Write(Prefix() + " " + name); }
void DummyAnalyticsBehaviour::PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) {
  Write(Prefix() + " " + name + " " + paramName + ":" + paramValue);
}
void DummyAnalyticsBehaviour::PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) {
  std::string line = Prefix() + " " + name + "\n";
  if (parameters != nullptr)
    for (const AnalyticsParam& param : *parameters) line += param.Name() + ":" + AnalyticsValueText(param.Value) + "\n";
  Write(line);
}
void DummyAnalyticsBehaviour::SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                                        int purchasePrice, const std::string& purchaseCurrency) {
  Write(Prefix() + " Send InApp " + productId + " : " + purchaseType + " : " + std::to_string(purchaseAmount) + " : " +
        std::to_string(purchasePrice) + " : " + purchaseCurrency);
  // A currency not seen before starts at 0, so a price of 30 leaves it at -30; no check stops a
  // balance from going below zero.
  Currencies[purchaseCurrency] -= purchasePrice;
  Store();
}
void DummyAnalyticsBehaviour::SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                                        const std::map<std::string, int>& resources) {
  // One purchase per currency: two resources give two log lines and two writes of the preference.
  for (const auto& [currency, price] : resources) SendInApp(productId, purchaseType, purchaseAmount, price, currency);
}
void DummyAnalyticsBehaviour::SendPayment(const std::string& paymentId, float inAppPrice, const std::string& inAppName,
                                          const std::string& inAppCurrencyISOCode) {
  // The float is widened and then printed with six significant digits, so 4.99f reads "4.99" and
  // not 4.98999977.
  Write(Prefix() + " Send payment " + paymentId + " : " + AnalyticsValueText(double{inAppPrice}) + " : " + inAppName + " : " +
        inAppCurrencyISOCode);
}
void DummyAnalyticsBehaviour::CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string&) {
  Write(Prefix() + " : " + name + " " + std::to_string(amount) + " " + std::string(ChangeTypeName(changeType)));
  int& balance = Currencies[name];
  // Earned and Bought add; Spent and None both subtract. From 10, Earned 5 gives 15, and Spent 5
  // then gives 10 again.
  if (changeType == ChangeType::Earned || changeType == ChangeType::Bought) balance += amount;
  else balance -= amount;
  Store();
}
void DummyAnalyticsBehaviour::SetUserProperty(const std::string& key, const std::string& value) {
  Write(Prefix() + " User." + key + " = " + value);
}
void DummyAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value) {
  Write(Prefix() + " User." + key + " = " + (value ? "True" : "False"));
}
void DummyAnalyticsBehaviour::SetUserProperty(const std::string& key, bool value, const std::function<bool()>&,
                                              const std::function<void(IAnalyticsBehaviour&)>& onSetAction) {
  SetUserProperty(key, value);
  // Called after the property is logged; the check function is not asked.
  if (onSetAction) onSetAction(*this);
}

}  // namespace cairn
