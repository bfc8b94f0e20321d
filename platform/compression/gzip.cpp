/*
 * Inflates and deflates whole buffers through zlib; the public functions differ only in the window
 * bits they pass, which choose gzip or zlib framing. Inflate loops, feeding input in pieces and
 * checking the caller's limit before it keeps each chunk of output. Deflate makes a single call
 * into a string sized beforehand.
 */
#include "platform/compression/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

namespace cairn::gzip {
namespace {

// zlib's window bits for gzip framing (rather than zlib's own or raw deflate).
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

// Owns the inflate state, so each return or throw in Inflate frees it; a copy would free it twice.
class Inflater {
 public:
  explicit Inflater(int windowBits) {
    if (inflateInit2(&stream_, windowBits) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
};

std::string Inflate(std::string_view data, std::size_t maxInflatedBytes, int windowBits, const char* kind) {
  if (data.empty()) throw GzipError(std::string(kind) + " data is empty");
  const bool gzip = windowBits == kGzipWindowBits;
  Inflater inflater(windowBits);
  z_stream& zs = inflater.Stream();
  std::string out;
  std::string_view rest = data;  // input not yet handed to zlib
  // Refills only once zlib has used up the last piece: moving next_in earlier would drop unread
  // input.
  const auto feed = [&] {
    if (zs.avail_in != 0 || rest.empty()) return;
    const std::size_t piece = std::min<std::size_t>(rest.size(), UINT_MAX);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
    zs.avail_in = static_cast<uInt>(piece);
    rest.remove_prefix(piece);
  };
  char buffer[1 << 16];
  for (;;) {
    feed();
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = sizeof buffer - zs.avail_out;
    // out never exceeds the limit, so the subtraction cannot wrap. With a limit of 100000, a first
    // chunk of 65536 leaves 34464, and a second of 40000 is refused before it is appended.
    if (produced > maxInflatedBytes - out.size())
      throw GzipError(std::string(kind) + " data inflates past the limit of " + std::to_string(maxInflatedBytes) + " bytes");
    out.append(buffer, produced);
    if (rc == Z_STREAM_END) {
      const std::size_t left = zs.avail_in + rest.size();
      if (left == 0) return out;
      if (!gzip) throw GzipError(std::string(kind) + " data is followed by " + std::to_string(left) + " other bytes");
      // Another member must follow straight away.
      feed();
      if (zs.avail_in < 2 || zs.next_in[0] != 0x1f || zs.next_in[1] != 0x8b)
        throw GzipError("gzip data is followed by " + std::to_string(left) + " bytes that are not gzip");
      // The reset leaves next_in and avail_in alone, so the next member is read from where this
      // one ended, and out keeps growing under the same limit.
      if (inflateReset(&zs) != Z_OK) throw GzipError("gzip data is corrupt");
      continue;
    }
    // Z_BUF_ERROR only says that no progress was possible; it means a cut stream once all the
    // input is used up.
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && rest.empty()) throw GzipError(std::string(kind) + " data is cut short");
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    // Z_NEED_DICT ends here too, so zlib data that needs a preset dictionary is refused.
    if (rc != Z_OK && rc != Z_BUF_ERROR)
      throw GzipError(std::string(kind) + " data is corrupt: " + (zs.msg != nullptr ? zs.msg : "unreadable"));
  }
}

std::string Deflate(std::string_view data, int windowBits) {
  if (data.size() > UINT_MAX) throw std::length_error("deflate compresses at most 4 GiB at once");
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  // Ended before rc is checked, so a failed run frees its state as well.
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate could not compress the data");
  return out;
}

}  // namespace

std::string Decompress(std::string_view data, std::size_t maxInflatedBytes) {
  return Inflate(data, maxInflatedBytes, kGzipWindowBits, "gzip");
}
std::string Compress(std::string_view data) { return Deflate(data, kGzipWindowBits); }
std::string InflateZlib(std::string_view data, std::size_t maxInflatedBytes) {
  return Inflate(data, maxInflatedBytes, MAX_WBITS, "zlib");
}
std::string DeflateZlib(std::string_view data) { return Deflate(data, MAX_WBITS); }

}  // namespace cairn::gzip
