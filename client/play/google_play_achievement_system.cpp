/*
 * Forwards level-ups, mob kills, basic-resource harvests and completed achievement stages to
 * AchievementService. Each handler turns its event into an amount or a stage id and ends in
 * IncrementGroup, Increment or Unlock, which send nothing while the service is not ready. What was
 * handed over is written to the player preferences, and TryBackfill compares the save with those
 * same entries, so live reports and the backfill have to share their keys. The backfill is tried
 * from the constructor, on game initialization and on achievement completion until one attempt
 * runs to its end. Play's answers to Increment and Unlock arrive later and are only logged.
 */
#include "client/play/google_play_achievement_system.h"

#include <algorithm>
#include <exception>
#include <map>

#include "client/events/in_game_event_manager.h"
#include "client/play/over_the_game.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/achievement_module_cmd.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/progression/achievement_module.h"
#include "logic/survival/experience_module.h"
#include "platform/errors/error_text.h"
#include "services/play/achievement_service.h"

namespace cairn::client {
namespace {

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// Starts with the closing quote because callers append it straight after an opening quote and the
// achievement id.
const std::string kNotConfigured =
    "' не найдено в конфигурации достижений — проверьте соответствие имён в настройках AchievementService.";

// Waits for the platform's answer and logs it; nobody waits for this.
async::Task<void> LogResult(engine::World& world, std::string action, async::Task<bool> step) {
  // The action text and the task are parameters by value, so the coroutine keeps its own copies
  // after the caller's temporaries are gone; the world is held by reference and must outlive the
  // wait.
  const std::string tag(GooglePlayAchievementSystem::Tag);
  try {
    if (co_await step) world.Log().Log(tag + " " + action + ": OK — Play принял.");
    else
      world.Log().LogWarning(tag + " " + action +
                             ": Play не принял (не авторизован/оффлайн) — закэшировано, повтор при следующем входе.");
  } catch (...) {
    // The caller discards the returned task, so an exception that left this coroutine would reach
    // nobody; it ends here as a log line.
    world.Log().LogError(tag + " " + action + ": исключение при ожидании ответа Play — " +
                         ErrorText(std::current_exception()));
  }
}

}  // namespace

// Each tier list is passed whole to the service's IncrementGroup, so one call carries the same
// amount for its three achievements.
const std::vector<std::string> GooglePlayAchievementSystem::LevelTiers{
    "achievementForwardToTheHeightsI", "achievementForwardToTheHeightsII", "achievementForwardToTheHeightsIII"};
const std::vector<std::string> GooglePlayAchievementSystem::KillTiers{"achievementIAmYourLordI", "achievementIAmYourLordII",
                                                                      "achievementIAmYourLordIII"};
const std::vector<std::string> GooglePlayAchievementSystem::ResourceTiers{
    "achievementBasicResourcesI", "achievementBasicResourcesII", "achievementBasicResourcesIII"};

// The table is built on the first call and stays for the run, so the returned pointer remains
// valid. Ids are compared letter by letter and must equal the stage ids of the definitions;
// std::less<> lets a string_view be looked up without building a string.
const GooglePlayAchievementSystem::Mapping* GooglePlayAchievementSystem::CompletionOf(std::string_view stageId) {
  static const std::map<std::string, Mapping, std::less<>> map{
      {"Hunting_1", {"achievementHuntingTime", 0}},
      {"CraftMeleeWeapons_1", {"achievementMeleeWarrior", 0}},
      {"CraftRangeWeapons_1", {"achievementRangeWarrior", 0}},
      {"CraftPotions_1", {"achievementAlchemy", 0}},
      {"UpgradeChests_1", {"achievementMoreSpace", 2}},
      {"HomeManufacturies_1", {"achievementHomeFactory", 2}},
      {"HouseBuilding_1", {"achievementMyHomeIsMyCastle", 30}},
      {"UpgrageHouseBuilding_1", {"achievementStrongWalls", 10}},
  };
  const auto found = map.find(stageId);
  return found != map.end() ? &found->second : nullptr;
}

// Saved on the device, so a changed prefix would make earlier reports unreadable and the next
// backfill would send those amounts again.
std::string GooglePlayAchievementSystem::GroupKey(std::string_view groupId) {
  return "GPGSAch_group_" + std::string(groupId);
}

// A value of 1 under this key means that the stage was handed to the service; an absent key reads
// as 0, not applied.
std::string GooglePlayAchievementSystem::StageKey(std::string_view stageId) {
  return "GPGSAch_stage_" + std::string(stageId);
}

void GooglePlayAchievementSystem::Register(di::ServiceCollection& services, engine::World& world) {
  AddOverTheGame<GooglePlayAchievementSystem>(services, world);
}

GooglePlayAchievementSystem::GooglePlayAchievementSystem(engine::World& world, InGameEventManager& events,
                                                         const Definitions& definitions, Commands& commands)
    : world_(world), _events(events), _definitions(definitions), _commands(commands) {
  // Read before the first backfill attempt, since ReportLevel sends only the steps above this
  // number; 0 on a device that has reported nothing.
  _levelSent = world_.App().Prefs().GetInt(kLevelKey, 0);
  _events.SubscribeTo(BindEventHandler<&GooglePlayAchievementSystem::OnLevelUp>(this));
  _events.SubscribeTo(BindEventHandler<&GooglePlayAchievementSystem::OnMobDeath>(this));
  _events.SubscribeTo(BindEventHandler<&GooglePlayAchievementSystem::OnHarvest>(this));
  _events.SubscribeTo(BindEventHandler<&GooglePlayAchievementSystem::OnAchievementComplete>(this));
  _events.SubscribeTo(BindEventHandler<&GooglePlayAchievementSystem::OnGameInitialized>(this));
  // The filter is loaded only here, so a failure leaves harvests unreported for the whole run,
  // while levels, kills and stages still work.
  LoadBasicResourceIds();
  Log("Создан и подписан (LevelUp, MobDeath, Harvest, AchievementComplete). Фильтр базовых ресурсов = [" +
      Joined(_basicResourceIds) + "].");
  // Covers a service that is already up; otherwise OnGameInitialized and OnAchievementComplete try
  // again.
  TryBackfill();
}

void GooglePlayAchievementSystem::Log(const std::string& line) const {
  world_.Log().Log(std::string(Tag) + " " + line);
}
void GooglePlayAchievementSystem::Warn(const std::string& line) const {
  world_.Log().LogWarning(std::string(Tag) + " " + line);
}
void GooglePlayAchievementSystem::Err(const std::string& line) const {
  world_.Log().LogError(std::string(Tag) + " " + line);
}

AchievementService* GooglePlayAchievementSystem::Service(engine::World& world) { return ServiceOf<AchievementService>(world); }

// Also stands for the null check: the methods below dereference Service(world_) directly, but only
// after this has returned true.
bool GooglePlayAchievementSystem::IsServiceReady(engine::World& world) {
  const AchievementService* service = Service(world);
  return service != nullptr && service->State() == ServiceState::Success;
}

// Names the first link that is absent, in order of startup: the architecture manager, its services
// manager, then the service itself. Only when all exist does it give the state.
std::string GooglePlayAchievementSystem::ServiceStatus(engine::World& world) {
  if (std::optional<std::string> missing = MissingServicesManager(world)) return *missing;
  const AchievementService* service = Service(world);
  if (service == nullptr) return "AchievementService не включён в ServiceBuildSettings";
  return "State=" + ServiceStateName(service->State());
}

// Takes the ids from Param1 of the group's first stage. A missing stage, an empty Param1 or an
// exception leaves the list empty, and then IsBasicResource matches nothing.
void GooglePlayAchievementSystem::LoadBasicResourceIds() {
  try {
    const AchievementsTaskDef* stage = nullptr;
    if (!_definitions.TryGetValue<AchievementsTaskDef>(std::string_view("HarvestBaseResources_1"), stage) ||
        stage == nullptr || stage->Param1.empty()) {
      Warn("Не удалось получить фильтр базовых ресурсов (HarvestBaseResources_1.Param1 пуст) — прогресс BasicResources "
           "считаться не будет.");
      return;
    }
    _basicResourceIds.assign(stage->Param1.begin(), stage->Param1.end());
  } catch (...) {
    Err("LoadBasicResourceIds: исключение — " + ErrorText(std::current_exception()));
  }
}

bool GooglePlayAchievementSystem::IsBasicResource(const std::string& configId) const {
  return std::find(_basicResourceIds.begin(), _basicResourceIds.end(), configId) != _basicResourceIds.end();
}

void GooglePlayAchievementSystem::OnLevelUp(const LevelUpEvent& e) { ReportLevel(e.Level); }

// The group count grows only after IncrementGroup returned true, so a kill skipped while the
// service is away is not recorded as reported.
void GooglePlayAchievementSystem::OnMobDeath(const OnMobDeathRegistrationEvent&) {
  if (IncrementGroup(KillTiers, 1, "Убийство моба")) CountGroup("KillAnyone", 1);
}

// The whole stack counts: a harvest of 5 adds 5 to the tiers and 5 to the stored count. A count
// below 1 is turned down by IncrementGroup and leaves the stored count alone.
void GooglePlayAchievementSystem::OnHarvest(const HarvestItemEvent& e) {
  if (!IsBasicResource(e.ConfigId)) return;
  if (IncrementGroup(ResourceTiers, e.Count, "Добыча '" + e.ConfigId + "' x" + std::to_string(e.Count)))
    CountGroup("HarvestBaseResources", e.Count);
}

// The backfill goes first because it may cover this very stage; the stage key then makes
// ApplyCompletion return early. Once a backfill has finished, the first call returns at once and
// only the new stage is handled.
void GooglePlayAchievementSystem::OnAchievementComplete(const AchievementCompleteEvent& e) {
  TryBackfill();
  ApplyCompletion(e.AchievementId);
}

void GooglePlayAchievementSystem::OnGameInitialized(const GameCoreInitializeEvent&) { TryBackfill(); }

// Turns an absolute level into steps. With 3 reported, a level-up to 4 while the service is away
// changes nothing, and a later level 5 sends 5 - 3 = 2 steps, which makes up for the missed one. A
// level equal to or below the reported one sends nothing.
void GooglePlayAchievementSystem::ReportLevel(std::int32_t level) {
  if (_levelSent >= level) return;
  if (!IsServiceReady(world_)) {
    if (VerboseEvents)
      Warn("LevelUp до " + std::to_string(level) + ": пропущено, сервис не готов (" + ServiceStatus(world_) + ").");
    return;
  }
  const std::int32_t steps = level - _levelSent;
  _levelSent = level;
  world_.App().Prefs().SetInt(kLevelKey, level);
  IncrementGroup(LevelTiers, steps, "Уровень " + std::to_string(level));
}

// Adds to the stored count, whereas the backfill overwrites it with the level it has reached; both
// describe the same total.
void GooglePlayAchievementSystem::CountGroup(std::string_view groupId, std::int32_t amount) {
  engine::PlayerPrefs& prefs = world_.App().Prefs();
  const std::string key = GroupKey(groupId);
  prefs.SetInt(key, prefs.GetInt(key, 0) + amount);
}

// Returns true only when the stage was newly handed over, which is what the backfill counts. False
// covers an unmapped stage, one already marked and one that could not reach the service.
bool GooglePlayAchievementSystem::ApplyCompletion(const std::string& taskId) {
  const Mapping* mapping = CompletionOf(taskId);
  if (mapping == nullptr) return false;
  engine::PlayerPrefs& prefs = world_.App().Prefs();
  // This device applied it already (in this run's backfill, or an earlier run).
  if (prefs.GetInt(StageKey(taskId), 0) == 1) return false;
  const std::string context = "Этап '" + taskId + "' завершён";
  // Applied only when the step reaches the service (the cache keeps it from there).
  IAchievement* known = nullptr;
  // Worked out beforehand because Unlock and Increment return nothing; it makes the same two
  // checks as they do, readiness and a configured id.
  const bool reaches = IsServiceReady(world_) && Service(world_)->TryGetAchievement(mapping->GpgsId, known);
  // Called even when the step cannot reach the service, so that the reason is logged. Hunting_1
  // has increment 0 and is unlocked; UpgradeChests_1 has 2 and is stepped by 2.
  if (mapping->Increment < 1) Unlock(mapping->GpgsId, context);
  else Increment(mapping->GpgsId, mapping->Increment, context);
  // The stage stays unmarked, so a later backfill or completion event can apply it.
  if (!reaches) return false;
  prefs.SetInt(StageKey(taskId), 1);
  return true;
}

// Callers record an amount as reported only on true, so every path that sent nothing must return
// false: an amount below 1, a service not ready, or an exception.
bool GooglePlayAchievementSystem::IncrementGroup(const std::vector<std::string>& gpgsIds, std::int32_t amount,
                                                 const std::string& context) {
  if (amount < 1) return false;
  if (!IsServiceReady(world_)) {
    if (VerboseEvents)
      Warn(context + ": IncrementGroup +" + std::to_string(amount) + " пропущен — сервис не готов (" +
           ServiceStatus(world_) + ").");
    return false;
  }
  try {
    Service(world_)->IncrementGroup(gpgsIds, amount);
    if (VerboseEvents) Log(context + ": IncrementGroup [" + Joined(gpgsIds) + "] +" + std::to_string(amount) + ".");
    return true;
  } catch (...) {
    Err(context + ": IncrementGroup — исключение " + ErrorText(std::current_exception()));
    return false;
  }
}

// Steps a single achievement. It gives up with a log line when the service is not ready or the id
// is not configured, and never tells the caller; ApplyCompletion makes those checks itself.
void GooglePlayAchievementSystem::Increment(const std::string& gpgsId, std::int32_t amount, const std::string& context) {
  if (amount <= 0) return;
  if (!IsServiceReady(world_)) {
    Warn(context + ": Increment '" + gpgsId + "' +" + std::to_string(amount) + " пропущен — сервис не готов (" +
         ServiceStatus(world_) + ").");
    return;
  }
  IAchievement* achievement = nullptr;
  if (!Service(world_)->TryGetAchievement(gpgsId, achievement)) {
    Err(context + ": Increment '" + gpgsId + kNotConfigured);
    return;
  }
  // achievement->Increment runs as an argument, before LogResult starts, so what it throws
  // directly is caught here; failures while waiting for the answer are caught inside LogResult.
  try {
    Log(context + ": Increment '" + gpgsId + "' +" + std::to_string(amount) + " → отправка в Play…");
    static_cast<void>(
        LogResult(world_, "Increment '" + gpgsId + "' +" + std::to_string(amount), achievement->Increment(amount)));
  } catch (...) {
    Err(context + ": Increment '" + gpgsId + "' — исключение " + ErrorText(std::current_exception()));
  }
}

void GooglePlayAchievementSystem::Unlock(const std::string& gpgsId, const std::string& context) {
  if (!IsServiceReady(world_)) {
    Warn(context + ": Unlock '" + gpgsId + "' пропущен — сервис не готов (" + ServiceStatus(world_) + ").");
    return;
  }
  IAchievement* achievement = nullptr;
  if (!Service(world_)->TryGetAchievement(gpgsId, achievement)) {
    Err(context + ": Unlock '" + gpgsId + kNotConfigured);
    return;
  }
  // Same split as in Increment: a direct throw from the call lands here, a later failure in
  // LogResult.
  try {
    Log(context + ": Unlock '" + gpgsId + "' → отправка в Play…");
    static_cast<void>(LogResult(world_, "Unlock '" + gpgsId + "'", achievement->Unlock()));
  } catch (...) {
    Err(context + ": Unlock '" + gpgsId + "' — исключение " + ErrorText(std::current_exception()));
  }
}

// The ids must equal the keys of the achievement module's data and those given to CountGroup. Null
// means a group without tiers, for which the backfill applies only the mapped stages.
const std::vector<std::string>* GooglePlayAchievementSystem::TiersForGroup(std::string_view groupId) {
  if (groupId == "LevelUp") return &LevelTiers;
  if (groupId == "KillAnyone") return &KillTiers;
  if (groupId == "HarvestBaseResources") return &ResourceTiers;
  return nullptr;
}

// Walks the saved achievements, applies completed mapped stages and raises the tier groups to the
// highest completed stage. It needs a ready service and does nothing more once it has run to the
// end.
void GooglePlayAchievementSystem::TryBackfill() {
  if (_backfilled) return;
  if (!IsServiceReady(world_)) {
    Warn("Backfill отложен: сервис не готов (" + ServiceStatus(world_) + "). Повторю при следующем событии завершения.");
    return;
  }
  Log("Backfill: старт — синхронизация уже выполненных достижений…");
  try {
    int stages = 0;
    int groups = 0;
    engine::PlayerPrefs& prefs = world_.App().Prefs();
    for (const auto& [achievementId, wrapper] : MemberOf<AchievementModuleCmd>(_commands)->GetData()) {
      if (!wrapper) continue;
      std::int32_t level = 0;
      // Tracker i belongs to task i; the loop ends with the shorter list, so neither is read past
      // its end.
      for (std::size_t i = 0; i < wrapper->TaskTracker().size() && i < wrapper->Tasks().size(); ++i) {
        if (!wrapper->TaskTracker()[i]->CheckComplete()) continue;
        const AchievementsTaskDef& stage = *wrapper->Tasks()[i];
        if (ApplyCompletion(stage.Id)) ++stages;
        // Keeps the largest Count among completed stages. With stages at 10, 50 and 200 and the
        // first two done, level is 50; progress towards the third is not included.
        level = std::max(level, stage.Count);
      }
      const std::vector<std::string>* tiers = TiersForGroup(achievementId);
      if (tiers == nullptr || level < 1) continue;
      // Levels have their own preference and in-memory value, so they go through ReportLevel and
      // not through a group key.
      if (achievementId == "LevelUp") {
        const std::int32_t before = _levelSent;
        ReportLevel(level);
        // ReportLevel returns nothing; a raised _levelSent shows that it had something to send.
        if (_levelSent > before) ++groups;
        continue;
      }
      // Only what goes beyond this device's earlier reports: increments add up on the platform.
      const std::int32_t reported = prefs.GetInt(GroupKey(achievementId), 0);
      // With 50 reached and 20 reported, 30 goes out and 50 is stored; with 60 already reported
      // from live play, nothing is sent and the stored count stays.
      if (level <= reported) continue;
      if (IncrementGroup(*tiers, level - reported, "Backfill '" + achievementId + "'")) {
        prefs.SetInt(GroupKey(achievementId), level);
        ++groups;
      }
    }
    // Set only after the whole walk. An exception leaves it false, so the next event tries again,
    // and stages and counts stored before the failure are not sent twice.
    _backfilled = true;
    Log("Backfill: готово — выдано завершённых этапов: " + std::to_string(stages) +
        ", подтянуто тир-групп: " + std::to_string(groups) + ".");
  } catch (...) {
    Err("Backfill: исключение — " + ErrorText(std::current_exception()));
  }
}

}  // namespace cairn::client
