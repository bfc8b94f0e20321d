#pragma once
// The world's bindings of the SDKs behind analytics, attribution, crash reporting, remote
// configuration and adverts (platform/sdk/service_sdks.h, platform/sdk/mediation_sdk.h), the
// engine's online-services core (platform/sdk/engine_services.h) and the phone's local
// notifications and their settings (platform/sdk/local_notifications.h) and the in-app review
// (platform/sdk/in_app_review.h) and the in-app store (platform/sdk/store.h), set by
// whoever builds the app or the test. A world static, so every test and every reload starts
// without them; a binding left empty is an SDK the device lacks.
//
//   ServiceSdks::Of(world).Core = std::make_shared<sdk::FakeSdkCore>(answers, test::FailTheTest());

#include <memory>

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::sdk {
class IAdvertisingId;
class IAnalyticsSdk;
class IAttributionSdk;
class ICrashReporter;
class IEngineAnalytics;
class IEngineServices;
class IInAppReview;
class ILocalNotifications;
class IMediationSdk;
class INotificationSettings;
class IRemoteConfigSdk;
class ISdkCore;
class IStore;
}  // namespace cairn::sdk

namespace cairn {

struct ServiceSdks {
  std::shared_ptr<sdk::ISdkCore> Core;
  std::shared_ptr<sdk::IAnalyticsSdk> Analytics;
  std::shared_ptr<sdk::IEngineAnalytics> EngineAnalytics;
  std::shared_ptr<sdk::IRemoteConfigSdk> RemoteConfig;
  std::shared_ptr<sdk::ICrashReporter> CrashReporter;
  std::shared_ptr<sdk::IAdvertisingId> AdvertisingId;
  std::shared_ptr<sdk::IMediationSdk> Mediation;
  std::shared_ptr<sdk::IAttributionSdk> Attribution;
  std::shared_ptr<sdk::IEngineServices> EngineServices;
  std::shared_ptr<sdk::ILocalNotifications> LocalNotifications;
  std::shared_ptr<sdk::INotificationSettings> NotificationSettings;
  std::shared_ptr<sdk::IInAppReview> InAppReview;
  std::shared_ptr<sdk::IStore> Store;

  static ServiceSdks& Of(engine::World& world);
};

}  // namespace cairn
