#pragma once
// The advertisement service over a scripted behaviour, under the game's architecture manager,
// with the client's advert manager on top, for UI tests whose player watches adverts. Nothing is
// loaded until LoadAll reports every placement loaded.
//
//   testsupport::ScriptedAdverts adverts;
//   ASSERT_TRUE(adverts.Start(world, engine.driver));
//   adverts.LoadAll(engine.driver);
//   adverts.behaviour->Answer("SpeedUp", ads::AdsResult::Finished, 0.2);

#include <memory>
#include <vector>

#include "tests/support/services/scripted_advert_behaviour.h"

namespace cairn {
namespace ads {
class AdPlacement;
}
namespace engine {
class World;
namespace test {
class LoopDriver;
}
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

struct ScriptedAdverts {
  // False when the services did not initialise within 30 frames.
  bool Start(engine::World& world, engine::test::LoopDriver& driver);
  void LoadAll(engine::World& world, engine::test::LoopDriver& driver);

  std::shared_ptr<test::ScriptedAdvertBehaviour> behaviour = std::make_shared<test::ScriptedAdvertBehaviour>();
  std::vector<std::shared_ptr<ads::AdPlacement>> placements;
};

}  // namespace cairn::testsupport
