/*
 * Adds up player actions from game events and hands them to the statistics service in batches. The
 * counting handlers end in Check, which calls Send when enough actions are pending or enough time
 * has passed; leaving a location, entering the global map and pausing call Send directly. A group
 * of counters is cleared only after the service accepts it, so a refusal or an unready service
 * loses nothing held here. The player level takes its own path through ReportLevel, and only the
 * reporter named in the world's slot may send.
 */
#include "client/play/game_stats_reporter.h"

#include <exception>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/play/over_the_game.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/work_bench_events.h"
#include "logic/locations/island_object_defs.h"
#include "logic/locations/island_objects_interaction_resolver_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/quest_module.h"
#include "logic/survival/experience_module.h"
#include "platform/errors/error_text.h"
#include "services/gamestats/game_stats_service.h"

namespace cairn::client {
namespace {

// One slot per world, naming the reporter that was constructed last. It does not own it; the
// reporter's destructor clears it.
struct CurrentReporterSlot {
  GameStatsReporter* Current = nullptr;
};

}  // namespace

void GameStatsReporter::Register(di::ServiceCollection& services, engine::World& world) {
  AddOverTheGame<GameStatsReporter>(services, world);
}

GameStatsReporter::GameStatsReporter(engine::World& world, InGameEventManager& events, const Definitions& definitions,
                                     Commands& commands)
    : world_(world), _events(events), _definitions(definitions), _commands(commands) {
  // Takes the slot over from an earlier reporter. If that one is still alive it may go on
  // counting, but IsCurrent now fails for it and it sends nothing, so the same actions are not
  // reported twice.
  world_.Statics().Get<CurrentReporterSlot>().Current = this;
  // Starts the interval at construction, so the first counted action is not taken for an overdue
  // send.
  _lastSendTime = Now();
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnHandCraft>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnBenchCraft>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnMobDeath>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnHarvest>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnInteractResource>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnCollectLocationResource>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnQuestCompleted>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnEnterLocation>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnLevelUp>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnExitLocation>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnGlobalMapEnter>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnGameInitialized>(this));
  _events.SubscribeTo(BindEventHandler<&GameStatsReporter::OnPause>(this));
  Log("Создан и подписан. Дельта уходит на выходе с локации, входе на глобальную карту и при сворачивании.");
}

GameStatsReporter::~GameStatsReporter() {
  // Cleared only if it still names this object: when a replacement was constructed before this
  // destructor runs, the slot already belongs to the replacement.
  if (CurrentReporterSlot* slot = world_.Statics().Find<CurrentReporterSlot>(); slot && slot->Current == this)
    slot->Current = nullptr;
}

bool GameStatsReporter::IsCurrent() const {
  const CurrentReporterSlot* slot = world_.Statics().Find<CurrentReporterSlot>();
  return slot != nullptr && slot->Current == this;
}

double GameStatsReporter::Now() const { return world_.Time().RealtimeAsDouble(); }

void GameStatsReporter::Log(const std::string& line) const { world_.Log().Log(std::string(Tag) + " " + line); }
void GameStatsReporter::Warn(const std::string& line) const { world_.Log().LogWarning(std::string(Tag) + " " + line); }
void GameStatsReporter::Err(const std::string& line) const { world_.Log().LogError(std::string(Tag) + " " + line); }
// The flag only suppresses the output; callers have built the text by then, so nothing they do may
// depend on it.
void GameStatsReporter::Verbose(const std::string& line) const {
  if (VerboseEvents) Log(line);
}

GameStatsService* GameStatsReporter::Service(engine::World& world) { return ServiceOf<GameStatsService>(world); }

// Names the first obstacle in order: no services manager, no such service, then the service's
// state. In this file the text only goes into log lines.
std::string GameStatsReporter::ServiceStatus(engine::World& world) {
  if (std::optional<std::string> missing = MissingServicesManager(world)) return *missing;
  const GameStatsService* service = Service(world);
  if (service == nullptr) return "GameStatsService не включён в ServiceBuildSettings этого флейвора";
  return "State=" + ServiceStateName(service->State());
}

// Total number of items one craft yields: products with counts 2 and 3 give 5. A recipe that
// cannot be read is logged and gives 0, so the exception does not leave the event handler.
std::int64_t GameStatsReporter::ProductSum(const std::string& recipeId) {
  try {
    const RecipeDef* recipe = _definitions.Get<RecipeDef>(recipeId);
    // Thrown to be caught just below, so a null recipe and a failing lookup are logged the same
    // way.
    if (recipe == nullptr) throw DefinitionsError("'" + recipeId + "' is no recipe");
    std::int64_t sum = 0;
    for (const auto& [item, count] : recipe->Products) sum += count;
    return sum;
  } catch (...) {
    Err("Не удалось прочитать рецепт '" + recipeId + "': " + ErrorText(std::current_exception()));
    return 0;
  }
}

void GameStatsReporter::OnHandCraft(const in_hand_craft_events::CraftCompleteEvent& e) {
  const std::int64_t n = ProductSum(e.RecipeId);
  // A sum of 0, as after a failed lookup, adds nothing, but Check still runs and may send what is
  // pending.
  if (n >= 1) _items += n;
  Check("Крафт в руках '" + e.RecipeId + "': +" + std::to_string(n) + " предметов (всего " + std::to_string(_items) +
        ").");
}

// The event carries the recipe itself, so no lookup is needed; without one it is dropped before
// Check. Bench items are a part of _items, not a separate total: a bench craft of 3 raises both
// counters by 3.
void GameStatsReporter::OnBenchCraft(const work_bench_events::CraftCompleteEvent& e) {
  if (e.Recipe == nullptr) return;
  std::int64_t n = 0;
  for (const auto& [item, count] : e.Recipe->Products) n += count;
  if (n >= 1) {
    _items += n;
    _benchItems += n;
  }
  Check("Крафт на верстаке '" + e.Recipe->Id + "': +" + std::to_string(n) + " предметов (всего " +
        std::to_string(_items) + ", из них на верстаке " + std::to_string(_benchItems) + ").");
}

void GameStatsReporter::OnMobDeath(const OnMobDeathRegistrationEvent& e) {
  ++_kills;
  // A boss counts in both numbers. A death without a config still counts as a kill, but not as a
  // boss.
  if (e.Config != nullptr && e.Config->IsBoss) ++_bosses;
  Check("Убийство '" + (e.Config != nullptr ? e.Config->Id : std::string()) + "': всего " + std::to_string(_kills) +
        ", из них боссов " + std::to_string(_bosses) + ".");
}

void GameStatsReporter::OnHarvest(const HarvestItemEvent& e) {
  // Guards the total against zero and negative counts, which would otherwise shrink it.
  if (e.Count < 1) return;
  _resources += e.Count;
  Check("Добыча '" + e.ConfigId + "' x" + std::to_string(e.Count) + " (всего " + std::to_string(_resources) + ").");
}

void GameStatsReporter::OnInteractResource(const InteractResourceEvent& e) {
  // Counts one per interaction, whereas OnHarvest adds the event's item count to the same total.
  ++_resources;
  Check("Взаимодействие с ресурсом '" + e.ResourceId + "' (всего " + std::to_string(_resources) + ").");
}

void GameStatsReporter::OnCollectLocationResource(const CollectLocationResourceEvent& e) {
  ++_resources;
  Check("Сбор ресурса локации '" + e.Id + "' (всего " + std::to_string(_resources) + ").");
}

void GameStatsReporter::OnQuestCompleted(const QuestCompletedEvent& e) {
  ++_quests;
  // Weekly and daily are parts of _quests, and other types raise only the total: one daily, one
  // weekly and one other quest give 3, 1 and 1.
  if (e.Quest != nullptr && e.Quest->QuestType == QuestType::Weekly) ++_weeklyQuests;
  if (e.Quest != nullptr && e.Quest->QuestType == QuestType::Daily) ++_dailyQuests;
  Check("Квест '" + (e.Quest != nullptr ? e.Quest->Id : std::string()) + "' выполнен: всего " + std::to_string(_quests) +
        " (дневных " + std::to_string(_dailyQuests) + ", недельных " + std::to_string(_weeklyQuests) + ").");
}

void GameStatsReporter::OnEnterLocation(const OnEnterLocationEvent& e) {
  ++_expeditions;
  Check("Заход на локацию '" + e.ID + "' (всего " + std::to_string(_expeditions) + ").");
}

// Called after the counters have changed, so the action that reaches the threshold goes out with
// that send. The interval is tested only here, when an action arrives; no timer sends during a
// quiet spell.
void GameStatsReporter::Check(const std::string& verboseText) {
  Verbose(verboseText);
  // For whole numbers this means reaching SendWatermark: if it were 10, 9 pending actions would
  // wait and 10 would send.
  if (PendingActions() > SendWatermark - 1) Send("накоплен порог действий");
  else if (Now() - _lastSendTime >= SendIntervalSeconds) Send("прошёл интервал отправки");
}

void GameStatsReporter::OnExitLocation(const OnExitLocationEvent&) { Send("выход с локации"); }
void GameStatsReporter::OnGlobalMapEnter(const OnGlobalMapEnterEvent&) { Send("вход на глобальную карту"); }

void GameStatsReporter::OnPause(const GameCorePauseEvent& e) {
  // Coming back from a pause does nothing, and a replaced reporter neither sends nor flushes.
  if (!e.IsPause || !IsCurrent()) return;
  Send("сворачивание приложения");
  // Flushed after Send, so the events just recorded are included. It runs even when Send had no
  // counts to hand over, as the service may hold earlier ones.
  if (GameStatsService* service = Service(world_)) service->Flush(true);
}

void GameStatsReporter::OnGameInitialized(const GameCoreInitializeEvent&) { ReportLevel(CurrentLevel()); }
void GameStatsReporter::OnLevelUp(const LevelUpEvent& e) { ReportLevel(e.Level); }

std::int32_t GameStatsReporter::CurrentLevel() {
  try {
    return MemberOf<ExperienceModuleCmd>(_commands)->GetLvl();
  } catch (...) {
    Err("Не удалось получить текущий уровень: " + ErrorText(std::current_exception()));
    // Does not exceed a _levelSent of 0 or more, so ReportLevel drops a failed read.
    return 0;
  }
}

void GameStatsReporter::ReportLevel(std::int32_t level) {
  // Levels are reported upwards only: once 7 is accepted, 5 and 7 are dropped and 8 goes through.
  if (!IsCurrent() || level <= _levelSent) return;
  GameStatsService* service = Service(world_);
  // _levelSent stays unchanged on this path. While it is 0, Send tries again with the current
  // level; after that the next level-up carries the newer level.
  if (service == nullptr || service->State() != ServiceState::Success) {
    Verbose("Уровень " + std::to_string(level) + " не отправлен: " + ServiceStatus(world_) +
            ". Повторю на ближайшей отправке дельты или на левелапе.");
    return;
  }
  const Callback<> sent = service->RecordProgress(level);
  if (sent.IsFailed()) {
    Warn("Уровень " + std::to_string(level) + " не принят: " + sent.Error());
    return;
  }
  // Set only past the failure check, so a refused level can be offered again.
  _levelSent = level;
  Log("Уровень " + std::to_string(level) + " отправлен в прогрессию.");
}

void GameStatsReporter::Send(std::string_view reason) {
  if (!IsCurrent()) return;
  // Set before the checks below, so a postponed attempt also restarts the interval and an unready
  // service is not tried on every action. Once the threshold is reached, though, each further
  // counted action tries again.
  _lastSendTime = Now();
  // Comes before the test for pending counts, so a level that has not gone out yet is sent even
  // when there is nothing else to report.
  if (_levelSent == 0) ReportLevel(CurrentLevel());
  if (!HasPendingDelta()) return;
  GameStatsService* service = Service(world_);
  // Returns with the counters untouched, and later actions add to them.
  if (service == nullptr || service->State() != ServiceState::Success) {
    Verbose("Отправка (" + std::string(reason) + ") отложена: " + ServiceStatus(world_) + ". Дельта сохранена.");
    return;
  }
  // Each group on its own: one refusal keeps only its own counts.
  auto accepted = [&](const GameStatEventRef& event, const Callback<>& result) {
    // Only an explicit success lets the caller clear its counters; with anything else they stay
    // for the next send.
    if (result.IsSuccess()) return true;
    Warn("Событие '" + event.Name() + "' не принято: " + result.Error() + ". Дельта сохранена до следующей отправки.");
    return false;
  };
  using E = GameStatEvents;
  // The order of the conditions matters: a zero total records no event, and the counters are
  // cleared only after acceptance. With 5 items, 2 of them from a bench, the event carries 5 and
  // 2, and both drop to 0 together because the second is a part of the first.
  if (_items > 0 && accepted(E::ItemsCrafted, service->New(E::ItemsCrafted)
                                                  .With(E::ItemsCraftedProps::Items, _items)
                                                  .With(E::ItemsCraftedProps::BenchItems, _benchItems)
                                                  .Record())) {
    _items = _benchItems = 0;
  }
  // Testing the total is enough, since OnMobDeath raises _kills for each boss too. A refusal of
  // the items above does not stop this group.
  if (_kills > 0 && accepted(E::EnemiesKilled, service->New(E::EnemiesKilled)
                                                   .With(E::EnemiesKilledProps::Kills, _kills)
                                                   .With(E::EnemiesKilledProps::Bosses, _bosses)
                                                   .Record())) {
    _kills = _bosses = 0;
  }
  if (_resources > 0 &&
      accepted(E::ResourcesGathered, service->Record(E::ResourcesGathered, E::ResourcesGatheredProps::Resources, _resources))) {
    _resources = 0;
  }
  // All three counters travel in one event and must be cleared together, or the next event could
  // report more daily or weekly quests than quests in total.
  if (_quests > 0 && accepted(E::QuestsCompleted, service->New(E::QuestsCompleted)
                                                      .With(E::QuestsCompletedProps::Quests, _quests)
                                                      .With(E::QuestsCompletedProps::Daily, _dailyQuests)
                                                      .With(E::QuestsCompletedProps::Weekly, _weeklyQuests)
                                                      .Record())) {
    _quests = _dailyQuests = _weeklyQuests = 0;
  }
  if (_expeditions > 0 &&
      accepted(E::LocationsVisited,
               service->Record(E::LocationsVisited, E::LocationsVisitedProps::Expeditions, _expeditions))) {
    _expeditions = 0;
  }
  Verbose("Отправка по причине «" + std::string(reason) + "» завершена. В очереди сервиса: " +
          std::to_string(service->PendingCount()) + ".");
}

}  // namespace cairn::client
