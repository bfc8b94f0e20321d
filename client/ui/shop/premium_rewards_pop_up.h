#pragma once
// The pop-up of the premium rewards just handed out: a row of reward cells that slide in one
// after another, a "more" cell when they do not fit, and a button that goes to the mail.
//
//   windows.Show(PremiumRewardsPopUpData{{{&reward, 3}}}, true);   // filled, opened, slid in
//
// With S cells and R rewards the last cell stands for R - S + 1 rewards when R > S. The row's
// layout is switched off while the cells slide and back on after SlideInTime of the shown cells.

#include <utility>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "engine/tween/ease.h"

namespace cairn {
class PremiumReward;
namespace engine {
class Button;
class HorizontalLayoutGroup;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class RewardElement;
class PremiumRewardsPopUp;

struct PremiumRewardsPopUpData {
  using Window = PremiumRewardsPopUp;
  // In the definitions' order of the rewards.
  std::vector<std::pair<const PremiumReward*, int>> Rewards;
};

class PremiumRewardsPopUp final : public UiWindow<PremiumRewardsPopUp, PopUp>,
                                  public ParametrizedWindow<PremiumRewardsPopUpData> {
 public:
  PremiumRewardsPopUp() = default;
  PremiumRewardsPopUp(const PremiumRewardsPopUp& original) = default;

  engine::Ref<engine::Button> _modalBlocker;
  engine::Ref<engine::Button> _crossButton;
  engine::Ref<engine::Button> _mailBtn;
  std::vector<engine::Ref<RewardElement>> _rewardsElements;
  engine::Ref<engine::HorizontalLayoutGroup> _layoutGroup;
  float _startOffset = 600;
  float _duration = 0.3f;
  float _delay = 0.1f;
  engine::Ease _curve = engine::Ease::OutBack;

  void SetParameters(const PremiumRewardsPopUpData& parameters) override;
  void ShowRewards(const std::vector<std::pair<const PremiumReward*, int>>& rewards);
  void StartRewardsAnimation();
  // Closes, then opens the mail (by its key).
  void GoToMail();

  // Seconds until the row's layout is back: per shown cell i, duration + delay x i + 0.5.
  static float SlideInTime(int shownCells, float duration, float delay);

 protected:
  void Awake() override;

 private:
  void Close();
};

}  // namespace cairn::ui
