/*
 * Keeps the phone's scheduled notifications in step with the game and reports at start which ones
 * came due. Setup reads the list stored before this start, pushes the events about it and starts
 * Run. A round of Run folds the stored list into the sent record, resets the provider, and then
 * plans, schedules and stores a new list. That order matters: a pass overwrites the text under
 * kPushListKey, so it must be read before. The sent record, sentPushes_, feeds back into the
 * planning.
 */
#include "client/notifications/push_notification_manager.h"

#include <optional>
#include <stdexcept>

#include "client/boot/config.h"
#include "client/core/game_core.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/notifications/push_providers.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/time/wall_time_text.h"
#include "platform/text/quoted.h"

namespace cairn {
namespace {

using namespace std::chrono;

struct ManagerSlot {
  explicit ManagerSlot(engine::World& world) : Manager(std::make_unique<PushNotificationManager>(world)) {}
  std::unique_ptr<PushNotificationManager> Manager;
};

// A missing key answers nothing, so callers can tell it from a stored empty text.
std::optional<std::string> Stored(engine::PlayerPrefs& prefs, const char* key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetString(key);
}

}  // namespace

PushNotificationManager::PushNotificationManager(engine::World& world) : world_(world) {
  // The provider is made before Setup has run, so it gets functions instead of values: until then
  // events_ is null and the game name is empty.
  provider_ = MakePlatformPushProvider(
      world, [this] { return events_; }, [this] { return GameName(); });
  // A failed write is logged and the manager is made all the same. The key test keeps the earliest
  // date, from which PlanPushes derives the fixed push time, from being replaced at a later start.
  try {
    engine::PlayerPrefs& prefs = world.App().Prefs();
    if (!prefs.HasKey(kGameStartKey)) prefs.SetString(kGameStartKey, engine::FormatRoundTrip(world.App().WallClock().LocalNow()));
  } catch (const std::exception& e) {
    world.Log().LogError("[PushNotificationManager] the first start is not stored: " + std::string(e.what()));
  }
}

// Defined here because the header only declares IPushProvider, and deleting it through unique_ptr
// needs the full type.
PushNotificationManager::~PushNotificationManager() = default;

PushNotificationManager& PushNotificationManager::Instance(engine::World& world) {
  return *world.Statics().Get<ManagerSlot>().Manager;
}

std::string PushNotificationManager::GameName() const { return config_ ? config_->GameName() : std::string(); }

void PushNotificationManager::Setup(engine::Behaviour& host, InGameEventManager& events,
                                    std::function<Commands*()> commandsGetter, std::shared_ptr<const Config> config) {
  // A call refused here changes nothing. Once set-up is complete, this test keeps a second Run
  // from starting beside the first.
  if (setupComplete_ || !PushAndroidHelper::IsOreoOrAboveOrEditor(world_) || !provider_) return;
  // Set before the reset below, since GameName reads config_.
  config_ = std::move(config);
  events_ = &events;
  provider_->Reset(GameName());
  commandsGetter_ = std::move(commandsGetter);
  CacheSentPushes();

  const engine::WallClock& clock = world_.App().WallClock();
  const engine::LocalTime now = clock.LocalNow().Local;
  // The stored list still dates from before this start; Run replaces it no sooner than 30 seconds
  // from now. A text that fails to read leaves the list empty, so no events follow and set-up goes
  // on.
  std::vector<push::PushData> list;
  if (const auto stored = Stored(world_.App().Prefs(), kPushListKey)) {
    try {
      list = push::ReadPushList(*stored, clock.LocalZone());
    } catch (const std::exception& e) {
      world_.Log().Log("Failed to get push list from prefs " + std::string(e.what()));
    }
  }
  // With now at 12:00 and pushes dated 9:00, 11:00 and 15:00, the first two are reported as shown,
  // 11:00 becomes mostRecentlyDue and 15:00 latest. A push dated exactly now is not yet due, and
  // of equal dates the first in the list wins. Both pointers lead into list, which must not change
  // before the events below are pushed.
  const push::PushData* mostRecentlyDue = nullptr;
  const push::PushData* latest = nullptr;
  for (const push::PushData& push : list) {
    if (now - push.Date > engine::WallTicks(0)) {
      events.PushEvent(PushNotificationShownEvent{push.Id, PushTimeText(world_, push.Date)});
      if (mostRecentlyDue == nullptr || now - push.Date < now - mostRecentlyDue->Date) mostRecentlyDue = &push;
    }
    if (latest == nullptr || push.Date > latest->Date) latest = &push;
  }
  if (mostRecentlyDue != nullptr) {
    events.PushEvent(PushNotificationWorksEvent{mostRecentlyDue->Id, PushTimeText(world_, mostRecentlyDue->Date)});
  }
  // The latest push may still lie in the future: this event tells that notifications are off, not
  // that one fired. With an empty list nothing is reported.
  if (world_.App().Platform() == engine::RuntimePlatform::Android && latest != nullptr &&
      !PushAndroidHelper::GetNotificationsEnabled(world_)) {
    events.PushEvent(PushNotificationDisableEvent{latest->Id, PushTimeText(world_, latest->Date)});
  }
  setupComplete_ = true;
  host.StartRoutine(Run(host));
}

async::Task<void> PushNotificationManager::Run(engine::Behaviour& host) {
  while (true) {
    co_await host.WaitSeconds(30);
    CacheSentPushes();
    co_await host.WaitNextFrame();
    provider_->Reset(GameName());
    co_await host.WaitNextFrame();
    SchedulePushNotifications();
    co_await host.WaitSeconds(9 * 60);
  }
}

void PushNotificationManager::CacheSentPushes() {
  engine::PlayerPrefs& prefs = world_.App().Prefs();
  const engine::WallClock& clock = world_.App().WallClock();
  // The record in memory, the stored record and the stored list go in together with the current
  // time. The result replaces both records; the list is left as it is.
  sentPushes_ = push::UpdateSentPushes(sentPushes_, Stored(prefs, kSentPushesKey), Stored(prefs, kPushListKey),
                                       clock.LocalNow().Local, clock.LocalZone(),
                                       [this](const std::string& line) { world_.Log().Log(line); });
  prefs.SetString(kSentPushesKey, push::WriteSentPushes(sentPushes_, clock.LocalZone()));
}

void PushNotificationManager::SchedulePushNotifications() {
  // Asked anew at every pass, since the logic core may not exist yet. Without it the stored list
  // stays unchanged.
  Commands* commands = commandsGetter_ ? commandsGetter_() : nullptr;
  if (commands == nullptr) return;
  // Planned in full before the first push is scheduled, so an exception from PlanPushes leaves the
  // stored list untouched.
  const std::vector<push::PushData> list = PlanPushes(*commands);
  ui::GameLocalization& texts = ui::GameLocalization::Of(world_);
  for (const push::PushData& push : list) {
    // The id also names the texts: an id abc is looked up as abc_title and abc_desc.
    provider_->SchedulePush(push.Id, texts.Localize(push.Id + "_title"), texts.Localize(push.Id + "_desc"), push.Date);
  }
  world_.App().Prefs().SetString(kPushListKey, push::WritePushList(list, world_.App().WallClock().LocalZone()));
}

std::vector<push::PushData> PushNotificationManager::PlanPushes(Commands& commands) {
  GameCore* core = GameCore::Instance(world_);
  if (core == nullptr || !core->GetDefinitions()) throw std::logic_error("push notifications need the game's definitions");

  const engine::WallClock& clock = world_.App().WallClock();
  const engine::TimeZone zone = clock.LocalZone();
  const engine::LocalTime now = clock.LocalNow().Local;
  engine::LocalTime firstStart = now;
  const std::string stored = world_.App().Prefs().GetString(kGameStartKey);
  if (const auto read = engine::ParseRoundTrip(stored)) {
    // Goes through an instant back to local time, so that firstStart and now are in the same zone.
    firstStart = zone.ToLocal(read->Instant(zone)).Local;
  } else {
    world_.Log().LogError("[PushNotificationManager] the first start " + Quoted(stored) + " does not read; now stands for it");
  }

  push::PushListBuilder builder(*core->GetDefinitions(), sentPushes_, [this](const std::string& line) { world_.Log().Log(line); });
  return push::BuildPushList(push::FacadePushReads(commands), now, push::GetFixedPushTime(firstStart), builder);
}

}  // namespace cairn
