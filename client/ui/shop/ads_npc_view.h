#pragma once
// The advert character's window: what its advert can give (three cells, a fourth only while the
// player's health is below 80 %) and a button to watch it. Both buttons destroy the window; with
// no advert ready or no watch left the watch button shows the character's sleep dialog instead.
//
//   ShowWindowByKey(world, window_keys::kAdsNpcView, "the advertiser's use");

#include <vector>

#include "client/ui/ui_window.h"

namespace cairn::engine {
class Button;
}

namespace cairn::ui {

class RewardElement;

class AdsNpcView final : public UiWindow<AdsNpcView> {
 public:
  static constexpr float kLowHealth = 0.8f;

  AdsNpcView() = default;
  AdsNpcView(const AdsNpcView& original) = default;

  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _showAdsButton;
  std::vector<engine::Ref<RewardElement>> _rewards;

  void FillRewards();
  void Watch();

 protected:
  void Start() override;
};

}  // namespace cairn::ui
