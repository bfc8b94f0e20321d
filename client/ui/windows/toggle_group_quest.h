#pragma once
// The tab bar of the quest family's windows (the quest list, daily quests, achievements, reward
// for time online, the diary): each of those windows carries one and calls Setup when it draws.
// A tab hides the window that holds the bar and opens the window of its kind; the close button
// hides the holder. The windows are reached by their keys (a missing one is logged and the tap
// ends); the quest list is opened on a type through IQuestTypeWindow.
//
//   bar.Setup();                                  // the weekly tab hidden, the daily one while
//                                                 // the marathon runs
//   QuestType first = bar.GetFirstToggleTypeWithCounter();   // Endless when no tab has a badge
//
// A tab is on when the holder is the window of its kind (the quest list on its own type).

#include <vector>

#include "engine/scene/component.h"
#include "logic/progression/quest_defs.h"

namespace cairn::engine {
class Button;
}  // namespace cairn::engine

namespace cairn::ui {

class IUiWindow;
class QuestGroupToggle;

// The quest list window as the tab bar and other windows open it.
class IQuestTypeWindow {
 public:
  virtual ~IQuestTypeWindow() = default;
  virtual QuestType ShownQuestType() const = 0;
  virtual void ShowWithQuestType(QuestType questType) = 0;
};

class ToggleGroupQuest final : public engine::Behaviour {
 public:
  ToggleGroupQuest() = default;
  ToggleGroupQuest(const ToggleGroupQuest& original) : engine::Behaviour(original), _closeButton(original._closeButton) {}

  engine::Ref<engine::Button> _closeButton;

  void Setup();
  QuestType GetFirstToggleTypeWithCounter();
  void SetAllTogglesInteractable(bool isInteractable);
  bool GetIsOn(QuestType type) const;
  void Toggle(QuestType type);
  // Throws std::logic_error (not implemented) for a holder outside the family, or none.
  void HideCurrent();
  // Throws std::logic_error (not implemented) for a type outside the six.
  void OpenView(QuestType type);
  const std::vector<engine::Ref<QuestGroupToggle>>& Toggles() const { return _toggles; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<QuestGroupToggle>> _toggles;
  engine::Ref<IUiWindow> _parentWindow;
};

}  // namespace cairn::ui
