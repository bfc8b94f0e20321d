#include "serialization/json/json_text_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/text/utf8.h"

namespace cairn::json {

namespace {

// 0: copied as is; 1: needs an escape; 2: first byte of a multi-byte sequence (checked).
constexpr std::array<uint8_t, 256> kClass = [] {
  std::array<uint8_t, 256> c{};
  for (int i = 0; i < 0x20; ++i) c[i] = 1;
  c['"'] = 1;
  c['\\'] = 1;
  for (int i = 0x80; i < 0x100; ++i) c[i] = 2;
  return c;
}();

constexpr char kHex[] = "0123456789abcdef";

// The most one input byte can become: a control character's \u00xx.
constexpr size_t kMaxEscapedPerByte = 6;
// Room for any number text (a double's shortest form with ".0", or a quoted infinity).
constexpr size_t kNumberRoom = 64;

char* PutUnicodeEscape(char* out, uint32_t unit) {
  const char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                       kHex[unit & 0xF]};
  std::memcpy(out, buf, 6);
  return out + 6;
}

char* PutTwo(char* out, char a, char b) {
  out[0] = a;
  out[1] = b;
  return out + 2;
}

char* PutEscape(char* out, unsigned char c) {
  switch (c) {
    case '"': return PutTwo(out, '\\', '"');
    case '\\': return PutTwo(out, '\\', '\\');
    case '\b': return PutTwo(out, '\\', 'b');
    case '\f': return PutTwo(out, '\\', 'f');
    case '\n': return PutTwo(out, '\\', 'n');
    case '\r': return PutTwo(out, '\\', 'r');
    case '\t': return PutTwo(out, '\\', 't');
    default: return PutUnicodeEscape(out, c);
  }
}

char* PutBytes(char* out, const char* data, size_t size) {
  std::memcpy(out, data, size);
  return out + size;
}

// The quoted string at out, which has room for QuotedRoom(text.size()) bytes.
constexpr size_t QuotedRoom(size_t size) { return size * kMaxEscapedPerByte + 2; }

char* PutQuoted(char* out, std::string_view text) {
  *out++ = '"';
  size_t runStart = 0;
  size_t i = 0;
  const size_t size = text.size();
  while (i < size) {
    const auto c = static_cast<unsigned char>(text[i]);
    const uint8_t cls = kClass[c];
    if (cls == 0) {
      ++i;
      continue;
    }
    if (cls == 1) {
      out = PutBytes(out, text.data() + runStart, i - runStart);
      out = PutEscape(out, c);
      runStart = ++i;
      continue;
    }
    // Malformed bytes are written as the readers and the string hash decode them, so the text
    // read back hashes as the text in memory did.
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    if (!d.WellFormed) {
      out = PutBytes(out, text.data() + runStart, i - runStart);
      out = PutBytes(out, utf8::ReplacementBytes.data(), utf8::ReplacementBytes.size());
      i += d.Length;
      runStart = i;
      continue;
    }
    if (d.CodePoint == 0x85 || d.CodePoint == 0x2028 || d.CodePoint == 0x2029) {
      out = PutBytes(out, text.data() + runStart, i - runStart);
      out = PutUnicodeEscape(out, d.CodePoint);
      i += d.Length;
      runStart = i;
      continue;
    }
    i += d.Length;
  }
  out = PutBytes(out, text.data() + runStart, size - runStart);
  *out++ = '"';
  return out;
}

// "NaN" for the quiet NaN that text has always read as; any other NaN (another sign or
// payload, as 0/0 gives on some machines) as "NaN:" and its bits in hex, all of them, so that a
// save and a load never change a value.
template <class F>
char* PutNaN(char* out, F value) {
  using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  const Bits bits = std::bit_cast<Bits>(value);
  if (bits == std::bit_cast<Bits>(std::numeric_limits<F>::quiet_NaN())) return PutBytes(out, "\"NaN\"", 5);
  out = PutBytes(out, "\"NaN:", 5);
  for (int shift = static_cast<int>(sizeof(Bits) * 8) - 4; shift >= 0; shift -= 4) *out++ = kHex[(bits >> shift) & 0xF];
  *out++ = '"';
  return out;
}

// A shortest round-trip number text at out (kNumberRoom bytes), made a floating-point text as
// the original's writer does: a text with neither a fraction nor an exponent gets ".0".
template <class F>
char* PutFloating(char* out, F value) {
  if (std::isnan(value)) return PutNaN(out, value);
  if (std::isinf(value)) return value > 0 ? PutBytes(out, "\"Infinity\"", 10) : PutBytes(out, "\"-Infinity\"", 11);
  char* const start = out;
  out = std::to_chars(out, out + kNumberRoom - 2, value).ptr;
  const auto length = static_cast<size_t>(out - start);
  if (std::memchr(start, '.', length) == nullptr && std::memchr(start, 'e', length) == nullptr)
    out = PutTwo(out, '.', '0');
  return out;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void PutPair(char* out, uint32_t pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// The 1 to 4 digits of n < 10000.
char* PutUpToFour(char* out, uint32_t n) {
  if (n < 100) {
    if (n < 10) {
      *out = static_cast<char>('0' + n);
      return out + 1;
    }
    PutPair(out, n);
    return out + 2;
  }
  const uint32_t high = n / 100;
  const uint32_t low = n % 100;
  if (high < 10) {
    *out = static_cast<char>('0' + high);
    PutPair(out + 1, low);
    return out + 3;
  }
  PutPair(out, high);
  PutPair(out + 2, low);
  return out + 4;
}

// The 4 digits of n < 10000, with leading zeros.
char* PutFour(char* out, uint32_t n) {
  PutPair(out, n / 100);
  PutPair(out + 2, n % 100);
  return out + 4;
}

// The 8 digits of n < 100000000, with leading zeros.
char* PutEight(char* out, uint32_t n) { return PutFour(PutFour(out, n / 10000), n % 10000); }

// Decimal digits in groups of four, the groups of a value in 32-bit arithmetic: integers are
// most of a save's values, and this takes about half the time of the library's conversion.
char* PutUnsigned(char* out, uint64_t v) {
  constexpr uint64_t kE8 = 100000000;
  if (v < 10000) return PutUpToFour(out, static_cast<uint32_t>(v));
  if (v < kE8) {
    const auto n = static_cast<uint32_t>(v);
    return PutFour(PutUpToFour(out, n / 10000), n % 10000);
  }
  if (v < kE8 * kE8) {
    const auto high = static_cast<uint32_t>(v / kE8);
    const auto low = static_cast<uint32_t>(v % kE8);
    out = high < 10000 ? PutUpToFour(out, high) : PutFour(PutUpToFour(out, high / 10000), high % 10000);
    return PutEight(out, low);
  }
  const uint64_t rest = v % (kE8 * kE8);
  out = PutUpToFour(out, static_cast<uint32_t>(v / (kE8 * kE8)));
  return PutEight(PutEight(out, static_cast<uint32_t>(rest / kE8)), static_cast<uint32_t>(rest % kE8));
}

char* PutSigned(char* out, int64_t v) {
  auto magnitude = static_cast<uint64_t>(v);
  if (v < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  return PutUnsigned(out, magnitude);
}

// Appends through a raw cursor: room for room bytes, then put writes and returns the new end.
template <class PutFn>
void AppendRaw(std::string& out, size_t room, PutFn put) {
  const size_t start = out.size();
  out.resize(start + room);
  char* end = put(out.data() + start);
  out.resize(static_cast<size_t>(end - out.data()));
}

// Up to this depth the comma, new line and tabs before an item are one fixed-length copy from
// this fragment (one move, not a call).
constexpr size_t kShortCopy = 32;
constexpr int kShortTabs = static_cast<int>(kShortCopy) - 2 - 1;
constexpr std::array<char, kShortCopy + 1> kCommaLine = [] {
  std::array<char, kShortCopy + 1> text{};
  text[0] = ',';
  text[1] = '\n';
  for (size_t i = 2; i < text.size(); ++i) text[i] = '\t';
  return text;
}();

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  AppendRaw(out, QuotedRoom(text.size()), [&](char* at) { return PutQuoted(at, text); });
}

void AppendJsonDouble(std::string& out, double value) {
  AppendRaw(out, kNumberRoom, [&](char* at) { return PutFloating(at, value); });
}
void AppendJsonFloat(std::string& out, float value) {
  AppendRaw(out, kNumberRoom, [&](char* at) { return PutFloating(at, value); });
}

JsonTextWriter::JsonTextWriter(std::string& out, JsonFormatting formatting)
    : out_(out), indented_(formatting == JsonFormatting::Indented) {
  const size_t start = out_.size();
  out_.resize(std::max(out_.capacity(), start + 256));
  pos_ = out_.data() + start;
  end_ = out_.data() + out_.size();
}

JsonTextWriter::~JsonTextWriter() { out_.resize(static_cast<size_t>(pos_ - out_.data())); }

void JsonTextWriter::Grow(size_t n) {
  const auto used = static_cast<size_t>(pos_ - out_.data());
  out_.resize(std::max(out_.size() * 2, used + n + 4096));
  pos_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void JsonTextWriter::NextItem() {
  // A first item skips the comma.
  const size_t skip = first_ ? 1 : 0;
  first_ = false;
  if (!indented_) {
    if (skip == 0) Put(',');
    return;
  }
  const auto tabs = static_cast<size_t>(depth_);
  if (depth_ <= kShortTabs) {
    // From the fragment's comma, or from its new line for a first item, over room that the
    // text after it overwrites.
    Room(kShortCopy);
    std::memcpy(pos_, kCommaLine.data() + skip, kShortCopy);
    pos_ += tabs + 2 - skip;
    return;
  }
  Room(tabs + 2);
  if (skip == 0) *pos_++ = ',';
  PutLine(tabs);
}

void JsonTextWriter::PutLine(size_t tabs) {
  *pos_++ = '\n';
  pos_ = static_cast<char*>(std::memset(pos_, '\t', tabs)) + tabs;
}

void JsonTextWriter::Close(char bracket) {
  --depth_;
  if (!first_ && indented_) {
    const auto tabs = static_cast<size_t>(depth_);
    Room(tabs + 2);
    PutLine(tabs);
    *pos_++ = bracket;
  } else {
    Put(bracket);
  }
  first_ = false;
}

void JsonTextWriter::Name(std::string_view name) {
  if (depth_ > 0) NextItem();
  Room(QuotedRoom(name.size()));
  pos_ = PutQuoted(pos_, name);
  AfterName();
}

void JsonTextWriter::QuotedName(std::string_view quoted) {
  if (depth_ > 0) NextItem();
  Put(quoted.data(), quoted.size());
  AfterName();
}

void JsonTextWriter::String(std::string_view utf8) {
  BeforeValue();
  Room(QuotedRoom(utf8.size()));
  pos_ = PutQuoted(pos_, utf8);
}

void JsonTextWriter::Int(int64_t value) {
  BeforeValue();
  Room(kNumberRoom);
  pos_ = PutSigned(pos_, value);
}

void JsonTextWriter::UInt(uint64_t value) {
  BeforeValue();
  Room(kNumberRoom);
  pos_ = PutUnsigned(pos_, value);
}

void JsonTextWriter::Double(double value) {
  BeforeValue();
  Room(kNumberRoom);
  pos_ = PutFloating(pos_, value);
}

void JsonTextWriter::Float(float value) {
  BeforeValue();
  Room(kNumberRoom);
  pos_ = PutFloating(pos_, value);
}

template <class I>
  requires kArrayIntegers<I>
void JsonTextWriter::IntegerArray(const I* items, size_t count) {
  BeginArray();
  if (count == 0) {
    EndArray();
    return;
  }
  const auto put = [](char* at, I value) {
    if constexpr (std::is_signed_v<I>) return PutSigned(at, value);
    else return PutUnsigned(at, value);
  };
  const auto tabs = static_cast<size_t>(depth_);
  constexpr size_t kDigits = 20;  // the longest 64-bit integer, sign included
  constexpr size_t kBatch = 256;  // items given room at once
  if (indented_ && depth_ <= kShortTabs) {
    // The fixed-length copy of NextItem, over room that the digits then overwrite.
    Room(kShortCopy + kDigits);
    std::memcpy(pos_, kCommaLine.data() + 1, kShortCopy);
    pos_ = put(pos_ + tabs + 1, items[0]);
    for (size_t done = 1; done < count;) {
      const size_t batch = std::min(kBatch, count - done);
      Room(batch * (kShortCopy + kDigits));
      char* at = pos_;
      for (const I* item = items + done; item != items + done + batch; ++item) {
        std::memcpy(at, kCommaLine.data(), kShortCopy);
        at = put(at + tabs + 2, *item);
      }
      pos_ = at;
      done += batch;
    }
  } else {
    const bool indented = indented_;
    const size_t line = indented ? tabs + 1 : 0;
    for (size_t done = 0; done < count;) {
      const size_t batch = std::min(kBatch, count - done);
      Room(batch * (line + 1 + kDigits));
      char* at = pos_;
      for (size_t i = done; i < done + batch; ++i) {
        if (i != 0) *at++ = ',';
        if (indented) {
          *at++ = '\n';
          at = static_cast<char*>(std::memset(at, '\t', tabs)) + tabs;
        }
        at = put(at, items[i]);
      }
      pos_ = at;
      done += batch;
    }
  }
  first_ = false;
  EndArray();
}

template void JsonTextWriter::IntegerArray(const int8_t*, size_t);
template void JsonTextWriter::IntegerArray(const uint8_t*, size_t);
template void JsonTextWriter::IntegerArray(const int16_t*, size_t);
template void JsonTextWriter::IntegerArray(const uint16_t*, size_t);
template void JsonTextWriter::IntegerArray(const int32_t*, size_t);
template void JsonTextWriter::IntegerArray(const uint32_t*, size_t);
template void JsonTextWriter::IntegerArray(const int64_t*, size_t);
template void JsonTextWriter::IntegerArray(const uint64_t*, size_t);

}  // namespace cairn::json
