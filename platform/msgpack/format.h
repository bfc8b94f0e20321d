#pragma once
// The MessagePack byte layer under the save and wire formats.
//
// Writer (writer.h) and Reader (reader.h) share three small things defined here: the header
// forms a value can take (Format), the option set that decides the writer's string and
// byte-array headers and the reader's nesting limit (Options), and the one error type every
// failure raises (Error).
//
// The reader is ours rather than msgpack-cxx's object-tree unpacker because the formats need
// what that unpacker hides: which header a value came in (a byte array may not arrive under a
// str8 header), typed reads with range checks, whole-value skips, and bounds that do not trust
// declared lengths.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace cairn::msgpack {

// The header form of one value, one per MessagePack type byte range.
enum class Format : uint8_t {
  PositiveFixInt,  // 0x00-0x7f
  FixMap,          // 0x80-0x8f
  FixArray,        // 0x90-0x9f
  FixStr,          // 0xa0-0xbf (the older MessagePack format's fixraw)
  Nil,             // 0xc0
  NeverUsed,       // 0xc1
  False,           // 0xc2
  True,            // 0xc3
  Bin8,            // 0xc4
  Bin16,
  Bin32,
  Ext8,  // 0xc7
  Ext16,
  Ext32,
  Float32,  // 0xca
  Float64,
  UInt8,  // 0xcc
  UInt16,
  UInt32,
  UInt64,
  Int8,  // 0xd0
  Int16,
  Int32,
  Int64,
  FixExt1,  // 0xd4
  FixExt2,
  FixExt4,
  FixExt8,
  FixExt16,
  Str8,  // 0xd9
  Str16,
  Str32,
  Array16,  // 0xdc
  Array32,
  Map16,  // 0xde
  Map32,
  NegativeFixInt,  // 0xe0-0xff
};

// The value type behind a format.
enum class Type : uint8_t { Nil, Bool, Integer, Float, String, Binary, Array, Map, Extension, Invalid };

constexpr Format FormatOf(uint8_t code) {
  if (code <= 0x7f) return Format::PositiveFixInt;
  if (code <= 0x8f) return Format::FixMap;
  if (code <= 0x9f) return Format::FixArray;
  if (code <= 0xbf) return Format::FixStr;
  if (code >= 0xe0) return Format::NegativeFixInt;
  // 0xc0..0xdf map one to one onto the enumerators from Nil to Map32.
  return static_cast<Format>(static_cast<uint8_t>(Format::Nil) + (code - 0xc0));
}

constexpr Type TypeOf(Format f) {
  switch (f) {
    case Format::Nil: return Type::Nil;
    case Format::False:
    case Format::True: return Type::Bool;
    case Format::PositiveFixInt:
    case Format::NegativeFixInt:
    case Format::UInt8:
    case Format::UInt16:
    case Format::UInt32:
    case Format::UInt64:
    case Format::Int8:
    case Format::Int16:
    case Format::Int32:
    case Format::Int64: return Type::Integer;
    case Format::Float32:
    case Format::Float64: return Type::Float;
    case Format::FixStr:
    case Format::Str8:
    case Format::Str16:
    case Format::Str32: return Type::String;
    case Format::Bin8:
    case Format::Bin16:
    case Format::Bin32: return Type::Binary;
    case Format::FixArray:
    case Format::Array16:
    case Format::Array32: return Type::Array;
    case Format::FixMap:
    case Format::Map16:
    case Format::Map32: return Type::Map;
    case Format::Ext8:
    case Format::Ext16:
    case Format::Ext32:
    case Format::FixExt1:
    case Format::FixExt2:
    case Format::FixExt4:
    case Format::FixExt8:
    case Format::FixExt16: return Type::Extension;
    case Format::NeverUsed: return Type::Invalid;
  }
  return Type::Invalid;
}

std::string_view FormatName(Format f);
std::string_view TypeName(Type t);

// The default nesting limit. Trusted-data settings elsewhere allow 2^31-1 levels, which leaves
// a crafted input free to nest until memory runs out; the deepest record nesting of the game is
// a few dozen levels, so this leaves ample room while keeping every read bounded.
inline constexpr uint32_t kDefaultMaxDepth = 256;

// An option set, as far as the bytes are concerned.
//
// OldSpec mode changes only what the writer chooses: strings never take str8 (32 to
// 255 bytes go under str16) and byte arrays take the string headers instead of bin8/16/32.
// Readers accept every form in either mode, except a byte array under str8.
struct Options {
  bool OldSpec = false;
  uint32_t MaxDepth = kDefaultMaxDepth;  // nested records, unions and collections

  // The format's standard settings: OldSpec mode off.
  static constexpr Options Standard() { return Options{}; }
  // The game serializer's settings (and the logic library's): OldSpec mode on.
  static constexpr Options OldSpecMode() { return Options{.OldSpec = true}; }
  // The network serializer's settings: the standard ones, OldSpec mode off.
  static constexpr Options Network() { return Options{}; }

  constexpr Options WithOldSpec(bool on) const {
    Options o = *this;
    o.OldSpec = on;
    return o;
  }
  constexpr Options WithMaxDepth(uint32_t depth) const {
    Options o = *this;
    o.MaxDepth = depth;
    return o;
  }
  friend constexpr bool operator==(const Options&, const Options&) = default;
};

enum class ErrorCode : uint8_t {
  NotEnoughBytes,     // the input ends inside a value
  LengthBeyondInput,  // a declared length or count exceeds the bytes that remain
  WrongType,          // a value of another MessagePack type (or a refused header form)
  InvalidCode,        // the never-used type byte 0xc1
  Overflow,           // an integer that does not fit the requested type
  DepthExceeded,      // nesting beyond the option set's limit
  TooLong,            // writing: a length beyond what a header can hold
  MemoryExceeded,     // the values read would take more memory than the input may make
};

std::string_view ErrorCodeName(ErrorCode code);

// Every failure of the byte layer. The message names what was being read and where; callers
// higher up may prefix their own context (the record and member being read).
class Error : public std::exception {
 public:
  Error(ErrorCode code, size_t offset, std::string message)
      : code_(code), offset_(offset), message_(std::move(message)) {}

  ErrorCode Code() const noexcept { return code_; }
  size_t Offset() const noexcept { return offset_; }  // byte offset in the input where the value began
  const char* what() const noexcept override { return message_.c_str(); }

  // Prefixes "context: " to the message, for formatters reporting which member failed.
  void AddContext(std::string_view context);

 private:
  ErrorCode code_;
  size_t offset_;
  std::string message_;
};

}  // namespace cairn::msgpack
