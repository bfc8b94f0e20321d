#include "services/advertisements/mediation/mediation_banners.h"

#include <vector>

namespace cairn::ads {

void MediationAdsBannerLoader::LoadAd(const std::string& adUnitId, const IMediationBannerSettings& bannerSettings) {
  sdk_->CreateBanner(adUnitId, bannerSettings.Position());
  sdk_->SetBannerWidth(adUnitId, kWidth);
}

MediationSubscription MediationAdsBannerShow::AddShowHandlers(MediationShowHandlers handlers) {
  const MediationSubscription id = next_++;
  Subscriber subscriber;
  if (handlers.OnAdClicked) {
    sdk::MediationAdEvents clicks;
    clicks.Clicked = handlers.OnAdClicked;
    subscriber.Clicks = sdk_->AddAdEvents(sdk::MediationAdKind::Banner, std::move(clicks));
  }
  subscriber.Handlers = std::move(handlers);
  subscribers_.emplace(id, std::move(subscriber));
  return id;
}

void MediationAdsBannerShow::RemoveShowHandlers(MediationSubscription subscription) {
  const auto found = subscribers_.find(subscription);
  if (found == subscribers_.end()) return;
  if (found->second.Clicks != 0) sdk_->RemoveAdEvents(found->second.Clicks);
  subscribers_.erase(found);
}

template <class Member, class... Args>
void MediationAdsBannerShow::Raise(Member member, const Args&... args) {
  std::vector<MediationSubscription> turn;
  for (const auto& [id, subscriber] : subscribers_) turn.push_back(id);
  for (const MediationSubscription id : turn) {
    const auto subscriber = subscribers_.find(id);
    if (subscriber == subscribers_.end()) continue;  // removed by an earlier handler
    // A copy: the handler may remove its own subscription.
    const auto handler = subscriber->second.Handlers.*member;
    if (handler) handler(args...);
  }
}

void MediationAdsBannerShow::Show(const std::string& adUnitId, const std::string& placementId, const std::string&) {
  if (!placementId.empty()) sdk_->SetBannerPlacement(adUnitId, placementId);
  sdk_->ShowBanner(adUnitId);
  // The SDK reports neither the display nor a close of a banner: once asked to show, it is
  // shown, and the request is over.
  const sdk::MediationAdInfo info{adUnitId, "BANNER", "", 0};
  Raise(&MediationShowHandlers::OnAdShown, adUnitId, info);
  Raise(&MediationShowHandlers::OnAdDismissed, adUnitId, info);
}

}  // namespace cairn::ads
