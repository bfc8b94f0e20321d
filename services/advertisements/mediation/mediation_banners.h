#pragma once
// Banners on the full-screen request path: a placement maps to a unit of kind Banner, and the
// provider serves it from its banner set. The loader creates the banner at its anchor with a
// width of 250 (a fresh banner for every load: it is never reported loaded beforehand); the
// show sets the unit's placement when it has one and shows the banner. The SDK reports no
// display or close of a banner, so the show reports displayed once the SDK was asked to show
// it, and then closed, which a banner counts as rewarded: a banner request finishes. Nothing
// hides a banner once shown. The layout's background colour is not handed to the SDK.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "services/advertisements/mediation/mediation_ordinary.h"

namespace cairn::ads {

class MediationAdsBannerLoader final : public MediationAdsKindLoader {
 public:
  static constexpr float kWidth = 250.0f;

  explicit MediationAdsBannerLoader(std::shared_ptr<sdk::IMediationSdk> sdk)
      : MediationAdsKindLoader(std::move(sdk), sdk::MediationAdKind::Banner) {}
  bool IsLoaded(const std::string&) override { return false; }
  void LoadAd(const std::string&) override {}
  // Creates the banner; its loaded or load failed notification follows.
  void LoadAd(const std::string& adUnitId, const IMediationBannerSettings& bannerSettings);
};

class MediationAdsBannerShow final : public IMediationAdsShow {
 public:
  explicit MediationAdsBannerShow(std::shared_ptr<sdk::IMediationSdk> sdk) : sdk_(std::move(sdk)) {}
  // Clicks are the SDK's banner clicks; the rest are this show's own reports.
  MediationSubscription AddShowHandlers(MediationShowHandlers handlers) override;
  void RemoveShowHandlers(MediationSubscription subscription) override;
  bool IsAlwaysRewarded() const override { return true; }
  void Show(const std::string& adUnitId, const std::string& placementId, const std::string& customData) override;

 private:
  struct Subscriber {
    MediationShowHandlers Handlers;
    MediationSubscription Clicks = 0;
  };
  template <class Member, class... Args>
  void Raise(Member member, const Args&... args);

  std::shared_ptr<sdk::IMediationSdk> sdk_;
  std::map<MediationSubscription, Subscriber> subscribers_;
  MediationSubscription next_ = 1;
};

}  // namespace cairn::ads
