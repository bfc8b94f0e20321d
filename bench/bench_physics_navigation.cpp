// Costs of the engine's physics and navigation beside the libraries they stand on: a ray cast
// and an overlap box among 10 to 1,000 still colliders, against Bullet's own rayTest and
// contactTest on the same boxes; a path query round a wall; and a frame of an agent crowd,
// beside Detour's own crowd update of as many agents, on the very mesh the engine builds (its
// tiles, as obstacles need) and on a single-tile mesh Recast builds from the same boxes with the
// same voxels and agent settings. The tiled mesh has more, smaller polygons than the single
// tile, and the crowd's own update costs more on it: the engine's frame is read against the
// crowd on its own mesh.

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/navigation/detour_scene.h"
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

// Pairs the engine's physics and navigation calls with direct Bullet and Detour calls, building
// each scene before the timed loop. SceneBoxes is the one source of geometry: it feeds the
// engine's world through Box, Bullet through BulletScene, and Recast's triangles through
// DetourCrowdScene. The ray, the probe box, the agents' starts and their targets are shared
// constants or helpers too. A change to a size, a target or the frame step on one side only would
// leave the paired timings measuring different work.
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
  // The ground's top face lies at y 0 and reaches 30 m each way. The wall stands on it, covering x
  // -10 to 10 and z 4.5 to 5.5.
  box(Vector3{0, -0.5f, 0}, Vector3{60, 1, 60});
  box(Vector3{0, 1.5f, 5}, Vector3{20, 3, 1});
  for (int i = 0; i < crates; ++i) {
    // Fifty crates fill a row along x before z advances, which relies on integer division: crate
    // 73 lands at x -2, z -24. Even 1,000 crates end at the row z -6, short of the wall.
    box(Vector3{-25.0f + static_cast<float>(i % 50), 0.5f, -25.0f + static_cast<float>(i / 50)}, Vector3{0.5f, 0.5f, 0.5f});
  }
}
void Scene(World& world, int crates) {
  SceneBoxes(crates, [&](Vector3 center, Vector3 size) { Box(world, center, size); });
}

// The same boxes straight in a Bullet world: static objects without margin, as the engine
// makes them.
struct BulletScene {
  // Declaration order matters: the dispatcher takes the configuration's address and the dynamics
  // world takes the addresses of all four before it. The shapes and objects come last and so are
  // destroyed first, which is why the destructor has to detach them.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit BulletScene(int crates) {
    SceneBoxes(crates, [&](Vector3 center, Vector3 size) {
      // Bullet's box takes half extents, while SceneBoxes hands out full sizes. The unique_ptr
      // keeps each shape at a fixed address while the vector grows, since the collision object
      // stores only a raw pointer to it.
      auto& shape = shapes.emplace_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
      shape->setMargin(0);
      auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // With this group and mask two static boxes never pair with each other, yet ray and contact
      // queries, which use the default group, still find them.
      dynamics.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    });
  }
  ~BulletScene() {
    // The dynamics world holds raw pointers, so each object must leave it before the vectors free
    // them.
    for (auto& object : objects) dynamics.removeCollisionObject(object.get());
  }
};

// The ray and the box every query below asks about.
constexpr Vector3 kRayOrigin{0, 1, -30};
constexpr float kRayLength = 100.0f;
// The probe covers x -21 to -19 and z -25.5 to -23.5. With 10 crates it meets three of them,
// numbers 4 to 6; from 100 crates on it meets six, as the second row at z -24 also falls inside.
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
  // Bullet wants an end point where the engine's call takes a direction and a length, so this ray
  // ends at z 70.
  const btVector3 to = from + btVector3(0, 0, kRayLength);
  for (auto _ : state) {
    // A fresh callback is needed for each cast: it keeps the closest hit fraction so far, and a
    // reused one would cut the next ray short at the old hit.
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
    // Bullet can report points for shapes that are merely near each other; a positive distance
    // means a gap, so only touching or overlapping pairs count.
    if (point.getDistance() > 0) return 0;
    // The probe may arrive as either of the two objects, so it is recognised by address and the
    // other one is kept.
    const btCollisionObject* other = a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
    // One pair can produce several contact points, and without this search a box would be listed
    // once per point.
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
    // The probe is never added to the world; contactTest needs only its shape and transform, so
    // nothing has to be removed after the query.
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
    // The straight line between these points crosses the wall at x 0, so a complete path has to
    // pass one of its ends, beyond x -10 or 10.
    benchmark::DoNotOptimize(nav.CalculatePath({0, 0, 0}, {0, 0, 10}, kAllAreas, path));
  }
}
BENCHMARK(BM_CalculatePathRoundAWall);

void BM_BuildNavMesh(benchmark::State& state) {
  World world(Quiet());
  Scene(world, 0);
  Navigation& nav = Navigation::Of(world);
  // Sources are collected once outside the loop, so the timing covers the build alone.
  const auto sources = CollectSources(world);
  for (auto _ : state) nav.BuildNavMesh({}, sources);
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

constexpr Vector3 kAgentsFrom{-20, 0, -20};
constexpr Vector3 kAgentsTo{20, 0, 20};
// Rows of twenty, 2 m apart, all before the wall.
Vector3 AgentStart(int i) {
  // The remainder picks the column and the quotient the row: agent 45 starts at x -10, z -16, and
  // agent 199, the last of the largest run, at x 18, z -2.
  return {-20.0f + static_cast<float>(i % 20) * 2.0f, 0, -20.0f + static_cast<float>(i / 20) * 2.0f};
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
    // Every 600 updates, ten simulated seconds, each agent is sent to the corner on the other side
    // of x 0. Without this a long run would end up timing agents that have arrived and stand
    // still.
    if (++frame % 600 == 0) {
      for (NavMeshAgent* a : all) a->SetDestination(a->GetTransform().Position().x > 0 ? kAgentsFrom : kAgentsTo);
    }
  }
}
BENCHMARK(BM_AgentsFrame)->Arg(10)->Arg(50)->Arg(200);

// Detour's crowd with the engine's agent settings (radius, height, speed, acceleration, steering
// flags) on the same scene's ground and wall: on one Recast mesh (a single tile, default crowd
// settings), or on the mesh the engine's navigation builds.
class DetourCrowdScene {
 public:
  // An empty tag whose only use is to select the constructor that takes the engine's mesh.
  struct EnginesMesh {};
  explicit DetourCrowdScene(EnginesMesh) {
    // The world serves only as a source of boxes and is gone when the constructor ends;
    // engineMesh_ keeps the built mesh alive for the query and the crowd.
    World world(Quiet());
    Scene(world, 0);
    engineMesh_ = detail::BuildMesh(NavMeshAgentType{}, {}, CollectSources(world));
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    // The query reports a dtStatus and the crowd a plain bool, hence the two kinds of test. The
    // limit of 256 agents leaves room for the largest run of 200.
    if (dtStatusFailed(query_->init(engineMesh_->Mesh.get(), 4096)) || !crowd_->init(256, kRadius, engineMesh_->Mesh.get()))
      throw std::runtime_error("the peer's crowd would not start");
    // The filter the engine gives agents of every area.
    crowd_->getEditableFilter(0)->setIncludeFlags(engineMesh_->Areas.FlagsFor(kAllAreas));
  }
  // Builds the single-tile mesh: boxes become triangles, Recast turns these into voxels, regions,
  // contours and polygons, and Detour packs the result into one tile for the query and the crowd.
  DetourCrowdScene() {
    std::vector<float> verts;
    std::vector<int> tris;
    SceneBoxes(0, [&](Vector3 c, Vector3 size) {
      const int first = static_cast<int>(verts.size() / 3);
      for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z, so corner 5
        // is at +x, -y, +z. The face table below depends on this numbering.
        verts.push_back(c.x + ((i & 1) ? 0.5f : -0.5f) * size.x);
        verts.push_back(c.y + ((i & 2) ? 0.5f : -0.5f) * size.y);
        verts.push_back(c.z + ((i & 4) ? 0.5f : -0.5f) * size.z);
      }
      static constexpr int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5}, {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
      // Each face is split into two triangles that keep its winding. The top face, 2-6-7-3, must
      // give an upward normal, or the slope test would not mark the ground walkable.
      for (const auto& f : kFaces) tris.insert(tris.end(), {first + f[0], first + f[1], first + f[2], first + f[0], first + f[2], first + f[3]});
    });
    const int vertCount = static_cast<int>(verts.size() / 3);
    const int triCount = static_cast<int>(tris.size() / 3);
    rcConfig cfg{};
    cfg.cs = kRadius / 3.0f;
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = 45.0f;
    // Limits are converted to voxels on the cautious side: height and radius round up, climb
    // rounds down. With cells of 1/6 m and a height step of 1/12 m, a height of 2 becomes 24
    // voxels, a climb of 0.4 becomes 4 (4.8 cut) and the radius becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(kHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), vertCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Zero is Recast's unwalkable area; the marking step changes only triangles gentle enough to
    // walk on, and must run before rasterizing, which copies these areas into the voxels.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
    bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount, tris.data(), triCount, areas.data());
    ok = ok && rcRasterizeTriangles(&ctx, verts.data(), vertCount, tris.data(), areas.data(), triCount, *hf, cfg.walkableClimb);
    // This filter makes low steps walkable again, while the next two take walkability away. Run
    // after them, it could undo their result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    // Each stage reads what the one before it wrote, so the chain stops at the first failure.
    // Erosion by the agent's radius comes before the distance field so that regions already keep
    // clear of walls.
    ok = ok && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
         rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
         rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) &&
         rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok) {
      // Recast leaves polygon flags at zero, and Detour's default filter passes only polygons with
      // at least one flag set; without this no query would find any ground.
      for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = 1;
      dtNavMeshCreateParams params{};
      params.verts = poly->verts;
      params.vertCount = poly->nverts;
      params.polys = poly->polys;
      params.polyAreas = poly->areas;
      params.polyFlags = poly->flags;
      params.polyCount = poly->npolys;
      params.nvp = poly->nvp;
      params.detailMeshes = detail->meshes;
      params.detailVerts = detail->verts;
      params.detailVertsCount = detail->nverts;
      params.detailTris = detail->tris;
      params.detailTriCount = detail->ntris;
      // Detour takes these three in world units, unlike the voxel counts in cfg.
      params.walkableHeight = kHeight;
      params.walkableRadius = kRadius;
      params.walkableClimb = kClimb;
      rcVcopy(params.bmin, poly->bmin);
      rcVcopy(params.bmax, poly->bmax);
      params.cs = cfg.cs;
      params.ch = cfg.ch;
      params.buildBvTree = true;
      ok = dtCreateNavMeshData(&params, &data, &dataSize);
    }
    // The tile data is a separate buffer, so the intermediates can be released here, before the
    // throw, whether or not the build succeeded.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
    if (!ok) throw std::runtime_error("the peer's navigation mesh would not build");
    mesh_ = dtAllocNavMesh();
    // The flag hands the data buffer to the mesh, which frees it along with the tile.
    if (dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) throw std::runtime_error("the peer's mesh would not start");
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (dtStatusFailed(query_->init(mesh_, 4096)) || !crowd_->init(256, kRadius, mesh_))
      throw std::runtime_error("the peer's crowd would not start");
  }
  ~DetourCrowdScene() {
    // The crowd and the query point into the mesh, so they go first. mesh_ stays null when the
    // engine's mesh is used; that one is released by engineMesh_ after this body.
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    if (mesh_ != nullptr) dtFreeNavMesh(mesh_);
  }
  // The class frees raw pointers, so a copy would free them twice.
  DetourCrowdScene(const DetourCrowdScene&) = delete;
  DetourCrowdScene& operator=(const DetourCrowdScene&) = delete;

  int Add(Vector3 at) {
    float point[3];
    const dtPolyRef ref = Nearest(at, point);
    dtCrowdAgentParams params{};
    params.radius = kRadius;
    params.height = kHeight;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = kRadius * 12.0f;
    params.pathOptimizationRange = kRadius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Reference 0 means no polygon lies near the start; it becomes -1 so that this case and a full
    // crowd end in the same exception.
    const int index = ref == 0 ? -1 : crowd_->addAgent(point, &params);
    if (index < 0) throw std::runtime_error("the peer's crowd refused an agent");
    return index;
  }
  void MoveTo(int agent, Vector3 to) {
    float point[3];
    const dtPolyRef ref = Nearest(to, point);
    crowd_->requestMoveTarget(agent, ref, point);
  }
  float X(int agent) const { return crowd_->getAgent(agent)->npos[0]; }
  void Update(float dt) { crowd_->update(dt, nullptr); }

 private:
  // The mesh build and the agents' parameters share these values, so the clearance cut into the
  // single tile matches the agents that walk on it.
  static constexpr float kRadius = 0.5f;
  static constexpr float kHeight = 2.0f;
  static constexpr float kClimb = 0.4f;

  // Searches a box reaching 2 m sideways and 4 m up and down from the point, through the crowd's
  // own filter, so the crowd must be initialised first. Returns 0 when no polygon is found.
  dtPolyRef Nearest(Vector3 at, float (&point)[3]) {
    const float center[3] = {at.x, at.y, at.z};
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    query_->findNearestPoly(center, extents, crowd_->getFilter(0), &ref, point);
    return ref;
  }

  std::unique_ptr<detail::MeshInstance> engineMesh_;
  dtNavMesh* mesh_ = nullptr;  // the single tile's
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
};

// The peers of BM_AgentsFrame: Detour's crowd update alone, the same agents and targets, on the
// engine's mesh and on a single tile.
void CrowdFrames(benchmark::State& state, DetourCrowdScene& scene) {
  const int agents = static_cast<int>(state.range(0));
  std::vector<int> all;
  for (int i = 0; i < agents; ++i) {
    all.push_back(scene.Add(AgentStart(i)));
    scene.MoveTo(all.back(), kAgentsTo);
  }
  int frame = 0;
  for (auto _ : state) {
    scene.Update(1.0f / 60.0f);
    // The turning rule must stay the same as in BM_AgentsFrame, or the crowds would walk different
    // routes and the timings could not be compared.
    if (++frame % 600 == 0) {
      for (int a : all) scene.MoveTo(a, scene.X(a) > 0 ? kAgentsFrom : kAgentsTo);
    }
  }
}
void BM_DetourCrowdUpdateOnTheEnginesMesh(benchmark::State& state) {
  DetourCrowdScene scene(DetourCrowdScene::EnginesMesh{});
  CrowdFrames(state, scene);
}
BENCHMARK(BM_DetourCrowdUpdateOnTheEnginesMesh)->Arg(10)->Arg(50)->Arg(200);

void BM_DetourCrowdUpdate(benchmark::State& state) {
  // The mesh and crowd are built here, outside the timed loop, so only the updates and the
  // periodic retargeting are measured.
  DetourCrowdScene scene;
  CrowdFrames(state, scene);
}
BENCHMARK(BM_DetourCrowdUpdate)->Arg(10)->Arg(50)->Arg(200);

}  // namespace
}  // namespace cairn::engine
