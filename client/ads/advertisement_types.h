#pragma once
// The client advert manager's vocabulary: the rewards an advert is watched for, the advert
// kinds, what the hooks before and after an advert are told, and the back-end contract.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/task.h"

namespace cairn::client {

// The rewards with a context of their own; their names are the contexts' sources.
enum class VideoReward : std::int32_t { Energy = 0, AdsNpc = 1, ShopResource = 2, RevivalTraderNpc = 3 };
std::string_view VideoRewardName(VideoReward reward);

enum class AdType : std::int32_t { Interstitial = 0, Rewarded = 1 };

struct IAdvertisementConstants {
  static constexpr std::string_view DefaultRewardedPlacementId = "DefaultPlacement";
  static constexpr std::string_view DefaultInterstitialPlacementId = "DefaultInterstitial";
  static constexpr std::string_view AD_PLATFORM = "Mediation";
  static constexpr std::string_view CURRENCY = "USD";
};

class AdvertisementShownContext {
 public:
  AdvertisementShownContext(client::AdType adType, std::string placementId)
      : adType_(adType), placementId_(std::move(placementId)) {}
  client::AdType AdType() const { return adType_; }
  const std::string& PlacementId() const { return placementId_; }

 private:
  client::AdType adType_;
  std::string placementId_;
};

// Awaited, one after another in registration order, before each advert.
class IPreAdHandler {
 public:
  virtual ~IPreAdHandler() = default;
  virtual async::Task<void> OnPreAdShown(AdvertisementShownContext ctx) = 0;
};

// Awaited, one after another in registration order, after each advert that was shown.
class IPostAdHandler {
 public:
  virtual ~IPostAdHandler() = default;
  virtual async::Task<void> OnPostAdShown(AdvertisementShownContext ctx) = 0;
};

// The advert back end behind the manager.
class IAdvertisementImplementation {
 public:
  virtual ~IAdvertisementImplementation() = default;
  virtual void Initialize() = 0;
  virtual bool IsDefaultRewardedPlacementReady() = 0;
  virtual bool IsDefaultInterstitialPlacementReady() = 0;
  virtual bool IsRewardedPlacementReady(const std::string& placementId) = 0;
  virtual bool IsInterstitialPlacementReady(const std::string& placementId) = 0;
  // True: a show started, and callBack is called once, later, with whether the reward was
  // earned. False: nothing started and callBack is never called.
  virtual bool ShowRewarded(std::function<void(bool)> callBack, const std::string& source, const std::string& placementId) = 0;
  // callback is called once with whether the interstitial was shown.
  virtual void ShowInterstitial(std::function<void(bool)> callback, const std::string& placementId) = 0;
};

}  // namespace cairn::client
