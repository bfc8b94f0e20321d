// String hash and HashHelper: golden values and the edges of the UTF-8 entry points.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/hash_helper.h"
#include "core/hashing/string_hash.h"
#include "platform/text/utf8.h"

namespace cairn {
namespace {

constexpr std::int32_t S(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

std::vector<std::byte> BytesOf(std::string_view text) {
  std::vector<std::byte> out;
  for (char c : text) out.push_back(static_cast<std::byte>(c));
  return out;
}

// The hash is usable at compile time (ids of known names can be constants).
static_assert(StringHash(std::string_view("abc")) == S(0xECE432AA));
static_assert(StringHash(std::u16string_view(u"abc")) == S(0xECE432AA));

struct StringCase {
  const char* name;
  std::u16string utf16;
  std::string utf8;
  std::uint32_t expected;
};

TEST(StringHash, GoldenValuesAgreeInUtf16AndUtf8) {
  const std::vector<StringCase> cases = {
      {"empty", u"", "", 0x2D2816FE},
      {"abc", u"abc", "abc", 0xECE432AA},
      {"two units", u"ab", "ab", 0x37ED7A47},
      {"inner U+0000", std::u16string(u"a\0b", 3), std::string("a\0b", 3), 0x8721AF3F},
      {"method text", u"CommonModules.StoragesModule.Swap", "CommonModules.StoragesModule.Swap",
       0x1D38A189},
      // Outside the BMP: two surrogate units, in different lanes or both after one another.
      {"astral alone", u"\U0001F600", "\xF0\x9F\x98\x80", 0x39DF7CB1},
      {"astral inside", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b", 0x984C70E6},
      {"two- and three-byte", u"\u00E9\u20ACx", "\xC3\xA9\xE2\x82\xAC" "x", 0x93C00E41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringHash(std::u16string_view(c.utf16)), S(c.expected));
    EXPECT_EQ(StringHash(std::string_view(c.utf8)), S(c.expected));
  }
}

TEST(StringHash, SurrogatesAreHashedAsTheirTwoUnits) {
  const std::u16string units = {u'a', char16_t(0xD83D), char16_t(0xDE00), u'b'};
  EXPECT_EQ(StringHash(std::u16string_view(units)), StringHash(std::string_view("a\xF0\x9F\x98\x80" "b")));
  // Largest code point.
  const std::u16string last = {char16_t(0xDBFF), char16_t(0xDFFF)};
  EXPECT_EQ(StringHash(std::u16string_view(last)), StringHash(std::string_view("\xF4\x8F\xBF\xBF")));
  // A lone surrogate has no UTF-8 form but is an ordinary unit in UTF-16.
  const std::u16string lone = {char16_t(0xD800)};
  EXPECT_NE(StringHash(std::u16string_view(lone)), StringHash(std::u16string_view(u"")));
}

// Mixed texts in both encodings: ASCII runs starting at even and odd unit indexes, around
// two-, three- and four-byte sequences.
TEST(StringHash, Utf8AndUtf16FormsAgreeOnMixedTexts) {
  const std::vector<char32_t> alphabet = {U'a', U'Z', U'.', 0x7F, 0x80, 0xE9, 0x7FF, 0x800,
                                          0x20AC, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
  std::uint32_t state = 12345;
  for (int text = 0; text < 200; ++text) {
    std::string utf8;
    std::u16string utf16;
    const int length = text % 23;
    for (int k = 0; k < length; ++k) {
      state = state * 1103515245u + 12345u;
      const char32_t cp = alphabet[(state >> 16) % alphabet.size()];
      ::cairn::utf8::AppendCodePoint(utf8, cp);
      if (cp < 0x10000) {
        utf16 += static_cast<char16_t>(cp);
      } else {
        utf16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        utf16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
    }
    ASSERT_EQ(StringHash(std::string_view(utf8)), StringHash(std::u16string_view(utf16)))
        << "text " << text;
  }
}

// ASCII texts take eight bytes a step, then pairs, then a last byte; a multi-byte sequence at any
// place hands over to the decoding walk. Every length and every place of the sequence gives the
// hash of the UTF-16 form, unit by unit, and the compile-time value.
TEST(StringHash, AsciiStepsAndTheHandOverAgreeWithTheUnits) {
  constexpr std::int32_t compileTime = StringHash(std::string_view("CommonModules.StoragesModuleState"));
  const std::string runTimeText = "CommonModules.StoragesModuleState";
  EXPECT_EQ(StringHash(std::string_view(runTimeText)), compileTime);
  for (size_t length = 0; length <= 40; ++length) {
    std::string ascii;
    std::u16string units;
    for (size_t k = 0; k < length; ++k) {
      ascii += static_cast<char>(0x21 + (k * 37) % 0x5E);
      units += static_cast<char16_t>(ascii.back());
    }
    ASSERT_EQ(StringHash(std::string_view(ascii)), StringHash(std::u16string_view(units))) << length;
    for (size_t at = 0; at <= length; ++at) {
      std::string mixed = ascii;
      mixed.insert(at, "\xC3\xA9");  // U+00E9
      std::u16string mixedUnits = units;
      mixedUnits.insert(at, 1, u'\u00E9');
      ASSERT_EQ(StringHash(std::string_view(mixed)), StringHash(std::u16string_view(mixedUnits))) << length << " " << at;
    }
  }
}

TEST(StringHash, AbsentTextHashesToZero) {
  EXPECT_EQ(StringHash(static_cast<const std::string*>(nullptr)), 0);
  EXPECT_EQ(StringHash(static_cast<const std::u16string*>(nullptr)), 0);
  EXPECT_EQ(StringHashNullable(std::optional<std::string>{}), 0);
  EXPECT_EQ(StringHashNullable(std::optional<std::u16string>{}), 0);
  const std::string abc = "abc";
  EXPECT_EQ(StringHash(&abc), S(0xECE432AA));
  EXPECT_EQ(StringHashNullable(std::optional<std::string>("")), S(0x2D2816FE));
  EXPECT_EQ(StringHashNullable(std::optional<std::u16string>(u"abc")), S(0xECE432AA));
}

// Mended: a malformed byte used to throw from the hash, and so crashed the core whose state
// held it. Each maximal ill-formed subpart now hashes as one U+FFFD, as the readers decode it.
TEST(StringHash, MalformedUtf8HashesAsItsReplacementCharacters) {
  struct Bad {
    const char* name;
    std::string bytes;
    std::u16string decoded;
  };
  const std::vector<Bad> cases = {
      {"stray continuation", "ab\x80", u"ab\uFFFD"},
      {"truncated four-byte, then text", "\xF0\x9F\x98z", u"\uFFFDz"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "x\xED\xA0\x80", u"x\uFFFD\uFFFD\uFFFD"},
      {"invalid lead before a good pair", "\xFF\xC3\xA9", u"\uFFFD\u00E9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringHash(std::string_view(c.bytes)), StringHash(std::u16string_view(c.decoded)));
  }
  EXPECT_EQ(HashHelper::ComputeTypeHash("bad\xFF"), StringHash(std::u16string_view(u"bad\uFFFD")));
}

TEST(StringHash, BuilderOverPiecesEqualsHashOfTheJoinedText) {
  StringHashBuilder builder;
  builder.AddUtf8("Common");
  builder.AddUnit(u'M');
  builder.AddUtf16(u"odules.\U0001F600");
  builder.AddUtf8("Z");
  EXPECT_EQ(builder.Result(), StringHash(std::u16string_view(u"CommonModules.\U0001F600Z")));
  EXPECT_EQ(StringHashBuilder().Result(), S(0x2D2816FE));
}

TEST(HashHelper, TypeHashIsTheStringHashOfTheNameAndStaysTheSame) {
  EXPECT_EQ(HashHelper::ComputeTypeHash("CommonModules.StoragesModule"),
            StringHash(std::string_view("CommonModules.StoragesModule")));
  EXPECT_EQ(HashHelper::ComputeTypeHash("abc"), S(0xECE432AA));
  EXPECT_EQ(HashHelper::ComputeTypeHash("abc"), S(0xECE432AA));
  EXPECT_EQ(HashHelper::ComputeTypeHash(""), S(0x2D2816FE));
  // The cache is keyed by the whole name: a prefix or an extension is another type.
  EXPECT_NE(HashHelper::ComputeTypeHash("SharedLogic.CommandsHistoryData"),
            HashHelper::ComputeTypeHash("SharedLogic.CommandsHistory"));
}

TEST(HashHelper, TypeHashCacheServesManyThreads) {
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i) names.push_back("CommonModules.Module" + std::to_string(i));
  std::vector<std::vector<std::int32_t>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (const auto& n : names) seen[t].push_back(HashHelper::ComputeTypeHash(n));
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& s : seen) {
    ASSERT_EQ(s.size(), names.size() * 20);
    for (std::size_t i = 0; i < s.size(); ++i) {
      ASSERT_EQ(s[i], StringHash(std::string_view(names[i % names.size()])));
    }
  }
}

TEST(HashHelper, MethodHashJoinsTypeAndMethodWithAFullStop) {
  EXPECT_EQ(HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Swap"),
            StringHash(std::string_view("CommonModules.StoragesModule.Swap")));
  EXPECT_EQ(HashHelper::ComputeMethodHash("CommonModules.StoragesModule", "Swap"), S(0x1D38A189));
  EXPECT_EQ(HashHelper::ComputeMethodHash("", ""), StringHash(std::string_view(".")));
}

TEST(HashHelper, StringHashForms) {
  EXPECT_EQ(HashHelper::ComputeHash(std::string_view("abc")), S(0xECE432AA));
  EXPECT_EQ(HashHelper::ComputeHash(std::u16string_view(u"abc")), S(0xECE432AA));
}

TEST(HashHelper, ByteHashGoldenValues) {
  EXPECT_EQ(HashHelper::ComputeHash(std::span<const std::byte>()), S(0xA6F0079E));
  EXPECT_EQ(HashHelper::ComputeHash(std::span<const std::byte>()), -1494218850);
  EXPECT_EQ(HashHelper::ComputeHash(BytesOf("abc")), S(0xFDEDA503));
}

TEST(HashHelper, RangedByteHashTakesAnEndIndex) {
  const auto data = BytesOf("xyabcdefgh");
  const auto abc = BytesOf("abc");
  struct Range {
    std::int32_t offset;
    std::int32_t end;
    std::vector<std::byte> hashes;
  };
  const std::vector<Range> cases = {
      {2, 5, abc},                   // the three bytes at 2, 3 and 4
      {1, 1, {}},                    // offset equal to end: nothing
      {7, 3, {}},                    // offset beyond end: nothing
      {-4, -4, {}},                  // negative but not below end: nothing, no error
      {0, 10, data},                 // the whole data
      {9, 10, BytesOf("h")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + ".." + std::to_string(c.end));
    EXPECT_EQ(HashHelper::ComputeHash(data, c.offset, c.end), HashHelper::ComputeHash(c.hashes));
  }
  EXPECT_EQ(HashHelper::ComputeHash(data, 2, 5), S(0xFDEDA503));
}

TEST(HashHelper, RangedByteHashRefusesOutOfRangeIndexes) {
  const auto data = BytesOf("abcd");
  EXPECT_THROW(HashHelper::ComputeHash(data, -1, 2), std::out_of_range);
  EXPECT_THROW(HashHelper::ComputeHash(data, 0, 5), std::out_of_range);
  EXPECT_THROW(HashHelper::ComputeHash(data, INT32_MIN, INT32_MAX), std::out_of_range);
  EXPECT_THROW(HashHelper::ComputeHash(std::span<const std::byte>(), 0, 1), std::out_of_range);
  EXPECT_EQ(HashHelper::ComputeHash(data, 0, 4), HashHelper::ComputeHash(data));
}

}  // namespace
}  // namespace cairn
