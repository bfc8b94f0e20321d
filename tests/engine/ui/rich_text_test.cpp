#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/rich_text.h"
#include "support/engine/engine_harness.h"
#include "tests/engine/ui/widget_builders.h"

namespace cairn::engine {
namespace {

// One run written out: its text (or "[sprite asset/name#index]"), then the style that differs
// from the base: colour, size, offset and decorations.
std::string Describe(const RichTextRun& run) {
  std::string s(static_cast<std::size_t>(run.LineBreaksBefore), '/');
  s += run.IsSprite ? "[sprite " + run.SpriteAsset + "/" + run.SpriteName + "#" + std::to_string(run.SpriteIndex) + "]"
                    : run.Text;
  const RichTextStyle& st = run.Style;
  if (!(st.TextColor == Color::White())) s += " c=" + ToHtmlStringRGBA(st.TextColor);
  if (st.Size != 20.0f) s += " s=" + std::to_string(static_cast<int>(st.Size * 10.0f));
  if (st.VOffset != 0.0f) s += " v=" + std::to_string(static_cast<int>(st.VOffset * 10.0f));
  if (st.Underline) s += " u";
  if (st.Bold) s += " b";
  if (st.Strikethrough) s += st.StrikeColored ? " s=" + ToHtmlStringRGBA(st.StrikeColor) : " s";
  return s;
}

std::vector<std::string> Describe(std::string_view text) {
  std::vector<std::string> out;
  for (const RichTextRun& run : ParseRichText(text, 20.0f, Color::White())) out.push_back(Describe(run));
  return out;
}

TEST(RichTextParse, TagsBecomeStyledRuns) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;
  };
  const std::vector<Case> cases = {
      {"plain", {"plain"}},
      {"<color=#FDFDFD><size=60>7</size></color>\nlvl", {"7 c=FDFDFDFF s=600", "/lvl"}},
      {"a<color=#ff000080>b</color>c", {"a", "b c=FF000080", "c"}},
      {"<size=110%>12<color=#00FF00><size=100%>/30", {"12 s=220", "/30 c=00FF00FF"}},
      {"<voffset=-0.1em><size=120%>x</size></voffset> 5", {"x s=240 v=-20", " 5"}},
      {"<u><color=#86d66b>3</color>/5</u>", {"3 c=86D66BFF u", "/5 u"}},
      {"<s color=#FF0000FF>100</s> <sprite=\"CAIRN\" name=\"coin\">",
       {"100 s=FF0000FF", " ", "[sprite CAIRN/coin#-1]"}},
      {"<s>old</s><sprite name=coin><sprite=2><sprite index=4>",
       {"old s", "[sprite /coin#-1]", "[sprite /#2]", "[sprite /#4]"}},
      {"<b>bold <color=red>red</b> still red</color>", {"bold  b", "red c=FF0000FF b", " still red c=FF0000FF"}},
      // Not tags of ours: they stay text, as does a stray '<'.
      {"a < b <unknown>x</unknown> <size=big>y", {"a < b <unknown>x</unknown> <size=big>y"}},
      {"<color=#12>x</color></size>", {"<color=#12>x"}},
      {"<sprite>", {"<sprite>"}},
      // An index beyond the int range is no index: the tag stays text.
      {"<sprite=2147483520>", {"[sprite /#2147483520]"}},
      {"<sprite=2147483648>", {"<sprite=2147483648>"}},
      {"<sprite index=3e9>", {"<sprite index=3e9>"}},
      {"<<u>x", {"<", "x u"}},
      {"a\n\n<u>b\n", {"a", "//b u", "/ u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(c.text), c.runs);
  }
  EXPECT_EQ(StripRichText("<color=#FDFDFD><size=60>7</size></color>\nlvl"), "7\nlvl");
  EXPECT_EQ(StripRichText("<sprite name=coin>25 <s>40</s>"), "25 40");
  EXPECT_EQ(StripRichText("a\n\nb"), "a\n\nb");
}

class RichTextTest : public test::EngineTest {
 protected:
  RichText& Label(const std::string& text) {
    RichText& label = test::Placed(canvas.Rect(), "Rich", {100, 100}, {600, 300}).GetGameObject().AddComponent<RichText>();
    label.SetFontSize(30);
    label.SetText(text);
    return label;
  }
  Canvas& canvas = ui::CreateCanvas(world);
};

TEST_F(RichTextTest, RunsAreMeasuredWithTheRealFonts) {
  TextGenerator& generator = UiTextGenerator(world);
  TextSettings at30;
  at30.FontSize = 30;
  at30.HorizontalOverflow = HorizontalWrapMode::Overflow;
  const float plain = Label("Iron 40").PreferredWidth();
  // The same text with tags that change no size measures the same as the untagged text does.
  EXPECT_NEAR(Label("<color=#FF0000>Iron</color> <u>40</u>").PreferredWidth(), plain, 0.01f);
  EXPECT_NEAR(plain, generator.PreferredWidth("Iron 40", at30), 0.01f);
  // A run at twice the size is twice as wide; a sprite adds one em of its size.
  const float iron = generator.Advance("Iron ", at30);
  const float forty = generator.Advance("40", at30);
  EXPECT_NEAR(Label("Iron <size=200%>40</size>").PreferredWidth(), iron + 2.0f * forty, 0.05f);
  EXPECT_NEAR(Label("<sprite name=coin>40").PreferredWidth(), 30.0f + forty, 0.05f);
  EXPECT_NEAR(Label("<size=45><sprite name=coin></size>40").PreferredWidth(), 45.0f + forty, 0.05f);
  // A trailing space inside a run counts: the next run starts after it.
  const RichTextLayout layout = Label("a <color=red>b</color>").Layout();
  ASSERT_EQ(layout.Lines.size(), 1u);
  ASSERT_EQ(layout.Lines[0].Runs.size(), 2u);
  EXPECT_NEAR(layout.Lines[0].Runs[1].X, generator.Advance("a ", at30), 0.01f);
  EXPECT_GT(generator.Advance("a ", at30), generator.Advance("a", at30));

  // Lines break at '\n' only and are as high as their tallest run.
  const float line30 = generator.LineHeight(at30);
  EXPECT_NEAR(Label("one\ntwo").PreferredHeight(), 2.0f * line30, 0.01f);
  EXPECT_NEAR(Label("<size=60>7</size>\nlvl").PreferredHeight(), 3.0f * line30, 0.05f);
  EXPECT_NEAR(Label("a\n\nb").PreferredHeight(), 3.0f * line30, 0.01f);

  // Alignment places the lines in the box (600 x 300).
  struct Case {
    TextAnchor anchor;
    float x;    // the first line's left end, as a share of the room left
    float top;  // its top, as a share of the height left below the box's top
  };
  RichText& aligned = Label("<size=40>mid</size>");
  const RichTextLayout one = aligned.Layout();
  const float roomX = 600.0f - one.Width;
  const float roomY = 300.0f - one.Height;
  for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        Case{TextAnchor::LowerRight, 1, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    aligned.SetAlignment(c.anchor);
    const RichTextLine line = aligned.Layout().Lines.at(0);
    EXPECT_NEAR(line.X, roomX * c.x, 0.01f);
    EXPECT_NEAR(line.Top, 300.0f - roomY * c.top, 0.01f);
  }
}

TEST_F(RichTextTest, TextLabelsReadTheirTagsUnlessToldNotTo) {
  Text& label = test::Placed(canvas.Rect(), "Level", {100, 100}, {400, 400}).GetGameObject().AddComponent<Text>();
  label.SetFontSize(30);
  TextGenerator& generator = UiTextGenerator(world);
  TextSettings at30;
  at30.FontSize = 30;
  at30.HorizontalOverflow = HorizontalWrapMode::Overflow;
  TextSettings at60 = at30;
  at60.FontSize = 60;

  label.SetText("<color=#86d66b>Iron</color> 40");
  EXPECT_EQ(label.ShownText(), "Iron 40");
  EXPECT_FALSE(label.HasSizedRuns());
  EXPECT_NEAR(label.PreferredWidth(), generator.PreferredWidth("Iron 40", at30), 0.01f);
  ASSERT_EQ(label.Layout().Lines.size(), 1u);

  // A size tag makes its run larger: the level badge's number is a 60 line over a 30 one.
  label.SetText("<color=#FDFDFD><size=60>7</size></color>\nlvl");
  EXPECT_TRUE(label.HasSizedRuns());
  EXPECT_NEAR(label.PreferredHeight(), generator.LineHeight(at60) + generator.LineHeight(at30), 0.05f);
  EXPECT_NEAR(label.PreferredWidth(), std::max(generator.Advance("7", at60), generator.Advance("lvl", at30)), 0.05f);

  // Without rich text the tags are text.
  label.SetSupportRichText(false);
  EXPECT_EQ(label.ShownText(), label.GetText());
  EXPECT_FALSE(label.HasSizedRuns());
  EXPECT_GT(label.PreferredWidth(), generator.PreferredWidth("<color=#FDFDFD>", at30));
}

TEST_F(RichTextTest, AWrappingLabelBreaksAtWordsWithinItsWidthKeepingItsStyles) {
  RichText& label = Label("Gather <color=#FFD24A>driftwood</color> and stones to build a raft before the storm");
  const RichTextLayout unwrapped = label.Layout();
  ASSERT_EQ(unwrapped.Lines.size(), 1u);
  label.SetWordWrap(true);
  const RichTextLayout wrapped = label.Layout();
  EXPECT_GT(wrapped.Lines.size(), 1u);
  std::string joined;
  for (const RichTextLine& line : wrapped.Lines) {
    EXPECT_LE(line.Width, 600.0f + 30.0f);  // a line's last blank may pass the width
    for (const RichTextPlacedRun& run : line.Runs) joined += run.Run.Text;
  }
  EXPECT_EQ(joined, "Gather driftwood and stones to build a raft before the storm");
  bool colored = false;
  for (const RichTextPlacedRun& run : wrapped.Lines.front().Runs) colored = colored || run.Run.Text == "driftwood";
  EXPECT_TRUE(colored);
  // A word wider than the width stands alone on its line.
  EXPECT_EQ(label.LayoutIn({40, 300}).Lines.size(), 11u);
  EXPECT_GT(label.LayoutIn({300, 300}).Height, wrapped.Height);
}

TEST_F(RichTextTest, AGraphicsMaterialRecordsNamedValuesSharedWithCopies) {
  RichText& label = Label("x");
  label.GetMaterial().SetFloat("_Radius", 4.0f);
  label.GetMaterial().SetVector("_CenterPos", Vector4{1, 2, 0, 0});
  RichText& copy = world.Instantiate(label);
  EXPECT_EQ(copy.GetMaterial().GetFloat("_Radius"), 4.0f);
  EXPECT_EQ(copy.GetMaterial().GetVector("_CenterPos"), (Vector4{1, 2, 0, 0}));
}

}  // namespace
}  // namespace cairn::engine
