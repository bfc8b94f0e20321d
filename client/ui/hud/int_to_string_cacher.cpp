#include "client/ui/hud/int_to_string_cacher.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::ui {

namespace {

struct IntTexts {
  IntTexts() {
    for (int i = 0; i <= 100; ++i) Texts.emplace(i, std::to_string(i));
  }
  // Node-based, so the texts handed out stay where they are as the cache grows.
  std::unordered_map<int, std::string> Texts;
};

}  // namespace

const std::string& IntToStringCacher::GetString(engine::World& world, int value) {
  auto& texts = world.Statics().Get<IntTexts>().Texts;
  auto found = texts.find(value);
  if (found == texts.end()) found = texts.emplace(value, std::to_string(value)).first;
  return found->second;
}

const std::string& IntToStringCacher::GetString(engine::World& world, float value) {
  // A float outside an int's range does not convert; such a value is shown as the range's end.
  constexpr float kLowest = static_cast<float>(std::numeric_limits<int>::min());
  constexpr float kBeyond = -kLowest;  // 2^31: the first float above every int
  int whole = 0;
  if (std::isnan(value)) {
    whole = 0;
  } else if (value >= kBeyond) {
    whole = std::numeric_limits<int>::max();
  } else if (value <= kLowest) {
    whole = std::numeric_limits<int>::min();
  } else {
    whole = static_cast<int>(value);  // truncates towards zero
  }
  return GetString(world, whole);
}

}  // namespace cairn::ui
