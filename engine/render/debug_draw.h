#pragma once
// The frame's debug drawing: lines scene code draws to show what it thinks (a sight ray, a path
// it chose), kept as a record the scene pictures draw. Nothing is rendered on a device.
//
//   DebugDraw::Of(world).Line(eye, target, Color{1, 0, 0, 1});        // this frame only
//   DebugDraw::Of(world).Ray(origin, direction * range, colour, 2.0f); // two seconds
//
// A line drawn for no duration stays in the record for the frame it was drawn in; one with a
// duration stays until that much game time has passed.

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace cairn::engine {

class World;

struct DebugDrawLine {
  Vector3 From;
  Vector3 To;
  Color Colour;
  std::int64_t Frame = 0;  // the frame it was drawn in
  double Until = 0.0;      // game time it lasts to; its frame only when not after the drawing
};

class DebugDraw {
 public:
  static DebugDraw& Of(World& world);
  explicit DebugDraw(World& world) : world_(world) {}
  DebugDraw(const DebugDraw&) = delete;
  DebugDraw& operator=(const DebugDraw&) = delete;

  // A negative or non-finite duration counts as none.
  void Line(Vector3 from, Vector3 to, Color colour, float duration = 0.0f);
  void Ray(Vector3 origin, Vector3 direction, Color colour, float duration = 0.0f);

  // The lines of the current frame's record, oldest first.
  std::vector<DebugDrawLine> Record() const;

 private:
  bool Current(const DebugDrawLine& line) const;

  World& world_;
  std::vector<DebugDrawLine> lines_;
};

}  // namespace cairn::engine
