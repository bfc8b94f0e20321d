// The shared number texts: decimal digits, made once per value, floats truncated first.

#include "client/ui/hud/int_to_string_cacher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using IntToStringCacherTest = engine::test::EngineTest;

TEST_F(IntToStringCacherTest, DigitsOfEachValueAreMadeOnceAndKeptWhileTheCacheGrows) {
  // Both texts are held by reference while the loop below adds thousands more, so the cache must
  // not move a string once it has handed it out.
  const std::string& seven = IntToStringCacher::GetString(world, 7);
  const std::string& big = IntToStringCacher::GetString(world, 123456);
  EXPECT_EQ(seven, "7");
  EXPECT_EQ(big, "123456");
  // Asks for 5501 values. 7 is among them and must not be made again; 123456 is not.
  for (int i = -500; i <= 5000; ++i) IntToStringCacher::GetString(world, i);
  EXPECT_EQ(&IntToStringCacher::GetString(world, 7), &seven) << "the same text, not a new one";
  EXPECT_EQ(&IntToStringCacher::GetString(world, 123456), &big);
  EXPECT_EQ(big, "123456") << "still readable after the cache grew";
  EXPECT_EQ(IntToStringCacher::GetString(world, -42), "-42");
  // The lowest int has no positive counterpart, so digits made by negating the value first would
  // overflow here.
  EXPECT_EQ(IntToStringCacher::GetString(world, std::numeric_limits<int>::min()), "-2147483648");
}

// Casting a float outside int's range is undefined in C++, so NaN, the infinities and values such
// as 1e20 must be handled before the cast. -0.5 gives "0", with no sign.
TEST_F(IntToStringCacherTest, AFloatIsTruncatedTowardsZeroAndOutOfRangeValuesHeldAtTheEnds) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{2.9f, "2"}, Case{-2.9f, "-2"}, Case{0.5f, "0"}, Case{-0.5f, "0"}, Case{100.0f, "100"},
                        Case{std::nanf(""), "0"}, Case{1e20f, "2147483647"}, Case{-1e20f, "-2147483648"},
                        Case{std::numeric_limits<float>::infinity(), "2147483647"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToStringCacher::GetString(world, c.value), c.text);
  }
  EXPECT_EQ(&IntToStringCacher::GetString(world, 2.9f), &IntToStringCacher::GetString(world, 2))
      << "a float shares the int's text";
}

}  // namespace
}  // namespace cairn::ui
