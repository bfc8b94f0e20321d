#pragma once
// CRC-32C (the Castagnoli polynomial, reflected; initial value and final XOR all ones), the
// checksum the save file carries: it detects every change of up to three bits in a text of the
// save's size, every odd number of changed bits and every burst of up to 32. Computed by the
// processor's CRC-32C instruction where it has one, else eight bytes at a step from tables
// built at compile time; both give the same value.

#include <cstdint>
#include <string_view>

namespace cairn {

// The CRC-32C of text; crc is the CRC-32C of bytes before it, to continue from (0 for none),
// so Crc32c(b, Crc32c(a)) == Crc32c(a + b).
uint32_t Crc32c(std::string_view text, uint32_t crc = 0) noexcept;

namespace crc32c_detail {
// The tables' way, which Crc32c takes on a processor without the instruction.
uint32_t Portable(std::string_view text, uint32_t crc = 0) noexcept;
}  // namespace crc32c_detail

}  // namespace cairn
