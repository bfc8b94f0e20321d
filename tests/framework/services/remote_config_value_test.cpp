// Remote-configuration values: text, whole numbers, doubles and booleans in the invariant
// culture, and the JSON listener base.

#include "framework/services/remote_config_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace cairn {
namespace {

TEST(RemoteConfigValueTest, TextComesBackAsUtf8) {
  // A value made without any data reads as empty text, the same as one made from zero bytes.
  EXPECT_EQ(RemoteConfigValue().StringValue(), "");
  EXPECT_EQ(RemoteConfigValue(std::vector<std::uint8_t>{}).StringValue(), "");
  const std::string accented = "caf\xC3\xA9 na\xC3\xAFve";
  EXPECT_EQ(RemoteConfigValue(std::vector<std::uint8_t>(accented.begin(), accented.end())).StringValue(), accented);
  EXPECT_EQ(RemoteConfigValue(accented).StringValue(), accented);
  // The byte 0xFF can't occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD, and
  // the bytes around it are kept.
  EXPECT_EQ(RemoteConfigValue(std::vector<std::uint8_t>{'f', 0xFF, 'x'}).StringValue(), "f\xEF\xBF\xBDx");
  EXPECT_EQ(RemoteConfigValue("\xEF\xBB\xBFkeep").StringValue(), "\xEF\xBB\xBFkeep") << "a byte-order mark stays";
}

TEST(RemoteConfigValueTest, BooleansAreWordsOrWholeNumbers) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Besides the words, a whole number other than zero is true, and its notation is read
  // generously: "2e1" is 20, "(3)" is a negative 3 and "1,000" is 1000. "1.5" and "1e-1" are not
  // whole, so they are false. "9223372036854775808" is one above the 64-bit maximum and gives
  // false, not an error.
  const std::vector<Case> cases = {
      {"1", true},      {"-1", true},       {"2e1", true},      {"(3)", true},   {"1.0", true},     {" 7 ", true},
      {"0", false},     {"0.0", false},     {"-0", false},      {"1.5", false},  {"yes", false},    {"on", false},
      {"", false},      {" TRUE ", true},   {"False", false},   {"tRuE", true},  {"\t1\n", true},   {"1,000", true},
      {"\xC2\xA4" "5", true},  // the currency sign
      {"5-", true},     {"- 5", false},     {"(3", false},      {"1e-1", false}, {"9223372036854775808", false},
      {"\xC2\xA0true\xE2\x80\x83", true},  // white space of other scripts around the word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteConfigValue(c.text).BooleanValue(), c.expected);
  }
  EXPECT_FALSE(RemoteConfigValue().BooleanValue());
}

TEST(RemoteConfigValueTest, LongsTakeOnlyDigitsWithASign) {
  struct Case {
    const char* text;
    std::int64_t expected;
  };
  // The last two rows are the exact ends of the 64-bit range, which must still be read. White
  // space around the number and leading zeros are accepted.
  const std::vector<Case> cases = {
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteConfigValue(c.text).LongValue(), c.expected);
  }
  // Several of these forms count as numbers for BooleanValue or DoubleValue, such as "1e3" and
  // "1.0". Here they are format errors, and nothing is cut down to the part that could be read:
  // "42x" does not give 42.
  for (const char* text : {"", " ", "+", "1,000.5", "1e3", "(3)", "1.0", "- 5", "42x", "0x10"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RemoteConfigValue(text).LongValue(), NumberFormatError);
  }
  // These are well-formed but out of range, the first two by exactly one, and must give the
  // overflow error and not the format error.
  for (const char* text : {"9223372036854775808", "-9223372036854775809", "123456789012345678901234"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RemoteConfigValue(text).LongValue(), NumberOverflowError);
  }
  EXPECT_THROW(RemoteConfigValue().LongValue(), NumberFormatError);
}

TEST(RemoteConfigValueTest, DoublesTakeTheInvariantFloatForm) {
  struct Case {
    const char* text;
    double expected;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  // Commas are dropped wherever they stand between digits, so "1,2,3" is 123. A number too large
  // becomes infinity with its sign and one too small becomes 0; neither is an error, unlike for
  // LongValue.
  const std::vector<Case> cases = {
      {"42", 42.0},         {"1,000.5", 1000.5}, {"1e3", 1000.0},   {" -2.5E-1 ", -0.25}, {".5", 0.5},
      {"5.", 5.0},          {"0.1", 0.1},        {"1,2,3", 123.0},  {"+1e+2", 100.0},     {"-Infinity", -infinity},
      {"infinity", infinity}, {"1e400", infinity}, {"-1e400", -infinity}, {"1e-400", 0.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteConfigValue(c.text).DoubleValue(), c.expected);
  }
  // NaN is not equal to itself, so it can't be a row of the table above.
  EXPECT_TRUE(std::isnan(RemoteConfigValue(" NaN ").DoubleValue()));
  // -0.0 compares equal to 0.0, so the sign has to be checked on its own.
  EXPECT_TRUE(std::signbit(RemoteConfigValue("-0").DoubleValue()));
  // Parentheses and the currency sign are refused here though BooleanValue accepts them. A leading
  // comma, an exponent without digits and a space within the number fail as well.
  for (const char* text : {"", "1e", "(3)", "1.2.3", ",5", "yes", "1 000", "\xC2\xA4" "5"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RemoteConfigValue(text).DoubleValue(), NumberFormatError);
  }
  EXPECT_THROW(RemoteConfigValue().DoubleValue(), NumberFormatError);
}

struct ChatConfig {
  std::string MinimumAppVersion;
};
class ChatConfigListener final : public JsonRemoteConfigListener<std::shared_ptr<ChatConfig>> {
 public:
  // The key is fixed by the derived class and handed to the base, which returns it from Key().
  ChatConfigListener() : JsonRemoteConfigListener("chat_config") {}
};

TEST(JsonRemoteConfigListenerTest, HoldsNothingUntilAValueWouldArrive) {
  ChatConfigListener listener;
  EXPECT_EQ(listener.Key(), "chat_config");
  // No value is delivered in this test, so the data is still the empty pointer it started as.
  EXPECT_EQ(listener.Data(), nullptr);
}

}  // namespace
}  // namespace cairn
