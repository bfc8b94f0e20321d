#pragma once
// Rectangles, axis-aligned boxes, rays and planes.

#include "engine/math/vector.h"

namespace cairn::engine {

// A rectangle from its minimum corner (x, y) with a width and height. A negative width or
// height is kept as given; XMin/XMax and the tests order the edges.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  float XMin() const;
  float XMax() const;
  float YMin() const;
  float YMax() const;
  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  Vector2 Min() const { return {XMin(), YMin()}; }
  Vector2 Max() const { return {XMax(), YMax()}; }

  // Inside or on the minimum edges, outside on the maximum edges.
  bool Contains(Vector2 point) const;
  // The two share more than an edge.
  bool Overlaps(const Rect& other) const;

  constexpr bool operator==(const Rect&) const = default;
};

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  Ray() = default;
  // The direction is normalised.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box by its centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);
  // Grows to hold the point or box.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows every side by amount / 2.
  void Expand(float amount);

  // Inside or on the faces.
  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // The nearest point inside the box (the point itself when inside).
  Vector3 ClosestPoint(Vector3 point) const;
  float SqrDistance(Vector3 point) const;
  // Whether the ray meets the box; distance is where it enters (0 when it starts inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float ignored;
    return IntersectRay(ray, ignored);
  }
};

// The points p with Dot(normal, p) + distance == 0; the normal is a unit vector.
struct Plane {
  Vector3 normal = Vector3::Up();
  float distance = 0.0f;

  Plane() = default;
  Plane(Vector3 inNormal, float d);
  Plane(Vector3 inNormal, Vector3 inPoint);
  // Through three points; the normal is Cross(b - a, c - a) normalised.
  Plane(Vector3 a, Vector3 b, Vector3 c);

  constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  // True on the side the normal points to.
  constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
  constexpr Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
  // Where the ray meets the plane. False, with enter 0, for a ray parallel to it; false, with
  // a negative enter, for a plane behind the ray.
  bool Raycast(const Ray& ray, float& enter) const;
  Plane Flipped() const;
};

}  // namespace cairn::engine
