/*
 * Drives the mediation SDK through two ad units, one rewarded and one interstitial, each with one
 * callback slot and one pending-load flag. Initialize registers a handler that wires the units'
 * events once the SDK has started; from then on those events answer the callers and schedule the
 * next loads. A readiness check that finds no advert schedules a load too. Handlers and coroutines
 * hold the object weakly: unless a shared_ptr owns it before Initialize, the events find nobody
 * and do nothing.
 */
#include "client/ads/obsolete_advertisement.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "client/analytics/analytics_manager.h"
#include "client/util/device_utils.h"
#include "engine/app/application.h"
#include "engine/async/main_loop.h"
#include "engine/async/thread_synchronizer.h"
#include "engine/scene/world.h"
#include "platform/sdk/mediation_sdk.h"
#include "services/advertisements/mediation/mediation_sdk_key.h"
#include "services/firebase/service_sdks.h"

namespace cairn::client {

namespace {

constexpr std::string_view kTag = "MEDAds[Ordinary]";
constexpr std::string_view kDisableB2b = "disable_b2b_ad_unit_ids";

}  // namespace

MediationKeys MediationKeys::Build() {
  // The order must match the fields of MediationKeys: all three are strings, so nothing in their
  // types catches a swap.
  return {ads::MediationSdkKey::Build(), ads::MediationSdkKey::RewardedUnit(), ads::MediationSdkKey::InterstitialUnit()};
}

bool MediationKeys::IsSdkKey(std::string_view key) { return ads::MediationSdkKey::IsValid(key); }

bool MediationKeys::IsAdUnitId(std::string_view id) { return ads::MediationSdkKey::IsUnitId(id); }

ObsoleteAdvertisement::ObsoleteAdvertisement(engine::World& world, MediationKeys keys)
    : world_(world), keys_(std::move(keys)) {}

// True here does not mean that an SDK exists: the answer comes before memory or sdk_ is looked at,
// so both show methods test sdk_ again.
bool ObsoleteAdvertisement::AlwaysReady() const {
  return world_.App().IsEditor() || world_.App().Platform() == engine::RuntimePlatform::WebGLPlayer;
}

bool ObsoleteAdvertisement::EnoughRam() const { return AvailableSpaceUtil::Of(world_).IsEnoughRam(); }

// Needs sdk_ to be set. The limit is inclusive: a device reporting 3999 MB gets the parameter, one
// reporting 4000 does not.
void ObsoleteAdvertisement::ApplyMemoryParameter() {
  if (world_.App().Device().SystemMemoryMb <= kLowMemoryMb) sdk_->SetExtraParameter(std::string(kDisableB2b), keys_.REWARDED_AD_UNIT_ID);
}

void ObsoleteAdvertisement::Initialize() {
  if (world_.App().Platform() == engine::RuntimePlatform::WebGLPlayer) return;
  // sdk_ doubles as the mark of a start already made. It is set only after the checks below, so a
  // call that failed one of them leaves it null and a later call tries again.
  if (sdk_) return;
  std::shared_ptr<sdk::IMediationSdk> mediation = ServiceSdks::Of(world_).Mediation;
  if (!mediation) {
    world_.Log().LogWarning(std::string(kTag) + " no advert mediation SDK on this device: no adverts");
    return;
  }
  // Tests only the form of the key and the unit ids, not whether the SDK accepts them.
  if (!keys_.IsComplete()) {
    // The key and units are the build's; their values are never written out.
    world_.Log().LogWarning(std::string(kTag) + " this build has no advert account: no adverts");
    return;
  }
  sdk_ = std::move(mediation);
  ApplyMemoryParameter();
  std::weak_ptr<ObsoleteAdvertisement> weak = weak_from_this();
  // Registered before InitializeSdk, so a notification raised during the start is not missed.
  sdk_->AddInitializedHandler([weak](const sdk::MediationSdkConfiguration& configuration) {
    auto self = weak.lock();
    // A repeated notification stops here; going on would add the ad events twice and handle each
    // of them twice. A failed start leaves the flag false, so a later successful one still wires
    // the units.
    if (!self || self->_isAdsInitialized) return;
    if (!configuration.IsSuccessfullyInitialized) {
      self->world_.Log().LogWarning(std::string(kTag) + " the SDK failed to start: no adverts");
      return;
    }
    self->world_.Log().Log(std::string(kTag) + " the SDK is initialised");
    self->InitializeRewardedAds();
    self->_isAdsInitialized = true;
  });
  sdk_->SetSdkKey(keys_.APP_KEY);
  sdk_->InitializeSdk();
}

void ObsoleteAdvertisement::CallRewarded(bool rewarded) {
  // Once per show: a notification after the answer finds no callback.
  if (auto callback = std::exchange(_rewardedCallback, nullptr)) callback(rewarded);
}

// Like CallRewarded, it empties the slot before calling, so a callback that starts the next show
// can store its own callback without losing it on return.
void ObsoleteAdvertisement::CallInterstitial(bool shown) {
  if (auto callback = std::exchange(_interstitialCallback, nullptr)) callback(shown);
}

// Wires the events of both units, not only the rewarded one, then asks for the first load of each.
// Runs from the initialized handler, once sdk_ is set.
void ObsoleteAdvertisement::InitializeRewardedAds() {
  ApplyMemoryParameter();
  _isRewardedSuccessful = false;
  std::weak_ptr<ObsoleteAdvertisement> weak = weak_from_this();
  // Wraps a handler body so that the locked pointer keeps the object alive while the body runs,
  // and an event arriving after its end is dropped.
  auto with = [weak](auto body) {
    return [weak, body](const auto&... args) {
      if (auto self = weak.lock()) body(*self, args...);
    };
  };
  // What both units do alike: reload after a failed load or show (the show answering its caller
  // with false), and report revenue.
  auto common = [&with](bool isRewarded) {
    const std::string name = isRewarded ? "Rewarded" : "Interstitial";
    sdk::MediationAdEvents events;
    // A load that keeps failing is retried after each delay, with no limit on attempts and no
    // growing pause.
    events.LoadFailed = with([isRewarded](ObsoleteAdvertisement& self, const std::string&, const sdk::MediationError&) {
      self.LoadWithDelayOf(isRewarded);
    });
    events.DisplayFailed = with([isRewarded, name](ObsoleteAdvertisement& self, const std::string&,
                                                   const sdk::MediationError& error, const sdk::MediationAdInfo&) {
      self.world_.Log().Log(std::string(kTag) + " " + name + " ad failed to display with error code: " + error.CodeName);
      if (isRewarded) self.CallRewarded(false);
      else self.CallInterstitial(false);
      self.LoadWithDelayOf(isRewarded);
    });
    events.RevenuePaid = with([name](ObsoleteAdvertisement& self, const std::string&, const sdk::MediationAdInfo& info) {
      self.world_.Log().Log(std::string(kTag) + " " + name + " ad revenue");
      (void)ReportRevenue(self.weak_from_this(), info);
    });
    return events;
  };

  sdk::MediationAdEvents rewarded = common(true);
  rewarded.Hidden = with([](ObsoleteAdvertisement& self, const std::string&, const sdk::MediationAdInfo&) {
    self.world_.Log().Log(std::string(kTag) + " Rewarded ad closed");
    // A received reward has already answered true, so closing the advert then has nothing left to
    // say.
    if (!self._isRewardedSuccessful) self.CallRewarded(false);
    self.LoadRewardedWithDelay();
  });
  rewarded.RewardReceived = with([](ObsoleteAdvertisement& self, const std::string&, const sdk::MediationReward&,
                                    const sdk::MediationAdInfo&) {
    self.world_.Log().Log(std::string(kTag) + " Rewarded are received");
    // Set before the callback: if that starts another show, ShowRewarded resets the flag, and
    // setting it afterwards would mark the new show as rewarded.
    self._isRewardedSuccessful = true;
    self.CallRewarded(true);
    // Hidden asks for a load as well; while this wait still runs, that second request is dropped.
    self.LoadRewardedWithDelay();
  });
  sdk_->AddAdEvents(sdk::MediationAdKind::Rewarded, std::move(rewarded));

  sdk::MediationAdEvents interstitial = common(false);
  interstitial.Hidden = with([](ObsoleteAdvertisement& self, const std::string&, const sdk::MediationAdInfo&) {
    self.world_.Log().Log(std::string(kTag) + " Interstitial ad closed");
    // The caller hears true when the advert closes, not when it opens.
    self.CallInterstitial(true);
    self.LoadInterstitialWithDelay();
  });
  sdk_->AddAdEvents(sdk::MediationAdKind::Interstitial, std::move(interstitial));

  LoadInterstitialWithDelay();
  LoadRewardedWithDelay();
}

void ObsoleteAdvertisement::LoadWithDelayOf(bool isRewarded) {
  if (isRewarded) LoadRewardedWithDelay();
  else LoadInterstitialWithDelay();
}

// The flag covers the wait, not the SDK's load that follows, so requests made during one wait
// collapse into one load. Each unit has its own flag, and a waiting rewarded load does not hold
// back an interstitial one.
void ObsoleteAdvertisement::LoadRewardedWithDelay() {
  if (_loadInProcess) return;
  _loadInProcess = true;
  (void)LoadWithDelay(weak_from_this(), true);
}

void ObsoleteAdvertisement::LoadInterstitialWithDelay() {
  if (_interstitialLoadInProcess) return;
  _interstitialLoadInProcess = true;
  (void)LoadWithDelay(weak_from_this(), false);
}

// Adds up frame times until the delay is reached, then loads. With frames of 0.4 s the sums are
// 0.4, 0.8, 1.2 and 1.6, so the load starts after the fourth. A frame whose DeltaTime is zero does
// not advance the wait.
async::Task<void> ObsoleteAdvertisement::LoadWithDelay(std::weak_ptr<ObsoleteAdvertisement> weak, bool rewarded) {
  double waited = 0;
  while (waited < kReloadDelaySeconds) {
    auto self = weak.lock();
    if (!self) co_return;
    async::Task<void> frame = self->world_.MainThread().Loop().NextFrame();
    engine::World& world = self->world_;
    // Released before suspending; held across the await, it would keep the back end alive for the
    // whole wait.
    self.reset();
    co_await frame;
    // Checked before world is used again, since the back end may have gone during the frame.
    if (weak.expired()) co_return;
    waited += world.Time().DeltaTime();
  }
  auto self = weak.lock();
  if (!self) co_return;
  if (rewarded) {
    // Cleared before the SDK call, so a failure reported from inside it can schedule the retry.
    // sdk_ needs no check, as loads are requested only once it is set.
    self->_loadInProcess = false;
    self->sdk_->LoadRewardedAd(self->keys_.REWARDED_AD_UNIT_ID);
  } else {
    self->_interstitialLoadInProcess = false;
    self->sdk_->LoadInterstitial(self->keys_.INTERSTITIAL_AD_UNIT_ID);
  }
}

// Takes info by value because it is read a frame later, when the event's own argument may be gone.
// The report is dropped if the back end ends in between.
async::Task<void> ObsoleteAdvertisement::ReportRevenue(std::weak_ptr<ObsoleteAdvertisement> weak, sdk::MediationAdInfo info) {
  engine::World* world = nullptr;
  if (auto self = weak.lock()) world = &self->world_;
  if (world == nullptr) co_return;
  co_await world->MainThread().Loop().NextFrame();
  if (weak.expired()) co_return;
  AnalyticsManager::Of(*world).TrackAdRevenue({info.NetworkName, info.AdUnitIdentifier, info.AdFormat, info.Revenue,
                                               std::string(IAdvertisementConstants::AD_PLATFORM),
                                               std::string(IAdvertisementConstants::CURRENCY)});
}

std::string ObsoleteAdvertisement::GetAdUnitId(const std::string& placementId) const {
  if (placementId == IAdvertisementConstants::DefaultRewardedPlacementId) return keys_.REWARDED_AD_UNIT_ID;
  if (placementId == IAdvertisementConstants::DefaultInterstitialPlacementId) return keys_.INTERSTITIAL_AD_UNIT_ID;
  return placementId;
}

// The order matters: a device short of memory gets false without a load being scheduled.
bool ObsoleteAdvertisement::IsRewardedPlacementReady(const std::string& placementId) {
  if (AlwaysReady()) return true;
  if (!EnoughRam() || !sdk_) return false;
  if (sdk_->IsRewardedAdReady(GetAdUnitId(placementId))) return true;
  LoadRewardedWithDelay();
  return false;
}

bool ObsoleteAdvertisement::IsInterstitialPlacementReady(const std::string& placementId) {
  if (AlwaysReady()) return true;
  if (!EnoughRam() || !sdk_) return false;
  if (sdk_->IsInterstitialReady(GetAdUnitId(placementId))) return true;
  LoadInterstitialWithDelay();
  return false;
}

bool ObsoleteAdvertisement::IsDefaultRewardedPlacementReady() {
  return IsRewardedPlacementReady(std::string(IAdvertisementConstants::DefaultRewardedPlacementId));
}

bool ObsoleteAdvertisement::IsDefaultInterstitialPlacementReady() {
  return IsInterstitialPlacementReady(std::string(IAdvertisementConstants::DefaultInterstitialPlacementId));
}

// False leaves callBack uncalled, which includes the editor without an SDK, where the placement
// counts as ready but sdk_ is null. The source is not used.
bool ObsoleteAdvertisement::ShowRewarded(std::function<void(bool)> callBack, const std::string&, const std::string& placementId) {
  const bool ready = IsRewardedPlacementReady(placementId);
  if (ready && sdk_) {
    // Stored before the show starts, so an event raised from within the SDK call finds it.
    _rewardedCallback = std::move(callBack);
    // Each show starts unrewarded: an advert closed without a reward after an earlier rewarded
    // one must still answer its caller.
    _isRewardedSuccessful = false;
    sdk_->ShowRewardedAd(GetAdUnitId(placementId), std::nullopt, std::nullopt);
  }
  return ready && sdk_;
}

// Unlike ShowRewarded it has no return value to refuse with, so a refusal calls the callback with
// false at once, before this method returns.
void ObsoleteAdvertisement::ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) {
  if (IsInterstitialPlacementReady(placementId) && sdk_) {
    _interstitialCallback = std::move(callback);
    sdk_->ShowInterstitial(GetAdUnitId(placementId), std::nullopt, std::nullopt);
  } else if (callback) {
    callback(false);
  }
}

void ObsoleteAdvertisement::ShowMediationDebuger() { throw std::logic_error("ShowMediationDebuger is not implemented"); }

}  // namespace cairn::client
