#pragma once
// Where game and client events become analytics events. The world's AnalyticsManager (a world
// static, so a reload sets it up anew) hears the catalogue's event types on the client's event
// bridge (analytics_catalogue.h has the table) and hands each as a named event with a list of
// (key, value) texts to the plugins provider of the platform: the log-writing provider in the
// editors and in the desktop player, the Android and iOS providers (over their analytics
// services), and the mock on the web. It also forwards advert revenue, purchases, level-ups,
// user ids and user properties, and passes the user ids analytics SDKs report to the identity
// provider.
//
//   AnalyticsManager& analytics = AnalyticsManager::Of(world);
//   analytics.SetupAnalytics(events, defsGetter, commandsGetter, identityGetter, config);
//
// Everything runs on the main thread, as the bridge delivers there. The level list is one list
// object shared by every event built on it: a provider must be done with a list before it
// returns.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/events/event.h"
#include "core/events/lifetime.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class Commands;
class Config;
class Definitions;
class InGameEventManager;
struct GameCoreInitializeEvent;
class ShopResource;
class InappShopItem;
enum class PurchaseType : std::int32_t;
namespace auth {
class IdentityProviderBase;
}  // namespace auth

// An ordered list of (key, value); a value may be null; keys may repeat.
using AnalyticsParams = std::vector<std::pair<std::string, std::optional<std::string>>>;

// An analytics SDK reported its own user id.
struct AnalyticProviderInitializeEvent {
  AnalyticProviderInitializeEvent() = default;
  AnalyticProviderInitializeEvent(std::string userId, std::string providerNameKey)
      : AnalyticProviderNameKey(std::move(providerNameKey)), UserId(std::move(userId)) {}
  std::string AnalyticProviderNameKey;
  std::string UserId;
  CAIRN_EVENT(AnalyticProviderInitializeEvent, "GameAnalytics");
};

struct AdRevenueData {
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string AdFormat;
  double Revenue = 0;
  std::string Platform;
  std::string Currency;
};

// A completed real-money store purchase.
struct StorePurchase {
  bool Success = false;
  std::string ProductId;
  std::string OrderId;
};

class IAnalyticPluginsProvider {
 public:
  virtual ~IAnalyticPluginsProvider() = default;
  virtual void PushEvent(const std::string& name, const AnalyticsParams& eventParams) = 0;
  virtual void TutorialStep(int step, const std::string& stepName) = 0;
  virtual void TrackPayment(const StorePurchase& purchaseArgs, int level) = 0;
  virtual void LevelUp(int level) = 0;
  virtual void AdWatched() = 0;
  virtual void ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) = 0;
  virtual void ProcessDeleteUser(int level) = 0;
  virtual void SetUid(const std::string& uid) = 0;
  virtual void SetParam(const std::string& paramName, const std::string& paramValue) = 0;
  std::function<void(const AnalyticProviderInitializeEvent&)> OnInitialize;
  virtual void OnSessionEnd() = 0;
  virtual void TrackAdRevenue(const AdRevenueData& data) = 0;
};

class AnalyticsManager {
 public:
  using CommandsGetter = std::function<Commands*()>;
  using DefinitionsGetter = std::function<const Definitions*()>;
  using IdentityGetter = std::function<std::shared_ptr<auth::IdentityProviderBase>()>;

  // The world's manager; its provider is chosen by the world's platform. std::logic_error
  // "analytica not implemented for <platform>" on a platform no provider serves.
  static AnalyticsManager& Of(engine::World& world);
  explicit AnalyticsManager(engine::World& world);
  // A manager over a provider of the caller's (tests, benchmarks).
  AnalyticsManager(engine::World& world, std::shared_ptr<IAnalyticPluginsProvider> provider);
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // Once, before the start-up chain: keeps the getters, hears every catalogued event type.
  void SetupAnalytics(InGameEventManager& eventManager, DefinitionsGetter defsGetter, CommandsGetter commandsGetter,
                      IdentityGetter identityGetter, std::shared_ptr<Config> config);

  void TrackAdRevenue(const AdRevenueData& data);
  // The store's purchase-completed notice.
  void OnPurchaseCompleted(const StorePurchase& purchase);
  // ("lvl", level or null) and, with a facade, ("DefVer", the definitions version): the shared list.
  AnalyticsParams& GetDefaultWithLvlParamList();
  void SetGameCorrect(bool correct);

  static const AnalyticsParams EmptyParams;

  // For the catalogue's handlers.
  IAnalyticPluginsProvider& Provider() const { return *pluginsProvider_; }
  Commands* Facade() const { return commandsGetter_ ? commandsGetter_() : nullptr; }
  const Definitions* Defs() const { return defsGetter_ ? defsGetter_() : nullptr; }
  const std::shared_ptr<Config>& GetConfig() const { return config_; }
  engine::World& World() const { return world_; }
  // The player's level, 0 without a facade.
  int Level() const;
  // The string id of a definition record by its hash; null when the definitions lack it.
  std::optional<std::string> IdOf(std::int32_t hash) const;

  void TrackAnalyticsKeyToServer(const std::string& userId, const std::string& providerKey);
  void OnAnalyticProviderInitialize(const AnalyticProviderInitializeEvent& e);
  void OnGameCoreInitialize(const GameCoreInitializeEvent& e);
  // The catalogue's handlers: Handle(manager, event).
  template <class E, class Handle>
  void Hear(const E& e) {
    Handle{}(*this, e);
  }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void SendAnalyticProviderUserId(const std::string& userId, const std::string& providerKey);
  void SetAnalyticsUid();

  engine::World& world_;
  std::shared_ptr<IAnalyticPluginsProvider> pluginsProvider_;
  CommandsGetter commandsGetter_;
  DefinitionsGetter defsGetter_;
  IdentityGetter identityGetter_;
  std::deque<AnalyticProviderInitializeEvent> sendUserIdCache_;
  std::shared_ptr<Config> config_;
  AnalyticsParams defaultData_;
  bool setUp_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn
