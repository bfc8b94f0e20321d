/*
 * Draws the daily marathon's progress bar with one chest per reward and lets the player claim what
 * has been reached. Each of the four followed events leads to the same full redraw from the
 * module's state, so no handler has to work out what changed. The bar clones chests from a
 * template, has each one place itself by its points, then puts the shared claim button at the
 * first takeable chest and shakes the takeable ones. Clicks on a chest or on the button go to the
 * same command, and the bar changes when the resulting events arrive.
 */
#include "client/ui/quests/daily_marathon_bar.h"

#include <string>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/progression/daily_quests_module.h"

namespace cairn::ui {
namespace {

// Fetched anew for each draw and each click rather than stored. Null means there is no facade, and
// callers then do nothing.
DailyQuestsModuleCmd* MarathonCmd(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<DailyQuestsModuleCmd>(*cmd);
}

// Moves only the right edge (max) or the left edge of the rectangle, as a share of its parent's
// width; the vertical anchor keeps its value.
void MaskAnchorX(engine::RectTransform* rect, bool max, float x) {
  if (rect == nullptr) return;
  if (max) {
    rect->SetAnchorMax({x, rect->AnchorMax().y});
  } else {
    rect->SetAnchorMin({x, rect->AnchorMin().y});
  }
}

}  // namespace

void DailyMarathonProgressMask::Draw(float ratio) {
  MaskAnchorX(_mainProgressMask.Get(), true, ratio);
  // Undoes the mask's narrowing: at a ratio of 0.5 the mask covers half the width, and an anchor
  // of 2 inside it spans 0.5 * 2 = 1, the full width again. The ratio is a divisor here, so it
  // must be above zero.
  MaskAnchorX(_mainProgress.Get(), true, 1.0f / ratio);
  MaskAnchorX(_additionalBgMask.Get(), false, ratio);
}

// ---- a chest ----

void DailyMarathonProgressBarThreshold::Awake() {
  // Draw swaps in premium sprites, so the chest's own ones are recorded first. A reused chest
  // needs them when its reward is no longer a premium one.
  if (_image) _ownSprite = _image->GetSprite();
  if (_pointerImage) _ownPointerSprite = _pointerImage->GetSprite();
}

engine::Vector2 DailyMarathonProgressBarThreshold::Position() const {
  return _rectTransform ? _rectTransform->GetAnchoredPosition() : engine::Vector2{};
}

engine::Transform* DailyMarathonProgressBarThreshold::ShakeTransform() const {
  // The chest's picture is what gets scaled and shaken, not the chest's root, whose position Draw
  // sets.
  return _image ? &_image->GetTransform() : nullptr;
}

// Can be repeated on the same chest with a different reward, so everything that depends on the
// reward is set again, the click listener included.
void DailyMarathonProgressBarThreshold::Draw(const DailyQuestsReward& reward) {
  DailyQuestsModuleCmd* daily = MarathonCmd(GetWorld());
  engine::RectTransform* rect = _rectTransform.Get();
  if (daily == nullptr || rect == nullptr) return;
  const DailyQuestsModule& module = *daily->operator->();
  const uint32_t p = reward.MarathonProgressPoints;
  const uint32_t current = module.GetCurrentMarathonPoints();
  const uint32_t max = module.GetMaxDailyMarathonProgress();
  engine::Vector2 position = rect->GetAnchoredPosition();
  const engine::RectTransform* parent = rect->ParentRect();
  // A reward at 50 of 200 points on a parent 800 wide lands at 50 / 200 * 800 = 200. The casts
  // matter, as integer division would give 0 for every chest but the last.
  float x = static_cast<float>(p) / static_cast<float>(max) * (parent != nullptr ? parent->Size().x : 0.0f);
  // The last chest stays inside the bar.
  if (p == max && _sliderThresholdImage) x -= _sliderThresholdImage->Rect().Size().x / 2;
  if (_sliderThresholdImage) _sliderThresholdImage->SetOverrideSprite(nullptr);
  if (_pointerImage) _pointerImage->SetSprite(reward.IsPremium ? _pointerPremiumSprite : _ownPointerSprite);
  const bool locked = module.HasLock(p);
  if (_lock) _lock->SetActive(locked);
  if (_threshold) {
    _threshold->SetColor(_normalColor);
    // The chest's number is left blank when the player stands at exactly that many points.
    _threshold->SetText(p == current ? std::string() : std::to_string(p));
  }
  const bool shown = module.CanBeShown(p);
  if (_image) {
    _image->SetSprite(reward.IsPremium ? _spritePremium : _ownSprite);
    _image->SetColor(current < p ? _colorNotActive : _defaultColor);
    _image->SetEnabled(shown);
  }
  position.x = x;
  // Only x has changed; the height is the one the chest already had.
  rect->SetAnchoredPosition(position);
  // A chest takes clicks only when it is shown, reached and not locked. Reaching the exact number
  // of points is enough.
  _bound = shown && current >= p && !locked;
  if (engine::Button* chest = _chestButton.Get()) {
    // Removes the listener of the previous draw, so a click sends one request and a chest that is
    // no longer claimable sends none.
    chest->OnClick().RemoveAllListeners();
    if (_bound) {
      engine::World* world = &GetWorld();
      chest->OnClick().AddListener([world] {
        // The request names no reward, so clicking any claimable chest asks for the same thing as
        // the shared button.
        if (DailyQuestsModuleCmd* live = MarathonCmd(*world)) live->TryTakeRewards();
      });
    }
  }
}

// ---- the bar ----

DailyMarathonProgressBar::DailyMarathonProgressBar(const DailyMarathonProgressBar& original)
    : engine::Behaviour(original),
      _mainProgress(original._mainProgress),
      _additionalProgress(original._additionalProgress),
      _currentPointsText(original._currentPointsText),
      _progressMask(original._progressMask),
      _thresholdTemplate(original._thresholdTemplate),
      _elementsRoot(original._elementsRoot),
      _takeRewardBtn(original._takeRewardBtn),
      _lastChestScaleMultiplier(original._lastChestScaleMultiplier) {}

// The shared button gets its listener once, here, and Draw merely shows, hides and moves it. Chest
// listeners, in contrast, are renewed with each draw.
void DailyMarathonProgressBar::Awake() {
  if (engine::Button* take = _takeRewardBtn.Get()) {
    engine::World* world = &GetWorld();
    take->OnClick().AddListener([world] {
      if (DailyQuestsModuleCmd* daily = MarathonCmd(*world)) daily->TryTakeRewards();
    });
    _takeRewardBtnRectTransform = take->GetComponent<engine::RectTransform>();
  }
}

// Subscribing and unsubscribing share this one list, so an event added here is also released in
// OnDisable.
void DailyMarathonProgressBar::Follow(bool subscribe) {
  hud::Follow<&DailyMarathonProgressBar::OnPoints>(*this, subscribe);
  hud::Follow<&DailyMarathonProgressBar::OnTaken>(*this, subscribe);
  hud::Follow<&DailyMarathonProgressBar::OnRenew>(*this, subscribe);
  hud::Follow<&DailyMarathonProgressBar::OnMarkRemove>(*this, subscribe);
}

void DailyMarathonProgressBar::OnEnable() {
  Follow(true);
  // Catches up with changes that happened while the bar was disabled.
  Draw();
}

void DailyMarathonProgressBar::OnDisable() { Follow(false); }

void DailyMarathonProgressBar::OnPoints(const SetDailyMarathonPointsEvent&) { Draw(); }
void DailyMarathonProgressBar::OnTaken(const TakeDailyQuestMarathonRewardEvent&) { Draw(); }
void DailyMarathonProgressBar::OnRenew(const RenewDailyQuestsModuleEvent&) { Draw(); }
void DailyMarathonProgressBar::OnMarkRemove(const DailyQuestRemoveMarkEvent&) { Draw(); }

void DailyMarathonProgressBar::Draw() {
  engine::World& world = GetWorld();
  DailyQuestsModuleCmd* daily = MarathonCmd(world);
  if (daily == nullptr) return;
  const DailyQuestsModule& module = *daily->operator->();
  const std::vector<const DailyQuestsReward*> rewards = module.GetRewards();
  _points = module.GetCurrentMarathonPoints();
  // The chests only grow in number; when there are fewer rewards, the loop below switches the
  // surplus off.
  while (_elements.size() < rewards.size() && _thresholdTemplate) {
    const engine::Transform& original = _thresholdTemplate->GetTransform();
    DailyMarathonProgressBarThreshold& made = world.Instantiate(*_thresholdTemplate, _elementsRoot.Get(), true);
    // The clone takes over the template's position. Its own Draw later replaces only x, so the
    // height comes from here.
    made.GetTransform().SetPosition(original.Position());
    made.GetGameObject().SetActive(false);
    _elements.emplace_back(made);
  }
  engine::Tweens& tweens = engine::Tweens::Of(world);
  _takeable.clear();
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    DailyMarathonProgressBarThreshold* chest = _elements[i].Get();
    if (chest == nullptr) continue;
    // Activation comes before the chest's Draw, so a chest waking for the first time can record
    // its own sprites before they are replaced.
    chest->GetGameObject().SetActive(i < rewards.size());
    if (i >= rewards.size()) continue;
    chest->Draw(*rewards[i]);
    if (engine::Transform* shake = chest->ShakeTransform()) {
      // A punch ends where it started: stopping it is finishing it.
      tweens.Kill(shake);
      // Only the chest of the last reward gets the multiplier: with 4 rewards, that is index 3.
      const float scale = i + 1 == rewards.size() ? _lastChestScaleMultiplier : 1.0f;
      shake->SetLocalScale({scale, scale, scale});
    }
    if (module.CanTakeReward(rewards[i]->MarathonProgressPoints)) _takeable.emplace_back(*chest);
  }
  if (_progressMask) _progressMask->Draw(module.GetDailyMaxPointsRatio());
  const float progress = module.GetMarathonProgress();
  if (_mainProgress) _mainProgress->SetValue(progress);
  if (_additionalProgress) _additionalProgress->SetValue(progress);
  if (_currentPointsText) _currentPointsText->SetText(std::to_string(_points));
  if (!_takeRewardBtn) return;
  if (_takeable.empty()) {
    _takeRewardBtn->GetGameObject().SetActive(false);
    return;
  }
  _takeRewardBtn->GetGameObject().SetActive(true);
  if (engine::RectTransform* button = _takeRewardBtnRectTransform.Get()) {
    // The takeable chests are collected in reward order, so the button goes to the first of them
    // and keeps its own height.
    button->SetAnchoredPosition({_takeable.front()->Position().x, button->GetAnchoredPosition().y});
  }
  for (const auto& chest : _takeable) {
    if (chest) Shake(*chest);
  }
}

void DailyMarathonProgressBar::Shake(DailyMarathonProgressBarThreshold& chest) {
  engine::Transform* shake = chest.ShakeTransform();
  if (shake == nullptr) return;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  tweens.Kill(shake);
  // A loop count of -1 repeats the punch without end. It stops when the next redraw kills it, and
  // the kill above keeps two punches from running on one picture.
  tweens.PunchScale(*shake, {0.3f, 0.3f, 0.3f}, 1.5f, 2, 0.1f).SetLoops(-1);
}

}  // namespace cairn::ui
