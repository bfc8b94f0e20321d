#pragma once
// The daily marathon's bar in the daily quests' window: today's points against the day's full
// maximum, one chest per reward threshold along it (premium ones locked without premium, taken
// ones gone), and a take button under the first chest that can be taken; takeable chests shake.
// The free part ends where the free maximum lies; premium thresholds beyond it sit on the premium
// extension. Each press takes one reward, the first in threshold order the logic allows.
//
//   bar is a component of the window's template; it redraws itself when shown and on the
//   marathon's events.

#include <memory>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class DailyQuestsReward;
struct DailyQuestRemoveMarkEvent;
struct RenewDailyQuestsModuleEvent;
struct SetDailyMarathonPointsEvent;
struct TakeDailyQuestMarathonRewardEvent;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Sprite;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class DailyMarathonProgressMask final : public engine::Behaviour {
 public:
  DailyMarathonProgressMask() = default;
  DailyMarathonProgressMask(const DailyMarathonProgressMask&) = default;

  engine::Ref<engine::RectTransform> _mainProgressMask;
  engine::Ref<engine::RectTransform> _mainProgress;
  engine::Ref<engine::RectTransform> _additionalBgMask;

  // ratio: the free maximum over the full one (1 without a premium extension).
  void Draw(float ratio);
};

class DailyMarathonProgressBarThreshold final : public engine::Behaviour {
 public:
  static constexpr engine::Color _defaultColor{1, 1, 1, 1};
  static constexpr engine::Color _colorNotActive{1, 1, 1, 0.5f};
  static constexpr engine::Color _normalColor{0.9490196f, 0.9490196f, 0.9490196f, 1};

  DailyMarathonProgressBarThreshold() = default;
  DailyMarathonProgressBarThreshold(const DailyMarathonProgressBarThreshold&) = default;

  engine::Ref<engine::Button> _chestButton;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Image> _pointerImage;
  engine::Ref<engine::GameObject> _lock;
  std::shared_ptr<const engine::Sprite> _spritePremium;
  std::shared_ptr<const engine::Sprite> _pointerPremiumSprite;
  engine::Ref<engine::Text> _threshold;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Image> _sliderThresholdImage;

  void Draw(const DailyQuestsReward& reward);
  engine::Vector2 Position() const;
  engine::Transform* ShakeTransform() const;
  // Whether a click takes a reward (bound at the last draw).
  bool IsBound() const { return _bound; }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<const engine::Sprite> _ownSprite;
  std::shared_ptr<const engine::Sprite> _ownPointerSprite;
  bool _bound = false;
};

class DailyMarathonProgressBar final : public engine::Behaviour {
 public:
  DailyMarathonProgressBar() = default;
  DailyMarathonProgressBar(const DailyMarathonProgressBar& original);

  engine::Ref<engine::Slider> _mainProgress;
  engine::Ref<engine::Slider> _additionalProgress;
  engine::Ref<engine::Text> _currentPointsText;
  engine::Ref<DailyMarathonProgressMask> _progressMask;
  engine::Ref<DailyMarathonProgressBarThreshold> _thresholdTemplate;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<engine::Button> _takeRewardBtn;
  float _lastChestScaleMultiplier = 1.0f;

  void Draw();
  const std::vector<engine::Ref<DailyMarathonProgressBarThreshold>>& Elements() const { return _elements; }
  // The chests that shake, in index order, as of the last draw.
  const std::vector<engine::Ref<DailyMarathonProgressBarThreshold>>& Takeable() const { return _takeable; }

  void OnPoints(const SetDailyMarathonPointsEvent& e);
  void OnTaken(const TakeDailyQuestMarathonRewardEvent& e);
  void OnRenew(const RenewDailyQuestsModuleEvent& e);
  void OnMarkRemove(const DailyQuestRemoveMarkEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(bool subscribe);
  void Shake(DailyMarathonProgressBarThreshold& chest);

  engine::Ref<engine::RectTransform> _takeRewardBtnRectTransform;
  std::vector<engine::Ref<DailyMarathonProgressBarThreshold>> _elements;
  std::vector<engine::Ref<DailyMarathonProgressBarThreshold>> _takeable;
  unsigned _points = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
