#pragma once
// Text forms of the maths types for logs and test messages: "(x, y, z)" with enough digits to
// tell apart any two floats that differ.

#include <iosfwd>
#include <string>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace cairn::engine {

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(Vector4 v);
std::string ToString(Quaternion q);
std::string ToString(Color c);
std::string ToString(const Rect& r);

std::ostream& operator<<(std::ostream& out, Vector2 v);
std::ostream& operator<<(std::ostream& out, Vector3 v);
std::ostream& operator<<(std::ostream& out, Vector4 v);
std::ostream& operator<<(std::ostream& out, Quaternion q);
std::ostream& operator<<(std::ostream& out, Color c);
std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace cairn::engine
