#include "client/ui/quests/daily_quest_ui.h"

#include <string>

#include "client/ads/advertisement_manager.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/windows/toggle_group_quest.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/items/item_interfaces.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"

namespace cairn::ui {
namespace {

DailyQuestsModuleCmd* DailyQuestsOf(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<DailyQuestsModuleCmd>(*cmd);
}

QuestModuleCmd* QuestsOf(engine::World& world) {
  Commands* cmd = hud::Facade(world);
  return cmd == nullptr ? nullptr : &MemberOf<QuestModuleCmd>(*cmd);
}

std::shared_ptr<const engine::Sprite> DailyConditionIcon(engine::World& world, const QuestConditionsConfig& condition,
                                                     const std::string& itemId) {
  if (!condition.OverrideConditionIcon.empty()) return GameItemExtensions::TryLoadIcon(world, condition.OverrideConditionIcon);
  const IDefinitions* definitions = hud::Definitions(world);
  const IWithIdItemDefinition* found = nullptr;
  if (definitions == nullptr || itemId.empty() || !definitions->TryGetValue(itemId, found)) return nullptr;
  if (const auto* item = dynamic_cast<const GameItemDef*>(found)) return GameItemExtensions::LoadIcon(world, item);
  if (const auto* withIcon = dynamic_cast<const IWithIconItem*>(found)) return GameItemExtensions::LoadIcon(world, *withIcon);
  return nullptr;
}

std::string DailyConditionDescription(engine::World& world, const QuestConditionsConfig& condition, const std::string& itemId) {
  GameLocalization& texts = GameLocalization::Of(world);
  if (!condition.ConditionInfo.empty()) return texts.Localize(condition.ConditionInfo);
  std::string action;
  texts.TryLocalize(std::string(EnumName(condition.ActionType).value_or("")) + "_action_key", action);
  const IDefinitions* definitions = hud::Definitions(world);
  const IWithIdItemDefinition* found = nullptr;
  std::string name;
  if (definitions != nullptr && !itemId.empty() && definitions->TryGetValue(itemId, found) &&
      texts.TryLocalize(itemId + "_key", name)) {
    return action + ":\n" + name;
  }
  return action;
}

}  // namespace

// ---- a quest row ----

DailyQuestElement::DailyQuestElement(const DailyQuestElement& original)
    : engine::Behaviour(original),
      AlphaToScaleSpeed(original.AlphaToScaleSpeed),
      TimeScaleUp(original.TimeScaleUp),
      TimeScaleDown(original.TimeScaleDown),
      StarsFlyTime(original.StarsFlyTime),
      DownScale(original.DownScale),
      _premiumVisual(original._premiumVisual),
      _bg(original._bg),
      _conditionIcon(original._conditionIcon),
      _conditionCounterText(original._conditionCounterText),
      _resetQuestBtn(original._resetQuestBtn),
      _conditionDescriptionText(original._conditionDescriptionText),
      _marathonPoints(original._marathonPoints),
      _howCompleteBtn(original._howCompleteBtn),
      _completeBtn(original._completeBtn) {}

std::string DailyQuestElement::QuestId() const { return _quest != nullptr ? _quest->Id : std::string(); }

void DailyQuestElement::Awake() {
  for (engine::Image* image : GetComponentsInChildren<engine::Image>(true)) _images.emplace_back(*image);
  for (engine::Text* text : GetComponentsInChildren<engine::Text>(true)) _texts.emplace_back(*text);
  // No how-to screen is offered: the button stays hidden.
  if (engine::Button* how = _howCompleteBtn.Get()) how->GetGameObject().SetActive(false);
  if (engine::Button* reset = _resetQuestBtn.Get()) reset->OnClick().AddListener([this] { Reset(); });
  if (engine::Button* complete = _completeBtn.Get()) {
    complete->GetGameObject().SetActive(false);
    complete->OnClick().AddListener([this] { Complete(); });
  }
}

void DailyQuestElement::Redraw(const cairn::QuestConfig* quest, engine::RectTransform* starsMoveToTransform) {
  _starsMoveToTransform = starsMoveToTransform;
  _quest = quest;
  GetGameObject().SetActive(quest != nullptr);
  if (quest == nullptr) return;
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  engine::Transform& own = GetTransform();
  tweens.Kill(Tag());
  if (own.LocalScale() != engine::Vector3{1, 1, 1}) {
    // A shrink's fades stop with it, so that the row grows back visible.
    for (const auto& image : _images) {
      if (!image) continue;
      tweens.Kill(image.Get());
      tweens.Fade(*image, 1.0f, TimeScaleUp / AlphaToScaleSpeed);
    }
    for (const auto& text : _texts) {
      if (!text) continue;
      tweens.Kill(text.Get());
      tweens.Fade(*text, 1.0f, TimeScaleUp / AlphaToScaleSpeed);
    }
    tweens.Scale(own, engine::Vector3{1, 1, 1}, TimeScaleUp);
  }
  if (_bg) _bg->SetOverrideSprite(nullptr);
  DrawCondition(*quest);
  for (std::size_t i = 0; i < _marathonPoints.size(); ++i) {
    if (engine::GameObject* star = _marathonPoints[i].Get()) star->SetActive(i < quest->MarathonProgressPoints);
  }
  QuestModuleCmd* quests = QuestsOf(GetWorld());
  if (_completeBtn && quests != nullptr) {
    _completeBtn->GetGameObject().SetActive((*quests)->GetQuestState(QuestParameterType::IsCompleted, quest->Id));
  }
}

void DailyQuestElement::DrawCondition(const cairn::QuestConfig& quest) {
  engine::World& world = GetWorld();
  QuestModuleCmd* quests = QuestsOf(world);
  DailyQuestsModuleCmd* daily = DailyQuestsOf(world);
  if (quests == nullptr || daily == nullptr) return;
  const auto& conditions = (*quests)->GetConditions(quest.Id);
  if (conditions.empty()) {
    world.Log().LogError("the daily quest " + quest.Id + " has no conditions");
    return;
  }
  const QuestConditionsConfig& condition = *conditions.front();
  const std::string itemId = condition.ItemIds.empty() ? std::string() : condition.ItemIds.front();
  if (_conditionIcon) _conditionIcon->SetSprite(DailyConditionIcon(world, condition, itemId));
  if (_conditionCounterText) {
    _conditionCounterText->SetText(std::to_string((*quests)->GetConditionProgressCount(quest, 0, condition)) + "/" +
                                   std::to_string(condition.Counter));
  }
  if (_resetQuestBtn) {
    if (auto* image = _resetQuestBtn->GetComponent<engine::Image>()) image->SetEnabled((*daily)->GetCurrentResetPoints() != 0);
  }
  if (_conditionDescriptionText) _conditionDescriptionText->SetText(DailyConditionDescription(world, condition, itemId));
}

void DailyQuestElement::SetPremium(bool isPremium) {
  if (_premiumVisual) _premiumVisual->SetActive(isPremium);
}

void DailyQuestElement::Shrink(std::function<void()> onEnd) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const float fade = TimeScaleDown / AlphaToScaleSpeed;
  for (const auto& text : _texts) {
    if (text) tweens.Fade(*text, 0.0f, fade);
  }
  for (const auto& image : _images) {
    if (image) tweens.Fade(*image, 0.0f, fade);
  }
  tweens.Scale(GetTransform(), DownScale, TimeScaleDown).OnComplete(std::move(onEnd));
}

void DailyQuestElement::Complete() {
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  if (engine::RectTransform* target = _starsMoveToTransform.Get()) {
    for (const auto& ref : _marathonPoints) {
      engine::GameObject* star = ref.Get();
      if (star == nullptr || !star->ActiveSelf()) continue;
      engine::GameObject& copy = world.Instantiate(*star, &target->GetTransform(), true);
      copy.GetTransform().SetPosition(star->GetTransform().Position());
      const engine::Ref<engine::GameObject> flying(copy);
      tweens.Move(copy.GetTransform(), target->GetTransform().Position(), StarsFlyTime).OnComplete([flying, &world] {
        if (engine::GameObject* arrived = flying.Get()) world.Destroy(*arrived);
      });
      star->SetActive(false);
    }
  }
  const engine::Ref<DailyQuestElement> self(*this);
  Shrink([self] {
    DailyQuestElement* row = self.Get();
    if (row == nullptr || row->_quest == nullptr) return;
    if (DailyQuestsModuleCmd* daily = DailyQuestsOf(row->GetWorld())) daily->CompleteQuest(row->_quest->Id);
  });
}

void DailyQuestElement::Reset() {
  DailyQuestsModuleCmd* daily = DailyQuestsOf(GetWorld());
  if (_quest == nullptr || daily == nullptr || !(*daily)->CanResetQuest(_quest->Id)) return;
  const std::string id = _quest->Id;
  _quest = nullptr;
  const engine::Ref<DailyQuestElement> self(*this);
  Shrink([self, id] {
    DailyQuestElement* row = self.Get();
    if (row == nullptr) return;
    if (DailyQuestsModuleCmd* live = DailyQuestsOf(row->GetWorld())) live->TryResetQuest(id);
  });
}

void DailyQuestElement::Update() {
  if (_resetQuestBtn) _resetQuestBtn->GetGameObject().SetActive(_quest != nullptr);
}

// ---- the advert block ----

void DailyQuestWatchAdsElement::Awake() {
  if (engine::Button* button = _watchAdsButton.Get()) button->OnClick().AddListener([this] { ShowAds(); });
}

void DailyQuestWatchAdsElement::OnEnable() {
  if (auto* rect = GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void DailyQuestWatchAdsElement::ShowAds() {
  const engine::Ref<DailyQuestWatchAdsElement> self(*this);
  client::AdvertisementManager::Instance(GetWorld()).ShowRewarded(
      [self](bool watched) {
        if (DailyQuestWatchAdsElement* block = self.Get()) block->OnAdsResult(watched);
      },
      kSource, kPlacement);
}

void DailyQuestWatchAdsElement::OnAdsResult(bool watched) {
  GetWorld().Log().Log("Callback here: " + std::string(watched ? "True" : "False"));
  if (!watched) return;
  if (DailyQuestsModuleCmd* daily = DailyQuestsOf(GetWorld())) daily->ClearAdsMark();
}

// ---- the reset timer ----

void MarathonResetTimerText::OnEnable() { _timerText = GameLocalization::Of(GetWorld()).Localize(_textKey) + ": "; }

void MarathonResetTimerText::Update() {
  DailyQuestsModuleCmd* daily = DailyQuestsOf(GetWorld());
  if (daily == nullptr || !_marathonResetTimerText) return;
  _marathonResetTimerText->SetText(_timerText + GameItemExtensions::GetTimerText(GetWorld(), (*daily)->GetMarathonRemainingTime(), false));
}

// ---- the window ----

DailyQuestUI::DailyQuestUI(const DailyQuestUI& original)
    : UiWindow<DailyQuestUI>(original),
      _star(original._star),
      _toggles(original._toggles),
      _elementTemplate(original._elementTemplate),
      _elementsRoot(original._elementsRoot),
      _rewardPanel(original._rewardPanel),
      _noQuestPanel(original._noQuestPanel),
      _rewardPanelBg(original._rewardPanelBg),
      _rewardPanelBgNoQuest(original._rewardPanelBgNoQuest),
      _marathonResetTimerText(original._marathonResetTimerText),
      _adsElement(original._adsElement),
      _adsPremiumElement(original._adsPremiumElement) {}

void DailyQuestUI::Follow(bool subscribe) {
  hud::Follow<&DailyQuestUI::OnRenewQuestEvent>(*this, subscribe);
  hud::Follow<&DailyQuestUI::ParameterQuestUpdatedEventHandler>(*this, subscribe);
  hud::Follow<&DailyQuestUI::StatsChangedEventHandler>(*this, subscribe);
  hud::Follow<&DailyQuestUI::OnMarkRemove>(*this, subscribe);
}

void DailyQuestUI::OnEnable() {
  Follow(true);
  Redraw();
}

void DailyQuestUI::OnDisable() {
  Follow(false);
  _lock = false;  // the deferred redraw ends with the window's routines
}

void DailyQuestUI::Redraw() {
  engine::World& world = GetWorld();
  DailyQuestsModuleCmd* daily = DailyQuestsOf(world);
  const IDefinitions* definitions = hud::Definitions(world);
  if (daily == nullptr || definitions == nullptr) return;
  ++_redraws;
  if (ToggleGroupQuest* bar = _toggles.Get()) bar->Setup();
  const DailyQuestsModule& module = *daily->operator->();
  _activeQuests = module.GetActiveQuests();
  const bool noQuest = module.IsMarathonActive() && _activeQuests.empty();
  if (_noQuestPanel) _noQuestPanel->SetActive(noQuest);
  if (_marathonResetTimerText) _marathonResetTimerText->GetGameObject().SetActive(!noQuest);
  if (_rewardPanelBg) _rewardPanelBg->SetOverrideSprite(noQuest ? _rewardPanelBgNoQuest : nullptr);
  GenerateEmptyElements(module.GetMaxQuestsCount());
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    DailyQuestElement* element = _elements[i].Get();
    if (element == nullptr) continue;
    if (i < _activeQuests.size()) {
      const std::string& id = _activeQuests[i]->Id;
      element->Redraw(definitions->Get<cairn::QuestConfig>(std::string_view(id)), _star.Get());
      element->SetPremium(module.IsPremiumQuest(id));
    } else {
      element->Redraw(nullptr, nullptr);
    }
  }
  const bool fewQuests = _activeQuests.size() < 3;
  if (DailyQuestWatchAdsElement* ads = _adsElement.Get()) {
    ads->GetGameObject().SetActive(fewQuests && module.CheckNeedToShowAdsBlock());
    ads->GetTransform().SetAsLastSibling();
  }
  if (DailyQuestWatchAdsElement* premium = _adsPremiumElement.Get()) {
    premium->GetGameObject().SetActive(fewQuests && module.CheckNeedToShowPremiumBlock());
    premium->GetTransform().SetAsLastSibling();
  }
  if (_rewardPanel) _rewardPanel->SetActive(module.IsMarathonActive());
  MarkActiveQuestsAsSeen();
}

void DailyQuestUI::GenerateEmptyElements(std::size_t count) {
  while (_elements.size() < count && _elementTemplate) {
    DailyQuestElement& made = GetWorld().Instantiate(*_elementTemplate, _elementsRoot.Get());
    made.GetTransform().SetLocalPosition({0, 0, 0});
    made.GetGameObject().SetActive(false);
    _elements.emplace_back(made);
  }
}

void DailyQuestUI::MarkActiveQuestsAsSeen() {
  QuestModuleCmd* quests = QuestsOf(GetWorld());
  if (quests == nullptr) return;
  for (const cairn::QuestConfig* quest : _activeQuests) {
    if (!(*quests)->GetQuestState(QuestParameterType::IsSeen, quest->Id)) {
      quests->SetQuestState(QuestParameterType::IsSeen, quest->Id, true);
    }
  }
}

void DailyQuestUI::WaitAndRedraw() {
  if (_lock) return;
  _lock = true;
  StartRoutine([this](async::CancellationToken stop) { return RedrawAtFrameEnd(stop); });
}

async::Task<void> DailyQuestUI::RedrawAtFrameEnd(async::CancellationToken stop) {
  co_await WaitEndOfFrame(stop);
  Redraw();
  _lock = false;
}

void DailyQuestUI::OnRenewQuestEvent(const cairn::OnRenewQuestEvent&) { WaitAndRedraw(); }
void DailyQuestUI::StatsChangedEventHandler(const statistic_events::StatsChangedEvent&) { WaitAndRedraw(); }
void DailyQuestUI::OnMarkRemove(const DailyQuestRemoveMarkEvent&) { WaitAndRedraw(); }

void DailyQuestUI::ParameterQuestUpdatedEventHandler(const ParameterQuestUpdatedEvent& e) {
  if (e.QuestParameterType != QuestParameterType::IsTaken && e.QuestType == QuestType::Daily) WaitAndRedraw();
}

void DailyQuestUI::Update() {
  DailyQuestsModuleCmd* daily = DailyQuestsOf(GetWorld());
  if (daily != nullptr && (*daily)->NeedRenew()) daily->Validate();
}

}  // namespace cairn::ui
