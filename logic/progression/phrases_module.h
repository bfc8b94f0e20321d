#pragma once
// The player character's remarks: pools of phrase keys, the statistic requirements a pool needs
// before it may show, the situations that queue a pool, and which single-use pools were seen.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/defs/item_defs.h"
#include "core/di/inject.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/random/shared_logic_random.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/locations/location_defs.h"
#include "logic/progression/action_types.h"

namespace cairn {

class StatisticModule;
class TriggerCheckModule;

enum class ShowMode : int32_t { All = 0, TutorialNotCompleted = 1, TutorialCompleted = 2 };
CAIRN_ENUM(ShowMode, "CommonModules.ShowMode", All, TutorialNotCompleted, TutorialCompleted)

class PhrasePoolDef final : public WithIdItemDef {
 public:
  float CoolDown = 0;  // seconds before the pool may be queued again
  List<std::string> _phrasesKeys;
  bool CanShowInBattle = false;
  bool WaitForHudVisible = false;
  bool IsSingleUse = false;
  cairn::ShowMode ShowMode = cairn::ShowMode::All;

  // A key drawn uniformly; a pool without keys has none to give (std::out_of_range).
  const std::string& GetRandomPhraseKey(SharedLogicRandom& random) const;

  CAIRN_DEFINITION(PhrasePoolDef, "CommonModules.PhrasePoolDef", (id, Id), (coolDown, CoolDown),
                   (phrasesKeys, _phrasesKeys), (canShowInBattle, CanShowInBattle),
                   (waitForHudVisible, WaitForHudVisible), (isSingleUse, IsSingleUse), (showMode, ShowMode))
};

// A statistic condition that must hold before the pool may show.
class PlayerPhrasesRequirement final : public IDefinition, public BaseTrigger {
 public:
  std::string PhrasePoolId;
  CAIRN_DEFINITION(PlayerPhrasesRequirement, "CommonModules.PlayerPhrasesRequirement", (action, Action),
                   (counter, Counter), (compareType, CompareType), (itemId, ItemId), (phrasePoolId, PhrasePoolId))
};

// A situation that queues the pool; for StatChanged the first item id is the stat and
// Counter / 100 its threshold.
class PlayerPhrasesTrigger final : public AbstractTrigger {
 public:
  std::string PhrasePoolId;
  int32_t Counter = 0;
  CAIRN_DEFINITION(PlayerPhrasesTrigger, "CommonModules.PlayerPhrasesTrigger", (triggerType, TriggerType),
                   (itemIds, ItemIds), (phrasePoolId, PhrasePoolId), (counter, Counter))
};

struct PhrasesModuleState final : ModuleState<PhrasesModuleState> {
  Dictionary<WithIdItemHashName, bool> PhrasesStates;  // a pool and its seen flag
  CAIRN_RECORD(PhrasesModuleState, "CommonModules.PhrasesModuleState", Class, (0, PhrasesStates));
};

struct OnPhraseSeenEvent {
  std::string Id;
  CAIRN_EVENT(OnPhraseSeenEvent, "CommonModules");
};

class PhrasesModule final : public SerializableModuleBase<PhrasesModuleState> {
 public:
  CAIRN_MODULE(PhrasesModule, "CommonModules.PhrasesModule");
  using CairnInject = di::Inject<std::shared_ptr<PhrasesModuleState>, EventManager&, const IDefinitions&,
                                 TriggerCheckModule&, Logger<PhrasesModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(SetPhraseSeen));

  PhrasesModule(std::shared_ptr<PhrasesModuleState> state, EventManager& events, const IDefinitions& definitions,
                TriggerCheckModule& triggers, Logger<PhrasesModule> logger);

  // Command: marks the pool seen (again too) and announces it.
  void SetPhraseSeen(const std::string& id);

  // Direct reads.
  bool IsRequirementCorrect(const std::string& id) const;
  bool IsPhraseSeen(const std::string& id) const;

 private:
  EventManager* events_;
  TriggerCheckModule* triggers_;
  Logger<PhrasesModule> logger_;
  std::unordered_map<int32_t, std::vector<const BaseTrigger*>> _requirements;  // by pool id hash
};

// A stat trigger must name a stat first: the player's remarks read it when the player is made.
// Throws DefinitionsError.
void CheckPhraseDefinitions(const IDefinitions& definitions);

CAIRN_EXTERN_STATE_TYPE_ENTRY(PhrasesModuleState);

}  // namespace cairn
