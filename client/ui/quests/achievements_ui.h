#pragma once
// The achievements window: one row per achievement in the module's order (a hidden one only once
// it has progress), each with its title, the current stage's description and count, one star per
// stage (the last N star objects stand for the N stages, the first c claimed ones filled, the
// last object with the glow sprites), the stage's progress fill and its rewards with the claim
// button. A toggle puts the uncompleted achievements first, those with a claimable stage first
// among them. The header shows the claimed stages and the uncompleted count. A window of the
// quest family, with its tab bar.
//
//   UiWindowsManager::Instance(world).Show<AchievementsUI>();   // drawn without animation
//
// A claim runs the logic's GetReward; the update redraws every row with animation, the row whose
// claimed count changed flying its reward cells in. Rows are made on demand and reused by index.
// Completed rows are drawn at alpha 0.5.

#include <memory>
#include <utility>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace cairn {
class AchievementDataStateWrapper;
class AchievementsDef;
struct AchievementsUpdateEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RichText;
class Sprite;
class Text;
class Toggle;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}  // namespace loot_box

class ToggleGroupQuest;

class RewardElementBlock final : public engine::Behaviour {
 public:
  RewardElementBlock() = default;
  RewardElementBlock(const RewardElementBlock&) = default;
  engine::Ref<engine::Image> _canReceiveBg;
  engine::Ref<engine::Text> _topText;
  engine::Ref<engine::Button> _receiveRewardButton;
  std::vector<engine::Ref<loot_box::RewardElement>> _rewardElements;
};

class AchievementElement final : public engine::Behaviour {
 public:
  using Pair = std::pair<const AchievementsDef*, const AchievementDataStateWrapper*>;

  AchievementElement() = default;
  AchievementElement(const AchievementElement&) = default;

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::RichText> _desc;
  std::vector<engine::Ref<engine::Image>> _stars;
  std::shared_ptr<const engine::Sprite> _completedStageImage;
  std::shared_ptr<const engine::Sprite> _unCompletedStageImage;
  std::shared_ptr<const engine::Sprite> _completedStageImageGlow;
  std::shared_ptr<const engine::Sprite> _unCompletedStageImageGlow;
  engine::Ref<engine::Button> _getRewardButton;
  engine::Ref<engine::Image> _progressImage;
  engine::Ref<engine::Image> _starsCounterImage;
  std::vector<std::shared_ptr<const engine::Sprite>> _starsCountersImages;
  engine::Ref<RewardElementBlock> _rewardElementBlock;
  engine::Vector3 _startScaleAnim{2, 2, 2};
  float _animTime = 1.0f;
  engine::Ease _ease = engine::Ease::OutQuad;

  void Setup(const Pair& element, bool withAnim);
  void SetAlphaToAllGraphics(float alpha);
  const AchievementsDef* Shown() const { return _shown; }

 private:
  int _lastCompletedCount = 0;
  const AchievementsDef* _shown = nullptr;
};

// Shows an object while the toggle on its own object is on.
class ToggleEnableImage final : public engine::Behaviour {
 public:
  ToggleEnableImage() = default;
  ToggleEnableImage(const ToggleEnableImage&) = default;
  engine::Ref<engine::GameObject> _enableOnOnGo;

 protected:
  void Start() override;
};

class AchievementsUI final : public UiWindow<AchievementsUI> {
 public:
  AchievementsUI() = default;
  AchievementsUI(const AchievementsUI& original);

  engine::Ref<ToggleGroupQuest> _group;
  engine::Ref<engine::Transform> _contentRoot;
  engine::Ref<AchievementElement> _achievementElementPrototype;
  engine::Ref<engine::Text> _totalStarsCount;
  engine::Ref<engine::Text> _firstUncompletedText;
  engine::Ref<engine::Toggle> _toggle;

  void UpdateView(bool firstUncompleted, bool withAnim);
  const std::vector<engine::Ref<AchievementElement>>& Views() const { return _views; }

  void OnAchievementsUpdate(const AchievementsUpdateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  bool ToggleOn() const;
  std::vector<engine::Ref<AchievementElement>> _views;
  Lifetime lifetime_;
};

void InstallAchievementsWindow(engine::World& world);

}  // namespace cairn::ui
