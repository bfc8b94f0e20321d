/*
 * Steps the layered state machines of animators and calls their hooks, clip events and IK
 * receivers. AnimationSystem gets two callbacks a frame from the world and hands them to the
 * animators that OnEnable joined to it. Binding builds layers_ and values_ parallel to the
 * controller's layers and parameters, so plain indices serve both and the two sides must be
 * replaced together. Play and CrossFade leave a request on a layer, which EvaluateLayer picks up
 * later. Since a hook or event can rebind, disable or destroy the animator, each evaluation step
 * returns a bool, and false must be passed straight up.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn::engine {
namespace {

// A looping state raises the events of at most this many loops in one move: only a speed far
// beyond any real clip gets there, and it must not stall the frame.
constexpr int kMaxLoopsPerMove = 64;

}  // namespace

// Compares hashes, not text, so one call takes either form of the name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
  const std::int32_t hash = AnimatorNameHash(name);
  return hash == ShortNameHash || hash == FullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorNameHash(tag) == TagHash; }

// ---- binding -----------------------------------------------------------------------------------

Animator::Animator(const Animator& original)
    : Behaviour(original), avatar_(original.avatar_), speed_(original.speed_) {
  // The bones are not looked up here: BindBones searches below the object's transform, so OnEnable
  // does it the first time the copy is enabled.
  needsBones_ = avatar_ != nullptr;
  if (original.runtime_) {
    // The copy gets hook objects of its own and starts from the defaults. The original's current
    // parameter values, layer positions and IK goals are not taken over.
    Binding binding = MakeBinding(original.runtime_->Controller());
    runtime_ = original.runtime_;
    Commit(std::move(binding));
  }
}

Animator::~Animator() = default;

void Animator::SetController(ControllerPtr controller) {
  // Wraps a plain controller so that the rest of the class deals with one type. The empty branch
  // is spelled out as a typed null pointer, which also selects the other overload.
  SetController(controller ? std::make_shared<const PlainController>(std::move(controller))
                           : std::shared_ptr<const RuntimeAnimatorController>());
}

void Animator::SetController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  // Made first, so that a hook maker that throws leaves the animator as it was.
  Binding binding = controller ? MakeBinding(controller->Controller()) : Binding{};
  // The new controller and its binding go in together: the state, clip and parameter indices kept
  // in layers_ and used on values_ mean something only for the controller they were made from.
  runtime_ = std::move(controller);
  Commit(std::move(binding));
  BindBones();
}

void Animator::Rebind() {
  Commit(runtime_ ? MakeBinding(runtime_->Controller()) : Binding{});
  BindBones();
}

Animator::Binding Animator::MakeBinding(const AnimatorController& c) {
  Binding b;
  // One value per parameter in declaration order, so ParameterIndex also indexes values_.
  for (const auto& p : c.Parameters()) b.Values.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
  for (const auto& layer : c.Layers()) {
    LayerRun run;
    // Entered stays false, so no enter hook runs here; the first EvaluateLayer does that.
    run.Current = Playing{layer.DefaultState(), 0.0f, false};
    for (const auto& state : layer.States) {
      // An entry is added even for a state without hooks, because StateHooks is indexed by state
      // number. MachineHooks below follows the same rule for machines.
      auto& hooks = run.StateHooks.emplace_back();
      for (const auto& f : state.Hooks) hooks.push_back(f.Make());
    }
    for (const auto& machine : layer.Machines) {
      auto& hooks = run.MachineHooks.emplace_back();
      for (const auto& f : machine.Hooks) hooks.push_back(f.Make());
    }
    b.Layers.push_back(std::move(run));
  }
  return b;
}

void Animator::Commit(Binding binding) {
  // An evaluation under way compares this with the number it started with (see Live) and stops, so
  // it does not go on with indices of the old controller.
  ++generation_;
  // Hooks of the old binding may be running right now (one of them asked for this): they stay
  // until the evaluation is over.
  if (evaluating_) retired_.push_back(std::move(layers_));
  // Moving the old vector into retired_ above keeps its elements where they are, so references and
  // hook pointers held further up the call stack stay valid until Evaluate clears it.
  layers_ = std::move(binding.Layers);
  values_ = std::move(binding.Values);
  // IK settings belong to the binding and fall back to their defaults. The speed and the avatar
  // are left alone.
  lookAt_ = {};
  lookAtPosition_ = {};
  goals_ = {};
  hints_ = {};
}

void Animator::BindBones() {
  needsBones_ = false;
  // Emptied first, so a bone the new avatar lacks gives null and not the transform found for an
  // earlier one. If the avatar lists a bone twice, the later path wins.
  bones_ = {};
  if (!avatar_) return;
  for (const auto& [bone, path] : avatar_->Bones) {
    const auto index = Index(bone);
    if (index < bones_.size()) bones_[index] = GetTransform().Find(path);
  }
}

void Animator::SetAvatar(std::shared_ptr<const Avatar> avatar) {
  avatar_ = std::move(avatar);
  BindBones();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  const auto index = Index(bone);
  return index < bones_.size() ? bones_[index].Get() : nullptr;
}

Vector3 Animator::PivotPosition() const {
  const Transform* left = GetBoneTransform(HumanBodyBones::LeftFoot);
  const Transform* right = GetBoneTransform(HumanBodyBones::RightFoot);
  if (left != nullptr && right != nullptr) return (left->Position() + right->Position()) * 0.5f;
  return GetTransform().Position();
}

void Animator::OnEnable() {
  // True only for a copy that has not bound yet. BindBones clears the flag, so enabling again
  // later keeps the bones already found.
  if (needsBones_) BindBones();
  AnimationSystem::Of(GetWorld()).Join(*this);
}

void Animator::OnDisable() {
  // Find can give null, and then there is no list to leave.
  if (AnimationSystem* system = GetWorld().Statics().Find<AnimationSystem>()) system->Leave(*this);
}

void Animator::Warn(const std::string& line) const {
  GetWorld().Log().LogWarning("Animator on '" + Name() + "': " + line);
}

// ---- parameters --------------------------------------------------------------------------------

const std::vector<AnimatorController::Parameter>& Animator::Parameters() const {
  // Outlives the call, so a reference can be returned even without a controller.
  static const std::vector<AnimatorController::Parameter> none;
  return Built() != nullptr ? Built()->Parameters() : none;
}

bool Animator::HasParameter(std::int32_t hash) const { return Built() != nullptr && Built()->ParameterIndex(hash) >= 0; }

// Gives the index of the parameter in values_, or -1 after a warning. The reading flag loosens the
// type check for one case: GetBool may look at a trigger, while SetBool on a trigger is refused.
int Animator::SlotIndex(std::int32_t hash, AnimatorParameterType type, bool reading) const {
  const AnimatorController* c = Built();
  const int index = c != nullptr ? c->ParameterIndex(hash) : -1;
  if (index < 0) {
    Warn("no parameter has the name hash " + std::to_string(hash));
    return -1;
  }
  const auto& p = c->Parameters()[static_cast<std::size_t>(index)];
  // Bools are read from triggers as well: whether the trigger is set.
  const bool fits = p.Type == type || (reading && type == AnimatorParameterType::Bool && p.Type == AnimatorParameterType::Trigger);
  if (!fits) {
    Warn("the parameter \"" + p.Name + "\" is of another type");
    return -1;
  }
  return index;
}

const Animator::ParameterValue* Animator::Slot(std::int32_t hash, AnimatorParameterType type) const {
  const int index = SlotIndex(hash, type, true);
  return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

// The overload picks the rule: getters are const and reach the reading version above, setters
// reach this strict one.
Animator::ParameterValue* Animator::Slot(std::int32_t hash, AnimatorParameterType type) {
  const int index = SlotIndex(hash, type, false);
  return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

void Animator::SetFloat(std::int32_t hash, float value) {
  if (ParameterValue* v = Slot(hash, AnimatorParameterType::Float)) v->Float = value;
}

// Example: going from 0 toward 10 with dampTime 0.1 and deltaTime 0.1 keeps exp(-1), about 0.368,
// of the distance and lands near 6.32.
void Animator::SetFloat(std::int32_t hash, float value, float dampTime, float deltaTime) {
  ParameterValue* v = Slot(hash, AnimatorParameterType::Float);
  if (v == nullptr) return;
  // Written as a negated comparison so that NaN is caught too. An infinite time also sets the
  // value at once.
  if (!(dampTime > 0.0f) || !std::isfinite(dampTime)) {
    v->Float = value;
    return;
  }
  // A negative or NaN deltaTime counts as 0; the factor is then 1 and the value stays where it is.
  const double step = std::max(0.0, static_cast<double>(deltaTime));
  const double kept = std::exp(-step / static_cast<double>(dampTime));
  v->Float = static_cast<float>(static_cast<double>(value) - (static_cast<double>(value) - v->Float) * kept);
}

float Animator::GetFloat(std::int32_t hash) const {
  const ParameterValue* v = Slot(hash, AnimatorParameterType::Float);
  return v != nullptr ? v->Float : 0.0f;
}

void Animator::SetInteger(std::int32_t hash, int value) {
  if (ParameterValue* v = Slot(hash, AnimatorParameterType::Int)) v->Int = value;
}

int Animator::GetInteger(std::int32_t hash) const {
  const ParameterValue* v = Slot(hash, AnimatorParameterType::Int);
  return v != nullptr ? v->Int : 0;
}

void Animator::SetBool(std::int32_t hash, bool value) {
  if (ParameterValue* v = Slot(hash, AnimatorParameterType::Bool)) v->Bool = value;
}

bool Animator::GetBool(std::int32_t hash) const {
  const ParameterValue* v = Slot(hash, AnimatorParameterType::Bool);
  return v != nullptr && v->Bool;
}

void Animator::SetTrigger(std::int32_t hash) {
  if (ParameterValue* v = Slot(hash, AnimatorParameterType::Trigger)) v->Bool = true;
}

void Animator::ResetTrigger(std::int32_t hash) {
  if (ParameterValue* v = Slot(hash, AnimatorParameterType::Trigger)) v->Bool = false;
}

// ---- states ------------------------------------------------------------------------------------

int Animator::LayerCount() const { return Built() != nullptr ? static_cast<int>(Built()->Layers().size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const {
  for (int i = 0; i < LayerCount(); ++i) {
    if (Built()->Layers()[static_cast<std::size_t>(i)].Name == layerName) return i;
  }
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("the animator has no layer " + std::to_string(layer));
  return Built()->Layers()[static_cast<std::size_t>(layer)].Name;
}

// Finds the first state whose short or full hash matches, going through layers and then states in
// order. The two outputs are written only on success.
bool Animator::FindState(std::int32_t hash, int layer, const char* operation, int& foundLayer, int& foundState) const {
  const AnimatorController* c = Built();
  if (c == nullptr) {
    Warn(std::string(operation) + ": there is no controller");
    return false;
  }
  if (layer >= LayerCount() || layer < -1) {
    Warn(std::string(operation) + ": there is no layer " + std::to_string(layer));
    return false;
  }
  // Layer -1 searches from 0 to the last layer; any other value searches just that one. With no
  // layers at all the range is 0 to -1 and the loop does not run.
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? LayerCount() - 1 : layer;
  for (int l = first; l <= last; ++l) {
    const auto& states = c->Layers()[static_cast<std::size_t>(l)].States;
    for (std::size_t s = 0; s < states.size(); ++s) {
      if (states[s].ShortNameHash == hash || states[s].FullPathHash == hash) {
        foundLayer = l;
        foundState = static_cast<int>(s);
        return true;
      }
    }
  }
  Warn(std::string(operation) + ": no state has the name hash " + std::to_string(hash));
  return false;
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
  int l = 0;
  int s = 0;
  if (!FindState(stateHash, layer, "Play", l, s)) return;
  // kKeepTime is itself an infinity, so it has to be let through before other non-finite times are
  // turned into 0.
  if (normalizedTime != kKeepTime && !std::isfinite(normalizedTime)) normalizedTime = 0.0f;
  // Overwrites a request still waiting on that layer, so the last call wins. Nothing else changes
  // until the layer is next evaluated, which makes the call usable from inside a hook.
  layers_[static_cast<std::size_t>(l)].Pending = Request{false, s, normalizedTime, 0.0f};
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
  int l = 0;
  int s = 0;
  if (!FindState(stateHash, layer, "CrossFade", l, s)) return;
  // The default kKeepTime becomes 0 here, so a cross-fade request never carries it and
  // ApplyRequest starts the state at a real offset.
  if (!std::isfinite(normalizedTimeOffset)) normalizedTimeOffset = 0.0f;
  if (!std::isfinite(normalizedDuration) || normalizedDuration < 0.0f) normalizedDuration = 0.0f;
  layers_[static_cast<std::size_t>(l)].Pending = Request{true, s, normalizedTimeOffset, normalizedDuration};
}

// A negative index means that the state has no speed parameter. Otherwise the current value is
// read at each call, so a write takes effect with the next move.
float Animator::Multiplier(const AnimatorController::State& state) const {
  return state.SpeedParameter >= 0 ? values_[static_cast<std::size_t>(state.SpeedParameter)].Float : 1.0f;
}

// A state without a clip is timed as if its clip lasted one second. The clip is fetched through
// runtime_ so that an override's length counts.
float Animator::ClipLength(const AnimatorController::State& state) const {
  return state.Clip >= 0 ? runtime_->ClipAt(state.Clip)->Length : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& playing) const {
  const auto& state = Built()->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(playing.State)];
  AnimatorStateInfo info;
  info.ShortNameHash = state.ShortNameHash;
  info.FullPathHash = state.FullPathHash;
  info.TagHash = state.TagHash;
  info.Speed = state.Speed;
  info.SpeedMultiplier = Multiplier(state);
  info.Loop = state.Loop;
  info.NormalizedTime = playing.Time;
  // The sign is dropped, so a state playing backward still has a positive length: a 2 second clip
  // at speed -0.5 reports 4 seconds. A rate of 0, or one so small that the division overflows,
  // reports the clip's own length.
  const float rate = std::abs(info.Speed * info.SpeedMultiplier);
  const float clip = ClipLength(state);
  info.Length = rate > 0.0f && std::isfinite(clip / rate) ? clip / rate : clip;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("the animator has no layer " + std::to_string(layer));
  return InfoOf(layer, layers_[static_cast<std::size_t>(layer)].Current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("the animator has no layer " + std::to_string(layer));
  const auto& next = layers_[static_cast<std::size_t>(layer)].Next;
  return next ? InfoOf(layer, *next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= LayerCount()) throw std::out_of_range("the animator has no layer " + std::to_string(layer));
  return layers_[static_cast<std::size_t>(layer)].Next.has_value();
}

// ---- evaluation --------------------------------------------------------------------------------

bool Animator::Live() const { return !IsDestroyed() && IsActiveAndEnabled() && generation_ == evaluatedGeneration_; }

void Animator::Evaluate(float deltaTime) {
  if (Built() == nullptr) return;
  evaluating_ = true;
  // Live compares generation_ with this, so a Commit during the evaluation makes every later check
  // fail.
  evaluatedGeneration_ = generation_;
  const float step = deltaTime * speed_;
  for (int l = 0; l < LayerCount(); ++l) {
    // Leaves the loop and not the function: evaluating_ must still be cleared and the retired
    // hooks freed below.
    if (!EvaluateLayer(l, step)) break;
  }
  evaluating_ = false;
  retired_.clear();
}

bool Animator::EvaluateLayer(int l, float dt) {
  // Stays valid through the hooks below, even if one of them rebinds, since Commit retires the old
  // layers instead of freeing them.
  LayerRun& run = layers_[static_cast<std::size_t>(l)];
  if (!run.Entered) {
    run.Entered = true;
    // A state asked for before the first evaluation is entered instead of the default one (a
    // cross-fade has nothing to fade from yet).
    if (run.Pending) {
      const Request request = *run.Pending;
      run.Pending.reset();
      run.Current = Playing{request.State, request.Time == kKeepTime ? 0.0f : request.Time, false};
    }
    // With -1 as the state left, every machine around the new state counts as entered.
    if (!EnterState(l, run.Current, -1)) return false;
    return UpdateHooks(l);
  }
  if (run.Pending) {
    const Request request = *run.Pending;
    // Cleared before any hook runs, so a Play or CrossFade made by a hook is kept as a new request
    // for the next evaluation and not wiped here.
    run.Pending.reset();
    if (!ApplyRequest(l, request)) return false;
    return UpdateHooks(l);
  }
  // Taken before the move, because Holds needs both ends of it to tell whether a looping state
  // passed its exit time.
  const float before = run.Current.Time;
  if (!Advance(l, run.Current, dt)) return false;
  if (run.Next) {
    if (!Advance(l, *run.Next, dt)) return false;
    // Runs forward even when the animator's speed is negative: a dt of -0.02 still adds 0.02
    // seconds.
    run.TransitionTime += std::abs(dt);
    if (run.TransitionTime >= run.TransitionDuration) {
      // The new state takes its place before the exit hooks run, so a hook that asks for the
      // current state already sees the one entered. No further transition is tried in this
      // evaluation.
      const Playing left = run.Current;
      run.Current = *run.Next;
      run.Next.reset();
      if (!ExitState(l, left, run.Current.State)) return false;
    }
  } else if (!TryTransitions(l, before)) {
    return false;
  }
  return UpdateHooks(l);
}

// Settles a running transition first, so that the request then starts from a single state. While A
// fades to B, Play(A) drops B and keeps A, whereas Play(B) or any CrossFade ends the fade at once
// with B as the current state; a CrossFade to A then fades back from B.
bool Animator::ApplyRequest(int l, const Request& request) {
  LayerRun& run = layers_[static_cast<std::size_t>(l)];
  if (run.Next) {
    if (!request.CrossFade && request.State == run.Current.State) {
      // Back to the state being left: the one being entered goes.
      const Playing entering = *run.Next;
      run.Next.reset();
      if (!ExitState(l, entering, run.Current.State)) return false;
    } else {
      const Playing left = run.Current;
      run.Current = *run.Next;
      run.Next.reset();
      if (!ExitState(l, left, run.Current.State)) return false;
    }
  }
  const bool keep = request.Time == kKeepTime;
  const float time = keep ? 0.0f : request.Time;
  if (!request.CrossFade) {
    if (request.State == run.Current.State) {
      // Only the time is set, without exit or enter hooks. Moved becomes false again, so an event
      // lying exactly at the new time is raised by the next move.
      if (!keep) run.Current = Playing{request.State, time, false};
      return true;
    }
    return Switch(l, request.State, time);
  }
  // Unlike Play, a cross-fade to the current state does exit and enter it again.
  if (request.State == run.Current.State) return Switch(l, request.State, time);
  return Begin(l, request.State, time, request.Duration);
}

bool Animator::Begin(int l, int state, float offset, float normalizedDuration) {
  LayerRun& run = layers_[static_cast<std::size_t>(l)];
  // Turns the duration into seconds using the state being left: 0.25 of a 2 second clip playing at
  // speed 2 (length 1) gives 0.25 seconds.
  const float seconds = normalizedDuration * InfoOf(l, run.Current).Length;
  // Zero, negative and NaN durations all switch at once.
  if (!(seconds > 0.0f)) return Switch(l, state, offset);
  run.Next = Playing{state, offset, false};
  // Held in seconds, so EvaluateLayer can compare it directly with TransitionTime. A later change
  // of speed parameter does not alter a transition already running.
  run.TransitionDuration = seconds;
  run.TransitionTime = 0.0f;
  // The state left is not exited yet; that happens when the transition ends or a request cuts it
  // short.
  return EnterState(l, *run.Next, run.Current.State);
}

bool Animator::Switch(int l, int to, float time) {
  // A copy, because Current is overwritten before the enter step needs the old state's number. The
  // exit hooks here still see the old state as current, unlike at the end of a transition.
  const Playing left = layers_[static_cast<std::size_t>(l)].Current;
  if (!ExitState(l, left, to)) return false;
  layers_[static_cast<std::size_t>(l)].Current = Playing{to, time, false};
  return EnterState(l, Playing{to, time, false}, left.State);
}

bool Animator::Advance(int l, Playing& playing, float dt) {
  const auto& state = Built()->Layers()[static_cast<std::size_t>(l)].States[static_cast<std::size_t>(playing.State)];
  const float rate = state.Speed * Multiplier(state);
  const float from = playing.Time;
  // Normalised time: with dt 0.1, rate 1.5 and a 2 second clip the state moves on by 0.075.
  const float to = from + dt * rate / ClipLength(state);
  // A paused state, or a clip length that gives no finite result, stays put. Moved is left unset
  // then, so an event at the starting time still comes with the first real move.
  if (!std::isfinite(to) || to == from) return true;
  const bool fresh = !playing.Moved;
  // Stored before the events go out, so a receiver that asks for the state info sees the time
  // after the move.
  playing.Time = to;
  playing.Moved = true;
  if (state.Clip < 0 || to < from) return true;
  // The clip as it stands now: an override may have changed since the state began.
  const ClipPtr clip = runtime_->ClipAt(state.Clip);
  return RaiseEvents(*clip, state.Loop, fresh, from, to);
}

bool Animator::RaiseEvents(const AnimationClip& clip, bool loop, bool fresh, float from, float to) {
  const double length = clip.Length;
  // Clip-time stretches [a, b] passed by this move: one per loop for a looping state, else the
  // clip up to its end. The start of a stretch counts when the state starts there (its first
  // move, or the start of a loop); otherwise the previous move raised what lay there.
  const auto raise = [&](double a, double b, bool includeStart) {
    // An empty stretch raises nothing, even with includeStart set. A looping move ending exactly
    // at 1.0 thus leaves the events at clip time 0 to the next move, which starts there, and they
    // come once.
    if (!(b > a)) return true;
    for (const auto& e : clip.Events) {
      const double t = e.Time;
      if (!((a < t || (includeStart && a == t)) && t <= b)) continue;
      GetWorld().ClipMethods().Send(GetGameObject(), e.Event);
      // The receiver may have destroyed, disabled or rebound the animator; the remaining events
      // are dropped then.
      if (!Live()) return false;
    }
    return true;
  };
  if (!loop) {
    // Both ends are capped at 1. For a 2 second clip a move from 0.9 to 1.1 covers 1.8 to 2.0 and
    // raises an event at 2.0; later moves have both ends at 2.0 and raise nothing.
    return raise(std::min(static_cast<double>(from), 1.0) * length, std::min(static_cast<double>(to), 1.0) * length, fresh);
  }
  const double first = std::floor(static_cast<double>(from));
  const double last = std::floor(static_cast<double>(to));
  // When too many loops are passed, the latest ones count and the events of the earlier ones are
  // skipped: from loop 0 to loop 100 it starts at 37, which leaves 64 loops.
  const double start = std::max(first, last - (kMaxLoopsPerMove - 1));
  for (double k = start; k <= last; k += 1.0) {
    // Example: moving from 0.9 to 2.3 in a 2 second clip gives the stretches 1.8 to 2.0, 0 to 2.0
    // and 0 to 0.6. The last two begin a loop, so an event at 0 counts in them.
    const double a = (std::max(static_cast<double>(from), k) - k) * length;
    const double b = (std::min(static_cast<double>(to), k + 1.0) - k) * length;
    if (!raise(a, b, fresh || a == 0.0)) return false;
  }
  return true;
}

// Every condition must hold, and then the exit time if there is one. A transition with neither
// holds at once.
bool Animator::Holds(const AnimatorController::Transition& t, const AnimatorController::State& state, float before,
                     float time) const {
  for (const auto& c : t.Conditions) {
    const ParameterValue& v = values_[static_cast<std::size_t>(c.Parameter)];
    const bool isInt = Built()->Parameters()[static_cast<std::size_t>(c.Parameter)].Type == AnimatorParameterType::Int;
    // Integers are compared as floats, since the threshold is one. If and IfNot read Bool instead,
    // where triggers are kept as well.
    const float number = isInt ? static_cast<float>(v.Int) : v.Float;
    bool ok = false;
    switch (c.Mode) {
      case AnimatorConditionMode::If: ok = v.Bool; break;
      case AnimatorConditionMode::IfNot: ok = !v.Bool; break;
      case AnimatorConditionMode::Greater: ok = number > c.Threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.Threshold; break;
      case AnimatorConditionMode::Equals: ok = number == c.Threshold; break;
      case AnimatorConditionMode::NotEqual: ok = number != c.Threshold; break;
    }
    if (!ok) return false;
  }
  if (!t.ExitTime) return true;
  // With e = 0.75, a looping state moving from 1.7 to 1.8 goes from floor(0.95) = 0 to floor(1.05)
  // = 1, so the exit time is passed. The next move, from 1.8 to 1.9, stays at 1 and does not hold.
  const float e = *t.ExitTime;
  // In a loop an exit time below 1 comes once per loop: it holds in the move that passes it.
  if (state.Loop && e < 1.0f) return std::floor(time - e) > std::floor(before - e);
  // Counted over all plays, and true from then on: an exit time of 2.5 holds from halfway through
  // the third play.
  return time >= e;
}

// Takes at most one transition per evaluation. It is called only when none is running, so Begin
// never overwrites a Next that is in use.
bool Animator::TryTransitions(int l, float before) {
  const auto& layer = Built()->Layers()[static_cast<std::size_t>(l)];
  LayerRun& run = layers_[static_cast<std::size_t>(l)];
  const auto& state = layer.States[static_cast<std::size_t>(run.Current.State)];
  const AnimatorController::Transition* taken = nullptr;
  for (const auto& t : layer.AnyState) {
    // Without this, an any-state transition whose conditions stay true would restart its own
    // destination again and again.
    if (t.Destination == run.Current.State && !t.CanTransitionToSelf) continue;
    if (Holds(t, state, before, run.Current.Time)) {
      taken = &t;
      break;
    }
  }
  if (taken == nullptr) {
    for (const auto& t : state.Transitions) {
      if (Holds(t, state, before, run.Current.Time)) {
        taken = &t;
        break;
      }
    }
  }
  if (taken == nullptr) return true;
  for (const auto& c : taken->Conditions) {
    // Triggers are used up only by the transition taken, so one tested by a transition that failed
    // stays set. They are reset before Begin, so a trigger that an enter or exit hook sets again
    // is not lost.
    if (Built()->Parameters()[static_cast<std::size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger) {
      values_[static_cast<std::size_t>(c.Parameter)].Bool = false;
    }
  }
  return Begin(l, taken->Destination, taken->Offset, taken->Duration);
}

namespace {
// The machines holding a state, innermost first.
std::vector<int> ChainOf(const AnimatorController::Layer& layer, int state) {
  std::vector<int> chain;
  // A state of -1 stands for none and has no machines around it.
  if (state < 0) return chain;
  for (int m = layer.States[static_cast<std::size_t>(state)].Machine; m >= 0;
       m = layer.Machines[static_cast<std::size_t>(m)].Parent) {
    chain.push_back(m);
  }
  return chain;
}
bool Contains(const std::vector<int>& chain, int m) { return std::find(chain.begin(), chain.end(), m) != chain.end(); }
}  // namespace

template <typename Call>
bool Animator::CallHook(StateHook* hook, const char* name, const Call& call) {
  // A missing hook is passed over.
  if (hook == nullptr) return true;
  try {
    call(*hook);
  } catch (const std::exception& e) {
    GetWorld().Log().LogError(std::string("Exception in a state hook's ") + name + " on '" + Name() + "': " + e.what());
  } catch (...) {
    GetWorld().Log().LogError(std::string("Exception in a state hook's ") + name + " on '" + Name() + "'");
  }
  // Reached after an exception as well: a hook that throws is logged and the evaluation goes on,
  // unless it also stopped the animator.
  return Live();
}

// Calls the hooks of a state and of the machines around it. For a state in machine Attack inside
// Base, the order is state, Attack, Base on exit, and Base, Attack, state when outermostFirst is
// set, as for enter and update.
template <typename Call>
bool Animator::CallStateHooks(int l, int state, bool outermostFirst, const char* name, const Call& call) {
  const auto& layer = Built()->Layers()[static_cast<std::size_t>(l)];
  LayerRun& run = layers_[static_cast<std::size_t>(l)];
  // The state's own hooks, then its machines' outward; each in the order declared.
  std::vector<std::vector<StateHook*>> groups;
  auto& own = groups.emplace_back();
  for (const auto& h : run.StateHooks[static_cast<std::size_t>(state)]) own.push_back(h.get());
  for (const int m : ChainOf(layer, state)) {
    auto& group = groups.emplace_back();
    for (const auto& h : run.MachineHooks[static_cast<std::size_t>(m)]) group.push_back(h.get());
  }
  if (outermostFirst) std::reverse(groups.begin(), groups.end());
  for (const auto& group : groups) {
    for (StateHook* hook : group) {
      if (!CallHook(hook, name, call)) return false;
    }
  }
  return true;
}

bool Animator::CallMachineHooks(int l, int machine, bool enter) {
  // Copied up front, so the value passed to the hooks does not depend on the controller staying
  // installed.
  const std::int32_t hash = Built()->Layers()[static_cast<std::size_t>(l)].Machines[static_cast<std::size_t>(machine)].FullPathHash;
  std::vector<StateHook*> hooks;
  for (const auto& h : layers_[static_cast<std::size_t>(l)].MachineHooks[static_cast<std::size_t>(machine)]) {
    hooks.push_back(h.get());
  }
  for (StateHook* hook : hooks) {
    const bool going = enter ? CallHook(hook, "OnStateMachineEnter", [&](StateHook& h) { h.OnStateMachineEnter(*this, hash); })
                             : CallHook(hook, "OnStateMachineExit", [&](StateHook& h) { h.OnStateMachineExit(*this, hash); });
    if (!going) return false;
  }
  return true;
}

// The state's hooks come first, then the machines being left, from the inside out. A machine that
// also holds the target is not left: going from Base.Attack.Swing to Base.Move.Walk exits Attack
// but not Base.
bool Animator::ExitState(int l, const Playing& playing, int towards) {
  const AnimatorStateInfo info = InfoOf(l, playing);
  if (!CallStateHooks(l, playing.State, false, "OnStateExit",
                      [&](StateHook& h) { h.OnStateExit(*this, info, l); })) {
    return false;
  }
  const auto& layer = Built()->Layers()[static_cast<std::size_t>(l)];
  const std::vector<int> staying = ChainOf(layer, towards);
  for (const int m : ChainOf(layer, playing.State)) {
    if (!Contains(staying, m) && !CallMachineHooks(l, m, false)) return false;
  }
  return true;
}

// The mirror of ExitState: machines from the outside in, skipping those that already held the
// state left, then the state's own hooks.
bool Animator::EnterState(int l, const Playing& playing, int from) {
  const auto& layer = Built()->Layers()[static_cast<std::size_t>(l)];
  const std::vector<int> before = ChainOf(layer, from);
  std::vector<int> chain = ChainOf(layer, playing.State);
  std::reverse(chain.begin(), chain.end());
  for (const int m : chain) {
    if (!Contains(before, m) && !CallMachineHooks(l, m, true)) return false;
  }
  // Read after the machine hooks, so a speed parameter changed by one of them shows in the info
  // that OnStateEnter gets.
  const AnimatorStateInfo info = InfoOf(l, playing);
  return CallStateHooks(l, playing.State, true, "OnStateEnter", [&](StateHook& h) { h.OnStateEnter(*this, info, l); });
}

bool Animator::UpdateHooks(int l) {
  const LayerRun& run = layers_[static_cast<std::size_t>(l)];
  // Works on copies of what plays now: the state being left first, then the one being entered.
  std::vector<Playing> playing{run.Current};
  if (run.Next) playing.push_back(*run.Next);
  for (const Playing& p : playing) {
    const AnimatorStateInfo info = InfoOf(l, p);
    if (!CallStateHooks(l, p.State, true, "OnStateUpdate", [&](StateHook& h) { h.OnStateUpdate(*this, info, l); })) {
      return false;
    }
  }
  return true;
}

// ---- inverse kinematics ------------------------------------------------------------------------

bool Animator::AllowIk(const char* what) {
  // Set only while RunIk is inside an OnAnimatorIK call of this same animator.
  if (inIk_) return true;
  Warn(std::string(what) + " is set only in OnAnimatorIK");
  return false;
}

void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  if (AllowIk("the look-at weight")) lookAt_ = {weight, body, head, eyes, clamp};
}

void Animator::SetLookAtPosition(Vector3 position) {
  if (AllowIk("the look-at position")) lookAtPosition_ = position;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
  if (AllowIk("an IK position")) goals_[Index(goal)].Position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (AllowIk("an IK position weight")) goals_[Index(goal)].PositionWeight = weight;
}

void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
  if (AllowIk("an IK rotation")) goals_[Index(goal)].Rotation = rotation;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  if (AllowIk("an IK rotation weight")) goals_[Index(goal)].RotationWeight = weight;
}

void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
  if (AllowIk("an IK hint position")) hints_[Index(hint)].Position = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  if (AllowIk("an IK hint weight")) hints_[Index(hint)].Weight = weight;
}

void Animator::RunIk() {
  const AnimatorController* c = Built();
  if (c == nullptr) return;
  // Lets the check after each callback tell whether the animator still exists before its members
  // are read.
  const Ref<Animator> self(this);
  for (int l = 0; l < LayerCount(); ++l) {
    if (!c->Layers()[static_cast<std::size_t>(l)].IkPass) continue;
    // Collected before any callback runs, and as references, because a callback may add or remove
    // components and so change the list being walked.
    std::vector<Ref<Component>> receivers;
    const GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (ComponentCast<AnimatorIkReceiver>(component) != nullptr) receivers.emplace_back(&component);
    }
    for (const Ref<Component>& ref : receivers) {
      Component* component = ref.Get();
      auto* behaviour = component != nullptr ? ComponentCast<Behaviour>(*component) : nullptr;
      // Checked right before the call, since an earlier receiver may have destroyed or disabled
      // this one. A receiver that is not a Behaviour is skipped.
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      inIk_ = true;
      try {
        ComponentCast<AnimatorIkReceiver>(*component)->OnAnimatorIK(l);
      } catch (const std::exception& e) {
        GetWorld().Log().LogError("Exception in " + behaviour->Type().Name + ".OnAnimatorIK on '" + Name() + "': " + e.what());
      } catch (...) {
        GetWorld().Log().LogError("Exception in " + behaviour->Type().Name + ".OnAnimatorIK on '" + Name() + "'");
      }
      // Reached after an exception too, as both handlers above swallow it; the setters are closed
      // again between callbacks.
      inIk_ = false;
      // Another controller ends the pass, since the layers walked belong to c. A Rebind to the
      // same controller does not.
      if (!self || !IsActiveAndEnabled() || Built() != c) return;
    }
  }
}

// ---- the system --------------------------------------------------------------------------------

AnimationSystem& AnimationSystem::Of(World& world) { return world.Statics().Get<AnimationSystem>(); }

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  // Both callbacks hold this object's address, so the destructor has to remove them from the
  // world.
  evaluateSystem_ = world_.AddSystem(SystemPhase::Animation, [this] { Evaluate(); });
  ikSystem_ = world_.AddSystem(SystemPhase::InverseKinematics, [this] { RunIk(); });
}

AnimationSystem::~AnimationSystem() {
  world_.RemoveSystem(SystemPhase::Animation, evaluateSystem_);
  world_.RemoveSystem(SystemPhase::InverseKinematics, ikSystem_);
}

void AnimationSystem::Join(Animator& animator) {
  // The flag keeps an animator in the list once. The copy constructor does not carry it over, so a
  // copy joins for itself.
  if (animator.registered_) return;
  animator.registered_ = true;
  animators_.emplace_back(&animator);
}

void AnimationSystem::Leave(Animator& animator) {
  if (!animator.registered_) return;
  animator.registered_ = false;
  // Entries whose animator is already gone are swept out here too; until then the loops below skip
  // them.
  std::erase_if(animators_, [&](const Ref<Animator>& ref) { return ref.Get() == &animator || !ref; });
}

void AnimationSystem::Evaluate() {
  const float dt = world_.Time().DeltaTime();
  // Walks a copy, because hooks and events can enable or disable animators and so change
  // animators_. One that joins meanwhile waits for the next frame, and one disabled meanwhile
  // fails the check below.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.Get();
    if (a != nullptr && a->IsActiveAndEnabled()) a->Evaluate(dt);
  }
}

void AnimationSystem::RunIk() {
  // Copied for the same reason: IK callbacks may also enable or disable animators.
  const std::vector<Ref<Animator>> animators = animators_;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.Get();
    if (a != nullptr && a->IsActiveAndEnabled()) a->RunIk();
  }
}

}  // namespace cairn::engine
