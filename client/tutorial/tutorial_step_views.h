#pragma once
// The scene's views of tutorial steps. `Tutorial` is the base of every step view: it names its
// step (the settings' prefix followed by its number), registers with the controller while it is
// active and again whenever the player's character starts (TutorialsLaunchEvent), and skips the
// steps the scene tells it to when it starts or completes. `InteractiveTutorialStep` is a touch
// sensitive element that passes the steps it serves (or skips them when they are not running).
//
//   auto& view = object.AddComponent<UITutorial>();   // a kind of Tutorial
//   view._tutorialIndex = 3;                           // step "<prefix>3"
//
// Main thread only; the controller is reached as its single instance, when there is one.

#include <cstdint>
#include <string>
#include <vector>

#include "client/tutorial/tutorial_events.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class InGameEventManager;
struct TutorialsLaunchEvent;
}  // namespace cairn

namespace cairn::client {

class TutorialController;
class TutorialStepData;

class Tutorial : public engine::Behaviour, public ITutorialStep {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }

  int32_t _tutorialIndex = 0;
  std::string _skipOnStartingTutorial;
  std::string _skipOnCompletingTutorial;

  // The step's definition, looked up by id when not set by the scene.
  const TutorialItem* TutorialItemDef = nullptr;

  const std::string& Id() const override { return id_; }
  // The controller's record of this step; none without a controller or such a step.
  TutorialStepData* Data() const;
  bool IsVisualizing() const;

  void StartVisualize() override;
  void StopVisualize() override;
  void SkipOnTutorialStart() override { SkipTutorial(_skipOnStartingTutorial); }
  void SkipOnTutorialComplete() override { SkipTutorial(_skipOnCompletingTutorial); }
  void CompleteTutorial(CompletedType type) override;
  bool IsCompleteCondition(CompleteConditions condition) const override;

  virtual void TryLaunch(const TutorialsLaunchEvent& e);

 protected:
  Tutorial() = default;
  Tutorial(const Tutorial& original);

  void OnEnable() override { BecomeActive(); }
  void OnDisable() override { BecomeInactive(); }
  virtual void BecomeActive();
  virtual void BecomeInactive();
  virtual void InitOnStartVisualize() = 0;
  virtual void InitOnStopVisualize() = 0;

  void TryInit();
  void SkipTutorial(const std::string& id);
  CompleteConditions Condition() const;
  TutorialController* Controller() const;
  InGameEventManager* Events() const;

 private:
  void HearLaunches(bool on);
  void RefreshId();

  std::string id_;
  bool hearsLaunches_ = false;
  Lifetime lifetime_;  // last: the bus sees the view gone before its parts
};

class InteractiveTutorialStep final : public engine::Behaviour,
                                      public engine::PointerClickHandler,
                                      public engine::PointerDownHandler,
                                      public engine::DragHandler {
 public:
  enum class ActionType : int32_t { Click = 0, Down = 1, Drag = 2 };
  enum class ExecutionCondition : int32_t { Always = 0, TutorialWeaponSelected = 1, CharacterMoved = 2 };
  // The least movement of one drag event that counts, in screen units.
  static constexpr float kDragThreshold = 0.1f;

  std::vector<int32_t> _tutorialsIndex;
  ActionType _actionType = ActionType::Click;
  bool _skipOnClick = false;
  ExecutionCondition _executionCondition = ExecutionCondition::Always;

  void OnPointerClick(engine::PointerEventData& data) override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void ClickAction();
};

}  // namespace cairn::client
