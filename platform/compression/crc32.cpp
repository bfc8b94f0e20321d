/*
 * Carries a CRC-32 across a buffer of any length by chaining zlib calls, each starting from the
 * last one's result.
 */
#include "platform/compression/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace cairn::crc32 {

std::uint32_t Update(std::uint32_t crc, std::string_view data) {
  // zlib takes lengths of 32 bits.
  constexpr std::size_t kPiece = std::numeric_limits<uInt>::max();
  uLong value = crc;
  // Empty data skips the loop and returns crc unchanged.
  while (!data.empty()) {
    const std::size_t n = std::min(data.size(), kPiece);
    value = ::crc32(value, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(n));
    data.remove_prefix(n);
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace cairn::crc32
