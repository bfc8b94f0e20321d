/*
 * Runs FormatCompositeChecked over two tables: formats whose placeholders can all be filled, and
 * formats that must come back untouched with Ok false.
 */
#include "platform/text/composite_format.h"

#include <gtest/gtest.h>

namespace cairn {
namespace {

TEST(CompositeFormatTest, PlaceholdersTakeTheirArgumentsInTheDocumentsFormats) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
  };
  // The value 1.25 is exact in binary, so F1 giving 1.3 shows a tie rounding away from zero, where
  // rounding to even would give 1.2. A text argument ignores a numeric format.
  const Case cases[] = {
      {"{0}", {42}, "42"},
      {"{1} of {0}", {"bag", 3}, "3 of bag"},
      {"{0:00}", {7}, "07"},
      {"{0:00}:{1:00}", {5, 30}, "05:30"},
      {"{0:0.00}", {2.5}, "2.50"},
      {"{0:0.0}", {0.05f}, "0.1"},
      {"{0:#.##}", {3.14159}, "3.14"},
      {"{0:0%}", {0.25}, "25%"},
      {"{0:D3}", {-5}, "-005"},
      {"{0:F1}", {1.25}, "1.3"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0}", {1.5f}, "1.5"},
      {"{0}", {0.1f}, "0.1"},
      {"{0,4}|{1,-3}|", {"ab", "c"}, "  ab|c  |"},
      {"{{{0}}}", {1}, "{1}"},
      {"no placeholders", {}, "no placeholders"},
      {"{0:00}", {"text"}, "text"},
  };
  for (const Case& c : cases) {
    const CompositeResult result = FormatCompositeChecked(c.format, c.args);
    EXPECT_TRUE(result.Ok) << c.format;
    EXPECT_EQ(result.Text, c.expected) << c.format;
  }
}

TEST(CompositeFormatTest, AFormatThatCannotBeFilledShowsUnfilled) {
  for (const char* format : {"{2}", "{0} {2}", "{", "}", "{0", "{x}", "{-1}", "{0,}", "{0,abc}", "{99999}", "{0{1}}",
                             "{0,9999}", "{ }"}) {
    // Two arguments make {2} the first index out of range. Failure is all or nothing: "{0} {2}"
    // comes back as it was, not as "1 {2}".
    const CompositeResult result = FormatCompositeChecked(format, {1, 2});
    EXPECT_FALSE(result.Ok) << format;
    EXPECT_EQ(result.Text, format);
  }
}

}  // namespace
}  // namespace cairn
