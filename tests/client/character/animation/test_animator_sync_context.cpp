// The sync context: fan-out to every bound animator, reads from the main one, membership rules
// (twice, and inside a fan-out, refused) and the seed from the local wall clock.

#include "client/character/animation/animator_sync_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time_zone.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn {
namespace {

constexpr const char* kController = R"({"name": "Sync",
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Flag", "type": "bool"},
                 {"name": "Count", "type": "int"}, {"name": "Go", "type": "trigger"}],
  "clips": [{"name": "A", "length": 1}, {"name": "B", "length": 1}],
  "layers": [{"name": "Base", "machine": {"defaultState": "A", "states": [
    {"name": "A", "clip": "A", "loop": true}, {"name": "B", "clip": "B", "loop": true}]}}]})";

class FakeSwitcher final : public engine::Behaviour, public IAnimationSwitcher {
 public:
  engine::Animator* GetAnimator() override { return GetComponent<engine::Animator>(); }
  void UpdateAnimationsByPreset(std::int32_t seed) override {
    Calls.push_back("update " + std::to_string(seed));
    if (OnUpdate) OnUpdate();
  }
  void ChangeIdleAnimations(std::int32_t) override { Calls.push_back("idle"); }
  void ChangeWeaponHandler(std::int32_t) override { Calls.push_back("attack"); }
  std::vector<std::string> Calls;
  std::function<void()> OnUpdate;
};

class AnimatorSyncContextTest : public engine::test::EngineTest {
 protected:
  AnimatorSyncContextTest() : controller(engine::ReadAnimatorController(kController, {})) {
    engine::GameObject& root = world.CreateObject("Rig");
    main = &Model(root);
    context = &root.AddComponent<MotorcycleAnimatorSyncContext>();
    engine::GameObject& hairObject = world.CreateObject("Hair");
    hairObject.GetTransform().SetParent(&root.GetTransform());
    hair = &Model(hairObject);
  }
  FakeSwitcher& Model(engine::GameObject& o) {
    o.AddComponent<engine::Animator>().SetController(controller);
    return o.AddComponent<FakeSwitcher>();
  }
  engine::ControllerPtr controller;
  FakeSwitcher* main = nullptr;
  FakeSwitcher* hair = nullptr;
  AnimatorSyncContext* context = nullptr;
};

TEST_F(AnimatorSyncContextTest, WritesReachEveryBoundAnimatorAndReadsComeFromTheMainOne) {
  // Alone, the main animator is written and read back.
  context->ExecuteSetBool(engine::Animator::StringToHash("Flag"), true);
  EXPECT_TRUE(context->ExecuteForMainGetBool(engine::Animator::StringToHash("Flag")));
  EXPECT_FALSE(hair->GetAnimator()->GetBool("Flag"));

  context->Bind(*hair);
  context->ExecuteSetFloat(engine::Animator::StringToHash("Speed"), 0.5f);
  context->ExecuteSetInteger(engine::Animator::StringToHash("Count"), 3);
  context->ExecuteSetFloat(engine::Animator::StringToHash("Speed"), 1.0f, 0.0f, 0.1f);
  for (FakeSwitcher* s : {main, hair}) {
    EXPECT_EQ(s->GetAnimator()->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(s->GetAnimator()->GetInteger("Count"), 3);
  }
  context->PlayAnimation(engine::Animator::StringToHash("B"));
  StepFrames(1);
  EXPECT_TRUE(hair->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_TRUE(main->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("B"));

  // The main-only write leaves the dependent animators alone.
  context->ExecuteForMainSetBool(engine::Animator::StringToHash("Flag"), false);
  EXPECT_FALSE(main->GetAnimator()->GetBool("Flag"));
  EXPECT_FALSE(hair->GetAnimator()->GetBool("Flag"));
  context->ExecuteSetBool(engine::Animator::StringToHash("Flag"), true);
  EXPECT_TRUE(hair->GetAnimator()->GetBool("Flag"));
  EXPECT_EQ(context->ExecuteForMainGetLayerIndex("Base"), 0);
  EXPECT_EQ(context->GetMainAnimator(), main->GetAnimator());

  int calls = 0;
  context->Execute([&](IAnimationSwitcher&) { ++calls; });
  EXPECT_EQ(calls, 2);
  context->Unbind(*hair);
  context->ExecuteSetInteger(engine::Animator::StringToHash("Count"), 9);
  EXPECT_EQ(hair->GetAnimator()->GetInteger("Count"), 3);
}

TEST_F(AnimatorSyncContextTest, MembershipRules) {
  std::vector<std::size_t> seenInSet;
  context->AddOnBind([&](engine::Animator* animator, IAnimationSwitcher& s) {
    EXPECT_EQ(animator, s.GetAnimator());
    // The listener already finds the new switcher in the set.
    seenInSet.push_back(context->BoundCount());
    EXPECT_TRUE(context->IsBound(s));
  });
  EXPECT_EQ(context->BoundCount(), 1u);  // the main switcher, with no OnBind for it
  EXPECT_TRUE(seenInSet.empty());
  context->Unbind(*hair);  // never bound: nothing
  EXPECT_EQ(context->BoundCount(), 1u);
  context->Bind(*hair);
  EXPECT_EQ(seenInSet, std::vector<std::size_t>{2});
  EXPECT_THROW(context->Bind(*hair), std::logic_error);
  EXPECT_EQ(seenInSet.size(), 1u);
  EXPECT_EQ(context->BoundCount(), 2u);

  // Binding or unbinding while a fan-out walks the set is refused; the set stays as it was.
  engine::GameObject& beardObject = world.CreateObject("Beard");
  FakeSwitcher& beard = Model(beardObject);
  hair->OnUpdate = [&] { context->Bind(beard); };
  EXPECT_THROW(context->Execute([](IAnimationSwitcher& s) { s.UpdateAnimationsByPreset(1); }), std::logic_error);
  EXPECT_FALSE(context->IsBound(beard));
  hair->OnUpdate = [&] { context->Unbind(*hair); };
  EXPECT_THROW(context->Execute([](IAnimationSwitcher& s) { s.UpdateAnimationsByPreset(2); }), std::logic_error);
  EXPECT_TRUE(context->IsBound(*hair));
  hair->OnUpdate = nullptr;
  // After the refused walk the context works as before.
  context->Bind(beard);
  EXPECT_EQ(context->BoundCount(), 3u);

  // Writes go to the animator recorded at binding, reads to the main switcher's current one.
  world.Destroy(*beardObject.GetComponent<engine::Animator>());
  StepFrames(1);
  context->ExecuteSetInteger(engine::Animator::StringToHash("Count"), 4);
  EXPECT_EQ(main->GetAnimator()->GetInteger("Count"), 4);
}

TEST_F(AnimatorSyncContextTest, ASwitcherOfAnotherFamilyIsNotAdmitted) {
  engine::GameObject& o = world.CreateObject("Game");
  FakeSwitcher& s = Model(o);
  GameAnimatorSyncContext& game = o.AddComponent<GameAnimatorSyncContext>();
  EXPECT_FALSE(game.CanBind(&s));
  EXPECT_FALSE(game.CanBind(nullptr));
  EXPECT_TRUE(context->CanBind(&s));
}

TEST_F(AnimatorSyncContextTest, TheSeedIsTheLowWordOfLocalTicks) {
  // 2025-06-15 09:30 UTC is 11:30 in Central Europe in summer: the local ticks count.
  wallClock.SetLocalZone(engine::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  const engine::ZonedTime local = wallClock.LocalNow();
  const engine::LocalTime yearOne{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
  const auto ticks = static_cast<std::uint64_t>((local.Local - yearOne).count());
  EXPECT_EQ(context->GenerateSeed(), static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks)));
  // Within one tick two seeds are equal; a tick later they differ.
  EXPECT_EQ(context->GenerateSeed(), context->GenerateSeed());
  const std::int32_t before = context->GenerateSeed();
  wallClock.Advance(engine::WallTicks{1});
  EXPECT_EQ(context->GenerateSeed(), static_cast<std::int32_t>(static_cast<std::uint32_t>(before) + 1u));
}

}  // namespace
}  // namespace cairn
