/*
 * Turns a world's colliders into the sources a navigation mesh is built from. Each active,
 * non-trigger collider on a wanted layer takes its area from the nearest modifier up its parents,
 * which can also leave it out. Boxes become a pose and a size, mesh colliders the triangles of
 * their convex hull, and other kinds are skipped.
 */
#include "engine/navigation/nav_mesh_build.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {

void NavMeshModifier::SetArea(int area) {
  if (area < 0 || area >= kNavAreaCount) throw std::out_of_range("area " + std::to_string(area) + " is not 0 to 31");
  area_ = area;
}

namespace {

// The nearest enabled modifier among the object and its parents.
const NavMeshModifier* ModifierOf(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    for (const NavMeshModifier* m : t->GetGameObject().GetComponents<NavMeshModifier>()) {
      // A disabled modifier is passed over, so one further up can still apply. The first enabled
      // one decides alone; nothing is merged.
      if (m->Enabled()) return m;
    }
  }
  return nullptr;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The faces of the points' convex hull (as the collider's shape is), fanned into triangles
// wound with their normals out.
void HullTriangles(const std::vector<Vector3>& points, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  std::vector<float> coords;
  for (Vector3 p : points) coords.insert(coords.end(), {p.x, p.y, p.z});
  btConvexHullComputer hull;
  // The stride is 12 bytes, three packed floats; the two zeros leave the hull unshrunk.
  hull.compute(coords.data(), static_cast<int>(3 * sizeof(float)), static_cast<int>(points.size()), 0, 0);
  // The mean of the hull's corners lies inside it and later tells outward from inward. Both the
  // mean and the face indices need vertices to be empty on entry.
  Vector3 centre;
  for (int i = 0; i < hull.vertices.size(); ++i) {
    const btVector3& v = hull.vertices[i];
    vertices.emplace_back(v.x(), v.y(), v.z());
    centre += vertices.back();
  }
  if (vertices.empty()) return;
  centre /= static_cast<float>(vertices.size());
  for (int f = 0; f < hull.faces.size(); ++f) {
    std::vector<int> face;
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* e = first;
    do {
      // Each edge adds one corner until the ring closes; the size test ends a ring that does not.
      face.push_back(e->getTargetVertex());
      e = e->getNextEdgeOfFace();
    } while (e != first && face.size() <= vertices.size());
    // A face of five corners gives (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < face.size(); ++i) {
      int a = face[0], b = face[i], c = face[i + 1];
      const Vector3 pa = vertices[static_cast<std::size_t>(a)];
      const Vector3 normal = Vector3::Cross(vertices[static_cast<std::size_t>(b)] - pa, vertices[static_cast<std::size_t>(c)] - pa);
      // A normal facing the centre means inward winding. With the centre at the origin, pa (0,1,0)
      // and edges (1,0,0) and (0,0,1), the normal is (0,-1,0) and the dot -1, so b and c swap.
      if (Vector3::Dot(normal, pa - centre) < 0.0f) std::swap(b, c);
      triangles.insert(triangles.end(), {a, b, c});
    }
  }
}

}  // namespace

std::vector<NavMeshBuildSource> CollectSources(World& world, LayerMask layers) {
  std::vector<NavMeshBuildSource> sources;
  for (Collider* collider : world.FindObjectsOfType<Collider>()) {
    if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
    const GameObject& object = collider->GetGameObject();
    if (!layers.Contains(object.Layer())) continue;
    const NavMeshModifier* modifier = ModifierOf(object);
    if (modifier != nullptr && modifier->IgnoreFromBuild()) continue;
    const Transform& t = object.GetTransform();
    NavMeshBuildSource source;
    source.Area = modifier != nullptr ? modifier->Area() : kWalkableArea;
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      const Vector3 scale = Abs(t.LossyScale());
      source.Shape = NavMeshBuildSource::Kind::Box;
      // Scale goes into the centre and size, so the matrix keeps scale one. Centre (1,0,0) and
      // size (1,1,1) under scale (2,1,1) give offset (2,0,0), then rotated, and size (2,1,1).
      source.Transform = Matrix4x4::TRS(t.Position() + t.Rotation() * Vector3::Scale(box->Center(), scale), t.Rotation(), Vector3::One());
      source.Size = Abs(Vector3::Scale(box->Size(), scale));
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
      // Fewer than four points cannot enclose a volume.
      if (mesh->Points().size() < 4) continue;
      source.Shape = NavMeshBuildSource::Kind::Mesh;
      // The hull stays in local space, so this matrix has to carry the scale, unlike a box's.
      source.Transform = t.LocalToWorldMatrix();
      HullTriangles(mesh->Points(), source.Vertices, source.Triangles);
    } else {
      continue;
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace cairn::engine
