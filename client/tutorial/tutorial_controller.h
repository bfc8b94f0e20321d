#pragma once
// What the item screens and the player's character tell the tutorial: the item the player
// selected (none when a selection was cleared), and that the player moved or attacked (the
// running tutorial's step passes). The tutorial installs its controller; without one the calls
// do nothing.
//
//   TutorialController::Set(world, controller);
//   TutorialController::CheckSelectedItem(world, item);
//   TutorialController::PlayerAttacked(world);

#include <memory>

namespace cairn {
class GameItemDef;
namespace engine {
class World;
}
}  // namespace cairn

namespace cairn::ui {

class ITutorialController {
 public:
  virtual ~ITutorialController() = default;
  virtual void CheckSelectedItem(const GameItemDef* item) = 0;
  virtual void PlayerMoved() = 0;
  virtual void PlayerAttacked() = 0;
};

struct TutorialController {
  static void Set(engine::World& world, std::shared_ptr<ITutorialController> controller);
  static ITutorialController* Get(engine::World& world);
  static void CheckSelectedItem(engine::World& world, const GameItemDef* item);
  static void PlayerMoved(engine::World& world);
  static void PlayerAttacked(engine::World& world);
};

}  // namespace cairn::ui
