/*
 * Turns an authored controller definition into an immutable controller in which names are replaced
 * by indices, and gives two ways of running it: with its own clips, or with some swapped. Build
 * drives a Builder through parameters, clips and then layers; the first fault throws, so a
 * half-built controller is not handed out. Each layer takes two passes, one that numbers its
 * machines and states, and one that resolves default states and transitions against those numbers.
 * Parameter, clip, state and machine indices are positions in vectors that keep the authored or
 * collected order, so reordering any of them would redirect the references. The two runtime
 * wrappers share the built controller and look clips up by those same indices.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace cairn::engine {
namespace {

// Precomputes the CRC step for each byte value by shifting out eight bits and folding in the
// polynomial whenever a 1 falls off. For example, entry 128 (binary 10000000) shifts down to 1 in
// seven steps, and the eighth folds, leaving 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Builds one controller; every fault is thrown with the place it lies at.
class Builder {
 public:
  explicit Builder(const AnimatorControllerDefinition& d) : d_(d) {}

  // Being marked noreturn lets a function that returns a value end in this call, as the builder's
  // ParameterIndex does, and lets code after a check rely on the condition having held.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimatorControllerError("animator controller " + Quoted(d_.Name) + ": " + where + ": " + what);
  }

  void Parameters(std::vector<AnimatorController::Parameter>& out) {
    // Maps each hash to the first name that produced it. Lookups in the built controller go by
    // hash alone, so two different names with one hash are refused just like a repeated name; the
    // message tells the two cases apart.
    std::map<std::int32_t, std::string> seen;
    for (std::size_t i = 0; i < d_.Parameters.size(); ++i) {
      const auto& p = d_.Parameters[i];
      const std::string where = "parameters[" + std::to_string(i) + "]";
      if (p.Name.empty()) Fail(where + ".name", "a parameter needs a name");
      if (!std::isfinite(p.DefaultFloat)) Fail(where + ".default", "not a finite number");
      const std::int32_t hash = AnimatorNameHash(p.Name);
      if (auto [it, added] = seen.emplace(hash, p.Name); !added) {
        Fail(where + ".name", it->second == p.Name ? "a second parameter named " + Quoted(p.Name)
                                                   : "the name " + Quoted(p.Name) + " hashes like " + Quoted(it->second));
      }
      out.push_back({p.Name, hash, p.Type, p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    }
  }

  void Clips(std::vector<ClipPtr>& out) {
    for (std::size_t i = 0; i < d_.Clips.size(); ++i) {
      const AnimationClip& c = d_.Clips[i];
      const std::string where = "clips[" + std::to_string(i) + "]";
      if (c.Name.empty()) Fail(where + ".name", "a clip needs a name");
      for (std::size_t k = 0; k < i; ++k) {
        if (d_.Clips[k].Name == c.Name) Fail(where + ".name", "a second clip named " + Quoted(c.Name));
      }
      // The finiteness test has to stand beside the comparison: NaN compares false with
      // everything, so a range check alone would let it through. The same pairing recurs for event
      // times, exit times, durations and offsets.
      if (!std::isfinite(c.Length) || c.Length <= 0.0f) Fail(where + ".length", "a clip lasts a finite time above 0");
      for (std::size_t e = 0; e < c.Events.size(); ++e) {
        const auto& ev = c.Events[e];
        const std::string at = where + ".events[" + std::to_string(e) + "]";
        if (!std::isfinite(ev.Time) || ev.Time < 0.0f || ev.Time > c.Length) {
          Fail(at + ".time", "an event lies between 0 and the clip's length");
        }
        if (ev.Event.FunctionName.empty()) Fail(at + ".function", "an event names a method");
        if (!std::isfinite(ev.Event.FloatParameter)) Fail(at + ".float", "not a finite number");
      }
      // In time order, so that one move raises them as they come.
      AnimationClip sorted = c;
      std::stable_sort(sorted.Events.begin(), sorted.Events.end(),
                       [](const AnimationClipEvent& x, const AnimationClipEvent& y) { return x.Time < y.Time; });
      out.push_back(std::make_shared<const AnimationClip>(std::move(sorted)));
    }
  }

  // Builds one layer from the builder's shared working members, which are reset here, so names may
  // repeat between layers but not within one. The parameters passed in must already be complete,
  // since speed parameters and conditions are looked up in them.
  AnimatorController::Layer Layer(std::size_t index, const std::vector<AnimatorController::Parameter>& parameters) {
    const AnimatorLayerDefinition& l = d_.Layers[index];
    layerWhere_ = "layers[" + std::to_string(index) + "]";
    if (l.Name.empty()) Fail(layerWhere_ + ".name", "a layer needs a name");
    for (std::size_t k = 0; k < index; ++k) {
      if (d_.Layers[k].Name == l.Name) Fail(layerWhere_ + ".name", "a second layer named " + Quoted(l.Name));
    }
    parameters_ = &parameters;
    layer_ = {};
    layer_.Name = l.Name;
    layer_.IkPass = l.IkPass;
    names_.clear();
    pending_.clear();
    Collect(l.Machine, -1, layerWhere_ + ".machine", l.Name);
    // Runs after the whole tree has been collected, so a transition or default may name a state or
    // machine that is authored later or nested elsewhere in the layer.
    for (const Pending& p : pending_) ResolveMachine(p);
    for (std::size_t i = 0; i < l.AnyState.size(); ++i) {
      layer_.AnyState.push_back(Transition(l.AnyState[i], layerWhere_ + ".anyState[" + std::to_string(i) + "]", true));
    }
    // The explicit move is needed because a member is not moved from implicitly on return; the
    // next call assigns a fresh layer before using it again.
    return std::move(layer_);
  }

 private:
  // What a name in the layer refers to: Index counts into the layer's Machines when IsMachine is
  // set, otherwise into its States.
  struct Named {
    bool IsMachine = false;
    int Index = 0;
  };
  // A machine whose default state and transitions wait for every name of the layer.
  struct Pending {
    // Points into the definition held by reference in d_, which must therefore outlive the
    // builder's work.
    const AnimatorStateMachineDefinition* Machine;
    int Index;
    std::string Where;
  };

  // States and sub-state machines share one map, so a state cannot bear the name of a machine in
  // its layer; otherwise a transition's destination would be ambiguous.
  void Name(const std::string& name, const std::string& where, Named named) {
    if (name.empty()) Fail(where + ".name", named.IsMachine ? "a sub-state machine needs a name" : "a state needs a name");
    if (!names_.emplace(name, named).second) {
      Fail(where + ".name", "a second state or state machine named " + Quoted(name) + " in the layer");
    }
  }

  // Tests that each factory can be called but makes no hook; the factories themselves are copied
  // into the built machine or state.
  void Hooks(const std::vector<StateHookFactory>& hooks, const std::string& where) {
    for (std::size_t i = 0; i < hooks.size(); ++i) {
      if (!hooks[i].Make) Fail(where + ".hooks[" + std::to_string(i) + "]", "the hook " + Quoted(hooks[i].Name) + " has no maker");
    }
  }

  // First pass: numbers a machine, then its own states, then descends into its sub-machines, so a
  // parent has a lower index than its children. A root holding A (which holds B) and then C gives
  // root 0, A 1, B 2, C 3. The root's name is not registered, so no transition can name it as a
  // destination.
  void Collect(const AnimatorStateMachineDefinition& m, int parent, const std::string& where, const std::string& path) {
    const int index = static_cast<int>(layer_.Machines.size());
    if (parent >= 0) Name(m.Name, where, {true, index});
    Hooks(m.Hooks, where);
    AnimatorController::Machine machine;
    machine.Name = parent < 0 ? std::string() : m.Name;
    machine.FullPath = path;
    machine.FullPathHash = AnimatorNameHash(path);
    machine.Parent = parent;
    machine.Hooks = m.Hooks;
    layer_.Machines.push_back(std::move(machine));
    // Pushed together with the machine so that both vectors share one numbering; DefaultOf indexes
    // pending_ by machine index and depends on this.
    pending_.push_back({&m, index, where});
    for (std::size_t i = 0; i < m.States.size(); ++i) {
      const AnimatorStateDefinition& s = m.States[i];
      const std::string at = where + ".states[" + std::to_string(i) + "]";
      // The index is the size before the push further down, so nothing may be added to States
      // between the two.
      Name(s.Name, at, {false, static_cast<int>(layer_.States.size())});
      Hooks(s.Hooks, at);
      AnimatorController::State state;
      state.Name = s.Name;
      state.FullPath = path + "." + s.Name;
      state.ShortNameHash = AnimatorNameHash(s.Name);
      state.FullPathHash = AnimatorNameHash(state.FullPath);
      for (const auto& other : layer_.States) {
        // Equal names were already refused above, so a match here means two different names with
        // the same hash, which a lookup by short name could not tell apart.
        if (other.ShortNameHash == state.ShortNameHash) Fail(at + ".name", "the name " + Quoted(s.Name) + " hashes like " + Quoted(other.Name));
      }
      state.Tag = s.Tag;
      state.TagHash = AnimatorNameHash(s.Tag);
      if (!s.Clip.empty()) {
        // The index is found in the definition's clips yet used with the built ones; this holds
        // because Clips pushes exactly one built clip per authored clip, in the same order.
        state.Clip = ClipIndex(s.Clip);
        if (state.Clip < 0) Fail(at + ".clip", "no clip of the controller is named " + Quoted(s.Clip));
      }
      // Zero and negative speeds pass; finiteness is the sole demand.
      if (!std::isfinite(s.Speed)) Fail(at + ".speed", "not a finite number");
      state.Speed = s.Speed;
      if (!s.SpeedParameter.empty()) {
        state.SpeedParameter = ParameterIndex(s.SpeedParameter, at + ".speedParameter");
        if ((*parameters_)[static_cast<std::size_t>(state.SpeedParameter)].Type != AnimatorParameterType::Float) {
          Fail(at + ".speedParameter", "the speed multiplier " + Quoted(s.SpeedParameter) + " is not a float parameter");
        }
      }
      state.Loop = s.Loop;
      state.Machine = index;
      state.Hooks = s.Hooks;
      layer_.States.push_back(std::move(state));
    }
    for (std::size_t i = 0; i < m.Machines.size(); ++i) {
      const auto& sub = m.Machines[i];
      Collect(sub, index, where + ".machines[" + std::to_string(i) + "]", path + "." + sub.Name);
    }
  }

  // Climbs the parent links from a machine up to the root, whose parent is -1. A machine counts as
  // lying within itself.
  bool Within(int machine, int ancestor) const {
    for (int m = machine; m >= 0; m = layer_.Machines[static_cast<std::size_t>(m)].Parent) {
      if (m == ancestor) return true;
    }
    return false;
  }

  // The state a destination name stands for: the state, or the default state of the machine.
  int StateOf(const std::string& name, const std::string& where) {
    const auto it = names_.find(name);
    if (it == names_.end()) Fail(where, "no state or state machine of the layer is named " + Quoted(name));
    if (!it->second.IsMachine) return it->second.Index;
    return DefaultOf(it->second.Index);
  }

  // Follows default names down until it reaches a state. If the root defaults to machine Attack
  // and Attack defaults to state Swing, both yield Swing's index. A default may lie at any depth
  // inside its machine, but must be strictly inside; each recursive step thus goes deeper, and the
  // descent ends.
  int DefaultOf(int machine) {
    const Pending& p = pending_[static_cast<std::size_t>(machine)];
    const std::string where = p.Where + ".defaultState";
    const std::string& name = p.Machine->DefaultState;
    if (name.empty()) Fail(where, "a state machine needs a default state");
    const auto it = names_.find(name);
    if (it == names_.end()) Fail(where, "no state or state machine of the layer is named " + Quoted(name));
    // For a machine the parent is tested rather than the machine itself, so that the target has to
    // be a descendant.
    const int holder = it->second.IsMachine ? layer_.Machines[static_cast<std::size_t>(it->second.Index)].Parent
                                            : layer_.States[static_cast<std::size_t>(it->second.Index)].Machine;
    if ((it->second.IsMachine && it->second.Index == machine) || !Within(holder, machine)) {
      Fail(where, Quoted(name) + " does not lie inside this state machine");
    }
    return it->second.IsMachine ? DefaultOf(it->second.Index) : it->second.Index;
  }

  // Second pass for one machine: fills in its default state, then the transitions of the states it
  // holds directly. Nested machines have pending entries of their own.
  void ResolveMachine(const Pending& p) {
    layer_.Machines[static_cast<std::size_t>(p.Index)].DefaultState = DefaultOf(p.Index);
    for (std::size_t i = 0; i < p.Machine->States.size(); ++i) {
      const AnimatorStateDefinition& s = p.Machine->States[i];
      // Cannot miss, because the first pass registered every state, and names are unique in the
      // layer, so this finds the very state being resolved.
      const int state = names_.at(s.Name).Index;
      for (std::size_t t = 0; t < s.Transitions.size(); ++t) {
        const std::string at = p.Where + ".states[" + std::to_string(i) + "].transitions[" + std::to_string(t) + "]";
        auto resolved = Transition(s.Transitions[t], at, false);
        layer_.States[static_cast<std::size_t>(state)].Transitions.push_back(std::move(resolved));
      }
    }
  }

  int ParameterIndex(const std::string& name, const std::string& where) const {
    for (std::size_t i = 0; i < parameters_->size(); ++i) {
      if ((*parameters_)[i].Name == name) return static_cast<int>(i);
    }
    Fail(where, "no parameter of the controller is named " + Quoted(name));
  }

  int ClipIndex(const std::string& name) const {
    for (std::size_t i = 0; i < d_.Clips.size(); ++i) {
      if (d_.Clips[i].Name == name) return static_cast<int>(i);
    }
    return -1;
  }

  // Resolves one transition, for a state or for the any-state list. Its destination is always
  // stored as a state index, even when the definition names a machine, so a fault in that
  // machine's default is reported at the machine rather than at the transition.
  AnimatorController::Transition Transition(const AnimatorTransitionDefinition& t, const std::string& where, bool anyState) {
    AnimatorController::Transition out;
    out.Destination = StateOf(t.Destination, where + ".to");
    for (std::size_t i = 0; i < t.Conditions.size(); ++i) {
      const auto& c = t.Conditions[i];
      const std::string at = where + ".conditions[" + std::to_string(i) + "]";
      const int p = ParameterIndex(c.Parameter, at + ".parameter");
      const AnimatorParameterType type = (*parameters_)[static_cast<std::size_t>(p)].Type;
      using M = AnimatorConditionMode;
      using T = AnimatorParameterType;
      // If takes a bool or a trigger, IfNot a bool alone, Greater and Less a float or an int; the
      // remaining modes, Equals and NotEqual, take an int alone. Greater on a bool is thus
      // refused, and so is Equals on a float.
      const bool fits = c.Mode == M::If ? type == T::Bool || type == T::Trigger
                        : c.Mode == M::IfNot ? type == T::Bool
                        : c.Mode == M::Greater || c.Mode == M::Less ? type == T::Float || type == T::Int
                                                                    : type == T::Int;
      if (!fits) Fail(at + ".mode", "the mode does not suit the parameter " + Quoted(c.Parameter));
      if (!std::isfinite(c.Threshold)) Fail(at + ".threshold", "not a finite number");
      out.Conditions.push_back({p, c.Mode, c.Threshold});
    }
    // There is no upper bound, so an exit time above 1 is accepted. An exit time of 0 still counts
    // as present, which matters for the check that a transition has a condition or an exit time.
    if (t.ExitTime && (!std::isfinite(*t.ExitTime) || *t.ExitTime < 0.0f)) Fail(where + ".exitTime", "a finite number from 0 up");
    if (!std::isfinite(t.Duration) || t.Duration < 0.0f) Fail(where + ".duration", "a finite number from 0 up");
    if (!std::isfinite(t.Offset) || t.Offset < 0.0f) Fail(where + ".offset", "a finite number from 0 up");
    // It would hold in every evaluation and never let the animator rest.
    if (t.Conditions.empty() && !t.ExitTime) Fail(where, "a transition needs a condition or an exit time");
    if (t.CanTransitionToSelf && !anyState) Fail(where + ".canTransitionToSelf", "only any-state transitions have it");
    out.ExitTime = t.ExitTime;
    out.Duration = t.Duration;
    out.Offset = t.Offset;
    out.CanTransitionToSelf = t.CanTransitionToSelf;
    return out;
  }

  const AnimatorControllerDefinition& d_;
  const std::vector<AnimatorController::Parameter>* parameters_ = nullptr;
  std::string layerWhere_;
  AnimatorController::Layer layer_;
  std::map<std::string, Named> names_;
  std::vector<Pending> pending_;
};

}  // namespace

// Starts from all ones and inverts at the end, so an empty name hashes to 0, as does the tag of a
// state without one. The final cast keeps the bits, so hashes with the top bit set come out
// negative.
std::int32_t AnimatorNameHash(std::string_view name) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : name) crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
  return static_cast<std::int32_t>(crc ^ 0xFFFFFFFFu);
}

// The definition is taken by value and lives until the return, which covers the references and
// pointers the builder keeps into it. Parameters and clips come before layers because states and
// conditions are resolved against them.
ControllerPtr AnimatorController::Build(AnimatorControllerDefinition definition) {
  Builder builder(definition);
  // Uses new directly because the constructor is private and std::make_shared could not reach it.
  std::shared_ptr<AnimatorController> c(new AnimatorController());
  c->name_ = definition.Name;
  builder.Parameters(c->parameters_);
  builder.Clips(c->clips_);
  if (definition.Layers.empty()) builder.Fail("layers", "a controller needs a layer");
  for (std::size_t i = 0; i < definition.Layers.size(); ++i) c->layers_.push_back(builder.Layer(i, c->parameters_));
  return c;
}

// The first match is the only one, since Build refuses parameters whose hashes coincide.
int AnimatorController::ParameterIndex(std::int32_t hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].Hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::ClipIndex(std::string_view name) const {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i]->Name == name) return static_cast<int>(i);
  }
  return -1;
}

PlainController::PlainController(ControllerPtr controller) : controller_(std::move(controller)) {
  // Tests the member, not the argument, which is null after being moved from.
  if (!controller_) throw std::invalid_argument("a runtime controller needs a controller");
}

// The checked access throws std::out_of_range for a bad index. The -1 of a state without a clip
// becomes a huge unsigned value and throws too, so callers must handle that case first.
const ClipPtr& PlainController::ClipAt(int index) const { return controller_->Clips().at(static_cast<std::size_t>(index)); }

AnimatorOverrideController::AnimatorOverrideController(ControllerPtr base) : base_(std::move(base)) {
  if (!base_) throw std::invalid_argument("an override controller needs a base controller");
  // One pair per base clip in the base's order, which is what lets ClipAt use a state's clip index
  // directly. Later calls replace the second half of a pair but do not add or remove pairs.
  for (const ClipPtr& clip : base_->Clips()) overrides_.emplace_back(clip, nullptr);
}

// With base clips Idle and Run and an override set for Run, index 1 gives the override and index 0
// still gives Idle. The reference points into the stored pair, so a later Set on that clip can
// change what it refers to.
const ClipPtr& AnimatorOverrideController::ClipAt(int index) const {
  const auto& pair = overrides_.at(static_cast<std::size_t>(index));
  return pair.second ? pair.second : pair.first;
}

// Merges rather than replaces: base clips not listed keep their overrides, a null second half
// clears one, and when a name is listed twice the later pair wins. Pairs with a null base are
// skipped because there is no name to match.
void AnimatorOverrideController::ApplyOverrides(const Overrides& overrides) {
  for (const auto& [base, clip] : overrides) {
    if (base) Set(base->Name, clip);
  }
}

// Unlike ClipAt, this does not fall back to the base clip.
ClipPtr AnimatorOverrideController::Get(std::string_view baseClipName) const {
  for (const auto& [base, clip] : overrides_) {
    if (base->Name == baseClipName) return clip;
  }
  return nullptr;
}

// Matches the base clip's name even after a swap, so an override is replaced or cleared under the
// original name, not its own. Passing null restores the base clip.
void AnimatorOverrideController::Set(std::string_view baseClipName, ClipPtr clip) {
  for (auto& [base, current] : overrides_) {
    if (base->Name == baseClipName) {
      current = std::move(clip);
      return;
    }
  }
}

}  // namespace cairn::engine
