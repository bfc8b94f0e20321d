// Pictures of the scene: the test island drawn top down (walls as boxes where they stand, a
// character as a disc, a test's own line), and the same scene through a camera over the UI.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/scene_picture.h"
#include "support/engine/engine_harness.h"
#include "support/engine/test_island.h"
#include "tests/support/source_paths.h"

namespace cairn::engine {
namespace {

constexpr Color kRed{1.0f, 0.1f, 0.1f, 1.0f};

bool Near(Color a, Color b, float tolerance = 0.05f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class ScenePictureTest : public test::EngineTest {
 protected:
  ScenePictureTest() {
    GameObject& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition({-5, 0, -5});
    walker.AddComponent<CharacterController>().SetRadius(0.5f);
  }
  test::TestIsland island{world};
};

TEST_F(ScenePictureTest, TopDownTheRegionIsAMapOfBoxesCharactersAndLines) {
  // The island's whole 40 x 40 at 10 pixels a unit; x to the right, z up the picture.
  ui::ScenePicture picture = ui::ScenePicture::TopDown(world, Rect{-20, -20, 40, 40}, 10.0f);
  const Color background = picture.Picture().At(5, 5);
  picture.Colliders().Characters().Line({-15, 0, 10}, {15, 0, 10}, kRed, 3.0f);
  const ui::UiPicture& drawn = picture.Picture();
  ASSERT_EQ(drawn.Width, 400);
  ASSERT_EQ(drawn.Height, 400);
  const auto at = [&](float x, float z) {
    return drawn.At(static_cast<int>(std::lround((x + 20) * 10)), static_cast<int>(std::lround((20 - z) * 10)));
  };
  // The wall's edge (z 4.5 .. 5.5) is drawn, the ground beside it only tinted; the walker's disc
  // stands at its place; the line runs along z = 10.
  EXPECT_FALSE(Near(at(0, 4.5f), at(0, 2)));
  EXPECT_FALSE(Near(at(0, 2), background));
  EXPECT_GT(at(-5, -5).g, at(-5, -5).r + 0.2f);
  EXPECT_FALSE(Near(at(5, -5), at(-5, -5)));
  EXPECT_TRUE(Near(at(0, 10), kRed));
  EXPECT_TRUE(Near(at(-14, 10), kRed));
  EXPECT_FALSE(Near(at(0, 12), kRed));

  const std::filesystem::path path = testsupport::BuildDir() / "scene_pictures" / "test_island_top_down.png";
  picture.SavePng(path);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(ScenePictureTest, ThroughACameraThePictureIsTheScreensAndAwayFromTheCameraNothingIsDrawn) {
  GameObject& eye = world.CreateObject("Camera");
  eye.GetTransform().SetPosition({0, 20, -20});
  eye.GetTransform().LookAt({0, 0, 0});
  Camera& camera = eye.AddComponent<Camera>();
  ui::ScenePicture picture = ui::ScenePicture::ThroughCamera(world, camera);
  const ui::UiPicture before = picture.Picture();
  // A line wholly behind the camera leaves the picture as it was; one in view does not.
  picture.Line({0, 20, -30}, {5, 20, -40}, kRed);
  EXPECT_EQ(picture.Picture().Pixels, before.Pixels);
  picture.Colliders().Characters();
  EXPECT_NE(picture.Picture().Pixels, before.Pixels);
  EXPECT_EQ(picture.Picture().Width, before.Width);
  EXPECT_EQ(picture.Picture().Height, before.Height);
}

TEST_F(ScenePictureTest, ARegionOfNoSizeOrAScaleOfNoneIsRefused) {
  EXPECT_THROW(ui::ScenePicture::TopDown(world, Rect{0, 0, 0, 10}), std::invalid_argument);
  EXPECT_THROW(ui::ScenePicture::TopDown(world, Rect{0, 0, 10, 10}, 0.0f), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::engine
