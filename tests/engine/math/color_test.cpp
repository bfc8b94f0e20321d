// Colour texts from the definitions and the rich-text colour tags: what parses, what does not
// (a bad text must leave the caller's fallback colour), and the upper-case hexadecimal form.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math_text.h"

namespace cairn::engine {
namespace {

TEST(HtmlColor, ParsesTheHtmlSyntax) {
  struct Case {
    std::string Text;
    Color32 Expected;
  };
  // Six digits imply alpha 255. In the short forms each digit is doubled, so the final 8 of
  // "#F008" becomes hexadecimal 88, which is 136. Names match in any case.
  const std::vector<Case> cases = {
      {"#9EE925FF", {158, 233, 37, 255}}, {"#ff3c00ff", {255, 60, 0, 255}}, {"#FFFFFF", {255, 255, 255, 255}},
      {"#8A8A8A", {138, 138, 138, 255}},  {"#7CFC7C", {124, 252, 124, 255}}, {"#E9E9E9", {233, 233, 233, 255}},
      {"#00000080", {0, 0, 0, 128}},      {"#f00", {255, 0, 0, 255}},        {"#F008", {255, 0, 0, 136}},
      {"red", {255, 0, 0, 255}},          {"Blue", {0, 0, 255, 255}},        {"grey", {128, 128, 128, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"darkblue", {0, 0, 160, 255}},   {"ORANGE", {255, 165, 0, 255}},
  };
  for (const auto& c : cases) {
    const std::optional<Color> parsed = ParseHtmlColor(c.Text);
    // Has to be an ASSERT: the next line dereferences the optional, which must not happen when it
    // is empty.
    ASSERT_TRUE(parsed.has_value()) << c.Text;
    EXPECT_EQ(Color32(*parsed), c.Expected) << c.Text << " -> " << *parsed;
  }
}

TEST(HtmlColor, RefusesEverythingElse) {
  // Several entries have a valid length, so the characters themselves must be refused, including a
  // sign, a space and an embedded zero byte. That last literal is split because "\0456" would read
  // as an octal escape; the explicit 7 keeps the text from ending at the zero.
  const std::vector<std::string> bad = {
      "",        "#",         "FFFFFF",    "#FFFFF",   "#FFFFFFF", "#FFFFFFFFF", "#GG0000", " #FFFFFF",
      "#FFFFFF ", "reddish",  "gray",      "#12 456",  "#-12345",  "0x123456",  std::string("#12\0" "456", 7),
  };
  for (const auto& text : bad) EXPECT_FALSE(ParseHtmlColor(text).has_value()) << '"' << text << '"';
}

TEST(HtmlColor, WritesUpperCaseHexAndRoundsComponentsToBytes) {
  EXPECT_EQ(ToHtmlStringRGBA(Color::Blue()), "0000FFFF");
  EXPECT_EQ(ToHtmlStringRGB(Color::Blue()), "0000FF");
  EXPECT_EQ(ToHtmlStringRGBA(Color(1, 2 / 255.0f, 79 / 255.0f, 1)), "FF024FFF");
  EXPECT_EQ(ToHtmlStringRGBA(Color(2, -1, 0.5f, 0)), "FF008000") << "clamped, and 127.5 rounds to even 128";
  // The digits are upper case because the writer produces upper case and the comparison is exact.
  for (const char* text : {"#9EE925FF", "#00000080", "#123456FE"}) {
    EXPECT_EQ("#" + ToHtmlStringRGBA(*ParseHtmlColor(text)), text) << "round trip";
  }
  EXPECT_EQ(Color32(Color(0, 0, 0, 0.5f)).a, 128);
  EXPECT_TRUE(Color32(255, 128, 0, 255).ToColor() == Color(1, 128 / 255.0f, 0, 1));
  // A fraction of 2 is clamped to 1, so the result is the end colour and not something brighter.
  EXPECT_TRUE(Color::Lerp(Color::Black(), Color::White(), 2) == Color::White());
}

}  // namespace
}  // namespace cairn::engine
