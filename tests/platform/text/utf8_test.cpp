// Decoding malformed UTF-8 the standard way: one U+FFFD per maximal ill-formed subpart.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"

namespace cairn::utf8 {
namespace {

std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  // Has no step of its own: the index moves by the length decoded, so DecodeAt must use up at
  // least one byte even on malformed input, or the loop would not end.
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = DecodeAt(text, i);
    out += d.CodePoint;
    i += d.Length;
  }
  return out;
}

TEST(Utf8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
  };
  // In the mixed row F1 80 80 is a four-byte sequence cut short and becomes one replacement, as do
  // E1 80 and C2. In the overlong rows the second byte can never follow the lead, so each byte is
  // replaced by itself.
  const std::vector<Case> cases = {
      {"well-formed, one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
      // The example of the Unicode standard's chapter on conversion.
      {"mixed faults", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"cut at the end", "ok\xF0\x9F\x98", U"ok\uFFFD"},
      {"overlong two-byte", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"bytes that never lead", "\xF5\xFF", U"\uFFFD\uFFFD"},
      {"a real U+FFFD stays", "\xEF\xBF\xBD", U"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodePoints(c.bytes), c.decoded);
    std::string encoded;
    // Builds the expected repair from the decoded column, so decoding and repairing are held to
    // the same result.
    for (char32_t cp : c.decoded) AppendCodePoint(encoded, cp);
    EXPECT_EQ(ToWellFormed(c.bytes), encoded);
    EXPECT_TRUE(IsWellFormed(ToWellFormed(c.bytes)));
    // Well-formed must mean the same as unchanged by the repair. The row with a real U+FFFD
    // matters here: it decodes to the replacement character and is still well-formed.
    EXPECT_EQ(IsWellFormed(c.bytes), ToWellFormed(c.bytes) == c.bytes);
  }
}

TEST(Utf8, FindsTheFirstFaultBehindLongAsciiRunsAndLeavesGoodTextAlone) {
  const std::string good(37, 'x');
  // Positions 7 and 8 lie on either side of an eight-byte boundary and 36 is the last of the 37
  // bytes, where a scan taking several bytes at a time could go wrong.
  for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{36}}) {
    std::string text = good;
    text[at] = '\x80';
    EXPECT_EQ(FirstMalformed(text), at);
  }
  std::string storage;
  // Comparing the pointers shows that the view looks into the original text; equal contents alone
  // would not rule out a copy.
  EXPECT_EQ(WellFormedView(good, storage).data(), good.data()) << "no copy of a well-formed text";
  EXPECT_TRUE(storage.empty());
  EXPECT_EQ(WellFormedView("a\xFF", storage), "a\xEF\xBF\xBD");
}

TEST(Utf8, CodePointsWithoutAnEncodingAreWrittenAsTheReplacement) {
  // The first and last surrogates, and the first value above U+10FFFF.
  for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    AppendCodePoint(out, cp);
    EXPECT_EQ(out, ReplacementBytes) << static_cast<uint32_t>(cp);
  }
}

}  // namespace
}  // namespace cairn::utf8
