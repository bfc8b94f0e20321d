/*
 * Turns a JSON template into a set of linked states that an NPC can run. Reading goes in two
 * passes. First the registry calls the reading functions here from the outside in, and they fill
 * records that keep a transition's target as a plain name. Once the whole state list is read,
 * ReadMachine checks it and Link turns the names into pointers between states. The records are
 * then dropped and the states handed out, while the asset keeps the text and repeats the reading
 * for a new set.
 */
#include "client/ai/npc/npc_template.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "client/ai/npc/any_state.h"
#include "client/ai/npc/npc_decisions.h"
#include "client/ai/npc/npc_template_types.h"
#include "client/ai/npc/npc_transition.h"
#include "client/ai/npc/state_configs.h"
#include "engine/resources/resources.h"
#include "platform/json/json_document_reader.h"

namespace cairn {
namespace {

using F = TemplateFields;

// The read template: its states with their transitions in place.
class NpcMachineRecord {
 public:
  virtual ~NpcMachineRecord() = default;
  AuthoredStates Authored;
};

// Gives the dynamic class of the state, since typeid looks through a reference to a polymorphic
// object. With the static type, two different state classes would look like duplicates.
const std::type_info& TypeOf(const NpcStateRecord& record) {
  const IState& state = *record.State;
  return typeid(state);
}

std::string ClassOf(const NpcStateRecord& record) { return StateClassName(TypeOf(record)); }

// The target stays a name here because the state it means may stand later in the document; Link
// looks it up. The place is kept for that later step, when this object's fields are gone. A
// missing "to" and an empty one are refused alike.
void ReadTransition(F& f, NpcTransitionRecord& record) {
  record.Where = f.Where();
  f.Field("to", record.To);
  f.Object<NpcDecisionMaker>("decision", record.Decision);
  if (record.To.empty()) f.Fail("to", "a transition needs the name of the state it leads to");
  if (!record.Decision) f.Fail("decision", "a transition needs a decision");
}

using StatesByName = std::unordered_map<std::string, const NpcStateRecord*>;

// Refuses a state class given twice and two states of one name: the machine keys its states by
// class, and transitions find their targets by name.
StatesByName RefuseDuplicates(F& f, const std::vector<std::shared_ptr<NpcStateRecord>>& states) {
  // The maps hold raw pointers into the caller's records, so the returned one must not outlive
  // that list.
  std::unordered_map<std::type_index, const NpcStateRecord*> classes;
  StatesByName names;
  for (const auto& record : states) {
    const auto [cls, newClass] = classes.emplace(std::type_index(TypeOf(*record)), record.get());
    if (!newClass) {
      // Here f is the template's root, whose own place is empty, so a record's full place can be
      // passed as the member name. Fail does not return, so the loop goes on only with a class
      // seen for the first time.
      f.Fail(record->Where, "the state class \"" + ClassOf(*record) + "\" is given twice (first at " +
                                cls->second->Where + ")");
    }
    // The key comes from the built state's StateName, not from its type tag, so this is the text a
    // "to" member must match.
    const auto [name, newName] = names.emplace(record->State->StateName(), record.get());
    if (!newName) {
      f.Fail(record->Where, "two states are named \"" + name->first + "\" (the other at " + name->second->Where + ")");
    }
  }
  return names;
}

// Adds the transitions in document order. The lookup holds the listed states but not the
// any-state, so a transition leading to the any-state is refused as an unknown name, while one
// from a state to itself is accepted.
void Link(F& f, NpcStateRecord& from, const StatesByName& states) {
  for (const auto& transition : from.Transitions) {
    const auto to = states.find(transition->To);
    if (to == states.end()) {
      f.Fail(JsonDocumentReader::Join(transition->Where, "to"), "no state of this template is named \"" + transition->To + "\"");
    }
    // FSMTransition gets raw pointers to both states; the shared pointers in AuthoredStates are
    // what keep them alive after the records are gone. Make gives the transition a decision of its
    // own.
    from.State->AddTransition(
        std::make_unique<FSMTransition>(from.State.get(), to->second->State.get(), transition->Decision->Make()));
  }
}

// Runs after the nested states have been read with their configs. The checks come before Link,
// because linking by name needs a list without duplicate names.
void ReadMachine(F& f, NpcMachineRecord& machine) {
  std::shared_ptr<NpcStateRecord> any;
  std::vector<std::shared_ptr<NpcStateRecord>> states;
  f.Object<NpcStateRecord>("anyState", any);
  f.Objects<NpcStateRecord>("states", states);
  // The any-state is registered under the same kind as ordinary states, so the registry lets
  // either stand in either slot. This check and the one in the loop below tell them apart.
  if (any && dynamic_cast<const AnyState*>(any->State.get()) == nullptr) {
    f.Fail("anyState", "only an AnyState can stand here, not a " + ClassOf(*any));
  }
  for (const auto& record : states) {
    if (dynamic_cast<const AnyState*>(record->State.get()) != nullptr) {
      f.Fail(record->Where, "an AnyState stands only in anyState");
    }
  }
  const StatesByName byName = RefuseDuplicates(f, states);
  if (any) Link(f, *any, byName);
  for (const auto& record : states) Link(f, *record, byName);

  // Without an "anyState" member, or with null there, the result holds a null any-state. The state
  // list keeps the document's order.
  machine.Authored.AnyState = any ? any->State : nullptr;
  for (const auto& record : states) machine.Authored.States.push_back(record->State);
}

template <class D>
void Decision(NpcTemplateRegistry& registry, std::string tag) {
  // The reading function is empty because a decision has no fields; a member other than "type" in
  // its object is therefore refused as unread.
  registry.Register<NpcDecisionMaker, NpcDecisionMakerOf<D>>(std::move(tag), [](F&, NpcDecisionMakerOf<D>&) {});
}

void RegisterDecisions(NpcTemplateRegistry& r) {
  Decision<EmptyDecision>(r, "EmptyDecision");
  Decision<PlayerNearDecision>(r, "PlayerNearDecision");
  Decision<PlayerInDistanceRangeDecision>(r, "PlayerInDistanceRangeDecision");
  Decision<PlayerNearMinDistanceRangeDecision>(r, "PlayerNearMinDistanceRangeDecision");
  Decision<HPLowerDecision>(r, "HPLowerDecision");
  Decision<NotFullHPDecision>(r, "NotFullHPDecision");
  Decision<IsStunDecision>(r, "IsStunDecision");
  Decision<IsDeadDecision>(r, "IsDeadDecision");
  Decision<IsDeadFromStartDecision>(r, "IsDeadFromStartDecision");
  Decision<CastCooldownTimeFinished>(r, "CastCooldownTimeFinished");
  Decision<CooldownTimeFinished>(r, "CooldownTimeFinished");
  Decision<IsFinishedByTime>(r, "IsFinishedByTime");
  Decision<CastIsFinished>(r, "CastIsFinished");
  Decision<CastFinished>(r, "CastFinished");
  Decision<TargetReachedDecision>(r, "TargetReachedDecision");
  Decision<IsStuckDecision>(r, "IsStuckDecision");
  Decision<LosingPlayerDecision>(r, "LosingPlayerDecision");
  Decision<FindPlayerDecision>(r, "FindPlayerDecision");
  Decision<DeadPlayerDecision>(r, "DeadPlayerDecision");
  Decision<ByChanceAfterDamageDecision>(r, "ByChanceAfterDamageDecision");
  Decision<AfterDamageDecision>(r, "AfterDamageDecision");
}

}  // namespace

void ReadNpcState(TemplateFields& f, NpcStateRecord& record) {
  record.Where = f.Where();
  // Tells an absent config (the class's default stays) from one given, null included.
  const std::shared_ptr<IStateConfig> absent = std::make_shared<BaseStateConfig>();
  // Object leaves the pointer untouched when the member is missing, so comparing it with the
  // placeholder separates three cases: still the placeholder (SetConfig is skipped), null, or a
  // config that was read.
  std::shared_ptr<IStateConfig> config = absent;
  f.Object<IStateConfig>("config", config);
  if (config != absent && !record.State->SetConfig(config)) {
    // SetConfig reports false for a config the state does not take. The null case has to fail
    // first, as the next line dereferences the pointer.
    if (!config) f.Fail("config", "a " + ClassOf(record) + " needs a config");
    const IStateConfig& given = *config;
    f.Fail("config", "a " + ClassOf(record) + " cannot hold the config " + StateClassName(typeid(given)));
  }
  bool blockIn = false;
  bool blockOut = false;
  f.Field("blockIn", blockIn);
  f.Field("blockOut", blockOut);
  // Both switches are written even when the document leaves them out, so a state read from a
  // template starts with false for a missing one, whatever its constructor set.
  record.State->SetBlockIn(blockIn);
  record.State->SetBlockOut(blockOut);
  f.Objects<NpcTransitionRecord>("transitions", record.Transitions);
}

void RegisterNpcMachineTypes(NpcTemplateRegistry& registry) {
  // The template has a kind of its own, so one nested in a state or config slot is refused by the
  // registry's kind check.
  registry.Register<NpcMachineRecord, NpcMachineRecord>("NpcTemplate", ReadMachine);
  registry.Register<NpcTransitionRecord, NpcTransitionRecord>("FSMTransition", ReadTransition);
  RegisterNpcState<AnyState>(registry, "AnyState");
  RegisterDecisions(registry);
}

// The registry is filled while still mutable and then shared as const, so the assets that hold it
// cannot add classes.
std::shared_ptr<const NpcTemplateRegistry> MakeNpcTemplateRegistry() {
  auto registry = std::make_shared<NpcTemplateRegistry>();
  RegisterNpcTemplateTypes(*registry);
  return registry;
}

AuthoredStates ReadNpcTemplate(const NpcTemplateRegistry& registry, std::string_view templateName,
                               std::string_view document) {
  // The machine record is a temporary that dies with this statement, so its states are moved out
  // rather than copied.
  return std::move(registry.ReadDocument<NpcMachineRecord>(templateName, document)->Authored);
}

NpcTemplateAsset::NpcTemplateAsset(std::string path, std::string document,
                                   std::shared_ptr<const NpcTemplateRegistry> registry)
    : _path(std::move(path)),
      _document(std::make_shared<const std::string>(std::move(document))),
      _registry(std::move(registry)) {
  // The result is thrown away: this reading is a check, and an exception here keeps the asset from
  // coming into being.
  ReadNpcTemplate(*_registry, _path, *_document);
}

NpcAiStates::Author NpcTemplateAsset::Author() const {
  // Captures the path by copy and shares the text and the registry, so the author still works
  // after the asset itself is gone.
  return [path = _path, document = _document, registry = _registry] {
    return ReadNpcTemplate(*registry, path, *document);
  };
}

void NpcTemplateAsset::AuthorOn(NpcAiStates& states) const {
  states.TemplateName = _path;
  states.SetAuthor(Author());
}

void AddNpcTemplate(engine::Resources& resources, std::string path, std::string document,
                    std::shared_ptr<const NpcTemplateRegistry> registry) {
  // The path is copied here because it is needed again below. The asset is made before AddAsset is
  // called, so a malformed document throws with the resources unchanged. The factory returns this
  // one shared asset instead of parsing again.
  auto made = std::make_shared<NpcTemplateAsset>(path, std::move(document), std::move(registry));
  resources.AddAsset(std::move(path), [made] { return made; });
}

}  // namespace cairn
