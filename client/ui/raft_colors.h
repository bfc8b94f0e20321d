#pragma once
// The interface's fixed colours: named text colours, the disabled-button tint and the colour of
// each location-marker colour type. Every screen that draws one of these reads it here.
//
//   label.SetColor(RaftColors::Chardonnay);
//   marker.SetColor(RaftColors::GetColor(ColorType::Blue));   // (135, 244, 222) / 255
//
// The first eleven are exact binary fractions; the others are 8-bit values over 255.

#include <cstdint>

#include "engine/math/color.h"

namespace cairn {
enum class ColorType : std::int32_t;
}  // namespace cairn

namespace cairn::ui {

struct RaftColors {
  static constexpr engine::Color LightRed{0.80078125f, 0.23046875f, 0.1796875f, 1.0f};
  static constexpr engine::Color Red{0.6171875f, 0.04296875f, 0.05859375f, 1.0f};
  static constexpr engine::Color Green{0.109375f, 0.73828125f, 0.5234375f, 1.0f};
  static constexpr engine::Color Yellow{0.76171875f, 0.55859375f, 0.0703125f, 1.0f};
  static constexpr engine::Color Rose{0.984375f, 0.421875f, 0.41796875f, 1.0f};
  static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color LightGreen{0.62109375f, 0.99609375f, 0.80859375f, 1.0f};
  static constexpr engine::Color LightOrange{0.9921875f, 0.84375f, 0.69140625f, 1.0f};
  static constexpr engine::Color Purple{0.93359375f, 0.6875f, 0.99609375f, 1.0f};
  static constexpr engine::Color Vanilla{0.81640625f, 0.75390625f, 0.65625f, 1.0f};
  static constexpr engine::Color Sprout{0.7890625f, 0.85546875f, 0.6796875f, 1.0f};
  static constexpr engine::Color Chardonnay{1.0f, 188.0f / 255.0f, 143.0f / 255.0f, 1.0f};
  static constexpr engine::Color ButtonDisabled{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
  static constexpr engine::Color Geraldine{247.0f / 255.0f, 158.0f / 255.0f, 142.0f / 255.0f, 1.0f};
  static constexpr engine::Color SilverRust{203.0f / 255.0f, 193.0f / 255.0f, 183.0f / 255.0f, 1.0f};
  static constexpr engine::Color ColorTypeOrange{1.0f, 140.0f / 255.0f, 38.0f / 255.0f, 1.0f};
  static constexpr engine::Color ColorTypeYellow{242.0f / 255.0f, 215.0f / 255.0f, 36.0f / 255.0f, 1.0f};
  static constexpr engine::Color ColorTypeBlue{135.0f / 255.0f, 244.0f / 255.0f, 222.0f / 255.0f, 1.0f};
  static constexpr engine::Color ColorTypeGreen{177.0f / 255.0f, 222.0f / 255.0f, 55.0f / 255.0f, 1.0f};

  // The colour of a location marker's colour type; ArgumentOutOfRangeError naming "colorType"
  // for a value outside the four.
  static engine::Color GetColor(ColorType colorType);
};

}  // namespace cairn::ui
