#pragma once
// A second advert back end that drives the advert mediation SDK directly (ServiceSdks::Mediation):
// its own rewarded and interstitial units, the SDK's notifications, a reload 1.5 s of game time
// after every advert, and revenue reports to analytics. Nothing in the client makes it; it stays
// an alternative to ServiceAdvertisement.
//
// The SDK key and the two unit ids are the build's advert account: given at configure time
// (CAIRN_MEDIATION_SDK_KEY, CAIRN_MEDIATION_REWARDED_UNIT, CAIRN_MEDIATION_INTERSTITIAL_UNIT),
// never in the source and never in a log line. A build without them starts no SDK.
//
//   auto adverts = std::make_shared<ObsoleteAdvertisement>(world);   // the build's keys
//   adverts->Initialize();

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/ads/advertisement_types.h"
#include "engine/async/task.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::sdk {
class IMediationSdk;
struct MediationAdInfo;
}  // namespace cairn::sdk

namespace cairn::client {

struct MediationKeys {
  std::string APP_KEY;
  std::string REWARDED_AD_UNIT_ID;
  std::string INTERSTITIAL_AD_UNIT_ID;

  // The keys this build was configured with; empty ones when none.
  static MediationKeys Build();
  // 86 letters, digits or underscores.
  static bool IsSdkKey(std::string_view key);
  // 16 hexadecimal digits.
  static bool IsAdUnitId(std::string_view id);
  bool IsComplete() const { return IsSdkKey(APP_KEY) && IsAdUnitId(REWARDED_AD_UNIT_ID) && IsAdUnitId(INTERSTITIAL_AD_UNIT_ID); }
};

class ObsoleteAdvertisement final : public IAdvertisementImplementation,
                                    public std::enable_shared_from_this<ObsoleteAdvertisement> {
 public:
  static constexpr double kReloadDelaySeconds = 1.5;
  static constexpr int kLowMemoryMb = 3999;

  explicit ObsoleteAdvertisement(engine::World& world, MediationKeys keys = MediationKeys::Build());

  // Starts the SDK once (hold the back end in a shared_ptr first): nothing on the web, without
  // the SDK's binding or without the build's keys (each logged).
  void Initialize() override;
  // "DefaultPlacement" and "DefaultInterstitial" name the build's units; any other id is a unit.
  std::string GetAdUnitId(const std::string& placementId) const;
  bool IsDefaultRewardedPlacementReady() override;
  bool IsDefaultInterstitialPlacementReady() override;
  // Ready in the SDK; else a delayed load starts and the answer is false.
  bool IsRewardedPlacementReady(const std::string& placementId) override;
  bool IsInterstitialPlacementReady(const std::string& placementId) override;
  bool ShowRewarded(std::function<void(bool)> callBack, const std::string& source, const std::string& placementId) override;
  void ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) override;
  // Throws std::logic_error: not offered by this back end.
  void ShowMediationDebuger();

  bool IsAdsInitialized() const { return _isAdsInitialized; }

 private:
  bool AlwaysReady() const;
  bool EnoughRam() const;
  void ApplyMemoryParameter();
  void InitializeRewardedAds();
  void LoadRewardedWithDelay();
  void LoadInterstitialWithDelay();
  void LoadWithDelayOf(bool isRewarded);
  static async::Task<void> LoadWithDelay(std::weak_ptr<ObsoleteAdvertisement> weak, bool rewarded);
  static async::Task<void> ReportRevenue(std::weak_ptr<ObsoleteAdvertisement> weak, sdk::MediationAdInfo info);
  void CallRewarded(bool rewarded);
  void CallInterstitial(bool shown);

  engine::World& world_;
  MediationKeys keys_;
  std::shared_ptr<sdk::IMediationSdk> sdk_;
  bool _isAdsInitialized = false;
  std::function<void(bool)> _rewardedCallback;
  bool _isRewardedSuccessful = false;
  bool _loadInProcess = false;
  std::function<void(bool)> _interstitialCallback;
  bool _interstitialLoadInProcess = false;
};

}  // namespace cairn::client
