// Builds a navigation mesh through Recast into Detour's tile cache: the sources' triangles are
// voxelised tile by tile, filtered for what an agent of the type can stand on, walk up and fit
// under, eroded by its radius, split into height layers and stored in the cache, which then
// builds the mesh tiles (and rebuilds them when obstacles change).

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/math/scalar.h"
#include "engine/navigation/detour_scene.h"

namespace cairn::engine::detail {

// Copies the layer's bytes unchanged, so the stored size equals bufferSize; a destination that is
// too small fails before anything is written.
dtStatus CopyCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                  const int maxSize, int* compressedSize) {
  if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus CopyCompressor::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                    const int maxSize, int* bufferSize) {
  if (compressedSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

// The tile cache calls this for each mesh tile it builds, rebuilds after obstacle changes
// included. Detour's filters match on these flags, not on areas, so a polygon left at 0 passes no
// filter.
void FlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    const int area = AreaOfRecast(polyAreas[i]);
    polyFlags[i] = area >= 0 && area < kNavAreaCount ? Flags->Bit[static_cast<std::size_t>(area)] : 0;
  }
}

namespace {

// The lists grow together: Count comes from Areas, so whoever adds three Indices must add one area
// too.
struct Triangles {
  std::vector<float> Vertices;  // x, y, z each
  std::vector<int> Indices;     // three per triangle
  std::vector<unsigned char> Areas;  // Recast's area of each triangle

  int VertexCount() const { return static_cast<int>(Vertices.size() / 3); }
  int Count() const { return static_cast<int>(Areas.size()); }
  int Add(Vector3 p) {
    Vertices.insert(Vertices.end(), {p.x, p.y, p.z});
    return VertexCount() - 1;
  }
};

// A box's twelve triangles, each wound so that Recast sees its normal pointing out.
void AddBox(Triangles& out, const NavMeshBuildSource& source) {
  const Vector3 h = source.Size * 0.5f;
  int corner[8];
  for (int i = 0; i < 8; ++i) {
    const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = out.Add(source.Transform.MultiplyPoint3x4(local));
  }
  // Faces as corner indices (bit 0 x, bit 1 y, bit 2 z), in the order that makes
  // cross(v1 - v0, v2 - v0) point out of the box.
  static constexpr int kFaces[6][4] = {
      {2, 6, 7, 3},  // +y
      {0, 1, 5, 4},  // -y
      {1, 3, 7, 5},  // +x
      {0, 4, 6, 2},  // -x
      {4, 5, 7, 6},  // +z
      {0, 2, 3, 1},  // -z
  };
  const unsigned char area = RecastArea(source.Area);
  for (const auto& f : kFaces) {
    // Each face is split along its f[0] to f[2] diagonal: +y gives corners 2, 6, 7 and 2, 7, 3,
    // both keeping the face's winding.
    out.Indices.insert(out.Indices.end(), {corner[f[0]], corner[f[1]], corner[f[2]], corner[f[0]], corner[f[2]], corner[f[3]]});
    out.Areas.insert(out.Areas.end(), {area, area});
  }
}

void AddMesh(Triangles& out, const NavMeshBuildSource& source) {
  if (source.Triangles.size() % 3 != 0) throw std::invalid_argument("a mesh source's triangle list is not in threes");
  // Vertex numbers in a source start at 0, so they shift by what is already stored: after one box,
  // with its 8 corners, a mesh's index 2 becomes 10.
  const int first = out.VertexCount();
  for (Vector3 v : source.Vertices) out.Add(source.Transform.MultiplyPoint3x4(v));
  const int count = static_cast<int>(source.Vertices.size());
  for (int index : source.Triangles) {
    if (index < 0 || index >= count) throw std::invalid_argument("a mesh source's triangle names vertex " + std::to_string(index) + " of " + std::to_string(count));
    out.Indices.push_back(first + index);
  }
  out.Areas.insert(out.Areas.end(), source.Triangles.size() / 3, RecastArea(source.Area));
}

// Recast's objects have to go back through its own free functions; as deleters these also run when
// Fail throws halfway through a tile.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("navigation mesh build: " + what); }

}  // namespace

// A throw leaves no half-built mesh behind, so Navigation::BuildNavMesh drops the old mesh only
// after this has succeeded. Bad sources raise std::invalid_argument, failures inside the libraries
// std::runtime_error.
std::unique_ptr<MeshInstance> BuildMesh(const NavMeshAgentType& type, const NavMeshBuildSettings& settings,
                                        std::span<const NavMeshBuildSource> sources) {
  Triangles tris;
  for (const NavMeshBuildSource& source : sources) {
    if (source.Area < 0 || source.Area >= kNavAreaCount) {
      throw std::invalid_argument("a build source's area " + std::to_string(source.Area) + " is not 0 to 31");
    }
    if (source.Shape == NavMeshBuildSource::Kind::Box) {
      AddBox(tris, source);
    } else {
      AddMesh(tris, source);
    }
  }
  if (tris.Count() == 0) throw std::invalid_argument("the build sources hold no geometry");

  const float cs = settings.VoxelSize > 0.0f ? settings.VoxelSize : type.Radius / 3.0f;
  const float ch = cs * 0.5f;
  // The layer header keeps widths and heights in unsigned chars, which the upper limit of 240
  // fits.
  const int tileSize = std::clamp(settings.TileSize, 16, 240);
  // Rounded against the agent: height and radius up, climb down. With cs 0.25 and ch 0.125, a
  // height of 2 is 16 voxels, a climb of 0.4 is 3 and a radius of 0.5 is 2, which makes border 5.
  const int walkableHeight = static_cast<int>(std::ceil(type.Height / ch));
  const int walkableClimb = static_cast<int>(std::floor(type.MaxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(type.Radius / cs));
  // Wider than the erosion reaches, so that the heightfield's artificial rim does not eat into the
  // tile itself.
  const int border = walkableRadius + 3;

  // Which triangles an agent may stand on, and the areas they bring.
  rcContext ctx(false);
  // Marked in a list of its own because Recast writes its one walkable value, which would
  // overwrite the areas the sources brought.
  std::vector<unsigned char> walkable(tris.Areas.size(), 0);
  rcMarkWalkableTriangles(&ctx, type.MaxSlope, tris.Vertices.data(), tris.VertexCount(), tris.Indices.data(), tris.Count(),
                          walkable.data());
  std::set<int> used;
  for (std::size_t i = 0; i < walkable.size(); ++i) {
    // Too steep a triangle loses its area but stays in the list: it is still voxelised, and so
    // still blocks the way.
    if (walkable[i] == 0) tris.Areas[i] = 0;
    if (tris.Areas[i] != 0) used.insert(AreaOfRecast(tris.Areas[i]));
  }
  if (used.empty()) throw std::invalid_argument("the build sources hold nothing an agent can stand on");
  // Detour's polygon flags are 16 bits wide and each area in use takes one.
  if (used.size() > 16) {
    throw std::invalid_argument("the build sources use " + std::to_string(used.size()) +
                                " different areas; a navigation mesh holds at most 16");
  }
  auto mesh = std::make_unique<MeshInstance>();
  mesh->Type = type;
  int bit = 0;
  // Bits go out in ascending area order: areas 0, 3 and 5 in use get 1, 2 and 4.
  for (int area : used) mesh->Areas.Bit[static_cast<std::size_t>(area)] = static_cast<std::uint16_t>(1u << bit++);
  // Points into the MeshInstance itself, which stays put on the heap when its unique_ptr moves. It
  // has to be set before tiles are built, since process reads it.
  mesh->Process.Flags = &mesh->Areas;

  float bmin[3], bmax[3];
  rcCalcBounds(tris.Vertices.data(), tris.VertexCount(), bmin, bmax);
  int gridWidth = 0, gridHeight = 0;
  rcCalcGridSize(bmin, bmax, cs, &gridWidth, &gridHeight);
  // Rounded up so that a last, partly filled tile counts: 100 voxels at 48 a tile give 147 / 48 =
  // 3.
  const int tilesX = (gridWidth + tileSize - 1) / tileSize;
  const int tilesZ = (gridHeight + tileSize - 1) / tileSize;
  constexpr int kLayersPerTile = 4;
  const int maxTiles = tilesX * tilesZ * kLayersPerTile;
  const float tileWorld = static_cast<float>(tileSize) * cs;

  dtTileCacheParams cacheParams{};
  std::copy(bmin, bmin + 3, cacheParams.orig);
  cacheParams.cs = cs;
  cacheParams.ch = ch;
  cacheParams.width = tileSize;
  cacheParams.height = tileSize;
  // World units here, unlike the voxel counts the Recast calls below take.
  cacheParams.walkableHeight = type.Height;
  cacheParams.walkableRadius = type.Radius;
  cacheParams.walkableClimb = type.MaxClimb;
  cacheParams.maxSimplificationError = 1.3f;
  cacheParams.maxTiles = maxTiles;
  cacheParams.maxObstacles = 256;
  mesh->Cache.reset(dtAllocTileCache());
  if (!mesh->Cache || dtStatusFailed(mesh->Cache->init(&cacheParams, &mesh->Alloc, &mesh->Compressor, &mesh->Process))) {
    Fail("the tile cache would not start");
  }

  // Detour's polygon references share 22 bits between tiles and polygons.
  int tileBits = 1;
  while ((1 << tileBits) < maxTiles && tileBits < 14) ++tileBits;
  dtNavMeshParams meshParams{};
  std::copy(bmin, bmin + 3, meshParams.orig);
  meshParams.tileWidth = tileWorld;
  meshParams.tileHeight = tileWorld;
  // 200 tiles need 8 bits, for 256 tiles, and leave 14 for up to 16384 polygons in each.
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (22 - tileBits);
  mesh->Mesh.reset(dtAllocNavMesh());
  if (!mesh->Mesh || dtStatusFailed(mesh->Mesh->init(&meshParams))) Fail("the mesh would not start");

  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      // The tile's voxels, with a border so that its edges see their neighbours.
      const float pad = static_cast<float>(border) * cs;
      const float tileMin[3] = {bmin[0] + static_cast<float>(tx) * tileWorld - pad, bmin[1],
                                bmin[2] + static_cast<float>(tz) * tileWorld - pad};
      const float tileMax[3] = {bmin[0] + static_cast<float>(tx + 1) * tileWorld + pad, bmax[1],
                                bmin[2] + static_cast<float>(tz + 1) * tileWorld + pad};
      const int cells = tileSize + border * 2;
      std::unique_ptr<rcHeightfield, RecastFree> solid(rcAllocHeightfield());
      if (!solid || !rcCreateHeightfield(&ctx, *solid, cells, cells, tileMin, tileMax, cs, ch)) Fail("no heightfield");
      // Each tile is handed all the triangles and Recast clips them to its bounds. The climb is
      // the merge threshold: where span tops differ by no more, the higher area wins.
      if (!rcRasterizeTriangles(&ctx, tris.Vertices.data(), tris.VertexCount(), tris.Indices.data(), tris.Areas.data(),
                                tris.Count(), *solid, walkableClimb)) {
        Fail("the triangles would not rasterise");
      }
      // This filter can make spans walkable again and the next two only take away, so it comes
      // first; run last, it could give back ledges and low gaps they had ruled out.
      rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
      rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
      rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);
      std::unique_ptr<rcCompactHeightfield, RecastFree> compact(rcAllocCompactHeightfield());
      if (!compact || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact)) {
        Fail("no compact heightfield");
      }
      // Obstacles are cut later from the eroded layers, which is why NavigationScene::AddObstacle
      // widens them by the radius itself.
      if (!rcErodeWalkableArea(&ctx, walkableRadius, *compact)) Fail("the agent's radius would not erode");
      std::unique_ptr<rcHeightfieldLayerSet, RecastFree> layers(rcAllocHeightfieldLayerSet());
      // A layer holds one height per cell, so a floor and a bridge over it end up in separate
      // layers of the same tile. The border is cut off here.
      if (!layers || !rcBuildHeightfieldLayers(&ctx, *compact, border, walkableHeight, *layers)) Fail("no layers");
      for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The cache's grid is flat: its y is the world's z, as for miny and maxy below.
        header.ty = tz;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&mesh->Compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
          Fail("a layer would not store");
        }
        // On success the cache owns data and frees it; on failure it is still ours, hence the
        // dtFree before the throw.
        if (dtStatusFailed(mesh->Cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
          dtFree(data);
          Fail("the tile cache is full");
        }
      }
    }
  }
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      if (dtStatusFailed(mesh->Cache->buildNavMeshTilesAt(tx, tz, mesh->Mesh.get()))) Fail("a tile would not build");
    }
  }

  // Query and crowd keep raw pointers to the mesh, so it has to be initialised before them and
  // outlive both.
  mesh->Query.reset(dtAllocNavMeshQuery());
  if (!mesh->Query || dtStatusFailed(mesh->Query->init(mesh->Mesh.get(), 4096))) Fail("the query would not start");
  constexpr int kMaxAgents = 256;
  mesh->Crowd.reset(dtAllocCrowd());
  if (!mesh->Crowd || !mesh->Crowd->init(kMaxAgents, type.Radius, mesh->Mesh.get())) Fail("the crowd would not start");
  return mesh;
}

}  // namespace cairn::engine::detail
