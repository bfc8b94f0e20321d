#pragma once
// gzip, as the content network serves its compressed documents ("<name>.gz"). The reader takes
// what came over the network, so it is bounded: the caller states how large the inflated data
// may grow, and data past it is refused as bad data before memory runs out (a few kilobytes of
// gzip can inflate to gigabytes).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cairn::gzip {

class GzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The inflated bytes of whole gzip data: one member, or several one after another. Throws
// GzipError for data that is empty, not gzip, corrupt (its check fails), cut short, followed by
// other bytes, or inflating to more than maxInflatedBytes.
std::string Decompress(std::string_view data, std::size_t maxInflatedBytes);

// One gzip member holding data (what the tests' content network serves).
std::string Compress(std::string_view data);

// The zlib framing of the same deflate data (a PNG's image data): one stream, bounded as above;
// throws GzipError for data that is empty, corrupt, cut short or followed by other bytes.
std::string InflateZlib(std::string_view data, std::size_t maxInflatedBytes);
std::string DeflateZlib(std::string_view data);

}  // namespace cairn::gzip
