#pragma once
// The question "how do you like the game?": one to five stars, which pulse in a wave from the
// first unselected star to the last, again each animation delay; a tap on a star selects it and
// those before it. Rate sends the stars, later and do-not-show-again (offered once the pop-up has
// been shown often enough) send their answers and close; the rate-us flow then closes the pop-up
// or turns it into the short reward view, whose label counts the seconds to the review down.
//
//   RateUsPopUp& popUp = UiWindowsManager::Instance(world).GetOrCreate<RateUsPopUp>();
//   popUp.ShowWithDefault();                    // the show counted by the rate-us module
//   popUp.SwitchToReward(item, count, seconds);  // after a good rating
//
// Registered under "UI/RateUsPopUp" by InstallRateUsPopUp. Main thread only; the wave and the
// countdown run on the frames' unscaled time.

#include <functional>
#include <string>
#include <vector>

#include "client/ui/pop_up.h"
#include "client/ui/ui_window.h"
#include "core/events/event.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class GameItemDef;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// One star: a size pulse (to the target size and back), then its finished callback, then the glint
// sweeping across it. The glint shows while it moves and when the pulse is rewound.
class RateUsStar final : public engine::Behaviour {
 public:
  RateUsStar() = default;
  RateUsStar(const RateUsStar& original);

  engine::Ref<engine::Image> _glintImage;
  engine::Vector2 _startGlintPosition{0, 0};
  engine::Vector2 _endGlintPosition{0, 0};
  float _glintDuration = 0.3f;
  engine::Vector2 _sizeTarget{120, 120};
  float _sizeChangeDuration = 0.15f;
  std::function<void()> MainAnimFinish = [] {};

  void Setup();
  void PlayAnimation();
  void ChangeSprite(engine::Color picture);
  engine::Button& OnClick() const;
  bool IsPlaying() const { return playing_; }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Button> _btn;
  engine::Ref<engine::Image> _image;
  engine::Vector2 restSize_{0, 0};
  float time_ = 0;
  bool playing_ = false;
  bool finishCalled_ = false;
};

// The reward of a good rating and the seconds left before the review.
class RateUsReward final : public engine::Behaviour {
 public:
  static constexpr const char* TIMER_LABEL = "rate_us_redirection";

  RateUsReward() = default;
  RateUsReward(const RateUsReward& original);

  engine::Ref<engine::Text> _timerText;
  engine::Ref<engine::Text> _rewardCount;
  engine::Ref<engine::Image> _rewardImage;

  void Setup(const GameItemDef& item, int itemCount);
  // A negative time changes nothing; otherwise the label counts from seconds down to 0, one a
  // second, and stays at 0.
  void StartTimer(int seconds);
  int TimeLeft() const { return _timeLeft; }

 protected:
  void Update() override;

 private:
  void ShowTime();
  int _timeLeft = -1;
  float untilNext_ = 0;
  bool counting_ = false;
};

class RateUsPopUp final : public UiWindow<RateUsPopUp, PopUp> {
 public:
  // Pushed each time the pop-up becomes visible.
  struct RateUsShowEvent {
    CAIRN_EVENT(RateUsShowEvent, "Core.UI", RateUsPopUp);
  };

  RateUsPopUp() = default;
  RateUsPopUp(const RateUsPopUp& original);

  engine::Ref<engine::GameObject> _contentRoot;
  engine::Ref<engine::Button> _rateBtn;
  engine::Ref<engine::Button> _remindLaterBtn;
  engine::Ref<engine::Button> _dontShowAgainBtn;
  std::vector<engine::Ref<RateUsStar>> _stars;
  engine::Color _starOnSprite{1.0f, 0.8f, 0.2f, 1};
  engine::Color _starOffSprite{0.35f, 0.37f, 0.42f, 1};
  engine::Ref<RateUsReward> _reward;
  float _animationDelay = 1.5f;

  // Counts the show in the rate-us module, resets the rating state and opens the pop-up.
  void ShowWithDefault();
  void SwitchToReward(const GameItemDef& item, int count, int time);
  void ChangeRate(int index);
  void ProcessRate();
  void ProcessRemindLater();
  void ProcessDontShowAgain();
  void PlayNext();
  void PlayStarAnimation();

  int RateValue() const { return _rateValue; }
  int CurrentStarAnim() const { return _currentStarAnim; }
  bool IsWaveRunning() const { return _playingStartAnimation; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void SetupRatingState();
  int _rateValue = 0;
  int _currentStarAnim = 0;
  bool _playingStartAnimation = false;
  float untilNextWave_ = 0;
  std::vector<bool> finishBound_;
};

// Registers "UI/RateUsPopUp" among the resources and the pop-up's type.
void InstallRateUsPopUp(engine::World& world);

}  // namespace cairn::ui
