#pragma once
// The daily quests' window: the active daily quests, one row per slot, above the marathon panel;
// a window of the quest family with its tab bar. Opening it marks every active daily quest seen
// (one command each); while it is open it issues the daily renewal when it is due. Logic events
// collapse into one redraw at the end of the frame.
//
//   UiWindowsManager::Instance(world).Show<DailyQuestUI>();
//
// A row shows its quest's first condition, as many marathon stars as the quest is worth, a
// complete button once the quest is done (the stars fly to the marathon counter, the row
// shrinks, then the quest completes) and a reset button (the row shrinks, then the quest is
// swapped for another). A redraw while a row shrinks stops the shrink, and with it the command.
// With fewer than three quests the advert block offers more for a watched rewarded advert.
// Registered under "UI/DailyQuestUI" by InstallDailyWindows (daily_templates.h).

#include <functional>
#include <string>
#include <vector>

#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {
class QuestConfig;
struct DailyQuestRemoveMarkEvent;
struct OnRenewQuestEvent;
struct ParameterQuestUpdatedEvent;
namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ToggleGroupQuest;

class DailyQuestElement final : public engine::Behaviour {
 public:
  DailyQuestElement() = default;
  DailyQuestElement(const DailyQuestElement& original);

  float AlphaToScaleSpeed = 1.25f;
  float TimeScaleUp = 0.25f;
  float TimeScaleDown = 0.25f;
  float StarsFlyTime = 0.5f;
  engine::Vector3 DownScale{0.5f, 0.5f, 0.5f};
  engine::Ref<engine::GameObject> _premiumVisual;
  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Image> _conditionIcon;
  engine::Ref<engine::Text> _conditionCounterText;
  engine::Ref<engine::Button> _resetQuestBtn;
  engine::Ref<engine::Text> _conditionDescriptionText;
  std::vector<engine::Ref<engine::GameObject>> _marathonPoints;
  engine::Ref<engine::Button> _howCompleteBtn;
  engine::Ref<engine::Button> _completeBtn;

  const cairn::QuestConfig* QuestConfig() const { return _quest; }
  // The quest's id; empty without one.
  std::string QuestId() const;
  void Redraw(const cairn::QuestConfig* quest, engine::RectTransform* starsMoveToTransform);
  void SetPremium(bool isPremium);
  void Complete();
  void Reset();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void DrawCondition(const cairn::QuestConfig& quest);
  void Shrink(std::function<void()> onEnd);
  const void* Tag() const { return &GetTransform(); }

  const cairn::QuestConfig* _quest = nullptr;
  std::vector<engine::Ref<engine::Image>> _images;
  std::vector<engine::Ref<engine::Text>> _texts;
  engine::Ref<engine::RectTransform> _starsMoveToTransform;
};

// The block that offers more daily quests for a watched rewarded advert.
class DailyQuestWatchAdsElement final : public engine::Behaviour {
 public:
  static constexpr const char* kSource = "DailyQuests";
  static constexpr const char* kPlacement = "DefaultPlacement";

  DailyQuestWatchAdsElement() = default;
  DailyQuestWatchAdsElement(const DailyQuestWatchAdsElement& original)
      : engine::Behaviour(original), _watchAdsButton(original._watchAdsButton) {}

  engine::Ref<engine::Button> _watchAdsButton;

  void ShowAds();
  void OnAdsResult(bool watched);

 protected:
  void Awake() override;
  void OnEnable() override;
};

// The time left until the daily quests and the marathon renew.
class MarathonResetTimerText final : public engine::Behaviour {
 public:
  MarathonResetTimerText() = default;
  MarathonResetTimerText(const MarathonResetTimerText& original)
      : engine::Behaviour(original), _marathonResetTimerText(original._marathonResetTimerText), _textKey(original._textKey) {}

  engine::Ref<engine::Text> _marathonResetTimerText;
  std::string _textKey = "daily_marathon_reset_key";

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  std::string _timerText;
};

class DailyQuestUI final : public UiWindow<DailyQuestUI> {
 public:
  DailyQuestUI() = default;
  DailyQuestUI(const DailyQuestUI& original);

  engine::Ref<engine::RectTransform> _star;
  engine::Ref<ToggleGroupQuest> _toggles;
  engine::Ref<DailyQuestElement> _elementTemplate;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<engine::GameObject> _rewardPanel;
  engine::Ref<engine::GameObject> _noQuestPanel;
  engine::Ref<engine::Image> _rewardPanelBg;
  std::shared_ptr<const engine::Sprite> _rewardPanelBgNoQuest;
  engine::Ref<MarathonResetTimerText> _marathonResetTimerText;
  engine::Ref<DailyQuestWatchAdsElement> _adsElement;
  engine::Ref<DailyQuestWatchAdsElement> _adsPremiumElement;

  void Redraw();
  const std::vector<engine::Ref<DailyQuestElement>>& Elements() const { return _elements; }
  // How many full redraws ran (the deferred one collapses a frame's events into one).
  int RedrawCount() const { return _redraws; }

  void OnRenewQuestEvent(const cairn::OnRenewQuestEvent& e);
  void ParameterQuestUpdatedEventHandler(const ParameterQuestUpdatedEvent& e);
  void StatsChangedEventHandler(const statistic_events::StatsChangedEvent& e);
  void OnMarkRemove(const DailyQuestRemoveMarkEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Follow(bool subscribe);
  void WaitAndRedraw();
  async::Task<void> RedrawAtFrameEnd(async::CancellationToken stop);
  void GenerateEmptyElements(std::size_t count);
  void MarkActiveQuestsAsSeen();

  std::vector<engine::Ref<DailyQuestElement>> _elements;
  std::vector<const cairn::QuestConfig*> _activeQuests;
  bool _lock = false;
  int _redraws = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
