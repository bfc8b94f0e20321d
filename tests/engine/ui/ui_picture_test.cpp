/*
 * Builds widgets on a 1080 x 1920 canvas, draws a chosen region of the screen into a picture in
 * memory and samples pixels at points worked out by hand. The tests share a fixture that supplies
 * the world and its canvas; frames are stepped before drawing so that the widgets settle. Screen y
 * runs up while picture rows run down, so pixel reads turn y over. The window test also taps,
 * drags and types, and writes two PNG files under the build directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/resources/asset.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_picture.h"
#include "support/engine/engine_harness.h"
#include "support/engine/ui_gestures.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/source_paths.h"

namespace cairn::engine::ui_picture {
namespace {

constexpr Color kPanel{0.22f, 0.25f, 0.30f, 1.0f};
constexpr Color kTitleBar{0.12f, 0.36f, 0.55f, 1.0f};
// Leaves 190 pixels free on both sides and covers y 500 to 1500. The canvas has scale 1, so these
// numbers both place the window and give the sample points.
constexpr Rect kWindow{190, 500, 700, 1000};  // on the 1080 x 1920 screen

// Ignores alpha, so a check for transparency has to be made separately. The default tolerance is
// about 5 steps of an 8-bit channel, enough to absorb rounding.
bool Near(Color a, Color b, float tolerance = 0.02f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

// Each test gets a fresh fixture, so searchField stays null and titleRect unfilled until
// BuildWindow has run.
class UiPictureTest : public test::EngineTest {
 protected:
  // A crafting window: a title, a scrolled list with a bar, a drop-down, a search field, a
  // price in rich text, a slider and two buttons. Positions are within the window.
  void BuildWindow() {
    RectTransform& window = test::Box(canvas.Rect(), "Window", {kWindow.x, kWindow.y}, {kWindow.width, kWindow.height}, kPanel).Rect();
    Image& bar = test::Box(window, "Title bar", {0, 910}, {700, 90}, kTitleBar);
    Text& title = test::Label(bar.Rect(), "Crafting bench", 44, Color::White(), TextAnchor::MiddleCenter);
    title.SetFontStyle(FontStyle::Bold);
    titleRect = bar.Rect().WorldRect();
    // A level badge: a tagged text label.
    Image& badge = test::Box(bar.Rect(), "Level badge", {610, 5}, {80, 80}, Color{0.9f, 0.55f, 0.15f, 1.0f});
    test::Label(badge.Rect(), "<color=#FDFDFD><size=40>7</size></color>\nlvl", 20, Color{0.2f, 0.1f, 0.0f, 1.0f},
                TextAnchor::MiddleCenter, 0.0f);

    // Twelve rows of 70 make 840 units of content in a view 420 high, so half of it shows at a
    // time and there is something to scroll.
    list = test::MakeScrollList(window, "Recipes", {30, 470}, {600, 420}, 12, {600, 70});
    const char* names[] = {"Wooden plank", "Stone axe", "Rope", "Campfire", "Iron nail", "Fishing rod",
                           "Bandage", "Water flask", "Spear", "Raft", "Torch", "Tent"};
    for (int i = 0; i < 12; ++i) {
      RectTransform& row = *list.Rows[static_cast<std::size_t>(i)];
      test::Box(row, "Icon", {8, 8}, {54, 54}, Color{0.75f, 0.55f, 0.3f, 1.0f}).SetSprite(
          std::make_shared<Sprite>(std::string(names[i]) + "_icon", nullptr, Rect{0, 0, 64, 64}));
      // Label leaves 8 units on all sides. Moving just the lower left corner to x 74 starts the
      // text 12 units past the icon, which ends at 62.
      test::Label(row, std::to_string(i + 1) + ". " + names[i], 30, Color{0.1f, 0.1f, 0.15f, 1.0f}).Rect().SetOffsetMin({74, 8});
    }
    Image& track = test::Box(window, "Scroll bar", {640, 470}, {30, 420}, Color{0.15f, 0.16f, 0.2f, 1.0f});
    Scrollbar& scrollbar = track.GetGameObject().AddComponent<Scrollbar>();
    scrollbar.SetDirection(Scrollbar::Direction::BottomToTop);
    Image& handle = test::Box(test::Filling(track.Rect(), "Sliding area", 3), "Handle", {0, 0}, {0, 0}, Color{0.7f, 0.72f, 0.78f, 1.0f});
    handle.Rect().SetSizeDelta({0, 0});
    scrollbar.SetHandleRect(&handle.Rect());
    list.View->SetVerticalScrollbar(&scrollbar);
    list.View->SetMovementType(ScrollRect::MovementType::Clamped);

    test::DropdownWidget dropdown = test::MakeDropdown(window, {30, 380}, {300, 64}, 4);
    dropdown.Widget->AddOptions({"All tools", "Weapons", "Shelter", "Food"});
    dropdown.Widget->SetValue(1);

    Image& fieldBox = test::Box(window, "Search", {350, 380}, {320, 64}, Color{0.98f, 0.98f, 0.98f, 1.0f});
    InputField& field = fieldBox.GetGameObject().AddComponent<InputField>();
    // The text and the placeholder fill the same box, one over the other. Label turns off their
    // raycast target, so taps on them reach the field.
    field.SetTextComponent(&test::Label(fieldBox.Rect(), "", 30, Color::Black()));
    field.SetPlaceholder(&test::Label(fieldBox.Rect(), "Search recipes...", 30, Color{0.55f, 0.55f, 0.6f, 1.0f}));
    searchField = &field;

    RichText& price = test::Placed(window, "Price", {30, 300}, {640, 60}).GetGameObject().AddComponent<RichText>();
    price.SetFontSize(34);
    price.SetAlignment(TextAnchor::MiddleLeft);
    price.SetText("Price: <color=#FFD24A>120</color> <sprite name=\"coin\"> <s color=#FF5050FF>150</s> "
                  "<size=70%><u>sale</u></size> <voffset=0.3em><size=60%>-20%</size></voffset>");

    RectTransform& sliderTrack = test::Box(window, "Amount", {30, 220}, {640, 30}, Color{0.15f, 0.16f, 0.2f, 1.0f}).Rect();
    Slider& slider = sliderTrack.GetGameObject().AddComponent<Slider>();
    RectTransform& fill = test::Filling(sliderTrack, "Fill");
    fill.GetGameObject().AddComponent<Image>().SetColor(Color{0.3f, 0.7f, 0.4f, 1.0f});
    RectTransform& knob = ui::CreateElement(sliderTrack, "Knob");
    knob.SetSizeDelta({36, 20});
    knob.GetGameObject().AddComponent<Image>().SetColor(Color::White());
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&knob);
    slider.SetValue(0.35f);

    const auto button = [&](const std::string& name, Vector2 at, Color color) {
      Image& face = test::Box(window, name, at, {300, 100}, color);
      face.GetGameObject().AddComponent<Button>();
      test::Label(face.Rect(), name, 38, Color::White(), TextAnchor::MiddleCenter);
    };
    button("Craft", {30, 60}, Color{0.2f, 0.6f, 0.3f, 1.0f});
    button("Cancel", {370, 60}, Color{0.7f, 0.25f, 0.25f, 1.0f});
  }

  Canvas& canvas = ui::CreateCanvas(world);
  test::ScrollList list;
  InputField* searchField = nullptr;
  Rect titleRect;
};

TEST_F(UiPictureTest, AWindowOfWidgetsIsDrawnToAPng) {
  BuildWindow();
  // Scrolled down by a row and a half, "rope" typed into the search field.
  test::Drag(world, engine.driver, {500, 1100}, {500, 1215}, 5);
  // x 900 is 10 pixels past the window's right edge, so this tap lands beside it. The next tap, at
  // 510, 412 within the window, hits the middle of the search field.
  test::Tap(world, engine.driver, {900, 920});
  test::Tap(world, engine.driver, {700, 912});
  searchField->TypeText("rope");
  StepFrames(2);

  ui::PictureOptions options;
  options.Region = Rect{kWindow.x - 20, kWindow.y - 20, kWindow.width + 40, kWindow.height + 40};
  const ui::UiPicture picture = ui::DrawUiPicture(world, options);
  // One picture pixel per screen pixel, border included. An assertion, because the samples below
  // would read wrong places in a picture of another size.
  ASSERT_EQ(picture.Width, 740);
  ASSERT_EQ(picture.Height, 1040);
  // Turns a screen point into a column and a row counted from the top: 200, 510 becomes column 200
  // - 170 = 30 and row 480 + 1040 - 510 = 1010.
  const auto at = [&](float screenX, float screenY) {
    return picture.At(static_cast<int>(screenX - options.Region->x), static_cast<int>(options.Region->y + options.Region->height - screenY));
  };
  // The background around the window, the panel, the title bar beside its text.
  EXPECT_TRUE(Near(at(kWindow.x - 10, kWindow.y - 10), options.Background));
  EXPECT_TRUE(Near(at(kWindow.x + 10, kWindow.y + 10), kPanel));
  EXPECT_TRUE(Near(at(titleRect.x + 5, titleRect.y + 5), kTitleBar));
  // The title's letters are drawn: light pixels across its middle.
  int light = 0;
  for (float x = titleRect.x; x < titleRect.x + titleRect.width; x += 1.0f) light += at(x, titleRect.Center().y).r > 0.8f;
  EXPECT_GT(light, 30);
  // The list's rows end at its viewport: just below it lies the panel, not a row.
  EXPECT_TRUE(Near(at(kWindow.x + 300, kWindow.y + 465), kPanel));
  // The list's lower edge is at 470, so the two samples lie 5 units either side of it. The content
  // is twice as tall as the view and would run on below without the mask.
  EXPECT_FALSE(Near(at(kWindow.x + 300, kWindow.y + 475), kPanel));

  const std::filesystem::path path = testsupport::BuildDir() / "ui_pictures" / "crafting_window.png";
  picture.SavePng(path);
  ASSERT_TRUE(std::filesystem::exists(path));
  std::cout << "UI picture: " << path.string() << "\n";

  // With the drop-down open its list lies over everything below it.
  test::Tap(world, engine.driver, {kWindow.x + 150, kWindow.y + 412});
  const std::filesystem::path open = path.parent_path() / "crafting_window_dropdown_open.png";
  const ui::UiPicture opened = ui::DrawUiPicture(world, options);
  // The conversion is written out because the lambda above reads the first picture. The open list
  // is 4 x 64 = 256 units high and spans window y 124 to 380.
  EXPECT_FALSE(Near(opened.At(static_cast<int>(kWindow.x + 150 - options.Region->x), static_cast<int>(options.Region->y + options.Region->height - (kWindow.y + 250))),
                    kPanel));
  opened.SavePng(open);
  std::cout << "UI picture: " << open.string() << "\n";

  EXPECT_THROW(ui::DrawUiPicture(world, ui::PictureOptions{Rect{0, 0, 0, 10}, {}}), std::invalid_argument);
  // The parent of this path is the PNG saved above, a file and not a directory, so the write must
  // fail and has to say so by throwing.
  EXPECT_THROW(picture.SavePng(testsupport::BuildDir() / "ui_pictures" / "crafting_window.png" / "x.png"),
               std::runtime_error);
}

}  // namespace
}  // namespace cairn::engine::ui_picture

namespace cairn::engine::ui_picture {
namespace {

// A sprite over a texture with pixels draws them, scaled into its image; a placeholder's image
// stays its named box.
TEST_F(UiPictureTest, ASpriteWithPixelsIsDrawnAsThem) {
  auto texture = std::make_shared<Texture2D>("two_tone", 2, 1, TextureFormat::RGB24);
  texture->SetPixels({Color32{230, 20, 20, 255}, Color32{20, 20, 230, 255}});
  test::Box(canvas.Rect(), "Map", {100, 100}, {200, 100}).SetSprite(Sprite::OfWhole(texture));
  test::Box(canvas.Rect(), "Placeholder", {400, 100}, {100, 100}, Color{0.2f, 0.8f, 0.2f, 1.0f})
      .SetSprite(std::make_shared<Sprite>("nothing_icon", nullptr, Rect{0, 0, 64, 64}));
  StepFrames(1);
  ui::PictureOptions options;
  options.Region = Rect{0, 0, 600, 300};
  const ui::UiPicture picture = ui::DrawUiPicture(world, options);
  const auto at = [&](int x, int y) { return picture.At(x, 300 - y); };
  // The two texels are stretched to 100 pixels each, and x 150 and 250 are their centres, where
  // smoothing between them would leave the colours pure.
  EXPECT_TRUE(Near(at(150, 150), Color{230 / 255.0f, 20 / 255.0f, 20 / 255.0f, 1})) << "the left pixel";
  EXPECT_TRUE(Near(at(250, 150), Color{20 / 255.0f, 20 / 255.0f, 230 / 255.0f, 1})) << "the right pixel";
  EXPECT_TRUE(Near(at(410, 110), Color{0.2f, 0.8f, 0.2f, 1})) << "a placeholder is its box";
}

// A radial fill shows the part of its box from the top clockwise by its amount, to the box's
// edges and corners, and nothing past the box.
TEST_F(UiPictureTest, ARadialFillShowsItsBoxFromTheTopClockwiseByItsAmount) {
  const Color gold{0.95f, 0.75f, 0.1f, 1.0f};
  // These fall between the angles of the probes, so rounding at the fill's edge can't decide a
  // result: they cover 1, 3, 4, 5 and 7 of the eight probes.
  const float amounts[] = {0.1f, 0.3f, 0.5f, 0.625f, 0.9f};
  for (std::size_t i = 0; i < std::size(amounts); ++i) {
    Image& dial = test::Box(canvas.Rect(), "Dial " + std::to_string(i), {20.0f + 220.0f * static_cast<float>(i), 100}, {200, 100}, gold);
    dial.SetType(Image::Type::Filled);
    dial.SetFillMethod(Image::FillMethod::Radial360);
    dial.SetFillAmount(amounts[i]);
  }
  StepFrames(1);
  ui::PictureOptions options;
  options.Region = Rect{0, 0, 1100, 300};
  options.Background = Color{0, 0, 0, 0};
  const ui::UiPicture picture = ui::DrawUiPicture(world, options);
  // Points of each dial by their offset from its centre (screen units, y up), with the amount
  // from which the fill covers them: the angle from the top, clockwise, over a whole turn.
  struct Probe {
    float dx;
    float dy;
    const char* where;
  };
  // The corner probes lie 5 units inside the box, where a round fill of radius 50 would miss them;
  // those beside the vertical axis catch a fill that turns the wrong way.
  const Probe probes[] = {{10, 45, "top, right of the start"},    {95, 45, "the top right corner"},
                          {95, 0, "the right edge's middle"},     {95, -45, "the bottom right corner"},
                          {-10, -45, "bottom, left of the middle"}, {-95, -45, "the bottom left corner"},
                          {-95, 10, "the left edge, above the middle"}, {-10, 45, "top, left of the start"}};
  for (std::size_t i = 0; i < std::size(amounts); ++i) {
    const float cx = 120.0f + 220.0f * static_cast<float>(i);
    for (const Probe& p : probes) {
      // Giving atan2 x before y measures the angle clockwise from straight up. The offset 95, 0
      // gives a quarter turn, 0.25.
      float turn = std::atan2(p.dx, p.dy) / (2.0f * static_cast<float>(M_PI));
      // The left half comes out negative: -10, -45 yields about -0.465, which becomes 0.535, so
      // that point is bare at 0.5 and covered at 0.625.
      if (turn < 0.0f) turn += 1.0f;
      const bool covered = turn < amounts[i];
      SCOPED_TRACE(testing::Message() << "amount " << amounts[i] << ", " << p.where);
      const Color seen = picture.At(static_cast<int>(cx + p.dx), static_cast<int>(300.0f - (150.0f + p.dy)));
      EXPECT_EQ(Near(seen, gold), covered);
      if (!covered) {
        // Near doesn't look at alpha, so emptiness is checked here against the transparent
        // background.
        EXPECT_LT(seen.a, 0.05f);
      }
    }
    // Beside the box nothing is drawn.
    EXPECT_LT(picture.At(static_cast<int>(cx), 300 - 210).a, 0.05f);
    EXPECT_LT(picture.At(static_cast<int>(cx + 105.0f), 300 - 150).a, 0.05f);
  }
}

}  // namespace
}  // namespace cairn::engine::ui_picture
