#pragma once
// One tab of the quest windows' tab bar (toggle_group_quest.h): it stands for one quest type,
// reports its clicks with that type, shows whether it is selected (full opacity, its highlight,
// not pressable) and carries a badge while its type has something new: the diary a reward or
// unseen changes, the reward for time online a reward not taken (never on the selected tab),
// any other type a taken quest not yet seen.
//
//   tab.OnClick().Add([](QuestType type) { ... });
//   tab.SetIsOn(true);
//
// The reward for time online is measured by the online-time keeper
// (client/play/reward_for_online_time_manager.h), which keeps the time in RewardForOnlineTime in
// the world's statics and announces a reward falling due; the badge follows that announcement.

#include <cstdint>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "logic/progression/quest_defs.h"

namespace cairn {
struct DiaryStateUpdateEvent;
struct ParameterQuestUpdatedEvent;
struct RewardForOnlineUnlockedByTimeEvent;
struct TakeRewardForOnlineEvent;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;

// The in-game time online the reward-for-online badge is checked against, as the online-time
// keeper measures it.
struct RewardForOnlineTime {
  float InGameTime = 0.0f;
};

class QuestGroupToggle final : public engine::Behaviour {
 public:
  QuestGroupToggle() = default;
  QuestGroupToggle(const QuestGroupToggle& original);

  engine::Ref<CounterUnit> _counterUnit;
  cairn::QuestType _questType = cairn::QuestType::Endless;
  engine::Ref<engine::GameObject> _selectedHighLight;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  cairn::QuestType QuestType() const { return _questType; }
  engine::Signal<cairn::QuestType>& OnClick() { return onClick_; }
  bool IsOn() const { return _isOn; }

  void SetIsOn(bool isOn);
  void SetInteractable(bool interactable);
  // Checks the badge's condition afresh.
  bool IsCounterNeeded();
  // Only while the tab is active and enabled: the badge shown or hidden by a fresh check.
  void DrawCounter();

  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  void OnTakeRewardForOnline(const TakeRewardForOnlineEvent& e);
  void OnRewardForOnlineUnlockedByTime(const RewardForOnlineUnlockedByTimeEvent& e);
  void OnDiaryStateUpdate(const DiaryStateUpdateEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Initialize();
  bool CheckCounter();
  void Follow(bool subscribe);

  engine::Ref<engine::Button> _btn;
  bool _needCounter = false;
  bool _isOn = false;
  bool _initialized = false;
  engine::Signal<cairn::QuestType> onClick_;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
