#include "serialization/json/json_text_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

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

void AppendUnicodeEscape(std::string& out, uint32_t unit) {
  char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                 kHex[unit & 0xF]};
  out.append(buf, 6);
}

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: AppendUnicodeEscape(out, c); break;
  }
}

// Appends a shortest round-trip number text, made a floating-point text as the original's
// writer does: a text with neither a fraction nor an exponent gets ".0".
template <class F>
void AppendFloating(std::string& out, F value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  const size_t length = static_cast<size_t>(result.ptr - buf);
  out.append(buf, length);
  if (std::memchr(buf, '.', length) == nullptr && std::memchr(buf, 'e', length) == nullptr) out += ".0";
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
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
      out.append(text.data() + runStart, i - runStart);
      AppendEscape(out, c);
      runStart = ++i;
      continue;
    }
    // Malformed bytes are written as the readers and the string hash decode them, so the text
    // read back hashes as the text in memory did.
    const utf8::Decoded d = utf8::DecodeAt(text, i);
    if (!d.WellFormed) {
      out.append(text.data() + runStart, i - runStart);
      out += utf8::ReplacementBytes;
      i += d.Length;
      runStart = i;
      continue;
    }
    if (d.CodePoint == 0x85 || d.CodePoint == 0x2028 || d.CodePoint == 0x2029) {
      out.append(text.data() + runStart, i - runStart);
      AppendUnicodeEscape(out, d.CodePoint);
      i += d.Length;
      runStart = i;
      continue;
    }
    i += d.Length;
  }
  out.append(text.data() + runStart, size - runStart);
  out += '"';
}

void AppendJsonDouble(std::string& out, double value) { AppendFloating(out, value); }
void AppendJsonFloat(std::string& out, float value) { AppendFloating(out, value); }

void JsonTextWriter::Name(std::string_view name) {
  if (depth_ > 0) NextItem();
  AppendJsonString(out_, name);
  out_ += indented_ ? ": " : ":";
  afterName_ = true;
}

void JsonTextWriter::QuotedName(std::string_view quoted) {
  if (depth_ > 0) NextItem();
  out_ += quoted;
  out_ += indented_ ? ": " : ":";
  afterName_ = true;
}

void JsonTextWriter::String(std::string_view utf8) {
  BeforeValue();
  AppendJsonString(out_, utf8);
}

void JsonTextWriter::Int(int64_t value) {
  BeforeValue();
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<size_t>(result.ptr - buf));
}

void JsonTextWriter::UInt(uint64_t value) {
  BeforeValue();
  char buf[24];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<size_t>(result.ptr - buf));
}

void JsonTextWriter::Double(double value) {
  BeforeValue();
  AppendFloating(out_, value);
}

void JsonTextWriter::Float(float value) {
  BeforeValue();
  AppendFloating(out_, value);
}

}  // namespace cairn::json
