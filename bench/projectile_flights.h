#pragma once
// Twenty enemy projectiles kept in flight, for the frame benchmarks: eight bombs thrown at a
// target 30 units along z from an origin, six straight shots and six area throws over 20 units
// along z. TopUp relaunches whatever has landed through the event bridge, as the game's
// throwers do, so the pool reaches its most in flight and then only reuses.
//
//   bench::ProjectileFlights flights(ProjectileController::Instance(world), game.Root().GameEvents(), world);
//   flights.TopUp();   // before every frame

#include <cstdint>
#include <memory>

#include "client/ai/projectiles/projectile.h"
#include "client/ai/projectiles/projectile_controller.h"
#include "client/events/in_game_event_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::bench {

class CountingProcessor final : public IProjectileProcessor {
 public:
  void TryProcess(engine::Vector3) override { ++Landings; }
  float Range() const override { return 1.0f; }
  std::int64_t Landings = 0;
};

class ProjectileFlights {
 public:
  static constexpr int kBombs = 8;
  static constexpr int kShots = 6;
  static constexpr int kThrows = 6;

  ProjectileFlights(ProjectileController& controller, InGameEventManager& events, engine::World& world,
                    engine::Vector3 origin = {})
      : _controller(&controller),
        _events(&events),
        _origin(origin),
        _target(&world.CreateObject("FlightTarget").GetTransform()) {
    _target->SetPosition(origin + engine::Vector3{0.0f, 0.0f, 30.0f});
  }

  // Tops the flights up to twenty: a free projectile of a type is relaunched as its type.
  void TopUp() {
    int flying[3] = {0, 0, 0};
    for (const auto& pooled : _controller->Pool()) {
      const IProjectile* p = pooled.Get();
      if (p == nullptr || !p->ProjectileTransform().GetGameObject().ActiveSelf()) continue;
      ++flying[p->ProjectileType() == ProjectileType::BomberBomb ? 0 : p->ProjectileType() == ProjectileType::Arrow ? 1 : 2];
    }
    for (int i = flying[0]; i < kBombs; ++i) ThrowBomb(i);
    for (int i = flying[1]; i < kShots; ++i) Run(ProjectileType::Arrow, i);
    for (int i = flying[2]; i < kThrows; ++i) Run(ProjectileType::Remains, i);
  }

  std::int64_t SpawnRequests = 0;
  std::int64_t RunRequests = 0;
  std::shared_ptr<CountingProcessor> Processor = std::make_shared<CountingProcessor>();

 private:
  void ThrowBomb(int i) {
    auto e = std::make_shared<SpawnProjectileEvent>();
    e->Type = ProjectileType::BomberBomb;
    e->SpawnPosition = _origin + engine::Vector3{static_cast<float>(i), 0.0f, 0.0f};
    e->Target = _target;
    e->Attack.Range = 1.0f;
    _events->PushEvent(*e);
    ++SpawnRequests;
  }
  void Run(ProjectileType type, int i) {
    const engine::Vector3 from = _origin + engine::Vector3{static_cast<float>(i), 0.0f, 0.0f};
    _events->PushEvent(
        RunProjectileEvent{type, 12.0f, from, from + engine::Vector3{0.0f, 0.0f, 20.0f}, Processor, std::nullopt});
    ++RunRequests;
  }

  ProjectileController* _controller;
  InGameEventManager* _events;
  engine::Vector3 _origin;
  engine::Transform* _target;
};

}  // namespace cairn::bench
