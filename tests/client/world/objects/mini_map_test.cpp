// The HUD's minimap: where a marker goes and how it turns (the placement tables), the location
// picture's scale, texture window and stored-picture choice, and the minimap in a scene: the
// player at the centre, markers placed by their offset, a far marker hidden, the dead kept
// under the player, re-centring two frames after the screen changes, and no background where
// the scene has no location tool.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "client/world/minimap/location_screen_tool.h"
#include "client/world/minimap/mini_map.h"
#include "client/world/objects/island_object.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scene_picture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(MiniMapRotationTest, TheCameraYawLessTheObjectsWrapsIntoTheHalfOpenCircle) {
  struct Case {
    float camera, object, expected;
  } cases[] = {
      {10, 0, 10}, {0, 10, -10}, {190, 0, -170}, {180, 0, 180}, {0, 180, 180},
      {-180, 0, 180}, {370, 0, 10}, {540, 0, 180}, {0, 0, 0}, {90, 270, 180},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MiniMapRotation(c.camera, c.object), c.expected) << c.camera << " " << c.object;
}

// A minimap of radius 130 with the default scale 5: markers show to (130 / 5)² = 676 plus the
// root of a 50-unit marker's size over 5; a pointer of 50 x 50 rides from 676 + |(50, 50)|.
MiniMapGeometry Geometry(bool pointer) {
  return MiniMapGeometryFor(676.0f, Vector2{50, 50}, 5.0f, pointer, Vector2{50, 50});
}

TEST(MiniMapPlacementTest, AMarkerSitsAtItsPlanarOffsetTimesTheScaleAndShowsWithinItsReach) {
  const MiniMapGeometry g = Geometry(false);
  EXPECT_NEAR(g.ShowSqrtRadius, 676.0f + std::sqrt(10.0f), 1e-3f);
  EXPECT_NEAR(g.ShowRadius, g.ShowSqrtRadius * g.ShowSqrtRadius, 1e-1f);
  // The origin itself, then (3, 4) to the east and north, with the rectangle's centre offset.
  const MiniMapPlacement at = PlaceOnMiniMap({2, 1, 2}, {2, 1, 2}, 0, false, g, 5, {0, 0}, 0, 10);
  EXPECT_TRUE(at.Visible);
  EXPECT_EQ(at.Position, (Vector2{0, 0}));
  const MiniMapPlacement near = PlaceOnMiniMap({0, 0, 0}, {3, 7, 4}, 30, false, g, 5, {5, -5}, 90, 10);
  EXPECT_FLOAT_EQ(near.SqrMagnitude, (9.0f + 49.0f + 16.0f) / 5.0f);  // the height counts too
  EXPECT_TRUE(near.Visible);
  EXPECT_TRUE(near.Placed);
  EXPECT_EQ(near.Position, (Vector2{35, 35}));
  EXPECT_FLOAT_EQ(near.Rotation, 60.0f);
  // Locked markers never turn.
  EXPECT_FLOAT_EQ(PlaceOnMiniMap({0, 0, 0}, {3, 0, 4}, 30, true, g, 5, {0, 0}, 90, 10).Rotation, 0.0f);
  // Farther than sqrt(5 x 679.16) = 58.3: hidden, and without a pointer left where it was.
  const MiniMapPlacement far = PlaceOnMiniMap({0, 0, 0}, {59, 0, 0}, 0, false, g, 5, {0, 0}, 0, 10);
  EXPECT_FALSE(far.Visible);
  EXPECT_FALSE(far.Placed);
  EXPECT_TRUE(PlaceOnMiniMap({0, 0, 0}, {58, 0, 0}, 0, false, g, 5, {0, 0}, 0, 10).Visible);
}

TEST(MiniMapPlacementTest, APointerShowsOnTheRimOnlyOutOfReachAndFadesInFarther) {
  const MiniMapGeometry g = Geometry(true);
  const float pointerSqrt = 676.0f + std::sqrt(5000.0f);
  EXPECT_NEAR(g.PointerSqrtRadius, pointerSqrt, 1e-3f);
  EXPECT_NEAR(g.PointerRadius, std::sqrt(pointerSqrt), 1e-3f);
  // Distances by their measure |d|² / 5: inside the reach, just out of it (alpha 0 below the
  // pointer's radius), half way up the ramp, and far.
  struct Case {
    float sqrMagnitude;
    bool pointer;
    float alpha;
  } cases[] = {
      {600.0f, false, 0.0f},
      {700.0f, true, 0.0f},
      {pointerSqrt * 1.25f, true, 0.5f},
      {pointerSqrt * 3.0f, true, 1.0f},
  };
  for (const Case& c : cases) {
    const float d = std::sqrt(c.sqrMagnitude * 5.0f);
    const MiniMapPlacement p = PlaceOnMiniMap({0, 0, 0}, {0, 0, d}, 0, false, g, 5, {0, 0}, 0, 0.1f);
    EXPECT_EQ(p.PointerShown, c.pointer) << c.sqrMagnitude;
    EXPECT_NEAR(p.PointerAlpha, c.alpha, 1e-4f) << c.sqrMagnitude;
    EXPECT_TRUE(p.Placed);
    if (!c.pointer) continue;
    // Straight north: on the circle of the pointer's radius about the centre, upright.
    const float along = p.Position.Magnitude();
    EXPECT_NEAR(p.PointerPosition.y, g.PointerRadius * 0.1f - along, 1e-3f);
    EXPECT_NEAR(p.PointerPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.PointerRotation, 0.0f, 1e-3f);
  }
}

TEST(LocationScreenToolTest, TheScaleTheWindowAndTheStoredPictureFollowTheTool) {
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  LocationScreenTool& tool = AddLocationScreenTool(world);
  EXPECT_FLOAT_EQ(tool.GetMiniMapScale(), 10.0f);
  tool.GetCamera()->SetOrthographicSize(40.0f);
  tool.GetCamera()->GetTransform().SetPosition({12, 100, -8});
  // The player at the camera's centre: the window of 0.25 at (1 - 0.25) / 2 on both axes.
  const engine::Vector4 centred = tool.GetScaleOffset({12, 0, -8});
  EXPECT_FLOAT_EQ(centred.x, 0.25f);
  EXPECT_FLOAT_EQ(centred.y, 0.25f);
  EXPECT_FLOAT_EQ(centred.z, 0.375f);
  EXPECT_FLOAT_EQ(centred.w, 0.375f);
  // Twenty units east is a quarter of the picture's width: the window moves by an eighth.
  EXPECT_FLOAT_EQ(tool.GetScaleOffset({32, 0, -8}).z, 0.625f);

  struct Case {
    std::string scene, override, current;
    std::optional<std::string> expected;
  } cases[] = {
      {"Location_lagoon", "", "Location_lagoon", "Location_lagoon_map"},
      {"Location_lagoon", "tutorial_map", "Location_lagoon", "tutorial_map"},
      {kAlwaysRuntimeMapScene, "", kAlwaysRuntimeMapScene, std::nullopt},
      {kAlwaysRuntimeMapScene, "tutorial_map", kAlwaysRuntimeMapScene, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredLocationPictureName(c.scene, c.override, c.current), c.expected) << c.scene;
}

// The picture taken at run time: rendered into a target, read back as RGB and through PNG into the
// texture "<scene>_map". Headless nothing draws the scene, so it holds the clear; with the picture
// painter a person's window installs, it shows the island's ground.
TEST(LocationScreenToolTest, TheRunTimePictureIsTheRenderReadBackThroughPng) {
  engine::test::EngineHarness engine;
  engine::World& world = engine.world;
  engine::GameObject& ground = world.CreateObject("Ground");
  ground.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
  LocationScreenTool& tool = AddLocationScreenTool(world);
  tool._width = 64;
  tool._height = 64;
  tool.GetCamera()->SetOrthographicSize(40.0f);
  const std::shared_ptr<const engine::Sprite> picture = tool.TakeScreenShot(false);
  ASSERT_NE(picture, nullptr);
  const engine::Texture2D& texture = *picture->Texture();
  EXPECT_EQ(texture.Name(), world.ActiveScene().Name + "_map");
  EXPECT_EQ(texture.Format(), engine::TextureFormat::ETC_RGB4);
  ASSERT_TRUE(texture.HasPixels());
  const engine::Color32 clear(tool._backGroundColor);
  EXPECT_EQ(texture.GetPixel(0, 0), clear);
  EXPECT_EQ(texture.GetPixel(32, 32), clear) << "headless: only the clear";

  engine::ui::InstallCameraTargetPainter(world);
  const std::shared_ptr<const engine::Sprite> painted = tool.TakeScreenShot(false);
  const engine::Texture2D& drawn = *painted->Texture();
  EXPECT_NE(drawn.GetPixel(32, 32), clear) << "the ground under the camera";
  EXPECT_EQ(drawn.GetPixel(32, 32).a, 255);
}

class MiniMapSceneTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    InstallMiniMapAtlas(world);
    engine::GameObject& camera = world.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    cameraTransform = &camera.GetTransform();
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& place = world.CreateObject("MiniMap", &canvas.GetTransform());
    auto& rect = place.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({260, 260});
    BuildMiniMap(rect);
    player = &world.CreateObject("Player");
    player->SetTag("Player");
  }
  MiniMapMain& Map() { return *MiniMapMain::Instance(world); }
  MiniMapReceiver& Marked(const char* name, Vector3 at, const char* icon) {
    engine::GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& receiver = o.AddComponent<MiniMapReceiver>();
    if (icon != nullptr) receiver.OverrideSprite(icon);
    return receiver;
  }

  engine::Transform* cameraTransform = nullptr;
  engine::GameObject* player = nullptr;
};

TEST_F(MiniMapSceneTest, ThePlayerStaysAtTheCentreAndOthersArePlacedAndTurnedByTheirOffset) {
  player->GetTransform().SetPosition({10, 0, 10});
  MiniMapReceiver& trader = Marked("Trader", {13, 0, 14}, "minimap_quest_trader_icon");
  trader.GetTransform().SetEulerAngles({0, 30, 0});
  MiniMapReceiver& chest = Marked("Chest", {10, 0, 80}, "minimap_chest_icon");
  cameraTransform->SetEulerAngles({0, 90, 0});
  StepFrames(3);
  MiniMapReceiver* origin = Map().GetOriginUnit();
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(&origin->GetGameObject(), player);
  EXPECT_EQ(origin->Sprite(), MiniMapMain::kPlayerIcon);
  ASSERT_NE(origin->Marker(), nullptr);
  EXPECT_EQ(origin->Marker()->GetAnchoredPosition(), (Vector2{0, 0}));
  // No location tool in this scene: no background, the default scale 5.
  EXPECT_FLOAT_EQ(Map().CurrentScale(), 5.0f);
  ASSERT_NE(trader.Marker(), nullptr);
  EXPECT_EQ(trader.Marker()->GetAnchoredPosition(), (Vector2{15, 20}));
  EXPECT_NEAR(trader.Marker()->GetTransform().LocalEulerAngles().z, 60.0f, 1e-3f);
  ASSERT_NE(trader.MarkerImage()->GetSprite(), nullptr);
  EXPECT_EQ(trader.MarkerImage()->GetSprite()->Name(), "minimap_quest_trader_icon");
  EXPECT_TRUE(trader.MarkerImage()->Enabled());
  EXPECT_FALSE(chest.MarkerImage()->Enabled()) << "70 units north is out of the window's reach";
  // One shared material cuts every marker to the window.
  EXPECT_EQ(&trader.MarkerImage()->GetMaterial(), &origin->MarkerImage()->GetMaterial());
  EXPECT_FLOAT_EQ(trader.MarkerImage()->GetMaterial().GetFloat("_Radius"), 130.0f);

  // The player walks: the player stays in the middle, the trader moves against it.
  player->GetTransform().SetPosition({13, 0, 10});
  StepFrames(1);
  EXPECT_EQ(origin->Marker()->GetAnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(trader.Marker()->GetAnchoredPosition(), (Vector2{0, 20}));

  // The icon changes in place; a disabled receiver loses its marker, Reset brings it back.
  trader.OverrideSprite("minimap_trader_icon");
  EXPECT_EQ(trader.MarkerImage()->GetSprite()->Name(), "minimap_trader_icon");
  const std::size_t markers = Map().MarkerCount();
  trader.SetEnabled(false);
  EXPECT_EQ(trader.Marker(), nullptr);
  EXPECT_EQ(Map().MarkerCount(), markers - 1);
  trader.SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(trader.Marker(), nullptr) << "re-enabling does not bring the marker back";
  trader.Reset();
  EXPECT_NE(trader.Marker(), nullptr);
  EXPECT_EQ(Map().MarkerCount(), markers);
}

TEST_F(MiniMapSceneTest, TheDeadGoUnderThePlayerAndTheWindowRecentresTwoFramesAfterTheScreenChanges) {
  MiniMapReceiver& early = Marked("Early", {1, 0, 1}, "minimap_enemy_icon");
  early.SetupAsLast();
  EXPECT_FALSE(early.OverrideSiblingIndex().has_value()) << "no origin yet";
  StepFrames(3);
  MiniMapReceiver* origin = Map().GetOriginUnit();
  ASSERT_NE(origin, nullptr);
  MiniMapReceiver& dead = Marked("Dead", {2, 0, 2}, "minimap_enemy_dead_icon");
  StepFrames(1);
  dead.SetRotationLocked(true);
  dead.SetupAsLast();
  ASSERT_TRUE(dead.OverrideSiblingIndex().has_value());
  dead.Reset();
  EXPECT_LT(dead.Marker()->GetTransform().GetSiblingIndex(), origin->Marker()->GetTransform().GetSiblingIndex());

  const float radius = Map().Radius();
  MiniMapReceiver& trader = Marked("Trader", {3, 0, 3}, "minimap_trader_icon");
  StepFrames(1);
  auto& place = *Map().GetGameObject().GetComponent<engine::RectTransform>();
  place.SetSizeDelta({400, 400});
  world.App().Screen().SetSize(world.App().Screen().Width() + 100, world.App().Screen().Height());
  StepFrames(1);
  EXPECT_FLOAT_EQ(Map().Radius(), radius) << "not before two frames";
  StepFrames(2);
  EXPECT_FLOAT_EQ(Map().Radius(), 200.0f);
  EXPECT_FLOAT_EQ(trader.MarkerImage()->GetMaterial().GetFloat("_Radius"), 200.0f);
}

}  // namespace
}  // namespace cairn
