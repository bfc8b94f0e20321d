/*
 * Holds the writer's out-of-line steps: growing the buffer, handing it over and refusing lengths
 * past 32 bits.
 */
#include "platform/msgpack/writer.h"

#include <algorithm>
#include <string>

namespace cairn::msgpack {

void Writer::Grow(size_t n) {
  // At least doubling keeps appends cheap: 128 full bytes plus 1 give 256, plus 300 give 428.
  size_t want = std::max({size_ + n, buf_.size() * 2, size_t{128}});
  buf_.resize(want);
}

std::vector<std::byte> Writer::TakeBytes() {
  buf_.resize(size_);
  std::vector<std::byte> out = std::move(buf_);
  buf_ = {};
  size_ = 0;
  return out;
}

void Writer::ThrowTooLong(const char* what, size_t length) {
  throw Error(ErrorCode::TooLong, 0,
              "MessagePack: cannot write " + std::string(what) + " of " + std::to_string(length) +
                  " (more than a 32-bit header holds)");
}

}  // namespace cairn::msgpack
