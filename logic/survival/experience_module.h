#pragma once
// The player's experience and the level it gives. The level is never stored: it is read off the
// table of ExperienceDef records (levels from 1 without gaps; a gap ends the table) for the
// saved total, and every level gained raises LevelUpEvent, on which health and stamina refill
// and content unlocks. Gains are raised by the active experience boost and by every experience
// modifier (item and pet abilities), which are looked up on first use. LevelUpModule remembers
// which level-up the player has looked at.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/dictionary.h"
#include "core/defs/definition.h"
#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/service_collection.h"
#include "core/di/service_provider.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/di/lazy_dependency.h"
#include "core/modules/state_builder.h"
#include "core/logic/commands_history_module.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/modules/shared_module.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "logic/survival/experience_access.h"
#include "core/time/shared_logic_time_stamp.h"
#include "logic/common/module_lists.h"
#include "logic/items/item_ability_sources.h"
#include "logic/survival/module_drivers.h"
#include "logic/crafting/recipe_unlocks.h"

namespace cairn {

class ExpBoostModule;

// The total experience needed to reach one level.
class ExperienceDef : public IDefinition {
 public:
  int32_t Lvl = 0;
  int32_t XpAbs = 0;
  CAIRN_DEFINITION(ExperienceDef, "CommonModules.ExperienceDef", (lvl, Lvl), (xpAbs, XpAbs))
};

// Refuses a table that names one level twice, naming both records.
void CheckExperienceDefinitions(const IDefinitions& definitions);

struct Experience final : ModuleState<Experience> {
  float XP = 0;
  SharedLogicTimeStamp LastExpGettingTime;  // never written; stays 0

  CAIRN_RECORD(Experience, "CommonModules.Experience", Class, (0, XP), (1, LastExpGettingTime));
};

struct XPUpdateEvent {
  int32_t Count = 0;  // the experience gained, also when not added at the maximum level
  bool IsMaxLvl = false;
  CAIRN_EVENT(XPUpdateEvent, "CommonModules");
};
struct LevelUpEvent {
  int32_t Level = 0;
  CAIRN_EVENT(LevelUpEvent, "CommonModules");
};

class ExperienceModule final : public SerializableModuleBase<Experience>, public ISessionStartHandler {
 public:
  enum class XPReason : int32_t { Kill = 0, Quest = 1, Interaction = 2, Craft = 3 };

  CAIRN_MODULE(ExperienceModule, "CommonModules.ExperienceModule");
  using CairnInterfaces = di::Interfaces<ISessionStartHandler>;
  using CairnInject = di::Inject<std::shared_ptr<Experience>, const IDefinitions&, EventManager&, ExpBoostModule&,
                                 CommandsHistoryModule&, di::IServiceProvider&>;
  CAIRN_COMMANDS(CAIRN_COMMAND(AddExp));

  // A table that names one level twice fails the construction.
  ExperienceModule(std::shared_ptr<Experience> state, const IDefinitions& definitions, EventManager& events,
                   ExpBoostModule& boosts, CommandsHistoryModule& history, di::IServiceProvider& services);

  // Command, also called inside other modules' commands: the boosted gain, then one LevelUpEvent
  // per level reached. A count below 0 is ignored.
  void AddExp(int32_t counter, XPReason reason);

  // Direct reads.
  int32_t GetLvl() const { return GetLvl(State().XP); }
  int32_t GetLvl(float xp) const;
  float GetXP() const { return State().XP; }
  bool IsMaxLvl() const;
  // The total of the level; ArgumentOutOfRangeError "lvl" for a level outside the table.
  int32_t XpForLevel(int32_t lvl) const;
  // The total of the next level, -1 at the maximum.
  int32_t ExpToNextLvl() const;
  SharedLogicTimeStamp GetLastTimestamp() const { return State().LastExpGettingTime; }

  // ISessionStartHandler: the first session of a new game announces the first level once.
  void HandleSessionStart() override;

 private:
  void AddExpInternal(int32_t count, bool canBeBoosted);
  void CheckForNewLevel();

  EventManager* events_;
  ExpBoostModule* boosts_;
  CommandsHistoryModule* history_;
  LazyServices<IPlayerExperienceModifier> modifiers_;
  Dictionary<int32_t, int32_t> _lvlToExpMap;
  int32_t _currentLevel = 1;
};
// The experience the player had when a level-up was last looked at.
struct LevelUpModuleState final : ModuleState<LevelUpModuleState> {
  float LastLvlUpSeenXp = 0;
  CAIRN_RECORD(LevelUpModuleState, "CommonModules.LevelUpModuleState", Class, (0, LastLvlUpSeenXp));
};

// A new game has seen its experience so far.
class LevelUpModuleStateBuilder final : public StateBuilder<LevelUpModuleState> {
 public:
  using CairnInject = di::Inject<ExperienceModule&>;
  explicit LevelUpModuleStateBuilder(ExperienceModule& experience) : experience_(&experience) {}

 protected:
  std::shared_ptr<LevelUpModuleState> GetDefaultState() override {
    auto state = std::make_shared<LevelUpModuleState>();
    state->LastLvlUpSeenXp = experience_->GetXP();
    return state;
  }

 private:
  ExperienceModule* experience_;
};

// Which level-up the player has been shown, so the client can offer a new-level screen when a
// level brought new recipes or work benches; any other level-up counts as seen at once.
class LevelUpModule final : public SerializableModuleBase<LevelUpModuleState> {
 public:
  CAIRN_MODULE(LevelUpModule, "CommonModules.LevelUpModule");
  using CairnStateBuilder = LevelUpModuleStateBuilder;
  using CairnInject = di::Inject<std::shared_ptr<LevelUpModuleState>, EventManager&, ExperienceModule&,
                                 di::LazyDependency<IRecipeUnlocks>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(ProcessLvlUpSeen));

  LevelUpModule(std::shared_ptr<LevelUpModuleState> state, EventManager& events, ExperienceModule& experience,
                di::LazyDependency<IRecipeUnlocks> recipes);

  // Command: the current experience counts as seen.
  void ProcessLvlUpSeen();

  // Direct reads.
  bool NeedSeeLvlUp() const { return GetLastLvlUpSeenLvl() < experience_->GetLvl(); }
  int32_t GetLastLvlUpSeenLvl() const { return experience_->GetLvl(State().LastLvlUpSeenXp); }

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void OnLevelUp(const LevelUpEvent& e);

  EventManager* events_;
  ExperienceModule* experience_;
  di::LazyDependency<IRecipeUnlocks> recipes_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

CAIRN_ENUM(ExperienceModule::XPReason, "CommonModules.ExperienceModule+XPReason", Kill, Quest, Interaction, Craft)

// The experience module under the two small interfaces the crafting modules take.
class ExperienceAccess final : public IExperienceModule, public IExperienceGain {
 public:
  using CairnInterfaces = di::Interfaces<IExperienceModule, IExperienceGain>;
  using CairnInject = di::Inject<ExperienceModule&>;
  explicit ExperienceAccess(ExperienceModule& experience) : experience_(&experience) {}
  int32_t GetLvl() const override { return experience_->GetLvl(); }
  void AddExp(int32_t amount, XPReason reason) override {
    experience_->AddExp(amount, static_cast<ExperienceModule::XPReason>(reason));
  }

 private:
  ExperienceModule* experience_;
};

class ExperienceAccessInstaller final : public IServiceInstaller {
 public:
  void InstallServices(di::ServiceCollection& services) override;
};

CAIRN_EXTERN_STATE_TYPE_ENTRY(Experience);
CAIRN_EXTERN_STATE_TYPE_ENTRY(LevelUpModuleState);

}  // namespace cairn
