#include "client/ui/hud/float_to_string_cacher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::ui {

namespace {

struct FloatTexts {
  // Keyed by the value's bits: NaN is one key (it equals nothing, itself included).
  std::unordered_map<std::uint32_t, std::string> Texts;
};

std::string TwoDecimals(float value) {
  // to_chars never looks at the locale; the largest float has 39 digits before the point.
  std::array<char, 64> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
  std::string text(buffer.data(), written.ptr);
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

}  // namespace

const std::string& FloaToStringCacher::GetString(engine::World& world, float value) {
  auto& texts = world.Statics().Get<FloatTexts>().Texts;
  const auto key = std::bit_cast<std::uint32_t>(value);
  auto found = texts.find(key);
  if (found == texts.end()) found = texts.emplace(key, TwoDecimals(value)).first;
  return found->second;
}

}  // namespace cairn::ui
