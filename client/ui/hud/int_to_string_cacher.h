#pragma once
// The decimal texts of whole numbers, kept once made, so labels redrawn every frame (counters,
// bars, badges) make no new text for a value they showed before. 0 to 100 are made at the first
// use; the cache lives as long as the world and only grows.
//
//   counter->SetText(IntToStringCacher::GetString(world, seconds));   // "17"

#include <string>

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

struct IntToStringCacher {
  static const std::string& GetString(engine::World& world, int value);
  // Truncated towards zero first (NaN reads as 0, values beyond an int as its nearest end).
  static const std::string& GetString(engine::World& world, float value);
};

}  // namespace cairn::ui
