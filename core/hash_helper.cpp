#include "core/hash_helper.h"

#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "core/hashing/string_hash.h"

namespace cairn {
namespace {

struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
};

// Type hashes are asked for again and again (module order, tick order, state formatter), and
// the names come from a fixed set, so the cache only grows.
class TypeHashCache {
 public:
  std::int32_t Get(std::string_view typeName) {
    {
      std::shared_lock lock(mutex_);
      if (auto it = hashes_.find(typeName); it != hashes_.end()) return it->second;
    }
    const std::int32_t hash = StringHash(typeName);
    std::unique_lock lock(mutex_);
    return hashes_.try_emplace(std::string(typeName), hash).first->second;
  }

 private:
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> hashes_;
};

TypeHashCache& CalculatedHashesOfTypes() {
  static TypeHashCache cache;
  return cache;
}

// Right shift that copies the sign bit, done on the bit pattern.
constexpr std::uint32_t ShiftRightArithmetic(std::uint32_t value, unsigned bits) noexcept {
  const std::uint32_t shifted = value >> bits;
  return (value & 0x80000000u) != 0 ? shifted | ~(0xFFFFFFFFu >> bits) : shifted;
}

std::int32_t ByteHash(const std::byte* data, std::size_t count) noexcept {
  std::uint32_t h = 0x811C9DC5u;
  for (std::size_t i = 0; i < count; ++i) {
    h ^= static_cast<std::uint32_t>(data[i]);
    h *= 16777619u;
  }
  h += h << 13;
  h ^= ShiftRightArithmetic(h, 7);
  h += h << 3;
  h ^= ShiftRightArithmetic(h, 17);
  h += h << 5;
  return static_cast<std::int32_t>(h);
}

}  // namespace

std::int32_t HashHelper::ComputeTypeHash(std::string_view typeName) {
  return CalculatedHashesOfTypes().Get(typeName);
}

std::int32_t HashHelper::ComputeMethodHash(std::string_view declaringTypeName,
                                           std::string_view methodName) {
  StringHashBuilder builder;
  builder.AddUtf8(declaringTypeName);
  builder.AddUnit(u'.');
  builder.AddUtf8(methodName);
  return builder.Result();
}

std::int32_t HashHelper::ComputeHash(std::string_view text) { return StringHash(text); }

std::int32_t HashHelper::ComputeHash(std::u16string_view units) noexcept {
  return StringHash(units);
}

std::int32_t HashHelper::ComputeHash(std::span<const std::byte> data) noexcept {
  return ByteHash(data.data(), data.size());
}

std::int32_t HashHelper::ComputeHash(std::span<const std::byte> data, std::int32_t offset,
                                     std::int32_t end) {
  if (offset >= end) return ByteHash(nullptr, 0);
  if (offset < 0) {
    throw std::out_of_range("byte hash offset " + std::to_string(offset) + " is negative");
  }
  if (static_cast<std::size_t>(end) > data.size()) {
    throw std::out_of_range("byte hash end " + std::to_string(end) + " is beyond the " +
                            std::to_string(data.size()) + " bytes of the data");
  }
  return ByteHash(data.data() + offset, static_cast<std::size_t>(end - offset));
}

}  // namespace cairn
