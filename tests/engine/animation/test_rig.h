#pragma once
// The small rig of the animator tests: a character that idles, runs, attacks (a strike event in
// the middle of the swing) and dies on a layer of its own, with hooks that write what they hear
// to a log, and a fighter component that receives the clip events.
//
// Frames are 1/8 s and every clip length and event time is a binary fraction, so the times the
// tests expect are exact.
//
//   Base layer (IK pass on):  Idle (2 s, loops)  --Speed > 0.1, 0.25-->  Run (0.5 s, loops,
//                             Footstep at 0.125 and 0.375)  --Speed < 0.1, 0.25-->  Idle;
//                             Idle or Run  --Attack-->  Combat machine (hooks "combat",
//                             AttackHook)  →  Swing (0.5 s, speed x AttackSpeed, tag "Attack",
//                             hook "swing", Strike(25) at 0.25)  --exit time 1-->  Idle
//   Death layer:              Alive (no clip, loops); any state --IsDead-->  Death (1 s, tag
//                             "Dead", Fall at its end)

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_controller_json.h"
#include "engine/scene/component.h"

namespace cairn::engine::test {

inline constexpr float kRigFrame = 0.125f;

inline std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
  return text;
}

// The names behind the hashes an animator reports.
inline std::string StateName(const Animator& animator, int layer, std::int32_t hash) {
  for (const auto& s : animator.Controller()->Controller().Layers().at(static_cast<std::size_t>(layer)).States) {
    if (s.ShortNameHash == hash) return s.Name;
  }
  return "?";
}
inline std::string MachineName(const Animator& animator, std::int32_t hash) {
  for (const auto& layer : animator.Controller()->Controller().Layers()) {
    for (const auto& m : layer.Machines) {
      if (m.FullPathHash == hash) return m.FullPath;
    }
  }
  return "?";
}

struct HookLog {
  std::vector<std::string> Lines;
};

// Writes "<label> enter Swing", "<label> machine-exit Base.Combat", and with updates on
// "<label> update Swing 0.5".
class RecordingHook final : public StateHook {
 public:
  RecordingHook(std::shared_ptr<HookLog> log, std::string label, bool updates)
      : log_(std::move(log)), label_(std::move(label)), updates_(updates) {}
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int layer) override {
    Write("enter " + StateName(a, layer, s.ShortNameHash));
  }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int layer) override {
    if (updates_) Write("update " + StateName(a, layer, s.ShortNameHash) + " " + Number(s.NormalizedTime));
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s, int layer) override {
    Write("exit " + StateName(a, layer, s.ShortNameHash));
  }
  void OnStateMachineEnter(Animator& a, std::int32_t hash) override { Write("machine-enter " + MachineName(a, hash)); }
  void OnStateMachineExit(Animator& a, std::int32_t hash) override { Write("machine-exit " + MachineName(a, hash)); }

 private:
  void Write(const std::string& line) { log_->Lines.push_back(label_ + " " + line); }
  std::shared_ptr<HookLog> log_;
  std::string label_;
  bool updates_;
};

// Keeps "InAttackState" up while a state of its machine plays, as the client's attack hook does.
class AttackHook final : public StateHook {
 public:
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("InAttackState", true); }
  void OnStateMachineExit(Animator& a, std::int32_t) override { a.SetBool("InAttackState", false); }
};

// Receives the rig's clip events.
class Fighter final : public Behaviour {
 public:
  void Strike(float damage) { Heard.push_back("Strike " + Number(damage)); }
  void Footstep(int foot) { Heard.push_back("Footstep " + std::to_string(foot)); }
  void Fall() { Heard.push_back("Fall"); }
  std::vector<std::string> Heard;
};

inline StateHookCatalog RigHooks(const std::shared_ptr<HookLog>& log) {
  return {
      {"combat", [log] { return std::unique_ptr<StateHook>(std::make_unique<RecordingHook>(log, "combat", false)); }},
      {"swing", [log] { return std::unique_ptr<StateHook>(std::make_unique<RecordingHook>(log, "swing", true)); }},
      MakeHookFactory<AttackHook>("AttackHook"),
  };
}

inline StateHookFactory Hook(const StateHookCatalog& catalog, const std::string& name) {
  for (const auto& f : catalog) {
    if (f.Name == name) return f;
  }
  return {};
}

inline AnimatorStateDefinition RigState(std::string name, std::string clip, bool loop, std::string tag = "",
                                        std::string speedParameter = "") {
  AnimatorStateDefinition s;
  s.Name = std::move(name);
  s.Clip = std::move(clip);
  s.Loop = loop;
  s.Tag = std::move(tag);
  s.SpeedParameter = std::move(speedParameter);
  return s;
}

inline AnimatorControllerDefinition RigDefinition(const std::shared_ptr<HookLog>& log) {
  using P = AnimatorParameterType;
  using M = AnimatorConditionMode;
  const StateHookCatalog hooks = RigHooks(log);
  AnimatorControllerDefinition d;
  d.Name = "Survivor";
  d.Parameters = {{"Speed", P::Float}, {"Attack", P::Trigger}, {"IsDead", P::Bool},
                  {"AttackSpeed", P::Float, 1.0f}, {"InAttackState", P::Bool}};
  d.Clips = {{"Idle", 2.0f, {}},
             {"Run", 0.5f, {{0.125f, {"Footstep", 0.0f, 0, ""}}, {0.375f, {"Footstep", 0.0f, 1, ""}}}},
             {"Attack", 0.5f, {{0.25f, {"Strike", 25.0f, 0, ""}}}},
             {"Death", 1.0f, {{1.0f, {"Fall", 0.0f, 0, ""}}}}};
  const AnimatorTransitionDefinition toAttack{"Combat", {{"Attack", M::If, 0.0f}}, std::nullopt, 0.0f, 0.0f, false};

  AnimatorLayerDefinition base;
  base.Name = "Base";
  base.IkPass = true;
  base.Machine.DefaultState = "Idle";
  AnimatorStateDefinition idle = RigState("Idle", "Idle", true);
  idle.Transitions = {{"Run", {{"Speed", M::Greater, 0.1f}}, std::nullopt, 0.25f, 0.0f, false}, toAttack};
  AnimatorStateDefinition run = RigState("Run", "Run", true);
  run.Transitions = {{"Idle", {{"Speed", M::Less, 0.1f}}, std::nullopt, 0.25f, 0.0f, false}, toAttack};
  base.Machine.States = {idle, run};
  AnimatorStateMachineDefinition combat;
  combat.Name = "Combat";
  combat.DefaultState = "Swing";
  combat.Hooks = {Hook(hooks, "combat"), Hook(hooks, "AttackHook")};
  AnimatorStateDefinition swing = RigState("Swing", "Attack", false, "Attack", "AttackSpeed");
  swing.Hooks = {Hook(hooks, "swing")};
  swing.Transitions = {{"Idle", {}, 1.0f, 0.0f, 0.0f, false}};
  combat.States = {swing};
  base.Machine.Machines = {combat};

  AnimatorLayerDefinition death;
  death.Name = "Death";
  death.Machine.DefaultState = "Alive";
  death.Machine.States = {RigState("Alive", "", true), RigState("Death", "Death", false, "Dead")};
  death.AnyState = {{"Death", {{"IsDead", M::If, 0.0f}}, std::nullopt, 0.0f, 0.0f, false}};

  d.Layers = {base, death};
  return d;
}

// The same rig as a document.
inline constexpr const char* kRigJson = R"({
  "name": "Survivor",
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "Attack", "type": "trigger"},
    {"name": "IsDead", "type": "bool"},
    {"name": "AttackSpeed", "type": "float", "default": 1},
    {"name": "InAttackState", "type": "bool"}
  ],
  "clips": [
    {"name": "Idle", "length": 2},
    {"name": "Run", "length": 0.5, "events": [{"time": 0.125, "function": "Footstep"},
                                              {"time": 0.375, "function": "Footstep", "int": 1}]},
    {"name": "Attack", "length": 0.5, "events": [{"time": 0.25, "function": "Strike", "float": 25}]},
    {"name": "Death", "length": 1, "events": [{"time": 1, "function": "Fall"}]}
  ],
  "layers": [
    {"name": "Base", "ikPass": true,
     "machine": {
       "defaultState": "Idle",
       "states": [
         {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
           {"to": "Run", "duration": 0.25, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
           {"to": "Combat", "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
         {"name": "Run", "clip": "Run", "loop": true, "transitions": [
           {"to": "Idle", "duration": 0.25, "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
           {"to": "Combat", "conditions": [{"parameter": "Attack", "mode": "if"}]}]}
       ],
       "machines": [
         {"name": "Combat", "defaultState": "Swing", "hooks": ["combat", "AttackHook"],
          "states": [
            {"name": "Swing", "tag": "Attack", "clip": "Attack", "speedParameter": "AttackSpeed", "hooks": ["swing"],
             "transitions": [{"to": "Idle", "exitTime": 1}]}
          ]}
       ]
     }},
    {"name": "Death",
     "machine": {"defaultState": "Alive", "states": [{"name": "Alive", "loop": true},
                                                      {"name": "Death", "tag": "Dead", "clip": "Death"}]},
     "anyState": [{"to": "Death", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]}
  ]
})";

}  // namespace cairn::engine::test
