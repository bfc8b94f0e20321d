#pragma once
// What a navigation mesh is built from: world geometry with an area per piece. The island's
// geometry is its colliders (CollectSources); a NavMeshModifier gives the colliders of its
// object and of the objects below it an area, or leaves them out.

#include <cstdint>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/navigation/navigation_types.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace cairn::engine {

class World;

struct NavMeshBuildSource {
  enum class Kind : std::uint8_t { Box, Mesh };
  Kind Shape = Kind::Box;
  // Local to world, applied to the box (centred on its origin) or to the mesh's vertices.
  Matrix4x4 Transform = Matrix4x4::Identity();
  Vector3 Size = Vector3::One();  // the box's
  std::vector<Vector3> Vertices;  // the mesh's
  std::vector<int> Triangles;     // the mesh's, three vertex indices each
  // Where pieces meet at one height, the higher area wins.
  int Area = kWalkableArea;
};

struct NavMeshBuildSettings {
  int AgentTypeId = 0;
  // The voxel size of the build: 0 takes a third of the agent's radius.
  float VoxelSize = 0.0f;
  // The side of a tile in voxels; obstacles rebuild the tiles they touch.
  int TileSize = 48;
};

class NavMeshModifier final : public Behaviour {
 public:
  NavMeshModifier() = default;
  NavMeshModifier(const NavMeshModifier&) = default;

  int Area() const { return area_; }
  // Throws std::out_of_range for an area outside 0..31.
  void SetArea(int area);
  bool IgnoreFromBuild() const { return ignore_; }
  void SetIgnoreFromBuild(bool ignore) { ignore_ = ignore; }

 private:
  int area_ = kWalkableArea;
  bool ignore_ = false;
};

// The enabled solid box and mesh colliders on objects active in the hierarchy and on the
// layers of mask, each with the area of the nearest enabled modifier among its object and
// its parents (walkable without one). Triggers, capsules and character controllers are not
// ground.
std::vector<NavMeshBuildSource> CollectSources(World& world, LayerMask layers = LayerMask::Everything());

}  // namespace cairn::engine
