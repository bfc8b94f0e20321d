#pragma once
// MessagePack writer into a growable byte buffer.
//
// Integers always take their shortest form whatever the declared width (300 in an int64 is
// cd 01 2c, -1 is ff); the one fixed-width form is WriteInt32Fixed for union keys. Strings and
// byte arrays take the headers the option set chooses (see Options). Everything else is alike
// in every mode.
//
// Our own few lines rather than msgpack-cxx's packer: that packer writes an integral float as an
// integer (3.0f as 03, -0.0f as 00), while every float here stays a float; and inlined writes
// into one buffer are quicker for the many tiny values of a record. The tests check that
// everything else comes out byte for byte as msgpack-cxx's packer writes it.
//
// Every write is inlined into the formatter that makes it, down to the bytes: left to the
// compiler, the room check and the bytes of a value became a call of their own per value. Only
// growing the buffer is a call.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/msgpack/format.h"

namespace cairn::msgpack {

#define CAIRN_MSGPACK_WRITE [[gnu::always_inline]] inline

class Writer {
 public:
  explicit Writer(Options options = Options::Standard()) : options_(options) {}

  const Options& GetOptions() const { return options_; }

  CAIRN_MSGPACK_WRITE void WriteNil() { Put1(0xc0); }
  CAIRN_MSGPACK_WRITE void WriteBool(bool v) { Put1(v ? 0xc3 : 0xc2); }

  // Shortest form: positive fixint, uint8/16/32/64 for non-negative values; negative fixint,
  // int8/16/32/64 for negative ones.
  CAIRN_MSGPACK_WRITE void WriteInt(int64_t v) {
    if (v >= 0) return WriteUInt(static_cast<uint64_t>(v));
    if (v >= -32) return Put1(static_cast<uint8_t>(v));
    if (v >= INT8_MIN) return Put(0xd0, static_cast<uint8_t>(v));
    if (v >= INT16_MIN) return Put(0xd1, static_cast<uint16_t>(v));
    if (v >= INT32_MIN) return Put(0xd2, static_cast<uint32_t>(v));
    Put(0xd3, static_cast<uint64_t>(v));
  }
  CAIRN_MSGPACK_WRITE void WriteUInt(uint64_t v) {
    if (v <= 0x7f) return Put1(static_cast<uint8_t>(v));
    if (v <= UINT8_MAX) return Put(0xcc, static_cast<uint8_t>(v));
    if (v <= UINT16_MAX) return Put(0xcd, static_cast<uint16_t>(v));
    if (v <= UINT32_MAX) return Put(0xce, static_cast<uint32_t>(v));
    Put(0xcf, v);
  }
  // Any integer type (not bool or character types), in its shortest form.
  template <std::integral T>
    requires(!std::is_same_v<T, bool>)
  CAIRN_MSGPACK_WRITE void WriteInteger(T v) {
    if constexpr (std::is_signed_v<T>)
      WriteInt(static_cast<int64_t>(v));
    else
      WriteUInt(static_cast<uint64_t>(v));
  }

  // The five-byte int32 form (d2 and 4 bytes), whatever the value: the form of union keys.
  CAIRN_MSGPACK_WRITE void WriteInt32Fixed(int32_t v) { Put(0xd2, static_cast<uint32_t>(v)); }

  CAIRN_MSGPACK_WRITE void WriteFloat32(float v) { Put(0xca, std::bit_cast<uint32_t>(v)); }
  CAIRN_MSGPACK_WRITE void WriteFloat64(double v) { Put(0xcb, std::bit_cast<uint64_t>(v)); }

  // UTF-8 text. OldSpec mode never uses str8: 32 to 65535 bytes take str16.
  CAIRN_MSGPACK_WRITE void WriteString(std::string_view s) {
    WriteStringHeader(s.size());
    PutBytes(s.data(), s.size());
  }
  CAIRN_MSGPACK_WRITE void WriteStringHeader(size_t length) {
    if (length <= 31) return Put1(static_cast<uint8_t>(0xa0 | length));
    if (length <= UINT8_MAX && !options_.OldSpec) return Put(0xd9, static_cast<uint8_t>(length));
    if (length <= UINT16_MAX) return Put(0xda, static_cast<uint16_t>(length));
    Put(0xdb, Length32(length, "a string"));
  }

  // A byte array: bin8/16/32, or in OldSpec mode the string headers (fixstr, str16,
  // str32), the older MessagePack format having no binary type.
  CAIRN_MSGPACK_WRITE void WriteBytes(std::span<const std::byte> bytes) {
    WriteBytesHeader(bytes.size());
    PutBytes(bytes.data(), bytes.size());
  }
  CAIRN_MSGPACK_WRITE void WriteBytesHeader(size_t length) {
    if (options_.OldSpec) {
      if (length <= 31) return Put1(static_cast<uint8_t>(0xa0 | length));
      if (length <= UINT16_MAX) return Put(0xda, static_cast<uint16_t>(length));
      return Put(0xdb, Length32(length, "a byte array"));
    }
    if (length <= UINT8_MAX) return Put(0xc4, static_cast<uint8_t>(length));
    if (length <= UINT16_MAX) return Put(0xc5, static_cast<uint16_t>(length));
    Put(0xc6, Length32(length, "a byte array"));
  }

  // Containers: fix form up to 15 entries, then 16- and 32-bit counts.
  CAIRN_MSGPACK_WRITE void WriteArrayHeader(size_t count) {
    if (count <= 15) return Put1(static_cast<uint8_t>(0x90 | count));
    if (count <= UINT16_MAX) return Put(0xdc, static_cast<uint16_t>(count));
    Put(0xdd, Length32(count, "an array"));
  }
  CAIRN_MSGPACK_WRITE void WriteMapHeader(size_t count) {
    if (count <= 15) return Put1(static_cast<uint8_t>(0x80 | count));
    if (count <= UINT16_MAX) return Put(0xde, static_cast<uint16_t>(count));
    Put(0xdf, Length32(count, "a map"));
  }

  size_t Size() const { return size_; }
  std::span<const std::byte> Bytes() const { return {buf_.data(), size_}; }
  // Moves out exactly the bytes written; the writer is empty afterwards.
  std::vector<std::byte> TakeBytes();
  // Forgets the bytes written, keeping the buffer's capacity.
  void Clear() { size_ = 0; }

 private:
  CAIRN_MSGPACK_WRITE std::byte* Extend(size_t n) {
    if (buf_.size() - size_ < n) [[unlikely]] Grow(n);
    std::byte* p = buf_.data() + size_;
    size_ += n;
    return p;
  }
  [[gnu::noinline]] void Grow(size_t n);

  CAIRN_MSGPACK_WRITE void Put1(uint8_t b) { *Extend(1) = static_cast<std::byte>(b); }
  // The type byte, then `v` big-endian in its own width.
  template <std::unsigned_integral U>
  CAIRN_MSGPACK_WRITE void Put(uint8_t code, U v) {
    std::byte* p = Extend(1 + sizeof(U));
    p[0] = static_cast<std::byte>(code);
    if constexpr (sizeof(U) > 1 && std::endian::native == std::endian::little) {
      if constexpr (sizeof(U) == 2) v = __builtin_bswap16(v);
      if constexpr (sizeof(U) == 4) v = __builtin_bswap32(v);
      if constexpr (sizeof(U) == 8) v = __builtin_bswap64(v);
    }
    std::memcpy(p + 1, &v, sizeof(U));
  }
  CAIRN_MSGPACK_WRITE uint32_t Length32(size_t length, const char* what) {
    if (length > UINT32_MAX) ThrowTooLong(what, length);
    return static_cast<uint32_t>(length);
  }
  [[noreturn]] static void ThrowTooLong(const char* what, size_t length);
  CAIRN_MSGPACK_WRITE void PutBytes(const void* data, size_t n) {
    if (n != 0) std::memcpy(Extend(n), data, n);
  }

  Options options_;
  std::vector<std::byte> buf_;  // its size is the capacity; size_ the bytes written
  size_t size_ = 0;
};

}  // namespace cairn::msgpack

#undef CAIRN_MSGPACK_WRITE
