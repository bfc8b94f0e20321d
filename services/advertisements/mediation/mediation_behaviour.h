#pragma once
// The advertisement service's back end over the advert mediation SDK. It picks the settings
// entry of the running platform and application (none on the desktop players and in the
// editor), starts the SDK through the initialiser, and translates the service's placements into
// the units the settings relate them to: requests, cancels, preloads, loaded changes (one per
// placement of the unit) and the revenue of paid impressions. It holds no advert state itself.
//
// Outcomes: a failed response is Failed; a successful one Finished, or Skipped when its advert
// gave no reward (a rewarded advert closed early, or a cancel, which carries no advert). The
// reason is Controller when the controllers refused the request for the unit's own state.
//
// The SDK comes from the world's bindings (ServiceSdks) at injection, and its key from the
// build's deployment (mediation_sdk_key.h); without either the start fails and no advert is
// offered. The key is handed to the SDK just before its start and written nowhere else.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_log.h"
#include "platform/sdk/mediation_sdk.h"
#include "services/advertisements/advertisement_behaviour.h"
#include "services/advertisements/mediation/mediation_settings.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::async {
class MainLoop;
}  // namespace cairn::async

namespace cairn::ads {

class MediationAdsInitializer;
struct MediationAdsShowResponse;

class MediationAdsBehaviour final : public IAdvertisementBehaviour, public IAdvertisementDebugger {
 public:
  static constexpr std::string_view log = "[Mediation]";
  static constexpr std::string_view kReferenceId = "Mediation";
  static constexpr std::string_view kNotInitialized = "Mediation behaviour is not initialized";

  MediationAdsBehaviour();
  ~MediationAdsBehaviour() override;

  std::string_view ReferenceId() const override { return kReferenceId; }
  std::string_view TypeName() const override { return "MediationAdsBehaviour"; }
  std::string Link() const override { return {}; }

  // The entry of the running platform and application; std::invalid_argument when none matched.
  const MediationSettings& Settings() const;

  bool IsEnoughSettings(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;
  void Inject(ServicesManager& servicesManager, const ServiceSettings* serviceSettings) override;
  async::Task<bool> Initialize() override;
  async::Task<Callback<AdsData>> Request(std::shared_ptr<AdPlacement> placement) override;
  async::Task<Callback<AdsData>> Cancel(std::shared_ptr<AdPlacement> placement) override;
  bool IsLoaded(const std::shared_ptr<AdPlacement>& placement) const override;
  void SetPermissionState(const std::string&, bool) override {}
  void PreloadPlacements(const std::vector<std::shared_ptr<AdPlacement>>& placements) override;
  void PreloadPlacement(const std::shared_ptr<AdPlacement>& placement) override;
  ReadmeProperties GetProperties() const override;
  bool TryGetTableKey(const AdPlacement* placement, std::vector<std::string>& keys) const override;
  void ShowAdvertisementDebugger() override;

  bool IsInitialized() const { return _isInitialized; }
  // In place of the build's key (a deployment that brings its own, or a test's fake one).
  void UseSdkKey(std::string key) { sdkKey_ = std::move(key); }
  // The SDK taken at injection; none on a device without one.
  const std::shared_ptr<sdk::IMediationSdk>& Sdk() const { return sdk_; }
  // The SDK's text of an ad format as ours; std::invalid_argument for any other text.
  static AdFormat GetAdFormat(const std::string& adFormat);

  // Settings values.
  std::shared_ptr<MediationSettingsCollection> settingsCollection;
  int initTimeOutSec = -1;     // below 1: no limit
  int requestTimeOutSec = 30;  // below 1: no limit

 private:
  using Response = Callback<MediationAdsShowResponse, bool>;
  AdsData GetAdsResultData(const std::string& placementId, const Response& response) const;
  // The unit of the placement; none when the relations hold none.
  MediationAdsUnitSettingsPtr UnitOf(const std::shared_ptr<AdPlacement>& placement) const;
  // Runs respond (refusals and failures included) and maps its response.
  async::Task<Callback<AdsData>> Answer(std::string placementId, std::function<async::Task<Response>()> respond);
  async::Task<void> PreloadInBackground(std::vector<MediationAdsUnitSettingsPtr> units, std::string missing);
  async::Task<void> PreloadOne(MediationAdsUnitSettingsPtr unit);
  // Logs the error Settings() raises without an entry, as a preload's background run reports it.
  void LogMissingSettings() const;
  void LoadedChange(const MediationAdsUnitSettingsPtr& unitSettings, bool isLoaded);
  void RevenueHandler(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo);
  void LogLine(EngineLogChannel channel, std::string_view line) const;

  engine::World* world_ = nullptr;
  async::MainLoop* loop_ = nullptr;
  std::shared_ptr<sdk::IMediationSdk> sdk_;
  std::string sdkKey_;
  std::shared_ptr<MediationSettings> _settings;
  std::shared_ptr<MediationAdsInitializer> _initializer;
  bool _isInitialized = false;
  Handler<const MediationAdsUnitSettingsPtr&, bool> loadedHandler_;
  std::vector<sdk::IMediationSdk::Subscription> revenueSubscriptions_;
  // Lets background work and SDK handlers see whether the behaviour is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace cairn::ads
