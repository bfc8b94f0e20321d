// The development scene scripts, driven through scripted input.

#include "tools/devscripts/scene_test_scripts.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class SceneTestScriptsTest : public engine::test::EngineTest {};

TEST_F(SceneTestScriptsTest, PlaceAnimPlaysOnTheDigitKeys) {
  engine::GameObject& o = world.CreateObject("Placer");
  engine::Animator& a = o.AddComponent<engine::Animator>();
  // The controller holds three looping states and no transitions, so a change away from the
  // default state has to come from the script under test.
  a.SetController(engine::ReadAnimatorController(R"({"name": "Place", "layers": [{"name": "Base", "machine": {
    "defaultState": "Base", "states": [{"name": "Base", "loop": true}, {"name": "Place_1_3V", "loop": true},
    {"name": "Place_2V", "loop": true}]}}]})",
                                                 {}));
  o.AddComponent<PlaceAnim>().SetPause(0.5f);
  StepFrames(1);
  // Pressed at step 1 and released at step 2, so the key is already up again when the pause ends.
  engine::Input::Of(world).Play(engine::InputScript().Key(1, engine::KeyCode::Alpha1, true).Key(2, engine::KeyCode::Alpha1, false));
  StepFrames(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base")) << "still in the pause";
  // 0.6 seconds outlasts the 0.5 second pause set above, so the state asked for by the key must be
  // playing by now.
  RunFor(0.6f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Place_2V"));
  engine::Input::Of(world).Play(engine::InputScript().Key(1, engine::KeyCode::Alpha2, true).Key(2, engine::KeyCode::Alpha2, false));
  // No wait for the pause here: the animator is expected back in its default state within three
  // frames of the second key.
  StepFrames(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Base"));
}

TEST_F(SceneTestScriptsTest, TheBeamShowsWhileTheButtonIsHeld) {
  engine::GameObject& prefab = world.CreateObject("Beam");
  // The template is switched off; the checks below read the spawned beam, never this object.
  prefab.SetActive(false);
  engine::GameObject& gun = world.CreateObject("Gun");
  SimpleLighningScript& script = gun.AddComponent<SimpleLighningScript>();
  script.SetBeam(&prefab, &gun.GetTransform());
  StepFrames(1);
  // An assertion rather than an expectation, as the lines after it dereference the pointer.
  ASSERT_NE(script.SpawnedBeam(), nullptr);
  EXPECT_FALSE(script.SpawnedBeam()->ActiveSelf());
  engine::Input::Of(world).Play(engine::InputScript()
                                    .At(1, engine::MouseButtonEvent{0, true})
                                    .At(4, engine::MouseButtonEvent{0, false}));
  // Two frames in, the press at step 1 has been played and the release at step 4 has not; three
  // more frames take the script past the release.
  StepFrames(2);
  EXPECT_TRUE(script.SpawnedBeam()->ActiveSelf());
  StepFrames(3);
  EXPECT_FALSE(script.SpawnedBeam()->ActiveSelf());
}

}  // namespace
}  // namespace cairn
