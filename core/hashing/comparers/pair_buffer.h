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
  explicit PairBufferScope(size_t count) : base_(Buffer().used), count_(count) {
    auto& buffer = Buffer();
    const size_t end = base_ + count;
    if (end > buffer.pairs.size()) buffer.pairs.resize(std::max(end, buffer.pairs.size() * 2));
    buffer.used = end;
  }
  ~PairBufferScope() { Buffer().used = base_; }
  PairBufferScope(const PairBufferScope&) = delete;
  PairBufferScope& operator=(const PairBufferScope&) = delete;

  // Nested scopes may grow (and so move) the buffer: address pairs by index while filling.
  Hashes& operator[](size_t i) { return Buffer().pairs[base_ + i]; }
  // Valid until the next scope is opened on this thread.
  std::span<Hashes> Pairs() { return std::span<Hashes>(Buffer().pairs.data() + base_, count_); }

 private:
  static pair_buffer_detail::Buffer& Buffer() { return pair_buffer_detail::buffer; }

  size_t base_;
  size_t count_;
};

}  // namespace cairn::comparers
