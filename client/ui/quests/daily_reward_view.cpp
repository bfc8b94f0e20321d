#include "client/ui/quests/daily_reward_view.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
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
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_rewards_module_cmd.h"
#include "logic/progression/daily_rewards_module.h"

namespace cairn::ui {
namespace {

const DailyRewardsModule* DailyRewardsOf(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : MemberOf<DailyRewardsModuleCmd>(*cmd).operator->();
}

}  // namespace

// ---- a day ----

DailyRewardElement::DailyRewardElement(const DailyRewardElement& original)
    : engine::Behaviour(original),
      _activeStateBg(original._activeStateBg),
      _inActiveStateBg(original._inActiveStateBg),
      _selectedStateBg(original._selectedStateBg),
      _inActiveRewardSprite(original._inActiveRewardSprite),
      _rewardRootTransform(original._rewardRootTransform),
      _bg(original._bg),
      _dayNumberText(original._dayNumberText),
      _dayLine(original._dayLine),
      _rewardImage(original._rewardImage),
      _rarityImage(original._rarityImage),
      _rewardCount(original._rewardCount),
      _hintTouchHandler(original._hintTouchHandler) {}

void DailyRewardElement::Setup(int dayNumber, State state, Reward reward) {
  _rect = GetComponent<engine::RectTransform>();
  _reward = reward;
  if (_dayNumberText) _dayNumberText->SetText(std::to_string(dayNumber));
  if (engine::Image* rarity = _rarityImage.Get()) {
    rarity->SetEnabled(false);
    const IDefinitions* definitions = hud::Definitions(GetWorld());
    if (definitions != nullptr && reward.first != nullptr) GameItemExtensions::SetupRarity(*definitions, *reward.first, rarity);
  }
  if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(reward.first, true);
  SetState(state);
}

void DailyRewardElement::SetState(State state) {
  _state = state;
  switch (state) {
    case State::InActive:
      if (_bg) _bg->SetSprite(_inActiveStateBg);
      if (_rewardImage) _rewardImage->SetSprite(_inActiveRewardSprite);
      if (_rewardCount) _rewardCount->SetText("");
      if (_dayLine) _dayLine->SetEnabled(false);
      if (_rarityImage) _rarityImage->SetEnabled(false);
      if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(nullptr, true);
      return;
    case State::Active:
    case State::Selected:
      if (_bg) _bg->SetSprite(state == State::Active ? _activeStateBg : _selectedStateBg);
      if (_rewardImage) _rewardImage->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), _reward.first));
      if (_rewardCount) _rewardCount->SetText(std::to_string(_reward.second));
      if (_dayLine) _dayLine->SetEnabled(true);
      return;
  }
  throw std::out_of_range("state");
}

// ---- the introduction ----

FirstDailyRewardAction::FirstDailyRewardAction(DailyRewardView& view) : _view(&view) {}

void FirstDailyRewardAction::Play() {
  DailyRewardView& view = *_view;
  engine::World& world = view.GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  const DailyRewardView::FirstAnimationSettings& settings = view.FirstAnimSettings();
  const engine::Ref<DailyRewardView> viewRef(view);
  view.ChangeButtonsActivity(false);
  view.SetActiveSelection(false);

  engine::Sequence show = tweens.MakeSequence();
  show.AppendInterval(settings.InitialDelay);

  if (engine::RectTransform* frame = settings.FakeSelectionFrame.Get()) {
    const engine::RectTransform* parent = frame->ParentRect();
    const float parentWidth = parent != nullptr ? parent->Size().x : 0.0f;
    const float width = frame->Size().x;
    frame->SetAnchoredPosition({parentWidth - width / 2, frame->GetAnchoredPosition().y});
    frame->GetGameObject().SetActive(true);
    show.Append(tweens.AnchoredMoveX(*frame, width / 2, settings.FakeFrameMovingDuration).SetEase(engine::Ease::InSine));
  } else {
    show.AppendInterval(settings.FakeFrameMovingDuration);
  }

  engine::Ref<engine::ScrollRect> scrollRef;
  if (engine::ScrollRect* scroll = view.Scroll()) {
    scroll->SetHorizontalNormalizedPosition(1.0f);
    scrollRef = *scroll;
  }
  engine::Ref<engine::RectTransform> frameRef = settings.FakeSelectionFrame;
  show.Append(tweens
                  .Value<float>(1.0f, 0.0f, settings.MovingDuration,
                                [scrollRef](float at) {
                                  if (engine::ScrollRect* scroll = scrollRef.Get()) scroll->SetHorizontalNormalizedPosition(at);
                                })
                  .SetEase(settings.MovingCurve)
                  .OnComplete([viewRef, frameRef] {
                    if (DailyRewardView* live = viewRef.Get()) live->SetActiveSelection(true);
                    if (engine::RectTransform* frame = frameRef.Get()) frame->GetGameObject().SetActive(false);
                  }));
  show.AppendInterval(settings.BeforeReactivationDelay);

  DailyRewardElement* first = view.GetRewardElement(1);
  engine::Transform* root = first != nullptr ? first->RewardRootTransform() : nullptr;
  if (root != nullptr) {
    engine::RectTransform& glintRect = engine::ui::CreateElement(world, "Glint", root);
    engine::GameObject& glintObject = glintRect.GetGameObject();
    glintRect.SetAnchorMin({0, 0});
    glintRect.SetAnchorMax({1, 1});
    glintRect.SetSizeDelta({0, 0});
    glintRect.SetAnchoredPosition(settings.StartGlintPosition);
    auto& glint = glintObject.AddComponent<engine::Image>();
    glint.SetSprite(settings.GlintSprite);
    glint.SetRaycastTarget(false);
    glintObject.SetActive(false);
    const engine::Ref<engine::GameObject> glintRef(glintObject);
    show.AppendCallback([glintRef] {
      if (engine::GameObject* g = glintRef.Get()) g->SetActive(true);
    });
    show.Append(tweens.AnchoredMove(glintRect, settings.EndGlintPosition, settings.GlintDuration).OnComplete([glintRef, &world] {
      if (engine::GameObject* g = glintRef.Get()) world.Destroy(*g);
    }));
  }
  show.AppendCallback([viewRef] {
    if (DailyRewardView* live = viewRef.Get()) live->ChangeButtonsActivity(true);
  });
  show.SetId(&view.GetGameObject());
  engine::Canvas::ForceUpdateCanvases(world);
}

// ---- the window ----

DailyRewardView::DailyRewardView(const DailyRewardView& original)
    : UiWindow<DailyRewardView>(original),
      _dailyRewardElementPrototype(original._dailyRewardElementPrototype),
      _contentTransform(original._contentTransform),
      _getRewardButton(original._getRewardButton),
      _notEnoughTimeToRewardButton(original._notEnoughTimeToRewardButton),
      _closeButton(original._closeButton),
      _timeToNextRewardText(original._timeToNextRewardText),
      _scroll(original._scroll),
      _firstAnimSettings(original._firstAnimSettings) {}

void DailyRewardView::Awake() {
  if (const IDefinitions* definitions = hud::Definitions(GetWorld())) {
    for (const DailyReward* reward : definitions->GetAll<DailyReward>()) _rewardDefs[reward->Day] = reward;
  }
  hud::Follow<&DailyRewardView::OnDailyRewardGetted>(*this, true);
  SetupButtons();
  Redraw();
}

void DailyRewardView::OnDestroy() {
  hud::Follow<&DailyRewardView::OnDailyRewardGetted>(*this, false);
  engine::Tweens::Of(GetWorld()).Kill(&GetGameObject());
}

void DailyRewardView::Start() { UpdateScroll(); }

void DailyRewardView::SetupButtons() {
  if (engine::Button* take = _getRewardButton.Get()) {
    take->OnClick().RemoveAllListeners();
    take->OnClick().AddListener([this] { GetReward(); });
  }
  if (engine::Button* waiting = _notEnoughTimeToRewardButton.Get()) waiting->SetEnabled(false);
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().RemoveAllListeners();
    engine::World* world = &GetWorld();
    close->OnClick().AddListener([world] { UiWindowsManager::Instance(*world).Destroy<DailyRewardView>(); });
  }
}

bool DailyRewardView::CanGetReward() const {
  const DailyRewardsModule* rewards = DailyRewardsOf(GetWorld());
  return rewards != nullptr && rewards->CanGetReward();
}

DailyRewardElement::State DailyRewardView::GetElementState(int day) const {
  const DailyRewardsModule* rewards = DailyRewardsOf(GetWorld());
  const int next = rewards != nullptr ? rewards->GetNextRewardDay() : 1;
  if (day == next) return DailyRewardElement::State::Selected;
  return day > next ? DailyRewardElement::State::Active : DailyRewardElement::State::InActive;
}

void DailyRewardView::Redraw() {
  engine::World& world = GetWorld();
  _items.clear();
  if (engine::Transform* content = _contentTransform.Get()) {
    const std::vector<engine::Transform*> children = content->Children();
    for (engine::Transform* child : children) world.Destroy(child->GetGameObject());
  }
  const bool canGet = CanGetReward();
  const IDefinitions* definitions = hud::Definitions(world);
  if (_dailyRewardElementPrototype && _contentTransform && definitions != nullptr) {
    for (const auto& [day, reward] : _rewardDefs) {
      DailyRewardElement& cell = world.Instantiate(*_dailyRewardElementPrototype, _contentTransform.Get());
      cell.GetGameObject().SetActive(true);
      DailyRewardElement::Reward shown{nullptr, 0};
      for (const auto& entry : reward->Reward) {
        shown = {definitions->Get<GameItemDef>(std::string_view(entry.Key)), entry.Value};
        break;
      }
      cell.Setup(day, GetElementState(day), shown);
      _items[day] = cell;
    }
  }
  UpdateButtons(canGet);
  _lastCanGetState = canGet;
}

void DailyRewardView::UpdateButtons(bool canGet) {
  if (_getRewardButton) _getRewardButton->GetGameObject().SetActive(canGet);
  if (_notEnoughTimeToRewardButton) _notEnoughTimeToRewardButton->GetGameObject().SetActive(!canGet);
  if (_closeButton) _closeButton->GetGameObject().SetActive(!canGet);
}

void DailyRewardView::UpdateScroll() {
  engine::World& world = GetWorld();
  const DailyRewardsModule* rewards = DailyRewardsOf(world);
  if (rewards == nullptr) return;
  if (_lastCanGetState && rewards->IsFirstCircle() && rewards->GetLastRewardDay() == 0) {
    FirstDailyRewardAction(*this).Play();
    engine::Canvas::ForceUpdateCanvases(world);
    return;
  }
  const int next = rewards->GetNextRewardDay();
  _scrolling.Stop();
  _scrolling = StartRoutine([this, next](async::CancellationToken stop) { return ScrollToDay(next, stop); });
}

async::Task<void> DailyRewardView::ScrollToDay(int day, async::CancellationToken stop) {
  co_await WaitNextFrame(stop);
  DailyRewardElement* cell = GetRewardElement(day);
  engine::ScrollRect* scroll = _scroll.Get();
  if (cell != nullptr && scroll != nullptr && cell->RectTransform() != nullptr) {
    // The new cells take their places on the strip before the position is read from them.
    if (engine::RectTransform* content = scroll->Content()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    scroll->SetHorizontalNormalizedPosition(
        UIScrollExtensions::ScrollPos(*scroll, *cell->RectTransform(), UIScrollExtensions::Axis::Horizontal));
  }
  engine::Canvas::ForceUpdateCanvases(GetWorld());
}

void DailyRewardView::Update() {
  const bool canGet = CanGetReward();
  if (canGet != _lastCanGetState) {
    Redraw();
    UpdateScroll();
  }
  _lastCanGetState = canGet;
  const DailyRewardsModule* rewards = DailyRewardsOf(GetWorld());
  if (_timeToNextRewardText && rewards != nullptr) {
    // Past the next reward time the raw duration goes negative; the countdown stays at zero.
    const auto ms = std::chrono::duration<double, std::milli>(CountdownMs(rewards->GetTimeToRenew()));
    _timeToNextRewardText->SetText(TimeFormat::BeautifulFormat(GetWorld(), std::chrono::duration_cast<TimeSpan>(ms)));
  }
}

void DailyRewardView::GetReward() {
  if (Commands* cmd = hud::Facade(GetWorld())) MemberOf<DailyRewardsModuleCmd>(*cmd).ApplyRewardForCurrentDay();
}

void DailyRewardView::HandleBackButton() {
  if (_closeButton && _closeButton->GetGameObject().ActiveInHierarchy()) {
    UiWindowsManager::Instance(GetWorld()).Hide<DailyRewardView>();
  }
}

void DailyRewardView::OnDailyRewardGetted(const GetDailyRewardEvent&) {
  Redraw();
  UpdateScroll();
}

void DailyRewardView::ChangeButtonsActivity(bool isActive) {
  for (engine::Button* button : {_getRewardButton.Get(), _closeButton.Get()}) {
    if (button == nullptr) continue;
    button->SetInteractable(isActive);
    if (button->GetGameObject().ActiveInHierarchy()) {
      button->GetGameObject().SetActive(false);
      button->GetGameObject().SetActive(true);
    }
  }
}

void DailyRewardView::SetActiveSelection(bool isActive) {
  for (const auto& [day, ref] : _items) {
    DailyRewardElement* cell = ref.Get();
    if (cell == nullptr) continue;
    if (isActive) {
      cell->SetState(GetElementState(day));
    } else if (cell->CurrentState() == DailyRewardElement::State::Selected) {
      cell->SetState(DailyRewardElement::State::Active);
    }
  }
}

DailyRewardElement* DailyRewardView::GetRewardElement(int dayNum) const {
  auto it = _items.find(dayNum);
  return it == _items.end() ? nullptr : it->second.Get();
}

}  // namespace cairn::ui
