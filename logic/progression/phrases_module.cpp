/*
 * Keeps the seen flags in the saved state and the requirements in a map built by the constructor,
 * both keyed by the hash of the pool id. SetPhraseSeen writes the flag that IsPhraseSeen reads,
 * while IsRequirementCorrect leaves the verdict to the trigger module. The definitions check at
 * the end is a free function that needs no module.
 */
#include "logic/progression/phrases_module.h"

#include <stdexcept>

#include "core/logging/logger.h"
#include "logic/locations/spawn_trigger_module.h"
#include "logic/progression/quest_defs.h"
#include "logic/survival/stats.h"

namespace cairn {

const std::string& PhrasePoolDef::GetRandomPhraseKey(SharedLogicRandom& random) const {
  if (_phrasesKeys.empty()) throw std::out_of_range("phrase pool " + Id + " has no phrase");
  return _phrasesKeys[static_cast<std::size_t>(random.Next(0, static_cast<int32_t>(_phrasesKeys.size())))];
}

PhrasesModule::PhrasesModule(std::shared_ptr<PhrasesModuleState> state, EventManager& events,
                             const IDefinitions& definitions, TriggerCheckModule& triggers,
                             Logger<PhrasesModule> logger)
    : SerializableModuleBase(std::move(state)), events_(&events), triggers_(&triggers), logger_(std::move(logger)) {
  // The map keeps pointers to the definitions, so these must outlive it.
  for (const PlayerPhrasesRequirement* r : AllDefinitionsOf<PlayerPhrasesRequirement>(definitions))
    _requirements[WithIdItemHashName(r->PhrasePoolId).Value].push_back(r);
}

void PhrasesModule::SetPhraseSeen(const std::string& id) {
  // The id is not checked against the definitions, so an unknown one gets a flag as well.
  State().PhrasesStates[WithIdItemHashName(id)] = true;
  events_->PushEvent(OnPhraseSeenEvent{id});
  LogDebug(logger_.Get(), "seen phrase " + id);
}

bool PhrasesModule::IsRequirementCorrect(const std::string& id) const {
  const auto it = _requirements.find(WithIdItemHashName(id).Value);
  // A pool without requirements passes.
  if (it == _requirements.end()) return true;
  return triggers_->IsAllTriggersActive(it->second);
}

bool PhrasesModule::IsPhraseSeen(const std::string& id) const {
  bool seen = false;
  // A missing entry and a stored false both read as not seen.
  return State().PhrasesStates.TryGetValue(WithIdItemHashName(id), seen) && seen;
}

void CheckPhraseDefinitions(const IDefinitions& definitions) {
  for (const PlayerPhrasesTrigger* trigger : AllOrNone<PlayerPhrasesTrigger>(definitions)) {
    if (trigger->TriggerType != TriggerType::StatChanged) continue;
    // The emptiness test comes first because front() needs an element.
    if (trigger->ItemIds.empty() || !EnumFromName<Stats>(trigger->ItemIds.front())) {
      throw DefinitionsError("definitions document: PlayerPhrasesTrigger of pool '" + trigger->PhrasePoolId +
                             "': a StatChanged trigger's first item id must name a stat");
    }
  }
}

CAIRN_STATE_TYPE_ENTRY(PhrasesModuleState);

}  // namespace cairn
