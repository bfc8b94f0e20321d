#pragma once
// The advert mediation SDK, as the game calls it: the SDK key and its start with an
// "initialised" notification that says whether it started, extra parameters, the mediation
// debugger, load, ready check and show of rewarded, interstitial and app-open units, banners
// (created at an anchor, sized, given a placement, shown), and the notifications of each kind of
// unit (loaded, load failed, displayed, display failed, clicked, hidden, reward received,
// revenue paid), each naming its unit. Notifications arrive on the main thread. The target
// platform's binding implements it; the scripted fake is fake_mediation_sdk.h. Not present on
// the desktop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cairn::sdk {

enum class MediationAdKind : std::uint8_t { Rewarded, Interstitial, AppOpen, Banner };

// What the SDK tells about a unit's advert.
struct MediationAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "REWARDED", "INTER", "APPOPEN", "BANNER"
  std::string NetworkName;
  double Revenue = 0;
};

struct MediationError {
  std::int32_t Code = 0;
  std::string CodeName;  // the SDK's name of the code ("NoFill", "AdLoadFailed", ...)
  std::string Message;
};

struct MediationReward {
  std::string Label;
  std::int32_t Amount = 0;
};

// What the SDK reports when its start is over.
struct MediationSdkConfiguration {
  bool IsSuccessfullyInitialized = false;
};

// Where a banner sits on the screen.
enum class MediationBannerPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

// The notifications of one kind of unit; an empty one is not called. Banners report loaded,
// load failed, clicked and revenue paid only.
struct MediationAdEvents {
  std::function<void(const std::string& adUnitId, const MediationAdInfo&)> Loaded;
  std::function<void(const std::string& adUnitId, const MediationError&)> LoadFailed;
  std::function<void(const std::string& adUnitId, const MediationAdInfo&)> Displayed;
  std::function<void(const std::string& adUnitId, const MediationError&, const MediationAdInfo&)> DisplayFailed;
  std::function<void(const std::string& adUnitId, const MediationAdInfo&)> Clicked;
  std::function<void(const std::string& adUnitId, const MediationAdInfo&)> Hidden;
  // Rewarded units only.
  std::function<void(const std::string& adUnitId, const MediationReward&, const MediationAdInfo&)> RewardReceived;
  std::function<void(const std::string& adUnitId, const MediationAdInfo&)> RevenuePaid;
};

class IMediationSdk {
 public:
  using Subscription = std::uint64_t;

  virtual ~IMediationSdk() = default;
  // Every handler added hears each report of the start, in the order added.
  virtual void AddInitializedHandler(std::function<void(const MediationSdkConfiguration&)> initialized) = 0;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void ShowMediationDebugger() = 0;

  // Every subscription of a kind hears each notification of that kind's units, in the order
  // subscribed, until it is removed (from within a notification too).
  virtual Subscription AddAdEvents(MediationAdKind kind, MediationAdEvents events) = 0;
  virtual void RemoveAdEvents(Subscription subscription) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement,
                              const std::optional<std::string>& customData) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::optional<std::string>& placement,
                                const std::optional<std::string>& customData) = 0;

  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenAdReady(const std::string& adUnitId) = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

  // Creating a banner starts its load; it reports loaded or load failed.
  virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
};

}  // namespace cairn::sdk
