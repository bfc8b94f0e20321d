#pragma once
// UTF-8 decoding shared by everything that turns text into code points or UTF-16 units (the
// string hash, the JSON writer's escapes) and by every reader of outside text (MessagePack and
// JSON), which makes the text well-formed where its bytes are read.
//
// Malformed bytes are decoded the standard way: each maximal subpart of an ill-formed
// sequence (the longest run of bytes that starts a well-formed sequence but does not finish
// one, or else a single byte) stands for one U+FFFD. So "\xE0\x80\xAF" (an overlong form) is
// three replacements, "\xF0\x9F\x98" (a cut four-byte sequence) one, and every decoder of the
// project reads the same bytes as the same code points.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cairn::utf8 {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;
// U+FFFD in UTF-8.
inline constexpr std::string_view ReplacementBytes = "\xEF\xBF\xBD";

struct Decoded {
  char32_t CodePoint = 0;   // U+FFFD for a malformed sequence
  std::size_t Length = 0;   // bytes taken, at least 1
  bool WellFormed = false;  // false when CodePoint replaces malformed bytes
};

// The code point that starts at text[i] (i < text.size()) and the bytes it takes. The allowed
// range of the second byte depends on the lead byte, which rules out overlong forms,
// surrogates and code points above U+10FFFF.
constexpr Decoded DecodeAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t codePoint = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {ReplacementCharacter, 1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return {ReplacementCharacter, k, false};
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF)) return {ReplacementCharacter, k, false};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return {codePoint, length, true};
}

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF, which have
// none, appends U+FFFD.
inline void AppendCodePoint(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Offset of the first byte that does not belong to a well-formed sequence, or text.size().
inline std::size_t FirstMalformed(std::string_view text) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    // Runs of ASCII eight bytes at a time: most texts are nothing else.
    while (size - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i == size) break;
    const Decoded d = DecodeAt(text, i);
    if (!d.WellFormed) return i;
    i += d.Length;
  }
  return size;
}

inline bool IsWellFormed(std::string_view text) { return FirstMalformed(text) == text.size(); }

// Appends text to out with every malformed sequence replaced by U+FFFD.
inline void AppendWellFormed(std::string& out, std::string_view text) {
  std::size_t i = FirstMalformed(text);
  out.append(text.data(), i);
  while (i < text.size()) {
    const Decoded d = DecodeAt(text, i);
    if (d.WellFormed) out.append(text.data() + i, d.Length);
    else out.append(ReplacementBytes);
    i += d.Length;
  }
}

// text made well-formed as above.
inline std::string ToWellFormed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendWellFormed(out, text);
  return out;
}

// text itself when it is well-formed, otherwise its well-formed form, kept in storage.
inline std::string_view WellFormedView(std::string_view text, std::string& storage) {
  if (IsWellFormed(text)) return text;
  storage = ToWellFormed(text);
  return storage;
}

}  // namespace cairn::utf8
