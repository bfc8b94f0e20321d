/*
 * Checks a camera's projection and its point conversions against values worked out by hand, then
 * how the main camera is found and how a camera renders into a texture. The fixture gives each
 * test one camera on an object at the origin. Tests change its lens and transform step by step, so
 * earlier settings stay in force until they are replaced. Viewport and screen points carry the
 * depth ahead of the camera in z, in world units, and that depth is what lets them be turned back
 * into world points.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "support/engine/engine_harness.h"

namespace cairn::engine {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  // Must stay declared before the camera: members are initialised in order of declaration, and the
  // camera is added to this object.
  GameObject& object = world.CreateObject("Main Camera");
  Camera& camera = object.AddComponent<Camera>();

  static void ExpectNear(Vector3 got, Vector3 want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
  }
};

TEST_F(CameraTest, ProjectionMatrices) {
  camera.SetFieldOfView(90);
  camera.SetAspect(2);
  camera.SetClipPlanes(1, 100);
  // The field of view is vertical: 1 / tan(45°) = 1 for y, divided by the aspect of 2 for x. With
  // near 1 and far 100 the depth terms are -(100 + 1) / 99 and -2 * 100 * 1 / 99.
  const Matrix4x4 p = camera.ProjectionMatrix();
  EXPECT_NEAR(p.m[0][0], 0.5f, 1e-6f);
  EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
  EXPECT_NEAR(p.m[2][2], -101.0f / 99.0f, 1e-6f);
  EXPECT_NEAR(p.m[2][3], -200.0f / 99.0f, 1e-6f);
  EXPECT_EQ(p.m[3][2], -1.0f);
  EXPECT_EQ(p.m[3][3], 0.0f);

  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  // The orthographic size is half the height: 1 / 5 = 0.2 for y, and 1 / (5 * 2) = 0.1 for x.
  const Matrix4x4 o = camera.ProjectionMatrix();
  EXPECT_NEAR(o.m[0][0], 0.1f, 1e-6f);
  EXPECT_NEAR(o.m[1][1], 0.2f, 1e-6f);
  EXPECT_NEAR(o.m[2][2], -2.0f / 99.0f, 1e-6f);
  EXPECT_NEAR(o.m[2][3], -101.0f / 99.0f, 1e-6f);
  EXPECT_EQ(o.m[3][3], 1.0f);

  // The near and far planes land on -1 and 1.
  for (const bool ortho : {false, true}) {
    camera.SetOrthographic(ortho);
    const Matrix4x4 m = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    EXPECT_NEAR(m.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(m.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  }
  // The loop left the camera orthographic, so a near plane of 0 is refused there too. Equal planes
  // would make the depth terms divide by zero.
  EXPECT_THROW(camera.SetClipPlanes(0, 10), std::invalid_argument);
  EXPECT_THROW(camera.SetClipPlanes(5, 5), std::invalid_argument);
}

TEST_F(CameraTest, WorldToViewportAndScreen) {
  camera.SetFieldOfView(90);
  camera.SetClipPlanes(1, 100);
  // The test screen is 1080 x 1920.
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
  // An aspect set by hand replaces the screen's until ResetAspect is called.
  camera.SetAspect(1);
  struct Case {
    const char* name;
    Vector3 world, viewport;
  } cases[] = {
      {"ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"the right edge", {10, 0, 10}, {1, 0.5f, 10}},
      {"up and to the left", {-5, 5, 10}, {0.25f, 0.75f, 10}},
      {"nearer, same direction", {-1, 1, 2}, {0.25f, 0.75f, 2}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport, 1e-5f, c.name);
    // Pixels follow the real screen, not the aspect set above: 0.25 across is 270 and 0.75 up is
    // 1440.
    ExpectNear(camera.WorldToScreenPoint(c.world), {c.viewport.x * 1080, c.viewport.y * 1920, c.viewport.z}, 1e-2f,
               c.name);
  }
  // Turned to face +x, raised by 1.
  object.GetTransform().SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
  ExpectNear(camera.WorldToViewportPoint({10, 1, 0}), {0.5f, 0.5f, 10}, 1e-5f, "turned");
  // After the turn the camera's right is world -z, so this point is 10 ahead and 10 to the right,
  // on the edge of the view.
  ExpectNear(camera.WorldToViewportPoint({10, 1, -10}), {1, 0.5f, 10}, 1e-5f, "turned, to its right");
  EXPECT_LT(camera.WorldToViewportPoint({-10, 1, 0}).z, 0.0f);  // behind it

  // An orthographic camera rendering into a texture of its own size.
  auto target = std::make_shared<RenderTexture>("rt", 1024, 512, 16);
  camera.SetTargetTexture(target);
  // Drops the aspect of 1 set earlier, so that the texture's 1024 / 512 = 2 applies.
  camera.ResetAspect();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5);
  object.GetTransform().SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));  // looking down
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // Looking down, the top of the picture is world +z. Half the height is 5 and half the width 5 *
  // 2 = 10, so {10, 0, 5} is the top right corner, 10 below the camera.
  ExpectNear(camera.WorldToViewportPoint({10, 0, 5}), {1, 1, 10}, 1e-5f, "orthographic corner");
  ExpectNear(camera.WorldToScreenPoint({-10, 0, -5}), {0, 0, 10}, 1e-3f, "orthographic other corner");
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
  const Vector3 points[] = {{0, 0, 10}, {3, -2, 7}, {-4, 6, 25}, {1.5f, 1.5f, 3}};
  for (const bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    camera.SetOrthographic(ortho);
    camera.SetOrthographicSize(8);
    camera.SetFieldOfView(60);
    object.GetTransform().SetPositionAndRotation({1, 2, -3}, Quaternion::Euler(10, 20, 0));
    for (const Vector3& p : points) {
      const Vector3 viewport = camera.WorldToViewportPoint(p);
      ExpectNear(camera.ViewportToWorldPoint(viewport), p, 1e-3f, "viewport and back");
      const Vector3 screen = camera.WorldToScreenPoint(p);
      ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-3f, "screen and back");
      // The ray through the point's screen position passes through the point.
      const Ray ray = camera.ScreenPointToRay(screen);
      const Vector3 toPoint = p - ray.origin;
      // The distance along the ray to the spot nearest the point, which holds only for a direction
      // of unit length. If the ray passes through the point, that spot is the point itself.
      const float along = Vector3::Dot(toPoint, ray.direction);
      EXPECT_GT(along, 0.0f);
      ExpectNear(ray.GetPoint(along), p, 1e-3f, "on the ray");
      // Rays start on the near plane, not at the camera. The offset is measured along the forward
      // axis because the origin may also lie to the side.
      EXPECT_NEAR(Vector3::Dot(ray.origin - object.GetTransform().Position(), object.GetTransform().Forward()),
                  camera.NearClipPlane(), 1e-4f);
    }
    const Ray centre = camera.ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, object.GetTransform().Forward(), 1e-5f, "the centre looks ahead");
  }
}

TEST_F(CameraTest, MainCameraAndRendersIntoATexture) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  object.SetTag("MainCamera");
  GameObject& other = world.CreateObject("Shadow Camera");
  Camera& shadow = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &camera);
  EXPECT_EQ(Camera::AllCameras(world).size(), 2u);
  // The tag alone is not enough: a disabled camera is passed over, and the other one has no tag.
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);

  auto rt = std::make_shared<RenderTexture>("_shadowTxr", 2048, 2048, 16, RenderTextureFormat::Depth);
  shadow.SetTargetTexture(rt);
  shadow.SetReplacementShader("Game/Tech/renderDepth", "RenderType");
  // Every layer except 16.
  shadow.SetCullingMask(~(1 << 16));
  // Constructing the texture does not create it; the first render into it does.
  EXPECT_FALSE(rt->IsCreated());
  Step();
  shadow.Render();
  EXPECT_TRUE(rt->IsCreated());
  // Exactly one render after both calls, so the step recorded none for this camera and only moved
  // the frame count to 1.
  EXPECT_EQ(rt->RenderCount(), 1);
  ASSERT_EQ(shadow.Renders().size(), 1u);
  EXPECT_EQ(shadow.Renders()[0].Target, "_shadowTxr");
  EXPECT_EQ(shadow.Renders()[0].ReplacementShader, "Game/Tech/renderDepth");
  EXPECT_EQ(shadow.Renders()[0].CullingMask, ~(1 << 16));
  EXPECT_EQ(shadow.Renders()[0].Frame, 1);
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());

  // A picture of it, and a sprite of the picture.
  const auto picture = CaptureTexture(*rt, "minimap");
  EXPECT_EQ(picture->Width(), 2048);
  const auto sprite = Sprite::OfWhole(picture);
  EXPECT_EQ(sprite->GetRect().width, 2048.0f);
  EXPECT_THROW(RenderTexture("bad", 0, 10), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::engine
