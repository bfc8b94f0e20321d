/*
 * Checks that Quoted wraps a text in quotes, escapes control characters, the quote in use and
 * invalid UTF-8 bytes, and cuts a long text without splitting a character.
 */
#include "platform/text/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace cairn {
namespace {

TEST(Quoted, EscapesWhatWouldBreakTheLineAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // The text with a zero byte states its length, 13, since a plain literal would end at that byte.
  // Its literal is split after \x07 because the d and e that follow would be read as hex digits.
  const Case cases[] = {
      {"wood", "\"wood\""},
      {"", "\"\""},
      {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nbreak\r\ttab", "\"line\\nbreak\\r\\ttab\""},
      {std::string("nul\0bell\x07" "del\x7F", 13), "\"nul\\u0000bell\\u0007del\\u007f\""},
      {"bad \xFF byte, cut \xE2\x82 sequence", "\"bad \\xff byte, cut \\xe2\\x82 sequence\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.text;
  EXPECT_EQ(Quoted("it's", '\''), "'it\\'s'");
}

// Mended: a hostile value of 100 MB made an error line of 100 MB.
TEST(Quoted, ALongTextIsCutAtACharactersEndWithItsSize) {
  // Exactly at the limit nothing is cut, so neither dots nor a size appear.
  const std::string exact(MaxQuotedBytes, 'x');
  EXPECT_EQ(Quoted(exact), "\"" + exact + "\"");
  const std::string huge(100'000'000, 'y');
  EXPECT_EQ(Quoted(huge), "\"" + std::string(MaxQuotedBytes, 'y') + "...\" (100000000 bytes)");
  // A two-byte character across the cut stays whole.
  const std::string accents = std::string(MaxQuotedBytes - 1, 'a') + "\xC3\xA9" + "tail";
  // The character starts on the last byte allowed, so the kept text runs one byte over the limit.
  // The size given is that of the whole text, five bytes over.
  EXPECT_EQ(Quoted(accents), "\"" + std::string(MaxQuotedBytes - 1, 'a') + "\xC3\xA9...\" (" +
                                 std::to_string(accents.size()) + " bytes)");
}

}  // namespace
}  // namespace cairn
