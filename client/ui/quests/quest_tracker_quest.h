#pragma once
// One entry of the HUD's quest tracker: a quest's condition rows and one of four looks (just set
// up, opened, completed in green, hidden to the right by its own width). The panel hands it a
// quest and asks it to re-read the quest's flags; the entry turns the flags and its state into a
// command, the command into a transition, and plays it. When a transition ends the entry
// re-evaluates at once, so one refresh can run a chain (a new quest: out of view at once, then
// sliding in with the blue new look, then settled and marked seen). At a chain's end it raises
// TransitionsSequenceEnd (its listeners then dropped); once it has let its quest go it raises
// OnReset.
//
//   entry.Setup(info);     // waits for a running transition; then ForceSetup
//   entry.NewDraw();
//   entry.UpdateQuest();  // each refresh of the panel
//
// A state and command with no transition logs "Unknown command {0} for state {1}" and changes
// nothing (a completed quest waiting for its reward does so on every refresh).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "engine/tween/tween.h"

namespace cairn {
class Commands;
class QuestConditionsConfig;
class QuestConfig;
namespace statistic_events {
struct StatsChangedEvent;
}  // namespace statistic_events
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class QuestTrackerConditionElement;

// One quest of the tracker's pool: its definition, when it last made progress in the tracker's
// view (the frame's time, so quests updated in one frame tie and fall to their progress), the
// sum of its conditions' counts over the sum of their targets (not clamped), and its completed
// flag at the last update.
class QuestInfo {
 public:
  QuestInfo(const QuestConfig& config, engine::World& world);
  void UpdateInfo();

  const QuestConfig* Config = nullptr;
  double LastUpdateTime = 0.0;
  float Progress = 0.0f;
  bool IsCompleted = false;

 private:
  engine::World* world_;
  std::map<int, int> lastConditionsProgress;
  std::map<int, int> conditionsProgressBuffer;
  bool hasProgress_ = false;
};

struct QuestElements {
  engine::Ref<engine::RectTransform> _rect;
  engine::Ref<engine::Image> _greenBG;
  engine::Ref<engine::Image> _blueBG;
  engine::Ref<engine::GameObject> _completedElements;
  engine::Ref<engine::GameObject> _newElements;
  std::vector<engine::Ref<QuestTrackerConditionElement>> ConditionElements;

  static void ChangeAlpha(float alpha, engine::Image* image);
  float X() const;
  void SetX(float x) const;
  float Width() const;
};

class QuestTrackerQuest final : public engine::Behaviour {
 public:
  enum class State : int32_t { None = 0, Completed = 1, Hidden = 2, Opened = 3 };
  enum class Command : int32_t { None = 0, Open = 1, Complete = 2, Hide = 3, Renew = 4 };

  class StateTransition {
   public:
    explicit StateTransition(QuestElements& quest) : _quest(&quest) {}
    virtual ~StateTransition() = default;
    virtual State NextState() const = 0;
    virtual bool IsInProcess() const { return _isInProcess; }
    virtual void Stop();
    virtual void ProcessTransition() = 0;
    virtual void OnFinish();
    void Process(std::function<void(State)> onFinish);
    void AddFinishListener(std::function<void(State)> listener) { finish_.push_back(std::move(listener)); }
    void MarkInProcess() { _isInProcess = true; }

   protected:
    QuestElements* _quest;
    bool _isInProcess = false;

   private:
    std::vector<std::function<void(State)>> finish_;
  };

  QuestTrackerQuest() = default;
  QuestTrackerQuest(const QuestTrackerQuest& original);
  ~QuestTrackerQuest() override;

  QuestElements _elements;
  engine::Ref<engine::Button> _btn;
  engine::Ref<QuestTrackerConditionElement> _condElementPrefab;
  float _hideNewBGDuration = 0.5f;
  float _showCompletedBGDuration = 0.5f;
  float _showNewDuration = 0.4f;
  float _hideCompletedDuration = 0.4f;
  float _beforeHidingDelayDuration = 1.0f;
  bool _showQuestOnClick = true;

  bool IsAvailable() const { return _isAvailable; }
  const std::shared_ptr<QuestInfo>& GetQuestInfo() const { return _questInfo; }
  State CurrentState() const { return _currentState; }
  bool TransitionInProcess() const { return _currentTransition != nullptr && _currentTransition->IsInProcess(); }
  bool TransitionSequenceIsActive() const { return _currentTransition != nullptr; }
  engine::Signal<>& OnReset() { return onReset_; }
  engine::Signal<>& TransitionsSequenceEnd() { return transitionsSequenceEnd_; }

  void Setup(std::shared_ptr<QuestInfo> questConfig);
  void ForceSetup(std::shared_ptr<QuestInfo> questConfig);
  void NewDraw();
  void UpdateQuest();
  void UpdateQuestStatus();
  void SetShowQuestOnClick(bool show) { _showQuestOnClick = show; }

  void OnStatsChanged(const statistic_events::StatsChangedEvent& e);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Click();
  void ProcessState();
  void CheckIsSeen();
  Command ChooseCommand();
  StateTransition* GetNextTransition(Command cmd);
  void MoveToNextState(State next);
  void ResetState();
  void CheckSetup();
  void InitConditions();
  void ShowConditions();
  int GetProgress(int id) const;
  bool HasQuest() const { return _questInfo != nullptr; }
  Commands* Facade() const;

  bool _isAvailable = true;
  std::shared_ptr<QuestInfo> _questInfo;
  std::vector<const QuestConditionsConfig*> _conditions;
  bool _isRewardTaken = false;
  bool _isQuestCompleted = false;
  bool _isSeen = false;
  std::shared_ptr<QuestInfo> _nextConfig;
  bool _hasNext = false;
  State _currentState = State::None;
  StateTransition* _currentTransition = nullptr;
  std::unique_ptr<StateTransition> _completedTrans, _renewTrans, _completeTrans, _hidingTrans, _openedTransition,
      _hiddenTransition;
  engine::Signal<> onReset_;
  engine::Signal<> transitionsSequenceEnd_;
  engine::Signal<>::Connection languageConnection_ = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
