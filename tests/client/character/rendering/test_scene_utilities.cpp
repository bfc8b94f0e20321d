// The location object marker's fades and timing, and the per-object sound table.

#include "client/character/rendering/scene_utilities.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/engine_random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

class LeverIndicator final : public LocationObjectIndicator {
 protected:
  void ConnectToObject() override { ++connected; }

 public:
  int connected = 0;
};

class SceneUtilitiesTest : public engine::test::EngineTest {
 protected:
  engine::MeshRenderer& View(const char* name) {
    engine::MeshRenderer& r = world.CreateObject(name).AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(std::make_shared<engine::Material>("marker"));
    return r;
  }
  static float Transparency(engine::MeshRenderer& r) {
    return r.GetMaterial()->GetFloat(LocationObjectIndicator::TransparencyPropertyName);
  }
};

TEST_F(SceneUtilitiesTest, TheIndicatorFadesTheLockOutThenTheUnlockIn) {
  engine::MeshRenderer& lock = View("lock");
  engine::MeshRenderer& unlock = View("unlock");
  engine::GameObject& o = world.CreateObject("Lever");
  o.SetActive(false);
  LeverIndicator& indicator = o.AddComponent<LeverIndicator>();
  indicator.SetViews(&lock, &unlock);
  indicator.SetTimes(0.8f, 0.5f, 1.0f);
  o.SetActive(true);
  EXPECT_EQ(indicator.connected, 1);
  EXPECT_FLOAT_EQ(Transparency(lock), 0.8f);
  EXPECT_FLOAT_EQ(Transparency(unlock), 0.0f);

  indicator.SwitchIndicator();
  RunFor(1.0f, 0.05f);
  EXPECT_NEAR(Transparency(lock), 0.0f, 1e-4f);
  RunFor(0.45f, 0.05f);
  EXPECT_NEAR(Transparency(unlock), 0.0f, 1e-4f) << "still in the pause";
  indicator.SwitchIndicator();  // a second switch does nothing
  RunFor(0.55f, 0.05f);
  EXPECT_GT(Transparency(unlock), 0.0f);
  EXPECT_LT(Transparency(unlock), 0.8f);
  RunFor(0.6f, 0.05f);
  EXPECT_NEAR(Transparency(unlock), 0.8f, 1e-4f);
  EXPECT_NEAR(Transparency(lock), 0.0f, 1e-4f);
}

TEST(SoundSettingsObjectTest, LookupAndChance) {
  SoundSettingsObject table;
  table.Settings = {{SoundSettingsObject::SoundType::OnAttack, 0.5f, "swing", false},
                    {SoundSettingsObject::SoundType::OnAttack, 1.0f, "second", false},
                    {SoundSettingsObject::SoundType::Death, 0.0f, "never", true}};
  ASSERT_NE(table.GetSound(SoundSettingsObject::SoundType::OnAttack), nullptr);
  EXPECT_EQ(table.GetSound(SoundSettingsObject::SoundType::OnAttack)->SoundName, "swing");
  EXPECT_EQ(table.GetSound(SoundSettingsObject::SoundType::Steps), nullptr);
  engine::EngineRandom random(7);
  int plays = 0, never = 0;
  for (int i = 0; i < 2000; ++i) {
    plays += table.Settings[0].CanPlay(random) ? 1 : 0;
    never += table.Settings[2].CanPlay(random) ? 1 : 0;
    EXPECT_TRUE(table.Settings[1].CanPlay(random));
  }
  EXPECT_NEAR(plays, 1000, 120);
  EXPECT_LE(never, 1);
  EXPECT_EQ(static_cast<int>(SoundSettingsObject::SoundType::Idle), 63);
}

}  // namespace
}  // namespace cairn
