#pragma once
// Adverts a test scripts: the advertisement service over a scripted behaviour, under the game's
// architecture manager, and the client's advert manager on top, every placement preloaded once
// and reported loaded (or not) at the test's word.

#include <memory>
#include <vector>

#include "tests/support/services/scripted_advert_behaviour.h"

namespace cairn::ads {
class AdPlacement;
}
namespace cairn::engine::test {
class LoopDriver;
}
namespace cairn::engine {
class World;
}

namespace cairn::testsupport {

class ScriptedAdverts {
 public:
  // Brings the services up and the client's manager over them; false when they did not start.
  bool Start(engine::World& world, engine::test::LoopDriver& driver);
  // Every placement seen so far reported loaded or not.
  void SetAllLoaded(bool loaded);

  std::shared_ptr<test::ScriptedAdvertBehaviour> behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
  std::vector<std::shared_ptr<ads::AdPlacement>> placements;
};

}  // namespace cairn::testsupport
