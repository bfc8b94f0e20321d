#pragma once
// Bytes written out as numbers, for the golden byte layouts of the records.

#include <cstddef>
#include <initializer_list>

#include "core/records/value_types.h"

namespace cairn::testsupport {

inline Bytes Hex(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out.push_back(static_cast<std::byte>(b));
  return out;
}

}  // namespace cairn::testsupport
