// The global map's small widgets on a bare world: the difficulty image dimmed while it does not
// apply, a resource slot with and without its count and rarity, the map's camera sliding (not
// jumping) over a target, and the off-screen pointer: at the screen's edge towards a target out of
// view, hidden over one in view or while its check fails, gone with its target, and its button
// bringing the target into view.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/ui/global_map/global_map_widgets.h"
#include "client/world/global_map/camera_mover.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::ui {
namespace {

using engine::Vector3;
using global_map::CameraMover;

std::shared_ptr<const engine::Sprite> Picture(const char* name) {
  return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 64, 64});
}

class GlobalMapWidgetsTest : public engine::test::EngineTest {
 protected:
  // The map's camera: high over the sea, looking down and north.
  CameraMover& MapCamera() {
    engine::GameObject& eye = world.CreateObject("GlobalMapCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0.0f, 70.0f, -45.0f});
    eye.GetTransform().LookAt({0.0f, 0.0f, 5.0f});
    eye.AddComponent<engine::Camera>().SetFieldOfView(50.0f);
    CameraMover& mover = eye.AddComponent<CameraMover>();
    mover._camBoundaries = {1.0f, 100.0f, 300.0f, -300.0f, -300.0f, 300.0f};
    return mover;
  }

  static Vector3 GroundPoint(const engine::Transform& eye) {
    return eye.Position() + eye.Forward() * (-eye.Position().y / eye.Forward().y);
  }

  engine::Image& ImageObject(const char* name, engine::Transform* parent = nullptr) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<engine::Image>();
  }
};

TEST_F(GlobalMapWidgetsTest, TheDifficultyImageIsOpaqueWhileItAppliesAndFaintOtherwise) {
  engine::Image& image = ImageObject("Difficult");
  image.SetColor({0.3f, 0.2f, 0.1f, 0.5f});
  DifficultImage& difficult = image.GetGameObject().AddComponent<DifficultImage>();
  difficult.Init(false);
  EXPECT_EQ(image.GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 0.2f}));
  difficult.Init(true);
  EXPECT_EQ(image.GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(GlobalMapWidgetsTest, AResourceSlotShowsItsImageCountAndRarityAndHidesWhatItLacks) {
  engine::Image& slotImage = ImageObject("Slot");
  engine::GameObject& slotObject = slotImage.GetGameObject();
  ResourceUIElement& slot = slotObject.AddComponent<ResourceUIElement>();
  slot._itemImage = &ImageObject("Item", &slotObject.GetTransform());
  slot._rarityImage = &ImageObject("Rarity", &slotObject.GetTransform());
  engine::GameObject& background = world.CreateObject("Background", &slotObject.GetTransform());
  background.SetActive(false);
  slot._backGround = &background;
  engine::GameObject& counter = world.CreateObject("Counter", &slotObject.GetTransform());
  slot._counterText = &counter.AddComponent<engine::Text>();

  const auto wood = Picture("wood");
  const auto rare = Picture("rare");
  slot.Init(wood, "x3", rare);
  EXPECT_EQ(slot._itemImage->GetSprite(), wood);
  EXPECT_EQ(slot._counterText->GetText(), "x3");
  EXPECT_TRUE(slot._rarityImage->GetGameObject().ActiveSelf());
  EXPECT_EQ(slot._rarityImage->GetSprite(), rare);

  // The image alone: the background comes, the count goes; no rarity sprite hides its image.
  const auto stone = Picture("stone");
  slot.Init(stone, nullptr);
  EXPECT_EQ(slot._itemImage->GetSprite(), stone);
  EXPECT_TRUE(background.ActiveSelf());
  EXPECT_FALSE(counter.ActiveSelf());
  EXPECT_FALSE(slot._rarityImage->GetGameObject().ActiveSelf());

  // A slot without a rarity image takes a rarity without complaint.
  slot._rarityImage.Reset();
  slot.InitRarity(rare);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlobalMapWidgetsTest, AnOffScreenPointerSitsAtTheEdgeTowardsItsTargetAndItsButtonBringsTheTargetIntoView) {
  CameraMover& camera = MapCamera();
  engine::Camera& lens = *camera.GetComponent<engine::Camera>();
  const float width = static_cast<float>(lens.PixelWidth());
  const float height = static_cast<float>(lens.PixelHeight());
  engine::GameObject& target = world.CreateObject("Island");
  target.GetTransform().SetPosition({200.0f, 0.0f, 5.0f});  // far east of the view

  engine::GameObject& holder = world.CreateObject("Pointer");
  holder.AddComponent<engine::RectTransform>();
  GlobalMapObjectPointer& pointer = holder.AddComponent<GlobalMapObjectPointer>();
  engine::Image& arrow = ImageObject("Arrow", &holder.GetTransform());
  pointer._root = &arrow;
  AimOnGlobalMapUnit& aim = arrow.GetGameObject().AddComponent<AimOnGlobalMapUnit>();
  pointer._aim = &aim;
  bool enabled = true;
  global_map::GlobalMapPointerData data;
  data.Target = &target;
  data.PointerRootColor = {0.2f, 0.4f, 0.6f, 1.0f};
  data.GetPointerEnabled = [&] { return enabled; };
  pointer.Setup(data);
  EXPECT_EQ(arrow.GetColor(), data.PointerRootColor);
  EXPECT_EQ(aim._buttonTarget.Get(), &target.GetTransform());

  StepFrames(1);
  ASSERT_TRUE(pointer.IsShown());
  const engine::Vector2 at = arrow.GetGameObject().GetComponent<engine::RectTransform>()->WorldRect().Center();
  EXPECT_NEAR(at.x, width - GlobalMapObjectPointer::kEdgeMargin, 0.5f) << "on the east edge";
  EXPECT_GT(at.y, GlobalMapObjectPointer::kEdgeMargin - 0.5f);
  EXPECT_LT(at.y, height - GlobalMapObjectPointer::kEdgeMargin + 0.5f);

  // Its check failing hides it.
  enabled = false;
  StepFrames(1);
  EXPECT_FALSE(pointer.IsShown());
  enabled = true;

  // The pointer's button slides the camera over the target, frame by frame.
  const Vector3 before = camera.GetTransform().Position();
  aim.OnClick();
  StepFrames(1);
  const Vector3 firstStep = camera.GetTransform().Position();
  EXPECT_GT(firstStep.x, before.x);
  EXPECT_LT(firstStep.x - before.x, 150.0f) << "a slide, not a jump";
  for (int frame = 0; frame < 1000 && camera.IsMovingToPos(); ++frame) StepFrames(1);
  ASSERT_FALSE(camera.IsMovingToPos());
  const Vector3 ground = GroundPoint(camera.GetTransform());
  EXPECT_NEAR(ground.x, 200.0f, 0.05f);
  EXPECT_NEAR(ground.z, 5.0f, 0.05f);
  EXPECT_NEAR(camera.GetTransform().Position().y, 70.0f, 1e-3f) << "at its own height";
  StepFrames(1);
  EXPECT_FALSE(pointer.IsShown()) << "the target is in view";

  // Its target gone, the pointer goes too.
  const engine::Ref<GlobalMapObjectPointer> alive(&pointer);
  world.Destroy(target);
  StepFrames(2);
  EXPECT_EQ(alive.Get(), nullptr);
}

TEST_F(GlobalMapWidgetsTest, APointerCountsTheRightAndUpperFifthsAsOffScreenAndIsPlacedWithinTheWholeScreen) {
  // A 1000 by 2000 screen, margins 10 left, 20 bottom, 30 right, 40 top.
  const engine::Vector2 bottom{10, 20};
  const engine::Vector2 top{30, 40};
  struct Case {
    engine::Vector2 p;
    bool off;
    engine::Vector2 placed;
  };
  const std::vector<Case> cases = {
      {{500, 1000}, false, {500, 1000}},
      {{9, 1000}, true, {10, 1000}},
      {{770, 1000}, false, {770, 1000}},   // 0.8 of the width less the right margin
      {{771, 1000}, true, {771, 1000}},    // the right fifth: off, yet placed right over it
      {{500, 1560}, false, {500, 1560}},
      {{500, 1561}, true, {500, 1561}},    // the upper fifth
      {{500, 19}, true, {500, 20}},
      {{2000, -50}, true, {970, 20}},
      {{-5, 3000}, true, {10, 1960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(GlobalMapObjectPointer::IsOffScreen(c.p, 1000, 2000, bottom, top), c.off);
    const engine::Vector2 placed = GlobalMapObjectPointer::ClampedPosition(c.p, 1000, 2000, bottom, top);
    EXPECT_FLOAT_EQ(placed.x, c.placed.x);
    EXPECT_FLOAT_EQ(placed.y, c.placed.y);
  }
}

TEST_F(GlobalMapWidgetsTest, AnAimButtonWithoutATargetLeavesTheCameraWhereItIs) {
  CameraMover& camera = MapCamera();
  engine::GameObject& button = world.CreateObject("Aim");
  AimOnGlobalMapUnit& aim = button.AddComponent<AimOnGlobalMapUnit>();
  const Vector3 before = camera.GetTransform().Position();
  aim.OnClick();
  StepFrames(3);
  EXPECT_FALSE(camera.IsMovingToPos());
  EXPECT_EQ(camera.GetTransform().Position(), before);
}

}  // namespace
}  // namespace cairn::ui
