#pragma once
// Game progress to the games platform's achievements. The bridge hears the logic's events on
// the client event bridge and steps AchievementService (services/play/achievement_service.h):
// three tier groups fed by level-ups, mob kills and harvests of basic resources, and eight
// achievement stages each mapped to one platform achievement. Once a run, as soon as the service
// is ready, a backfill sends what the save already holds (completed stages, tier levels), so
// progress made while the service was away, or on another device, reaches the platform.
//
// What this device has reported is kept in the player preferences: the level, each group's
// count and every stage applied. The backfill and later reports send only what goes beyond it,
// since increments add up on the platform: a start with no play adds nothing, and a stage the
// backfill has just applied is not applied again.
//
// The final container makes it once, before GameCoreInitializeEvent; it lives for the run.
// Every error is caught and logged; none reaches the event bridge.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/lifetime.h"

namespace cairn::di {
class ServiceCollection;
}  // namespace cairn::di

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

class AchievementService;
class Commands;
class Definitions;
class InGameEventManager;
struct AchievementCompleteEvent;
struct GameCoreInitializeEvent;
struct HarvestItemEvent;
struct LevelUpEvent;
struct OnMobDeathRegistrationEvent;

}  // namespace cairn

namespace cairn::client {

class GooglePlayAchievementSystem final {
 public:
  static constexpr std::string_view Tag = "[GPGS-Ach]";
  static constexpr bool VerboseEvents = true;
  static const std::vector<std::string> LevelTiers;
  static const std::vector<std::string> KillTiers;
  static const std::vector<std::string> ResourceTiers;

  struct Mapping {
    std::string GpgsId;
    std::int32_t Increment = 0;  // below 1: unlock
  };
  // Stage id -> platform achievement; null for a stage not mapped.
  static const Mapping* CompletionOf(std::string_view stageId);

  // The preferences of what this device reported.
  static constexpr std::string_view kLevelKey = "GPGSAch_level";
  static std::string GroupKey(std::string_view groupId);  // "GPGSAch_group_<id>"
  static std::string StageKey(std::string_view stageId);  // "GPGSAch_stage_<id>"

  GooglePlayAchievementSystem(engine::World& world, InGameEventManager& events, const Definitions& definitions,
                              Commands& commands);
  // As a singleton of the final container, over its event bridge, definitions and facade.
  static void Register(di::ServiceCollection& services, engine::World& world);
  GooglePlayAchievementSystem(const GooglePlayAchievementSystem&) = delete;
  GooglePlayAchievementSystem& operator=(const GooglePlayAchievementSystem&) = delete;

  void OnLevelUp(const LevelUpEvent& e);
  void OnMobDeath(const OnMobDeathRegistrationEvent& e);
  void OnHarvest(const HarvestItemEvent& e);
  void OnAchievementComplete(const AchievementCompleteEvent& e);
  void OnGameInitialized(const GameCoreInitializeEvent& e);

  // The world's achievement service, or null.
  static AchievementService* Service(engine::World& world);
  static bool IsServiceReady(engine::World& world);
  static std::string ServiceStatus(engine::World& world);

  const std::vector<std::string>& BasicResourceIds() const { return _basicResourceIds; }
  bool Backfilled() const { return _backfilled; }
  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  void LoadBasicResourceIds();
  bool IsBasicResource(const std::string& configId) const;
  void TryBackfill();
  static const std::vector<std::string>* TiersForGroup(std::string_view groupId);
  void ReportLevel(std::int32_t level);
  // Applies a mapped stage once per device.
  bool ApplyCompletion(const std::string& taskId);
  void Unlock(const std::string& gpgsId, const std::string& context);
  void Increment(const std::string& gpgsId, std::int32_t amount, const std::string& context);
  // True when the steps went to the service.
  bool IncrementGroup(const std::vector<std::string>& gpgsIds, std::int32_t amount, const std::string& context);
  // Raises the group's reported count by amount.
  void CountGroup(std::string_view groupId, std::int32_t amount);

  void Log(const std::string& line) const;
  void Warn(const std::string& line) const;
  void Err(const std::string& line) const;

  engine::World& world_;
  InGameEventManager& _events;
  const Definitions& _definitions;
  Commands& _commands;
  std::vector<std::string> _basicResourceIds;
  bool _backfilled = false;
  std::int32_t _levelSent = 0;  // the highest level this device reported
  Lifetime lifetime_;
};

}  // namespace cairn::client
