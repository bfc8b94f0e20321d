#include "engine/text/text_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

// Relations that hold for any version of the installed fonts, not their exact numbers.
class TextGeneratorTest : public ::testing::Test {
 protected:
  std::shared_ptr<const FontSet> fonts = FontSet::Installed();
  TextGenerator generator{fonts};

  static TextSettings Box(float width, float height, int size = 20) {
    TextSettings s;
    s.FontSize = size;
    s.GenerationExtents = {width, height};
    return s;
  }
  float Width(std::string_view text, int size = 20) { return generator.PreferredWidth(text, Box(1e6f, 1e6f, size)); }
  std::vector<std::string> LineTexts(std::string_view text, const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& l : layout.Lines) out.emplace_back(text.substr(l.Start, l.End - l.Start));
    return out;
  }
};

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto d = utf8::DecodeAt(s, i);
    out.push_back(d.CodePoint);
    i += d.Length;
  }
  return out;
}

TEST_F(TextGeneratorTest, EveryLanguageOfTheGameIsCoveredByTheFaceOfItsScript) {
  struct Case {
    const char* text;
    const char* face;  // of its first character
  };
  const Case cases[] = {
      {"English", "DejaVu Sans"},     {"Español", "DejaVu Sans"},      {"Português", "DejaVu Sans"},
      {"Русский", "DejaVu Sans"},     {"Italiano", "DejaVu Sans"},     {"Français", "DejaVu Sans"},
      {"Polszczyzna ąęłśż", "DejaVu Sans"}, {"Türkçe ğış", "DejaVu Sans"}, {"Bahasa Indonesia", "DejaVu Sans"},
      {"Tiếng Việt", "DejaVu Sans"},  {"日本語 ひらがな カタカナ", "Droid Sans Fallback"},
      {"한국어", "Droid Sans Fallback"}, {"簡體中文", "Droid Sans Fallback"}, {"中國傳統的", "Droid Sans Fallback"},
      {"ภาษาไทย", "Loma"},            {"हिन्दी", "Lohit Devanagari"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto chars = Decode(c.text);
    EXPECT_EQ(fonts->FaceNameFor(chars.front()), c.face);
    for (char32_t ch : chars) EXPECT_TRUE(fonts->Covers(ch)) << static_cast<unsigned>(ch);
    EXPECT_GT(Width(c.text), 0.0f);
  }
}

TEST_F(TextGeneratorTest, WidthsFollowTheTextAndTheSize) {
  EXPECT_LT(Width("a"), Width("ab"));
  EXPECT_LT(Width("ab"), Width("abc"));
  EXPECT_LT(Width("iii"), Width("MMM"));
  EXPECT_FLOAT_EQ(Width("abc   "), Width("abc"));  // trailing spaces take no width
  EXPECT_LT(Width("abc"), Width("abc   d"));
  EXPECT_NEAR(Width("Hello", 40), 2.0f * Width("Hello", 20), 1e-3f);
  EXPECT_EQ(Width(""), 0.0f);
  EXPECT_EQ(generator.PreferredHeight("", Box(100, 100)), 0.0f);  // no line at all
  EXPECT_TRUE(generator.Populate("", Box(100, 100)).Lines.empty());
  // A bold face is wider.
  TextSettings bold = Box(1e6f, 1e6f);
  bold.Style = FontStyle::Bold;
  EXPECT_GT(generator.PreferredWidth("Hello", bold), Width("Hello"));
  // Bytes that are no UTF-8 are drawn as the replacement character.
  EXPECT_FLOAT_EQ(Width("a\xff" "b"), Width("a\xEF\xBF\xBD" "b"));
  EXPECT_FLOAT_EQ(Width("\xE6\x97"), Width("\xEF\xBF\xBD"));  // a cut sequence is one
  const std::string broken = "ab\xE6\x97 cd";
  const auto layout = generator.Populate(broken, Box(1e6f, 1e6f));
  ASSERT_EQ(layout.Lines.size(), 1u);
  EXPECT_EQ(layout.Lines[0].End, broken.size());  // offsets are the caller's bytes
}

TEST_F(TextGeneratorTest, ShapingJoinsMarksAndConjuncts) {
  // Thai marks sit on their consonant and take no advance of their own.
  EXPECT_NEAR(Width("ที่"), Width("ท"), 0.5f);
  // The Devanagari conjunct is one narrower form, not its two letters side by side.
  EXPECT_LT(Width("क्ष"), Width("क") + Width("ष"));
  // Latin kerning, where the font has it, only ever brings "AV" closer.
  EXPECT_LE(Width("AV"), Width("A") + Width("V") + 1e-3f);
}

TEST_F(TextGeneratorTest, LinesWrapWithinTheWidthAtTheRightPlaces) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // empty: only checked to wrap within the width
    float widthOf;                   // the box width, in widths of this text
  };
  const std::string thai = "ภาษาไทยเป็นภาษาที่สวยงามมากและมีประวัติศาสตร์ยาวนาน";
  const std::vector<Case> cases = {
      {"at spaces", "hello world again", {"hello world ", "again"}, 0.0f},
      {"a hard break always breaks", "one\ntwo", {"one", "two"}, 0.0f},
      {"an empty line keeps its place", "one\n\ntwo", {"one", "", "two"}, 0.0f},
      {"a word wider than the box breaks between characters", "Supercalifragilistic", {}, 0.3f},
      {"Japanese between characters", "日本語のテキストを折り返します", {}, 0.35f},
      {"Chinese between characters", "这是一个很长的中文句子需要换行", {}, 0.35f},
      {"Thai between words", thai, {}, 0.3f},
      {"Hindi at spaces", "यह एक लंबा हिंदी वाक्य है जिसे लपेटना है", {}, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float width = c.widthOf > 0 ? Width(c.text) * c.widthOf : Width("hello world") + 1.0f;
    const auto layout = generator.Populate(c.text, Box(width, 1e6f));
    if (!c.lines.empty()) {
      EXPECT_EQ(LineTexts(c.text, layout), c.lines);
      continue;
    }
    ASSERT_GT(layout.Lines.size(), 1u);
    std::size_t next = 0;
    for (const auto& l : layout.Lines) {
      EXPECT_LE(l.Width, width + 1e-3f);
      EXPECT_EQ(l.Start, next);  // nothing lost or repeated
      EXPECT_GT(l.End, l.Start);
      next = l.End;
      // A line never starts inside a cluster: not on a mark.
      const auto first = Decode(c.text.substr(l.Start, 4)).front();
      EXPECT_FALSE((first >= 0x0E31 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E) ||
                   (first >= 0x093A && first <= 0x094F))
          << "line starts on a mark at byte " << l.Start;
    }
    EXPECT_EQ(next, c.text.size());
  }
  // Thai breaks at word ends: the first line ends after "ภาษา" or a longer run of whole words.
  const auto thaiLayout = generator.Populate(thai, Box(Width("ภาษาไทยเป็น") + 1.0f, 1e6f));
  EXPECT_EQ(LineTexts(thai, thaiLayout).front(), "ภาษาไทยเป็น");
}

TEST_F(TextGeneratorTest, LineHeightsSpacingAndAlignment) {
  const float one = generator.PreferredHeight("A", Box(1000, 1000));
  EXPECT_GT(one, 20.0f * 0.9f);  // about the size, a little more
  EXPECT_LT(one, 20.0f * 1.6f);
  EXPECT_FLOAT_EQ(generator.PreferredHeight("A\nB", Box(1000, 1000)), 2 * one);
  TextSettings spaced = Box(1000, 1000);
  spaced.LineSpacing = 1.5f;
  EXPECT_FLOAT_EQ(generator.PreferredHeight("A\nB", spaced), 3 * one);
  EXPECT_GT(generator.PreferredHeight("A", Box(1000, 1000, 40)), one * 1.99f);

  struct Case {
    TextAnchor anchor;
    float x;    // of the line, in the free width
    float top;  // of the lines, in the free height
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 0.5f, 0}, {TextAnchor::UpperRight, 1, 0},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextSettings s = Box(300, 200);
    s.Alignment = c.anchor;
    const auto layout = generator.Populate("Hi", s);
    ASSERT_EQ(layout.Lines.size(), 1u);
    const auto& line = layout.Lines[0];
    EXPECT_NEAR(line.X, (300 - line.Width) * c.x, 1e-3f);
    EXPECT_NEAR(line.Top, 200 - (200 - line.Height) * c.top, 1e-3f);
    EXPECT_LT(line.Baseline, line.Top);
    EXPECT_GT(line.Baseline, line.Top - line.Height);
  }
}

TEST_F(TextGeneratorTest, BoundsAreTheInkOfTheLines) {
  const auto x = generator.Populate("x", Box(300, 200));
  const auto g = generator.Populate("g", Box(300, 200));
  const auto dot = generator.Populate(".", Box(300, 200));
  const auto w = generator.Populate("W", Box(300, 200));
  EXPECT_GE(x.Bounds.y, x.Lines[0].Baseline - 0.5f);  // x sits on the baseline
  EXPECT_LT(g.Bounds.y, g.Lines[0].Baseline - 1.0f);  // g hangs below it
  EXPECT_LT(dot.Bounds.width, w.Bounds.width);
  EXPECT_LE(w.Bounds.width, w.Width + 2.0f);
  EXPECT_EQ(generator.Populate("   ", Box(300, 200)).Bounds.width, 0.0f);
}

// A capital J's hook reaches left of its pen, an f's arm right of its advance, and the marks
// Vietnamese stacks over a capital above the line: where the ink fits the box (here a line's
// height, and a little wider than the advances), it stays inside at every alignment.
TEST_F(TextGeneratorTest, InkThatReachesPastItsAdvanceStaysInsideABoxItFits) {
  for (const TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    for (const char* text : {"Journal", "J\u0119zyk", "Jeff", "staff", "Joff", "C\u1ea4P 1"}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(static_cast<int>(anchor)));
      TextSettings s = Box(Width(text, 38) + 6.0f, generator.PreferredHeight(text, Box(1e6f, 1e6f, 38)), 38);
      s.Alignment = anchor;
      const auto layout = generator.Populate(text, s);
      ASSERT_GT(layout.Bounds.width, 0.0f);
      ASSERT_LE(layout.Bounds.height, s.GenerationExtents.y);
      EXPECT_GE(layout.Bounds.x, -1e-3f);
      EXPECT_LE(layout.Bounds.x + layout.Bounds.width, s.GenerationExtents.x + 1e-3f);
      EXPECT_GE(layout.Bounds.y, -1e-3f);
      EXPECT_LE(layout.Bounds.y + layout.Bounds.height, s.GenerationExtents.y + 1e-3f);
    }
  }
}

// Thai's face declares its outer box as its line, half as tall again as the Latin face's, while
// its letters are the Latin face's size: its lines stand on the Latin line, so a label sized for
// a Latin line shows a Thai one, tone marks stacked over upper vowels and vowels hung below
// included. Chinese and Hindi keep their faces' own, taller lines.
TEST_F(TextGeneratorTest, AThaiLineStandsOnTheLatinLineAndALabelSizedForOneShowsIt) {
  for (const int size : {20, 28, 38}) {
    const float latin = generator.PreferredHeight("Ag", Box(1e6f, 1e6f, size));
    for (const char* text : {"ที่นี่", "ฎีกา", "ปู่", "เชื้อเพลิง 12", "สิ่งของที่เลือก"}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
      EXPECT_FLOAT_EQ(generator.PreferredHeight(text, Box(1e6f, 1e6f, size)), latin);
      for (const TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        TextSettings s = Box(Width(text, size) + 6.0f, latin, size);
        s.Alignment = anchor;
        const auto layout = generator.Populate(text, s);
        ASSERT_EQ(layout.Lines.size(), 1u);
        EXPECT_TRUE(layout.Fits);
        EXPECT_GE(layout.Bounds.y, -1e-3f);
        EXPECT_LE(layout.Bounds.y + layout.Bounds.height, latin + 1e-3f);
      }
    }
    EXPECT_GT(generator.PreferredHeight("日本語", Box(1e6f, 1e6f, size)), latin * 1.05f);
    EXPECT_GT(generator.PreferredHeight("हिन्दी", Box(1e6f, 1e6f, size)), latin * 1.05f);
  }

  // On its own line the face makes a line too tall for that label, which then draws nothing.
  std::vector<FontFace> ownLines = FontSet::InstalledFaces();
  for (FontFace& face : ownLines) face.OnFirstFaceLine = false;
  TextGenerator tall(std::make_shared<const FontSet>(ownLines));
  const char* thai = "ที่นี่";
  const float latin = generator.PreferredHeight("Ag", Box(1e6f, 1e6f));
  EXPECT_GT(tall.PreferredHeight(thai, Box(1e6f, 1e6f)), latin * 1.2f);
  const auto dropped = tall.Populate(thai, Box(Width(thai) + 6.0f, latin));
  EXPECT_EQ(dropped.LineCountAll, 1u);
  EXPECT_TRUE(dropped.Lines.empty());
}

TEST_F(TextGeneratorTest, BestFitTakesTheLargestSizeThatFits) {
  struct Case {
    const char* what;
    std::string text;
    float width, height;
    int expectAtMost;  // 0: exactly the maximum
    bool fits;
  };
  const std::string longText =
      "The quick brown fox jumps over the lazy dog and keeps running far beyond the edge of the box";
  const std::vector<Case> cases = {
      {"a short text stays at the maximum", "OK", 300, 100, 0, true},
      {"a long text shrinks", longText, 200, 80, 39, true},
      {"a long Japanese text shrinks", "長い日本語のテキストは小さくなって箱に収まります", 120, 60, 39, true},
      {"a text that never fits takes the minimum", longText, 20, 10, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextSettings s = Box(c.width, c.height);
    s.ResizeTextForBestFit = true;
    s.ResizeTextMinSize = 10;
    s.ResizeTextMaxSize = 40;
    const auto layout = generator.Populate(c.text, s);
    if (c.expectAtMost == 0) EXPECT_EQ(layout.FontSize, 40);
    else EXPECT_LE(layout.FontSize, c.expectAtMost);
    EXPECT_EQ(layout.Fits, c.fits);
    EXPECT_EQ(generator.FontSizeFor(c.text, s), layout.FontSize);
    if (c.fits && layout.FontSize < 40) {
      TextSettings bigger = s;
      bigger.ResizeTextForBestFit = false;
      bigger.FontSize = layout.FontSize + 1;
      EXPECT_FALSE(generator.Populate(c.text, bigger).Fits);
      EXPECT_LE(generator.PreferredHeight(c.text, s), c.height + 1e-3f);
    }
  }
}

// A caption such as "Construire" on a narrow button: at the largest size its box could hold it on
// two lines split between its letters, but a player should read the word whole at a smaller size.
TEST_F(TextGeneratorTest, BestFitKeepsEveryWordWholeWhereASmallerSizeAllows) {
  struct Case {
    const char* what;
    std::string text;
    float widthAt40Share;  // the box's width, as a share of the text's unwrapped width at 40
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"one word shrinks rather than split", "Construire", 0.7f, {"Construire"}},
      {"two words go onto two lines, each whole", "Nouveau niveau", 0.4f, {"Nouveau ", "niveau"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextSettings s = Box(Width(c.text, 40) * c.widthAt40Share, 400);
    s.ResizeTextForBestFit = true;
    s.ResizeTextMinSize = 10;
    s.ResizeTextMaxSize = 40;
    const auto layout = generator.Populate(c.text, s);
    EXPECT_TRUE(layout.Fits);
    EXPECT_LT(layout.FontSize, 40);
    EXPECT_EQ(LineTexts(c.text, layout), c.lines);
    EXPECT_EQ(generator.FontSizeFor(c.text, s), layout.FontSize);
  }
  // A word too wide even at the smallest size is still split, at the largest size that fits.
  TextSettings tiny = Box(Width("Construire", 10) * 0.6f, 400);
  tiny.ResizeTextForBestFit = true;
  tiny.ResizeTextMinSize = 10;
  tiny.ResizeTextMaxSize = 40;
  const auto split = generator.Populate("Construire", tiny);
  EXPECT_GT(split.LineCountAll, 1u);
  EXPECT_TRUE(split.Fits);
}

TEST_F(TextGeneratorTest, PreferredSizesAndTruncation) {
  const std::string text = "alpha beta gamma delta";
  EXPECT_FLOAT_EQ(generator.PreferredWidth(text, Box(50, 50)), Width(text));  // never wrapped
  EXPECT_GT(generator.PreferredHeight(text, Box(Width("alpha") + 1, 50)), generator.PreferredHeight(text, Box(1e4f, 50)));
  TextSettings unwrapped = Box(Width("alpha") + 1, 50);
  unwrapped.HorizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_FLOAT_EQ(generator.PreferredHeight(text, unwrapped), generator.PreferredHeight("a", unwrapped));

  const float line = generator.PreferredHeight("a", Box(1000, 1000));
  const float widest = std::max({Width("alpha"), Width("beta"), Width("gamma"), Width("delta")});
  TextSettings two = Box(widest + 1, line * 2.5f);
  const auto truncated = generator.Populate(text, two);
  EXPECT_EQ(truncated.LineCountAll, 4u);
  EXPECT_EQ(truncated.Lines.size(), 2u);
  EXPECT_FALSE(truncated.Fits);
  two.VerticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(generator.Populate(text, two).Lines.size(), 4u);
}

TEST(FontSetTest, AMissingFaceNamesItsPackage) {
  try {
    FontSet set({{ScriptFamily::Latin, "/nonexistent/Nothing.ttf", "", "fonts-nothing"}});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/Nothing.ttf"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("fonts-nothing"), std::string::npos);
  }
  EXPECT_THROW(FontSet({}), std::runtime_error);
  EXPECT_THROW(FontSet({{ScriptFamily::Latin, (testsupport::SourceDir() / "README.md").string(), "", "none"}}), std::runtime_error);
}

}  // namespace
}  // namespace cairn::engine
