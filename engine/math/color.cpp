/*
 * Converts colours to and from HTML colour text. ParseHtmlColor hands text that starts with '#' to
 * ParseHex and looks up other text in kNamedColors; either way the result is a Color32 widened to
 * floats. The writers go the other way, rounding a Color to bytes through Color32 and appending
 * two digits for each byte.
 */
#include "engine/math/color.h"

#include <array>
#include <cmath>

#include "engine/math/scalar.h"

namespace cairn::engine {
namespace {

struct NamedColor {
  std::string_view Name;
  Color32 Value;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {255, 0, 0, 255}},         {"cyan", {0, 255, 255, 255}},     {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},    {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},    {"lime", {0, 255, 0, 255}},       {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},   {"silver", {192, 192, 192, 255}}, {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},         {"orange", {255, 165, 0, 255}},   {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},      {"green", {0, 128, 0, 255}},      {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},        {"teal", {0, 128, 128, 255}},     {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

// Gives -1 for a character that is no hexadecimal digit, which ParseHex takes as a reason to
// reject the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the first text is lowered, so the second must already be in lower case, as the names in the
// table are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != b[i]) return false;
  }
  return true;
}

std::optional<Color32> ParseHex(std::string_view digits) {
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  int values[8];
  for (size_t i = 0; i < n; ++i) {
    values[i] = HexDigit(digits[i]);
    if (values[i] < 0) return std::nullopt;
  }
  // Alpha starts at 255 so that the three- and six-digit forms, which never write c[3], come out
  // opaque.
  std::uint8_t c[4] = {0, 0, 0, 255};
  if (n <= 4) {
    // Multiplying by 17 doubles the digit: 'a' is 10, and 10 * 17 = 170 = 0xAA.
    for (size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint8_t>(values[i] * 17);
  } else {
    for (size_t i = 0; i < n / 2; ++i) c[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
  }
  return Color32{c[0], c[1], c[2], c[3]};
}

std::uint8_t ToByte(float component) {
  // Clamping comes first so that the product stays within 0..255 and the narrowing cannot wrap:
  // 0.25 gives 63.75 and so 64, while 1.5 gives 255.
  return static_cast<std::uint8_t>(RoundToInt(Clamp01(component) * 255.0f));
}

void AppendHex(std::string& out, std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[value >> 4]);
  out.push_back(kDigits[value & 0xF]);
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    if (auto c = ParseHex(text.substr(1))) return c->ToColor();
    // A malformed '#' text ends here and is not tried as a name.
    return std::nullopt;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoringCase(text, named.Name)) return named.Value.ToColor();
  }
  return std::nullopt;
}

std::string ToHtmlStringRGB(Color c) {
  const Color32 bytes(c);
  std::string out;
  out.reserve(6);
  AppendHex(out, bytes.r);
  AppendHex(out, bytes.g);
  AppendHex(out, bytes.b);
  return out;
}

std::string ToHtmlStringRGBA(Color c) {
  std::string out = ToHtmlStringRGB(c);
  AppendHex(out, Color32(c).a);
  return out;
}

}  // namespace cairn::engine
