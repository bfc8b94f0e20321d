// The named effects' pool and the particle components that end themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/character/effects/effect_objects.h"
#include "client/character/effects/pet_material_gender_switcher.h"
#include "client/character/effects/vfx_pool.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/clip_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::effects {
namespace {

using engine::Vector3;

// Exercises pooled effects requested by name, then components that react to a particle system
// stopping, a preset, a timed effect description or a pet's gender. The first fixture registers a
// one-shot effect as a template and reaches its copies through the pool's children, so a test can
// tell a reused copy from a new one. The second builds its objects by hand. Simulated time moves
// only when a test steps the world, so each check depends on the frames run before it.
class VfxPoolTest : public engine::test::EngineTest {
 protected:
  VfxPoolTest() {
    app.Resources().AddTemplate("Dust", [](engine::GameObject& root) {
      engine::ParticleSystem& p = root.AddComponent<engine::ParticleSystem>();
      p.SetLoop(false);
      p.SetDuration(1.0f);
      p.SetStartLifetime(1.0f);
      // The system doesn't start by itself, so a copy seen playing was started by the request that
      // placed it.
      p.SetPlayOnAwake(false);
      root.AddComponent<VFXUnit>();
    });
    pool = &VFXPool::Instance(world);
  }
  engine::GameObject& At(Vector3 where) {
    engine::GameObject& o = world.CreateObject("Target");
    o.GetTransform().SetPosition(where);
    return o;
  }
  // The pool's copies of an effect, in the order they were made.
  std::vector<VFXUnit*> Units() const { return pool->GetComponentsInChildren<VFXUnit>(true); }

  VFXPool* pool = nullptr;
};

TEST_F(VfxPoolTest, CopiesPlayThreeSecondsWhereTheTargetWasAndComeBackInTheOrderTheyReturned) {
  engine::GameObject& target = At({1, 0, 1});
  pool->Generate("Dust", target);
  // One second keeps the first copy busy, so the next request can't reuse it, and sets the two
  // return times a second apart.
  RunFor(1.0f);
  pool->Generate("Dust", At({2, 0, 2}));
  std::vector<VFXUnit*> units = Units();
  ASSERT_EQ(units.size(), 2u) << "two requests within 3 s: two copies";
  VFXUnit* first = units[0];
  VFXUnit* second = units[1];
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->IsPlaying());

  // The target moves after the request; a copy that followed it would be at 9, 0, 9 after the next
  // frame.
  target.GetTransform().SetPosition({9, 0, 9});
  Step();
  EXPECT_EQ(first->GetTransform().Position(), Vector3(1, 0, 1)) << "placed, not following";

  // This brings the first copy to about 3.1 s and the second to about 2.1 s, so only the first is
  // past its three seconds. The next second takes the other past them too.
  RunFor(2.1f);
  EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "back after 3 s";
  EXPECT_TRUE(second->GetGameObject().ActiveSelf());
  RunFor(1.0f);
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
  EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &pool->GetGameObject());

  // Both copies are free now and the first came back a second earlier. A pool handing out the
  // latest return would activate the second one here.
  pool->Generate("Dust", At({3, 0, 3}));
  EXPECT_TRUE(first->GetGameObject().ActiveSelf()) << "the first one back goes first";
  EXPECT_FALSE(second->GetGameObject().ActiveSelf());
  pool->Generate("Dust", At({4, 0, 4}));
  EXPECT_TRUE(second->GetGameObject().ActiveSelf());
  // Four requests have been made, yet there are still two copies: the last two requests reused
  // them.
  EXPECT_EQ(Units().size(), 2u);
  EXPECT_EQ(second->GetTransform().Position(), Vector3(4, 0, 4));
}

TEST_F(VfxPoolTest, AMissingNameIsLoggedOnEveryRequestAndLookedUpOnce) {
  int lookups = 0;
  // The replacement counts each call and then asks the real resources, so the miss is a genuine
  // one. The lambda holds references to locals of this test.
  pool->SetTemplateLookup([&](std::string_view name) -> VFXUnit* {
    ++lookups;
    return app.Resources().Load<VFXUnit>(name);
  });
  engine::GameObject& target = At({0, 0, 0});
  for (int i = 0; i < 3; ++i) pool->Generate("Sparks", target);
  // Three requests give three errors but a single lookup: the failed result is remembered, while
  // the logging isn't skipped.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>(3, "no vfx with name Sparks")));
  EXPECT_EQ(lookups, 1);
  EXPECT_FALSE(pool->GetVfx("Sparks").CanShowVfx);
  EXPECT_TRUE(Units().empty());
}

TEST_F(VfxPoolTest, AnAnimationEventPlaysTheNamedEffectAtTheCharacter) {
  engine::GameObject& model = At({5, 0, 5});
  model.AddComponent<renderVFX_Handler>();
  engine::ClipEvent event;
  event.FunctionName = "AnimationEffect_VFX";
  event.StringParameter = "Dust";
  // The event carries the method to call and, as its string, the effect's name. The model has one
  // handler for it, and Send returns 1.
  EXPECT_EQ(world.ClipMethods().Send(model, event), 1);
  ASSERT_EQ(Units().size(), 1u);
  EXPECT_TRUE(Units().front()->IsPlaying());
  EXPECT_EQ(Units().front()->GetTransform().Position(), Vector3(5, 0, 5));
}

class ParticleComponentsTest : public engine::test::EngineTest {
 protected:
  engine::GameObject& Burst(float seconds) {
    engine::GameObject& o = world.CreateObject("Burst");
    engine::ParticleSystem& p = o.AddComponent<engine::ParticleSystem>();
    p.SetLoop(false);
    p.SetDuration(seconds);
    // With no particle lifetime, nothing lingers after emission ends, so the system stops after
    // about the given seconds.
    p.SetStartLifetime(0.0f);
    return o;
  }
};

TEST_F(ParticleComponentsTest, ADestroyableEffectSaysSoOnceAndGoesWhenItsParticlesStop) {
  engine::GameObject& o = Burst(0.5f);
  int finished = 0;
  o.AddComponent<DestroyableEffect>().Finished.Add([&] { ++finished; });
  // The effect destroys its own object, so the plain reference can't be used after the run. The
  // handle can still be asked and then yields null.
  engine::Ref<engine::GameObject> handle = &o;
  RunFor(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ParticleComponentsTest, AStopHandlerSaysSoAtEveryStop) {
  engine::GameObject& o = Burst(0.5f);
  int stops = 0;
  o.AddComponent<ParticleSystemStopHandler>().OnStop.Add([&] { ++stops; });
  RunFor(1.0f);
  // Unlike the destroyable effect, this one leaves its object alive, so the same system can be
  // played again and the count reaches two.
  o.GetComponent<engine::ParticleSystem>()->Play();
  RunFor(1.0f);
  EXPECT_EQ(stops, 2);
}

TEST_F(ParticleComponentsTest, AVisualTypeObjectShowsForItsPresetOnly) {
  using Preset = EnableIfNeededVisualType::Preset;
  engine::GameObject& o = world.CreateObject("Poison glow");
  EnableIfNeededVisualType& shown = o.AddComponent<EnableIfNeededVisualType>(Preset::Poison);
  // The order matters: Standard switches the object off first, so Poison must switch an inactive
  // object back on before Bleeding hides it again.
  for (const auto& [preset, active] :
       std::vector<std::pair<Preset, bool>>{{Preset::Standard, false}, {Preset::Poison, true}, {Preset::Bleeding, false}}) {
    shown.ChangeVisualByPreset(preset);
    EXPECT_EQ(o.ActiveSelf(), active) << static_cast<int>(preset);
  }
}

TEST_F(ParticleComponentsTest, TheTestHarnessPlaysADescriptionAtTheObjectForThreeSeconds) {
  engine::GameObject& primary = world.CreateTemplate("Primary");
  primary.AddComponent<engine::ParticleSystem>();
  // This template has no particle system, so the run must also cope with a plain object.
  engine::GameObject& secondary = world.CreateTemplate("Secondary");
  VfxCairnUnit unit;
  unit._PrimaryEffect = &primary;
  unit._PrimaryEffectStartPosition = {0, 1, 0};
  unit._PrimaryEffectStartRotation = {0, 45, 0};
  unit._PrimaryEffectStartColor = engine::Color{1, 0, 0, 1};
  unit._SecondaryEffect = &secondary;
  unit._SecondaryEffectStartPosition = {1, 0, 0};
  engine::GameObject& at = world.CreateObject("At");
  at.GetTransform().SetPosition({2, 0, 2});
  at.AddComponent<VfxRunTest>().runTest(unit, at);

  std::vector<engine::Transform*> copies;
  for (engine::Transform* child : at.GetTransform().Children()) copies.push_back(child);
  ASSERT_EQ(copies.size(), 2u);
  // Start positions are added to the object's own: 2, 0, 2 plus 0, 1, 0 gives 2, 1, 2, and the
  // secondary's 1, 0, 0 gives 3, 0, 2.
  EXPECT_EQ(copies[0]->Position(), Vector3(2, 1, 2));
  EXPECT_NEAR(copies[0]->LocalEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_EQ(copies[0]->GetGameObject().GetComponent<engine::ParticleSystem>()->StartColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(copies[1]->Position(), Vector3(3, 0, 2));
  // Just past three seconds the children are gone, so the pointers collected above must not be
  // used from here on.
  RunFor(3.1f);
  EXPECT_TRUE(at.GetTransform().Children().empty());
}

TEST_F(ParticleComponentsTest, APetsMaterialFollowsItsGender) {
  engine::GameObject& pet = world.CreateObject("Pet");
  engine::MeshRenderer& renderer = pet.AddComponent<engine::MeshRenderer>();
  auto start = std::make_shared<engine::Material>("Start");
  renderer.SetSharedMaterial(start);
  PetMaterialGenderSwitcher& switcher = pet.AddComponent<PetMaterialGenderSwitcher>();
  switcher._maleMaterial = std::make_shared<engine::Material>("Male");
  switcher._femaleMaterial = std::make_shared<engine::Material>("Female");
  switcher._renderer = &renderer;
  // Any is tried before and after a real choice, which shows that it keeps the current material
  // and doesn't restore the starting one.
  switcher.SwitchGender(PetGender::Any);
  EXPECT_EQ(renderer.SharedMaterial(), start);
  switcher.SwitchGender(PetGender::Female);
  EXPECT_EQ(renderer.SharedMaterial(), switcher._femaleMaterial);
  switcher.SwitchGender(PetGender::Any);
  EXPECT_EQ(renderer.SharedMaterial(), switcher._femaleMaterial) << "Any changes nothing";
  switcher.SwitchGender(PetGender::Male);
  EXPECT_EQ(renderer.SharedMaterial(), switcher._maleMaterial);
}

}  // namespace
}  // namespace cairn::effects
