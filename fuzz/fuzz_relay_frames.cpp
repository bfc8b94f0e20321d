// The relay's TCP stream as a server sends it, cut into reads. The first byte sets the largest
// frame (1 to 256 bytes) and the second the size of each read; the rest is the stream. The
// datagrams delivered must be exactly those a plain reading of the whole stream finds, in
// order, up to the first frame over the maximum; anything else is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/relay/relay_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cairn;
  using namespace cairn::relay;
  if (size < 2) return 0;
  const size_t maxFrame = static_cast<size_t>(data[0]) + 1;
  const size_t readSize = static_cast<size_t>(data[1] % 64) + 1;
  const std::span<const std::byte> stream(reinterpret_cast<const std::byte*>(data) + 2, size - 2);

  // The plain reading: whole frames while more than their header is left in the stream.
  std::vector<Bytes> expected;
  bool refused = false;
  for (size_t at = 0; stream.size() - at > 2;) {
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(stream[at])) |
                          (static_cast<size_t>(static_cast<uint8_t>(stream[at + 1])) << 8);
    if (length > maxFrame) {
      refused = true;
      break;
    }
    if (stream.size() - at < length + 2) break;
    expected.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + 2),
                          stream.begin() + static_cast<std::ptrdiff_t>(at + 2 + length));
    at += length + 2;
  }

  FrameReader reader(maxFrame);
  std::vector<Bytes> delivered;
  bool whole = true;
  for (size_t at = 0; at < stream.size() && whole;) {
    const std::span<std::byte> free = reader.Free();
    if (free.empty()) std::abort();  // a frame within the maximum always fits
    const size_t n = std::min({readSize, free.size(), stream.size() - at});
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), n, free.begin());
    at += n;
    whole = reader.Commit(n, [&](std::span<const std::byte> d) {
      if (d.size() > maxFrame) std::abort();
      delivered.emplace_back(d.begin(), d.end());
    });
  }
  // A refusal may come before the whole stream was read, never without an oversized frame.
  if (!whole && !refused) std::abort();
  if (delivered != expected) std::abort();
  return 0;
}
