#include "platform/msgpack/reader.h"

#include <cstdio>

namespace cairn::msgpack {

namespace {

std::string Hex(uint8_t code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02x", code);
  return buf;
}

std::string Count(uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void Reader::ThrowNotEnough(const std::byte* at, size_t needed, std::string_view what) const {
  size_t offset = static_cast<size_t>(at - begin_);
  throw Error(ErrorCode::NotEnoughBytes, offset,
              "MessagePack: not enough bytes for " + std::string(what) + " at offset " + std::to_string(offset) +
                  ": needs " + Count(needed, "byte", "bytes") + ", has " + std::to_string(end_ - at));
}

void Reader::ThrowUnexpected(std::string_view what) const {
  uint8_t code = detail::U8(pos_);
  size_t offset = Position();
  if (code == 0xc1)
    throw Error(ErrorCode::InvalidCode, offset,
                "MessagePack: invalid type code 0xc1 at offset " + std::to_string(offset) + " (reading " +
                    std::string(what) + ")");
  throw Error(ErrorCode::WrongType, offset,
              "MessagePack: expected " + std::string(what) + " at offset " + std::to_string(offset) + ", found " +
                  std::string(FormatName(FormatOf(code))) + " (" + Hex(code) + ")");
}

void Reader::ThrowStr8Bytes() const {
  size_t offset = Position();
  throw Error(ErrorCode::WrongType, offset,
              "MessagePack: a byte array may not come under a str8 header (0xd9), at offset " +
                  std::to_string(offset));
}

void Reader::ThrowOverflow(std::string_view what, const std::string& value) const {
  size_t offset = Position();
  throw Error(ErrorCode::Overflow, offset,
              "MessagePack: integer " + value + " at offset " + std::to_string(offset) + " does not fit " +
                  std::string(what));
}

void Reader::ThrowLengthBeyond(std::string_view what, std::string_view unit, std::string_view units,
                               uint64_t declared, size_t header) const {
  size_t offset = Position();
  size_t left = Remaining() - header;
  throw Error(ErrorCode::LengthBeyondInput, offset,
              "MessagePack: " + std::string(what) + " at offset " + std::to_string(offset) + " declares " +
                  Count(declared, unit, units) + ", but only " + Count(left, "byte remains", "bytes remain"));
}

void Reader::ThrowDepth() const {
  size_t offset = Position();
  throw Error(ErrorCode::DepthExceeded, offset,
              "MessagePack: nesting deeper than " + std::to_string(options_.MaxDepth) + " levels at offset " +
                  std::to_string(offset));
}

void Reader::ThrowMemory(uint64_t bytes) const {
  size_t offset = Position();
  throw Error(ErrorCode::MemoryExceeded, offset,
              "MessagePack: the values read from " + Count(static_cast<uint64_t>(end_ - begin_), "byte", "bytes") +
                  " would take more than " + std::to_string(memory_.Limit()) + " bytes of memory (" +
                  std::to_string(bytes) + " more at offset " + std::to_string(offset) + ")");
}

float Reader::ReadFloat32() {
  NeedAt(pos_, 1, "float32");
  uint8_t c = detail::U8(pos_);
  if (c == 0xca) {
    NeedAt(pos_, 5, "float32");
    float f = std::bit_cast<float>(detail::Load32(pos_ + 1));
    pos_ += 5;
    return f;
  }
  if (c == 0xcb) {
    NeedAt(pos_, 9, "float32");
    double d = std::bit_cast<double>(detail::Load64(pos_ + 1));
    pos_ += 9;
    return static_cast<float>(d);
  }
  uint64_t bits;
  bool negative = DecodeInteger("float32", bits);
  return negative ? static_cast<float>(static_cast<int64_t>(bits)) : static_cast<float>(bits);
}

double Reader::ReadFloat64() {
  NeedAt(pos_, 1, "float64");
  uint8_t c = detail::U8(pos_);
  if (c == 0xca) {
    NeedAt(pos_, 5, "float64");
    float f = std::bit_cast<float>(detail::Load32(pos_ + 1));
    pos_ += 5;
    return f;
  }
  if (c == 0xcb) {
    NeedAt(pos_, 9, "float64");
    double d = std::bit_cast<double>(detail::Load64(pos_ + 1));
    pos_ += 9;
    return d;
  }
  uint64_t bits;
  bool negative = DecodeInteger("float64", bits);
  return negative ? static_cast<double>(static_cast<int64_t>(bits)) : static_cast<double>(bits);
}

void Reader::Skip() {
  // Values still to skip in each enclosing container, innermost last; its size is the nesting
  // below the skipped value's own level, so the limit bounds it.
  std::vector<uint64_t> open;
  uint64_t left = 1;
  for (;;) {
    while (left == 0) {
      if (open.empty()) return;
      left = open.back();
      open.pop_back();
    }
    --left;
    NeedAt(pos_, 1, "a value");
    const std::byte* p = pos_;
    uint8_t c = detail::U8(p);
    Format f = FormatOf(c);
    uint64_t children = 0;
    switch (TypeOf(f)) {
      case Type::Nil:
      case Type::Bool: ++pos_; break;
      case Type::Integer: {
        uint64_t bits;
        DecodeInteger("an integer", bits);
        break;
      }
      case Type::Float: {
        size_t n = f == Format::Float32 ? 5 : 9;
        NeedAt(p, n, "a float");
        pos_ += n;
        break;
      }
      case Type::String: ReadRawStringView(); break;
      case Type::Binary: ReadBytesView(); break;
      case Type::Array:
      case Type::Map:
        if (depth_ + open.size() >= options_.MaxDepth) ThrowDepth();
        children = TypeOf(f) == Type::Array ? uint64_t{ReadArrayHeader()} : uint64_t{ReadMapHeader()} * 2;
        if (children != 0) {
          open.push_back(left);
          left = children;
        }
        break;
      case Type::Extension: {
        size_t header;
        uint64_t length;
        switch (f) {
          case Format::FixExt1: header = 2, length = 1; break;
          case Format::FixExt2: header = 2, length = 2; break;
          case Format::FixExt4: header = 2, length = 4; break;
          case Format::FixExt8: header = 2, length = 8; break;
          case Format::FixExt16: header = 2, length = 16; break;
          case Format::Ext8:
            header = 3;
            NeedAt(p, header, "an extension");
            length = detail::U8(p + 1);
            break;
          case Format::Ext16:
            header = 4;
            NeedAt(p, header, "an extension");
            length = detail::Load16(p + 1);
            break;
          default:
            header = 6;
            NeedAt(p, header, "an extension");
            length = detail::Load32(p + 1);
            break;
        }
        NeedAt(p, header, "an extension");
        if (length > Remaining() - header) ThrowLengthBeyond("extension", "byte", "bytes", length, header);
        pos_ += header + length;
        break;
      }
      case Type::Invalid: ThrowUnexpected("a value");
    }
  }
}

}  // namespace cairn::msgpack
