// Scene text wrapped to a width by measuring what it renders, and the backgrounds sized to it:
// the speech bubble's text mesh and the rich-text label.

#include "client/character/rendering/text_mesh_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text_mesh.h"
#include "engine/ui/scene_picture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector2;
using rendering::BGTextMeshFitter;
using rendering::TextBackgroundAxes;
using rendering::TextMeshWrapper;

// Half an em a character and an em a line, as drawn: the spaces that end a line draw nothing, so
// they take no width.
class DrawnTextMetrics final : public engine::TextMetrics {
 public:
  // Walks the text one line at a time, trims the spaces that end a line, and keeps the widest at
  // half a unit a character. A line is counted before the end is tested, so empty text is one line
  // high, and a final line break adds an empty line: "a\nb\n" measures 0.5 by 3.
  Vector2 Measure(std::string_view text) const override {
    float widest = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      widest = std::max(widest, 0.5f * static_cast<float>(line.size()));
      ++lines;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return {widest, static_cast<float>(lines)};
  }
};

class TextMeshWrapperTest : public engine::test::EngineTest {
 protected:
  // A text mesh of one unit an em (font size 10, character size 1).
  TextMeshWrapper& Wrapper(float maxWidth) {
    engine::GameObject& o = world.CreateObject("Text");
    auto& mesh = o.AddComponent<engine::TextMesh>();
    mesh.SetFontSize(10);
    mesh.SetMetrics(&metrics);
    auto& wrapper = o.AddComponent<TextMeshWrapper>();
    wrapper.MaxWidth = maxWidth;
    return wrapper;
  }
  // The wrapped result as it stands on the mesh, with the inserted line breaks and kept spaces.
  static const std::string& Shown(const TextMeshWrapper& w) { return w.Mesh()->Text(); }

  // The wrappers' meshes measure with this, so the expected sizes follow from counting characters,
  // whatever fonts are present.
  DrawnTextMetrics metrics;
};

TEST_F(TextMeshWrapperTest, WordsFillLinesByTheirRenderedWidth) {
  struct Case {
    const char* text;
    float maxWidth;
    const char* shown;
    Vector2 size;
  };
  // At half a unit a character "ab cd" measures 2.5, just the limit, and the kept last space adds
  // nothing; with "ef" it would be 4, so a new line starts. At a limit of 2 a piece holds four
  // letters. Ten letters measure 5, at least twice the limit, and six measure 3, which is less, so
  // the two ways of breaking are both covered.
  const Case cases[] = {
      // A width equal to the limit fits; each word keeps its space, the last one included.
      {"ab cd", 2.5f, "ab cd ", {2.5f, 1}},
      {"ab cd ef", 2.5f, "ab cd \nef ", {2.5f, 2}},
      // Two spaces make an empty word, one more space on the line.
      {"ab  cd", 10, "ab  cd ", {3, 1}},
      // At least twice the limit: broken from the start into the longest pieces that fit.
      {"abcdefghij", 2, "abcd\nefgh\nij", {2, 3}},
      // Shorter: broken from the end, with the same pieces.
      {"abcdef", 2, "abcd\nef", {2, 2}},
      // The word after a broken one keeps its space.
      {"abcdef g", 2, "abcd\nef g ", {2, 2}},
      {"abcdef ghij", 2, "abcd\nef\nghij ", {2, 3}},
      // A character wider than the line still shows, one a line.
      {"ab", 0.3f, "a\nb\n", {0.5f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new wrapper for each case, so no text or width carries over from the one before.
    TextMeshWrapper& w = Wrapper(c.maxWidth);
    w.SetupText(c.text);
    EXPECT_EQ(Shown(w), c.shown);
    EXPECT_NEAR(w.Size().x, c.size.x, 1e-5f);
    EXPECT_NEAR(w.Size().y, c.size.y, 1e-5f);
  }
}

TEST_F(TextMeshWrapperTest, NoMaxWidthShowsTheTextAsItIsAndTypedLineBreaksBreak) {
  TextMeshWrapper& w = Wrapper(0);
  // The source holds a backslash and an n, two characters as someone would type them, and the
  // wrapper turns them into a real line break.
  w.SetupText("one two three four\\nfive");
  EXPECT_EQ(Shown(w), "one two three four\nfive");
  // With no limit nothing is measured, so the size stays zero even though text is shown.
  EXPECT_EQ(w.Size(), Vector2(0, 0));

  TextMeshWrapper& wrapped = Wrapper(5);
  wrapped.SetupText("a\\nb");
  // The typed break stays a break and only the last word gets a space; the word before the break
  // does not.
  EXPECT_EQ(Shown(wrapped), "a\nb ");
  EXPECT_NEAR(wrapped.Size().y, 2.0f, 1e-5f);
}

TEST_F(TextMeshWrapperTest, TheSizeIsInTheTextsOwnUnitsAndTheRendererGetsTheSortingOrder) {
  TextMeshWrapper& w = Wrapper(5);
  w._sortingOrder = 7;
  // The uneven scale would turn 2.5 by 1 into 5 by 0.5 if the size were taken in world units.
  w.GetTransform().SetLocalScale({2, 0.5f, 1});
  w.SetupText("ab cd");
  EXPECT_EQ(w.Mesh()->SortingOrder(), 7);
  EXPECT_NEAR(w.Size().x, 2.5f, 1e-5f);
  EXPECT_NEAR(w.Size().y, 1.0f, 1e-5f);
}

TEST_F(TextMeshWrapperTest, ANewWidthWrapsAgainButAboutTheSameWidthDoesNot) {
  TextMeshWrapper& w = Wrapper(2.5f);
  w.SetupText("ab cd ef");
  // Overwrites the mesh behind the wrapper's back, as a marker: it survives only if no wrapping
  // takes place.
  w.Mesh()->SetText("untouched");
  // Differs from 2.5 by about one rounding step of a float, so an exact comparison could wrap
  // again for nothing.
  w.SetupSize(2.5f * (1 + 1e-7f));
  EXPECT_EQ(Shown(w), "untouched");
  w.SetupSize(10);
  // The wrapper starts again from the text it was given, not from the marker on the mesh. All of
  // it measures 4, so it fits on one line of 10.
  EXPECT_EQ(Shown(w), "ab cd ef ");
}

class BackgroundFitTest : public TextMeshWrapperTest {
 protected:
  engine::SpriteRenderer& Background(Vector2 size) {
    auto& sprite = world.CreateObject("Background").AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(std::make_shared<engine::Sprite>("bubble", nullptr, engine::Rect{0, 0, 64, 64}));
    sprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite.SetSize(size);
    return sprite;
  }
  BGTextMeshFitter& Fitter(TextMeshWrapper& text, engine::SpriteRenderer& sprite, TextBackgroundAxes axes) {
    engine::GameObject& o = world.CreateObject("Fitter");
    // The references, axes and padding are set before the fitter wakes, since it works from them
    // as soon as it is active.
    o.SetActive(false);
    auto& fitter = o.AddComponent<BGTextMeshFitter>();
    fitter._textWrapper = &text;
    fitter._renderer = &sprite;
    fitter._controlAxes = axes;
    // The padding is the total for an axis, not for each side: a text 2.5 wide gets a background 3
    // wide.
    fitter._padding = {0.5f, 0.25f};
    o.SetActive(true);
    return fitter;
  }
};

TEST_F(BackgroundFitTest, TheBackgroundTakesTheTextSizeWithinItsBoundsPlusPadding) {
  TextMeshWrapper& text = Wrapper(0);
  engine::SpriteRenderer& sprite = Background({1, 1});
  BGTextMeshFitter& fitter = Fitter(text, sprite, TextBackgroundAxes::Both);
  // Width is limited to 3, while an infinite height lets the text grow by as many lines as it
  // needs.
  fitter._maxSize = {3, std::numeric_limits<float>::infinity()};
  fitter._minSize = {1, 0.5f};
  StepFrames(1);
  EXPECT_FLOAT_EQ(text.MaxWidth, 3.0f) << "the wrap width follows the fitter";

  text.SetupText("ab cd ef gh ij");
  fitter.Refresh();
  // At a width of 3 two words fit, at 2.5, but three would take 4. Five words therefore make three
  // lines, and the padding brings the background to 3 by 3.25.
  EXPECT_EQ(text.Size(), Vector2(2.5f, 3));
  EXPECT_EQ(sprite.Size(), Vector2(3, 3.25f));

  // Nothing changed since: the fitter leaves the sprite alone, new bounds or not.
  fitter._minSize = {10, 10};
  fitter.Refresh();
  EXPECT_EQ(sprite.Size(), Vector2(3, 3.25f));

  // A short text is held at the minimum.
  text.SetupText("a");
  fitter.Refresh();
  // The text itself is 0.5 by 1. Both axes are raised to the minimum of 10 and the padding is
  // added after that, giving 10.5 by 10.25.
  EXPECT_EQ(sprite.Size(), Vector2(10.5f, 10.25f));
}

TEST_F(BackgroundFitTest, OnlyTheControlledAxisChangesAndTheOtherBoundsTheText) {
  TextMeshWrapper& text = Wrapper(0);
  engine::SpriteRenderer& sprite = Background({4, 2});
  BGTextMeshFitter& fitter = Fitter(text, sprite, TextBackgroundAxes::Horizontal);
  // The axis that is not controlled is fixed by the sprite: a height of 2 less 0.25 of padding
  // leaves 1.75 as both the lower and the upper bound.
  EXPECT_FLOAT_EQ(fitter.MinY(), 1.75f);
  EXPECT_FLOAT_EQ(fitter.MaxY(), 1.75f);
  StepFrames(1);
  text.SetupText("ab cd");
  fitter.Refresh();
  // The width becomes 2.5 plus 0.5, and the height keeps the sprite's own 2.
  EXPECT_EQ(sprite.Size(), Vector2(3, 2));

  // Height only: the wrap width is the sprite's width less the padding.
  engine::SpriteRenderer& tall = Background({3, 1});
  TextMeshWrapper& other = Wrapper(0);
  BGTextMeshFitter& vertical = Fitter(other, tall, TextBackgroundAxes::Vertical);
  StepFrames(1);
  // The sprite is 3 wide and the padding takes 0.5. The wrapper gets this width during the frame,
  // so the frame must run before the text is set.
  EXPECT_FLOAT_EQ(other.MaxWidth, 2.5f);
  other.SetupText("ab cd ef");
  vertical.Refresh();
  // "ab cd ef" wraps to two lines at 2.5, so the height is 2 plus 0.25 while the width stays 3.
  EXPECT_EQ(tall.Size(), Vector2(3, 2.25f));
}

TEST_F(BackgroundFitTest, TheRichTextBackgroundRefitsOnlyWhenTheTextChanges) {
  auto& label = world.CreateObject("Capacity").AddComponent<engine::RichTextMesh>();
  label.SetFontSize(5);
  label.SetWordWrap(true);
  engine::SpriteRenderer& sprite = Background({1, 1});
  auto& sizer = world.CreateObject("Sizer").AddComponent<rendering::TextBgSizer3D>();
  sizer._text = &label;
  sizer._renderer = &sprite;
  sizer._padding = {0.2f, 0.1f};
  sizer._maxSize = {4, 10};

  label.SetText("12/40");
  sizer.Refresh();
  // This label does its own measuring, so the expected size is asked from it with the same limits
  // as the sizer's, instead of being written as numbers.
  const Vector2 preferred = label.PreferredSize({4, 10});
  EXPECT_EQ(sprite.Size(), Vector2(preferred.x + 0.2f, preferred.y + 0.1f));

  sprite.SetSize({9, 9});
  sizer.Refresh();
  EXPECT_EQ(sprite.Size(), Vector2(preferred.x + 0.2f, preferred.y + 0.1f)) << "a sprite resized refits";
  // New padding alone does not cause a refit. It waits for the next change of text, which is why
  // the last check adds 1 on both axes.
  sizer._padding = {1, 1};
  sizer.Refresh();
  EXPECT_EQ(sprite.Size(), Vector2(preferred.x + 0.2f, preferred.y + 0.1f)) << "same text, same sprite";

  label.SetText("12/40 wood, 3/10 stone, 7/20 iron and more");
  sizer.Refresh();
  const Vector2 wrapped = label.PreferredSize({4, 10});
  // Shows that the longer text really wrapped within the width of 4, so the background's growth in
  // height is tested too.
  EXPECT_GT(wrapped.y, preferred.y);
  EXPECT_EQ(sprite.Size(), Vector2(wrapped.x + 1, wrapped.y + 1));
}

TEST_F(BackgroundFitTest, TheSpeechBubbleWrapsARemarkOnTheFontsAndFitsItsBackground) {
  engine::Resources& resources = world.App().Resources();
  // The template has to be registered before it can be loaded by name.
  rendering::RegisterSpeechBubble3DTemplate(resources);
  engine::GameObject* bubbleTemplate = resources.Load<engine::GameObject>(rendering::kSpeechBubble3DTemplate);
  ASSERT_NE(bubbleTemplate, nullptr);
  engine::GameObject& bubble = world.Instantiate(*bubbleTemplate);
  // The first frame lets the fitter hand its greatest width to the wrapper, so the remark set
  // afterwards is wrapped to it.
  StepFrames(1);
  auto* text = bubble.GetComponentInChildren<TextMeshWrapper>();
  auto* fitter = bubble.GetComponentInChildren<BGTextMeshFitter>();
  auto* sprite = bubble.GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(fitter, nullptr);
  EXPECT_FLOAT_EQ(text->MaxWidth, fitter->MaxX());

  text->SetupText("I should find some water before the sun goes down.");
  fitter->Refresh();
  const std::string shown = text->Mesh()->Text();
  EXPECT_NE(shown.find('\n'), std::string::npos) << shown;
  EXPECT_LE(text->Mesh()->WorldBounds().Size().x, text->MaxWidth);
  std::istringstream lines(shown);
  std::string joined, line;
  while (std::getline(lines, line)) joined += line;
  // Reading line by line drops the breaks and nothing else. The spaces kept at line ends hold the
  // words apart, so the joined lines equal the remark plus the space after its last word.
  EXPECT_EQ(joined, "I should find some water before the sun goes down. ") << "only line breaks were added";
  EXPECT_EQ(sprite->Size(), Vector2(text->Size().x + fitter->_padding.x, text->Size().y + fitter->_padding.y));
  // The higher order draws the text over its background; with the reverse the bubble would cover
  // its own words.
  EXPECT_GT(text->Mesh()->SortingOrder(), sprite->SortingOrder());

  // The bubble as the player's camera sees it: the wrapped lines inside the background's outline.
  engine::GameObject& eye = world.CreateObject("Camera");
  const engine::Vector3 centre = sprite->WorldBounds().center;
  // Seven units back along z from the middle of the background, then turned to face it, so the
  // bubble is in the centre of the picture.
  eye.GetTransform().SetPosition(centre + engine::Vector3(0, 0, -7));
  eye.GetTransform().LookAt(centre);
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  const engine::Vector3 low = sprite->WorldBounds().Min();
  const engine::Vector3 high = sprite->WorldBounds().Max();
  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "speech_bubble.png";
  // The five points run round the corners of the background's bounds and end at the first one,
  // which closes the outline.
  engine::ui::ScenePicture::ThroughCamera(world, camera)
      .Path({low, {high.x, low.y, low.z}, high, {low.x, high.y, low.z}, low}, {0.9f, 0.85f, 0.7f, 1})
      .Texts()
      .SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace cairn
