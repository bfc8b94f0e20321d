// The special effect object's start delay, its one-shot and its loop, and the effect a use of a
// resource spawns.

#include <gtest/gtest.h>

#include <vector>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/world/objects/object_visuals.h"
#include "client/world/objects/usable_interactions.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// One effect object with a child particle system: a 0.3 s start delay, then a 0.5 s burst whose
// particles live 0.2 s. The waits in the tests below are chosen against these three numbers.
class SpecialEffectTest : public engine::test::EngineTest {
 protected:
  // Made as its template is: the fields set before the object wakes.
  SpecialEffectTest() {
    engine::GameObject& object = world.CreateObject("Effect");
    object.SetActive(false);
    engine::GameObject& burst = world.CreateObject("Burst", &object.GetTransform());
    particles = &burst.AddComponent<engine::ParticleSystem>();
    particles->SetDuration(0.5f);
    particles->SetStartLifetime(0.2f);
    effect = &object.AddComponent<SpecialEffectObject>();
    effect->_particleSystem = particles;
    effect->_vfxPlayDelay = 0.3f;
    object.SetActive(true);
  }
  engine::ParticleSystem* particles = nullptr;
  SpecialEffectObject* effect = nullptr;
};

TEST_F(SpecialEffectTest, ASetUpEffectNeitherLoopsNorPlaysOnCreation) {
  EXPECT_FALSE(particles->Loop());
  EXPECT_FALSE(particles->PlayOnAwake());
  EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(SpecialEffectTest, NotWantedAnyMoreDuringItsStartDelayItPlaysNothing) {
  effect->SetPlay(true);
  EXPECT_TRUE(effect->InDelay());
  effect->SetPlay(false);
  // 0.4 s outlasts the 0.3 s delay, so a start that was still pending would have fired by now.
  RunFor(0.4f);
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_FALSE(effect->InDelay());
}

TEST_F(SpecialEffectTest, AOneShotIsNotRestartedWhilePlaying) {
  effect->SetPlay(true);
  // 0.35 s is just past the 0.3 s delay and far from the end of the 0.5 s burst, so the system is
  // caught about 0.05 s in.
  RunFor(0.35f);
  ASSERT_TRUE(particles->IsPlaying());
  const float into = particles->Time();
  effect->SetPlay(true);
  StepFrames(2);
  // A restart would put the particle time back near zero. A second delay would show in InDelay, so
  // both ways of starting over are ruled out.
  EXPECT_GT(particles->Time(), into) << "not back at the start";
  EXPECT_FALSE(effect->InDelay());
}

TEST_F(SpecialEffectTest, ALoopCyclesUntilNoLongerWantedAtTheEndOfACycle) {
  effect->_isLoop = true;
  effect->_loopCycleCooldown = 0.1f;
  effect->SetPlay(true);
  EXPECT_TRUE(effect->LoopStarted());
  int starts = 0;
  bool was = false;
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    // Counts only the change from still to playing, so a cycle lasting many frames counts once.
    // The particle system's own loop is off, so a second start has to come from the effect.
    if (particles->IsPlaying() && !was) ++starts;
    was = particles->IsPlaying();
  }
  EXPECT_GE(starts, 2) << "played, finished, cooled down and started again";
  effect->SetPlay(false);
  // 2 s is longer than a whole cycle (0.3 + 0.5 + 0.2 + 0.1 = 1.1 s), so it does not matter where
  // in the cycle the loop was told to stop.
  RunFor(2.0f);
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_FALSE(effect->LoopStarted());
}

struct HeardEffects {
  void OnSpawn(const EffectsController::SpawnEffectEvent& e) { Heard.push_back(e); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<EffectsController::SpawnEffectEvent> Heard;
  Lifetime lifetime;
};

TEST(ResourceUseEffect, EachUseSpawnsTheEffectWhereTheObjectStands) {
  engine::test::EngineHarness engine;
  testsupport::LocalGame game(engine.world);
  HeardEffects heard;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&HeardEffects::OnSpawn>(&heard));
  engine::GameObject& rock = engine.world.CreateObject("Rock");
  rock.GetTransform().SetPosition({3, 0, 4});
  auto& use = rock.AddComponent<ResourceInteraction>();
  rock.AddComponent<ResVfxOnUse>()._effectType = EffectsController::EffectType::HitStone;
  engine.driver.StepFrames(2);
  // OnUse() gives the object's use event and the second pair of parentheses raises it. Two raises
  // with no frame between must give two effects, not one merged.
  use.OnUse()();
  use.OnUse()();
  ASSERT_EQ(heard.Heard.size(), 2u);
  EXPECT_EQ(heard.Heard[0].Type, EffectsController::EffectType::HitStone);
  EXPECT_EQ(heard.Heard[0].SpawnPosition, engine::Vector3(3, 0, 4));
  EXPECT_EQ(heard.Heard[0].Scale, engine::Vector3(1, 1, 1));
}

}  // namespace
}  // namespace cairn
