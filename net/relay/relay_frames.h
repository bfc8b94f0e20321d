#pragma once
// The TCP stream format of the UDP-over-TCP relay, both directions: frames with nothing
// between them, each the datagram's length as an unsigned 16-bit little-endian number, then
// the datagram's bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/records/value_types.h"

namespace cairn::relay {

// The largest datagram the UDP side forwards, and the default largest a frame may carry.
inline constexpr size_t kMaxDatagram = 1498;
inline constexpr size_t kDefaultMaxFrame = 2998;

// Writes the two-byte header into the two bytes before a datagram of n bytes.
void WriteFrameHeader(std::byte* header, size_t n);

// Reassembles frames from a TCP stream, one read at a time, into a buffer of maxFrame + 2.
class FrameReader {
 public:
  explicit FrameReader(size_t maxFrame = kDefaultMaxFrame) : maxFrame_(maxFrame), buffer_(maxFrame + 2) {}

  // Where the next read goes, and how much it may take.
  std::span<std::byte> Free() { return std::span<std::byte>(buffer_).subspan(held_); }
  // Takes n bytes just read into Free() and hands every whole frame's datagram to sink, in
  // order. A frame is whole once more than its two header bytes are held (so two bytes alone,
  // even announcing an empty datagram, wait for more). False when a frame announces more than
  // the maximum: the stream cannot go on, and nothing after it is delivered.
  bool Commit(size_t n, const std::function<void(std::span<const std::byte>)>& sink);
  void Reset() { held_ = 0; }
  size_t Held() const noexcept { return held_; }
  size_t MaxFrame() const noexcept { return maxFrame_; }
  // The length the refused frame announced.
  size_t RefusedLength() const noexcept { return refused_; }

 private:
  size_t maxFrame_;
  std::vector<std::byte> buffer_;
  size_t held_ = 0;
  size_t refused_ = 0;
};

}  // namespace cairn::relay
