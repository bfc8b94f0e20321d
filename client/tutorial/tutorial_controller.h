#pragma once
// What the item screens tell the tutorial: the item the player selected (none when a selection
// was cleared). The tutorial installs its controller; without one the calls do nothing.
//
//   TutorialController::Set(world, controller);
//   TutorialController::CheckSelectedItem(world, item);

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
};

struct TutorialController {
  static void Set(engine::World& world, std::shared_ptr<ITutorialController> controller);
  static ITutorialController* Get(engine::World& world);
  static void CheckSelectedItem(engine::World& world, const GameItemDef* item);
};

}  // namespace cairn::ui
