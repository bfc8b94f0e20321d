#pragma once
// A step that points the tutorial's hand at an element and watches the game for what completes
// it. An aiming step (its aiming type not None) shows only while the player aims at its target
// (an enemy, a searchable body, a saxaul tree, the caravan's first chest, the home chest, the
// broken motorbike) and tells the controller of each change (TutorialStartEvent /
// TutorialBreakEvent). Its watchers are subscribed only when the step was not stored as
// completed when the view became active.
//
//   auto& step = object.AddComponent<UITutorial>();
//   step._tutorialIndex = 4;
//   step._handTransform = &button;
//   step._aimingType = UITutorial::AimingType::Chest;

#include <cstdint>

#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/tutorial/tutorial_step_views.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/rect_transform.h"  // the hand's target is held by a handle, which needs the whole class

namespace cairn {
class AimingTarget;
struct ItemsTradeChangeEvent;
struct PlayerStorageChangedEvent;
struct QuestCompletedEvent;
struct SetCurrentEnemyAimingTarget;
struct SetCurrentUseAimingTarget;
struct StorageChangeEvent;
namespace engine {
class Image;
class RectTransform;
}  // namespace engine
}  // namespace cairn

namespace cairn::client {

class UITutorial final : public Tutorial {
 public:
  enum class AimingType : int32_t {
    None = 0,
    Attack = 1,
    SearchingTheEnemy = 2,
    Tree = 3,
    Chest = 4,
    MotorbikeFactory = 5,
    HomeChest = 6
  };
  static constexpr const char* kTreeKey = "tree_saxaul";

  UITutorial() = default;
  UITutorial(const UITutorial& original);

  AnimatedHandTutorialUI::PointerDirection _pointerDirection = AnimatedHandTutorialUI::PointerDirection::South;
  engine::Ref<engine::RectTransform> _handTransform;
  AimingType _aimingType = AimingType::None;
  engine::Ref<engine::Image> _glowing;

  bool IsAimingType() const { return _aimingType != AimingType::None; }
  bool IsJoystick() const { return IsCompleteCondition(CompleteConditions::JoystickMoved); }
  bool IsAimingView() const override { return IsAimingType(); }
  bool IsAiming() const override { return isAiming_; }
  bool IsSubscribed() const { return _isSubscribed; }

  void UpdateState() override;
  void UpdatePointerRectTransform(engine::RectTransform& rect);
  void SetHandTarget(engine::RectTransform& rect) override { UpdatePointerRectTransform(rect); }
  // Points the hand at the first inventory cell of the item among the grids below this object, a
  // frame later (the cells may be built in this one).
  void UpdateHandTransformToElementWithId(const std::string& itemId);

  // Watchers, while subscribed.
  void TrySearchWeaponStorage(const StorageChangeEvent& e);
  void InventoryStorageChangedEvent(const PlayerStorageChangedEvent& e);
  void TrySearchMotoResourceStorage(const StorageChangeEvent& e);
  void FactoryResourceAdded(const ItemsTradeChangeEvent& e);
  void FactoryStorageChangedEvent(const PlayerStorageChangedEvent& e);
  void EnemyAimingTargetChanged(const SetCurrentEnemyAimingTarget& e);
  void BodyAimingTargetChanged(const SetCurrentUseAimingTarget& e);
  void QuestCompleted(const QuestCompletedEvent& e);
  void UseEnemyAimingTargetChanged(const SetCurrentUseAimingTarget& e);
  void UseAimingTargetChanged(const SetCurrentUseAimingTarget& e);
  void ChestAimingTargeting(const SetCurrentUseAimingTarget& e);
  void MotorbikeAimingTargeting(const SetCurrentUseAimingTarget& e);

 protected:
  void BecomeActive() override;
  void BecomeInactive() override;
  void InitOnStartVisualize() override;
  void InitOnStopVisualize() override;

 private:
  void Subscribe(bool on);
  void CheckAllConditionsExecuting();
  bool IsRunning() const;
  void EnemyActionTutorial(AimingTarget* target);
  void TryStartAimingTutorial();
  void TryStopAimingTutorial();
  void TakeUpTheStandingUseAim();
  void CheckResourceInStorageAndCompleteTutorial(int32_t storage, const std::string& itemId);
  bool PlayerHolds(const std::string& itemId) const;
  void StartStepOfKind(CompleteConditions kind);
  // The tool's recipe cell in the craft window this step stands in, when it lists it.
  void PointAtToolRecipe(const TutorialController& controller);
  async::Task<void> PointAtCell(std::string itemId);

  bool isAiming_ = false;
  bool _isSubscribed = false;
  // The use aim last taken: the aim tells only its changes, and the player may stand aiming at the
  // target already when the step starts.
  engine::Ref<engine::Component> lastUseAim_;
};

}  // namespace cairn::client
