/*
 * Declares four back ends that share the AnalyticsBehaviour interface and differ in where a call
 * ends up: two SDKs, nowhere, or the log. AnalyticsService makes one of each, asks InjectSettings
 * whether it takes part, and later awaits Initialize on those kept. After that, calls arrive
 * through the composite. The world is held as a plain pointer that is not owned, so it must
 * outlive the back ends given one.
 */
#pragma once
// The analytics service's back ends (analytics_service.h has the registry that orders them).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/analytics/analytics_service.h"

namespace cairn {

// A paid advert impression as the advertising side reports it.
struct AdImpressionRevenue {
  // Sent by RevenueHandler as "ad_platform"; the network name goes out as "ad_source".
  std::string SdkName;  // the mediation SDK
  std::string NetworkName;
  std::string AdUnitIdentifier;
  int Format = 0;  // 0 rewarded, 1 interstitial, 2 banner, 3 app open
  // An amount in Currency, sent unrounded and unconverted.
  double Revenue = 0;
  std::string Currency;
};

// The SDK's analytics, on the SDK core service: events only while that is connected; names sent
// without their spaces.
class FirebaseAnalyticsBehaviour final : public AnalyticsBehaviour {
 public:
  // Prefix for this back end's log lines.
  static constexpr std::string_view log = "[FirebaseAnalyticsBehaviour]";
  explicit FirebaseAnalyticsBehaviour(engine::World& world) : world_(&world) {}
  // The same text as its entry in AnalyticsBackEnds; keep the two alike.
  std::string_view Name() const override { return "FirebaseAnalyticsBehaviour"; }
  bool InjectSettings(const ServiceSettings* serviceSettings) override;
  // True while the core service is connected and the world has the SDK's analytics object. It is
  // false before Initialize, which fetches the core.
  bool IsAvailable() const;

  async::Task<void> Initialize(ServicesManager& servicesManager) override;
  void PushEvent(const std::string& name) override;
  void PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) override;
  // Null means no event at all here, unlike in the engine's back end, which sends the name alone.
  void PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) override;
  // Sends the level only; the currencies are not passed on.
  void LevelUp(int level, const std::map<std::string, std::int64_t>& currencies) override;
  void SetLevel(int) override {}
  void CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string& source) override;
  void SetUserProperty(const std::string& key, const std::string& value) override;
  void SetUserProperty(const std::string& key, bool value) override;
  void SetUserProperty(const std::string& key, bool value, const std::function<bool()>& checkUpdateFunc,
                       const std::function<void(IAnalyticsBehaviour&)>& onSetAction) override;
  // The SDK's "ad_impression" for one paid impression.
  void RevenueHandler(const AdImpressionRevenue& data);

 private:
  // Not owned; set once by the constructor and never null.
  engine::World* world_;
  // Null when the service's entry holds no such record; Initialize then leaves advert revenue
  // alone.
  std::shared_ptr<FirebaseAnalyticsSettings> settings_;
  // Null until Initialize, and still null after it when the manager has no such service; events
  // are dropped in both cases.
  std::shared_ptr<FirebaseService> core_;
};

// The engine's own analytics: custom events whose values are all text. It has no connection to
// wait for, so an event goes out whenever the world has the SDK object. Currency changes and user
// properties are not sent.
class EngineAnalyticsBehaviour final : public AnalyticsBehaviour {
 public:
  explicit EngineAnalyticsBehaviour(engine::World& world) : world_(&world) {}
  std::string_view Name() const override { return "EngineAnalyticsBehaviour"; }
  // Takes part whatever the settings say, even with no entry at all.
  bool InjectSettings(const ServiceSettings*) override { return true; }
  // Nothing to prepare, because each call looks the SDK object up again.
  async::Task<void> Initialize(ServicesManager&) override { return async::CompletedTask(); }
  void PushEvent(const std::string& name) override;
  void PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) override;
  // A repeated parameter name is an error (std::invalid_argument).
  void PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) override;
  void LevelUp(int level, const std::map<std::string, std::int64_t>& currencies) override;
  void SetLevel(int) override {}
  void CurrencyAccrual(int, const std::string&, ChangeType, const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserProperty(const std::string&, bool) override {}
  void SetUserProperty(const std::string&, bool, const std::function<bool()>&,
                       const std::function<void(IAnalyticsBehaviour&)>& onSetAction) override {
    // The property itself is ignored, but the callback still runs, so a caller that relies on it
    // is not left waiting.
    if (onSetAction) onSetAction(*this);
  }

 private:
  engine::World* world_;
};

// The attribution SDK's place: takes part when its settings are present, and sends nothing.
class AppsFlyerBehaviour final : public AnalyticsBehaviour {
 public:
  std::string_view Name() const override { return "AppsFlyerBehaviour"; }
  // True only when the entry exists and holds an AppsFlyerSettings record; otherwise Inject leaves
  // this back end out.
  bool InjectSettings(const ServiceSettings* serviceSettings) override;
  async::Task<void> Initialize(ServicesManager&) override { return async::CompletedTask(); }
  void PushEvent(const std::string&) override {}
  void PushEvent(const std::string&, const std::string&, const std::string&) override {}
  void PushEvent(const std::string&, const std::vector<AnalyticsParam>*) override {}
  void LevelUp(int, const std::map<std::string, std::int64_t>&) override {}
  void SetLevel(int) override {}
  void CurrencyAccrual(int, const std::string&, ChangeType, const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserProperty(const std::string&, bool) override {}
  void SetUserProperty(const std::string&, bool, const std::function<bool()>&,
                       const std::function<void(IAnalyticsBehaviour&)>& onSetAction) override {
    // The callback is the one effect this back end has, and it receives this object.
    if (onSetAction) onSetAction(*this);
  }
};

// Logs every call; keeps a currency balance in the preference "DummyAnalyticsCurrencies". Never
// takes part in the composite: it is the service's behaviour before injection, which knows no
// world yet (then it logs nowhere and keeps no balance).
class DummyAnalyticsBehaviour final : public AnalyticsBehaviour {
 public:
  // Balances are found again under this key; with another key, Initialize would no longer see
  // those stored before.
  static constexpr std::string_view kCurrenciesKey = "DummyAnalyticsCurrencies";
  DummyAnalyticsBehaviour() = default;
  explicit DummyAnalyticsBehaviour(engine::World& world) : world_(&world) {}
  std::string_view Name() const override { return "DummyAnalyticsBehaviour"; }
  // False for every entry, which is what makes Inject discard the dummy it has just made.
  bool InjectSettings(const ServiceSettings*) override { return false; }
  static const std::string& Prefix();

  async::Task<void> Initialize(ServicesManager& servicesManager) override;
  void PushEvent(const std::string& name) override;
  void PushEvent(const std::string& name, const std::string& paramName, const std::string& paramValue) override;
  void PushEvent(const std::string& name, const std::vector<AnalyticsParam>* parameters) override;
  void LevelUp(int, const std::map<std::string, std::int64_t>&) override {}
  void SetLevel(int) override {}
  // Takes the price off the currency's balance and stores it; the purchase amount is only logged,
  // not multiplied in.
  void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount, int purchasePrice,
                 const std::string& purchaseCurrency) override;
  void SendInApp(const std::string& productId, const std::string& purchaseType, int purchaseAmount,
                 const std::map<std::string, int>& resources) override;
  // Logs only; a payment leaves the balances as they are.
  void SendPayment(const std::string& paymentId, float inAppPrice, const std::string& inAppName,
                   const std::string& inAppCurrencyISOCode) override;
  void CurrencyAccrual(int amount, const std::string& name, ChangeType changeType, const std::string& source) override;
  void SetUserProperty(const std::string& key, const std::string& value) override;
  void SetUserProperty(const std::string& key, bool value) override;
  void SetUserProperty(const std::string& key, bool value, const std::function<bool()>& checkUpdateFunc,
                       const std::function<void(IAnalyticsBehaviour&)>& onSetAction) override;

  // Balance by currency name, which may be negative. Initialize replaces the contents with the
  // stored ones; purchases and accruals change an entry and then store the map. A change made from
  // outside is kept only when one of those next stores.
  std::map<std::string, int> Currencies;

 private:
  // Does nothing without a world.
  void Write(const std::string& line);
  // To be called after each change to Currencies; without a world the change stays in memory only.
  void Store();
  // Null for the dummy that AnalyticsService starts with, so both helpers above test it first.
  engine::World* world_ = nullptr;
};

}  // namespace cairn
