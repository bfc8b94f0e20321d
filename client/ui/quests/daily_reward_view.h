#pragma once
// The login-reward calendar: one cell per reward day on a horizontal strip, days already taken
// spent, the next one selected, later ones showing their reward. While the day's reward can be
// taken only the take button shows (the back key does nothing then); otherwise the close button,
// a waiting indicator and a countdown to the next reward. The close button destroys the window,
// the back key only hides it.
//
//   UiWindowsManager::Instance(world).Show<DailyRewardView>();
//
// The first time a new player can take a reward, an introduction runs instead of the usual
// scroll: a fake frame sweeps the strip, the strip scrolls from its end back to day 1, a glint
// crosses day 1's reward; the buttons cannot be pressed until it ends (7.6 s with the defaults).
// Registered under "UI/DailyRewardView" by InstallDailyWindows (daily_templates.h).

#include <map>
#include <memory>
#include <utility>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"

namespace cairn {
class DailyReward;
class GameItemDef;
struct GetDailyRewardEvent;
namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;
class DailyRewardView;

// One reward day of the calendar.
class DailyRewardElement final : public engine::Behaviour {
 public:
  enum class State { InActive = 0, Active = 1, Selected = 2 };
  using SpriteRef = std::shared_ptr<const engine::Sprite>;
  using Reward = std::pair<const GameItemDef*, int>;

  DailyRewardElement() = default;
  DailyRewardElement(const DailyRewardElement& original);

  SpriteRef _activeStateBg;
  SpriteRef _inActiveStateBg;
  SpriteRef _selectedStateBg;
  SpriteRef _inActiveRewardSprite;
  engine::Ref<engine::Transform> _rewardRootTransform;
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Text> _dayNumberText;
  engine::Ref<engine::Image> _dayLine;
  engine::Ref<engine::Image> _rewardImage;
  engine::Ref<engine::Image> _rarityImage;       // optional
  engine::Ref<engine::Text> _rewardCount;
  engine::Ref<HintTouchHandler> _hintTouchHandler;  // optional

  void Setup(int dayNumber, State state, Reward reward);
  // Throws std::out_of_range ("state") for a value outside the three, the state stored and the
  // looks left as they were.
  void SetState(State state);
  State CurrentState() const { return _state; }
  engine::Transform* RewardRootTransform() const { return _rewardRootTransform.Get(); }
  engine::RectTransform* RectTransform() const { return _rect.Get(); }

 private:
  State _state = State::InActive;
  Reward _reward{nullptr, 0};
  engine::Ref<engine::RectTransform> _rect;
};

// The introduction of a new player's first reward, made for one run.
class FirstDailyRewardAction {
 public:
  explicit FirstDailyRewardAction(DailyRewardView& view);
  void Play();

 private:
  DailyRewardView* _view;
};

class DailyRewardView final : public UiWindow<DailyRewardView>, public IBackButtonHandler {
 public:
  struct FirstAnimationSettings {
    float InitialDelay = 0.5f;
    float FakeFrameMovingDuration = 1.5f;
    float MovingDuration = 5.0f;
    float GlintDuration = 0.4f;
    float BeforeReactivationDelay = 0.2f;
    engine::Ref<engine::RectTransform> FakeSelectionFrame;
    std::shared_ptr<const engine::Sprite> GlintSprite;
    engine::Vector2 StartGlintPosition{0, 0};
    engine::Vector2 EndGlintPosition{0, 0};
    engine::AnimationCurve MovingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  };

  DailyRewardView() = default;
  DailyRewardView(const DailyRewardView& original);

  engine::Ref<DailyRewardElement> _dailyRewardElementPrototype;
  engine::Ref<engine::Transform> _contentTransform;
  engine::Ref<engine::Button> _getRewardButton;
  engine::Ref<engine::Button> _notEnoughTimeToRewardButton;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Text> _timeToNextRewardText;
  engine::Ref<engine::ScrollRect> _scroll;
  FirstAnimationSettings _firstAnimSettings;

  const FirstAnimationSettings& FirstAnimSettings() const { return _firstAnimSettings; }
  engine::ScrollRect* Scroll() const { return _scroll.Get(); }

  void GetReward();
  void HandleBackButton() override;
  void ChangeButtonsActivity(bool isActive);
  void SetActiveSelection(bool isActive);
  // The cell of the day, or none.
  DailyRewardElement* GetRewardElement(int dayNum) const;
  const std::map<int, engine::Ref<DailyRewardElement>>& Items() const { return _items; }

  void OnDailyRewardGetted(const GetDailyRewardEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

  // The countdown's duration: what is left, zero once the time has passed.
  static double CountdownMs(double timeToRenewMs) { return timeToRenewMs > 0 ? timeToRenewMs : 0; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetupButtons();
  void Redraw();
  void UpdateButtons(bool canGet);
  void UpdateScroll();
  async::Task<void> ScrollToDay(int day, async::CancellationToken stop);
  DailyRewardElement::State GetElementState(int day) const;
  bool CanGetReward() const;

  std::map<int, const DailyReward*> _rewardDefs;
  std::map<int, engine::Ref<DailyRewardElement>> _items;
  bool _lastCanGetState = false;
  engine::Routine _scrolling;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
