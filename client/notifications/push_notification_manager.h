#pragma once
// The game's local notifications: energy refilled, a journey over, a location refreshed, the
// daily reward and quests renewed, an offer running out, and comeback reminders in the first
// week. One manager per world (a reload starts a new one), made on first use, when it notes the
// first start of the app. The game core sets it up once; every pass then reads the game, builds
// the list (push_schedule.h), replaces every scheduled notification by it and stores it, so
// that the next start can tell which ones fired (PushNotificationShownEvent and Works) and,
// on Android, whether the player switched them off (Disable).
//
// The passes run in a routine of the game core's, stopped with it: the first 30 s after set-up,
// then every 9 min 30 s. Android below API level 26 and the desktop players have no local
// notifications: set-up does nothing there.
//
//   PushNotificationManager::Instance(world).Setup(core, events, commandsGetter, config);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/notifications/push_schedule.h"
#include "engine/async/task.h"

namespace cairn {

class Commands;
class Config;
class InGameEventManager;
class IPushProvider;
namespace engine {
class Behaviour;
class World;
}  // namespace engine

class PushNotificationManager {
 public:
  static constexpr const char* kGameStartKey = "GameStartKey";
  static constexpr const char* kPushListKey = "PushListKey";
  static constexpr const char* kSentPushesKey = "SentPushesKey";

  // Notes the first start under "GameStartKey" when none is stored.
  explicit PushNotificationManager(engine::World& world);
  ~PushNotificationManager();
  PushNotificationManager(const PushNotificationManager&) = delete;
  PushNotificationManager& operator=(const PushNotificationManager&) = delete;

  static PushNotificationManager& Instance(engine::World& world);

  // Once; the passes run in host's routines. commandsGetter answers null while no logic core
  // exists (a pass then does nothing).
  void Setup(engine::Behaviour& host, InGameEventManager& events, std::function<Commands*()> commandsGetter,
             std::shared_ptr<const Config> config);
  bool IsSetupComplete() const { return setupComplete_; }

  // One pass: schedule the list and store it.
  void SchedulePushNotifications();
  // The list a pass would schedule now on the game commands reads, scheduling and storing
  // nothing: the desktop players, which have no notifications, can still tell what a phone
  // would get.
  std::vector<push::PushData> PlanPushes(Commands& commands);
  // Reads the stored record and list and stores the record again.
  void CacheSentPushes();
  const push::SentPushes& SentPushes() const { return sentPushes_; }
  // The platform's provider; null on the desktop players.
  IPushProvider* PlatformPushProvider() const { return provider_.get(); }

 private:
  async::Task<void> Run(engine::Behaviour& host);
  std::string GameName() const;

  engine::World& world_;
  std::unique_ptr<IPushProvider> provider_;
  std::function<Commands*()> commandsGetter_;
  std::shared_ptr<const Config> config_;
  InGameEventManager* events_ = nullptr;
  bool setupComplete_ = false;
  push::SentPushes sentPushes_;
};

}  // namespace cairn
