#pragma once
// What the item screens and the player's character tell the tutorial: the item the player
// selected (none when a selection was cleared), and that the player moved or attacked (the
// running tutorial's step passes). The tutorial installs its controller; without one the calls
// do nothing.
//
//   TutorialController::Set(world, controller);
//   TutorialController::CheckSelectedItem(world, item);
//   TutorialController::PlayerAttacked(world);

#include <cstdint>
#include <memory>
#include <string>

namespace cairn {
class GameItemDef;
enum class CompleteConditions : int32_t;
namespace engine {
class RectTransform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class ITutorialController {
 public:
  virtual ~ITutorialController() = default;
  virtual void CheckSelectedItem(const GameItemDef* item) = 0;
  virtual void PlayerMoved() = 0;
  virtual void PlayerAttacked() = 0;
  // The tutorial weapon an enemy's loot gives once: whether the tutorial runs, whether a step
  // that completes on a searched storage is queued, whether the weapon was spawned, and its id.
  // A controller without that step keeps these answers.
  virtual bool IsWorking() const { return false; }
  virtual bool IsStorageSearchedStepQueued() const { return false; }
  virtual bool IsWeaponSpawned() const { return true; }
  virtual void SetWeaponSpawned() {}
  virtual std::string WeaponId() const { return {}; }
  // The step of that type: whether it is executing now, and starting it over.
  virtual bool IsStepExecuting(int stepType) const {
    (void)stepType;
    return false;
  }
  virtual void RestartNeededTutorial(int stepType) { (void)stepType; }
  // The travel steps: the quest whose trip goes to its location, and the quest of the way home.
  struct TravelSteps {
    std::string TravelLocationQuestId;
    std::string TravelLocationId;
    std::string TravelHomeQuestId;
    std::string HomeLocationId;
  };
  virtual TravelSteps TravelStepIds() const { return {}; }
  // The tutorial's hand points at the rectangle until the step of the condition completes.
  virtual void UpdateHandTransformOnTutorial(engine::RectTransform&, CompleteConditions) {}
  // The step completed by the condition: whether it is completed, and whether its start
  // conditions hold. A controller without such a step has it completed.
  virtual bool IsConditionStepCompleted(CompleteConditions) const { return true; }
  virtual bool AreStartConditionsMet(CompleteConditions) const { return false; }
};

struct TutorialController {
  static void Set(engine::World& world, std::shared_ptr<ITutorialController> controller);
  static ITutorialController* Get(engine::World& world);
  static void CheckSelectedItem(engine::World& world, const GameItemDef* item);
  static void PlayerMoved(engine::World& world);
  static void PlayerAttacked(engine::World& world);
  // False without a controller.
  static bool IsWorking(engine::World& world);
  static void RestartStepIfExecuting(engine::World& world, CompleteConditions condition);
  // True, with the weapon's id, when an enemy's loot opened now is to get the tutorial weapon;
  // the weapon then counts as spawned. False without a controller.
  static bool TakeStorageWeapon(engine::World& world, std::string& weaponId);
};

}  // namespace cairn::ui
