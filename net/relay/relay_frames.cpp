/*
 * Writes and reads length-prefixed frames; the reader delivers whole frames straight from its
 * buffer and keeps an unfinished tail for the next read.
 */
#include "net/relay/relay_frames.h"

#include <cstring>

namespace cairn::relay {

void WriteFrameHeader(std::byte* header, size_t n) {
  header[0] = static_cast<std::byte>(n & 0xFF);
  header[1] = static_cast<std::byte>((n >> 8) & 0xFF);
}

bool FrameReader::Commit(size_t n, const std::function<void(std::span<const std::byte>)>& sink) {
  held_ += n;
  size_t start = 0;
  while (held_ - start > 2) {
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(buffer_[start])) |
                          (static_cast<size_t>(static_cast<uint8_t>(buffer_[start + 1])) << 8);
    // Tested before waiting for the rest: a longer frame could never fit the buffer.
    if (length > maxFrame_) {
      refused_ = length;
      held_ = 0;
      return false;
    }
    if (held_ - start < length + 2) break;
    sink(std::span<const std::byte>(buffer_).subspan(start + 2, length));
    start += length + 2;
  }
  if (start > 0) {
    // Overwrites delivered bytes, so a sink's span is valid only during its call.
    std::memmove(buffer_.data(), buffer_.data() + start, held_ - start);
    held_ -= start;
  }
  return true;
}

}  // namespace cairn::relay
