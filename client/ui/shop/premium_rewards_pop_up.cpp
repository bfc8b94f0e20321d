/*
 * Fills a fixed row of reward cells, opens the window and then slides the cells into place. The
 * order matters: ShowRewards decides which cells are active, and the animation counts and moves
 * just those. The slide has two stages, first a jump of the whole row aside and back, then a
 * separate delayed tween for each active cell. Cells are reused between showings, so filling
 * switches each existing one on or off anew.
 */
#include "client/ui/shop/premium_rewards_pop_up.h"

#include <string>

#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "logic/commerce/shop_defs.h"

namespace cairn::ui {

void PremiumRewardsPopUp::Awake() {
  PopUp::Awake();
  for (engine::Button* b : {_modalBlocker.Get(), _crossButton.Get()}) {
    if (b != nullptr) b->OnClick().AddListener([this] { Close(); });
  }
  if (engine::Button* mail = _mailBtn.Get()) mail->OnClick().AddListener([this] { GoToMail(); });
}

void PremiumRewardsPopUp::Close() { DisableWindow(); }

void PremiumRewardsPopUp::GoToMail() {
  Close();
  (void)ShowWindowByKey(GetWorld(), window_keys::kMailStorageUI, "the premium rewards' mail button");
}

void PremiumRewardsPopUp::SetParameters(const PremiumRewardsPopUpData& parameters) {
  ShowRewards(parameters.Rewards);
  ShowWindow();
  StartRewardsAnimation();
}

void PremiumRewardsPopUp::ShowRewards(const std::vector<std::pair<const PremiumReward*, int>>& rewards) {
  const IDefinitions* defs = hud::Definitions(GetWorld());
  const int slots = static_cast<int>(_rewardsElements.size());
  const int count = static_cast<int>(rewards.size());
  for (int i = 0; i < slots; ++i) {
    RewardElement* slot = _rewardsElements[static_cast<std::size_t>(i)].Get();
    if (slot == nullptr) continue;
    // With 3 rewards in 5 cells, cells 0 to 2 are switched on and cells 3 and 4 off; an empty list
    // switches off the whole row.
    slot->GetGameObject().SetActive(i < count);
    if (i >= count) continue;
    // With 5 cells and 8 rewards, cells 0 to 3 show their own reward and cell 4 stands for 8 - 5 +
    // 1 = 4 of them, rewards 4 to 7. With exactly 5 rewards the last cell is an ordinary one.
    if (i == slots - 1 && count > slots) {
      slot->SetMoreReward(count - slots + 1);
      continue;
    }
    // A reused cell loses the mark of an earlier "more".
    if (engine::RichText* more = slot->_moreRewardText.Get()) more->SetText("");
    const auto& [reward, sum] = rewards[static_cast<std::size_t>(i)];
    const GameItemDef* item = reward == nullptr || defs == nullptr ? nullptr : FindDefinition<GameItemDef>(*defs, reward->DropId);
    if (item != nullptr) slot->SetReward(*item, sum == 1 ? std::string() : std::to_string(sum), 1.0f, false);
  }
}

// For 3 cells at 0.3 s and 0.1 s the sum is 0.8 + 0.9 + 1.0 = 2.7 s, well past the last cell's
// landing at 0.2 + 0.3 = 0.5 s. Zero cells give 0.
float PremiumRewardsPopUp::SlideInTime(int shownCells, float duration, float delay) {
  float total = 0;
  for (int i = 0; i < shownCells; ++i) total += duration + delay * static_cast<float>(i) + 0.5f;
  return total;
}

void PremiumRewardsPopUp::StartRewardsAnimation() {
  engine::HorizontalLayoutGroup* row = _layoutGroup.Get();
  if (row == nullptr) return;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform& rowTransform = row->GetTransform();
  tweens.Kill(&rowTransform);
  const float x = rowTransform.Position().x;
  engine::Sequence sequence = tweens.MakeSequence();
  sequence.Append(tweens.MoveX(rowTransform, x + _startOffset, 0))
      .AppendInterval(0.2f)
      .Append(tweens.MoveX(rowTransform, x, 0))
      .AppendCallback([this] {
        engine::HorizontalLayoutGroup* layout = _layoutGroup.Get();
        if (layout == nullptr) return;
        // An enabled layout group sets its children's positions itself and would fight the tweens
        // that move the cells.
        layout->SetEnabled(false);
        engine::Tweens& all = engine::Tweens::Of(GetWorld());
        int shown = 0;
        for (const auto& ref : _rewardsElements) {
          RewardElement* slot = ref.Get();
          if (slot == nullptr || !slot->GetGameObject().ActiveSelf()) continue;
          engine::Transform& cell = slot->GetTransform();
          const float p = cell.LocalPosition().x;
          all.Kill(&cell);
          engine::Sequence slide = all.MakeSequence();
          // The cell jumps aside first and waits its turn there; p was read before the jump, so it
          // is the place to come back to.
          slide.Append(all.LocalMoveX(cell, p + _startOffset, 0))
              .AppendInterval(_delay * static_cast<float>(shown))
              .Append(all.LocalMoveX(cell, p, _duration).SetEase(_curve));
          ++shown;
        }
        all.DelayedCall(SlideInTime(shown, _duration, _delay), [this] {
          if (engine::HorizontalLayoutGroup* back = _layoutGroup.Get()) back->SetEnabled(true);
        }).SetLink(GetGameObject());
      });
  sequence.SetLink(GetGameObject());
}

}  // namespace cairn::ui
