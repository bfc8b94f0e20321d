#pragma once
// The texts of numbers with two decimals ("1.50"), kept once made, like IntToStringCacher. The
// point is always a point: the text does not follow the device's language, so screens look the
// same everywhere. The cache lives as long as the world and only grows.

#include <string>

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::ui {

struct FloaToStringCacher {
  static const std::string& GetString(engine::World& world, float value);
};

}  // namespace cairn::ui
