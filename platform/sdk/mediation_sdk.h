#pragma once
// The advert mediation SDK, as the game calls it: the SDK key and its start with an
// "initialised" notification, extra parameters, the mediation debugger, and load, ready check
// and show of rewarded and interstitial units, with their notifications (loaded, load failed,
// displayed, display failed, clicked, hidden, reward received, revenue paid). Notifications
// arrive on the main thread. The target platform's binding implements it; the scripted fake is
// fake_mediation_sdk.h. Not present on the desktop.

#include <cstdint>
#include <functional>
#include <string>

namespace cairn::sdk {

// What the SDK tells about a unit's advert.
struct MediationAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "REWARDED", "INTER"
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

// The notifications of one kind of unit; an empty one is not called.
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
  virtual ~IMediationSdk() = default;
  // Raised each time the SDK reports that it is initialised.
  virtual void SetInitializedHandler(std::function<void()> initialized) = 0;
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void ShowMediationDebugger() = 0;

  virtual void SetRewardedEvents(MediationAdEvents events) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void SetInterstitialEvents(MediationAdEvents events) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace cairn::sdk
