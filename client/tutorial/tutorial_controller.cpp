/*
 * Keeps one tutorial controller in each world's statics and forwards calls from game code to it.
 * The controller is looked up afresh on each call, so Set may replace or clear it between calls.
 */
#include "client/tutorial/tutorial_controller.h"

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::ui {
namespace {
struct TutorialControllerSlot {
  std::shared_ptr<ITutorialController> Controller;
};
}  // namespace

void TutorialController::Set(engine::World& world, std::shared_ptr<ITutorialController> controller) {
  world.Statics().Get<TutorialControllerSlot>().Controller = std::move(controller);
}

ITutorialController* TutorialController::Get(engine::World& world) {
  return world.Statics().Get<TutorialControllerSlot>().Controller.get();
}

void TutorialController::CheckSelectedItem(engine::World& world, const GameItemDef* item) {
  if (ITutorialController* controller = Get(world)) controller->CheckSelectedItem(item);
}

void TutorialController::PlayerMoved(engine::World& world) {
  if (ITutorialController* controller = Get(world)) controller->PlayerMoved();
}

void TutorialController::PlayerAttacked(engine::World& world) {
  if (ITutorialController* controller = Get(world)) controller->PlayerAttacked();
}

bool TutorialController::IsWorking(engine::World& world) {
  ITutorialController* controller = Get(world);
  return controller != nullptr && controller->IsWorking();
}

void TutorialController::RestartStepIfExecuting(engine::World& world, CompleteConditions condition) {
  ITutorialController* controller = Get(world);
  // The interface takes the condition as a plain int, so both calls below get the same converted
  // value.
  const int step = static_cast<int>(condition);
  if (controller != nullptr && controller->IsStepExecuting(step)) controller->RestartNeededTutorial(step);
}

bool TutorialController::TakeStorageWeapon(engine::World& world, std::string& weaponId) {
  ITutorialController* controller = Get(world);
  // On false weaponId is left as it was. A controller that keeps the interface's default answers
  // is refused at the first of its tests, IsWorking.
  if (controller == nullptr || !controller->IsWorking() || !controller->IsStorageSearchedStepQueued() ||
      controller->IsWeaponSpawned()) {
    return false;
  }
  // Marked as part of the same call that hands out the id, so a controller that stores the mark
  // refuses the next loot at IsWeaponSpawned.
  controller->SetWeaponSpawned();
  weaponId = controller->WeaponId();
  return true;
}

}  // namespace cairn::ui
