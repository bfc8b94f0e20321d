#pragma once
// Animator controllers: what an animator plays, as data. There are no animation assets; each rig
// authors its controller in code or in JSON (animator_controller_json.h) as a definition, and
// AnimatorController::Build checks it once and resolves every name, so that a fault in the data
// is reported where it lies and the animator itself never meets an unknown name.
//
//   AnimatorControllerDefinition d{.Name = "Survivor"};
//   d.Parameters = {{"Speed", AnimatorParameterType::Float}, {"Attack", AnimatorParameterType::Trigger}};
//   d.Clips = {{"Idle", 2.0f}, {"Attack", 0.8f, {{0.4f, {"SendEvent"}}}}};
//   d.Layers = {{.Name = "Base", .Machine = {.DefaultState = "Idle", .States = {...}}}};
//   auto controller = AnimatorController::Build(std::move(d));
//
// A layer is a state machine; a machine holds states and sub-state machines. State and machine
// names are unique within their layer, so a transition names its destination by the plain name;
// a transition to a machine goes to that machine's default state. A state's full path is the
// layer name, its enclosing machines and its own name joined by dots ("Base.Attack.Swing").
//
// Hooks sit on states and on sub-state machines. A hook on a state hears the enter, update and
// exit of that state; a hook on a machine hears them for every state inside it (at any depth)
// and, besides, the machine being entered and left. Every animator gets hook objects of its own,
// made from the definition's factories when it binds the controller, so a hook may keep state.
//
// An override controller plays its base controller with some clips swapped, matched by the
// name of the base clip; an animator reads a state's clip through it at every evaluation, so a
// swap shows from the next frame on.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/clip_events.h"

namespace cairn::engine {

class Animator;
struct AnimatorStateInfo;

// The animator's name hash: CRC-32 (IEEE 802.3, reflected, as in zlib) of the name's UTF-8
// bytes, as a signed 32-bit integer. Parameters, states, tags and machines are all named by it.
std::int32_t AnimatorNameHash(std::string_view name);

// A controller that cannot be built, or a document that is no controller: the message names the
// controller and the place ("layers[0].machine.states[2].clip: ...").
class AnimatorControllerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- clips ----

struct AnimationClipEvent {
  float Time = 0.0f;  // seconds into the clip, 0 to its length
  ClipEvent Event;
};

// A clip: its name (overrides match by it), its length in seconds and its events.
struct AnimationClip {
  std::string Name;
  float Length = 1.0f;
  std::vector<AnimationClipEvent> Events;
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

// ---- hooks ----

// Called by an animator as it plays the states and machines the hook sits on. The hooks of one
// change run in this order: the exits of the states left (innermost hooks first: the state's
// own, then those of its machines outward), the exits of the machines left (innermost first),
// the enters of the machines entered (outermost first), then the enters of the states entered
// (outermost hooks first). Updates (outermost hooks first) run once per evaluation for every
// state playing, after the clip events and the transitions of that evaluation. A machine counts
// as entered when the current state moves from outside it to inside, however it gets there.
class StateHook {
 public:
  virtual ~StateHook() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
  // The hash of the machine's full path ("Base.Attack").
  virtual void OnStateMachineEnter(Animator& /*animator*/, std::int32_t /*stateMachinePathHash*/) {}
  virtual void OnStateMachineExit(Animator& /*animator*/, std::int32_t /*stateMachinePathHash*/) {}
};

// How a hook is made for each animator; the name is what a JSON document calls it.
struct StateHookFactory {
  std::string Name;
  std::function<std::unique_ptr<StateHook>()> Make;
};

template <typename T>
StateHookFactory MakeHookFactory(std::string name) {
  return {std::move(name), [] { return std::unique_ptr<StateHook>(std::make_unique<T>()); }};
}

// ---- definitions (authored) ----

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDefinition {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float DefaultFloat = 0.0f;
  int DefaultInt = 0;
  bool DefaultBool = false;
};

enum class AnimatorConditionMode {
  If,        // a bool is true, a trigger is set
  IfNot,     // a bool is false
  Greater,   // a float or int is above the threshold
  Less,      // a float or int is below it
  Equals,    // an int equals it
  NotEqual,  // an int differs from it
};

struct AnimatorConditionDefinition {
  std::string Parameter;
  AnimatorConditionMode Mode = AnimatorConditionMode::If;
  float Threshold = 0.0f;
};

// All conditions must hold (and the exit time have come, when there is one). Durations and
// offsets are normalised: the duration in lengths of the state left, the offset in lengths of
// the state entered.
struct AnimatorTransitionDefinition {
  std::string Destination;  // a state or a sub-state machine of the layer
  std::vector<AnimatorConditionDefinition> Conditions;
  std::optional<float> ExitTime;
  float Duration = 0.0f;
  float Offset = 0.0f;
  bool CanTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDefinition {
  std::string Name;
  std::string Tag;
  std::string Clip;            // a clip of the controller; empty: no clip (a one-second state)
  float Speed = 1.0f;
  std::string SpeedParameter;  // a float parameter that multiplies the speed; empty: none
  bool Loop = false;
  std::vector<StateHookFactory> Hooks;
  std::vector<AnimatorTransitionDefinition> Transitions;
};

struct AnimatorStateMachineDefinition {
  std::string Name;          // empty for a layer's own machine
  std::string DefaultState;  // a state or a sub-state machine of this machine
  std::vector<AnimatorStateDefinition> States;
  std::vector<AnimatorStateMachineDefinition> Machines;
  // On a layer's own machine they hear every state of the layer (that machine is never left).
  std::vector<StateHookFactory> Hooks;
};

struct AnimatorLayerDefinition {
  std::string Name;
  bool IkPass = false;  // the animator's inverse-kinematics callback runs for this layer
  AnimatorStateMachineDefinition Machine;
  std::vector<AnimatorTransitionDefinition> AnyState;
};

struct AnimatorControllerDefinition {
  std::string Name;
  std::vector<AnimatorParameterDefinition> Parameters;
  std::vector<AnimationClip> Clips;
  std::vector<AnimatorLayerDefinition> Layers;
};

// ---- the built controller ----

class AnimatorController;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

class AnimatorController {
 public:
  struct Parameter {
    std::string Name;
    std::int32_t Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;
  };
  struct Condition {
    int Parameter = 0;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.0f;
  };
  struct Transition {
    int Destination = 0;  // a state of the layer
    std::vector<Condition> Conditions;
    std::optional<float> ExitTime;
    float Duration = 0.0f;
    float Offset = 0.0f;
    bool CanTransitionToSelf = false;
  };
  struct State {
    std::string Name;
    std::string FullPath;
    std::int32_t ShortNameHash = 0;
    std::int32_t FullPathHash = 0;
    std::string Tag;
    std::int32_t TagHash = 0;
    int Clip = -1;  // index into Clips(); -1 for none
    float Speed = 1.0f;
    int SpeedParameter = -1;
    bool Loop = false;
    int Machine = 0;  // the innermost machine holding it
    std::vector<StateHookFactory> Hooks;
    std::vector<Transition> Transitions;
  };
  struct Machine {
    std::string Name;
    std::string FullPath;
    std::int32_t FullPathHash = 0;
    int Parent = -1;  // -1 for the layer's own machine (index 0)
    int DefaultState = 0;
    std::vector<StateHookFactory> Hooks;
  };
  struct Layer {
    std::string Name;
    bool IkPass = false;
    std::vector<State> States;
    std::vector<Machine> Machines;
    std::vector<Transition> AnyState;
    int DefaultState() const { return Machines.front().DefaultState; }
  };

  // Checks and resolves a definition; throws AnimatorControllerError naming the controller and
  // the place of the first fault.
  static ControllerPtr Build(AnimatorControllerDefinition definition);

  const std::string& Name() const { return name_; }
  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::vector<ClipPtr>& Clips() const { return clips_; }
  const std::vector<Layer>& Layers() const { return layers_; }
  // -1 when none has that name (or hash).
  int ParameterIndex(std::int32_t hash) const;
  int ClipIndex(std::string_view name) const;

 private:
  AnimatorController() = default;

  std::string name_;
  std::vector<Parameter> parameters_;
  std::vector<ClipPtr> clips_;
  std::vector<Layer> layers_;
};

// What an animator runs: a controller, or an override controller over one.
class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  virtual const AnimatorController& Controller() const = 0;
  // The clip a state with the controller's clip `index` plays.
  virtual const ClipPtr& ClipAt(int index) const = 0;
};

// A controller as an animator runs it, with its own clips.
class PlainController final : public RuntimeAnimatorController {
 public:
  explicit PlainController(ControllerPtr controller);
  const AnimatorController& Controller() const override { return *controller_; }
  const ClipPtr& ClipAt(int index) const override;

 private:
  ControllerPtr controller_;
};

// The base controller with clips swapped by base clip name. Overrides are one pair per clip of
// the base controller, in the controller's order; an empty override plays the base clip.
class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  using Overrides = std::vector<std::pair<ClipPtr, ClipPtr>>;  // (base clip, override or null)

  explicit AnimatorOverrideController(ControllerPtr base);

  const AnimatorController& Controller() const override { return *base_; }
  const ControllerPtr& Base() const { return base_; }
  const ClipPtr& ClipAt(int index) const override;

  int OverridesCount() const { return static_cast<int>(overrides_.size()); }
  Overrides GetOverrides() const { return overrides_; }
  // Takes the override of every pair whose base clip is one of the controller's (matched by
  // name); pairs naming no base clip change nothing.
  void ApplyOverrides(const Overrides& overrides);
  // The override of the base clip of that name (null when it has none or no clip is so named).
  ClipPtr Get(std::string_view baseClipName) const;
  // Sets it; a name no base clip bears changes nothing.
  void Set(std::string_view baseClipName, ClipPtr clip);

 private:
  ControllerPtr base_;
  Overrides overrides_;
};

}  // namespace cairn::engine
