// The character effects controller on a local game: pooled effects per type, reused once they
// switched themselves off, nothing at graphics level 0, and a type without a template logged
// without disturbing the bridge's other handlers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/character/effects/effect_objects.h"
#include "client/character/effects/effects_controller.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/settings_controller.h"
#include "core/events/event_handler.h"
#include "engine/math/quaternion.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "tests/support/client/local_game.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::effects {
namespace {

using engine::Vector3;
using Type = cairn::EffectsController::EffectType;
using Spawn = cairn::EffectsController::SpawnEffectEvent;

// Hears the requests after the controller did.
struct LaterListener {
  void On(const Spawn& e) { Heard.push_back(e.Type); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<Type> Heard;
  Lifetime lifetime;
};

class EffectsControllerTest : public engine::test::EngineTest {
 protected:
  EffectsControllerTest() : game(world) {
    // The content goes in before the controller is fetched, the same order the start-up test at
    // the end of the file uses.
    InstallEffectsContent(world);
    controller = &EffectsController::Instance(world);
  }

  // Goes through the game's event bridge instead of calling the controller, so the controller's
  // subscription is tested as well. The default rotation and scale also let a bare position show
  // whether a reused effect drops what its last request gave it.
  void Push(Type type, Vector3 at, Vector3 rotation = {}, Vector3 scale = Vector3::One()) {
    game.Root().GameEvents().PushEvent(Spawn(type, at, rotation, scale));
  }
  // Returns a copy of the list, so one taken earlier can be compared with the pool after later
  // requests. Its pointers still lead to the live effects.
  std::vector<EffectObject*> Pooled(Type type) const { return controller->PooledObjects(type); }

  testsupport::LocalGame game;
  EffectsController* controller = nullptr;
};

TEST_F(EffectsControllerTest, PooledEffectsAreReusedOnceTheySwitchedThemselvesOff) {
  Push(Type::Blood, {1, 0, 2}, {0, 90, 0}, {2, 2, 2});
  // The delay staggers the two ends: the first effect runs out at 2.5 s and the second at 3.5 s.
  // The checks at 2.6 s and 3.6 s therefore see one off, then both.
  RunFor(1.0f);
  Push(Type::Blood, {3, 0, 4});
  const std::vector<EffectObject*> two = Pooled(Type::Blood);
  ASSERT_EQ(two.size(), 2u) << "the first is still on: a second copy";
  EffectObject& first = *two[0];
  EXPECT_EQ(first.GetTransform().Position(), Vector3(1, 0, 2));
  EXPECT_NEAR(first.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(first.GetTransform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(&first.GetTransform().Parent()->GetGameObject(), &controller->GetGameObject()) << "made under the controller";
  EXPECT_EQ(first.EffectType(), Type::Blood);
  EXPECT_TRUE(Pooled(Type::HitStone).empty()) << "pools are per type";

  // 2.5 s after each start it switches itself off; then the first one off is taken again.
  RunFor(1.6f);
  EXPECT_FALSE(first.GetGameObject().ActiveSelf());
  EXPECT_TRUE(two[1]->GetGameObject().ActiveSelf());
  RunFor(1.0f);
  EXPECT_FALSE(two[1]->GetGameObject().ActiveSelf());
  // Both effects are free now, so this also settles which one is taken: the first in the list,
  // while the second stays off.
  Push(Type::Blood, {5, 0, 6});
  EXPECT_EQ(Pooled(Type::Blood), two) << "nothing new was made";
  EXPECT_TRUE(first.GetGameObject().ActiveSelf());
  EXPECT_EQ(first.GetTransform().Position(), Vector3(5, 0, 6));
  // This effect was last shown at scale 2. Back at 1, it proves that the whole placement is
  // written at each reuse and not only at creation.
  EXPECT_EQ(first.GetTransform().LocalScale(), Vector3::One());
  EXPECT_TRUE(first.GetComponent<engine::ParticleSystem>()->IsPlaying()) << "its particles start again";
  EXPECT_FALSE(two[1]->GetGameObject().ActiveSelf());
}

TEST_F(EffectsControllerTest, GraphicsLevelZeroShowsAndMakesNothing) {
  using Settings = ui::SettingsController;
  Settings::SetSettingsByType(world, Settings::SettingsType::GraphicSettings, 0.0f);
  Settings::ApplySettings(world);
  for (int i = 0; i < 3; ++i) Push(Type::Fire, {0, 0, 0});
  // The pool also lists effects that are switched off, so an empty list means that no object was
  // made, not just that none is visible.
  EXPECT_TRUE(Pooled(Type::Fire).empty());

  Settings::SetSettingsByType(world, Settings::SettingsType::GraphicSettings, 1.0f);
  Settings::ApplySettings(world);
  Push(Type::Fire, {0, 0, 0});
  // One effect and not four: the three requests made at level 0 are dropped, not kept for later.
  EXPECT_EQ(Pooled(Type::Fire).size(), 1u);
}

TEST_F(EffectsControllerTest, EveryTypeHasItsTemplate) {
  // Casting the index relies on the enum values running from 0 to kEffectTypeCount - 1 without a
  // gap.
  for (std::size_t i = 0; i < kEffectTypeCount; ++i) {
    const Type type = static_cast<Type>(i);
    Push(type, {0, 0, 0});
    // Has to be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(Pooled(type).size(), 1u) << EffectTypeName(type);
    EXPECT_EQ(Pooled(type).front()->EffectType(), type);
  }
}

TEST_F(EffectsControllerTest, ATypeWithoutATemplateIsLoggedAndTheOtherHandlersStillHear) {
  // Leaves EarthCrater a named type without a template. The cast 40 below covers the other case, a
  // value without a name, which the log prints as its number.
  std::erase_if(controller->_effects, [](const EffectsController::Effects& e) { return e.EffectType == Type::EarthCrater; });
  LaterListener later;
  game.Root().GameEvents().SubscribeTo(BindEventHandler<&LaterListener::On>(&later));

  Push(Type::EarthCrater, {0, 0, 0});
  Push(static_cast<Type>(40), {0, 0, 0});
  Push(Type::EarthCrack, {0, 0, 0});
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"EffectsController: no effect for type EarthCrater",
                                                    "EffectsController: no effect for type 40"}));
  EXPECT_EQ(later.Heard, (std::vector<Type>{Type::EarthCrater, static_cast<Type>(40), Type::EarthCrack}));
  EXPECT_TRUE(Pooled(Type::EarthCrater).empty());
  EXPECT_EQ(Pooled(Type::EarthCrack).size(), 1u);
}

TEST_F(EffectsControllerTest, AnEffectKeepsItsTimeWhenSwitchedOnAgainEarlyAndRestartsAfterItsOwnEnd) {
  Push(Type::Remains, {0, 0, 0});
  EffectObject& effect = *Pooled(Type::Remains).front();
  RunFor(1.0f);
  effect.GetGameObject().SetActive(false);
  // Twice the effect's whole duration passes while it is off. None of it may count: 1 s before and
  // 1 s after make 2 s, and only the further 0.6 s passes 2.5 s.
  RunFor(5.0f);
  effect.GetGameObject().SetActive(true);
  RunFor(1.0f);
  EXPECT_TRUE(effect.GetGameObject().ActiveSelf()) << "2 of its 2.5 s gone";
  RunFor(0.6f);
  EXPECT_FALSE(effect.GetGameObject().ActiveSelf());
  // The timer returns to 0 only at the effect's own end. If it kept its 2.5 s, the next start
  // would end at once instead of lasting the 2 s checked below.
  EXPECT_EQ(effect.Timer(), 0.0f);
  effect.GetGameObject().SetActive(true);
  RunFor(2.0f);
  EXPECT_TRUE(effect.GetGameObject().ActiveSelf()) << "a fresh 2.5 s";
}

// Does without the fixture, whose constructor fetches the controller only after its game has been
// built with the default core start.
TEST(EffectsControllerStart, AControllerMadeBeforeTheGameCoreIsReadyHearsRequestsOnceItIs) {
  engine::test::EngineHarness h;
  testsupport::LocalGame game(h.world, testsupport::BundledGameDefinitions(), testsupport::CoreStart::Later);
  InstallEffectsContent(h.world);
  EffectsController& controller = EffectsController::Instance(h.world);
  game.InitializeCore();
  game.Root().GameEvents().PushEvent(Spawn(Type::SmokeDissolve, {1, 0, 1}));
  EXPECT_EQ(controller.PooledObjects(Type::SmokeDissolve).size(), 1u);
}

}  // namespace
}  // namespace cairn::effects
