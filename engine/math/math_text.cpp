/*
 * Turns maths values into text. The ToString overloads pass their components in order to Tuple,
 * and the stream operators write what ToString returns, so both routes give the same text.
 */
#include "engine/math/math_text.h"

#include <charconv>
#include <initializer_list>
#include <ostream>

namespace cairn::engine {
namespace {

// Shortest text that reads back as the same float.
std::string Tuple(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    first = false;
    char buffer[32];
    // Called without a precision, to_chars picks the shortest form that reads back exactly,
    // whatever the locale: 0.1f becomes "0.1" and 1.0f becomes "1". No float's shortest form comes
    // near 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    out.append(buffer, result.ptr);
  }
  out += ")";
  return out;
}

}  // namespace

std::string ToString(Vector2 v) { return Tuple({v.x, v.y}); }
std::string ToString(Vector3 v) { return Tuple({v.x, v.y, v.z}); }
std::string ToString(Vector4 v) { return Tuple({v.x, v.y, v.z, v.w}); }
std::string ToString(Quaternion q) { return Tuple({q.x, q.y, q.z, q.w}); }
std::string ToString(Color c) { return "RGBA" + Tuple({c.r, c.g, c.b, c.a}); }
std::string ToString(const Rect& r) { return "Rect" + Tuple({r.x, r.y, r.width, r.height}); }

std::ostream& operator<<(std::ostream& out, Vector2 v) { return out << ToString(v); }
std::ostream& operator<<(std::ostream& out, Vector3 v) { return out << ToString(v); }
std::ostream& operator<<(std::ostream& out, Vector4 v) { return out << ToString(v); }
std::ostream& operator<<(std::ostream& out, Quaternion q) { return out << ToString(q); }
std::ostream& operator<<(std::ostream& out, Color c) { return out << ToString(c); }
std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << ToString(r); }

}  // namespace cairn::engine
