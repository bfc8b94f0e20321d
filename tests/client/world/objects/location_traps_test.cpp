// The flame burst trap: its bursts on the worked timing (hits at 1.0, 1.5, 2.0 and 2.5 s, the
// flame off at 3.0 s, the next bursts at 6.0 and 11.0 s, then quiet), no limit at -1 and no
// burst at 0, hits through the damage calculator on what stands in it (twice for two colliders)
// and only on the kinds it targets, and a stop that puts the flames out at once and fades the
// loop down over its fade time, at most the safe pause.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/character/combat/damageable.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/selector.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/sound/sound_player.h"
#include "client/world/objects/location_traps.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/armor_info.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

// Frames of an eighth of a second: every time of the timing falls on a frame.
constexpr float kFrame = 0.125f;

class Struck final : public engine::Behaviour, public IDamageable {
 public:
  bool Damage(const cairn::Damage& hit, engine::Transform*) override {
    Times.push_back(GetWorld().Time().Time());
    Amounts.push_back(hit.PhysicalDamage);
    return true;
  }
  ArmorInfo GetArmorInfo() override { return {}; }
  std::vector<float> Times;
  std::vector<float> Amounts;
};

class FlameTrapTest : public engine::test::EngineTest {
 public:
  void OnFade(const SetVolumeLocationSoundEvent& e) { fades.push_back({e.Volume, e.FadeTime}); }
  const Lifetime& GetLifetime() const { return lifetime; }

 protected:
  FlameTrapTest() {
    InstallSelectorTemplates(world);
    engine::GameObject& root = world.CreateObject("Trap");
    flame = &world.CreateObject("Flame", &root.GetTransform()).AddComponent<engine::ParticleSystem>();
    flame->SetPlayOnAwake(false);
    root.SetActive(false);
    trap = &root.AddComponent<FlameBurstTrapBehaviour>();
    trap->_flameBursts.emplace_back(flame);
    trap->_locationSoundSource = &root.AddComponent<engine::AudioSource>();
    root.SetActive(true);
    config.Id = "flame_trap";
    config.DamageValue = 4.0f;
    config.ActivationDelay = 1.0f;
    config.DamageStageTime = 2.0f;
    config.DamageIntervalTime = 0.5f;
    config.SaveStageTime = 3.0f;
    config.AttackMaxCount = 3;
    config.Targets = {InteractionTarget::Enemy};
    game.Root().GameEvents().SubscribeTo(BindEventHandler<&FlameTrapTest::OnFade>(this));
  }

  // Something the trap may hit: colliders under one body with an aiming target.
  Struck& Body(int colliders = 1) {
    trap->Initialize(config);  // the kinds it takes in
    engine::GameObject& body = world.CreateObject("Body");
    body.AddComponent<AimingTarget>();
    Struck& struck = body.AddComponent<Struck>();
    for (int i = 0; i < colliders; ++i) {
      auto& collider = world.CreateObject("Part", &body.GetTransform()).AddComponent<engine::CapsuleCollider>();
      trap->OnTriggerEnter(collider);
      parts.push_back(&collider);
    }
    return struck;
  }
  float Since(float t) const { return t - start; }
  void Start() {
    trap->Initialize(config);
    start = world.Time().Time();
    trap->Activate();
  }
  struct Fade {
    float volume, seconds;
  };
  testsupport::LocalGame game{world};
  FlameBurstTrapBehaviour* trap = nullptr;
  engine::ParticleSystem* flame = nullptr;
  LocationTrapDef config;
  std::vector<engine::Collider*> parts;
  std::vector<Fade> fades;
  float start = 0.0f;
  Lifetime lifetime;
};

TEST_F(FlameTrapTest, ThreeBurstsFollowTheWorkedTimingThenTheTrapIsQuiet) {
  Struck& struck = Body();
  Start();
  std::vector<float> flameOn, flameOff;
  bool burning = false;
  for (int frame = 0; frame < 20 * 8; ++frame) {
    Step(kFrame);
    if (flame->IsEmitting() != burning) {
      burning = flame->IsEmitting();
      (burning ? flameOn : flameOff).push_back(Since(world.Time().Time()));
    }
  }
  std::vector<float> hits;
  for (const float t : struck.Times) hits.push_back(Since(t));
  const std::vector<float> expected{1.0f, 1.5f, 2.0f, 2.5f, 6.0f, 6.5f, 7.0f, 7.5f, 11.0f, 11.5f, 12.0f, 12.5f};
  ASSERT_EQ(hits.size(), expected.size());
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i], expected[i], 1e-3f) << "hit " << i;
  EXPECT_EQ(flameOff.size(), 3u);
  if (!flameOff.empty()) {
    EXPECT_NEAR(flameOff[0], 3.0f, 1e-3f) << "off at the end of the interval reaching the stage";
  }
  EXPECT_FALSE(burning);
  EXPECT_TRUE(trap->IsActive()) << "still marked on, but quiet";
  // Every step lands, through the calculator: no miss, not even on the fresh record's first roll.
  for (const float amount : struck.Amounts) EXPECT_GT(amount, 0.0f);
}

TEST_F(FlameTrapTest, MinusOneNeverEndsZeroNeverBurstsAndTwoCollidersAreHitTwice) {
  config.AttackMaxCount = 0;
  Struck& spared = Body();
  Start();
  RunFor(10.0f, kFrame);
  EXPECT_TRUE(spared.Times.empty());
  EXPECT_FALSE(flame->IsEmitting());

  trap->Deactivate();
  for (engine::Collider* part : parts) trap->OnTriggerExit(*part);
  parts.clear();
  config.AttackMaxCount = -1;
  EXPECT_NO_THROW(trap->Initialize(config));
  EXPECT_GT(trap->AttackMaxCount(), 1000000);
  Struck& twice = Body(2);
  Start();
  RunFor(60.0f, kFrame);
  EXPECT_EQ(twice.Times.size(), 12u * 4u * 2u) << "twelve bursts of four, each felt by both colliders";
  trap->OnTriggerExit(*parts[0]);
  const size_t felt = twice.Times.size();
  RunFor(5.0f, kFrame);
  EXPECT_EQ(twice.Times.size() - felt, 4u) << "one collider left in: once per step";
}

TEST_F(FlameTrapTest, OnlyTheTargetedKindsAreTakenIn) {
  config.Targets = {InteractionTarget::Player};
  Struck& mob = Body();
  Start();
  RunFor(3.0f, kFrame);
  EXPECT_TRUE(mob.Times.empty()) << "a trap for the player ignores a mob";
}

TEST_F(FlameTrapTest, AStopDuringABurstPutsTheFlameOutAtOnceAndFadesTheLoopOverAtMostTheSafePause) {
  config.SaveStageTime = 0.1f;
  Struck& struck = Body();
  Start();
  RunFor(1.25f, kFrame);
  ASSERT_TRUE(flame->IsEmitting());
  ASSERT_FALSE(fades.empty());
  EXPECT_FLOAT_EQ(fades.back().volume, 1.0f) << "the loop comes up with the flame";
  trap->_locationSoundSource->SetVolume(1.0f);
  const size_t hits = struck.Times.size();
  trap->Deactivate();
  EXPECT_FALSE(flame->IsEmitting());
  EXPECT_FLOAT_EQ(fades.back().volume, 0.0f);
  EXPECT_FLOAT_EQ(fades.back().seconds, 0.1f) << "0.25 s clamped to the safe pause";
  RunFor(5.0f, kFrame);
  EXPECT_EQ(struck.Times.size(), hits);
}

}  // namespace
}  // namespace cairn
