// The player model's parts declare their clip methods on the world's registry, which outlives the
// world's statics: after the app's in-process reload a new model declares nothing twice.

#include <gtest/gtest.h>

#include "client/character/character_interaction_controller.h"
#include "client/character/combat/character_attacker.h"
#include "client/character/effects/vfx_pool.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

using ClipMethodsTest = engine::test::EngineTest;

TEST_F(ClipMethodsTest, AModelMadeAfterAnInProcessReloadDeclaresItsClipMethodsOnce) {
  DeclareInteractionClipMethods(world);
  DeclareAttackerClipMethods(world);
  world.CreateObject("Model").AddComponent<effects::renderVFX_Handler>();
  engine.driver.Step();

  world.App().Reload();
  engine.driver.Step();
  EXPECT_NO_THROW(DeclareInteractionClipMethods(world));
  EXPECT_NO_THROW(DeclareAttackerClipMethods(world));
  // Its Awake declares; a throw there is logged, which fails the test.
  world.CreateObject("Model").AddComponent<effects::renderVFX_Handler>();
  engine.driver.Step();
  for (const char* method : {"ChopMineResource", "SendEventWeaponSwing", "AnimationEffect_VFX"}) {
    EXPECT_TRUE(world.ClipMethods().IsDeclared(method)) << method;
  }
}

}  // namespace
}  // namespace cairn
