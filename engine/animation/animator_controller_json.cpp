/*
 * Turns the JSON text of an animator controller into a definition and, on request, into a built
 * controller. Parsing and the basic checks come from the shared document reader; the class here
 * walks the tree from the top, one method per kind of object, each returning a filled definition
 * by value to its caller. A path string grows along the way, so that a failure can name its place.
 * Hook names are looked up here in the caller's catalogue, while names of clips, parameters and
 * states are carried on as plain text.
 */
#include "engine/animation/animator_controller_json.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json_document_reader.h"

namespace cairn::engine {
namespace {

using Json = nlohmann::json;

// Each sub-state machine takes two levels (the list and the machine).
constexpr int kMaxDepth = 48;

// Given to the base reader as its way to fail, so errors found by the shared checks come out as
// the controller's own exception type.
void ThrowControllerError(const std::string& message) { throw AnimatorControllerError(message); }

class Reader : public JsonDocumentReader {
 public:
  explicit Reader(const StateHookCatalog& hooks) : JsonDocumentReader("animator controller document", &ThrowControllerError), hooks_(hooks) {}

  // The size and depth limits go into Parse, ahead of the recursive walk. The empty path stands
  // for the document's root.
  AnimatorControllerDefinition Read(std::string_view text) {
    const Json doc = Parse(text, kMaxAnimatorControllerBytes, kMaxDepth);
    AnimatorControllerDefinition d;
    Members(doc, "", {"name", "parameters", "clips", "layers"});
    d.Name = Text(doc, "", "name", true);
    List(doc, "", "parameters", [&](const Json& p, const std::string& at) { d.Parameters.push_back(Parameter(p, at)); });
    List(doc, "", "clips", [&](const Json& c, const std::string& at) { d.Clips.push_back(Clip(c, at)); });
    List(doc, "", "layers", [&](const Json& l, const std::string& at) { d.Layers.push_back(Layer(l, at)); });
    return d;
  }

 private:
  // The type is read before the default because it decides which field the default goes to: "int"
  // with a default of 3 sets DefaultInt and leaves DefaultFloat and DefaultBool as they were
  // constructed.
  AnimatorParameterDefinition Parameter(const Json& p, const std::string& at) {
    Members(p, at, {"name", "type", "default"});
    AnimatorParameterDefinition d;
    d.Name = Text(p, at, "name", true);
    const std::string type = Text(p, at, "type", true);
    if (type == "float") {
      d.Type = AnimatorParameterType::Float;
      d.DefaultFloat = Number(p, at, "default", false).value_or(0.0f);
    } else if (type == "int") {
      d.Type = AnimatorParameterType::Int;
      d.DefaultInt = Integer(p, at, "default");
    } else if (type == "bool" || type == "trigger") {
      // A trigger shares the boolean default, so its "default" must be true or false, not a
      // number.
      d.Type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      d.DefaultBool = Boolean(p, at, "default");
    } else {
      Fail(at + ".type", "\"" + type + "\" is no parameter type (float, int, bool, trigger)");
    }
    return d;
  }

  AnimationClip Clip(const Json& c, const std::string& at) {
    Members(c, at, {"name", "length", "events"});
    AnimationClip clip;
    clip.Name = Text(c, at, "name", true);
    // Dereferenced without a check: this rests on Number, when told the member is required,
    // failing rather than returning an empty optional. The event's time below relies on the same.
    clip.Length = *Number(c, at, "length", true);
    List(c, at, "events", [&](const Json& e, const std::string& where) {
      Members(e, where, {"time", "function", "float", "int", "string"});
      AnimationClipEvent ev;
      ev.Time = *Number(e, where, "time", true);
      ev.Event.FunctionName = Text(e, where, "function", true);
      ev.Event.FloatParameter = Number(e, where, "float", false).value_or(0.0f);
      ev.Event.IntParameter = Integer(e, where, "int");
      ev.Event.StringParameter = Text(e, where, "string", false);
      clip.Events.push_back(std::move(ev));
    });
    return clip;
  }

  AnimatorLayerDefinition Layer(const Json& l, const std::string& at) {
    Members(l, at, {"name", "ikPass", "machine", "anyState"});
    AnimatorLayerDefinition layer;
    layer.Name = Text(l, at, "name", true);
    layer.IkPass = Boolean(l, at, "ikPass");
    // The machine is a required member, which is why the found pointer is dereferenced directly.
    // Passing false makes Machine refuse a "name" here, since a layer's top machine goes by no
    // name of its own.
    layer.Machine = Machine(*Find(l, "machine", at, true), at + ".machine", false);
    // Read from the layer, beside "machine" and not inside it, so a nested machine with an
    // "anyState" member is refused.
    List(l, at, "anyState", [&](const Json& t, const std::string& where) { layer.AnyState.push_back(Transition(t, where)); });
    return layer;
  }

  // Calls itself for nested machines, with named true from the second level down. The recursion
  // has no counter of its own; the depth limit given to Parse bounds it. The root, the layer list,
  // the layer and its machine nest four deep, and each further machine adds its list and itself.
  AnimatorStateMachineDefinition Machine(const Json& m, const std::string& at, bool named) {
    if (named) {
      Members(m, at, {"name", "defaultState", "states", "machines", "hooks"});
    } else {
      Members(m, at, {"defaultState", "states", "machines", "hooks"});
    }
    AnimatorStateMachineDefinition machine;
    if (named) machine.Name = Text(m, at, "name", true);
    machine.DefaultState = Text(m, at, "defaultState", true);
    List(m, at, "states", [&](const Json& s, const std::string& where) { machine.States.push_back(State(s, where)); });
    List(m, at, "machines", [&](const Json& s, const std::string& where) { machine.Machines.push_back(Machine(s, where, true)); });
    machine.Hooks = Hooks(m, at);
    return machine;
  }

  AnimatorStateDefinition State(const Json& s, const std::string& at) {
    Members(s, at, {"name", "tag", "clip", "speed", "speedParameter", "loop", "hooks", "transitions"});
    AnimatorStateDefinition state;
    state.Name = Text(s, at, "name", true);
    state.Tag = Text(s, at, "tag", false);
    state.Clip = Text(s, at, "clip", false);
    // A missing speed means 1, unlike the other optional numbers in this reader, which fall back
    // to 0.
    state.Speed = Number(s, at, "speed", false).value_or(1.0f);
    state.SpeedParameter = Text(s, at, "speedParameter", false);
    state.Loop = Boolean(s, at, "loop");
    state.Hooks = Hooks(s, at);
    List(s, at, "transitions", [&](const Json& t, const std::string& where) { state.Transitions.push_back(Transition(t, where)); });
    return state;
  }

  // Serves both machines and states. Each match is copied out of the catalogue, so the definition
  // does not refer back to it. If two catalogue entries share a name, the first one is taken.
  std::vector<StateHookFactory> Hooks(const Json& object, const std::string& at) {
    std::vector<StateHookFactory> out;
    List(object, at, "hooks", [&](const Json& h, const std::string& where) {
      // Checked before the conversion because the JSON library would otherwise throw its own type
      // error, without the place in the document.
      if (!h.is_string()) Fail(where, "expected a hook's name, got " + KindOf(h));
      const std::string name = h.get<std::string>();
      for (const StateHookFactory& f : hooks_) {
        if (f.Name == name) {
          out.push_back(f);
          // Leaves the lambda for this one entry, not Hooks itself; the failure below is therefore
          // reached only when no catalogue entry matched.
          return;
        }
      }
      Fail(where, "no hook is named \"" + name + "\"");
    });
    return out;
  }

  // Used for a state's own transitions and for a layer's "anyState" list, so both accept the same
  // members. The destination is kept as text and is not looked up here.
  AnimatorTransitionDefinition Transition(const Json& t, const std::string& at) {
    Members(t, at, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorTransitionDefinition d;
    d.Destination = Text(t, at, "to", true);
    List(t, at, "conditions", [&](const Json& c, const std::string& where) {
      Members(c, where, {"parameter", "mode", "threshold"});
      AnimatorConditionDefinition condition;
      condition.Parameter = Text(c, where, "parameter", true);
      const std::string mode = Text(c, where, "mode", true);
      using M = AnimatorConditionMode;
      // The accepted spellings, matched exactly and with case: "ifNot" gives IfNot, while "ifnot"
      // matches no row and fails. A new mode needs a row here and a mention in the message below.
      static constexpr std::pair<const char*, M> kModes[] = {{"if", M::If},           {"ifNot", M::IfNot},
                                                             {"greater", M::Greater}, {"less", M::Less},
                                                             {"equals", M::Equals},   {"notEqual", M::NotEqual}};
      bool known = false;
      for (const auto& [name, value] : kModes) {
        if (mode == name) {
          condition.Mode = value;
          known = true;
        }
      }
      if (!known) Fail(where + ".mode", "\"" + mode + "\" is no condition mode (if, ifNot, greater, less, equals, notEqual)");
      // Optional for every mode: "greater" without a threshold is stored with 0, and a threshold
      // given with "if" is accepted and stored as well.
      condition.Threshold = Number(c, where, "threshold", false).value_or(0.0f);
      d.Conditions.push_back(std::move(condition));
    });
    // Kept as an optional, without a fallback, so that an exit time of 0 stays distinct from none
    // at all.
    d.ExitTime = Number(t, at, "exitTime", false);
    d.Duration = Number(t, at, "duration", false).value_or(0.0f);
    d.Offset = Number(t, at, "offset", false).value_or(0.0f);
    d.CanTransitionToSelf = Boolean(t, at, "canTransitionToSelf");
    return d;
  }

  // Held by reference, so the catalogue must outlive the reader. The functions below use a
  // temporary reader within one expression, which keeps this true.
  const StateHookCatalog& hooks_;
};

}  // namespace

AnimatorControllerDefinition ReadAnimatorControllerDefinition(std::string_view text, const StateHookCatalog& hooks) {
  return Reader(hooks).Read(text);
}

// Success of the reading step alone does not show that clips, parameters or destinations exist, as
// they reach Build still as names.
ControllerPtr ReadAnimatorController(std::string_view text, const StateHookCatalog& hooks) {
  return AnimatorController::Build(ReadAnimatorControllerDefinition(text, hooks));
}

}  // namespace cairn::engine
