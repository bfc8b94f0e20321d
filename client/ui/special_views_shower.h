#pragma once
// Whether the windows shown at the start of a game (the start sequence's special views) are on
// screen now: other prompts wait while they are. The world's; until the start sequence is
// written it is a stand-in whose flag the owner (a test, the main job) sets.

#include <memory>

namespace cairn {

namespace engine {
class World;
}  // namespace engine

class SpecialViewsShower {
 public:
  virtual ~SpecialViewsShower() = default;

  static SpecialViewsShower& Of(engine::World& world);
  static void Set(engine::World& world, std::shared_ptr<SpecialViewsShower> shower);

  virtual bool IsShowProcess() const { return ShowProcess; }

  bool ShowProcess = false;
};

}  // namespace cairn
