/*
 * Holds the drawn lines and decides by frame number or game time which are still current. Line
 * throws out stale entries before adding its own, while Record only filters a copy, so an expired
 * line may stay stored until the next Line call but is not returned.
 */
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/scene/world.h"
#include "engine/time/frame_time.h"

namespace cairn::engine {

DebugDraw& DebugDraw::Of(World& world) { return world.Statics().Get<DebugDraw>(); }

bool DebugDraw::Current(const DebugDrawLine& line) const {
  const FrameTime& time = world_.Time();
  return line.Frame == time.FrameCount() || time.TimeAsDouble() < line.Until;
}

void DebugDraw::Line(Vector3 from, Vector3 to, Color colour, float duration) {
  // Lines of past frames go as new ones come, so the record never outgrows what is shown.
  std::erase_if(lines_, [this](const DebugDrawLine& line) { return !Current(line); });
  const FrameTime& time = world_.Time();
  // A line drawn at time 5 for 2 seconds gets Until 7 and shows while the time is below 7. Without
  // a duration, Until is reset to 0 and the frame number decides.
  const double lasting = std::isfinite(duration) && duration > 0.0f ? static_cast<double>(duration) : 0.0;
  lines_.push_back(DebugDrawLine{from, to, colour, time.FrameCount(), time.TimeAsDouble() + lasting});
  if (lasting == 0.0) lines_.back().Until = 0.0;
}

void DebugDraw::Ray(Vector3 origin, Vector3 direction, Color colour, float duration) {
  Line(origin, origin + direction, colour, duration);
}

std::vector<DebugDrawLine> DebugDraw::Record() const {
  std::vector<DebugDrawLine> shown;
  std::copy_if(lines_.begin(), lines_.end(), std::back_inserter(shown), [this](const DebugDrawLine& line) { return Current(line); });
  return shown;
}

}  // namespace cairn::engine
