#pragma once
// CRC-32 (IEEE 802.3, reflected, as zlib and gzip compute it), run over data in pieces: start
// from 0 and feed each piece the value of the last.

#include <cstdint>
#include <string_view>

namespace cairn::crc32 {

std::uint32_t Update(std::uint32_t crc, std::string_view data);
inline std::uint32_t Of(std::string_view data) { return Update(0, data); }

}  // namespace cairn::crc32
