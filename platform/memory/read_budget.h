#pragma once
// How much memory one read of outside input may make. A reader's checks keep every declared
// count within the bytes that remain, but a byte can still stand for a large value (a nil for
// a record, "{}" for a record in JSON): ten megabytes of nils would make ten million records.
// So the formats charge what they create against a budget proportional to the input's size,
// before they allocate it, and a read that would go beyond fails instead.
//
// The multiple leaves room for the densest input the game writes (an empty inventory slot:
// four bytes of MessagePack for a 64-byte record) and bounds what a crafted input can make to a
// few dozen times its size.

#include <cstddef>
#include <cstdint>

namespace cairn {

class ReadMemoryBudget {
 public:
  static constexpr std::uint64_t PerInputByte = 32;
  // What even the smallest input may make (a command argument's default-made record).
  static constexpr std::uint64_t Allowance = std::uint64_t{1} << 20;

  explicit ReadMemoryBudget(std::size_t inputSize)
      : limit_(PerInputByte * static_cast<std::uint64_t>(inputSize) + Allowance), left_(limit_) {}

  // Takes bytes from the budget; false, taking nothing, when they exceed what is left.
  bool Take(std::uint64_t bytes) noexcept {
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
  }
  std::uint64_t Limit() const noexcept { return limit_; }

 private:
  std::uint64_t limit_;
  std::uint64_t left_;
};

}  // namespace cairn
