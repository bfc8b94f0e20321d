#pragma once
// Bounded MessagePack reader over a byte span.
//
// Outside bytes (a save, a network message, a log record) are never trusted: every read checks
// the bytes that remain before it moves, every declared length or count is checked against them
// before the caller can allocate for it (an array's count against one byte per element, a map's
// against two), nesting is limited by the option set, what the caller makes of the values is
// charged against a memory budget proportional to the input (ChargeMemory), and every violation
// raises Error with a message naming what was being read and at which offset. A failed typed
// read leaves the position at the value that failed (a failed Skip, inside the value it was
// skipping).
//
// Typed reads accept every form of their type: an int32 reads from any integer form whose value
// fits, a string from fixstr/str8/str16/str32 (the older MessagePack format's raw headers are
// the same bytes), a byte array from bin8/16/32 or fixstr/str16/str32 but not from str8, which
// the older format never wrote. PeekFormat tells which header comes next. A string read as text
// is always well-formed UTF-8: malformed sequences in the bytes become U+FFFD.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/memory/read_budget.h"
#include "platform/msgpack/format.h"
#include "platform/text/utf8.h"

namespace cairn::msgpack {

namespace detail {

template <class T>
constexpr std::string_view IntegerName() {
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) return "int8";
    else if constexpr (sizeof(T) == 2) return "int16";
    else if constexpr (sizeof(T) == 4) return "int32";
    else return "int64";
  } else {
    if constexpr (sizeof(T) == 1) return "uint8";
    else if constexpr (sizeof(T) == 2) return "uint16";
    else if constexpr (sizeof(T) == 4) return "uint32";
    else return "uint64";
  }
}

inline uint8_t U8(const std::byte* p) { return static_cast<uint8_t>(*p); }
inline uint16_t Load16(const std::byte* p) { return static_cast<uint16_t>((U8(p) << 8) | U8(p + 1)); }
inline uint32_t Load32(const std::byte* p) {
  return (uint32_t{U8(p)} << 24) | (uint32_t{U8(p + 1)} << 16) | (uint32_t{U8(p + 2)} << 8) | U8(p + 3);
}
inline uint64_t Load64(const std::byte* p) { return (uint64_t{Load32(p)} << 32) | Load32(p + 4); }

}  // namespace detail

class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes, Options options = Options::Standard())
      : begin_(bytes.data()),
        pos_(bytes.data()),
        end_(bytes.data() + bytes.size()),
        options_(options),
        memory_(bytes.size()) {}

  const Options& GetOptions() const { return options_; }
  size_t Position() const { return static_cast<size_t>(pos_ - begin_); }
  size_t Remaining() const { return static_cast<size_t>(end_ - pos_); }
  bool AtEnd() const { return pos_ == end_; }

  // The header form of the next value (0xc1 gives Format::NeverUsed); fails at the end.
  Format PeekFormat() const {
    NeedAt(pos_, 1, "a value");
    return FormatOf(detail::U8(pos_));
  }
  Type PeekType() const { return TypeOf(PeekFormat()); }

  // Nil-or-value: consumes a nil and returns true, or leaves any other value in place.
  bool TryReadNil() {
    NeedAt(pos_, 1, "a value");
    if (detail::U8(pos_) != 0xc0) return false;
    ++pos_;
    return true;
  }
  void ReadNil() {
    if (!TryReadNil()) ThrowUnexpected("nil");
  }

  // Only c2 and c3.
  bool ReadBool() {
    NeedAt(pos_, 1, "bool");
    uint8_t c = detail::U8(pos_);
    if (c != 0xc2 && c != 0xc3) ThrowUnexpected("bool");
    ++pos_;
    return c == 0xc3;
  }

  // An integer of type T from any integer form whose value fits T; otherwise an Overflow error
  // (a non-integer is WrongType).
  template <std::integral T>
    requires(!std::is_same_v<T, bool>)
  T ReadInteger() {
    constexpr std::string_view what = detail::IntegerName<T>();
    const std::byte* start = pos_;
    uint64_t bits;
    bool negative = DecodeInteger(what, bits);
    if (negative) {
      int64_t v = static_cast<int64_t>(bits);
      if constexpr (std::is_signed_v<T>) {
        if (v >= std::numeric_limits<T>::min()) return static_cast<T>(v);
      }
      pos_ = start;
      ThrowOverflow(what, std::to_string(v));
    }
    if (bits <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(bits);
    pos_ = start;
    ThrowOverflow(what, std::to_string(bits));
  }
  int8_t ReadInt8() { return ReadInteger<int8_t>(); }
  int16_t ReadInt16() { return ReadInteger<int16_t>(); }
  int32_t ReadInt32() { return ReadInteger<int32_t>(); }
  int64_t ReadInt64() { return ReadInteger<int64_t>(); }
  uint8_t ReadUInt8() { return ReadInteger<uint8_t>(); }
  uint16_t ReadUInt16() { return ReadInteger<uint16_t>(); }
  uint32_t ReadUInt32() { return ReadInteger<uint32_t>(); }
  uint64_t ReadUInt64() { return ReadInteger<uint64_t>(); }

  // From float32, float64 or any integer form (converted as by a cast).
  float ReadFloat32();
  double ReadFloat64();

  // A string from a str-family header (fixstr, str8, str16, str32) as text: malformed UTF-8
  // in it is replaced the standard way (platform/text/utf8.h), so no reader hands on bytes
  // that are not text.
  void ReadString(std::string& out) {
    const std::string_view raw = ReadRawStringView();
    if (utf8::IsWellFormed(raw)) {
      out.assign(raw);
    } else {
      out.clear();
      utf8::AppendWellFormed(out, raw);
    }
  }
  std::string ReadString() {
    std::string s;
    ReadString(s);
    return s;
  }
  std::optional<std::string> ReadNullableString() {
    if (TryReadNil()) return std::nullopt;
    return ReadString();
  }
  // The string's bytes as they stand, unchecked; the view points into the input.
  std::string_view ReadRawStringView() {
    size_t length = ReadStrHeader("string", false);
    std::string_view s(reinterpret_cast<const char*>(pos_), length);
    pos_ += length;
    return s;
  }

  // A byte array from bin8/16/32 or fixstr/str16/str32 (never str8). The view points into the input.
  std::span<const std::byte> ReadBytesView() {
    size_t length = ReadStrHeader("byte array", true);
    std::span<const std::byte> b(pos_, length);
    pos_ += length;
    return b;
  }
  std::vector<std::byte> ReadBytes() {
    auto b = ReadBytesView();
    return {b.begin(), b.end()};
  }
  std::optional<std::vector<std::byte>> ReadNullableBytes() {
    if (TryReadNil()) return std::nullopt;
    return ReadBytes();
  }

  // Container headers. The count is checked against the bytes that remain (each element takes
  // at least one byte), so a caller may reserve that many. They take no nesting step: the
  // caller does, with EnterNesting, where its format says.
  uint32_t ReadArrayHeader() { return ReadContainerHeader(false); }
  uint32_t ReadMapHeader() { return ReadContainerHeader(true); }

  // Skips one whole value of any type, nested containers included, without recursion; each
  // container inside it counts one nesting level against the limit.
  void Skip();

  // One step of the depth guard; given back when the returned object goes.
  class [[nodiscard]] NestingStep {
   public:
    NestingStep(NestingStep&& other) noexcept : reader_(std::exchange(other.reader_, nullptr)) {}
    NestingStep(const NestingStep&) = delete;
    NestingStep& operator=(const NestingStep&) = delete;
    NestingStep& operator=(NestingStep&&) = delete;
    ~NestingStep() {
      if (reader_ != nullptr) --reader_->depth_;
    }

   private:
    friend class Reader;
    explicit NestingStep(Reader& r) : reader_(&r) {}
    Reader* reader_;
  };
  // Fails with DepthExceeded when the step would go beyond Options::MaxDepth.
  NestingStep EnterNesting() {
    if (depth_ >= options_.MaxDepth) ThrowDepth();
    ++depth_;
    return NestingStep(*this);
  }
  uint32_t Depth() const { return depth_; }

  // Charges memory that a value read from these bytes is about to take (see
  // platform/memory/read_budget.h); fails with MemoryExceeded when it would go beyond the budget
  // of this input.
  void ChargeMemory(uint64_t bytes) {
    if (!memory_.Take(bytes)) ThrowMemory(bytes);
  }

 private:
  void NeedAt(const std::byte* at, size_t n, std::string_view what) const {
    if (static_cast<size_t>(end_ - at) < n) ThrowNotEnough(at, n, what);
  }

  // Decodes one integer of any form into two's complement bits; returns whether it is negative.
  bool DecodeInteger(std::string_view what, uint64_t& bits) {
    NeedAt(pos_, 1, what);
    const std::byte* p = pos_;
    uint8_t c = detail::U8(p);
    if (c <= 0x7f) {
      bits = c;
      pos_ += 1;
      return false;
    }
    if (c >= 0xe0) {
      bits = static_cast<uint64_t>(int64_t{static_cast<int8_t>(c)});
      pos_ += 1;
      return true;
    }
    int64_t s;
    switch (c) {
      case 0xcc: NeedAt(p, 2, what); bits = detail::U8(p + 1); pos_ += 2; return false;
      case 0xcd: NeedAt(p, 3, what); bits = detail::Load16(p + 1); pos_ += 3; return false;
      case 0xce: NeedAt(p, 5, what); bits = detail::Load32(p + 1); pos_ += 5; return false;
      case 0xcf: NeedAt(p, 9, what); bits = detail::Load64(p + 1); pos_ += 9; return false;
      case 0xd0: NeedAt(p, 2, what); s = static_cast<int8_t>(detail::U8(p + 1)); pos_ += 2; break;
      case 0xd1: NeedAt(p, 3, what); s = static_cast<int16_t>(detail::Load16(p + 1)); pos_ += 3; break;
      case 0xd2: NeedAt(p, 5, what); s = static_cast<int32_t>(detail::Load32(p + 1)); pos_ += 5; break;
      case 0xd3: NeedAt(p, 9, what); s = static_cast<int64_t>(detail::Load64(p + 1)); pos_ += 9; break;
      default: ThrowUnexpected(what);
    }
    bits = static_cast<uint64_t>(s);
    return s < 0;
  }

  // Reads a string or byte-array header and returns the payload length, checked against the
  // bytes that remain; pos_ is left at the payload.
  size_t ReadStrHeader(std::string_view what, bool bytes) {
    NeedAt(pos_, 1, what);
    const std::byte* p = pos_;
    uint8_t c = detail::U8(p);
    size_t header;
    size_t length;
    if ((c & 0xe0) == 0xa0) {
      header = 1;
      length = c & 0x1f;
    } else {
      switch (c) {
        case 0xd9:
          if (bytes) ThrowStr8Bytes();
          header = 2;
          break;
        case 0xda: header = 3; break;
        case 0xdb: header = 5; break;
        case 0xc4:
        case 0xc5:
        case 0xc6:
          if (!bytes) ThrowUnexpected(what);
          header = c == 0xc4 ? 2 : c == 0xc5 ? 3 : 5;
          break;
        default: ThrowUnexpected(what);
      }
      NeedAt(p, header, what);
      length = header == 2 ? detail::U8(p + 1) : header == 3 ? detail::Load16(p + 1) : detail::Load32(p + 1);
    }
    if (length > static_cast<size_t>(end_ - p) - header) ThrowLengthBeyond(what, "byte", "bytes", length, header);
    pos_ += header;
    return length;
  }

  uint32_t ReadContainerHeader(bool map) {
    std::string_view what = map ? "map header" : "array header";
    NeedAt(pos_, 1, what);
    const std::byte* p = pos_;
    uint8_t c = detail::U8(p);
    size_t header;
    uint32_t count;
    if ((c & 0xf0) == (map ? 0x80 : 0x90)) {
      header = 1;
      count = c & 0x0f;
    } else if (c == (map ? 0xde : 0xdc)) {
      header = 3;
      NeedAt(p, header, what);
      count = detail::Load16(p + 1);
    } else if (c == (map ? 0xdf : 0xdd)) {
      header = 5;
      NeedAt(p, header, what);
      count = detail::Load32(p + 1);
    } else {
      ThrowUnexpected(what);
    }
    uint64_t least = map ? uint64_t{count} * 2 : uint64_t{count};
    if (least > static_cast<size_t>(end_ - p) - header)
      ThrowLengthBeyond(map ? "map" : "array", map ? "entry" : "element", map ? "entries" : "elements", count,
                        header);
    pos_ += header;
    return count;
  }

  // Cold paths, out of line. Each names the value being read and the offset of pos_.
  [[noreturn]] void ThrowNotEnough(const std::byte* at, size_t needed, std::string_view what) const;
  [[noreturn]] void ThrowUnexpected(std::string_view what) const;
  [[noreturn]] void ThrowStr8Bytes() const;
  [[noreturn]] void ThrowOverflow(std::string_view what, const std::string& value) const;
  [[noreturn]] void ThrowLengthBeyond(std::string_view what, std::string_view unit, std::string_view units,
                                      uint64_t declared, size_t header) const;
  [[noreturn]] void ThrowDepth() const;
  [[noreturn]] void ThrowMemory(uint64_t bytes) const;

  const std::byte* begin_;
  const std::byte* pos_;
  const std::byte* end_;
  Options options_;
  uint32_t depth_ = 0;
  ReadMemoryBudget memory_;
};

}  // namespace cairn::msgpack
