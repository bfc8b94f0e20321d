// The scene's rich-text label: laid out on the installed fonts in its object's units, its
// margins and box placing the text, and its preferred size in a given box.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/text_generator.h"
#include "engine/ui/rich_text_mesh.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class RichTextMeshTest : public test::EngineTest {
 protected:
  RichTextMesh& Label(const std::string& text, float fontSize) {
    RichTextMesh& label = world.CreateObject("Label").AddComponent<RichTextMesh>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    return label;
  }
  // The width of plain text as the generator measures it, in units at one unit an em.
  static float GeneratorWidth(const char* text) {
    TextGenerator generator;
    TextSettings settings;
    settings.FontSize = 1000;
    settings.HorizontalOverflow = HorizontalWrapMode::Overflow;
    return generator.Advance(text, settings) / 1000.0f;
  }
};

TEST_F(RichTextMeshTest, MeasuresOnTheFontsInUnitsOfItsFontSize) {
  RichTextMesh& label = Label("128", 10.0f);  // one unit an em
  const float width = label.PreferredSize().x;
  EXPECT_NEAR(width, GeneratorWidth("128"), 1e-3f);
  label.SetFontSize(5.0f);
  EXPECT_NEAR(label.PreferredSize().x, width / 2.0f, 1e-3f) << "half the size, half the width";
  label.SetText("Wi");
  EXPECT_NEAR(label.PreferredSize().x, GeneratorWidth("Wi") / 2.0f, 1e-3f) << "letters keep their own widths";

  // A sprite tag is one em of its size wide, beside the text's own width.
  label.SetFontSize(10.0f);
  label.SetText("<sprite=\"CAIRN\" name=\"combat_phys_yellow_icon\">128");
  EXPECT_NEAR(label.PreferredSize().x, 1.0f + width, 1e-3f);
  EXPECT_EQ(label.GetParsedText(), "128");
}

TEST_F(RichTextMeshTest, MarginsAndAlignmentPlaceTheTextInItsBox) {
  RichTextMesh& label = Label("Evasion", 10.0f);
  const float width = label.PreferredSize().x;
  struct Case {
    TextAnchor alignment;
    Vector2 box;
    RichTextMesh::Margins margins;
    float left;  // where the text's box begins, from the object's origin
  };
  const Case cases[] = {
      {TextAnchor::MiddleCenter, {20, 5}, {}, -width / 2.0f},
      {TextAnchor::MiddleLeft, {20, 5}, {}, -10.0f},
      {TextAnchor::MiddleLeft, {20, 5}, {.Left = 3.0f}, -7.0f},
      {TextAnchor::MiddleRight, {20, 5}, {.Right = 2.0f}, 8.0f - width},
      // A box of no width: the text begins at the left margin and overflows to the right.
      {TextAnchor::MiddleLeft, {0, 0}, {.Left = 0.75f}, 0.75f},
  };
  for (const Case& c : cases) {
    label.SetAlignment(c.alignment);
    label.SetBoxSize(c.box);
    label.SetMargins(c.margins);
    const Bounds bounds = label.LocalBounds();
    EXPECT_NEAR(bounds.Min().x, c.left, 1e-3f) << static_cast<int>(c.alignment) << " margin " << c.margins.Left;
    EXPECT_NEAR(bounds.Size().x, width, 1e-3f);
    EXPECT_NEAR(bounds.center.y, 0.0f, 1e-3f) << "middle rows centre on the box";
  }
  EXPECT_NEAR(label.PreferredSize().x, width + 0.75f, 1e-3f) << "the preferred size holds the margins";
  label.SetText("");
  EXPECT_TRUE(label.LocalBounds().Size() == Vector3::Zero());
}

TEST_F(RichTextMeshTest, PreferredSizeWrapsInTheBoxItIsGiven) {
  RichTextMesh& label = Label("full satiety", 10.0f);
  label.SetMargins({.Left = 0.5f, .Top = 0.25f, .Right = 0.5f, .Bottom = 0.25f});
  const Vector2 oneLine = label.PreferredSize({100, 10});
  EXPECT_NEAR(oneLine.x, GeneratorWidth("full satiety") + 1.0f, 1e-2f);
  EXPECT_EQ(label.Layout().Lines.size(), 1u) << "no wrapping unless asked";

  label.SetWordWrap(true);
  const Vector2 wrapped = label.PreferredSize({GeneratorWidth("satiety") + 1.5f, 10});
  EXPECT_EQ(label.LayoutIn({GeneratorWidth("satiety") + 1.5f, 10}).Lines.size(), 2u);
  EXPECT_NEAR(wrapped.y - 0.5f, 2.0f * (oneLine.y - 0.5f), 1e-3f) << "two lines, margins once";
  EXPECT_LT(wrapped.x, oneLine.x);
  EXPECT_TRUE(label.PreferredSize({100, 10}) == oneLine) << "a wide box keeps it on one line";
}

TEST_F(RichTextMeshTest, ItsBoundsFollowTheObject) {
  RichTextMesh& label = Label("12", 10.0f);
  label.GetTransform().SetPosition({3, 2, 0});
  const Bounds world = label.WorldBounds();
  EXPECT_NEAR(world.center.x, 3.0f, 1e-3f);
  EXPECT_NEAR(world.center.y, 2.0f, 1e-3f);
  EXPECT_NEAR(world.Size().x, label.PreferredSize().x, 1e-3f);
}

}  // namespace
}  // namespace cairn::engine
