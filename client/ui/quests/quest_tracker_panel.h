#pragma once
// The quest tracker on the HUD: a foldable panel with a fixed set of entries (quest_tracker_
// quest.h), a "!" badge while a tracked quest is unseen, an element counting the tracked quests
// that found no entry ("+2 more quests") and a title button that opens the quest window.
//
// It keeps its own pool of tracked quests: Daily and Diary quests only once completed and from
// the level QuestIndicationLockLvl on (a Diary quest also only while the diary has a reward and
// unseen changes for it), Task quests only from the quest trader, Weekly quests never, the rest
// while taken and not rewarded. The pool is ordered completed first, then the quest trader's,
// then the latest progress, then the most progress; of the completed quests only the first gets
// an entry. Quests are handed to entries once per frame at its end, and not while an entry
// animates: then they wait for that entry's chain to end, so new quests slide in one by one.
//
//   AddQuestTracker(hudRoot);   // fills the HUD's QuestTracker place
//
// The panel changes no logic state itself; its entries mark quests seen.

#include <memory>
#include <vector>

#include "client/ui/pop_up.h"
#include "engine/async/task.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {
class QuestConfig;
struct DiaryStateUpdateEvent;
struct LevelUpEvent;
struct OnRenewQuestEvent;
struct ParameterQuestUpdatedEvent;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CounterUnit;
class QuestInfo;
class QuestTrackerQuest;

class QuestTrackerHiddenQuestsElement final : public engine::Behaviour {
 public:
  QuestTrackerHiddenQuestsElement() = default;
  QuestTrackerHiddenQuestsElement(const QuestTrackerHiddenQuestsElement& original);

  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Button> _btn;

  // Shown only for a count above 0: "+{count} " and the localised counter text.
  void Setup(int hiddenQuests, const QuestConfig* questToOpen);
  const QuestConfig* QuestToOpen() const { return _questToOpen; }
  bool ShowQuestOnClick() const;
  void SetShowQuestOnClick(bool show);

 protected:
  void Awake() override;

 private:
  const QuestConfig* _questToOpen = nullptr;
};

// Completed first, the quest trader's next, then the latest progress, then the most progress.
struct ActiveQuestComparer {
  bool operator()(const std::shared_ptr<QuestInfo>& x, const std::shared_ptr<QuestInfo>& y) const;
};

class QuestTrackerPanel final : public HiddenPanel {
 public:
  QuestTrackerPanel() = default;
  QuestTrackerPanel(const QuestTrackerPanel& original);

  engine::Ref<engine::Button> _titleButton;
  engine::Ref<CounterUnit> _counterUnit;
  engine::Ref<QuestTrackerHiddenQuestsElement> _hiddenQuestsElement;
  std::vector<engine::Ref<QuestTrackerQuest>> _questElements;
  bool _canOpenQuestUi = true;

  void FullRefresh();
  void SetCanOpenQuestUi(bool value);
  const std::vector<std::shared_ptr<QuestInfo>>& ActiveQuests() const { return _activeQuests; }

  void OnRenewQuest(const OnRenewQuestEvent& e);
  void OnParameterQuestUpdated(const ParameterQuestUpdatedEvent& e);
  void OnDiaryStateUpdated(const DiaryStateUpdateEvent& e);
  void OnLevelUpEvent(const LevelUpEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CheckOnActivePool(const QuestConfig& quest);
  bool ValidateQuestForActive(const QuestConfig& quest) const;
  bool IsCorrectLevel(const QuestConfig& quest) const;
  bool CanBeShown(const QuestConfig& quest) const;
  void RefreshActiveQuestPool();
  void RefreshQuests();
  void ScheduleCheckNeedRefresh();
  async::Task<void> CheckNeedRefresh(async::CancellationToken stop);
  void UpdateQuestElements();
  std::vector<std::shared_ptr<QuestInfo>> FormQuestsToShow();
  void RefreshQuestElements(const std::vector<std::shared_ptr<QuestInfo>>& questsToShow);
  void WaitFor(QuestTrackerQuest& entry);
  void OnElementReset();
  void Follow(bool subscribe);
  const std::vector<const QuestConfig*>& AllQuestConfigs();

  std::vector<const QuestConfig*> _allQuestConfigs;
  std::vector<std::shared_ptr<QuestInfo>> _activeQuests;
  std::shared_ptr<QuestInfo> _firstHiddenQuest;
  bool _needRefresh = false;
  // Per entry: the subscription to its chain's end, and to its reset.
  std::vector<engine::Signal<>::Connection> waits_;
  std::vector<engine::Signal<>::Connection> resets_;
  Lifetime lifetime_;
};

// The tracker with three entries and its row template, under the HUD's QuestTracker place.
QuestTrackerPanel& AddQuestTracker(engine::GameObject& hudRoot);

}  // namespace cairn::ui
