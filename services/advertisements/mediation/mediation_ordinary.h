#pragma once
// The mediation SDK under the advert controllers: the SDK's fire-and-forget calls and its
// notifications (for every unit of a kind, each naming its unit) made into awaitable results
// per unit. MediationAdsOrdinaryProvider hands the controllers one requester per unit served,
// reusing a pool of request loaders per kind of advert; a requester loads, shows and then
// awaits the outcome (reward, closed or failed) of its unit, hearing only notifications whose
// unit id is its own. The per-kind loader and show classes bind the SDK's calls of rewarded,
// interstitial and app-open adverts (banners: mediation_banners.h).
//
// Outcomes: a rewarded advert that reports its reward is rewarded (an empty label defaulted, an
// amount below 1 raised to 1); one hidden before its reward is skipped; an interstitial or
// app-open advert closed is always rewarded; a display failure fails. Main thread only; a
// load's cancellation may come from a timer and is moved to the thread the load began on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/callback.h"
#include "platform/sdk/mediation_sdk.h"
#include "services/advertisements/controllers/ads_controller_provider.h"
#include "services/advertisements/mediation/mediation_settings.h"

namespace cairn::async {
class MainLoop;
}  // namespace cairn::async

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ads {

// The final outcome of one show: the reward obtained and whether the advert was clicked.
struct MediationAdsShowResponse {
  MediationAdsShowResponse() = default;
  MediationAdsShowResponse(std::optional<sdk::MediationReward> reward, bool isClicked)
      : Reward(std::move(reward)), IsClicked(isClicked) {}
  // A reward with a label and an amount above 0.
  static bool IsValid(const sdk::MediationReward& reward) { return !reward.Label.empty() && reward.Amount > 0; }
  // No valid reward.
  bool Skipped() const { return !Reward || !IsValid(*Reward); }

  std::optional<sdk::MediationReward> Reward;
  bool IsClicked = false;
};

// What the back end works with: the world (its log and whether it is the editor), the main
// loop its waits run on, and the SDK.
struct MediationContext {
  engine::World* World = nullptr;
  async::MainLoop* Loop = nullptr;
  std::shared_ptr<sdk::IMediationSdk> Sdk;
};

using MediationSubscription = sdk::IMediationSdk::Subscription;

struct MediationLoadHandlers {
  std::function<void(const std::string& adUnitId, const sdk::MediationAdInfo&)> OnAdLoaded;
  std::function<void(const std::string& adUnitId, const sdk::MediationError&)> OnAdFailedToLoad;
};

// One kind's loads.
class IMediationAdsLoader {
 public:
  virtual ~IMediationAdsLoader() = default;
  virtual MediationSubscription AddLoadHandlers(MediationLoadHandlers handlers) = 0;
  virtual void RemoveLoadHandlers(MediationSubscription subscription) = 0;
  virtual bool IsLoaded(const std::string& adUnitId) = 0;
  virtual void LoadAd(const std::string& adUnitId) = 0;
};

struct MediationShowHandlers {
  std::function<void(const std::string& adUnitId, const sdk::MediationAdInfo&)> OnAdShown;
  std::function<void(const std::string& adUnitId, const sdk::MediationError&, const sdk::MediationAdInfo&)> OnAdFailedToShow;
  std::function<void(const std::string& adUnitId, const sdk::MediationAdInfo&)> OnAdClicked;
  std::function<void(const std::string& adUnitId, const sdk::MediationAdInfo&)> OnAdDismissed;
  std::function<void(const std::string& adUnitId, const sdk::MediationReward&, const sdk::MediationAdInfo&)> OnRewarded;
};

// One kind's shows.
class IMediationAdsShow {
 public:
  virtual ~IMediationAdsShow() = default;
  virtual MediationSubscription AddShowHandlers(MediationShowHandlers handlers) = 0;
  virtual void RemoveShowHandlers(MediationSubscription subscription) = 0;
  // A closed advert counts as rewarded.
  virtual bool IsAlwaysRewarded() const = 0;
  // Empty texts: none.
  virtual void Show(const std::string& adUnitId, const std::string& placementId, const std::string& customData) = 0;
};

// A loader over the SDK's notifications of one kind.
class MediationAdsKindLoader : public IMediationAdsLoader {
 public:
  MediationAdsKindLoader(std::shared_ptr<sdk::IMediationSdk> sdk, sdk::MediationAdKind kind) : sdk_(std::move(sdk)), kind_(kind) {}
  MediationSubscription AddLoadHandlers(MediationLoadHandlers handlers) override;
  void RemoveLoadHandlers(MediationSubscription subscription) override { sdk_->RemoveAdEvents(subscription); }

 protected:
  std::shared_ptr<sdk::IMediationSdk> sdk_;
  sdk::MediationAdKind kind_;
};

class MediationAdsRewardedLoader final : public MediationAdsKindLoader {
 public:
  explicit MediationAdsRewardedLoader(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindLoader(std::move(sdk), sdk::MediationAdKind::Rewarded) {}
  bool IsLoaded(const std::string& adUnitId) override { return sdk_->IsRewardedAdReady(adUnitId); }
  void LoadAd(const std::string& adUnitId) override { sdk_->LoadRewardedAd(adUnitId); }
};

class MediationAdsInterstitialLoader final : public MediationAdsKindLoader {
 public:
  explicit MediationAdsInterstitialLoader(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindLoader(std::move(sdk), sdk::MediationAdKind::Interstitial) {}
  bool IsLoaded(const std::string& adUnitId) override { return sdk_->IsInterstitialReady(adUnitId); }
  void LoadAd(const std::string& adUnitId) override { sdk_->LoadInterstitial(adUnitId); }
};

class MediationAdsAppOpenLoader final : public MediationAdsKindLoader {
 public:
  explicit MediationAdsAppOpenLoader(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindLoader(std::move(sdk), sdk::MediationAdKind::AppOpen) {}
  bool IsLoaded(const std::string& adUnitId) override { return sdk_->IsAppOpenAdReady(adUnitId); }
  void LoadAd(const std::string& adUnitId) override { sdk_->LoadAppOpenAd(adUnitId); }
};

// A show over the SDK's notifications of one kind: displayed, display failed, clicked, hidden
// and, for rewarded units, reward received.
class MediationAdsKindShow : public IMediationAdsShow {
 public:
  MediationAdsKindShow(std::shared_ptr<sdk::IMediationSdk> sdk, sdk::MediationAdKind kind) : sdk_(std::move(sdk)), kind_(kind) {}
  MediationSubscription AddShowHandlers(MediationShowHandlers handlers) override;
  void RemoveShowHandlers(MediationSubscription subscription) override { sdk_->RemoveAdEvents(subscription); }

 protected:
  static std::optional<std::string> NoneIfEmpty(const std::string& text);
  std::shared_ptr<sdk::IMediationSdk> sdk_;
  sdk::MediationAdKind kind_;
};

class MediationAdsRewardedShow final : public MediationAdsKindShow {
 public:
  explicit MediationAdsRewardedShow(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindShow(std::move(sdk), sdk::MediationAdKind::Rewarded) {}
  bool IsAlwaysRewarded() const override { return false; }
  void Show(const std::string& adUnitId, const std::string& placementId, const std::string& customData) override {
    sdk_->ShowRewardedAd(adUnitId, NoneIfEmpty(placementId), NoneIfEmpty(customData));
  }
};

class MediationAdsInterstitialShow final : public MediationAdsKindShow {
 public:
  explicit MediationAdsInterstitialShow(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindShow(std::move(sdk), sdk::MediationAdKind::Interstitial) {}
  bool IsAlwaysRewarded() const override { return true; }
  void Show(const std::string& adUnitId, const std::string& placementId, const std::string& customData) override {
    sdk_->ShowInterstitial(adUnitId, NoneIfEmpty(placementId), NoneIfEmpty(customData));
  }
};

// App-open adverts are shown without a placement or custom data.
class MediationAdsAppOpenShow final : public MediationAdsKindShow {
 public:
  explicit MediationAdsAppOpenShow(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindShow(std::move(sdk), sdk::MediationAdKind::AppOpen) {}
  bool IsAlwaysRewarded() const override { return true; }
  void Show(const std::string& adUnitId, const std::string&, const std::string&) override { sdk_->ShowAppOpenAd(adUnitId); }
};

// One SDK load as a task: success with the SDK's ad information, or failure with its message;
// canceled when the token is, and then deaf to a later answer.
class MediationAdsLoaderWrapper {
 public:
  MediationAdsLoaderWrapper(std::shared_ptr<IMediationAdsLoader> adLoader, MediationContext context)
      : _adLoader(std::move(adLoader)), context_(std::move(context)) {}
  bool IsLoaded(const MediationAdsUnitSettings& adUnit) const { return _adLoader->IsLoaded(adUnit.Id()); }
  async::Task<Callback<sdk::MediationAdInfo>> Load(MediationAdsUnitSettingsPtr adUnit, async::CancellationToken token);

 private:
  struct Pending;
  static async::Task<void> SetResult(std::shared_ptr<Pending> pending, Callback<sdk::MediationAdInfo> result);

  std::shared_ptr<IMediationAdsLoader> _adLoader;
  MediationContext context_;
};

// One SDK show as two tasks: whether it was displayed, and its final outcome.
class MediationShowWrapper {
 public:
  static constexpr std::string_view BaseProductLabel = "IMediationAdsShow.IsAlwaysRewarded";

  explicit MediationShowWrapper(std::shared_ptr<IMediationAdsShow> showHandler) : _showHandler(std::move(showHandler)) {}
  // Success without a response once displayed; the first of displayed and display failed wins.
  async::Task<Callback<MediationAdsShowResponse>> Show(const MediationAdsUnitSettings& adsUnit);
  // The outcome: armed before the show, decided by the first of display failed, hidden and
  // reward received.
  async::Task<Callback<MediationAdsShowResponse>> Reward(const MediationAdsUnitSettings& adsUnit);

 private:
  std::shared_ptr<IMediationAdsShow> _showHandler;
};

class MediationAdsOrdinaryRequester final : public IAdsControllerRequester<MediationAdsShowResponse>,
                                            public std::enable_shared_from_this<MediationAdsOrdinaryRequester> {
 public:
  static constexpr std::string_view log = "MEDAds[Ordinary]";

  MediationAdsOrdinaryRequester(MediationAdsUnitSettingsPtr unitSettings, std::shared_ptr<MediationAdsLoaderWrapper> loader,
                                std::shared_ptr<MediationShowWrapper> showHandler, MediationContext context);

  // On failure Data is true: another try is allowed.
  async::Task<Callback<bool>> Load(async::CancellationToken ct) override;
  async::Task<Callback<MediationAdsShowResponse>> Show() override;
  async::Task<Callback<MediationAdsShowResponse>> Reward() override;
  // Never supported.
  async::Task<Callback<MediationAdsShowResponse>> Cancel() override;

  const MediationAdsLoaderWrapper* Loader() const { return _loader.get(); }

 private:
  void Log(const std::string& line) const;

  MediationAdsUnitSettingsPtr _unitSettings;
  std::shared_ptr<MediationAdsLoaderWrapper> _loader;
  std::shared_ptr<MediationShowWrapper> _showHandler;
  std::optional<async::Task<Callback<MediationAdsShowResponse>>> _rewardTask;
  MediationContext context_;
};

class MediationAdsOrdinaryProvider final : public IAndControllerProvider<MediationAdsUnitSettingsPtr, MediationAdsShowResponse> {
 public:
  using Requester = IAdsControllerRequester<MediationAdsShowResponse>;

  explicit MediationAdsOrdinaryProvider(MediationContext context);
  ~MediationAdsOrdinaryProvider() override { Dispose(); }

  bool CanShowMultiple() const override { return false; }
  bool CanCancelAfterShow() const override { return false; }
  // A requester over a free request loader of the unit's kind (a new one when all are busy).
  // Throws std::invalid_argument for a kind outside the four.
  std::shared_ptr<Requester> CreateRequester(const MediationAdsUnitSettingsPtr& request) override;
  // Frees the request loader for the kind's next requester.
  void ReleaseRequester(const std::shared_ptr<Requester>& requester) override;
  void Dispose();

  std::size_t RequestLoaderCount() const { return _allRequestLoaders.size(); }

 private:
  struct RequestLoader {
    std::shared_ptr<Requester> requester;
    std::shared_ptr<MediationAdsLoaderWrapper> Loader;
  };
  struct KindSet {
    std::shared_ptr<IMediationAdsLoader> loader;
    std::vector<std::shared_ptr<RequestLoader>> requestLoaders;
    std::shared_ptr<MediationShowWrapper> showHandler;
  };
  std::shared_ptr<Requester> GetOrCreate(const MediationAdsUnitSettingsPtr& request, KindSet& set);

  MediationContext context_;
  KindSet _interstitial;
  KindSet _rewarded;
  KindSet _appOpen;
  KindSet _banner;
  std::vector<std::shared_ptr<RequestLoader>> _allRequestLoaders;
};

}  // namespace cairn::ads
