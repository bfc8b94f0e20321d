#pragma once
// The deterministic string hash behind every id of the logic core: type hashes, command ids,
// hashed definition ids and the string member hash of module states. It must give the same
// value on every device, in every run and on the server, so it never uses a seed or a platform
// hash.
//
// The hash is defined over UTF-16 code units: two 32-bit lanes start at 0x15051505, units at
// even indexes feed lane 1 and units at odd indexes feed lane 2 (lane = lane * 33 ^ unit), and
// the result is lane1 + lane2 * 0x5D588B65, all modulo 2^32, read as signed. Our texts are
// stored as UTF-8, so the UTF-8 entry points decode to UTF-16 units on the fly (a code point
// above U+FFFF feeds its two surrogate units) and give exactly the value of the UTF-16 form.
// Malformed UTF-8 is decoded as every reader of the project decodes it (platform/text/utf8.h):
// each maximal ill-formed subpart feeds one U+FFFD, so a text hashes like its well-formed form
// and hashing never fails. Absent text hashes to 0; the empty text to 0x2D2816FE.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/utf8.h"

namespace cairn {

// Incremental form of the hash, for texts made of several pieces ("Type.Method") without
// building the joined text. Feeding the pieces one after the other gives the hash of their
// concatenation, as long as no piece ends inside a UTF-8 sequence that the next one finishes.
class StringHashBuilder {
 public:
  constexpr void AddUnit(char16_t unit) noexcept {
    if ((count_ & 1u) == 0) {
      lane1_ = (lane1_ * 33u) ^ unit;
    } else {
      lane2_ = (lane2_ * 33u) ^ unit;
    }
    ++count_;
  }

  constexpr void AddUtf16(std::u16string_view units) noexcept {
    for (char16_t unit : units) AddUnit(unit);
  }

  constexpr void AddUtf8(std::string_view text) noexcept;

  constexpr std::int32_t Result() const noexcept {
    return static_cast<std::int32_t>(lane1_ + lane2_ * 0x5D588B65u);
  }

  static constexpr std::uint32_t kSeed = 0x15051505u;

  constexpr StringHashBuilder() noexcept = default;

 private:
  friend constexpr std::int32_t StringHash(std::string_view text) noexcept;
  // The state after count units.
  constexpr StringHashBuilder(std::uint32_t lane1, std::uint32_t lane2, std::size_t count) noexcept
      : lane1_(lane1), lane2_(lane2), count_(count) {}

  std::uint32_t lane1_ = kSeed;
  std::uint32_t lane2_ = kSeed;
  std::size_t count_ = 0;
};

constexpr void StringHashBuilder::AddUtf8(std::string_view text) noexcept {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // Fast path for runs of ASCII: one unit per lane per step, no parity test.
    // Locals, since stores through this could alias the text's chars.
    if ((count_ & 1u) == 0) {
      std::uint32_t lane1 = lane1_;
      std::uint32_t lane2 = lane2_;
      const std::size_t start = i;
      while (size - i >= 2) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(text[i + 1]);
        if ((a | b) >= 0x80) break;
        lane1 = (lane1 * 33u) ^ a;
        lane2 = (lane2 * 33u) ^ b;
        i += 2;
      }
      lane1_ = lane1;
      lane2_ = lane2;
      count_ += i - start;
      if (i == size) break;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      AddUnit(lead);
      ++i;
      continue;
    }
    const utf8::Decoded decoded = utf8::DecodeAt(text, i);
    const std::uint32_t codePoint = decoded.CodePoint;
    if (codePoint > 0xFFFFu) {
      const std::uint32_t offset = codePoint - 0x10000u;
      AddUnit(static_cast<char16_t>(0xD800u + (offset >> 10)));
      AddUnit(static_cast<char16_t>(0xDC00u + (offset & 0x3FFu)));
    } else {
      AddUnit(static_cast<char16_t>(codePoint));
    }
    i += decoded.Length;
  }
}

// Hash of a text given as UTF-16 code units. Lone surrogates and U+0000 are hashed like any
// other unit.
constexpr std::int32_t StringHash(std::u16string_view units) noexcept {
  StringHashBuilder builder;
  builder.AddUtf16(units);
  return builder.Result();
}

// Hash of a UTF-8 text: the hash of its UTF-16 form. Most texts hashed are ASCII (ids, names),
// one unit per byte: they take a path of their own, inline, eight bytes checked at once, and
// only a text with a multi-byte sequence goes on through the decoding walk from there.
constexpr std::int32_t StringHash(std::string_view text) noexcept {
  std::uint32_t lane1 = StringHashBuilder::kSeed;
  std::uint32_t lane2 = StringHashBuilder::kSeed;
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
  const auto unit = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])); };
  if (!std::is_constant_evaluated()) {
    for (; size - i >= 8; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      lane1 = (lane1 * 33u) ^ static_cast<std::uint32_t>(word & 0xFF);
      lane2 = (lane2 * 33u) ^ static_cast<std::uint32_t>((word >> 8) & 0xFF);
      lane1 = (lane1 * 33u) ^ static_cast<std::uint32_t>((word >> 16) & 0xFF);
      lane2 = (lane2 * 33u) ^ static_cast<std::uint32_t>((word >> 24) & 0xFF);
      lane1 = (lane1 * 33u) ^ static_cast<std::uint32_t>((word >> 32) & 0xFF);
      lane2 = (lane2 * 33u) ^ static_cast<std::uint32_t>((word >> 40) & 0xFF);
      lane1 = (lane1 * 33u) ^ static_cast<std::uint32_t>((word >> 48) & 0xFF);
      lane2 = (lane2 * 33u) ^ static_cast<std::uint32_t>(word >> 56);
    }
  }
  for (; size - i >= 2; i += 2) {
    const std::uint32_t a = unit(i);
    const std::uint32_t b = unit(i + 1);
    if ((a | b) >= 0x80u) break;
    lane1 = (lane1 * 33u) ^ a;
    lane2 = (lane2 * 33u) ^ b;
  }
  if (size - i == 1 && unit(i) < 0x80u) {
    lane1 = (lane1 * 33u) ^ unit(i);
    ++i;
  }
  if (i == size) return static_cast<std::int32_t>(lane1 + lane2 * 0x5D588B65u);
  StringHashBuilder builder(lane1, lane2, i);
  builder.AddUtf8(text.substr(i));
  return builder.Result();
}

// Forms that can express an absent text, which hashes to 0.
std::int32_t StringHash(const std::string* text) noexcept;
std::int32_t StringHash(const std::u16string* units) noexcept;
std::int32_t StringHashNullable(const std::optional<std::string>& text) noexcept;
std::int32_t StringHashNullable(const std::optional<std::u16string>& units) noexcept;

}  // namespace cairn
