#pragma once
// The reusable buffer of entry hash pairs that the dictionary hash sorts. One buffer per
// thread, used as a stack: a dictionary takes the next count pairs, and a dictionary nested in
// its values takes the pairs after them while the outer one is still filling. After the first
// hashes of a state have grown it, hashing allocates nothing.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "core/hashing/comparers/hashes.h"

namespace cairn::comparers {

namespace pair_buffer_detail {
struct Buffer {
  std::vector<Hashes> pairs;
  size_t used = 0;
};
inline thread_local Buffer buffer;
}  // namespace pair_buffer_detail

class PairBufferScope {
 public:
  explicit PairBufferScope(size_t count) : buffer_(pair_buffer_detail::buffer), base_(buffer_.used), count_(count) {
    const size_t end = base_ + count;
    if (end > buffer_.pairs.size()) buffer_.pairs.resize(std::max(end, buffer_.pairs.size() * 2));
    buffer_.used = end;
  }
  ~PairBufferScope() { buffer_.used = base_; }
  PairBufferScope(const PairBufferScope&) = delete;
  PairBufferScope& operator=(const PairBufferScope&) = delete;

  // Nested scopes may grow (and so move) the buffer: address pairs by index while filling.
  Hashes& operator[](size_t i) { return buffer_.pairs[base_ + i]; }
  // Valid until the next scope is opened on this thread.
  std::span<Hashes> Pairs() { return std::span<Hashes>(buffer_.pairs.data() + base_, count_); }

 private:
  // The thread's buffer, found once per scope: every reach of a thread_local with a destructor
  // goes through its initialisation check.
  pair_buffer_detail::Buffer& buffer_;
  size_t base_;
  size_t count_;
};

}  // namespace cairn::comparers
