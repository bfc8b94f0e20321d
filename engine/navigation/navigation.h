#pragma once
// Navigation of one world, on Recast and Detour: the areas and agent types, one mesh per agent
// type built from geometry through Detour's tile cache (so obstacles carve it), the queries
// against it, and the agents and obstacles, which the frame loop updates once per frame in
// its navigation phase (after Update): obstacle changes carve the mesh, then the agents move.
//
//   Navigation& nav = Navigation::Of(world);
//   nav.BuildNavMesh({}, CollectSources(world, world.Layers().GetMask({"Ground", "Walls"})));
//   NavMeshPath path;
//   if (nav.CalculatePath(from, to, kAllAreas, path) && path.Status() == NavMeshPathStatus::PathComplete) ...
//
// Detour filters polygons by 16 flag bits; a mesh gives each area its polygons use a bit of its
// own, so a mesh holds at most 16 different areas, and a 32-area mask is turned into those bits.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation_types.h"

namespace cairn::engine {

class World;
class NavMeshAgent;
class NavMeshObstacle;

namespace detail {
struct NavigationScene;
}  // namespace detail

class Navigation {
 public:
  // The world's navigation, made on first use.
  static Navigation& Of(World& world);

  explicit Navigation(World& world);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // ---- areas and agent types ----
  // -1 for a name no area has.
  int GetAreaFromName(std::string_view name) const;
  // Throws std::out_of_range for an area outside 0..31.
  void SetAreaName(int area, std::string name);
  // Type 0 is the default "Humanoid". Adding a type with the id of another replaces it (and
  // drops that type's mesh). Throws std::invalid_argument for a radius or height not above 0.
  void SetAgentType(const NavMeshAgentType& type);
  // Throws std::out_of_range for an id no type has.
  const NavMeshAgentType& AgentType(int id) const;

  // ---- meshes ----
  // Builds the mesh of the settings' agent type from the sources, replacing the one it had.
  // Throws std::invalid_argument when the sources hold nothing to stand on, use more than 16
  // different areas or an area outside 0..31, and std::runtime_error when Recast or Detour
  // fail.
  void BuildNavMesh(const NavMeshBuildSettings& settings, std::span<const NavMeshBuildSource> sources);
  void RemoveNavMesh(int agentTypeId);
  bool HasNavMesh(int agentTypeId) const;
  // The number of polygons of the agent type's mesh as it stands (obstacles carve some away).
  int PolygonCount(int agentTypeId) const;
  // The outlines of that mesh's polygons as they stand, each its corners in order; none
  // without a mesh. Links between separate parts of a mesh are no polygons here.
  std::vector<std::vector<Vector3>> Polygons(int agentTypeId) const;
  // A count that moves whenever any mesh's polygons may have changed (a mesh built or removed,
  // obstacles carving): what was drawn or worked out from Polygons at one count still holds.
  std::uint64_t MeshChanges() const;

  // ---- queries ----
  // The point of the mesh nearest to position within maxDistance (a sphere), on a polygon of
  // the areas of the mask.
  std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance, std::int32_t areaMask) const;
  std::optional<NavMeshHit> SamplePosition(Vector3 position, float maxDistance, const NavMeshQueryFilter& filter) const;
  // The path from source to target over the areas of the mask. Both ends are first put onto
  // the mesh (within the agent type's radius times two across and its height up and down);
  // without a mesh point for either there is no path: false, and the path is invalid. A
  // target that cannot be reached gives a partial path to the reachable point nearest to it.
  bool CalculatePath(Vector3 source, Vector3 target, std::int32_t areaMask, NavMeshPath& path) const;
  bool CalculatePath(Vector3 source, Vector3 target, const NavMeshQueryFilter& filter, NavMeshPath& path) const;

  // Obstacle changes carving the mesh now, and agents moving by deltaTime. The frame loop calls
  // it in its navigation phase with the frame's time.
  void Update(float deltaTime);

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;

  World& world_;
  std::unique_ptr<detail::NavigationScene> scene_;
  std::uint64_t updateSystem_ = 0;
};

}  // namespace cairn::engine
