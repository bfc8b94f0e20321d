#include "engine/animation/animator_controller_json.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cairn::engine {
namespace {

using Json = nlohmann::json;

// Each sub-state machine takes two levels (the list and the machine).
constexpr int kMaxDepth = 48;

std::string KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::null: return "null";
    default: return "something else";
  }
}

class Reader {
 public:
  explicit Reader(const StateHookCatalog& hooks) : hooks_(hooks) {}

  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw AnimatorControllerError("animator controller document: " + (where.empty() ? std::string() : where + ": ") + what);
  }

  AnimatorControllerDefinition Controller(const Json& doc) {
    AnimatorControllerDefinition d;
    Members(doc, "", {"name", "parameters", "clips", "layers"});
    d.Name = Text(doc, "", "name", true);
    List(doc, "", "parameters", [&](const Json& p, const std::string& at) { d.Parameters.push_back(Parameter(p, at)); });
    List(doc, "", "clips", [&](const Json& c, const std::string& at) { d.Clips.push_back(Clip(c, at)); });
    List(doc, "", "layers", [&](const Json& l, const std::string& at) { d.Layers.push_back(Layer(l, at)); });
    return d;
  }

 private:
  static std::string Join(const std::string& where, const char* member) {
    return where.empty() ? std::string(member) : where + "." + member;
  }

  static void Members(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    if (!object.is_object()) Fail(where, "expected an object, got " + KindOf(object));
    for (const auto& [key, value] : object.items()) {
      bool found = false;
      for (const char* k : known) found = found || key == k;
      if (!found) Fail(where, "unknown member \"" + key + "\"");
    }
  }

  static const Json* Find(const Json& object, const char* member, const std::string& where, bool required) {
    const auto it = object.find(member);
    if (it == object.end()) {
      if (required) Fail(where, "member \"" + std::string(member) + "\" missing");
      return nullptr;
    }
    return &*it;
  }

  static std::string Text(const Json& object, const std::string& where, const char* member, bool required) {
    const Json* v = Find(object, member, where, required);
    if (v == nullptr) return {};
    if (!v->is_string()) Fail(Join(where, member), "expected a text, got " + KindOf(*v));
    return v->get<std::string>();
  }

  static std::optional<float> Number(const Json& object, const std::string& where, const char* member, bool required) {
    const Json* v = Find(object, member, where, required);
    if (v == nullptr) return std::nullopt;
    if (!v->is_number()) Fail(Join(where, member), "expected a number, got " + KindOf(*v));
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) Fail(Join(where, member), "the number is out of range");
    return static_cast<float>(d);
  }

  static int Integer(const Json& object, const std::string& where, const char* member) {
    const Json* v = Find(object, member, where, false);
    if (v == nullptr) return 0;
    if (!v->is_number_integer()) Fail(Join(where, member), "expected an integer, got " + KindOf(*v));
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      v->get<std::int64_t>() > std::numeric_limits<int>::max()) {
      Fail(Join(where, member), "the integer is out of range");
    }
    return static_cast<int>(v->get<std::int64_t>());
  }

  static bool Boolean(const Json& object, const std::string& where, const char* member) {
    const Json* v = Find(object, member, where, false);
    if (v == nullptr) return false;
    if (!v->is_boolean()) Fail(Join(where, member), "expected a boolean, got " + KindOf(*v));
    return v->get<bool>();
  }

  static void List(const Json& object, const std::string& where, const char* member,
                   const std::function<void(const Json&, const std::string&)>& each) {
    const Json* v = Find(object, member, where, false);
    if (v == nullptr) return;
    const std::string at = Join(where, member);
    if (!v->is_array()) Fail(at, "expected an array, got " + KindOf(*v));
    for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], at + "[" + std::to_string(i) + "]");
  }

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
    layer.Machine = Machine(*Find(l, "machine", at, true), at + ".machine", false);
    List(l, at, "anyState", [&](const Json& t, const std::string& where) { layer.AnyState.push_back(Transition(t, where)); });
    return layer;
  }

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
    state.Speed = Number(s, at, "speed", false).value_or(1.0f);
    state.SpeedParameter = Text(s, at, "speedParameter", false);
    state.Loop = Boolean(s, at, "loop");
    state.Hooks = Hooks(s, at);
    List(s, at, "transitions", [&](const Json& t, const std::string& where) { state.Transitions.push_back(Transition(t, where)); });
    return state;
  }

  std::vector<StateHookFactory> Hooks(const Json& object, const std::string& at) {
    std::vector<StateHookFactory> out;
    List(object, at, "hooks", [&](const Json& h, const std::string& where) {
      if (!h.is_string()) Fail(where, "expected a hook's name, got " + KindOf(h));
      const std::string name = h.get<std::string>();
      for (const StateHookFactory& f : hooks_) {
        if (f.Name == name) {
          out.push_back(f);
          return;
        }
      }
      Fail(where, "no hook is named \"" + name + "\"");
    });
    return out;
  }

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
      condition.Threshold = Number(c, where, "threshold", false).value_or(0.0f);
      d.Conditions.push_back(std::move(condition));
    });
    d.ExitTime = Number(t, at, "exitTime", false);
    d.Duration = Number(t, at, "duration", false).value_or(0.0f);
    d.Offset = Number(t, at, "offset", false).value_or(0.0f);
    d.CanTransitionToSelf = Boolean(t, at, "canTransitionToSelf");
    return d;
  }

  const StateHookCatalog& hooks_;
};

}  // namespace

namespace {

// Follows the parse to name the place of a member given twice, which the parsed document would
// no longer show (the last one would silently win), and bounds the nesting.
class DuplicateFinder {
 public:
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxDepth) Reader::Fail("", "it nests deeper than " + std::to_string(kMaxDepth) + " levels");
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        Element();
        frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Json::parse_event_t::key: {
        if (frames_.empty()) break;
        const std::string key = parsed.get<std::string>();
        if (!frames_.back().Keys.insert(key).second) Reader::Fail(Path(), "member \"" + key + "\" given twice");
        frames_.back().Key = key;
        break;
      }
      case Json::parse_event_t::value:
        Element();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool Array = false;
    std::size_t Count = 0;
    std::string Key;
    std::set<std::string> Keys;
  };
  void Element() {
    if (!frames_.empty() && frames_.back().Array) ++frames_.back().Count;
  }
  // The place of the innermost open object.
  std::string Path() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& parent = frames_[i];
      if (parent.Array) {
        path += "[" + std::to_string(parent.Count - 1) + "]";
      } else {
        path += (path.empty() ? "" : ".") + parent.Key;
      }
    }
    return path;
  }
  std::vector<Frame> frames_;
};

}  // namespace

AnimatorControllerDefinition ReadAnimatorControllerDefinition(std::string_view text, const StateHookCatalog& hooks) {
  if (text.size() > kMaxAnimatorControllerBytes) {
    Reader::Fail("", "it is larger than " + std::to_string(kMaxAnimatorControllerBytes) + " bytes");
  }
  Json document;
  try {
    document = Json::parse(text.begin(), text.end(), DuplicateFinder());
  } catch (const Json::exception& e) {
    Reader::Fail("", std::string("it is not JSON: ") + e.what());
  }
  return Reader(hooks).Controller(document);
}

ControllerPtr ReadAnimatorController(std::string_view text, const StateHookCatalog& hooks) {
  return AnimatorController::Build(ReadAnimatorControllerDefinition(text, hooks));
}

}  // namespace cairn::engine
