/*
 * Shows the rewards for time spent online as markers along a progress bar, with a button that
 * takes them. Draw sets up the markers, measures where they stand and turns that into segments of
 * length and time; Update then only reads those segments to fill the bar and calls DrawState for
 * the button, timers and fades. Each marker follows the taking of its own reward, and the window
 * reads the markers' flags instead of asking the module again. A renewal of the rewards needs a
 * full Draw, since both the markers and the segments depend on them.
 */
#include "client/ui/quests/reward_for_online_ui.h"

#include <cmath>
#include <string>

#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/quest_group_toggle.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/reward_for_online_module_cmd.h"
#include "logic/commerce/reward_for_online_module.h"

namespace cairn::ui {
namespace {

// Null when there is no facade, so callers test it. The arrow on the result reaches the command,
// and the arrow on the dereferenced result reaches the module behind it.
RewardForOnlineModuleCmd* OnlineCmd(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<RewardForOnlineModuleCmd>(*cmd);
}

void MarkerAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic != nullptr) UIExtensions::ChangeAlpha(*graphic, alpha);
}

}  // namespace

// In seconds: DrawState multiplies it by 1000 to get milliseconds, and it is compared directly
// with RewardTimer.
float OnlineTime(engine::World& world) { return world.Statics().Get<RewardForOnlineTime>().InGameTime; }

// ---- a marker ----

RewardForOnlineElement::RewardForOnlineElement(const RewardForOnlineElement& original)
    : engine::Behaviour(original),
      _thresholdOnImage(original._thresholdOnImage),
      _thresholdOffImage(original._thresholdOffImage),
      _selectedHighLight(original._selectedHighLight),
      _timeToGetRewardText(original._timeToGetRewardText),
      _takenMarker(original._takenMarker),
      _rectTransform(original._rectTransform),
      _animationStepDuration(original._animationStepDuration),
      _iconAlphaTaken(original._iconAlphaTaken),
      _iconAlphaNotTaken(original._iconAlphaNotTaken),
      _takenMarkerStartAnimationAlpha(original._takenMarkerStartAnimationAlpha),
      _takenMarkerEndAnimationAlpha(original._takenMarkerEndAnimationAlpha),
      _takenMarkerStartAnimationScale(original._takenMarkerStartAnimationScale),
      _rewardElement(original._rewardElement) {}

void RewardForOnlineElement::Setup(const cairn::RewardForOnline& reward) {
  engine::World& world = GetWorld();
  // The address is kept, not a copy, and OnTakeReward compares by it, so the reward has to outlive
  // its use by the marker.
  _reward = &reward;
  _rewardItemDef = nullptr;
  int count = 0;
  if (const IDefinitions* definitions = hud::Definitions(world)) {
    // Only the first entry is shown, as the marker has one cell; the loop leaves at once and an
    // empty reward leaves the item null.
    for (const auto& entry : reward.Reward) {
      _rewardItemDef = definitions->Get<GameItemDef>(std::string_view(entry.Key));
      count = entry.Value;
      break;
    }
  }
  if (_rewardElement && _rewardItemDef != nullptr) _rewardElement->Setup(*_rewardItemDef, count, 1.0f);
  if (_timeToGetRewardText) _timeToGetRewardText->SetText(GameItemExtensions::GetMinutesText(world, static_cast<float>(reward.RewardTimer)));
  RefreshTakenState(false);
  // Done here and not left to Update, because Draw calls DrawState right after the setup and that
  // reads the flag.
  CheckTime();
}

void RewardForOnlineElement::CheckTime() {
  // The threshold itself counts: with a timer of 600 the reward can be taken at 600 but not at
  // 599.9. Without a reward the answer is false.
  _canTakeByTime = _reward != nullptr && OnlineTime(GetWorld()) >= static_cast<float>(_reward->RewardTimer);
}

// Polled, because the time passes its threshold without an event.
void RewardForOnlineElement::Update() {
  CheckTime();
  if (_thresholdOnImage) _thresholdOnImage->SetEnabled(_canTakeByTime);
  if (_thresholdOffImage) _thresholdOffImage->SetEnabled(!_canTakeByTime);
  if (_selectedHighLight) _selectedHighLight->SetEnabled(CanTake());
}

void RewardForOnlineElement::RefreshTakenState(bool showAnimation) {
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  // Stops a fade still running from an earlier call, which would otherwise go on writing over the
  // state set below.
  tweens.Kill(Tag());
  RewardForOnlineModuleCmd* online = OnlineCmd(world);
  // Without a reward or a facade the marker counts as not taken.
  const bool taken = _reward != nullptr && online != nullptr && (*online)->IsRewardTaken(_reward->Id);
  const bool changed = taken != _isTaken;
  _isTaken = taken;
  if (changed && showAnimation) {
    // The callbacks hold a Ref and ask it again each time they run, so they do nothing once the
    // marker no longer exists.
    const engine::Ref<RewardForOnlineElement> self(*this);
    tweens
        .Value<float>(_iconAlphaNotTaken, _iconAlphaTaken, _animationStepDuration,
                      [self](float alpha) {
                        if (RewardForOnlineElement* marker = self.Get(); marker != nullptr && marker->_rewardElement) {
                          marker->_rewardElement->SetAlpha(alpha);
                        }
                      })
        .SetId(Tag())
        .OnComplete([self] {
          RewardForOnlineElement* marker = self.Get();
          if (marker == nullptr || !marker->_takenMarker) return;
          engine::Image& mark = *marker->_takenMarker;
          engine::Tweens& later = engine::Tweens::Of(marker->GetWorld());
          // The mark appears only after the icon has faded, so the whole change lasts two step
          // durations. It starts from its own alpha and scale and settles at scale 1.
          mark.SetEnabled(marker->_isTaken);
          MarkerAlpha(&mark, marker->_takenMarkerStartAnimationAlpha);
          mark.GetTransform().SetLocalScale(marker->_takenMarkerStartAnimationScale);
          // Both steps carry the marker's tag, so the kill at the start of a refresh and the one
          // in OnDisable reach them too.
          later.Scale(mark.GetTransform(), engine::Vector3{1, 1, 1}, marker->_animationStepDuration).SetId(marker->Tag());
          later.Fade(mark, marker->_takenMarkerEndAnimationAlpha, marker->_animationStepDuration).SetId(marker->Tag());
        });
    return;
  }
  // The direct way sets every value the animation touches, including the scale, so a mark stopped
  // halfway still ends up right.
  if (_rewardElement) _rewardElement->SetAlpha(taken ? _iconAlphaTaken : _iconAlphaNotTaken);
  if (engine::Image* mark = _takenMarker.Get()) {
    mark->SetEnabled(taken);
    MarkerAlpha(mark, _takenMarkerEndAnimationAlpha);
    mark->GetTransform().SetLocalScale({1, 1, 1});
  }
}

void RewardForOnlineElement::OnTakeReward(const TakeRewardForOnlineEvent& e) {
  // The null test matters for a marker that was not set up yet: its own null pointer would
  // otherwise equal an event without a reward.
  if (e.Reward != nullptr && e.Reward == _reward) RefreshTakenState(true);
}

void RewardForOnlineElement::OnEnable() { hud::Follow<&RewardForOnlineElement::OnTakeReward>(*this, true); }

void RewardForOnlineElement::OnDisable() {
  hud::Follow<&RewardForOnlineElement::OnTakeReward>(*this, false);
  // The final look is not lost with the tween: the next Setup applies the taken state directly.
  engine::Tweens::Of(GetWorld()).Kill(Tag());
}

// ---- the window ----

RewardForOnlineUI::RewardForOnlineUI(const RewardForOnlineUI& original)
    : UiWindow<RewardForOnlineUI>(original),
      _toggles(original._toggles),
      _onlineTimeText(original._onlineTimeText),
      _updateTimerText(original._updateTimerText),
      _elements(original._elements),
      _takeRewardButton(original._takeRewardButton),
      _progressBar(original._progressBar),
      _rewardsRoot(original._rewardsRoot),
      _anyNotTakenStateCanvasGroup(original._anyNotTakenStateCanvasGroup),
      _animationStepDuration(original._animationStepDuration) {}

// Offsets 100 and 300 with times 10 and 30 on a line of 400 give the segments (0, 0), (100, 10),
// (200, 30) and (100, 40). A segment holds its length and the time at which it is full.
std::vector<RewardForOnlineUI::Segment> RewardForOnlineUI::Segments(const std::vector<float>& markerOffsets,
                                                                    const std::vector<unsigned>& markerTimes,
                                                                    float maxLineSize) {
  std::vector<Segment> segments{{0.0f, 0u}};
  float previous = 0.0f;
  for (std::size_t i = 0; i < markerOffsets.size() && i < markerTimes.size(); ++i) {
    segments.emplace_back(markerOffsets[i] - previous, markerTimes[i]);
    previous = markerOffsets[i];
  }
  // The stretch after the last marker has no time of its own, so it gets the first marker's time
  // on top of the last: 30 + 10 = 40. The test also keeps back and front from being called on an
  // empty list.
  if (!markerTimes.empty()) segments.emplace_back(maxLineSize - previous, markerTimes.back() + markerTimes.front());
  return segments;
}

// With the segments above, t = 20 passes the first 100 and goes halfway from 10 to 30, adding 100
// of 200: 200 / 400 = 0.5. From 40 on the result is 1.
float RewardForOnlineUI::GetProgress(const std::vector<Segment>& segments, float maxLineSize, float t) {
  // The width is zero when there is no rewards root, and dividing by it has to be avoided.
  if (maxLineSize <= 0.0f) return 0.0f;
  float sum = 0.0f;
  float previousTime = 0.0f;
  for (const auto& [length, time] : segments) {
    const auto end = static_cast<float>(time);
    if (t >= end) {
      sum += length;
      previousTime = end;
      continue;
    }
    // For t from zero up the divisor is positive: the segments already passed ended at or before
    // t, and this one ends after it.
    sum += (t - previousTime) / (end - previousTime) * length;
    break;
  }
  return sum / maxLineSize;
}

void RewardForOnlineUI::Awake() {
  if (engine::Button* take = _takeRewardButton.Get()) take->OnClick().AddListener([this] { TakeRewards(); });
}

void RewardForOnlineUI::TakeRewards() {
  // Nothing is drawn here; the markers change when TakeRewardForOnlineEvent arrives.
  if (RewardForOnlineModuleCmd* online = OnlineCmd(GetWorld())) online->TryTakeRewards(OnlineTime(GetWorld()));
}

void RewardForOnlineUI::Follow(bool subscribe) {
  hud::Follow<&RewardForOnlineUI::OnRenew>(*this, subscribe);
  hud::Follow<&RewardForOnlineUI::OnTakeReward>(*this, subscribe);
}

// The full Draw catches up with whatever changed while the window was not listening.
void RewardForOnlineUI::OnEnable() {
  Follow(true);
  Draw();
}

void RewardForOnlineUI::OnDisable() {
  Follow(false);
  // Unfinished fades may be dropped, because Draw sets the alphas directly on the next enable.
  engine::Tweens::Of(GetWorld()).Kill(Tag());
}

void RewardForOnlineUI::OnRenew(const RenewRewardsForOnlineEvent&) { Draw(); }
// The toggles are all that needs a push: markers listen for this event themselves, and Update
// picks up the button and the fades.
void RewardForOnlineUI::OnTakeReward(const TakeRewardForOnlineEvent&) { Redraw(); }

void RewardForOnlineUI::Redraw() {
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
}

void RewardForOnlineUI::Draw() {
  engine::World& world = GetWorld();
  RewardForOnlineModuleCmd* online = OnlineCmd(world);
  if (online == nullptr) return;
  GameLocalization& texts = GameLocalization::Of(world);
  // Looked up once per Draw and kept, since DrawState puts them before the timers on every Update.
  _allRewardsTakenLocalizedText = texts.TryLocalize("reward_for_online_server_update_timer_text");
  _onlineTimeLocalizedText = texts.TryLocalize("online_time_description_key");
  Redraw();
  _currentReward = (*online)->GetCurrentRewards();
  // Markers beyond the period's rewards have nothing to show.
  std::vector<float> offsets;
  std::vector<unsigned> times;
  // Brings the layout up to date before the bar's rectangle and the markers' positions are read;
  // stale ones would give wrong segment lengths.
  engine::Canvas::ForceUpdateCanvases(world);
  const engine::Rect bar = _rewardsRoot ? _rewardsRoot->WorldRect() : engine::Rect{};
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    RewardForOnlineElement* marker = _elements[i].Get();
    if (marker == nullptr) continue;
    // Marker and reward are paired by index, and only visible markers add an offset and a time, so
    // the two lists stay equally long.
    const bool has = i < _currentReward.size();
    marker->GetGameObject().SetActive(has);
    if (!has) continue;
    marker->Setup(*_currentReward[i]);
    // Measured from the bar's left edge: a marker at 300 on a bar starting at 200 has the offset
    // 100.
    offsets.push_back(marker->GetTransform().Position().x - bar.x);
    times.push_back(_currentReward[i]->RewardTimer);
  }
  // Comes after the loop because it reads the flags Setup has just written; it sets the alphas
  // without a fade.
  DrawState(true);
  _maxLineSize = bar.width;
  _thresholds = Segments(offsets, times, _maxLineSize);
}

void RewardForOnlineUI::DrawState(bool immediately) {
  engine::World& world = GetWorld();
  RewardForOnlineModuleCmd* online = OnlineCmd(world);
  if (online == nullptr) return;
  bool canTake = false;
  bool anyNotTaken = false;
  for (const auto& ref : _elements) {
    const RewardForOnlineElement* marker = ref.Get();
    // Hidden markers still hold the flags of an earlier reward, so they must not count.
    if (marker == nullptr || !marker->GetGameObject().ActiveSelf()) continue;
    if (!canTake && marker->CanTakeByTime() && !marker->IsTaken()) canTake = true;
    if (!marker->IsTaken()) anyNotTaken = true;
  }
  if (_takeRewardButton) _takeRewardButton->SetInteractable(canTake);
  _canTakeAny = canTake;
  // Widened to double before the multiplication to keep the fraction: 61.25 s becomes 61250 ms.
  const auto onlineMs = static_cast<std::int64_t>(std::llround(static_cast<double>(OnlineTime(world)) * 1000.0));
  if (_onlineTimeText) _onlineTimeText->SetText(_onlineTimeLocalizedText + GameItemExtensions::GetTimerText(world, onlineMs, true));
  if (_updateTimerText) {
    _updateTimerText->SetText(_allRewardsTakenLocalizedText +
                              GameItemExtensions::GetTimerText(world, (*online)->GetRemainingTimeToUpdate(), true));
  }
  engine::CanvasGroup* group = _anyNotTakenStateCanvasGroup.Get();
  if (group != nullptr) group->SetInteractable(anyNotTaken);
  // The group and the timer label take turns: the group shows while something is left to take, the
  // label once all is taken or no marker is visible.
  const float groupAlpha = anyNotTaken ? 1.0f : 0.0f;
  const float labelAlpha = anyNotTaken ? 0.0f : 1.0f;
  if (immediately) {
    // Stored here too, so the next Update sees no change and starts no fade.
    _hasNotTakenReward = anyNotTaken;
    if (group != nullptr) group->SetAlpha(groupAlpha);
    MarkerAlpha(_updateTimerText.Get(), labelAlpha);
    return;
  }
  // Fades start only on a change; without this test every Update would kill and restart them.
  if (anyNotTaken == _hasNotTakenReward) return;
  _hasNotTakenReward = anyNotTaken;
  engine::Tweens& tweens = engine::Tweens::Of(world);
  tweens.Kill(Tag());
  if (group != nullptr) tweens.Fade(*group, groupAlpha, _animationStepDuration).SetId(Tag());
  if (engine::Text* label = _updateTimerText.Get()) {
    // Delayed by one step, so the label starts to change when the group's fade is over.
    tweens.Fade(*label, labelAlpha, _animationStepDuration).SetDelay(_animationStepDuration).SetId(Tag());
  }
}

void RewardForOnlineUI::Update() {
  // Uses the segments and width from the last Draw; before the first one there is nothing to
  // measure against.
  if (_progressBar) _progressBar->SetFillAmount(GetProgress(_thresholds, _maxLineSize, OnlineTime(GetWorld())));
  DrawState(false);
}

}  // namespace cairn::ui
