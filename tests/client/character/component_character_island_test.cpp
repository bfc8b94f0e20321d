// The component character on the engine's test island, as the player drives it: a scripted
// stick steers it through its player input, its targets are picked by priority, distance and
// facing, and a drag over the ground moves the main camera within its box. Everything goes
// through the world's input, the event system's UI ray casts and the camera's rays; a sketch of
// the scene through the main camera is saved as a PNG for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "client/character/animation/animator_hashes.h"
#include "client/character/auto_play.h"
#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/main_character_controller.h"
#include "tests/support/client/component_character.h"
#include "client/character/components/player_input_flags.h"
#include "client/character/components/selector.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/input/camera_inputs.h"
#include "client/character/input/character_object.h"
#include "client/character/input/player_input.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/scalar.h"
#include "engine/math/shapes.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scene_picture.h"
#include "logic/survival/armor_info.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/expect_near.h"
#include "tests/support/engine/test_island.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::InputScript;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// A crab of the island: a mob the character can hit.
class IslandCrab final : public engine::Behaviour, public IMob, public IDamageable {
 public:
  bool IsDead() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::string ConfigId() const override { return "crab"; }
  bool Damage(const cairn::Damage&, engine::Transform*) override { return true; }
  ArmorInfo GetArmorInfo() override { return {}; }
};

// Runs the drag camera in the scene's update, after the input and the event system, as the
// player controller does in its drag mode.
class DragRig final : public engine::Behaviour {
 public:
  explicit DragRig(DragCameraInput& camera) : camera_(&camera) {}

 protected:
  void Update() override { camera_->PosChange(GetWorld().Time().DeltaTime()); }

 private:
  DragCameraInput* camera_;
};

// The yaw in (-180, 180].
float Yaw(const Transform& t) {
  const float y = t.EulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

// ---- the sketch ----

// The aiming targets as crosses with their aim offsets, the selected ones brighter.
void DrawTargets(engine::World& world, engine::ui::ScenePicture& picture) {
  AimingTargets::Of(world).All.ForEach([&](AimingTarget& target) {
    const Vector3 at = target.GetTransform().Position();
    const engine::Color colour = target.IsSelected() ? engine::Color{1.0f, 0.82f, 0.13f, 1.0f} : engine::Color{0.82f, 0.25f, 0.25f, 1.0f};
    picture.Line(at + Vector3(-0.6f, 0, 0), at + Vector3(0.6f, 0, 0), colour)
        .Line(at + Vector3(0, 0, -0.6f), at + Vector3(0, 0, 0.6f), colour)
        .Line(at, at + target.GetTargetOffset(), colour);
    return true;
  });
}

// ---- the island ----

class ComponentCharacterOnTheIsland : public engine::test::EngineTest {
 protected:
  ComponentCharacterOnTheIsland() {
    island.BuildNavMesh();
    engine::EventSystem::Of(world);
    button = &engine::test::Box(hud.Rect(), "Attack button", {40, 40}, {200, 200}).Rect();
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    InstallSelectorTemplates(world);
    InstallComponentCharacterContent(world);
    character = &world.Instantiate(*app.Resources().Load<engine::GameObject>(kComponentCharacterScenePath));
    Body().SetPosition({0, 0, -2});
    controller = character->GetComponent<MainCharacterController>();
    input = &character->AddComponent<PlayerInput>();
  }

  Transform& Body() { return character->GetTransform(); }
  engine::Animator& Anim() { return *character->GetComponent<engine::Animator>(); }
  Vector3 CameraAt() const { return camera->GetTransform().Position(); }
  void Play(const InputScript& script) { engine::Input::Of(world).Play(script); }
  void Stick(float h, float v) { Play(InputScript().Axis(1, "Horizontal", h).Axis(1, "Vertical", v)); }
  AimingTarget& Crab(const char* name, Vector3 at, float priority) {
    engine::GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.AddComponent<IslandCrab>();
    AimingTarget::Setup setup;
    setup.Priority = priority;
    return object.AddComponent<AimingTarget>(setup);
  }
  // The scene through the main camera over the UI: the island's boxes, the targets and the
  // character's height and facing.
  void Sketch(const std::string& name) {
    engine::ui::ScenePicture picture = engine::ui::ScenePicture::ThroughCamera(world, *camera);
    picture.Colliders();
    DrawTargets(world, picture);
    const Vector3 feet = Body().Position();
    const engine::Color green{0.25f, 0.88f, 0.25f, 1.0f};
    picture.Line(feet, feet + Vector3(0, 1.8f, 0), green).Line(feet, feet + Body().Forward() * 2.0f, green);
    const std::filesystem::path path = cairn::testsupport::BuildDir() / "scene_pictures" / (name + ".png");
    picture.SavePng(path);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  }

  engine::test::TestIsland island{world};
  engine::Canvas& hud = engine::ui::CreateCanvas(world, "Hud");
  engine::RectTransform* button = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* character = nullptr;
  MainCharacterController* controller = nullptr;
  PlayerInput* input = nullptr;
};

TEST_F(ComponentCharacterOnTheIsland, TheStickSteersTargetsArePickedAndADragMovesTheCameraInItsBox) {
  // ---- the stick steers ----
  Step();
  // Held to the right, the character turns to face +x and walks forward there; the top-down
  // camera follows from above, facing north.
  Stick(1, 0);
  RunFor(2.0f);
  EXPECT_NEAR(Yaw(Body()), 90.0f, 1.0f);
  EXPECT_NEAR(Anim().GetFloat(AnimatorHashes::Vert), 1.0f, 0.02f);
  EXPECT_NEAR(Anim().GetFloat(AnimatorHashes::Hor), 0.0f, 0.02f);
  EXPECT_TRUE(PlayerInputFlags::Of(world).IsInput);
  EXPECT_NEAR3(Body().Position() + Vector3(0, 14, -8.5f), CameraAt(), 0.05f);
  EXPECT_NEAR(engine::DeltaAngle(0.0f, camera->GetTransform().EulerAngles().y), 0.0f, 1e-3f);

  // Pulled back, it turns round to face -z.
  Stick(0, -1);
  RunFor(2.0f);
  EXPECT_NEAR(Yaw(Body()), 180.0f, 1.0f);
  EXPECT_NEAR(Anim().GetFloat(AnimatorHashes::Vert), 1.0f, 0.02f);

  // ---- facing: two crabs as far off on either side, beyond the input's own reach ----
  AimingTarget& west = Crab("West crab", Body().Position() + Vector3(-12, 0, 0), 1);
  AimingTarget& east = Crab("East crab", Body().Position() + Vector3(12, 0, 0), 1);
  Stick(1, 0);
  RunFor(2.0f);
  EXPECT_EQ(input->_lastAimingTarget.Get(), nullptr);  // both lie beyond 10
  EXPECT_EQ(AutoPlay::FindTargetEnemy(nullptr, Body(), 15.0f, false), &east);
  Stick(-1, 0);
  RunFor(2.0f);
  EXPECT_NEAR(std::fabs(Yaw(Body())), 90.0f, 1.0f);
  EXPECT_LT(Yaw(Body()), 0.0f);
  // West is listed first; east, as near but further off the facing, does not replace it.
  EXPECT_EQ(AutoPlay::FindTargetEnemy(nullptr, Body(), 15.0f, false), &west);

  // ---- priority and distance: the input picks among the crabs within 10 ----
  Stick(0, 1);
  AimingTarget& crab = Crab("Crab", Body().Position() + Vector3(-3, 0, 5), 1);
  AimingTarget& boss = Crab("Boss crab", Body().Position() + Vector3(4, 0, 2), 0.5f);
  AimingTarget& small = Crab("Small crab", Body().Position() + Vector3(0, 0, 2), 1);  // nearer, less preferred
  RunFor(2.0f);
  EXPECT_EQ(input->_lastAimingTarget.Get(), &boss);
  EXPECT_TRUE(boss.IsSelected());
  for (const AimingTarget* other : {&crab, &small, &west, &east}) EXPECT_FALSE(other->IsSelected());
  // The character, walking, turns to face the boss; a damageable target makes it aggressive.
  const Vector3 toBoss = boss.GetTransform().Position() - Body().Position();
  EXPECT_NEAR(Yaw(Body()), std::atan2(toBoss.x, toBoss.z) * engine::kRad2Deg, 2.0f);
  EXPECT_NEAR(Anim().GetFloat(AnimatorHashes::AggroState), 1.0f, 1e-6f);
  Sketch("component_character_targets");

  // The boss gone, the nearer of the two crabs of equal priority is taken.
  boss.SetEnabled(false);
  Step();
  EXPECT_EQ(input->_lastAimingTarget.Get(), &small);
  EXPECT_FALSE(boss.IsSelected());
  EXPECT_TRUE(small.IsSelected());

  // ---- the drag camera ----
  // The player input let go (the character stops, its aim 15 ahead), the camera drags over the
  // island's box.
  Stick(0, 0);
  Step();
  input->SetEnabled(false);
  EXPECT_EQ(controller->GetMover()._moveInput, Vector3::Zero());
  CharacterObject settings;
  settings.DragCamera.CamBounds = {/*MinY*/ 5, /*MaxY*/ 20, /*UpZ*/ 15, /*DownZ*/ -20, /*LeftX*/ -15, /*RightX*/ 15};
  settings.DragCamera.MoveCamSpeed = 6.0f;
  DragCameraInput drag;
  drag.Init(Body(), *camera, settings.DragCamera);
  world.CreateObject("Drag rig").AddComponent<DragRig>(drag);
  drag.StartTrack();
  RunFor(3.0f);
  const Vector3 rest = CameraAt();
  EXPECT_NEAR3(Body().Position() + settings.DragCamera.CamOffset, rest, 1e-3f);

  // A finger down on the attack button, then over the ground: nothing moves.
  Play(InputScript().Drag(0, 1, 10, {100, 100}, {700, 1200}));
  StepFrames(12);
  EXPECT_NEAR3(rest, CameraAt(), 1e-4f);

  // Down on the ground: the ground point under the finger follows it, at the camera's height.
  const Vector2 from{500, 1000};
  const Vector2 to{650, 800};
  const auto groundUnder = [&](Vector2 screen) {
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
  };
  const Vector3 grabbed = groundUnder(from);
  Play(InputScript().Drag(0, 1, 10, from, to));
  StepFrames(12);
  EXPECT_GT(Vector3::Distance(CameraAt(), rest), 1.0f);
  EXPECT_NEAR(CameraAt().y, rest.y, 1e-4f);
  EXPECT_NEAR3(grabbed, groundUnder(to), 0.05f);

  // The finger swept up and to the right again and again: the camera goes the other way, to
  // -x and -z, and stops at the box's edges there (shifted by its height above MinY).
  for (int i = 0; i < 4; ++i) {
    Play(InputScript().Drag(0, 1, 20, {300, 300}, {1000, 1700}));
    StepFrames(22);
  }
  const Vector3 edge = CameraAt();
  EXPECT_NEAR3(edge, ClampPos(edge, settings.DragCamera.CamBounds, *camera), 1e-5f);
  const float h = edge.y - 5.0f;
  EXPECT_NEAR(edge.y, rest.y, 1e-5f);
  EXPECT_NEAR(edge.x, -15 - h * std::fabs(std::cos(camera->FieldOfView()) * 0.5f), 1e-3f);
  EXPECT_NEAR(edge.z, -20 - h * std::fabs(std::cos(camera->GetTransform().Rotation().x) * 0.5f), 1e-3f);
  Sketch("component_character_drag");
}

}  // namespace
}  // namespace cairn
