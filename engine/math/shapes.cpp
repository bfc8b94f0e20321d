/*
 * Answers containment, overlap, distance and ray queries on rectangles, axis-aligned boxes and
 * planes. Rectangle tests read their edges through XMin to YMax, so negative sizes still work; box
 * tests derive opposite corners from centre and half size through Min and Max. Changes to a box by
 * Encapsulate go through SetMinMax, which rebuilds both fields.
 */
#include "engine/math/shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/scalar.h"

namespace cairn::engine {

float Rect::XMin() const { return std::min(x, x + width); }
float Rect::XMax() const { return std::max(x, x + width); }
float Rect::YMin() const { return std::min(y, y + height); }
float Rect::YMax() const { return std::max(y, y + height); }

bool Rect::Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }

bool Rect::Overlaps(const Rect& o) const {
  return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // The centre is built from the new extents, so they must be set first: min 2 and max 6 give 2,
  // then 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, since an axis-aligned box that holds both holds everything
  // between them.
  Encapsulate(other.Min());
  Encapsulate(other.Max());
}

void Bounds::Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = Min();
  const Vector3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = Min(), hi = Max();
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray is inside the box between its latest entry and earliest exit.
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const Vector3 lo3 = Min(), hi3 = Max();
  const float lo[3] = {lo3.x, lo3.y, lo3.z};
  const float hi[3] = {hi3.x, hi3.y, hi3.z};
  float enter = -kInfinity;
  float exit = kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    // Dividing by zero here could give NaN for an origin on a face. A parallel ray hits only if it
    // already lies between the two faces.
    if (direction[axis] == 0.0f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / direction[axis];
    float t1 = (hi[axis] - origin[axis]) / direction[axis];
    // A negative direction meets the upper face first: slab 1 to 3, origin 5, direction -1 gives 4
    // and 2, swapped to 2 and 4.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (exit < 0.0f) return false;
  distance = std::max(enter, 0.0f);
  return true;
}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

// Solves Dot(normal, origin + direction * enter) + distance == 0. With normal up, distance 0,
// origin height 5 and direction straight down, -5 / -1 gives 5. An origin on the plane gives 0 and
// false.
bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  return enter > 0.0f;
}

// Negating both fields keeps the same points on the plane and swaps its sides.
Plane Plane::Flipped() const {
  Plane p;
  p.normal = -normal;
  p.distance = -distance;
  return p;
}

}  // namespace cairn::engine
