// Reads arbitrary bytes as a gzip document from the content network. Any input either is
// refused with GzipError or inflates to at most the limit, and what it inflates to goes through
// gzip and back unchanged; anything else (a crash, another exception, more than the limit) is a
// finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/compression/gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::size_t kLimit = 1 << 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string inflated;
  try {
    inflated = cairn::gzip::Decompress(bytes, kLimit);
  } catch (const cairn::gzip::GzipError&) {
    return 0;
  }
  if (inflated.size() > kLimit) std::abort();
  if (cairn::gzip::Decompress(cairn::gzip::Compress(inflated), kLimit) != inflated) std::abort();
  return 0;
}
