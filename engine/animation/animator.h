#pragma once
// The animator: plays a controller (animator_controller.h) on its object, once per frame in the
// animation phase, then runs the inverse-kinematics callback of its object's behaviours in the
// phase after it. Every live animator of a world is evaluated in that phase with the frame's
// scaled time, in the order the animators were enabled, so animators given the same writes play
// the same states at the same times (the animators of one rig stay in lockstep).
//
// One evaluation of one layer, with dt = frame time x the animator's speed:
//   0. In the first evaluation after binding, each layer enters its default state, or the state
//      a Play or CrossFade asked for meanwhile (at once, at its time or offset), and goes to 4.
//   1. A Play or CrossFade asked for since the last evaluation (the last one per layer) takes
//      effect; a state entered by it does not move in this evaluation.
//   2. Otherwise the states playing move on by dt x state speed x speed multiplier / clip
//      length, raising the events of their clips that the move passes: an event at time e is
//      raised by the move that takes the clip time from before e to e or beyond, and by the
//      first move of a state (or of a loop) that starts right at e. A looping state's clip time
//      wraps, so each event comes once per loop; a state that does not loop stops at the end of
//      its clip (its normalised time goes on), so an event at the end comes when it gets there.
//      A state playing backward raises none. A running transition lasts its duration times the
//      length of the state it leaves, in seconds of dt, and when it ends that state exits.
//   3. With no transition running, the any-state transitions and then the current state's, in
//      their order, are tried; the first whose conditions hold (and whose exit time the state's
//      normalised time has reached; for a looping state with an exit time below 1, passed in
//      this move) is taken. The triggers it tests are reset. The state entered starts at the
//      transition's offset; with a duration of 0 the state left exits at once, else when the
//      transition ends.
//   4. The update hooks of every state playing.
// A state entered by 0, 1 or 3 moves from the next evaluation on.
//
// Clip events go to every component of the animator's object that declares the event's method
// (World::ClipMethods, clip_events.h). A hook or an event may play, cross-fade, write parameters
// or destroy the animator; a destroyed or disabled animator stops where it is. Disabling keeps
// where every layer stands, and enabling again goes on from there.
//
// The inverse-kinematics pass: for each layer with its IK pass on, OnAnimatorIK(layer) on every
// live behaviour of the object that implements AnimatorIkReceiver, in component order. The
// look-at and limb goals may be set only then (elsewhere they are refused with a warning); they
// are kept until set again. Bones come from the avatar, a map of humanoid bones to paths below
// the object, looked up when the animator binds (Rebind looks again).

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn::engine {

class World;
class Transform;

struct AnimatorStateInfo {
  std::int32_t ShortNameHash = 0;
  std::int32_t FullPathHash = 0;
  std::int32_t TagHash = 0;
  // Seconds one play of the state takes at its speed and multiplier (the clip's length when
  // they multiply to 0).
  float Length = 0.0f;
  // Plays of the state so far: 0.5 halfway through the first, 2.25 a quarter into the third.
  float NormalizedTime = 0.0f;
  float Speed = 1.0f;
  float SpeedMultiplier = 1.0f;
  bool Loop = false;

  // The short name ("Swing") or the full path ("Base.Attack.Swing").
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kAvatarIKGoalCount = 4;
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
inline constexpr int kAvatarIKHintCount = 4;

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftEye,
  RightEye,
  Jaw,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
};
inline constexpr int kHumanBoneCount = 25;

// A humanoid rig: each bone it has, as a path below the animator's object ("Hips/Spine/Chest").
struct Avatar {
  std::vector<std::pair<HumanBodyBones, std::string>> Bones;
};

// Behaviours that take part in their object's inverse-kinematics pass.
class AnimatorIkReceiver {
 public:
  virtual void OnAnimatorIK(int layerIndex) = 0;

 protected:
  AnimatorIkReceiver() = default;
  AnimatorIkReceiver(const AnimatorIkReceiver&) = default;
  AnimatorIkReceiver& operator=(const AnimatorIkReceiver&) = default;
  ~AnimatorIkReceiver() = default;
};

struct LookAtWeights {
  float Weight = 0.0f;
  float Body = 0.0f;
  float Head = 1.0f;
  float Eyes = 0.0f;
  float Clamp = 0.5f;
};

class Animator final : public Behaviour {
 public:
  // The name hash (AnimatorNameHash).
  static std::int32_t StringToHash(std::string_view name) { return AnimatorNameHash(name); }

  Animator() = default;
  // A copy plays the same controller with the same avatar and speed, from the start.
  Animator(const Animator& original);
  ~Animator() override;

  // ---- controller ----
  // Installs the controller (an override controller too) and binds it: parameters at their
  // defaults, every layer back at its default state, fresh hooks. Null leaves the animator
  // without one. A hook maker that throws makes this throw, the animator left as it was.
  void SetController(std::shared_ptr<const RuntimeAnimatorController> controller);
  void SetController(ControllerPtr controller);
  const std::shared_ptr<const RuntimeAnimatorController>& Controller() const { return runtime_; }
  // Binds again: parameters, states and hooks as at SetController, bones looked up anew.
  void Rebind();

  // ---- parameters ----
  // A name or hash no parameter has, or one of another type, is ignored with a warning (reads
  // give 0 or false).
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(std::int32_t hash, float value);
  // Moves the float toward value as an exponential approach with time constant dampTime:
  // value - (value - current) x exp(-deltaTime / dampTime), so one step of 2 dt lands where
  // two steps of dt do, whatever the frame times. A damping time of 0 or less sets it at once.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(std::int32_t hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(std::int32_t hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(std::int32_t hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(std::int32_t hash) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(std::int32_t hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(std::int32_t hash) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(std::int32_t hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(std::int32_t hash);
  bool HasParameter(std::int32_t hash) const;
  // The controller's parameters (none without one).
  const std::vector<AnimatorController::Parameter>& Parameters() const;

  // ---- states ----
  // Moves the layer to the state (short name, full path or either's hash) at the next
  // evaluation, at normalizedTime (from the start when it is left out; a state already playing
  // then keeps its time). Layer -1: the first layer holding such a state. A state no layer has
  // is refused with a warning.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime) {
    Play(StringToHash(state), layer, normalizedTime);
  }
  void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
  // Starts a transition to the state at the next evaluation, lasting normalizedDuration lengths
  // of the state left, the state entered starting at normalizedTimeOffset (0 when left out).
  // A duration of 0 switches at once; a cross-fade to the state already playing (with no
  // transition running) starts it again at the offset, at once.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = kKeepTime) {
    CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTimeOffset);
  }
  void CrossFade(std::int32_t stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = kKeepTime);

  int LayerCount() const;
  // -1 when no layer has that name.
  int GetLayerIndex(std::string_view layerName) const;
  std::string GetLayerName(int layer) const;
  // The state the layer plays (the one being left while a transition runs). Throws
  // std::out_of_range for a layer the controller has not.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state a running transition goes to; empty info (hashes 0) when none runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // A factor on the time every state plays by.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // ---- avatar and inverse kinematics ----
  void SetAvatar(std::shared_ptr<const Avatar> avatar);
  bool IsHuman() const { return avatar_ != nullptr; }
  // The bone's transform, or null when the avatar has no such bone or it was not found.
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  // The point the body stands on, in world space: halfway between the feet when the avatar has
  // both, else the object's position.
  Vector3 PivotPosition() const;

  void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f, float clamp = 0.5f);
  void SetLookAtPosition(Vector3 position);
  const LookAtWeights& GetLookAtWeights() const { return lookAt_; }
  Vector3 GetLookAtPosition() const { return lookAtPosition_; }
  void SetIKPosition(AvatarIKGoal goal, Vector3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return goals_[Index(goal)].Position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].PositionWeight; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return goals_[Index(goal)].Rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[Index(goal)].RotationWeight; }
  Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hints_[Index(hint)].Position; }
  float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[Index(hint)].Weight; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct ParameterValue {
    float Float = 0.0f;
    int Int = 0;
    bool Bool = false;  // bools and triggers
  };
  // One state playing on a layer.
  struct Playing {
    int State = -1;
    float Time = 0.0f;  // normalised
    bool Moved = false;  // since it was entered or its time was set
  };
  struct Request {
    bool CrossFade = false;
    int State = 0;
    float Time = 0.0f;
    float Duration = 0.0f;
  };
  struct LayerRun {
    bool Entered = false;  // the default state has been entered
    Playing Current;
    std::optional<Playing> Next;
    float TransitionDuration = 0.0f;  // normalised, in lengths of the current state
    float TransitionTime = 0.0f;
    std::optional<Request> Pending;
    // Hook objects of this animator: per state, then per machine, of the layer.
    std::vector<std::vector<std::unique_ptr<StateHook>>> StateHooks;
    std::vector<std::vector<std::unique_ptr<StateHook>>> MachineHooks;
  };
  struct Goal {
    Vector3 Position;
    Quaternion Rotation;
    float PositionWeight = 0.0f;
    float RotationWeight = 0.0f;
  };
  struct Hint {
    Vector3 Position;
    float Weight = 0.0f;
  };

  template <typename E>
  static std::size_t Index(E e) {
    return static_cast<std::size_t>(e);
  }

  const AnimatorController* Built() const { return runtime_ ? &runtime_->Controller() : nullptr; }
  // Parameter values, layers at their default states and fresh hooks for a controller.
  struct Binding {
    std::vector<ParameterValue> Values;
    std::vector<LayerRun> Layers;
  };
  static Binding MakeBinding(const AnimatorController& controller);
  void Commit(Binding binding);
  void BindBones();
  // The parameter's slot when it exists with that type; warns and gives null otherwise.
  int SlotIndex(std::int32_t hash, AnimatorParameterType type, bool reading) const;
  ParameterValue* Slot(std::int32_t hash, AnimatorParameterType type);
  const ParameterValue* Slot(std::int32_t hash, AnimatorParameterType type) const;
  bool AllowIk(const char* what);
  void Warn(const std::string& line) const;
  // The layer and state a name hash plays on; false (with a warning) when there is none.
  bool FindState(std::int32_t hash, int layer, const char* operation, int& foundLayer, int& foundState) const;
  AnimatorStateInfo InfoOf(int layer, const Playing& playing) const;
  float ClipLength(const AnimatorController::State& state) const;
  float Multiplier(const AnimatorController::State& state) const;

  // ---- evaluation (AnimationSystem) ----
  // Each step below returns false once a hook or an event destroyed, disabled or rebound the
  // animator: the evaluation stops there.
  bool Live() const;
  void Evaluate(float deltaTime);
  bool EvaluateLayer(int layer, float deltaTime);
  bool ApplyRequest(int layer, const Request& request);
  // A transition from the current state to `state`, or a switch when it takes no time.
  bool Begin(int layer, int state, float offset, float normalizedDuration);
  // Leaves the current state and enters `to` at once.
  bool Switch(int layer, int to, float time);
  bool Advance(int layer, Playing& playing, float deltaTime);
  bool RaiseEvents(const AnimationClip& clip, bool loop, bool fresh, float from, float to);
  bool TryTransitions(int layer, float before);
  bool Holds(const AnimatorController::Transition& t, const AnimatorController::State& state, float before,
             float time) const;
  // `towards` and `from` (-1: none) tell which machines are left and entered.
  bool ExitState(int layer, const Playing& playing, int towards);
  bool EnterState(int layer, const Playing& playing, int from);
  bool UpdateHooks(int layer);
  bool CallMachineHooks(int layer, int machine, bool enter);
  template <typename Call>
  bool CallStateHooks(int layer, int state, bool outermostFirst, const char* name, const Call& call);
  template <typename Call>
  bool CallHook(StateHook* hook, const char* name, const Call& call);
  void RunIk();

  std::shared_ptr<const RuntimeAnimatorController> runtime_;
  std::shared_ptr<const Avatar> avatar_;
  std::vector<ParameterValue> values_;
  std::vector<LayerRun> layers_;
  std::array<Ref<Transform>, kHumanBoneCount> bones_;
  float speed_ = 1.0f;
  bool inIk_ = false;
  bool registered_ = false;
  bool needsBones_ = false;  // a copy looks its bones up once it is on its object
  bool evaluating_ = false;
  std::uint64_t generation_ = 0;  // goes up with every binding
  std::uint64_t evaluatedGeneration_ = 0;
  std::vector<std::vector<LayerRun>> retired_;  // bindings replaced during an evaluation
  LookAtWeights lookAt_;
  Vector3 lookAtPosition_;
  std::array<Goal, kAvatarIKGoalCount> goals_{};
  std::array<Hint, kAvatarIKHintCount> hints_{};
};

// The world's animators, evaluated in the animation phase and given their IK pass after it.
class AnimationSystem {
 public:
  static AnimationSystem& Of(World& world);
  explicit AnimationSystem(World& world);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

 private:
  friend class Animator;
  void Join(Animator& animator);
  void Leave(Animator& animator);
  void Evaluate();
  void RunIk();

  World& world_;
  std::vector<Ref<Animator>> animators_;  // in the order they joined; emptied lazily
  std::uint64_t evaluateSystem_ = 0;
  std::uint64_t ikSystem_ = 0;
};

}  // namespace cairn::engine
