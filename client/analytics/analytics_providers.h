#pragma once
// The analytics manager's plugins providers: the log writer of the editors and the desktop
// player, the Android and iOS providers over their analytics services, and the mock.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/analytics/analytics_manager.h"
#include "framework/services/handler_list.h"

namespace cairn {

class IAnalyticService {
 public:
  virtual ~IAnalyticService() = default;
  virtual void Send(const std::string& name, const AnalyticsParams& eventParams) = 0;
};
class IPaymentTrackable {
 public:
  virtual ~IPaymentTrackable() = default;
  virtual void TrackPayment(const StorePurchase& purchase) = 0;
};
class IAdTrackable {
 public:
  virtual ~IAdTrackable() = default;
  virtual void TrackAdRevenue(const AdRevenueData& data) = 0;
};

// The placeholder service both mobile providers register: it discards what it is given.
class FirebaseAnalyticService final : public IAnalyticService, public IAdTrackable {
 public:
  void Send(const std::string&, const AnalyticsParams&) override {}
  void TrackAdRevenue(const AdRevenueData&) override {}
};

// Writes each call to the world's log.
class EditorAnalyticsPluginsProvider final : public IAnalyticPluginsProvider {
 public:
  explicit EditorAnalyticsPluginsProvider(engine::World& world) : world_(world) {}
  static std::string EventLine(const std::string& name, const AnalyticsParams& eventParams);

  void PushEvent(const std::string& name, const AnalyticsParams& eventParams) override;
  void TutorialStep(int step, const std::string& stepName) override;
  void TrackPayment(const StorePurchase& purchaseArgs, int level) override;
  void LevelUp(int level) override;
  void AdWatched() override;
  void ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) override;
  void ProcessDeleteUser(int level) override;
  void SetUid(const std::string& uid) override;
  void SetParam(const std::string& paramName, const std::string& paramValue) override;
  void OnSessionEnd() override;
  void TrackAdRevenue(const AdRevenueData& data) override;

 private:
  void Write(const std::string& line);
  engine::World& world_;
};

// The phones' providers: every event to each registered service in order; purchases and
// level-ups as events of their own; a "PlayTime" event each minute of unscaled time.
class MobileAnalyticsPluginsProvider : public IAnalyticPluginsProvider {
 public:
  static constexpr float kSecondsPerMinute = 60.0F;
  ~MobileAnalyticsPluginsProvider() override;

  void PushEvent(const std::string& name, const AnalyticsParams& eventParams) override;
  void TutorialStep(int, const std::string&) override {}
  void LevelUp(int level) override;
  void AdWatched() override {}
  void ProcessInAppPurchase(const InappShopItem& resource, PurchaseType type, int playerLvl) override;
  void SetUid(const std::string&) override {}
  void SetParam(const std::string&, const std::string&) override {}
  void OnSessionEnd() override {}
  void TrackAdRevenue(const AdRevenueData& data) override;

  int TimeMin() const { return timeMin_; }

 protected:
  // services empty: the placeholder alone.
  MobileAnalyticsPluginsProvider(engine::World& world, std::vector<std::shared_ptr<IAnalyticService>> services);
  // "BUY_REAL" with the level, the store's product and order ids and the minutes played.
  void PushBuyReal(const StorePurchase& purchaseArgs, int level);
  const std::vector<std::shared_ptr<IAnalyticService>>& Services() const { return services_; }

 private:
  void Tick();

  engine::World& world_;
  std::vector<std::shared_ptr<IAnalyticService>> services_;
  int timeMin_ = 0;
  float sinceMinute_ = 0;
  AnalyticsParams playTime_;
  Handler<> tick_;
};

// Android: payments reach the services that track them as well; a new game carries the
// platform's advertising id.
class AnalyticsPluginsProvider final : public MobileAnalyticsPluginsProvider {
 public:
  // Asks the platform for the advertising id once.
  AnalyticsPluginsProvider(engine::World& world, std::vector<std::shared_ptr<IAnalyticService>> services = {});

  void TrackPayment(const StorePurchase& purchaseArgs, int level) override;
  void ProcessDeleteUser(int level) override;

  // Null until the platform answered, and when it gave none.
  const std::optional<std::string>& AdvertisingId() const { return *advertisingId_; }

 private:
  std::shared_ptr<std::optional<std::string>> advertisingId_ = std::make_shared<std::optional<std::string>>();
};

// iOS: no advertising id, and payments go out as the event alone.
class AnalyticsPluginsProviderIphone final : public MobileAnalyticsPluginsProvider {
 public:
  explicit AnalyticsPluginsProviderIphone(engine::World& world, std::vector<std::shared_ptr<IAnalyticService>> services = {})
      : MobileAnalyticsPluginsProvider(world, std::move(services)) {}

  using MobileAnalyticsPluginsProvider::ProcessInAppPurchase;
  void ProcessInAppPurchase(const ShopResource& resource, PurchaseType type, int playerLvl);
  void TrackPayment(const StorePurchase& purchaseArgs, int level) override { PushBuyReal(purchaseArgs, level); }
  void ProcessDeleteUser(int level) override;
};

class AnalyticsProviderMock final : public IAnalyticPluginsProvider {
 public:
  void PushEvent(const std::string&, const AnalyticsParams&) override {}
  void TutorialStep(int, const std::string&) override {}
  void TrackPayment(const StorePurchase&, int) override {}
  void LevelUp(int) override {}
  void AdWatched() override {}
  void ProcessInAppPurchase(const InappShopItem&, PurchaseType, int) override {}
  void ProcessDeleteUser(int) override {}
  void SetUid(const std::string&) override {}
  void SetParam(const std::string&, const std::string&) override {}
  void OnSessionEnd() override {}
  void TrackAdRevenue(const AdRevenueData&) override {}
};

}  // namespace cairn
