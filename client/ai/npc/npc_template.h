#pragma once
// A whole NPC template: the document that authors an enemy's state list (its any-state and its
// states in order, each with its config, switches and transitions), read through the registry of
// npc_template_registry.h and kept among the resources at its path, so that the enemy's scene
// template can hand it to its NpcAiStates:
//
//   {"type": "NpcTemplate",
//    "anyState": {"type": "AnyState", "transitions": [
//        {"type": "FSMTransition", "to": "Dead", "decision": {"type": "IsDeadDecision"}}]},
//    "states": [
//      {"type": "IdleState", "config": {"type": "IdleStateConfig", "LookAtPlayer": true},
//       "transitions": [{"type": "FSMTransition", "to": "Attack", "decision": {"type": "FindPlayerDecision"}}]},
//      {"type": "AttackState", "blockOut": true},
//      {"type": "DeadState", "blockIn": false}]}
//
// A state reads "config" (absent: its class's default config; null: none), "blockIn",
// "blockOut" and "transitions"; a transition names its target by the state's name ("Attack" for
// an AttackState, as the states variants of the definitions do) and holds one decision, whose
// class is all it gives. Besides the registry's own refusals, a template is refused naming its
// place for: a transition without a target or decision, or to a state the template lacks; a state
// class given twice or two states of one name; an any-state that is no AnyState, or an AnyState
// among the states; a config the state class cannot hold.
//
//   AddNpcTemplate(resources, "AI/Crab", document, registry);           // when the app is put together
//   resources.Load<NpcTemplateAsset>("AI/Crab")->AuthorOn(states);     // in the enemy's template
//
// Every call of the author reads the document anew, so each NPC runs states, configs and
// decisions of its own. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ai/npc/npc_ai_states.h"
#include "client/ai/npc/npc_state.h"
#include "client/ai/npc/npc_template_registry.h"
#include "engine/resources/asset.h"

namespace cairn {

class IDecision;

namespace engine {
class Resources;
}  // namespace engine

// The kinds of object a whole template adds to the format.

// What a "decision" member reads into: a maker of fresh decisions of one class.
class NpcDecisionMaker {
 public:
  virtual ~NpcDecisionMaker() = default;
  virtual std::unique_ptr<IDecision> Make() const = 0;
};

template <class D>
class NpcDecisionMakerOf final : public NpcDecisionMaker {
 public:
  std::unique_ptr<IDecision> Make() const override { return std::make_unique<D>(); }
};

// One transition as authored: the name of its target and its decision.
class NpcTransitionRecord {
 public:
  virtual ~NpcTransitionRecord() = default;
  std::string To;
  std::shared_ptr<NpcDecisionMaker> Decision;
  // Its place in the document, for the refusals that come once every state is read.
  std::string Where;
};

// One state as authored: the state itself (config and switches set) and its transitions, whose
// targets are found once the whole template is read.
class NpcStateRecord {
 public:
  virtual ~NpcStateRecord() = default;
  std::shared_ptr<NPCStateBase> State;
  std::vector<std::shared_ptr<NpcTransitionRecord>> Transitions;
  std::string Where;

 protected:
  explicit NpcStateRecord(std::shared_ptr<NPCStateBase> state) : State(std::move(state)) {}
};

template <class S>
class NpcStateRecordOf final : public NpcStateRecord {
 public:
  NpcStateRecordOf() : NpcStateRecord(std::make_shared<S>()) {}
};

// The fields every state reads.
void ReadNpcState(TemplateFields& fields, NpcStateRecord& record);

// Registers the state class S (an NPCStateBase, default-constructible) under typeTag.
template <class S>
void RegisterNpcState(NpcTemplateRegistry& registry, std::string typeTag) {
  registry.Register<NpcStateRecord, NpcStateRecordOf<S>>(std::move(typeTag), &ReadNpcState);
}

// Registers the template itself ("NpcTemplate"), the transition ("FSMTransition"), the any-state
// ("AnyState") and every decision, each under its class name.
void RegisterNpcMachineTypes(NpcTemplateRegistry& registry);

// A registry of every class the game's templates may name (RegisterNpcTemplateTypes).
std::shared_ptr<const NpcTemplateRegistry> MakeNpcTemplateRegistry();

// Reads a whole template into a fresh set of states; throws NpcTemplateError naming templateName
// and the place.
AuthoredStates ReadNpcTemplate(const NpcTemplateRegistry& registry, std::string_view templateName,
                               std::string_view document);

// A template among the resources: its document, read once when made so that a malformed one
// never gets there, and read anew for every NPC.
class NpcTemplateAsset final : public engine::Asset {
 public:
  // Throws NpcTemplateError for a malformed document; path names the template in errors.
  NpcTemplateAsset(std::string path, std::string document, std::shared_ptr<const NpcTemplateRegistry> registry);

  const std::string& Path() const { return _path; }
  // Makes a fresh set of the template's states on every call.
  NpcAiStates::Author Author() const;
  // Hands the state list the author and the template's path as its name.
  void AuthorOn(NpcAiStates& states) const;

 private:
  std::string _path;
  std::shared_ptr<const std::string> _document;
  std::shared_ptr<const NpcTemplateRegistry> _registry;
};

// Registers the template at path. A malformed document is refused here with NpcTemplateError
// and nothing is registered.
void AddNpcTemplate(engine::Resources& resources, std::string path, std::string document,
                    std::shared_ptr<const NpcTemplateRegistry> registry);

}  // namespace cairn
