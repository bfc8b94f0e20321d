#pragma once
// Fifty NPCs moving on the character test island, for the frame benchmarks: five rows of ten
// south of the wall, each one's movement handler following a marker circling near it, so the
// handlers keep re-setting their destinations; those by the pen chase points inside it, on
// partial paths. Update moves the markers and updates the handlers; the world's navigation
// moves the agents.
//
//   testsupport::CharacterIsland isle(world);
//   bench::MovingNpcs npcs(world);
//   npcs.Update(dt);   // then the navigation's update or the world's frame

#include <cmath>
#include <memory>
#include <vector>

#include "client/ai/npc/movement_handler.h"
#include "client/ai/npc/npc_tracker.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/client/npc_doubles.h"

namespace cairn::bench {

class MovingNpcs {
 public:
  static constexpr int kCount = 50;

  explicit MovingNpcs(engine::World& world) : npcs_(kCount) {
    for (int i = 0; i < kCount; ++i) {
      Npc& npc = npcs_[static_cast<std::size_t>(i)];
      npc.Centre = engine::Vector3{-16.0f + static_cast<float>(i % 10) * 3.0f, 0.0f,
                                   -1.0f - static_cast<float>(i / 10) * 3.0f};
      npc.Phase = static_cast<float>(i) * 0.7f;
      auto& marker = world.CreateObject("Marker");
      marker.GetTransform().SetPosition(npc.Centre);
      npc.Marker = &marker.GetTransform();
      auto& object = world.CreateObject("Npc");
      object.GetTransform().SetPosition(npc.Centre + engine::Vector3{1.0f, 0.0f, 0.0f});
      auto& agent = object.AddComponent<engine::NavMeshAgent>();
      agent.SetStoppingDistance(0.3f);
      testsupport::TestNpcBody& body = object.AddComponent<testsupport::TestNpcBody>();
      body.MoveSpeed = body.BaseMoveSpeed = 3.0f;
      npc.Tracker = std::make_unique<NpcTracker>(body, timer_, nullptr, nullptr);
      npc.Movement = std::make_unique<MovementHandler>(object.GetTransform(), agent, *npc.Tracker);
      npc.Movement->Activate();
      npc.Movement->SetTarget(*npc.Marker);
      npc.Movement->EnableMove();
    }
  }

  MovingNpcs(const MovingNpcs&) = delete;
  MovingNpcs& operator=(const MovingNpcs&) = delete;

  void Update(float dt) {
    t_ += dt;
    for (Npc& npc : npcs_) {
      const float a = t_ * 0.8f + npc.Phase;
      npc.Marker->SetPosition(npc.Centre + engine::Vector3{std::sin(a) * 1.2f, 0.0f, std::cos(a) * 1.2f});
      npc.Movement->Update(dt);
    }
  }

  // The NPCs under way now.
  int Moving() const {
    int moving = 0;
    for (const Npc& npc : npcs_) moving += npc.Movement->Velocity().SqrMagnitude() > 0.01f ? 1 : 0;
    return moving;
  }

 private:
  struct Npc {
    engine::Vector3 Centre;
    float Phase = 0.0f;
    engine::Transform* Marker = nullptr;
    std::unique_ptr<NpcTracker> Tracker;
    std::unique_ptr<MovementHandler> Movement;
  };

  testsupport::TestAITimer timer_;
  std::vector<Npc> npcs_;
  float t_ = 0.0f;
};

}  // namespace cairn::bench
