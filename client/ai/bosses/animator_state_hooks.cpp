/*
 * Reacts to an animator entering, updating or leaving states: the hooks keep its flags in step
 * with what is playing, pick random variants and, for an animator marked as main, push game
 * events. A factory holds a copy of the settings and builds a new hook from it at each call.
 * RandomTimeStateSwitchBehaviour also starts a per-frame routine that goes on between the
 * animator's calls and is stopped through a flag both sides share. The catalogue at the end offers
 * hooks by name.
 */
#include "client/ai/bosses/animator_state_hooks.h"

#include <cmath>
#include <memory>
#include <utility>

#include "client/character/animation/animator_hashes.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "engine/math/engine_random.h"
#include "engine/scene/world.h"
#include "logic/items/equipment_module.h"

namespace cairn {
namespace {

// A controller without the parameter counts as not main, so the same hooks can sit on enemies'
// animators without pushing the events below.
bool IsMain(const engine::Animator& animator) {
  return animator.HasParameter(AnimatorHashes::IsMain) && animator.GetBool(AnimatorHashes::IsMain);
}

// Without a game core, or before it has its events, the event is dropped silently and the hook's
// animator work still stands.
template <typename T>
void Push(engine::Animator& animator, const T& event) {
  GameCore* core = GameCore::Instance(animator.GetWorld());
  if (core != nullptr && core->HasGameEvents()) core->GameEvents().PushEvent(event);
}

// The bound itself is outside: a value equal to delta counts as movement.
bool NearZero(float value, float delta) { return std::fabs(value) < delta; }

template <typename Hook, typename Settings>
engine::StateHookFactory MakeFactory(std::string name, Settings settings) {
  // The factory owns the settings and each hook copies them, so hooks made by one factory do not
  // affect each other's. The explicit base pointer fixes the lambda's return type.
  return {std::move(name), [settings = std::move(settings)] { return std::unique_ptr<engine::StateHook>(std::make_unique<Hook>(settings)); }};
}

const std::int32_t kInMagicCast = engine::Animator::StringToHash("InMagicCast");

}  // namespace

// ---- RandomAnimBehaviour ----

RandomAnimBehaviour::RandomAnimBehaviour() : RandomAnimBehaviour(Settings()) {}

// The hash is taken from settings_, because the parameter has been moved from by then. Members are
// initialised in the order they are declared, so settings_ must stay declared ahead of hash_.
RandomAnimBehaviour::RandomAnimBehaviour(Settings settings)
    : settings_(std::move(settings)), hash_(engine::Animator::StringToHash(settings_.ParametrName)) {}

engine::StateHookFactory RandomAnimBehaviour::Factory(std::string name, Settings settings) {
  return MakeFactory<RandomAnimBehaviour>(std::move(name), std::move(settings));
}

void RandomAnimBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  int value = 0;
  if (!settings_.StateIDArray.empty()) {
    const int count = static_cast<int>(settings_.StateIDArray.size());
    // The upper bound is excluded, so the draw is a valid index: with ids 3, 5 and 9 it is 0, 1 or
    // 2, and a draw of 1 writes 5. An empty list writes 0.
    value = settings_.StateIDArray[static_cast<std::size_t>(animator.GetWorld().Random().Range(0, count))];
  }
  animator.SetInteger(hash_, value);
}

// ---- AttackStateBehaviour ----

const std::int32_t AttackStateBehaviour::InAttackStateHash = engine::Animator::StringToHash("InAttackState");

// Runs for each state entered, while the flag is cleared only on leaving the whole machine, so it
// stays up between the swings of a chain. Two swings in one pass push AttackStart and
// ChangeWeaponAnim twice but AttackEnd once.
void AttackStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(InAttackStateHash, true);
  if (IsMain(animator)) Push(animator, AttackStart{animator.GetFloat(AnimatorHashes::AttackSpeed)});
}

void AttackStateBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (IsMain(animator)) Push(animator, ChangeWeaponAnim{});
}

void AttackStateBehaviour::OnStateMachineExit(engine::Animator& animator, std::int32_t) {
  animator.SetBool(InAttackStateHash, false);
  // The requests are dropped along with the state flag, so an attack that has finished does not
  // leave its own request standing.
  animator.SetBool(AnimatorHashes::isAttack, false);
  animator.SetBool(AnimatorHashes::isSpecialAttack, false);
  if (IsMain(animator)) Push(animator, AttackEnd{});
}

// ---- BotAttackStateBehaviour ----

const std::int32_t BotAttackStateBehaviour::AttackInProcess = engine::Animator::StringToHash("AttackInProcces");

// SimpleAttacker::AttackProceed reads this flag by its name, so the unusual spelling must stay the
// same in the controllers, here and there. Unlike the hook above, this one pushes no events.
void BotAttackStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(AttackInProcess, true);
}

void BotAttackStateBehaviour::OnStateMachineExit(engine::Animator& animator, std::int32_t) {
  animator.SetBool(AttackInProcess, false);
  animator.SetBool(AnimatorHashes::isAttack, false);
}

// ---- UsingStateBehaviour ----

const std::int32_t UsingStateBehaviour::InUseState = engine::Animator::StringToHash("InUseState");

void UsingStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(InUseState, true);
}

void UsingStateBehaviour::OnStateMachineExit(engine::Animator& animator, std::int32_t) {
  animator.SetBool(InUseState, false);
  animator.SetBool(AnimatorHashes::IsUse, false);
  // Both flags are down before the event goes out, so a listener that looks at the animator finds
  // the use already over.
  if (IsMain(animator)) Push(animator, EquipmentModule::EndUsing{});
}

// ---- IdleStateBehaviour ----

void IdleStateBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // Stun counts as activity even with both movement floats at rest, so the waiting time starts
  // again from zero after it.
  const bool still = !animator.GetBool(AnimatorHashes::InStun) &&
                     NearZero(animator.GetFloat(AnimatorHashes::Hor), AnimFloatCompasionDelta) &&
                     NearZero(animator.GetFloat(AnimatorHashes::Vert), AnimFloatCompasionDelta);
  if (!still) {
    time_ = 0.0f;
    return;
  }
  time_ += animator.GetWorld().Time().DeltaTime();
  if (time_ > ChangeIdleTimer) {
    animator.CrossFade("Idle", 0.15f);
    // Counting starts over after the fade, so an animator that stays still is sent to "Idle" again
    // after each further wait.
    time_ = 0.0f;
  }
}

// ---- motorcycle ----

void OnMotorcycleMovementBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                                  int layerIndex) {
  // Play is called on every update with the parameter as its start point, so the parameter and not
  // the passing of time sets the pose: 0.25 shows the clip a quarter of the way in.
  animator.Play(state.ShortNameHash, layerIndex, animator.GetFloat(AnimatorHashes::MotoMoveSpeed));
}

void OnMotorcycleRotationBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                                  int layerIndex) {
  animator.Play(state.ShortNameHash, layerIndex, animator.GetFloat(AnimatorHashes::MotoRotateSpeed));
}

engine::StateHookFactory OnMotorcycleStateBehaviour::Factory(std::string name, bool motorcycleOnEnterStateValueSetted) {
  return MakeFactory<OnMotorcycleStateBehaviour>(std::move(name), motorcycleOnEnterStateValueSetted);
}

// The value is fixed when the hook is built, so one class serves both a state that raises the flag
// and one that clears it.
void OnMotorcycleStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(AnimatorHashes::OnMotorcycle, value_);
}

// ---- RandomAnimationStateBehaviour ----

RandomAnimationStateBehaviour::RandomAnimationStateBehaviour() : RandomAnimationStateBehaviour(Settings()) {}
RandomAnimationStateBehaviour::RandomAnimationStateBehaviour(Settings settings) : settings_(std::move(settings)) {}

engine::StateHookFactory RandomAnimationStateBehaviour::Factory(std::string name, Settings settings) {
  return MakeFactory<RandomAnimationStateBehaviour>(std::move(name), std::move(settings));
}

void RandomAnimationStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // An AnimationsCount of 4 gives 0, 1, 2 or 3, written as a float because the parameter is one.
  const int value = animator.GetWorld().Random().Range(0, settings_.AnimationsCount);
  animator.SetFloat(settings_.ParamName, static_cast<float>(value));
}

// ---- RandomTimeStateSwitchBehaviour ----

struct RandomTimeStateSwitchBehaviour::Shared {
  // Owned jointly by the hook and its routine, so the routine can still read the flag after the
  // hook is gone. InCheck going false is the signal to stop.
  bool InCheck = false;
  int CurrentInterval = 0;
};

namespace {

int DrawInterval(engine::World& world, const RandomTimeStateSwitchBehaviour::Settings& s) {
  // Milliseconds, with the fraction cut off: a draw of 1500.9 becomes 1500, a wait of 1.5 s.
  return static_cast<int>(world.Random().Range(s.IntervalTimeRange.x, s.IntervalTimeRange.y));
}

void DrawParameter(engine::Animator& animator, const RandomTimeStateSwitchBehaviour::Settings& s) {
  animator.SetFloat(s.ParamName, static_cast<float>(animator.GetWorld().Random().Range(0, s.AnimationsCount)));
}

// The routine: a per-frame system of the world, after the updates, that holds the animator by
// handle only; a destroyed or inactive animator ends it at its next wake.
void StartSwitchRoutine(engine::World& world, engine::Ref<engine::Animator> animator,
                        std::shared_ptr<RandomTimeStateSwitchBehaviour::Shared> shared,
                        RandomTimeStateSwitchBehaviour::Settings settings) {
  // The first variant is drawn at once, whatever SwitchProbability says; the probability applies
  // from the first wake on.
  if (engine::Animator* a = animator.Get()) DrawParameter(*a, settings);
  shared->CurrentInterval = DrawInterval(world, settings);
  struct Run {
    double Until = 0.0;
    engine::Signal<>::Connection Connection{};
  };
  // Shared because the system must know its own connection to remove itself, and that is known
  // only once AddSystem has returned.
  auto run = std::make_shared<Run>();
  run->Until = world.Time().TimeAsDouble() + shared->CurrentInterval / 1000.0;
  engine::World* w = &world;
  run->Connection = world.AddSystem(engine::SystemPhase::Navigation, [w, run, animator, shared, settings] {
    // The flag is looked at on every run, ahead of the waiting time, so the routine need not sit
    // out its interval before it stops.
    if (!shared->InCheck) {
      w->RemoveSystem(engine::SystemPhase::Navigation, run->Connection);
      return;
    }
    if (w->Time().TimeAsDouble() < run->Until) return;
    engine::Animator* a = animator.Get();
    const float draw = w->Random().Value();
    // The second test makes a probability of 1 certain even if the draw is exactly 1. With 0.3, a
    // draw of 0.2 picks a new variant and 0.7 keeps the present one.
    if (a != nullptr && (draw < settings.SwitchProbability || settings.SwitchProbability >= 1.0f)) {
      DrawParameter(*a, settings);
    }
    shared->CurrentInterval = DrawInterval(*w, settings);
    // Lowering the flag here, besides ending the routine, lets a later entry into the state
    // machine start a new one.
    if (a == nullptr || !a->IsActiveAndEnabled()) shared->InCheck = false;
    // Counted from now and not from the previous end, so a long frame does not cause several
    // switches in a row.
    run->Until = w->Time().TimeAsDouble() + shared->CurrentInterval / 1000.0;
    if (!shared->InCheck) w->RemoveSystem(engine::SystemPhase::Navigation, run->Connection);
  });
}

}  // namespace

RandomTimeStateSwitchBehaviour::RandomTimeStateSwitchBehaviour() : RandomTimeStateSwitchBehaviour(Settings()) {}

RandomTimeStateSwitchBehaviour::RandomTimeStateSwitchBehaviour(Settings settings)
    : settings_(std::move(settings)), shared_(std::make_shared<Shared>()) {}

RandomTimeStateSwitchBehaviour::~RandomTimeStateSwitchBehaviour() {
  // A rebind or a destroyed animator drops the hook; its routine ends at its next wake.
  shared_->InCheck = false;
}

engine::StateHookFactory RandomTimeStateSwitchBehaviour::Factory(std::string name, Settings settings) {
  return MakeFactory<RandomTimeStateSwitchBehaviour>(std::move(name), std::move(settings));
}

void RandomTimeStateSwitchBehaviour::OnStateMachineEnter(engine::Animator& animator, std::int32_t) {
  // While the flag is up, another entry into the machine starts nothing, and the running routine
  // keeps its timing.
  if (shared_->InCheck) return;
  shared_->InCheck = true;
  StartSwitchRoutine(animator.GetWorld(), engine::Ref<engine::Animator>(animator), shared_, settings_);
}

void RandomTimeStateSwitchBehaviour::OnStateMachineExit(engine::Animator&, std::int32_t) { shared_->InCheck = false; }

void RandomTimeStateSwitchBehaviour::UpdateInterval(engine::World& world) {
  // Changes only the stored number: a wait in progress keeps the end it was given, and the next
  // wake draws its own interval.
  shared_->CurrentInterval = DrawInterval(world, settings_);
}

bool RandomTimeStateSwitchBehaviour::InCheck() const { return shared_->InCheck; }
int RandomTimeStateSwitchBehaviour::CurrentInterval() const { return shared_->CurrentInterval; }

// ---- DoCastAnimatorHook ----

DoCastAnimatorHook::DoCastAnimatorHook() : OnStartCast([] {}) {}

void DoCastAnimatorHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  // Raised before the callback runs, so the callback already sees the animator as casting. The
  // check below allows for a callback that has been set to empty.
  animator.SetBool(kInMagicCast, true);
  if (OnStartCast) OnStartCast();
}

void DoCastAnimatorHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  animator.SetBool(kInMagicCast, false);
}

// ---- ExitIdleBehaviour ----

void ExitIdleBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  const bool moved = !NearZero(animator.GetFloat(AnimatorHashes::Hor), AnimFloatCompasionDelta) ||
                     !NearZero(animator.GetFloat(AnimatorHashes::Vert), AnimFloatCompasionDelta);
  if (moved || animator.GetBool(AnimatorHashes::isAttack) || animator.GetBool(AnimatorHashes::InStun)) {
    // A fade of zero length leaves the idle state without blending, so moving, attacking or being
    // stunned shows at once.
    animator.CrossFade("SafeMoveTree", 0.0f);
  }
}

const engine::StateHookCatalog& AnimatorHookCatalog() {
  // Built on the first call and kept until the program ends, so the returned reference may be
  // held. These hooks take their default settings; OnMotorcycleStateBehaviour,
  // RandomAnimationStateBehaviour and RandomTimeStateSwitchBehaviour are not among them and have a
  // Factory that takes a name and settings.
  static const engine::StateHookCatalog catalog = {
      engine::MakeHookFactory<RandomAnimBehaviour>("RandomAnimBehaviour"),
      engine::MakeHookFactory<AttackStateBehaviour>("AttackStateBehaviour"),
      engine::MakeHookFactory<BotAttackStateBehaviour>("BotAttackStateBehaviour"),
      engine::MakeHookFactory<UsingStateBehaviour>("UsingStateBehaviour"),
      engine::MakeHookFactory<IdleStateBehaviour>("IdleStateBehaviour"),
      engine::MakeHookFactory<OnMotorcycleMovementBehaviour>("OnMotorcycleMovementBehaviour"),
      engine::MakeHookFactory<OnMotorcycleRotationBehaviour>("OnMotorcycleRotationBehaviour"),
      engine::MakeHookFactory<DoCastAnimatorHook>("DoCastAnimatorHook"),
      engine::MakeHookFactory<ExitIdleBehaviour>("ExitIdleBehaviour"),
  };
  return catalog;
}

}  // namespace cairn
