#pragma once
// Where text sits in its box; the scene's text meshes and the UI's texts share it.

#include <cstdint>

namespace cairn::engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace cairn::engine
