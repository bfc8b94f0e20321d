// Costs of the engine's physics and navigation beside the libraries they stand on: a ray cast
// and an overlap box among 10 to 1,000 still colliders, against Bullet's own rayTest and
// contactTest on the same boxes; a path query round a wall; and a frame of an agent crowd.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "bench/engine_bench_world.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace cairn::engine {
namespace {

WorldSettings Quiet() { return bench::QuietWorldSettings(); }

void Box(World& world, Vector3 center, Vector3 size) {
  GameObject& o = world.CreateObject("Box");
  o.GetTransform().SetPosition(center);
  o.AddComponent<BoxCollider>().SetSize(size);
}

// Ground, a wall, and N small crates in rows: as boxes of a world, or handed to `box` (centre,
// size) one by one.
template <class AddBox>
void SceneBoxes(int crates, const AddBox& box) {
  box(Vector3{0, -0.5f, 0}, Vector3{60, 1, 60});
  box(Vector3{0, 1.5f, 5}, Vector3{20, 3, 1});
  for (int i = 0; i < crates; ++i) {
    box(Vector3{-25.0f + static_cast<float>(i % 50), 0.5f, -25.0f + static_cast<float>(i / 50)}, Vector3{0.5f, 0.5f, 0.5f});
  }
}
void Scene(World& world, int crates) {
  SceneBoxes(crates, [&](Vector3 center, Vector3 size) { Box(world, center, size); });
}

// The same boxes straight in a Bullet world: static objects without margin, as the engine
// makes them.
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit BulletScene(int crates) {
    SceneBoxes(crates, [&](Vector3 center, Vector3 size) {
      auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
      shape->setMargin(0);
      auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    });
  }
  ~BulletScene() {
    for (auto& object : objects) dynamics.removeCollisionObject(object.get());
  }
};

// The ray and the box every query below asks about.
constexpr Vector3 kRayOrigin{0, 1, -30};
constexpr float kRayLength = 100.0f;
constexpr Vector3 kProbeCenter{-20, 0.5f, -24.5f};
constexpr Vector3 kProbeHalf{1, 0.5f, 1};

void BM_RaycastAmongColliders(benchmark::State& state) {
  World world(Quiet());
  Scene(world, static_cast<int>(state.range(0)));
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.Raycast(kRayOrigin, Vector3::Forward(), kRayLength));
  }
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(10)->Arg(100)->Arg(1000);

void BM_BulletRayTest(benchmark::State& state) {
  BulletScene scene(static_cast<int>(state.range(0)));
  const btVector3 from(kRayOrigin.x, kRayOrigin.y, kRayOrigin.z);
  const btVector3 to = from + btVector3(0, 0, kRayLength);
  for (auto _ : state) {
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    scene.dynamics.rayTest(from, to, hit);
    benchmark::DoNotOptimize(hit.m_hitPointWorld);
  }
}
BENCHMARK(BM_BulletRayTest)->Arg(10)->Arg(100)->Arg(1000);

void BM_OverlapBoxAmongColliders(benchmark::State& state) {
  World world(Quiet());
  Scene(world, static_cast<int>(state.range(0)));
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  for (auto _ : state) {
    benchmark::DoNotOptimize(physics.OverlapBox(kProbeCenter, kProbeHalf));
  }
}
BENCHMARK(BM_OverlapBoxAmongColliders)->Arg(10)->Arg(100)->Arg(1000);

// What a caller of Bullet writes for the same question: a probe box, and the objects it
// touches gathered once each.
class TouchedObjects final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit TouchedObjects(const btCollisionObject& probe) : probe_(probe) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* other = a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
    if (std::find(Found.begin(), Found.end(), other) == Found.end()) Found.push_back(other);
    return 0;
  }
  std::vector<const btCollisionObject*> Found;

 private:
  const btCollisionObject& probe_;
};

void BM_BulletContactTest(benchmark::State& state) {
  BulletScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    btBoxShape box(btVector3(kProbeHalf.x, kProbeHalf.y, kProbeHalf.z));
    box.setMargin(0);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kProbeCenter.x, kProbeCenter.y, kProbeCenter.z)));
    TouchedObjects touched(probe);
    scene.dynamics.contactTest(&probe, touched);
    benchmark::DoNotOptimize(touched.Found.data());
  }
}
BENCHMARK(BM_BulletContactTest)->Arg(10)->Arg(100)->Arg(1000);

void BM_CalculatePathRoundAWall(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  nav.BuildNavMesh({}, CollectSources(world));
  NavMeshPath path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nav.CalculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path));
  }
}
BENCHMARK(BM_CalculatePathRoundAWall);

void BM_BuildNavMesh(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  const auto sources = CollectSources(world);
  for (auto _ : state) nav.BuildNavMesh({}, sources);
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

constexpr Vector3 kAgentsFrom{-20, 0, -20};
constexpr Vector3 kAgentsTo{20, 0, 20};
Vector3 AgentStart(int i) {
  return {-20.0f + static_cast<float>(i % 10) * 2.0f, 0, -20.0f + static_cast<float>(i / 10) * 2.0f};
}

// One navigation update of N agents walking across the ground.
void BM_AgentsFrame(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  nav.BuildNavMesh({}, CollectSources(world));
  const int agents = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> all;
  for (int i = 0; i < agents; ++i) {
    GameObject& o = world.CreateObject("Agent");
    o.GetTransform().SetPosition(AgentStart(i));
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.SetDestination(kAgentsTo);
    all.push_back(&agent);
  }
  int frame = 0;
  for (auto _ : state) {
    nav.Update(1.0f / 60.0f);
    if (++frame % 600 == 0) {
      for (NavMeshAgent* a : all) a->SetDestination(a->GetTransform().Position().x > 0 ? kAgentsFrom : kAgentsTo);
    }
  }
}
BENCHMARK(BM_AgentsFrame)->Arg(10)->Arg(50);

}  // namespace
}  // namespace cairn::engine
