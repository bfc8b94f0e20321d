#pragma once
// A whole data-driven NPC for the tests of its states: a placed enemy body with a navigation
// agent, a model (the NPC model template, or an animator of a given controller with the model's
// event handler), its state list and its state controller, whose bundle is the real one: player
// tracker, NPC tracker, movement, attack, visuals and statistics, with the decisions' inputs
// over them. The controller starts on the first late frame.
//
//   testsupport::InstallNpcStateRigTemplates(world);
//   testsupport::NpcStateRig npc = testsupport::PlaceNpcWithStates(world, at, [&] {
//     return AuthoredStates{nullptr, {idle, follow}};
//   });
//   StepFrames(2);
//   npc.Components().MovementHandler->...

#include <functional>
#include <string>

#include "client/ai/npc/npc_ai_states.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/vector.h"
#include "tests/support/client/bot_body_doubles.h"

namespace cairn {
class AnimEventHandler;
class ITemporaryEffectHandler;
class MovementHandler;
class StateController;
class StateControllerComponents;
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
}  // namespace cairn

namespace cairn::testsupport {

// A model controller for action tests: "Enter" starts the action (from rest or after it was
// left), each "Exit" moves one state on (Acting, Left, LeftTwice); "Dead" is a flag.
inline constexpr const char* kActionRigJson = R"({"name": "ActionRig",
  "parameters": [{"name": "Vert", "type": "float"}, {"name": "Hor", "type": "float"}, {"name": "State", "type": "float"},
                 {"name": "Rot", "type": "float"}, {"name": "MoveSpeed", "type": "float", "default": 1},
                 {"name": "AttackSpeed", "type": "float", "default": 1}, {"name": "AttackInProcces", "type": "bool"},
                 {"name": "Dead", "type": "bool"}, {"name": "Enter", "type": "trigger"}, {"name": "Exit", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1}],
  "layers": [{"name": "Base", "machine": {"defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [{"to": "Acting", "conditions": [{"parameter": "Enter", "mode": "if"}]}]},
    {"name": "Acting", "clip": "Idle", "loop": true, "transitions": [{"to": "Left", "conditions": [{"parameter": "Exit", "mode": "if"}]}]},
    {"name": "Left", "clip": "Idle", "loop": true, "transitions": [{"to": "LeftTwice", "conditions": [{"parameter": "Exit", "mode": "if"}]},
                                                                {"to": "Acting", "conditions": [{"parameter": "Enter", "mode": "if"}]}]},
    {"name": "LeftTwice", "clip": "Idle", "loop": true}]}}]})";

struct NpcStateRigOptions {
  // None: the NPC model template.
  engine::ControllerPtr ModelController = nullptr;
  // The NPC tracker's temporary effects; none: the body's own handler.
  ITemporaryEffectHandler* NpcEffects = nullptr;
  // The enemy definition the body is set up with.
  std::string ConfigId = "crab";
  // More on the enemy's object before it starts (its model's renderers, say).
  std::function<void(engine::GameObject&)> Dress = nullptr;
};

struct NpcStateRig {
  PlacedBot Bot;
  engine::NavMeshAgent* Agent = nullptr;
  engine::Animator* Model = nullptr;
  AnimEventHandler* Events = nullptr;
  NpcAiStates* States = nullptr;
  StateController* Controller = nullptr;

  // Once the controller has started.
  StateControllerComponents& Components() const;
};

// The templates the rig places: the crab's, its health bar's and the NPC model's; once per world,
// before the first rig.
void InstallNpcStateRigTemplates(engine::World& world);
// The bundled red crab ("crab") at a place with the states the author makes.
NpcStateRig PlaceNpcWithStates(engine::World& world, engine::Vector3 at, NpcAiStates::Author author,
                               NpcStateRigOptions options = {});

}  // namespace cairn::testsupport
