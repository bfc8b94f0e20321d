#include "engine/navigation/navigation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/math/scalar.h"
#include "engine/navigation/detour_scene.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace detail {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// An agent this close to the end of its path has arrived, whatever its stopping distance.
constexpr float kArrivalDistance = 0.01f;

// Into corners, over what it held: an agent's path is made anew whenever it is read after a
// move, and keeping its vector keeps that from allocating.
void StraightPath(const dtNavMeshQuery& query, Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                  std::vector<Vector3>& corners) {
  float points[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int n = 0;
  corners.clear();
  if (count <= 0 || dtStatusFailed(query.findStraightPath(Dt3(start), Dt3(end), polys, count, points, flags, refs, &n, kMaxCorners))) {
    return;
  }
  for (int i = 0; i < n; ++i) corners.push_back(FromDt(points + i * 3));
}

float Length(const std::vector<Vector3>& corners) {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

// True when the agent is so far from its path's end that braking cannot bind whatever the path's
// length: the corners, which run from where it stood to the end, are then not needed. The path
// is no shorter than the distance across the ground between its ends; the margins cover the
// rounding of a sum of up to kMaxCorners lengths and of a point that lies on a polygon's edge.
// Rounding keeps the order of floats through each step of the braking limit, so the limit
// taken from this lower bound is the one the whole length would give. A corridor of n polygons
// has at most n + 1 corners: one that could fill the corners' buffer, which would cut the path
// short, is always made.
bool BrakingCannotBind(const DueCorners& due, float stop, float speed, float acceleration, bool braking) {
  if (!due.Due || due.Polys.empty() || due.Polys.size() >= static_cast<std::size_t>(kMaxCorners)) return false;
  const float dx = due.End.x - due.Start.x;
  const float dz = due.End.z - due.Start.z;
  const float shortest = std::sqrt(dx * dx + dz * dz) * 0.9999f - 1e-3f;
  if (!(shortest > stop)) return false;
  return !braking || std::sqrt(2.0f * acceleration * (shortest - stop)) >= speed;
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

// Detour ends a partial path in the polygon whose search node came nearest to the goal, which
// need not hold the reachable point nearest to it. That point lies in a polygon connected to
// this one and nearer to the goal than this one's nearest point: search those.
MeshInstance::Point NearestReachable(const MeshInstance& mesh, const dtQueryFilter& filter, dtPolyRef from, Vector3 goal) {
  MeshInstance::Point best{from, goal};
  float closest[3];
  if (dtStatusFailed(mesh.Query->closestPointOnPoly(from, Dt3(goal), closest, nullptr))) return best;
  best.Position = FromDt(closest);
  float bestDistance = Vector3::Distance(best.Position, goal);
  constexpr int kMaxAround = 1024;
  // On the stack: an agent chasing a point it cannot reach asks for this at every new destination.
  std::array<dtPolyRef, kMaxAround> around;
  int found = 0;
  mesh.Query->findPolysAroundCircle(from, Dt3(goal), bestDistance + 0.01f, &filter, around.data(), nullptr, nullptr, &found,
                                    kMaxAround);
  for (int i = 0; i < found; ++i) {
    if (dtStatusFailed(mesh.Query->closestPointOnPoly(around[static_cast<std::size_t>(i)], Dt3(goal), closest, nullptr))) continue;
    const Vector3 point = FromDt(closest);
    const float distance = Vector3::Distance(point, goal);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {around[static_cast<std::size_t>(i)], point};
    }
  }
  return best;
}

MeshInstance::Point ReachableEnd(const MeshInstance& mesh, const dtQueryFilter& filter, const MeshInstance::Point& start,
                                 const MeshInstance::Point& goal) {
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  mesh.Query->findPath(start.Ref, goal.Ref, Dt3(start.Position), Dt3(goal.Position), &filter, polys, &count, kMaxPathPolys);
  if (count == 0 || polys[count - 1] == goal.Ref) return goal;
  return NearestReachable(mesh, filter, polys[count - 1], goal.Position);
}

dtQueryFilter MeshInstance::FilterFor(std::int32_t areaMask) const {
  dtQueryFilter filter;
  filter.setIncludeFlags(Areas.FlagsFor(areaMask));
  filter.setExcludeFlags(0);
  return filter;
}

int MeshInstance::CrowdFilterFor(std::int32_t areaMask, EngineLog& log) {
  const std::uint16_t flags = Areas.FlagsFor(areaMask);
  for (std::size_t i = 0; i < CrowdFilters.size(); ++i) {
    if (CrowdFilters[i] == flags) return static_cast<int>(i);
  }
  if (CrowdFilters.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!FiltersFullReported) log.LogError("navigation: more than 16 different area masks on one mesh; agents share the first");
    FiltersFullReported = true;
    return 0;
  }
  CrowdFilters.push_back(flags);
  const int slot = static_cast<int>(CrowdFilters.size()) - 1;
  dtQueryFilter* filter = Crowd->getEditableFilter(slot);
  filter->setIncludeFlags(flags);
  filter->setExcludeFlags(0);
  return slot;
}

std::optional<MeshInstance::Point> MeshInstance::Nearest(Vector3 position, const dtQueryFilter& filter) const {
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(Query->findNearestPoly(Dt3(position), Dt3(Extents()), &filter, &ref, nearest)) || ref == 0) {
    return std::nullopt;
  }
  return Point{ref, FromDt(nearest)};
}

void MeshInstance::Settle() {
  for (int i = 0; i < 1024; ++i) {
    bool upToDate = false;
    if (dtStatusFailed(Cache->update(0.0f, Mesh.get(), &upToDate))) return;
    if (upToDate) {
      ChangesQueued = false;
      return;
    }
  }
}

void AgentSlot::MakeCorners() {
  if (!Corners.Due) return;
  Corners.Due = false;
  NavMeshPath& path = Owner->path_;
  StraightPath(*Mesh->Query, Corners.Start, Corners.End, Corners.Polys.data(), static_cast<int>(Corners.Polys.size()),
               path.corners_);
  path.status_ = path.corners_.empty() ? NavMeshPathStatus::PathInvalid
                                       : Corners.Partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  Remaining = Length(path.corners_);
  PathEnd = path.corners_.empty() ? Corners.End : path.corners_.back();
}

void AgentSlot::ClearCorners() {
  Corners.Due = false;
  Owner->path_.ClearCorners();
}

bool AgentSlot::Pending() const {
  const dtCrowdAgent* agent = Agent();
  if (agent == nullptr) return false;
  return agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING || agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavigationScene::NavigationScene(World& w) : world(w) {
  AreaNames[kWalkableArea] = "Walkable";
  AreaNames[kNotWalkableArea] = "Not Walkable";
  AreaNames[kJumpArea] = "Jump";
  Types.push_back(NavMeshAgentType{});
}

MeshInstance* NavigationScene::MeshFor(int agentTypeId) const {
  const auto it = Meshes.find(agentTypeId);
  return it != Meshes.end() ? it->second.get() : nullptr;
}

bool NavigationScene::Place(AgentSlot& agent, Vector3 position) {
  Unplace(agent);
  MeshInstance* mesh = MeshFor(agent.Owner->AgentTypeId());
  if (mesh == nullptr) return false;
  const auto point = mesh->Nearest(position, mesh->FilterFor(agent.Owner->AreaMask()));
  if (!point) return false;
  dtCrowdAgentParams params{};
  params.radius = mesh->Type.Radius;
  params.height = mesh->Type.Height;
  params.maxAcceleration = agent.Owner->Acceleration();
  params.maxSpeed = agent.Owner->Speed();
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  agent.FilterMask = agent.Owner->AreaMask();
  agent.FilterSlot = mesh->CrowdFilterFor(agent.FilterMask, world.Log());
  params.queryFilterType = static_cast<unsigned char>(agent.FilterSlot);
  const int index = mesh->Crowd->addAgent(Dt3(point->Position), &params);
  if (index < 0) {
    world.Log().LogError("navigation: no room for the agent on '" + agent.Owner->Name() + "' in its mesh's crowd");
    return false;
  }
  agent.Mesh = mesh;
  agent.Index = index;
  agent.CrowdAgent = mesh->Crowd->getEditableAgent(index);
  agent.HasTarget = false;
  agent.Remaining = 0.0f;
  agent.PathEnd = point->Position;
  agent.ClearCorners();
  agent.Owner->GetTransform().SetPosition(point->Position);
  agent.LastWritten = agent.Owner->GetTransform().Position();
  return true;
}

void NavigationScene::Unplace(AgentSlot& agent) {
  if (agent.Mesh != nullptr) agent.Mesh->Crowd->removeAgent(agent.Index);
  agent.Mesh = nullptr;
  agent.Index = -1;
  agent.CrowdAgent = nullptr;
  agent.HasTarget = false;
  agent.Remaining = 0.0f;
  agent.ClearCorners();
}

void NavigationScene::AddObstacle(ObstacleSlot& obstacle, MeshInstance& mesh) {
  const NavMeshObstacle& o = *obstacle.Owner;
  const Transform& t = o.GetTransform();
  const Vector3 scale = t.LossyScale();
  const Vector3 center = t.Position() + t.Rotation() * Vector3::Scale(o.Center(), scale);
  // Widened by the agent's radius across, as the mesh's edges are.
  const float grow = mesh.Type.Radius;
  dtObstacleRef ref = 0;
  auto add = [&] {
    if (o.Shape() == NavMeshObstacle::Kind::Box) {
      const Vector3 half(std::fabs(o.Size().x * scale.x) * 0.5f + grow, std::fabs(o.Size().y * scale.y) * 0.5f,
                         std::fabs(o.Size().z * scale.z) * 0.5f + grow);
      // Detour turns a box by its yaw the way this layer does: +x toward -z.
      const float yaw = t.Rotation().EulerAngles().y * kDeg2Rad;
      return mesh.Cache->addBoxObstacle(Dt3(center), Dt3(half), yaw, &ref);
    }
    const float radius = std::fabs(o.Radius()) * std::max(std::fabs(scale.x), std::fabs(scale.z)) + grow;
    const float height = std::fabs(o.Height() * scale.y);
    return mesh.Cache->addObstacle(Dt3(center - Vector3(0, height * 0.5f, 0)), radius, height, &ref);
  };
  dtStatus status = add();
  if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    // The cache's queue of changes is full: settle what is queued and try again.
    Settle(mesh);
    status = add();
  }
  mesh.ChangesQueued = true;
  if (dtStatusFailed(status)) {
    world.Log().LogError("navigation: the obstacle on '" + o.Name() + "' does not fit its mesh's obstacle table");
    return;
  }
  obstacle.Refs.emplace_back(&mesh, ref);
}

void NavigationScene::RemoveObstacle(ObstacleSlot& obstacle) {
  for (auto& [mesh, ref] : obstacle.Refs) {
    if (dtStatusFailed(mesh->Cache->removeObstacle(ref))) {
      Settle(*mesh);
      mesh->Cache->removeObstacle(ref);
    }
    mesh->ChangesQueued = true;
  }
  obstacle.Refs.clear();
}

void NavigationScene::Settle(MeshInstance& mesh) {
  // Nothing queued, nothing changes: the cache is not asked.
  if (!mesh.ChangesQueued) return;
  for (auto& agent : Agents) {
    if (agent->Mesh == &mesh) agent->MakeCorners();
  }
  mesh.Settle();
  ++MeshChanges;
}

void NavigationScene::Forget(MeshInstance& mesh) {
  for (auto& agent : Agents) {
    if (agent->Mesh == &mesh) Unplace(*agent);
  }
  for (auto& obstacle : Obstacles) {
    std::erase_if(obstacle->Refs, [&](const auto& r) { return r.first == &mesh; });
  }
}

void NavigationScene::Update(float deltaTime) {
  // Obstacles first, so agents meet the mesh as it now stands.
  for (auto& slot : Obstacles) {
    ObstacleSlot& o = *slot;
    const Transform& t = o.Owner->GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    if (!o.Dirty && position.Exactly(o.LastPosition) && rotation.Exactly(o.LastRotation) && scale.Exactly(o.LastScale)) continue;
    RemoveObstacle(o);
    for (auto& [id, mesh] : Meshes) AddObstacle(o, *mesh);
    o.Dirty = false;
    o.LastPosition = position;
    o.LastRotation = rotation;
    o.LastScale = scale;
  }
  for (auto& [id, mesh] : Meshes) Settle(*mesh);
  if (deltaTime <= 0.0f) return;

  for (auto& slot : Agents) {
    AgentSlot& a = *slot;
    const Vector3 position = a.Owner->GetTransform().Position();
    if (a.Mesh == nullptr || (position - a.LastWritten).SqrMagnitude() > 1e-8f) {
      // Moved by hand (or not yet on the mesh): the agent goes where its transform is, and
      // takes its destination along.
      const bool hadTarget = a.HasTarget;
      const Vector3 target = a.Target;
      if (Place(a, position) && hadTarget) a.Owner->SetDestination(target);
    }
    if (a.Mesh == nullptr) continue;
    NavMeshAgent& owner = *a.Owner;
    // Stopping within the stopping distance, and braking so as to stop there, are this layer's.
    float limit = owner.Speed();
    const bool pending = a.Pending();
    if (owner.IsStopped() || !a.HasTarget) {
      limit = 0.0f;
    } else if (!pending) {
      const float stop = std::max(owner.StoppingDistance(), kArrivalDistance);
      if (!BrakingCannotBind(a.Corners, stop, limit, owner.Acceleration(), owner.AutoBraking())) {
        a.MakeCorners();
        if (a.Remaining <= stop) {
          limit = 0.0f;
        } else if (owner.AutoBraking()) {
          limit = std::min(limit, std::sqrt(2.0f * owner.Acceleration() * (a.Remaining - stop)));
        }
      }
    }
    if (a.FilterMask != owner.AreaMask()) {
      a.FilterMask = owner.AreaMask();
      a.FilterSlot = a.Mesh->CrowdFilterFor(a.FilterMask, world.Log());
    }
    // Pushed only when they change: most frames they are those of the frame before.
    const dtCrowdAgentParams& current = a.Agent()->params;
    const auto filter = static_cast<unsigned char>(a.FilterSlot);
    if (!SameBits(current.maxSpeed, limit) || !SameBits(current.maxAcceleration, owner.Acceleration()) ||
        current.queryFilterType != filter) {
      dtCrowdAgentParams params = current;
      params.maxSpeed = limit;
      params.maxAcceleration = owner.Acceleration();
      params.queryFilterType = filter;
      a.Mesh->Crowd->updateAgentParameters(a.Index, &params);
    }
  }
  for (auto& [id, mesh] : Meshes) mesh->Crowd->update(deltaTime, nullptr);
  for (auto& slot : Agents) {
    if (slot->Mesh != nullptr) UpdateAgent(*slot, deltaTime);
  }
}

void NavigationScene::UpdateAgent(AgentSlot& a, float deltaTime) {
  NavMeshAgent& owner = *a.Owner;
  const dtCrowdAgent& agent = *a.Agent();
  Transform& transform = owner.GetTransform();
  const Vector3 position = FromDt(agent.npos);
  transform.SetPosition(position);
  a.LastWritten = transform.Position();

  const Vector3 velocity = FromDt(agent.vel);
  const Vector3 flat(velocity.x, 0.0f, velocity.z);
  if (owner.UpdateRotation() && flat.SqrMagnitude() > 1e-6f) {
    // The rotation looking along a velocity is the same for the same bits: an agent walking
    // straight at its speed keeps its velocity for frames on end.
    if (!SameBits(flat.x, a.FacedAlong.x) || !SameBits(flat.z, a.FacedAlong.z)) {
      a.FacedAlong = flat;
      a.Facing = Quaternion::LevelLookRotation(flat.x, flat.z);
    }
    transform.SetRotation(Quaternion::RotateTowards(transform.Rotation(), a.Facing, owner.AngularSpeed() * deltaTime));
  }

  if (!a.HasTarget || agent.targetState == DT_CROWDAGENT_TARGET_NONE || agent.targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.ClearCorners();
    a.Remaining = 0.0f;
    a.PathEnd = position;
    return;
  }
  // A pending path keeps the corners of the one before, due or made.
  if (a.Pending()) return;
  // The corridor is copied: the crowd's next update changes it, and corners not yet read must
  // still come from this one.
  const dtPathCorridor& corridor = agent.corridor;
  DueCorners& due = a.Corners;
  due.Due = true;
  due.Start = position;
  due.End = FromDt(corridor.getTarget());
  due.Partial = agent.partial || Vector3::Distance(due.End, a.Target) > kArrivalDistance;
  due.Polys.assign(corridor.getPath(), corridor.getPath() + corridor.getPathCount());
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

Navigation& Navigation::Of(World& world) { return world.Statics().Get<Navigation>(); }

Navigation::Navigation(World& world) : world_(world), scene_(std::make_unique<detail::NavigationScene>(world)) {
  updateSystem_ = world_.AddSystem(SystemPhase::Navigation, [this] { Update(world_.Time().DeltaTime()); });
}

Navigation::~Navigation() {
  world_.RemoveSystem(SystemPhase::Navigation, updateSystem_);
  for (auto& agent : scene_->Agents) {
    scene_->Unplace(*agent);
    agent->Owner->slot_ = nullptr;
  }
  for (auto& obstacle : scene_->Obstacles) obstacle->Owner->slot_ = nullptr;
}

int Navigation::GetAreaFromName(std::string_view name) const {
  for (int i = 0; i < kNavAreaCount; ++i) {
    if (!name.empty() && scene_->AreaNames[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

void Navigation::SetAreaName(int area, std::string name) {
  if (area < 0 || area >= kNavAreaCount) throw std::out_of_range("area " + std::to_string(area) + " is not 0 to 31");
  scene_->AreaNames[static_cast<std::size_t>(area)] = std::move(name);
}

void Navigation::SetAgentType(const NavMeshAgentType& type) {
  if (!(type.Radius > 0.0f) || !(type.Height > 0.0f)) {
    throw std::invalid_argument("an agent type's radius and height must be above 0");
  }
  for (NavMeshAgentType& t : scene_->Types) {
    if (t.Id == type.Id) {
      RemoveNavMesh(type.Id);
      t = type;
      return;
    }
  }
  scene_->Types.push_back(type);
}

const NavMeshAgentType& Navigation::AgentType(int id) const {
  for (const NavMeshAgentType& t : scene_->Types) {
    if (t.Id == id) return t;
  }
  throw std::out_of_range("no agent type has id " + std::to_string(id));
}

void Navigation::BuildNavMesh(const NavMeshBuildSettings& settings, std::span<const NavMeshBuildSource> sources) {
  auto mesh = detail::BuildMesh(AgentType(settings.AgentTypeId), settings, sources);
  RemoveNavMesh(settings.AgentTypeId);
  detail::MeshInstance& added = *mesh;
  scene_->Meshes[settings.AgentTypeId] = std::move(mesh);
  ++scene_->MeshChanges;
  for (auto& obstacle : scene_->Obstacles) scene_->AddObstacle(*obstacle, added);
  scene_->Settle(added);
  for (auto& agent : scene_->Agents) {
    if (agent->Mesh == nullptr && agent->Owner->AgentTypeId() == settings.AgentTypeId) {
      scene_->Place(*agent, agent->Owner->GetTransform().Position());
    }
  }
}

void Navigation::RemoveNavMesh(int agentTypeId) {
  const auto it = scene_->Meshes.find(agentTypeId);
  if (it == scene_->Meshes.end()) return;
  scene_->Forget(*it->second);
  scene_->Meshes.erase(it);
  ++scene_->MeshChanges;
}

std::uint64_t Navigation::MeshChanges() const { return scene_->MeshChanges; }

bool Navigation::HasNavMesh(int agentTypeId) const { return scene_->MeshFor(agentTypeId) != nullptr; }

int Navigation::PolygonCount(int agentTypeId) const {
  const detail::MeshInstance* mesh = scene_->MeshFor(agentTypeId);
  if (mesh == nullptr) return 0;
  const dtNavMesh& nav = *mesh->Mesh;
  int count = 0;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

std::vector<std::vector<Vector3>> Navigation::Polygons(int agentTypeId) const {
  std::vector<std::vector<Vector3>> polygons;
  const detail::MeshInstance* mesh = scene_->MeshFor(agentTypeId);
  if (mesh == nullptr) return polygons;
  const dtNavMesh& nav = *mesh->Mesh;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile == nullptr || tile->header == nullptr) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      std::vector<Vector3>& corners = polygons.emplace_back();
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* at = &tile->verts[static_cast<std::size_t>(poly.verts[v]) * 3u];
        corners.push_back(Vector3{at[0], at[1], at[2]});
      }
    }
  }
  return polygons;
}

namespace {

// Every polygon in a box, for a nearest point that Detour's box search leaves to its caller.
class PolygonsInBox final : public dtPolyQuery {
 public:
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override { Refs.insert(Refs.end(), refs, refs + count); }
  std::vector<dtPolyRef> Refs;
};

// Cuts the box [low, high] to the bounds of the mesh's tiles; false when nothing is left.
bool ClipToTiles(const dtNavMesh& mesh, Vector3& low, Vector3& high) {
  bool any = false;
  Vector3 tilesLow, tilesHigh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile == nullptr || tile->header == nullptr) continue;
    // Through our axes, which need not keep Detour's order of the two corners.
    const Vector3 a = detail::FromDt(tile->header->bmin), b = detail::FromDt(tile->header->bmax);
    const Vector3 bmin = Vector3::Min(a, b), bmax = Vector3::Max(a, b);
    tilesLow = any ? Vector3::Min(tilesLow, bmin) : bmin;
    tilesHigh = any ? Vector3::Max(tilesHigh, bmax) : bmax;
    any = true;
  }
  if (!any) return false;
  // With a margin: Detour's box tests are on quantised bounds, and a box cut exactly to the
  // tiles' edges misses polygons lying on them.
  const Vector3 margin = Vector3::One();
  low = Vector3::Max(low, tilesLow - margin);
  high = Vector3::Min(high, tilesHigh + margin);
  return low.x <= high.x && low.y <= high.y && low.z <= high.z;
}

}  // namespace

std::optional<NavMeshHit> Navigation::SamplePosition(Vector3 position, float maxDistance, std::int32_t areaMask) const {
  return SamplePosition(position, maxDistance, NavMeshQueryFilter{0, areaMask});
}

std::optional<NavMeshHit> Navigation::SamplePosition(Vector3 position, float maxDistance, const NavMeshQueryFilter& filter) const {
  const detail::MeshInstance* mesh = scene_->MeshFor(filter.AgentTypeId);
  if (mesh == nullptr || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
  // Detour searches a box; the nearest point must lie within the sphere of maxDistance.
  const dtQueryFilter query = mesh->FilterFor(filter.AreaMask);
  // The box is cut to the mesh's tiles first: Detour walks every tile cell the box covers, so
  // a search as wide as the whole world (2^31) would never end.
  Vector3 low = position - Vector3::One() * maxDistance, high = position + Vector3::One() * maxDistance;
  if (!ClipToTiles(*mesh->Mesh, low, high)) return std::nullopt;
  PolygonsInBox polygons;
  mesh->Query->queryPolygons(detail::Dt3((low + high) * 0.5f), detail::Dt3((high - low) * 0.5f), &query, &polygons);
  std::optional<NavMeshHit> best;
  for (dtPolyRef ref : polygons.Refs) {
    float closest[3];
    if (dtStatusFailed(mesh->Query->closestPointOnPoly(ref, detail::Dt3(position), closest, nullptr))) continue;
    const Vector3 point = detail::FromDt(closest);
    const float distance = Vector3::Distance(point, position);
    if (distance > maxDistance || (best && distance >= best->Distance)) continue;
    unsigned char area = 0;
    mesh->Mesh->getPolyArea(ref, &area);
    best = NavMeshHit{point, distance, static_cast<std::int32_t>(1u << detail::AreaOfRecast(area))};
  }
  return best;
}

bool Navigation::CalculatePath(Vector3 source, Vector3 target, std::int32_t areaMask, NavMeshPath& path) const {
  return CalculatePath(source, target, NavMeshQueryFilter{0, areaMask}, path);
}

bool Navigation::CalculatePath(Vector3 source, Vector3 target, const NavMeshQueryFilter& filter, NavMeshPath& path) const {
  path.ClearCorners();
  const detail::MeshInstance* mesh = scene_->MeshFor(filter.AgentTypeId);
  if (mesh == nullptr) return false;
  const dtQueryFilter query = mesh->FilterFor(filter.AreaMask);
  const auto start = mesh->Nearest(source, query);
  const auto end = mesh->Nearest(target, query);
  if (!start || !end) return false;
  dtPolyRef polys[detail::kMaxPathPolys];
  int count = 0;
  mesh->Query->findPath(start->Ref, end->Ref, detail::Dt3(start->Position), detail::Dt3(end->Position), &query, polys, &count,
                        detail::kMaxPathPolys);
  if (count == 0) return false;
  Vector3 last = end->Position;
  const bool partial = polys[count - 1] != end->Ref;
  if (partial) {
    const auto nearest = detail::NearestReachable(*mesh, query, polys[count - 1], end->Position);
    if (nearest.Ref != polys[count - 1]) {
      mesh->Query->findPath(start->Ref, nearest.Ref, detail::Dt3(start->Position), detail::Dt3(nearest.Position), &query,
                            polys, &count, detail::kMaxPathPolys);
      if (count == 0) return false;
    }
    last = nearest.Position;
  }
  detail::StraightPath(*mesh->Query, start->Position, last, polys, count, path.corners_);
  if (path.corners_.empty()) return false;
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

void Navigation::Update(float deltaTime) { scene_->Update(deltaTime); }

}  // namespace cairn::engine
