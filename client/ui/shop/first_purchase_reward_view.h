#pragma once
// The first-purchase gift: its rewards with their titles and counts, and one button. Before the
// gift can be claimed the button leads to the shop's gear tab and a tap outside or the back key
// closes the view; once it can be claimed only claiming leaves it (the rewards go to the mail,
// which opens). When the gift becomes claimable the view opens by itself, after the loot box's
// reward window, the mail and the premium screens are gone.
//
//   windows.GetOrCreate<FirstPurchaseRewardView>();   // made early, so that it listens
//
// Main thread only.

#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"

namespace cairn {
struct FirstPurchaseRewardNowCanGetEvent;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ImmediateHintTouch;

class FirstPurchaseRewardView final : public UiWindow<FirstPurchaseRewardView>, public IBackButtonHandler {
 public:
  FirstPurchaseRewardView() = default;
  FirstPurchaseRewardView(const FirstPurchaseRewardView& original) = default;

  engine::Ref<engine::Image> _mainImage;
  std::vector<engine::Ref<engine::Image>> _rewardImages;
  std::vector<engine::Ref<ImmediateHintTouch>> _rewardsTouches;
  std::vector<engine::Ref<engine::Text>> _rewardCounts;
  std::vector<engine::Ref<engine::Text>> _rewardTitles;
  engine::Ref<engine::Button> _modalblockerButton;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Text> _buttonText;
  engine::Ref<engine::Text> _titleText;

  void HandleBackButton() override;
  // Draws the view for the module's state now.
  void Redraw();

  const Lifetime& GetLifetime() const { return lifetime_; }
  void OnNowCanGet(const FirstPurchaseRewardNowCanGetEvent&);

 protected:
  void Awake() override;
  void OnEnable() override { Redraw(); }
  void OnDestroy() override;

 private:
  void Hide();
  bool CanGet() const;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
