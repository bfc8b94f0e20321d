/*
 * Checks the form encoding of URL text against a table: letters, digits and -_.* stay, a space
 * becomes a plus, and other bytes become % with two upper-case hex digits.
 */
#include "engine/web/url_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace cairn::engine {
namespace {

TEST(UrlFormEncodeTest, EncodesTheBytesOfTheUtf8FormAndSpacesAsPlus) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  // A literal plus becomes %2B, which keeps it apart from an encoded space.
  const Case cases[] = {
      {"", ""},
      {"Player1", "Player1"},
      {"a b", "a+b"},
      {"-_.*", "-_.*"},
      {"a+b&c=d?e/f", "a%2Bb%26c%3Dd%3Fe%2Ff"},
      {"\xC3\xA9", "%C3%A9"},                  // é
      {"\xE6\x97\xA5", "%E6%97%A5"},           // 日
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},    // an emoji beyond 16 bits
      {"100% sure", "100%25+sure"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlFormEncode(c.text), c.encoded) << c.text;
}

}  // namespace
}  // namespace cairn::engine
