// The newer bosses' state controller over a scripted builder: its default state, the scan's
// first-true-wins order, the bookkeeping of entries and casts on the boss's clock, forced
// changes (also to the current state and to an unlisted one), and a final state that refuses.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/ai/bosses/new_ai.h"
#include "client/ai/bosses/state_machine_controller.h"

namespace cairn::new_ai {
namespace {

using T = AIStateType;

// Only the controller is real: the boss answers nothing the controller does not ask.
class ScriptedBoss final : public IBot {
 public:
  Connection AddAnimationSendAnimEvent(std::function<void()>) override { return 0; }
  void RemoveAnimationSendAnimEvent(Connection) override {}
  bool IsInAttackState() const override { return false; }
  bool PlayerDiscovered() const override { return false; }
  void SetPlayerDiscovered(bool) override {}
  bool IsDeadOnStart() const override { return false; }
  BotController& Controller() const override { throw std::logic_error("no body"); }
  engine::CapsuleCollider* Capsule() const override { return nullptr; }
  engine::NavMeshAgent* NavAgent() const override { return nullptr; }
  engine::Animator* Anim() const override { return nullptr; }
  IObjectSoundController* SoundController() const override { return nullptr; }
  ITemporaryEffectHandler* EffectHandler() const override { return nullptr; }
  // Controller_ is null until Build has constructed the controller, so nothing may ask the boss
  // for it while the constructor is still entering the default state.
  IAIStatesController& StatesController() override { return *Controller_; }
  engine::Vector3 GetDirectionFromPlayer() const override { return {}; }
  engine::Vector3 PlayerChestPosition() const override { return {}; }
  void ResetMoveSpeed() override {}
  void SetSpeedWithMultiplier(float) override {}
  void RotateByPath() override {}
  void RotateTo(engine::Vector3) override {}
  CastIndicator& CastIndicatorRed() override { throw std::logic_error("no indicator"); }
  engine::Vector2 GetAnimationMoveInput() const override { return {}; }
  bool IsAttackLayerStopped() const override { return false; }
  void SetAttack(bool) override {}

  IAIStatesController* Controller_ = nullptr;
  std::vector<std::string> Log;
};

class RecordingState : public BossState {
 public:
  RecordingState(T type, ScriptedBoss& boss) : type_(type), boss_(boss) {}
  T StateID() const override { return type_; }
  void Enter() override { boss_.Log.push_back("enter " + AIStateTypeName(type_)); }
  void Exit() override { boss_.Log.push_back("exit " + AIStateTypeName(type_)); }

 private:
  T type_;
  ScriptedBoss& boss_;
};

// Refusing in ProceedTransition makes the machine keep this state, while the controller above it
// still counts and names the type it was asked for.
class FinalState final : public RecordingState {
 public:
  using RecordingState::RecordingState;
  bool ProceedTransition(BossState*) override { return false; }
};

// The template argument fixes its type, and it overrides neither Enter nor Exit, so a visit to
// GroundAttack leaves no line in the boss's log.
class CastingState final : public AICastableState<AIStateConfig, T::GroundAttack> {
 public:
  CastingState() : AICastableState(AIStateConfig{}) {}
  void Fire() { Cast(); }
};

class ScriptedCondition final : public IAIStateCondition {
 public:
  bool Check(IBot&) override { return Holds; }
  bool Holds = false;
};

// A state for every type but those left out, a condition for those given one; Dead is final.
class ScriptedBuilder final : public IStatesBuilder {
 public:
  explicit ScriptedBuilder(ScriptedBoss& boss) : boss_(boss) {}
  // A null result is how the builder says that a type has no state object; the controller throws
  // if that type is the one it must start in.
  std::shared_ptr<BossState> CreateState(T type) override {
    for (T none : WithoutState) {
      if (none == type) return nullptr;
    }
    // The assignment inside the return keeps a second owner, so the test can call Fire on the very
    // object the controller runs.
    if (type == T::GroundAttack) return Casting = std::make_shared<CastingState>();
    if (type == T::Dead) return std::make_shared<FinalState>(type, boss_);
    return std::make_shared<RecordingState>(type, boss_);
  }
  std::shared_ptr<IAIStateCondition> CreateCondition(T type) override {
    const auto found = Conditions.find(type);
    return found != Conditions.end() ? found->second : nullptr;
  }
  // Makes the condition on first use, not yet holding. Tests create it before Build, so the
  // controller and the test share one object and a later change of Holds shows in the next scan.
  ScriptedCondition& Condition(T type) {
    auto& slot = Conditions[type];
    if (!slot) slot = std::make_shared<ScriptedCondition>();
    return *slot;
  }

  std::vector<T> WithoutState;
  std::map<T, std::shared_ptr<ScriptedCondition>> Conditions;
  std::shared_ptr<CastingState> Casting;

 private:
  ScriptedBoss& boss_;
};

// The order of the members matters: Builder refers to Boss and Controller is built from both, so
// both must outlive it. Build also stores addresses from this object in the boss and in the
// listener, so it must not be moved or copied afterwards.
struct Controlled {
  ScriptedBoss Boss;
  ScriptedBuilder Builder{Boss};
  std::optional<StateMachineController> Controller;
  std::vector<std::pair<T, T>> Changes;

  // The constructor enters the default state before the listener is added, so that first entry
  // shows in Boss.Log and in the cast count but not in Changes.
  void Build(std::vector<T> states) {
    Controller.emplace(Boss, std::move(states), Builder);
    Boss.Controller_ = &*Controller;
    Controller->StateChanged.Add([this](T from, T to) { Changes.emplace_back(from, to); });
  }
  int Count(T type) const { return Controller->GetStateCastCount(type); }
};

TEST(AIStateTypeTest, TheNamesAreTheBotStatesWithoutGas) {
  for (int v = 0; v <= 27; ++v) {
    const auto type = static_cast<T>(v);
    EXPECT_EQ(ParseAIStateType(AIStateTypeName(type)), type) << v;
  }
  EXPECT_EQ(AIStateTypeName(T::GroundAttack), "GroundAttack");
  EXPECT_EQ(ParseAIStateType("Gas"), std::nullopt);
  EXPECT_EQ(ParseAIStateType("meleeattack"), std::nullopt);
  // 28 lies just past the range tested above and has no name, so its number is printed instead.
  EXPECT_EQ(AIStateTypeName(static_cast<T>(28)), "28");
  AIStateConfig config;
  EXPECT_EQ(config.MoveSpeedCoefficient, 2.0f);
  // 35 mod 32 is 3, so the mask is 1 << 3 = 8. Shifting a 32-bit int by 35 itself would be
  // undefined.
  config.AreaMask = 35;
  EXPECT_EQ(config.NavAreaMask(), 1 << 3) << "the index is taken mod 32";
}

TEST(StateMachineControllerTest, TheDefaultStateIsIdleWhenListedElseTheLastOne) {
  const std::vector<std::pair<std::vector<T>, std::string>> cases = {
      {{T::MeleeAttack, T::Patrol}, "enter Patrol"},
      {{T::Patrol, T::Idle, T::MeleeAttack}, "enter Idle"},
  };
  for (const auto& [states, entered] : cases) {
    Controlled c;
    c.Build(states);
    EXPECT_EQ(c.Boss.Log, std::vector<std::string>{entered}) << entered;
    EXPECT_EQ(c.Controller->CurrentState()->StateID(), c.Controller->DefaultStateType());
    EXPECT_EQ(c.Count(c.Controller->DefaultStateType()), 1);
  }
  Controlled empty;
  empty.Build({});
  EXPECT_EQ(empty.Controller->DefaultStateType(), T::Idle);
  EXPECT_EQ(empty.Controller->CurrentState(), nullptr) << "nothing listed, nothing entered";
}

TEST(StateMachineControllerTest, TheFirstListedTrueConditionWinsAndStatesWithoutOneAreNeverPicked) {
  Controlled c;
  c.Builder.WithoutState = {T::Patrol};
  c.Builder.Condition(T::Patrol).Holds = true;  // a condition, but no state to enter
  c.Builder.Condition(T::CastRage);
  c.Builder.Condition(T::MeleeAttack);
  c.Builder.Condition(T::Idle);
  // This order is the scan's priority. Stun and Dead have no condition and are passed over; Idle
  // is the start state although Dead is last.
  c.Build({T::Stun, T::CastRage, T::MeleeAttack, T::Idle, T::Dead});
  EXPECT_FALSE(c.Controller->MoveToNextState()) << "no condition holds";
  EXPECT_EQ(c.Controller->CurrentStateType(), T::Idle);

  // Both hold now, at indexes 2 and 3 of the list; that Idle is the current state gives it no
  // preference.
  c.Builder.Condition(T::MeleeAttack).Holds = true;
  c.Builder.Condition(T::Idle).Holds = true;
  EXPECT_TRUE(c.Controller->MoveToNextState());
  EXPECT_EQ(c.Controller->CurrentStateType(), T::MeleeAttack) << "the earlier of the two";
  // MeleeAttack still holds, but CastRage at index 1 is reached first: the scan starts from the
  // front of the list, not from the current state.
  c.Builder.Condition(T::CastRage).Holds = true;
  EXPECT_TRUE(c.Controller->MoveToNextState());
  EXPECT_EQ(c.Controller->CurrentStateType(), T::CastRage);
  EXPECT_EQ(c.Boss.Log, (std::vector<std::string>{"enter Idle", "exit Idle", "enter MeleeAttack", "exit MeleeAttack",
                                                  "enter CastRage"}));
  EXPECT_EQ(c.Changes, (std::vector<std::pair<T, T>>{{T::Idle, T::MeleeAttack}, {T::MeleeAttack, T::CastRage}}));
}

TEST(StateMachineControllerTest, EntriesAreCountedAndStampedAlsoWhenTheMachineStaysWhereItIs) {
  Controlled c;
  c.Build({T::GroundAttack, T::MeleeAttack, T::Idle, T::Dead});
  // The argument is the absolute time, not a step: the forced Idle is stamped at 2.0, and at 3.5
  // its age is 3.5 - 2.0 = 1.5.
  c.Controller->UpdateState(2.0f);
  c.Controller->ForceChangeState(T::Idle);
  EXPECT_EQ(c.Count(T::Idle), 2) << "forcing the current state still counts";
  EXPECT_EQ(c.Changes, (std::vector<std::pair<T, T>>{{T::Idle, T::Idle}}));
  EXPECT_EQ(c.Boss.Log, std::vector<std::string>{"enter Idle"}) << "but enters nothing";
  c.Controller->UpdateState(3.5f);
  EXPECT_FLOAT_EQ(c.Controller->GetTimeFromLastCast(T::Idle), 1.5f);

  // A completed cast restamps its state; the entry counted once.
  c.Controller->ForceChangeState(T::GroundAttack);
  // GroundAttack was entered at 3.5, so at 6.0 its age is 2.5; Fire then moves the stamp to 6.0
  // without adding to the count.
  c.Controller->UpdateState(6.0f);
  EXPECT_FLOAT_EQ(c.Controller->GetTimeFromLastCast(T::GroundAttack), 2.5f);
  c.Builder.Casting->Fire();
  EXPECT_FLOAT_EQ(c.Controller->GetTimeFromLastCast(T::GroundAttack), 0.0f);
  EXPECT_EQ(c.Count(T::GroundAttack), 1);

  // An unlisted type: nothing to count, time or force.
  c.Changes.clear();
  EXPECT_EQ(c.Count(T::Stun), 0);
  EXPECT_EQ(c.Controller->GetTimeFromLastCast(T::Stun), 0.0f);
  c.Controller->ForceChangeState(T::Stun);
  EXPECT_EQ(c.Controller->CurrentStateType(), T::GroundAttack);
  EXPECT_TRUE(c.Changes.empty());

  // Dead refuses to be left, yet the entry is counted and announced.
  c.Controller->ForceChangeState(T::Dead);
  // The machine and the controller part here: CurrentState gives the object still running,
  // CurrentStateType the type last asked for. Once Dead has refused, the two no longer agree.
  c.Controller->ForceChangeState(T::MeleeAttack);
  EXPECT_EQ(c.Controller->CurrentState()->StateID(), T::Dead);
  EXPECT_EQ(c.Controller->CurrentStateType(), T::MeleeAttack);
  EXPECT_EQ(c.Count(T::MeleeAttack), 1);
  EXPECT_EQ(c.Changes, (std::vector<std::pair<T, T>>{{T::GroundAttack, T::Dead}, {T::Dead, T::MeleeAttack}}));
}

TEST(StateMachineControllerTest, AStartStateWithoutAStateObjectOrAStateListedTwiceCannotRun) {
  Controlled noState;
  noState.Builder.WithoutState = {T::Patrol};
  // Without Idle the start falls to the last entry, Patrol, which has no object. The exception
  // leaves the optional empty and Boss.Controller_ null, so the controller may not be used after
  // it.
  EXPECT_THROW(noState.Build({T::MeleeAttack, T::Patrol}), std::runtime_error);
  Controlled twice;
  // Counts and stamps are looked up by type, so a type may be listed once at most.
  EXPECT_THROW(twice.Build({T::Idle, T::MeleeAttack, T::Idle}), std::invalid_argument);
}

}  // namespace
}  // namespace cairn::new_ai
