#pragma once
// The rewards for time online: a window of the quest family with its tab bar. The period's
// rewards sit as markers along a bar whose fill follows the online time piecewise, reaching each
// marker exactly when the time reaches that marker's (a time equal to a marker's counts as
// reached), and the end at the last marker's time plus the first's. One press takes every reached
// reward; each marker then plays its taken look. While any reward is untaken the reward area
// shows; once all are taken it fades out and the renewal label fades in.
//
//   UiWindowsManager::Instance(world).Show<RewardForOnlineUI>();
//
// The online time is the keeper's (RewardForOnlineTime in the world's statics, measured by
// client/play/reward_for_online_time_manager.h). Markers beyond the period's rewards are hidden. Registered under
// "UI/RewardForOnlineUI" by InstallDailyWindows (daily_templates.h).

#include <string>
#include <utility>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
class RewardForOnline;
struct RenewRewardsForOnlineEvent;
struct TakeRewardForOnlineEvent;
namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

namespace loot_box {
class RewardElement;
}  // namespace loot_box
class ToggleGroupQuest;

// The online time the window reads: the keeper's.
float OnlineTime(engine::World& world);

class RewardForOnlineElement final : public engine::Behaviour {
 public:
  RewardForOnlineElement() = default;
  RewardForOnlineElement(const RewardForOnlineElement& original);

  engine::Ref<engine::Image> _thresholdOnImage;
  engine::Ref<engine::Image> _thresholdOffImage;
  engine::Ref<engine::Image> _selectedHighLight;
  engine::Ref<engine::Text> _timeToGetRewardText;
  engine::Ref<engine::Image> _takenMarker;
  engine::Ref<engine::RectTransform> _rectTransform;
  float _animationStepDuration = 0.3f;
  float _iconAlphaTaken = 0.5f;
  float _iconAlphaNotTaken = 1.0f;
  float _takenMarkerStartAnimationAlpha = 0.5f;
  float _takenMarkerEndAnimationAlpha = 1.0f;
  engine::Vector3 _takenMarkerStartAnimationScale{1.3f, 1.3f, 1.3f};
  engine::Ref<loot_box::RewardElement> _rewardElement;

  const cairn::RewardForOnline* RewardForOnline() const { return _reward; }
  bool IsTaken() const { return _isTaken; }
  bool CanTakeByTime() const { return _canTakeByTime; }
  bool CanTake() const { return _canTakeByTime && !_isTaken; }
  engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }

  void Setup(const cairn::RewardForOnline& reward);
  void RefreshTakenState(bool showAnimation);
  void OnTakeReward(const TakeRewardForOnlineEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CheckTime();
  const void* Tag() const { return &GetGameObject(); }

  const cairn::RewardForOnline* _reward = nullptr;
  const GameItemDef* _rewardItemDef = nullptr;
  bool _isTaken = false;
  bool _canTakeByTime = false;
  Lifetime lifetime_;
};

class RewardForOnlineUI final : public UiWindow<RewardForOnlineUI> {
 public:
  // A stretch of the bar: its length in world units and the online time (s) at its end.
  using Segment = std::pair<float, unsigned>;

  RewardForOnlineUI() = default;
  RewardForOnlineUI(const RewardForOnlineUI& original);

  engine::Ref<ToggleGroupQuest> _toggles;
  engine::Ref<engine::Text> _onlineTimeText;
  engine::Ref<engine::Text> _updateTimerText;
  std::vector<engine::Ref<RewardForOnlineElement>> _elements;
  engine::Ref<engine::Button> _takeRewardButton;
  engine::Ref<engine::Image> _progressBar;
  engine::Ref<engine::RectTransform> _rewardsRoot;
  engine::Ref<engine::CanvasGroup> _anyNotTakenStateCanvasGroup;
  float _animationStepDuration = 0.5f;

  // The segments of markers at offsets (from the bar's left edge) with their times, closed by
  // the rest of the bar up to the last time plus the first.
  static std::vector<Segment> Segments(const std::vector<float>& markerOffsets, const std::vector<unsigned>& markerTimes,
                                       float maxLineSize);
  // The fill, 0..1, at the online time t (seconds).
  static float GetProgress(const std::vector<Segment>& segments, float maxLineSize, float t);

  void Draw();
  void Redraw();
  void TakeRewards();
  bool HasNotTakenReward() const { return _hasNotTakenReward; }
  bool CanTakeAny() const { return _canTakeAny; }
  const std::vector<Segment>& Thresholds() const { return _thresholds; }

  void OnRenew(const RenewRewardsForOnlineEvent& e);
  void OnTakeReward(const TakeRewardForOnlineEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Follow(bool subscribe);
  void DrawState(bool immediately);
  const void* Tag() const { return &GetGameObject(); }

  std::string _onlineTimeLocalizedText;
  std::string _allRewardsTakenLocalizedText;
  std::vector<const cairn::RewardForOnline*> _currentReward;
  std::vector<Segment> _thresholds;
  float _maxLineSize = 0.0f;
  bool _hasNotTakenReward = false;
  bool _canTakeAny = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
