/*
 * Rolls for a trader on entry to a location, gives one weighted quest, and moves a three-step
 * chain forward as quests complete. OnEnterLocation writes LocationId and the trader flag,
 * TryTakeQuest draws through RefreshQuests and stores TakenQuestId, and OnQuestUpdated compares
 * completed quests with that id to hand out the talk quest and then the home quest.
 * GetQuestTraderState derives the visible stage from the same state plus the quest records, so no
 * separate stage is saved. The reset paths must renew the taken quest before they clear
 * TakenQuestId, because the id is read from there.
 */
#include "logic/progression/quest_trader_module.h"

#include <algorithm>

#include "core/events/event_handler.h"
#include "core/logging/logger.h"
#include "logic/items/dice_table.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_object_states.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/heard_events.h"

namespace cairn {

QuestTraderModule::QuestTraderModule(std::shared_ptr<QuestTraderModuleState> state, EventManager& events,
                                     const IDefinitions& definitions, SharedLogicRandom& random, QuestModule& quests,
                                     Logger<QuestTraderModule> logger, LocationObjectsModule& objects,
                                     IslandObjectsInteractionResolverModule& resolver,
                                     di::LazyDependency<GlobalMapTravelModule> travel)
    : SerializableModuleBase(std::move(state)),
      events_(&events),
      definitions_(&definitions),
      random_(&random),
      quests_(&quests),
      logger_(std::move(logger)),
      objects_(&objects),
      resolver_(&resolver),
      travel_(std::move(travel)) {
  // Groups the trader quests by location once, so a draw looks at one list. The map keeps pointers
  // into the definitions, which must therefore outlive the module.
  for (const QuestTraderQuests* q : AllDefinitionsOf<QuestTraderQuests>(definitions)) byLocation_[q->LocationId].push_back(q);
  const auto constants = AllDefinitionsOf<QuestConstants>(definitions);
  if (!constants.empty()) {
    // Position decides the role: the first entry is the talk quest, the second the home quest. A
    // shorter list leaves the name empty, which the later code takes as no such quest.
    const auto& chain = constants.front()->QuestTraderChainQuests;
    if (chain.size() > 0) talkQuest_ = chain[0];
    if (chain.size() > 1) homeQuest_ = chain[1];
  }
  events.SubscribeTo(BindEventHandler<&QuestTraderModule::OnEnterLocation>(this));
  events.SubscribeTo(BindEventHandler<&QuestTraderModule::OnLeaveLocation>(this));
  events.SubscribeTo(BindEventHandler<&QuestTraderModule::OnDeath>(this));
  events.SubscribeTo(BindEventHandler<&QuestTraderModule::OnQuestUpdated>(this));
}

// The saved flag alone is not enough: the travel module must also place the player on the recorded
// location. Without a travel module the answer is false.
bool QuestTraderModule::IsTraderOnLocation() const {
  const GlobalMapTravelModule* travel = travel_.Value();
  return travel != nullptr && travel->IsOnLocation(State().LocationId) && State().IsTraderOnLocation;
}

// The state holds just the hash, so the text id is looked up in the definitions. The result is
// empty for hash 0 and also for a hash they cannot resolve, which is why callers that ask whether
// a quest was taken test the hash itself.
std::optional<std::string> QuestTraderModule::GetTakenQuestId() const {
  if (State().TakenQuestId.Value == 0) return std::nullopt;
  std::optional<std::string_view> id;
  if (!definitions_->TryGetStringFromHash(State().TakenQuestId.Value, id) || !id) return std::nullopt;
  return std::string(*id);
}

// Uses Get and dereferences the result without a test, so the id must name an existing quest.
bool QuestTraderModule::IsQuestTraderQuest(const std::string& questId) const {
  return definitions_->Get<QuestConfig>(std::string_view(questId))->IsQuestTraderQuest;
}

// The existence test comes first, so an empty chain name or an unknown id gives false before
// IsQuestActive is asked.
bool QuestTraderModule::InProgress(const std::string& questId) const {
  return quests_->GetQuestByID(questId) != nullptr && quests_->IsQuestActive(questId);
}

// The order of the tests matters. An active talk quest means the taken quest was completed, so it
// is tested before the fallback. QuestPassed needs both an active home quest and a collected
// reward for the taken quest; with the home quest active but the reward still uncollected, the
// result is QuestTaken.
QuestTraderModule::CheckQuestTraderResult QuestTraderModule::GetQuestTraderState() const {
  if (!IsTraderOnLocation()) return CheckQuestTraderResult::NotActive;
  if (State().TakenQuestId.Value == 0) return CheckQuestTraderResult::CanTakeQuest;
  if (InProgress(talkQuest_)) return CheckQuestTraderResult::CanPassQuest;
  const std::optional<std::string> taken = GetTakenQuestId();
  if (InProgress(homeQuest_) && taken && quests_->GetQuestByID(*taken) != nullptr &&
      quests_->GetQuestState(QuestParameterType::IsRewardTaken, *taken)) {
    return CheckQuestTraderResult::QuestPassed;
  }
  return CheckQuestTraderResult::QuestTaken;
}

void QuestTraderModule::OnEnterLocation(const OnEnterLocationEvent& e) {
  const LocationItemHashName id(e.ID);
  // Entering the recorded location again changes nothing, so a failed roll cannot be repeated by
  // re-entering.
  if (State().LocationId == id) return;
  // Recorded before the lookup and the roll, so a location without a trader, or with a failed
  // roll, counts as entered too.
  State().LocationId = id;
  const Location* found = nullptr;
  // An entry the definitions do not know has no trader to roll.
  if (!definitions_->TryGetValue<Location>(std::string_view(e.ID), found)) return;
  const Location& location = *found;
  // Returns before NextFloat, so such a location uses up no number of the shared random sequence.
  if (location.QuestTraderProbability <= 0) {
    LogDebug(logger_.Get(), "location " + e.ID + " quest trader spawn probability zero");
    return;
  }
  LogDebug(logger_.Get(), "location " + e.ID + " first enter quest trader probability check");
  const float roll = RoundDiceDraw(random_->NextFloat(0.0f, 1.0f));
  // The bound is inclusive: with a probability of 0.25, a rounded roll of 0.25 brings the trader
  // and 0.26 does not.
  if (roll <= location.QuestTraderProbability) {
    LogDebug(logger_.Get(), "location " + e.ID + " first enter quest trader probability success");
    State().IsTraderOnLocation = true;
    State().NeedShowLeaveLocationNotification = true;
  } else {
    LogDebug(logger_.Get(), "location " + e.ID + " first enter quest trader probability fail");
  }
}

// Events without a location, or for one other than the recorded location, are ignored. Unlike
// ResetTrader, this leaves the home quest alone, so a travel-home quest in progress survives the
// departure.
void QuestTraderModule::OnLeaveLocation(const LocationsGeneratorModule::OnLeaveLocationEvent& e) {
  if (e.Location == nullptr || LocationItemHashName(e.Location->Id) != State().LocationId) return;
  LogDebug(logger_.Get(), "reset quest trader module state");
  // With the id cleared, the next entry no longer matches in OnEnterLocation, so even the same
  // location rolls again.
  State().LocationId = LocationItemHashName();
  State().IsTraderOnLocation = false;
  State().NeedShowLeaveLocationNotification = false;
  State().TraderPosition = Nullable<SharedVector3>();
  ResetQuest(talkQuest_);
  ResetTakenQuest();
  State().TakenQuestId = QuestHashName();
}

void QuestTraderModule::OnDeath(const OnDeathRegistrationEvent&) { ResetTrader(); }

// The test is also false after a failed roll, so the reset then runs on a state that has no
// trader.
void QuestTraderModule::CheckTraderReset() {
  if (!IsTraderOnLocation()) ResetTrader();
}

void QuestTraderModule::ResetTrader() {
  State().IsTraderOnLocation = false;
  State().NeedShowLeaveLocationNotification = false;
  State().TraderPosition = Nullable<SharedVector3>();
  ResetQuest(talkQuest_);
  ResetQuest(homeQuest_);
  // Must precede the next line: it finds the quest through TakenQuestId and would reset nothing
  // once that is 0.
  ResetTakenQuest();
  State().TakenQuestId = QuestHashName();
}

void QuestTraderModule::ResetQuest(const std::string& questId) {
  // A chain quest the game does not have is nothing to reset.
  if (questId.empty() || quests_->GetQuestByID(questId) == nullptr) return;
  // A quest whose reward was collected keeps its record; one that is unfinished or still
  // unrewarded is renewed.
  if (!quests_->GetQuestState(QuestParameterType::IsRewardTaken, questId)) quests_->RenewQuest(questId);
}

void QuestTraderModule::ResetTakenQuest() {
  if (const std::optional<std::string> id = GetTakenQuestId()) ResetQuest(*id);
}

// Renews without looking at the reward, unlike ResetQuest, so a quest already rewarded on an
// earlier visit can be given again. The renewal has to come before the take, which then starts
// from the renewed record.
void QuestTraderModule::GiveQuest(const std::string& questId) {
  // A chain quest the game does not have is nothing to give: renewing it would throw inside
  // whatever command completed the quest before it.
  if (quests_->GetQuestByID(questId) == nullptr) return;
  quests_->RenewQuest(questId);
  quests_->TakeQuest(questId);
}

bool QuestTraderModule::TryTakeQuest() {
  const bool success = RefreshQuests();
  if (!success) ResetTrader();
  // Sent for success and failure alike, after the state has been updated or reset.
  events_->PushEvent(TryTakeQuestTraderQuestEvent{success});
  return success;
}

// Each false return comes before GiveQuest and the write to TakenQuestId, so a failed draw gives
// nothing; the caller does the reset.
bool QuestTraderModule::RefreshQuests() {
  const Location* location = nullptr;
  if (!definitions_->TryGetValue<Location>(State().LocationId.Value, location)) return false;
  const LocationState* island = objects_->GetIslandInfo(location->SceneName);
  if (island == nullptr || !island->Objects) return false;
  auto candidates = byLocation_.find(location->Id);
  if (candidates == byLocation_.end() || candidates->second.empty()) return false;
  bool deadMob = false;
  bool usedResource = false;
  // One pass over the island reduces its state to two flags. Empty entries and living objects are
  // skipped, so a flag means at least one dead mob or used-up resource.
  for (auto [id, object] : *island->Objects) {
    if (!object.HasValue() || object->IsAlive) continue;
    if (object.As<LocationMobObjectState>() != nullptr) deadMob = true;
    if (object.As<LocationResourceObjectState>() != nullptr) usedResource = true;
  }
  AbstractDiceTable<WithIdDiceUnit> table;
  for (const QuestTraderQuests* candidate : candidates->second) {
    // A record whose quest the game does not have is not offered, as other records of no quest
    // are ignored.
    const QuestConfig* quest = quests_->GetQuestByID(candidate->QuestId);
    if (quest == nullptr || !quests_->CanTakeQuestByRequires(quest->Id)) continue;
    bool ruledOut = false;
    for (const QuestConditionsConfig* condition : quests_->GetConditions(quest->Id)) {
      // The check is coarse: a single used resource rules out all Harvest quests, whatever item
      // they ask for. Kill quests are treated the same way for one dead mob.
      if (condition->ActionType == ActionType::Harvest && usedResource) {
        LogDebug(logger_.Get(), "can not add quest " + quest->Id + " to dice table cause any interacted res on location");
        ruledOut = true;
        break;
      }
      if (condition->ActionType == ActionType::Kill && deadMob) {
        LogDebug(logger_.Get(), "can not add quest " + quest->Id + " to dice table cause any dead mob on location");
        ruledOut = true;
        break;
      }
    }
    if (!ruledOut) table.AddUnit(WithIdDiceUnit{quest->Id, candidate->Weight});
  }
  // Tested before the draw, so the dice are not thrown on an empty table.
  if (table.Units().empty()) return false;
  const std::string drawn = table.Dice(*random_).Id;
  GiveQuest(drawn);
  State().TakenQuestId = QuestHashName(drawn);
  return true;
}

// Reacts just to IsCompleted turning true while a trader quest is recorded; other flags and resets
// pass by.
void QuestTraderModule::OnQuestUpdated(const ParameterQuestUpdatedEvent& e) {
  if (e.QuestParameterType != QuestParameterType::IsCompleted || !e.StateValue || State().TakenQuestId.Value == 0) {
    return;
  }
  // TakenQuestId keeps the drawn quest through the whole chain, so the later talk quest is
  // recognised by its own name in the second branch. Completing the home quest matches neither
  // branch and ends the chain.
  if (QuestHashName(e.QuestID) == State().TakenQuestId) {
    if (!talkQuest_.empty()) GiveQuest(talkQuest_);
  } else if (!talkQuest_.empty() && e.QuestID == talkQuest_) {
    if (!homeQuest_.empty()) GiveQuest(homeQuest_);
  }
}

// Joins the location's map with the island's live objects by object id, then keeps those whose
// config is a QuestTrader point. A missing location, map or island gives an empty list. The
// pointers refer to the map's own entries and are no copies.
std::vector<const LocationMapPointDef*> QuestTraderModule::GetAvailableTraderSpawnPoints() const {
  std::vector<const LocationMapPointDef*> points;
  const Location* location = nullptr;
  if (!definitions_->TryGetValue<Location>(State().LocationId.Value, location)) return points;
  const LocationObjectsMapDef* map = nullptr;
  if (!definitions_->TryGetValue<LocationObjectsMapDef>(std::string_view(location->SceneName), map)) return points;
  const LocationState* island = objects_->GetIslandInfo(location->SceneName);
  if (island == nullptr || !island->Objects) return points;
  for (const auto& [id, point] : map->GetMap().Objects) {
    const Poly<LocationObjectState>* object = island->Objects->Find(id);
    if (object == nullptr || !object->HasValue() || !(*object)->ConfigID) continue;
    const PlaneIslandPoint* plane = nullptr;
    if (!definitions_->TryGetValue<PlaneIslandPoint>(std::string_view(*(*object)->ConfigID), plane)) continue;
    if (plane->Type == PlaneIslandPoint::PointType::QuestTrader) points.push_back(&point);
  }
  return points;
}

// Estimates from the location's definition, not from what is left on the island. Conditions other
// than Harvest and Kill are not judged, so a quest made up of those, or without conditions, gives
// true.
bool QuestTraderModule::CanProbablyCompleteQuest(const std::string& questId, const std::string& locationId) const {
  const Location* location = nullptr;
  if (!definitions_->TryGetValue<Location>(std::string_view(locationId), location)) return false;
  const LocationResourcesVariantDef* variant = nullptr;
  // Without variants the pointer stays null, and a Harvest or Kill condition then fails.
  for (const auto& [variantId, weight] : location->ResourcesVariants) {
    definitions_->TryGetValue<LocationResourcesVariantDef>(std::string_view(variantId), variant);
    break;  // the first variant
  }
  auto amountOf = [](const Dictionary<std::string, int32_t>& counts) {
    int64_t sum = 0;
    for (const auto& [item, count] : counts) sum += count;
    return sum;
  };
  for (const QuestConditionsConfig* condition : quests_->GetConditions(questId)) {
    if (condition->ActionType == ActionType::Harvest) {
      if (condition->ItemIds.empty() || variant == nullptr) return false;
      // A Harvest condition is judged by its first item alone; further ids are not looked at.
      const std::string& item = condition->ItemIds.front();
      int64_t sum = 0;
      bool enough = false;
      for (const auto& [objectId, counts] : variant->ResourcesPool) {
        // Drop per object times the number of such objects: a drop of 3 with counts 2 and 4 adds 3
        // * 6 = 18, enough for a Counter of 15. The sum is 64-bit, so large pools do not overflow
        // it.
        sum += static_cast<int64_t>(resolver_->GetItemCountInDrop(objectId, item)) * amountOf(counts);
        if (sum >= condition->Counter) {
          enough = true;
          break;
        }
      }
      if (!enough) return false;
    } else if (condition->ActionType == ActionType::Kill) {
      if (variant == nullptr) return false;
      int64_t sum = 0;
      for (const auto& [objectId, counts] : variant->ResourcesPool) {
        const auto& ids = condition->ItemIds;
        // Here the pool's object ids are matched with the condition's ids directly, and all listed
        // kinds count together: 2 of one and 3 of another satisfy a Counter of 5.
        if (std::find(ids.begin(), ids.end(), objectId) != ids.end()) sum += amountOf(counts);
      }
      if (sum < condition->Counter) return false;
    }
  }
  return true;
}

CAIRN_STATE_TYPE_ENTRY(QuestTraderModuleState);

}  // namespace cairn
