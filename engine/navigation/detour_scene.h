#pragma once
// The Recast/Detour side of a world's Navigation. Included only by the navigation sources and
// the benchmark that runs Detour's own crowd on the engine's mesh: no other layer compiles
// against Recast or Detour.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_build.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/engine_object.h"

namespace cairn {
class EngineLog;
}

namespace cairn::engine {
class World;
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace cairn::engine

namespace cairn::engine::detail {

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <typename T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

// Recast keeps area 0 for "nothing to stand on", so area n is Recast's n + 1, and the area
// that is not walkable is Recast's 0.
inline unsigned char RecastArea(int area) { return area == kNotWalkableArea ? 0 : static_cast<unsigned char>(area + 1); }
inline int AreaOfRecast(unsigned char id) { return static_cast<int>(id) - 1; }

// Detour's filter tests 16 flag bits per polygon; each area a mesh uses gets a bit of its own.
struct AreaFlags {
  std::array<std::uint16_t, kNavAreaCount> Bit{};  // 0 for an area the mesh does not use

  std::uint16_t FlagsFor(std::int32_t areaMask) const {
    std::uint16_t flags = 0;
    for (int area = 0; area < kNavAreaCount; ++area) {
      if ((static_cast<std::uint32_t>(areaMask) >> area) & 1u) flags |= Bit[static_cast<std::size_t>(area)];
    }
    return flags;
  }
};

// The tile cache keeps its layers as they are: they are small, and kept in memory only.
struct CopyCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxSize,
                    int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxSize,
                      int* bufferSize) override;
};

// Gives each polygon the flag bit of its area as tiles are (re)built.
struct FlagsProcess final : dtTileCacheMeshProcess {
  const AreaFlags* Flags = nullptr;
  void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

struct MeshInstance {
  NavMeshAgentType Type;
  AreaFlags Areas;
  dtTileCacheAlloc Alloc;
  CopyCompressor Compressor;
  FlagsProcess Process;
  DetourPtr<dtNavMesh> Mesh;
  DetourPtr<dtTileCache> Cache;
  DetourPtr<dtNavMeshQuery> Query;
  DetourPtr<dtCrowd> Crowd;
  std::vector<std::uint16_t> CrowdFilters;  // the include flags of the crowd's filter slots in use
  bool FiltersFullReported = false;

  dtQueryFilter FilterFor(std::int32_t areaMask) const;
  // The crowd's filter slot for the mask's flags (at most 16 different masks per mesh).
  int CrowdFilterFor(std::int32_t areaMask, EngineLog& log);
  // Half the box in which a point is put onto the mesh.
  Vector3 Extents() const { return {Type.Radius * 2.0f, Type.Height, Type.Radius * 2.0f}; }
  struct Point {
    dtPolyRef Ref = 0;
    Vector3 Position;
  };
  std::optional<Point> Nearest(Vector3 position, const dtQueryFilter& filter) const;
  // Settles every pending obstacle change into the mesh (NavigationScene::Settle first makes
  // the corners due on it).
  void Settle();
  bool ChangesQueued = false;  // obstacle changes handed to the tile cache and not yet settled
};

// The reachable point nearest to goal, searched from polygon `from` (where Detour's partial
// path ended): Detour picks the polygon whose search node came nearest, which need not hold
// the nearest point.
MeshInstance::Point NearestReachable(const MeshInstance& mesh, const dtQueryFilter& filter, dtPolyRef from, Vector3 goal);
// Where a path from start toward goal ends: goal when it is reachable, else the reachable point
// nearest to it.
MeshInstance::Point ReachableEnd(const MeshInstance& mesh, const dtQueryFilter& filter, const MeshInstance::Point& start,
                                 const MeshInstance::Point& goal);

// Builds a mesh for the agent type through the tile cache. Throws as Navigation::BuildNavMesh.
std::unique_ptr<MeshInstance> BuildMesh(const NavMeshAgentType& type, const NavMeshBuildSettings& settings,
                                        std::span<const NavMeshBuildSource> sources);

// An agent's path corners are worked out when they are read, not at every update: the update
// keeps what they are made from (where the agent stood, the corridor's end and its polygons),
// and the braking needs them only near the end. Until the mesh next changes, that gives the
// corners the update would have given.
struct DueCorners {
  bool Due = false;
  Vector3 Start;
  Vector3 End;
  bool Partial = false;
  std::vector<dtPolyRef> Polys;
};

struct AgentSlot {
  NavMeshAgent* Owner = nullptr;
  Ref<NavMeshAgent> Handle;
  MeshInstance* Mesh = nullptr;  // while on a mesh
  int Index = -1;                // in the mesh's crowd
  Vector3 LastWritten;           // the position the agent last gave its transform
  bool HasTarget = false;
  Vector3 Target;                // the destination, on the mesh
  float Remaining = 0.0f;        // along the path, as of the last update (once its corners are made)
  Vector3 PathEnd;
  DueCorners Corners;
  // The crowd's filter slot of an area mask, as last looked up on this mesh.
  std::int32_t FilterMask = 0;
  int FilterSlot = -1;
  // The velocity the agent last turned toward (none to begin with: a still one never turns)
  // and the rotation looking along it.
  Vector3 FacedAlong;
  Quaternion Facing;

  // The crowd's agents lie in one array that lives as long as the crowd: their addresses are
  // kept rather than asked for several times an update.
  dtCrowdAgent* CrowdAgent = nullptr;  // while on a mesh

  const dtCrowdAgent* Agent() const { return CrowdAgent; }
  dtCrowdAgent* EditableAgent() const { return CrowdAgent; }
  bool Pending() const;
  // Makes the corners (and the remaining distance and the path's end) the last update left due.
  void MakeCorners();
  // The path forgotten: no corners, none due.
  void ClearCorners();
};

struct ObstacleSlot {
  NavMeshObstacle* Owner = nullptr;
  bool Dirty = true;
  Vector3 LastPosition;
  Quaternion LastRotation;
  Vector3 LastScale;
  std::vector<std::pair<MeshInstance*, dtObstacleRef>> Refs;
};

struct NavigationScene {
  explicit NavigationScene(World& world);

  World& world;
  std::array<std::string, kNavAreaCount> AreaNames;
  std::vector<NavMeshAgentType> Types;
  std::map<int, std::unique_ptr<MeshInstance>> Meshes;
  std::vector<std::unique_ptr<AgentSlot>> Agents;
  std::vector<std::unique_ptr<ObstacleSlot>> Obstacles;
  // Counts the changes to any mesh's polygons (Navigation::MeshChanges).
  std::uint64_t MeshChanges = 0;

  MeshInstance* MeshFor(int agentTypeId) const;
  // Puts the agent onto its type's mesh at the mesh point nearest to position.
  bool Place(AgentSlot& agent, Vector3 position);
  void Unplace(AgentSlot& agent);
  // Settles the mesh's pending obstacle changes, first making the corners due on it, which
  // name its polygons as they stand.
  void Settle(MeshInstance& mesh);
  void AddObstacle(ObstacleSlot& obstacle, MeshInstance& mesh);
  void RemoveObstacle(ObstacleSlot& obstacle);
  // Drops every use of the mesh before it goes.
  void Forget(MeshInstance& mesh);
  void Update(float deltaTime);
  void UpdateAgent(AgentSlot& agent, float deltaTime);
};

// A point as Detour takes it.
struct Dt3 {
  float v[3];
  explicit Dt3(Vector3 p) : v{p.x, p.y, p.z} {}
  operator const float*() const { return v; }  // NOLINT: passed where Detour wants float*
};
inline Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace cairn::engine::detail
