/*
 * Builds the rating pop-up in code, runs its star wave and passes the player's answer to the
 * rate-us module's commands. ShowWithDefault resets the state and opens the window; OnUpdate then
 * starts a wave after each delay, and each star's Update hands over to the next through
 * MainAnimFinish and PlayNext. _rateValue ties this together: it is the rating sent and also the
 * index of the first unselected star, where a wave begins. SwitchToReward stops new waves and
 * swaps the content for the reward view, which the next ShowWithDefault undoes.
 */
#include "client/play/rate_us_pop_up.h"

#include <algorithm>
#include <string>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/widget_steps.h"
#include "core/defs/item_defs.h"
#include "engine/resources/resources.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/rate_us_module_cmd.h"
#include "logic/progression/rate_us_module.h"

namespace cairn::ui {
namespace {

// t is clamped so that a frame running past the end lands on b and not beyond it: from 110 to 120,
// t = 0.5 gives 115 and t = 1.3 gives 120.
engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}


}  // namespace

RateUsStar::RateUsStar(const RateUsStar& original) = default;

void RateUsStar::Setup() {
  _btn = GetComponent<engine::Button>();
  _rectTransform = GetComponent<engine::RectTransform>();
  _image = GetComponent<engine::Image>();
  if (_glintImage) _glintImage->GetGameObject().SetActive(false);
  // Setup runs again on each ShowWithDefault. A star still in its pulse has a size between rest
  // and target, and taking that as the rest size would leave it too large for good, so the size is
  // read only while nothing plays.
  if (!playing_ && _rectTransform) restSize_ = _rectTransform->SizeDelta();
}

void RateUsStar::PlayAnimation() {
  if (!_rectTransform) return;
  // A restart in mid-pulse returns to the rest size first, since the new pulse starts from there.
  if (playing_) _rectTransform->SetSizeDelta(restSize_);
  time_ = 0;
  playing_ = true;
  finishCalled_ = false;
  // Rewound: the glint shows at its start.
  if (_glintImage) {
    _glintImage->GetGameObject().SetActive(true);
    _glintImage->GetComponent<engine::RectTransform>()->SetAnchoredPosition(_startGlintPosition);
  }
}

// Valid only after Setup has looked the button up; SetupRatingState keeps that order.
engine::Button& RateUsStar::OnClick() const { return *_btn; }

void RateUsStar::ChangeSprite(engine::Color picture) {
  if (_image) _image->SetColor(picture);
}

// Plays the star from time_ alone. With the defaults of 0.15 and 0.3, a star of 110 is at 115
// after 0.075 s, at 120 after 0.15 s, back at 110 after 0.3 s, and its glint ends after 0.6 s.
void RateUsStar::Update() {
  if (!playing_ || !_rectTransform) return;
  time_ += GetWorld().Time().UnscaledDeltaTime();
  const float pulse = _sizeChangeDuration;
  if (time_ < pulse) {
    _rectTransform->SetSizeDelta(Lerp(restSize_, _sizeTarget, pulse > 0 ? time_ / pulse : 1));
    return;
  }
  if (time_ < 2 * pulse) {
    _rectTransform->SetSizeDelta(Lerp(_sizeTarget, restSize_, pulse > 0 ? (time_ - pulse) / pulse : 1));
    return;
  }
  // The last pulse frame rarely falls on the exact end, so the rest size is set outright.
  _rectTransform->SetSizeDelta(restSize_);
  if (!finishCalled_) {
    // Set before the callback: if that restarts this star, PlayAnimation clears the flag, and
    // setting it afterwards would swallow the next finish.
    finishCalled_ = true;
    // The callback may restart another star, or this one.
    MainAnimFinish();
    // After a restart time_ is 0 again, so the glint has to wait for the new pulse.
    if (!playing_ || time_ < 2 * pulse) return;
  }
  const float glint = time_ - 2 * pulse;
  engine::RectTransform* glintRect = _glintImage ? _glintImage->GetComponent<engine::RectTransform>() : nullptr;
  if (glintRect != nullptr) {
    _glintImage->GetGameObject().SetActive(true);
    glintRect->SetAnchoredPosition(Lerp(_startGlintPosition, _endGlintPosition, _glintDuration > 0 ? glint / _glintDuration : 1));
  }
  // The end is judged by time and not by the image, so a star without a glint stops playing too.
  if (glint >= _glintDuration) {
    playing_ = false;
    if (_glintImage) _glintImage->GetGameObject().SetActive(false);
  }
}

RateUsReward::RateUsReward(const RateUsReward& original) = default;

void RateUsReward::Setup(const GameItemDef& item, int itemCount) {
  if (_rewardImage) _rewardImage->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), &item));
  if (_rewardCount) _rewardCount->SetText(std::to_string(itemCount));
}

void RateUsReward::StartTimer(int seconds) {
  if (seconds < 0) return;
  _timeLeft = seconds;
  // The starting number stays up for a full second before the first step.
  untilNext_ = 1.0f;
  counting_ = true;
  ShowTime();
}

void RateUsReward::ShowTime() {
  if (_timerText) _timerText->SetText(GameLocalization::Of(GetWorld()).LocalizeFormat(TIMER_LABEL, {FormatArg(_timeLeft)}));
}

void RateUsReward::Update() {
  if (!counting_) return;
  untilNext_ -= GetWorld().Time().UnscaledDeltaTime();
  // A long frame takes as many steps as it covered: with 1.0 left, a frame of 2.5 s gives -1.5,
  // two steps follow, and 0.5 remains until the next.
  while (counting_ && untilNext_ <= 0) {
    untilNext_ += 1.0f;
    _timeLeft -= 1;
    // The step below 0 ends the count without redrawing, so the label keeps 0 while TimeLeft()
    // returns -1.
    if (_timeLeft < 0) {
      counting_ = false;
      break;
    }
    ShowTime();
  }
}

RateUsPopUp::RateUsPopUp(const RateUsPopUp& original) = default;

void RateUsPopUp::ShowWithDefault() {
  // Registered before the reset, because SetupRatingState asks the module whether enough shows
  // have passed to offer the refusal. With no command facade the pop-up still opens, uncounted.
  if (Commands* commands = hud::Facade(GetWorld())) MemberOf<RateUsModuleCmd>(*commands).RegisterShow();
  SetupRatingState();
  UiWindowsManager::Instance(GetWorld()).Show<RateUsPopUp>();
  ShowWindow();
}

void RateUsPopUp::SetupRatingState() {
  // Brings the rating content back in case the last use ended in the reward view.
  if (_contentRoot) _contentRoot->SetActive(true);
  if (_reward) _reward->GetGameObject().SetActive(false);
  finishBound_.resize(_stars.size(), false);
  for (size_t i = 0; i < _stars.size(); ++i) {
    RateUsStar& star = *_stars[i];
    star.Setup();
    ReplaceClick(&star.OnClick(), [this, i] { ChangeRate(static_cast<int>(i)); });
    // The resize keeps earlier flags, so a star's finish callback is bound on the first show only
    // and later shows leave it as it stands.
    if (!finishBound_[i]) {
      finishBound_[i] = true;
      star.MainAnimFinish = [this] { PlayNext(); };
    }
  }
  ReplaceClick(_rateBtn, [this] { ProcessRate(); });
  ReplaceClick(_remindLaterBtn, [this] { ProcessRemindLater(); });
  ReplaceClick(_dontShowAgainBtn, [this] { ProcessDontShowAgain(); });
  Commands* commands = hud::Facade(GetWorld());
  // With no facade to ask, the refusal button stays hidden.
  const bool offerRefusal =
      commands != nullptr && MemberOf<RateUsModuleCmd>(*commands)->HadShownEnoughTimesForNotShowingAgain();
  if (_dontShowAgainBtn) _dontShowAgainBtn->GetGameObject().SetActive(offerRefusal);
  // -1 selects nothing: the rating is 0, all stars are unlit and the rate button is disabled until
  // a star is tapped.
  ChangeRate(-1);
  _playingStartAnimation = true;
  // Zero lets the first OnUpdate start a wave at once instead of after a full delay.
  untilNextWave_ = 0;
}

// index counts from 0 and the rating from 1: a tap on the third star gives index 2, lights stars 0
// to 2 and stores 3, which is also the index of the next unlit star.
void RateUsPopUp::ChangeRate(int index) {
  _rateValue = index + 1;
  for (size_t i = 0; i < _stars.size(); ++i)
    _stars[i]->ChangeSprite(static_cast<int>(i) <= index ? _starOnSprite : _starOffSprite);
  if (_rateBtn) _rateBtn->SetInteractable(index >= 0);
}

void RateUsPopUp::PlayStarAnimation() {
  // With every star selected none is left to pulse, so a rating of 5 out of 5 skips the wave.
  if (_rateValue >= static_cast<int>(_stars.size())) return;
  _currentStarAnim = _rateValue;
  _stars[static_cast<size_t>(_currentStarAnim)]->PlayAnimation();
}

void RateUsPopUp::PlayNext() {
  const int count = static_cast<int>(_stars.size());
  if (_currentStarAnim >= count) return;
  // Jumps over stars selected while the wave was under way: if star 1 finishes after a rating of 3
  // was chosen, max(2, 3) goes on with star 3. Past the last star the index stays at count, and
  // the check above ignores further finishes until a new wave sets it.
  _currentStarAnim = std::max(_currentStarAnim + 1, _rateValue);
  if (_currentStarAnim < count) _stars[static_cast<size_t>(_currentStarAnim)]->PlayAnimation();
}

void RateUsPopUp::OnUpdate() {
  if (!_playingStartAnimation) return;
  untilNextWave_ -= GetWorld().Time().UnscaledDeltaTime();
  if (untilNextWave_ > 0) return;
  // Adding the delay keeps the overshoot, so waves do not drift: -0.02 becomes 1.48. After a very
  // long frame the sum may still be negative, as -2 gives -0.5; the next line then sets a full
  // delay, or a wave would start on several frames in a row.
  untilNextWave_ += _animationDelay;
  if (untilNextWave_ <= 0) untilNextWave_ = _animationDelay;
  PlayStarAnimation();
}

// Leaves the window open, unlike the other two answers, since SwitchToReward may still turn it
// into the reward view. Clearing the flag stops new waves only; one already under way runs on
// through PlayNext.
void RateUsPopUp::ProcessRate() {
  _playingStartAnimation = false;
  if (Commands* commands = hud::Facade(GetWorld())) MemberOf<RateUsModuleCmd>(*commands).Rate(_rateValue);
}

void RateUsPopUp::ProcessRemindLater() {
  _playingStartAnimation = false;
  if (Commands* commands = hud::Facade(GetWorld())) MemberOf<RateUsModuleCmd>(*commands).ShowLater();
  DisableWindow();
}

void RateUsPopUp::ProcessDontShowAgain() {
  _playingStartAnimation = false;
  if (Commands* commands = hud::Facade(GetWorld())) MemberOf<RateUsModuleCmd>(*commands).DontShowAgain();
  DisableWindow();
}

void RateUsPopUp::SwitchToReward(const GameItemDef& item, int count, int time) {
  _playingStartAnimation = false;
  if (_reward) {
    _reward->Setup(item, count);
    _reward->GetGameObject().SetActive(true);
    _reward->StartTimer(time);
  }
  if (_contentRoot) _contentRoot->SetActive(false);
}

void RateUsPopUp::OnEnable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents())
    core->GameEvents().PushEvent(RateUsShowEvent{});
}

// Only SetupRatingState sets the flag again, so a pop-up that is merely re-enabled starts no wave.
void RateUsPopUp::OnDisable() { _playingStartAnimation = false; }

namespace {

constexpr engine::Color kPanel{0.16f, 0.19f, 0.24f, 1};
constexpr engine::Color kGreen{0.25f, 0.62f, 0.32f, 1};
constexpr engine::Color kGrey{0.42f, 0.45f, 0.5f, 1};
constexpr int kStars = 5;

engine::Text& Localized(engine::Text& text, const char* key) {
  text.SetText(key);
  text.GetGameObject().AddComponent<LocalizedLabel>();
  return text;
}

void BuildRateUsPopUp(engine::GameObject& root) {
  engine::RectTransform& rect = FullScreen(root);
  engine::Image& background = FlatImage(Stretched(rect, "Background"), {0, 0, 0, 0.6f}, true);
  auto& popUp = root.AddComponent<RateUsPopUp>();
  engine::RectTransform& panel = Anchored(rect, "Panel", {0.5f, 0.5f}, {0, 0}, {900, 620});
  FlatImage(panel, kPanel, true);

  engine::RectTransform& content = Stretched(panel, "Content");
  popUp._contentRoot = &content.GetGameObject();
  Localized(Label(Anchored(content, "Title", {0.5f, 1}, {0, -80}, {820, 100}), "Text", 44, engine::TextAnchor::MiddleCenter),
            "rate_us_title");
  for (int i = 0; i < kStars; ++i) {
    // The 2 is the middle index of five stars: x runs from -300 to 300 in steps of 150. Another
    // kStars needs another offset to stay centred.
    engine::RectTransform& starRect =
        Anchored(content, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {(i - 2) * 150.0f, 80}, {110, 110});
    FlatImage(starRect, popUp._starOffSprite, true);
    // Image, Button and RateUsStar share one object because RateUsStar::Setup finds the first two
    // with GetComponent.
    starRect.GetGameObject().AddComponent<engine::Button>();
    auto& star = starRect.GetGameObject().AddComponent<RateUsStar>();
    engine::RectTransform& glint = Anchored(starRect, "Glint", {0.5f, 0.5f}, {-40, 0}, {16, 110});
    star._glintImage = &FlatImage(glint, {1, 1, 1, 0.6f});
    star._startGlintPosition = {-40, 0};
    star._endGlintPosition = {40, 0};
    popUp._stars.emplace_back(&star);
  }
  // Each TextButton call hands its label back through this one pointer, so a label is localized
  // before the next button replaces it.
  engine::Text* label = nullptr;
  popUp._rateBtn = &TextButton(content, "RateButton", {0.5f, 0}, {0, 200}, {380, 100}, kGreen, label);
  Localized(*label, "rate_us_rate_key");
  popUp._remindLaterBtn = &TextButton(content, "LaterButton", {0.5f, 0}, {-220, 70}, {380, 90}, kGrey, label);
  Localized(*label, "rate_us_later_key");
  popUp._dontShowAgainBtn = &TextButton(content, "DontShowAgainButton", {0.5f, 0}, {220, 70}, {380, 90}, kGrey, label);
  Localized(*label, "rate_us_dont_show_key");

  engine::RectTransform& rewardRect = Stretched(panel, "Reward");
  auto& reward = rewardRect.GetGameObject().AddComponent<RateUsReward>();
  Localized(Label(Anchored(rewardRect, "Title", {0.5f, 1}, {0, -80}, {820, 100}), "Text", 44, engine::TextAnchor::MiddleCenter),
            "rate_us_thanks_key");
  reward._rewardImage = &FlatImage(Anchored(rewardRect, "Icon", {0.5f, 0.5f}, {0, 40}, {160, 160}), {1, 1, 1, 1});
  reward._rewardCount =
      &Label(Anchored(rewardRect, "Count", {0.5f, 0.5f}, {110, -20}, {120, 60}), "Text", 40, engine::TextAnchor::MiddleLeft);
  reward._timerText =
      &Label(Anchored(rewardRect, "Timer", {0.5f, 0}, {0, 90}, {820, 80}), "Text", 34, engine::TextAnchor::MiddleCenter);
  popUp._reward = &reward;
  // Both views fill the same panel, so this one stays hidden until SwitchToReward.
  rewardRect.GetGameObject().SetActive(false);

  DialogMotion(popUp, panel, background);
}

}  // namespace

void InstallRateUsPopUp(engine::World& world) {
  world.App().Resources().AddTemplate("UI/RateUsPopUp", BuildRateUsPopUp);
  WindowTypes::Of(world).Register<RateUsPopUp>();
}

}  // namespace cairn::ui
