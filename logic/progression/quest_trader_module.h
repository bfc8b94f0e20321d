#pragma once
// The wandering quest trader. On the first entry into a location the trader may show up (a roll
// against the location's probability); talking to it gives one quest, drawn by weight from the
// location's trader quests that the island can still satisfy. When that quest completes, the
// chain goes on with the talk quest (back to the trader) and then the travel-home quest.
// Leaving the location resets the trader; dying resets it too but keeps the location, so the
// trader does not roll again until another location is entered.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/defs/definitions.h"
#include "core/di/inject.h"
#include "core/di/lazy_dependency.h"
#include "core/events/event.h"
#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/logic/typed_logger.h"
#include "core/modules/module_declaration.h"
#include "core/modules/module_state.h"
#include "core/random/shared_logic_random.h"
#include "core/records/enum.h"
#include "core/records/record.h"
#include "core/records/value_types.h"
#include "logic/locations/island_maps.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/shared_vector3.h"
#include "logic/progression/hashed_ids.h"
#include "logic/progression/quest_defs.h"

namespace cairn {

class QuestModule;
class LocationObjectsModule;
class IslandObjectsInteractionResolverModule;
struct OnEnterLocationEvent;
struct OnDeathRegistrationEvent;
struct ParameterQuestUpdatedEvent;

struct QuestTraderModuleState final : ModuleState<QuestTraderModuleState> {
  LocationItemHashName LocationId;  // the last location entered; 0 after leaving it
  bool IsTraderOnLocation = false;
  bool NeedShowLeaveLocationNotification = false;
  Nullable<SharedVector3> TraderPosition;  // where the client placed the trader
  QuestHashName TakenQuestId;             // the trader quest of this visit; 0 for none
  CAIRN_RECORD(QuestTraderModuleState, "CommonModules.QuestTraderModuleState", Class, (0, LocationId),
               (1, IsTraderOnLocation), (2, NeedShowLeaveLocationNotification), (3, TraderPosition),
               (4, TakenQuestId));
};

struct TryTakeQuestTraderQuestEvent {
  bool IsSuccess = false;
  CAIRN_EVENT(TryTakeQuestTraderQuestEvent, "CommonModules");
};

class QuestTraderModule final : public SerializableModuleBase<QuestTraderModuleState> {
 public:
  CAIRN_MODULE(QuestTraderModule, "CommonModules.QuestTraderModule");
  using CairnInject = di::Inject<std::shared_ptr<QuestTraderModuleState>, EventManager&, const IDefinitions&,
                                 SharedLogicRandom&, QuestModule&, Logger<QuestTraderModule>, LocationObjectsModule&,
                                 IslandObjectsInteractionResolverModule&,
                                 di::LazyDependency<GlobalMapTravelModule>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(TryTakeQuest), CAIRN_COMMAND(ProcessSeenLeaveLocationNotification),
                 CAIRN_COMMAND(CheckTraderReset), CAIRN_COMMAND(SetTraderPosition));

  enum class CheckQuestTraderResult : int32_t {
    NotActive = 0,
    CanTakeQuest = 1,
    QuestTaken = 2,
    CanPassQuest = 3,
    QuestPassed = 4,
  };

  QuestTraderModule(std::shared_ptr<QuestTraderModuleState> state, EventManager& events,
                    const IDefinitions& definitions, SharedLogicRandom& random, QuestModule& quests,
                    Logger<QuestTraderModule> logger, LocationObjectsModule& objects,
                    IslandObjectsInteractionResolverModule& resolver,
                    di::LazyDependency<GlobalMapTravelModule> travel);

  // Commands.
  // Gives one trader quest; false (the trader reset) when none can be given.
  bool TryTakeQuest();
  void ProcessSeenLeaveLocationNotification() { State().NeedShowLeaveLocationNotification = false; }
  // Resets the trader when it is not on the player's location.
  void CheckTraderReset();
  void SetTraderPosition(Nullable<SharedVector3> position) { State().TraderPosition = std::move(position); }

  // Direct reads.
  CheckQuestTraderResult GetQuestTraderState() const;
  bool IsTraderOnLocation() const;
  std::optional<std::string> GetTakenQuestId() const;
  const std::string& GetTalkToQuestTraderQuestId() const { return talkQuest_; }
  const std::string& GetTravelToHomeQuestTraderQuestId() const { return homeQuest_; }
  bool IsQuestTraderQuest(const std::string& questId) const;
  bool NeedShowLeaveLocationNotification() const { return State().NeedShowLeaveLocationNotification; }
  std::vector<const LocationMapPointDef*> GetAvailableTraderSpawnPoints() const;
  const Nullable<SharedVector3>& GetTraderPosition() const { return State().TraderPosition; }
  bool CanProbablyCompleteQuest(const std::string& questId, const std::string& locationId) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  bool RefreshQuests();
  void GiveQuest(const std::string& questId);
  void ResetQuest(const std::string& questId);
  void ResetTakenQuest();
  void ResetTrader();
  bool InProgress(const std::string& questId) const;

  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnLeaveLocation(const LocationsGeneratorModule::OnLeaveLocationEvent& e);
  void OnDeath(const OnDeathRegistrationEvent& e);
  void OnQuestUpdated(const ParameterQuestUpdatedEvent& e);

  EventManager* events_;
  const IDefinitions* definitions_;
  SharedLogicRandom* random_;
  QuestModule* quests_;
  Logger<QuestTraderModule> logger_;
  LocationObjectsModule* objects_;
  IslandObjectsInteractionResolverModule* resolver_;
  di::LazyDependency<GlobalMapTravelModule> travel_;
  std::unordered_map<std::string, std::vector<const QuestTraderQuests*>> byLocation_;
  std::string talkQuest_;
  std::string homeQuest_;
  Lifetime lifetime_;  // last: it ends before the other members go
};

}  // namespace cairn

namespace cairn {
CAIRN_ENUM(QuestTraderModule::CheckQuestTraderResult, "CommonModules.QuestTraderModule+CheckQuestTraderResult",
           NotActive, CanTakeQuest, QuestTaken, CanPassQuest, QuestPassed)

CAIRN_EXTERN_STATE_TYPE_ENTRY(QuestTraderModuleState);

}  // namespace cairn
