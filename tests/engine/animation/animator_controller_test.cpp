// Controllers as data: the name hash, what Build refuses and where it says the fault lies, the
// JSON form (read to the same rig, faults named by place), and override controllers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/animation/test_rig.h"

namespace cairn::engine::test {
namespace {

// The expected values are the unsigned CRC-32 reinterpreted as two's complement: 0xCBF43926 is
// 3421780262, and 3421780262 - 4294967296 = -873187034. An implementation that widened the result
// to 64 bits or dropped the sign would miss the negative rows.
TEST(AnimatorNameHashTest, IsCrc32OfTheNameAsASignedInteger) {
  const struct {
    const char* Name;
    std::int32_t Hash;
  } cases[] = {
      {"", 0},
      {"123456789", -873187034},  // the CRC-32 check value 0xCBF43926
      {"a", -390611389},
      {"Idle", 2081823275},
      {"InAttackState", -780660507},
      {"Base.Combat.Swing", -1944883128},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnimatorNameHash(c.Name), c.Hash) << c.Name;
    // The free function and the static method must agree, because controllers are searched with
    // hashes from the one and animators are driven with hashes from the other.
    EXPECT_EQ(Animator::StringToHash(c.Name), c.Hash) << c.Name;
  }
}

// Build turns a definition full of names into lists that refer to each other by index. This test
// follows those indices back to the names they came from.
TEST(AnimatorControllerTest, ResolvesNamesPathsAndDefaults) {
  const auto c = AnimatorController::Build(RigDefinition(std::make_shared<HookLog>()));
  // An ASSERT, since the lines below index into the layers and would read out of range if one were
  // missing.
  ASSERT_EQ(c->Layers().size(), 2u);
  const auto& base = c->Layers()[0];
  EXPECT_EQ(base.States[static_cast<std::size_t>(base.DefaultState())].Name, "Idle");
  // A layer keeps the states of all its machines in one flat list. Idle and Run of the outer
  // machine take 0 and 1, so the swing of the nested machine is 2.
  const auto& swing = base.States[2];
  EXPECT_EQ(swing.FullPath, "Base.Combat.Swing");
  EXPECT_EQ(swing.FullPathHash, AnimatorNameHash("Base.Combat.Swing"));
  // A state refers to its machine by index into the same layer's Machines. The machine's path is
  // the state's path without the last name.
  EXPECT_EQ(base.Machines[static_cast<std::size_t>(swing.Machine)].FullPath, "Base.Combat");
  // A transition to a machine goes to its default state.
  EXPECT_EQ(base.States[0].Transitions[1].Destination, 2);
  // The lookup takes a hash and returns the position in the order of declaration. An unknown hash
  // gives -1, so a caller has to test the result before using it as an index into Parameters().
  EXPECT_EQ(c->ParameterIndex(AnimatorNameHash("AttackSpeed")), 3);
  EXPECT_EQ(c->ParameterIndex(AnimatorNameHash("Nope")), -1);
  EXPECT_EQ(c->Parameters()[3].DefaultFloat, 1.0f);
}

// Each row starts from a rig that builds and spoils one thing, so the message that comes back
// belongs to that change alone.
TEST(AnimatorControllerTest, RefusesFaultyDefinitionsNamingThePlace) {
  using M = AnimatorConditionMode;
  using Change = std::function<void(AnimatorControllerDefinition&)>;
  // The return type is spelled out because a lambda without it would deduce a value, and the rows
  // would then edit a copy of the state instead of the definition.
  const auto swing = [](AnimatorControllerDefinition& d) -> AnimatorStateDefinition& {
    return d.Layers[0].Machine.Machines[0].States[0];
  };
  // Message is a fragment of the full text, and several rows give just the tail of the path.
  // Indices count from 0 after the change: the rig has five parameters, so the one pushed on top
  // is parameters[5]. Names resolve within one layer, which is why "Death", a state of layer 1, is
  // unknown to a transition of layer 0.
  const struct {
    const char* Fault;
    Change Apply;
    const char* Message;
  } cases[] = {
      {"no layer", [](auto& d) { d.Layers.clear(); }, "layers: a controller needs a layer"},
      {"parameter twice", [](auto& d) { d.Parameters.push_back({"Speed"}); },
       "parameters[5].name: a second parameter named \"Speed\""},
      {"clip of no length", [](auto& d) { d.Clips[1].Length = 0.0f; }, "clips[1].length: a clip lasts a finite time above 0"},
      {"event after the clip's end", [](auto& d) { d.Clips[2].Events[0].Time = 0.75f; },
       "clips[2].events[0].time: an event lies between 0 and the clip's length"},
      {"event naming no method", [](auto& d) { d.Clips[2].Events[0].Event.FunctionName.clear(); },
       "clips[2].events[0].function: an event names a method"},
      {"layer name twice", [](auto& d) { d.Layers[1].Name = "Base"; }, "layers[1].name: a second layer named \"Base\""},
      {"state name twice in a layer", [=](auto& d) { swing(d).Name = "Idle"; },
       "layers[0].machine.machines[0].states[0].name: a second state or state machine named \"Idle\" in the layer"},
      {"unknown clip", [=](auto& d) { swing(d).Clip = "Atack"; },
       "layers[0].machine.machines[0].states[0].clip: no clip of the controller is named \"Atack\""},
      {"speed multiplier of another type", [=](auto& d) { swing(d).SpeedParameter = "IsDead"; },
       "states[0].speedParameter: the speed multiplier \"IsDead\" is not a float parameter"},
      {"unknown destination", [](auto& d) { d.Layers[0].Machine.States[0].Transitions[0].Destination = "Rnu"; },
       "layers[0].machine.states[0].transitions[0].to: no state or state machine of the layer is named \"Rnu\""},
      {"destination on another layer", [](auto& d) { d.Layers[0].Machine.States[0].Transitions[0].Destination = "Death"; },
       "layers[0].machine.states[0].transitions[0].to: no state or state machine of the layer is named \"Death\""},
      {"unknown condition parameter", [](auto& d) { d.Layers[1].AnyState[0].Conditions[0].Parameter = "Dead"; },
       "layers[1].anyState[0].conditions[0].parameter: no parameter of the controller is named \"Dead\""},
      {"mode that does not suit the parameter", [](auto& d) { d.Layers[1].AnyState[0].Conditions[0].Mode = M::Greater; },
       "layers[1].anyState[0].conditions[0].mode: the mode does not suit the parameter \"IsDead\""},
      {"equality on a float", [](auto& d) { d.Layers[0].Machine.States[0].Transitions[0].Conditions[0].Mode = M::Equals; },
       "transitions[0].conditions[0].mode: the mode does not suit the parameter \"Speed\""},
      {"transition that always holds", [=](auto& d) { swing(d).Transitions[0].ExitTime.reset(); },
       "machines[0].states[0].transitions[0]: a transition needs a condition or an exit time"},
      {"negative duration", [](auto& d) { d.Layers[0].Machine.States[0].Transitions[0].Duration = -1.0f; },
       "transitions[0].duration: a finite number from 0 up"},
      {"to itself outside any state", [](auto& d) { d.Layers[0].Machine.States[0].Transitions[0].CanTransitionToSelf = true; },
       "transitions[0].canTransitionToSelf: only any-state transitions have it"},
      {"no default state", [](auto& d) { d.Layers[0].Machine.Machines[0].DefaultState.clear(); },
       "layers[0].machine.machines[0].defaultState: a state machine needs a default state"},
      {"default state outside the machine", [](auto& d) { d.Layers[0].Machine.Machines[0].DefaultState = "Idle"; },
       "layers[0].machine.machines[0].defaultState: \"Idle\" does not lie inside this state machine"},
      {"machine as its own default", [](auto& d) { d.Layers[0].Machine.Machines[0].DefaultState = "Combat"; },
       "layers[0].machine.machines[0].defaultState: \"Combat\" does not lie inside this state machine"},
      {"hook without a maker", [=](auto& d) { swing(d).Hooks[0].Make = nullptr; },
       "states[0].hooks[0]: the hook \"swing\" has no maker"},
  };
  for (const auto& c : cases) {
    // The definition is built anew for each row, because the change is made in place and Build
    // then takes the definition by move. Reusing one would pile up the faults.
    AnimatorControllerDefinition d = RigDefinition(std::make_shared<HookLog>());
    c.Apply(d);
    try {
      AnimatorController::Build(std::move(d));
      // Reached when Build did not throw. ADD_FAILURE does not end the test, so the remaining rows
      // still run.
      ADD_FAILURE() << c.Fault << ": built";
    } catch (const AnimatorControllerError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match at the very start and nowhere else, so this
      // checks that the message begins with the controller's name.
      EXPECT_EQ(message.rfind("animator controller \"Survivor\": ", 0), 0u) << c.Fault << ": " << message;
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Fault << ": " << message;
    }
  }
}

// Both ways of describing the rig go through the same comparison, layer by layer and state by
// state. A change to RigDefinition therefore needs the same change in kRigJson, and the other way
// round.
TEST(AnimatorControllerJsonTest, ReadsTheRigAsTheCodeWritesIt) {
  const auto log = std::make_shared<HookLog>();
  const auto fromJson = ReadAnimatorController(kRigJson, RigHooks(log));
  const auto fromCode = AnimatorController::Build(RigDefinition(log));
  EXPECT_EQ(fromJson->Name(), fromCode->Name());
  // The sizes are asserted before each loop, since the loops index both sides with one counter and
  // a shorter list would be read past its end.
  ASSERT_EQ(fromJson->Parameters().size(), fromCode->Parameters().size());
  for (std::size_t i = 0; i < fromCode->Parameters().size(); ++i) {
    const auto& a = fromJson->Parameters()[i];
    const auto& b = fromCode->Parameters()[i];
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.DefaultFloat, b.DefaultFloat);
  }
  ASSERT_EQ(fromJson->Clips().size(), fromCode->Clips().size());
  for (std::size_t i = 0; i < fromCode->Clips().size(); ++i) {
    // Clips are held by pointer and each controller has its own, so the contents are compared and
    // not the addresses.
    const auto& a = *fromJson->Clips()[i];
    const auto& b = *fromCode->Clips()[i];
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Length, b.Length);
    ASSERT_EQ(a.Events.size(), b.Events.size());
    for (std::size_t e = 0; e < a.Events.size(); ++e) {
      EXPECT_EQ(a.Events[e].Time, b.Events[e].Time);
      EXPECT_EQ(a.Events[e].Event.FunctionName, b.Events[e].Event.FunctionName);
      EXPECT_EQ(a.Events[e].Event.FloatParameter, b.Events[e].Event.FloatParameter);
      EXPECT_EQ(a.Events[e].Event.IntParameter, b.Events[e].Event.IntParameter);
    }
  }
  ASSERT_EQ(fromJson->Layers().size(), fromCode->Layers().size());
  for (std::size_t l = 0; l < fromCode->Layers().size(); ++l) {
    const auto& a = fromJson->Layers()[l];
    const auto& b = fromCode->Layers()[l];
    EXPECT_EQ(a.IkPass, b.IkPass);
    ASSERT_EQ(a.States.size(), b.States.size());
    for (std::size_t s = 0; s < a.States.size(); ++s) {
      EXPECT_EQ(a.States[s].FullPath, b.States[s].FullPath);
      EXPECT_EQ(a.States[s].Tag, b.States[s].Tag);
      EXPECT_EQ(a.States[s].Clip, b.States[s].Clip);
      EXPECT_EQ(a.States[s].SpeedParameter, b.States[s].SpeedParameter);
      EXPECT_EQ(a.States[s].Loop, b.States[s].Loop);
      // Hooks are compared by number, as what a hook entry holds is a function that makes the
      // hook, and two such functions cannot be tested for equality.
      EXPECT_EQ(a.States[s].Hooks.size(), b.States[s].Hooks.size());
      ASSERT_EQ(a.States[s].Transitions.size(), b.States[s].Transitions.size());
      for (std::size_t t = 0; t < a.States[s].Transitions.size(); ++t) {
        const auto& x = a.States[s].Transitions[t];
        const auto& y = b.States[s].Transitions[t];
        // A destination is an index into the layer's flat state list. Equal numbers mean the same
        // state here because the paths at each index were compared as well.
        EXPECT_EQ(x.Destination, y.Destination);
        EXPECT_EQ(x.ExitTime, y.ExitTime);
        EXPECT_EQ(x.Duration, y.Duration);
        ASSERT_EQ(x.Conditions.size(), y.Conditions.size());
        for (std::size_t k = 0; k < x.Conditions.size(); ++k) {
          EXPECT_EQ(x.Conditions[k].Parameter, y.Conditions[k].Parameter);
          EXPECT_EQ(x.Conditions[k].Mode, y.Conditions[k].Mode);
          EXPECT_EQ(x.Conditions[k].Threshold, y.Conditions[k].Threshold);
        }
      }
    }
    ASSERT_EQ(a.Machines.size(), b.Machines.size());
    for (std::size_t m = 0; m < a.Machines.size(); ++m) {
      EXPECT_EQ(a.Machines[m].FullPath, b.Machines[m].FullPath);
      EXPECT_EQ(a.Machines[m].Hooks.size(), b.Machines[m].Hooks.size());
    }
    EXPECT_EQ(a.AnyState.size(), b.AnyState.size());
  }
}

// Two stages can refuse a document, and the prefix tells which. Faults of form start with
// "animator controller document", while a well-formed document with a wrong name, such as the
// transition to "Dead", gets as far as Build and carries the controller's name instead.
TEST(AnimatorControllerJsonTest, RefusesMalformedDocumentsNamingThePlace) {
  const auto log = std::make_shared<HookLog>();
  const std::string rig = kRigJson;
  // Changes the first occurrence of a piece of the rig's text. If the piece is not there, find
  // returns npos and replace throws std::out_of_range, so rewording kRigJson breaks the test
  // loudly instead of leaving a row with an unspoiled document.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = rig;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string Text;
    const char* Message;
  } cases[] = {
      {"", "animator controller document: it is not JSON"},
      {"{\"name\": \"x\",\n \"layers\": [}", "animator controller document: it is not JSON: [json.exception.parse_error.101] parse error at line 2, column 13"},
      {"[]", "animator controller document: expected an object, got an array"},
      {"{\"layers\": []}", "animator controller document: member \"name\" missing"},
      {"{\"name\": \"x\", \"layer\": []}", "animator controller document: unknown member \"layer\""},
      {replaced("\"type\": \"trigger\"", "\"type\": \"event\""),
       "parameters[1].type: \"event\" is no parameter type (float, int, bool, trigger)"},
      {replaced("\"type\": \"float\", \"default\": 1", "\"type\": \"float\", \"default\": true"),
       "parameters[3].default: expected a number, got a boolean"},
      {replaced("{\"name\": \"Idle\", \"length\": 2}", "{\"name\": \"Idle\", \"length\": \"2\"}"),
       "clips[0].length: expected a number, got a text"},
      {replaced("\"length\": 2}", "\"length\": 1e300}"), "clips[0].length: the number is out of range"},
      {replaced("\"int\": 1", "\"int\": 1.5"), "clips[1].events[1].int: expected an integer, got a number"},
      {replaced("\"int\": 1", "\"int\": 4294967296"), "clips[1].events[1].int: the integer is out of range"},
      {replaced("\"hooks\": [\"swing\"]", "\"hooks\": [\"swnig\"]"),
       "layers[0].machine.machines[0].states[0].hooks[0]: no hook is named \"swnig\""},
      {replaced("\"hooks\": [\"swing\"]", "\"hooks\": [7]"),
       "layers[0].machine.machines[0].states[0].hooks[0]: expected a hook's name, got an integer"},
      {replaced("\"mode\": \"less\"", "\"mode\": \"lower\""),
       "layers[0].machine.states[1].transitions[0].conditions[0].mode: \"lower\" is no condition mode"},
      {replaced("\"exitTime\": 1", "\"exitTime\": 1, \"exit\": 1"),
       "layers[0].machine.machines[0].states[0].transitions[0]: unknown member \"exit\""},
      {replaced("{\"name\": \"Combat\", ", "{"), "layers[0].machine.machines[0]: member \"name\" missing"},
      {replaced("\"machine\": {\"defaultState\": \"Alive\"", "\"machine\": {\"name\": \"Top\", \"defaultState\": \"Alive\""),
       "layers[1].machine: unknown member \"name\""},
      {replaced("\"to\": \"Death\"", "\"to\": \"Dead\""),
       "animator controller \"Survivor\": layers[1].anyState[0].to: no state or state machine of the layer is named \"Dead\""},
      {std::string(60, '[') + std::string(60, ']'), "animator controller document: it nests deeper than 48 levels"},
      {"{\"name\": \"a\", \"name\": \"b\"}", "animator controller document: member \"name\" given twice"},
      {replaced("\"defaultState\": \"Swing\"", "\"defaultState\": \"Swing\", \"defaultState\": \"Combat\""),
       "animator controller document: layers[0].machine.machines[0]: member \"defaultState\" given twice"},
      {std::string(kMaxAnimatorControllerBytes + 1, ' '), "animator controller document: it is larger than 4194304 bytes"},
  };
  for (const auto& c : cases) {
    try {
      ReadAnimatorController(c.Text, RigHooks(log));
      ADD_FAILURE() << c.Message << ": read";
    } catch (const AnimatorControllerError& e) {
      // A substring is enough, because the rows leave out whatever the reader puts before or after
      // the part that matters.
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

// Get reports the override itself, while ClipAt reports the clip that will play: the override if
// there is one, otherwise the base clip.
TEST(AnimatorOverrideControllerTest, SwapsClipsByBaseClipName) {
  const auto base = AnimatorController::Build(RigDefinition(std::make_shared<HookLog>()));
  AnimatorOverrideController o(base);
  // The count is that of the base controller's clips, not of the overrides set. It is 4 before any
  // Set and still 4 at the end.
  ASSERT_EQ(o.OverridesCount(), 4);
  const auto heavy = std::make_shared<const AnimationClip>(AnimationClip{"HeavyAttack", 1.0f, {}});
  o.Set("Attack", heavy);
  o.Set("attack", heavy);  // names match exactly
  o.Set("Nope", heavy);
  EXPECT_EQ(o.Get("Attack"), heavy);
  // Null comes back both for a base clip without an override and for a name the base does not
  // have, so null alone does not tell the two apart.
  EXPECT_EQ(o.Get("Idle"), nullptr);
  EXPECT_EQ(o.Get("Nope"), nullptr);
  const int attack = base->ClipIndex("Attack");
  EXPECT_EQ(o.ClipAt(attack), heavy);
  EXPECT_EQ(o.ClipAt(base->ClipIndex("Idle")), base->Clips()[0]);

  // The pending list as a switcher edits it: one pair per base clip, applied in one call.
  auto list = o.GetOverrides();
  ASSERT_EQ(list.size(), 4u);
  // The pairs follow the order of the base clips, so an index from ClipIndex also finds the pair.
  // The first of a pair is the base clip and the second its override or null.
  EXPECT_EQ(list[static_cast<std::size_t>(attack)].first, base->Clips()[static_cast<std::size_t>(attack)]);
  // The list is a copy, so nothing changes in the controller until ApplyOverrides. A null second
  // then takes an existing override away.
  list[static_cast<std::size_t>(attack)].second = nullptr;
  list[0].second = heavy;
  // A pair whose first clip is not one of the base's is passed over when applied. It neither fails
  // nor adds to the count.
  list.emplace_back(std::make_shared<const AnimationClip>(AnimationClip{"Unknown", 1.0f, {}}), heavy);
  o.ApplyOverrides(list);
  EXPECT_EQ(o.Get("Attack"), nullptr);
  EXPECT_EQ(o.ClipAt(attack), base->Clips()[static_cast<std::size_t>(attack)]);
  EXPECT_EQ(o.Get("Idle"), heavy);
  EXPECT_EQ(o.OverridesCount(), 4);
}

}  // namespace
}  // namespace cairn::engine::test
