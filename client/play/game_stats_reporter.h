#pragma once
// Gameplay to the games platform's statistics. The reporter counts, since its last accepted
// send, the items crafted (in hand and at benches), enemies and bosses killed, resources
// gathered, quests completed (daily and weekly among them) and locations entered, and sends the
// deltas through GameStatsService on leaving a location, entering the global map and pausing
// (which then forces the service to flush), at 50 pending actions, or when an action arrives 60 s
// or more after the last send. It reports the player's level as the platform's progress.
//
// A group the service refuses keeps its counts for the next send; nothing is stored, so a delta
// not accepted by the end of the run is lost. Only the reporter made last sends (a world
// static). The final container makes it before GameCoreInitializeEvent.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/events/lifetime.h"

namespace cairn::di {
class ServiceCollection;
}  // namespace cairn::di

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class Commands;
class Definitions;
class GameStatsService;
class InGameEventManager;
struct CollectLocationResourceEvent;
struct GameCoreInitializeEvent;
struct GameCorePauseEvent;
struct HarvestItemEvent;
struct InteractResourceEvent;
struct LevelUpEvent;
struct OnEnterLocationEvent;
struct OnExitLocationEvent;
struct OnGlobalMapEnterEvent;
struct OnMobDeathRegistrationEvent;
struct QuestCompletedEvent;
namespace in_hand_craft_events {
struct CraftCompleteEvent;
}  // namespace in_hand_craft_events
namespace work_bench_events {
struct CraftCompleteEvent;
}  // namespace work_bench_events

}  // namespace cairn

namespace cairn::client {

class GameStatsReporter final {
 public:
  static constexpr std::string_view Tag = "[GameStats-Rep]";
  static constexpr std::int64_t SendWatermark = 50;
  static constexpr double SendIntervalSeconds = 60;
  // Nothing in the game switches it on.
  static inline bool VerboseEvents = false;

  GameStatsReporter(engine::World& world, InGameEventManager& events, const Definitions& definitions, Commands& commands);
  // As a singleton of the final container, over its event bridge, definitions and facade.
  static void Register(di::ServiceCollection& services, engine::World& world);
  GameStatsReporter(const GameStatsReporter&) = delete;
  GameStatsReporter& operator=(const GameStatsReporter&) = delete;
  ~GameStatsReporter();

  void OnHandCraft(const in_hand_craft_events::CraftCompleteEvent& e);
  void OnBenchCraft(const work_bench_events::CraftCompleteEvent& e);
  void OnMobDeath(const OnMobDeathRegistrationEvent& e);
  void OnHarvest(const HarvestItemEvent& e);
  void OnInteractResource(const InteractResourceEvent& e);
  void OnCollectLocationResource(const CollectLocationResourceEvent& e);
  void OnQuestCompleted(const QuestCompletedEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnLevelUp(const LevelUpEvent& e);
  void OnExitLocation(const OnExitLocationEvent& e);
  void OnGlobalMapEnter(const OnGlobalMapEnterEvent& e);
  void OnGameInitialized(const GameCoreInitializeEvent& e);
  void OnPause(const GameCorePauseEvent& e);

  static GameStatsService* Service(engine::World& world);
  static std::string ServiceStatus(engine::World& world);

  bool IsCurrent() const;
  std::int64_t PendingActions() const { return _items + _kills + _resources + _quests + _expeditions; }
  bool HasPendingDelta() const { return PendingActions() > 0; }
  std::int32_t LevelSent() const { return _levelSent; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void Check(const std::string& verboseText);
  void Send(std::string_view reason);
  void ReportLevel(std::int32_t level);
  std::int32_t CurrentLevel();
  std::int64_t ProductSum(const std::string& recipeId);
  double Now() const;

  void Log(const std::string& line) const;
  void Warn(const std::string& line) const;
  void Err(const std::string& line) const;
  void Verbose(const std::string& line) const;

  engine::World& world_;
  InGameEventManager& _events;
  const Definitions& _definitions;
  Commands& _commands;
  std::int64_t _items = 0;
  std::int64_t _benchItems = 0;
  std::int64_t _kills = 0;
  std::int64_t _bosses = 0;
  std::int64_t _resources = 0;
  std::int64_t _quests = 0;
  std::int64_t _dailyQuests = 0;
  std::int64_t _weeklyQuests = 0;
  std::int64_t _expeditions = 0;
  std::int32_t _levelSent = 0;
  double _lastSendTime = 0;
  Lifetime lifetime_;
};

}  // namespace cairn::client
