#pragma once
// A trigger box and kinematic boxes to move across it by hand, for the scene triggers' tests: a
// frame of FrameTime::kDefaultFixedDeltaTime runs one physics step.

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/test_island.h"

namespace cairn::testsupport {

inline constexpr engine::Vector3 kInsideTriggerBox{0, 1, 0};
inline constexpr engine::Vector3 kOutsideTriggerBox{10, 1, 0};

// A 4 x 2 x 4 trigger around kInsideTriggerBox.
inline engine::GameObject& TriggerBox(engine::World& world) {
  engine::GameObject& zone = engine::test::TestIsland::AddBox(world, "Zone", {0, 1, 0}, {4, 2, 4}, 0);
  zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  return zone;
}

// A unit box at kOutsideTriggerBox on a kinematic body, tagged when a tag is given.
inline engine::GameObject& KinematicMover(engine::World& world, const char* name, const char* tag = nullptr) {
  engine::GameObject& o = engine::test::TestIsland::AddBox(world, name, kOutsideTriggerBox, engine::Vector3::One(), 0);
  o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  if (tag != nullptr) o.SetTag(tag);
  return o;
}

}  // namespace cairn::testsupport
