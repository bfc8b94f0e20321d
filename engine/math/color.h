#pragma once
// Colours: `Color` holds linear 0..1 floats, `Color32` bytes. Colour texts in the definitions
// and in rich text use the HTML colour syntax:
//   #RGB, #RGBA, #RRGGBB, #RRGGBBAA   hexadecimal digits in either case; a missing alpha is
//                                     opaque, and a short digit stands for itself twice
//   red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver,
//   grey, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta
//                                     named colours, in either case
// Anything else (no '#', another length, a stray character, surrounding blanks) does not parse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace cairn::engine {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 1, 0, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Component-wise, t clamped to [0, 1].
  static Color Lerp(Color from, Color to, float t);
  static constexpr Color LerpUnclamped(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  constexpr bool Exactly(Color o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each component clamped to [0, 1] and taken to the nearest of the 256 steps.
  explicit Color32(Color c);

  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  constexpr bool operator==(const Color32&) const = default;
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
constexpr Color operator/(Color x, float k) { return {x.r / k, x.g / k, x.b / k, x.a / k}; }
// Equal as 4-vectors are: squared distance below 1e-10.
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }

// The colour a text names, or none when it is not in the syntax above.
std::optional<Color> ParseHtmlColor(std::string_view text);

// Upper-case hexadecimal digits without '#': six (RRGGBB) or eight (RRGGBBAA), each component
// taken to its nearest byte.
std::string ToHtmlStringRGB(Color c);
std::string ToHtmlStringRGBA(Color c);

}  // namespace cairn::engine
