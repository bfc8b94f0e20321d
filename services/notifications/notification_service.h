#pragma once
// A local-notification service of the services layer: channels (create, remove, ask) and
// notifications (send, resend, remove, cancel all) through a back end, with the value types
// that describe both. Optional; the only back end is DummyNotificationService, and the game's own
// notifications do not go through it (client/notifications/).
//
//   auto notifications = manager.GetService<NotificationService>();
//   notifications->Create("general", NotificationChannelConfig("General"));   // converts to params
//   int id = notifications->Send("general", params);                          // -1: not sent

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/time/wall_time.h"
#include "framework/services/service.h"
#include "framework/services/service_settings.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn {

enum class Importance : std::int32_t { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : std::int32_t { Secret = -1, Private = 0, Public = 1 };
enum class NotificationStyle : std::int32_t { None = 0, BigTextStyle = 2 };
enum class GroupAlertBehaviours : std::int32_t { GroupAlertAll = 0, GroupAlertSummary = 1, GroupAlertChildren = 2 };

struct NotificationColor {
  float R = 1, G = 1, B = 1, A = 1;
  bool operator==(const NotificationColor&) const = default;
};

struct NotificationLight {
  bool IsEnabled = false;
  int LightOnMs = 0;
  int LightOffMs = 0;
  NotificationColor Color;
  explicit operator bool() const { return IsEnabled; }
  explicit operator int() const { return IsEnabled ? 1 : 0; }
};

struct NotificationSound {
  std::optional<std::string> Sound;
  NotificationSound() = default;
  NotificationSound(std::optional<std::string> sound) : Sound(std::move(sound)) {}  // NOLINT: from a string
  // Neither missing nor blank.
  bool HasSound() const;
  explicit operator bool() const { return HasSound(); }
  explicit operator int() const { return HasSound() ? 1 : 0; }
  explicit operator std::string() const { return Sound.value_or(std::string()); }
};

// Durations in milliseconds. == holds when neither has vibrations, or both have and they agree
// wherever both have a duration (the shorter a prefix of the longer); Equals goes by the
// array's identity, as two patterns made apart are two patterns.
struct NotificationVibrate {
  std::shared_ptr<const std::vector<int>> Vibrations;
  bool HasVibrations() const { return Vibrations && !Vibrations->empty(); }
  explicit operator bool() const { return HasVibrations(); }
  explicit operator int() const { return HasVibrations() ? 1 : 0; }
  // "0,100,100,100", or "" without vibrations.
  std::string ToString() const;
  bool Equals(const NotificationVibrate& other) const { return Vibrations == other.Vibrations; }
  std::size_t GetHashCode() const;
  friend bool operator==(const NotificationVibrate& a, const NotificationVibrate& b);
};

struct NotificationChannelParams {
  std::string Name;
  bool CanByPassDontDisturb = false;
  std::string Description;
  NotificationLight Light;
  NotificationVibrate Vibrate;
  cairn::Importance Importance = cairn::Importance::Default;
  cairn::LockScreenVisibility LockScreenVisibility = cairn::LockScreenVisibility::Public;
  NotificationSound Sound;
  bool CanShowBadge = false;
};

struct NotificationChannelConfig {
  std::string Name;
  bool CanByPassDontDisturb = false;
  std::string Description;
  bool NotificationLightIsEnabled = false;
  int NotificationLightOnMS = 0;
  int NotificationLightOffMS = 0;
  std::optional<std::string> NotificationSound;
  cairn::Importance Importance = cairn::Importance::None;
  cairn::LockScreenVisibility LockScreenVisibility = cairn::LockScreenVisibility::Private;
  bool CanShowBadge = false;

  NotificationChannelConfig() = default;
  // For general notifications: high importance, public on the lock screen, a badge, no light,
  // no sound.
  explicit NotificationChannelConfig(std::string name);
  // White light as configured, the vibration 0, 100, 100, 100 (a new array each time).
  operator NotificationChannelParams() const;  // NOLINT: converts as the back ends take it
};

struct NotificationParams {
  std::optional<NotificationColor> Color;
  std::string Title;
  std::string Message;
  engine::WallTime FireTime{};
  std::optional<std::chrono::seconds> Repeat;
  NotificationStyle Style = NotificationStyle::None;
  std::string SmallIcon;
  std::string LargeIcon;
  std::string Group;
  bool GroupSummary = false;
  cairn::GroupAlertBehaviours GroupAlertBehaviours = cairn::GroupAlertBehaviours::GroupAlertAll;
  std::string SortKey;
  bool ShouldAutoCancel = false;
  bool ShowInForeground = false;
  bool UsesStopwatch = false;
  int Number = 0;
  bool ShowTimestamp = false;
  std::optional<engine::WallTime> CustomTimestamp;
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;
  virtual async::Task<void> Initialize() = 0;
  virtual bool HasChannel(const std::string& id) = 0;
  virtual int Send(int id, const std::string& channelID, const NotificationParams& params) = 0;
  virtual int Send(const std::string& channelID, const NotificationParams& params) = 0;
  virtual int Resend(int id, const std::string& channelId, const NotificationParams& params) = 0;
  virtual void Create(const std::string& channelId, const NotificationChannelParams& params) = 0;
  virtual void RemoveChannel(const std::string& id) = 0;
  virtual void Remove(int id) = 0;
  virtual void RemoveDisplayedOnly(int id) = 0;
  virtual void CancelAll() = 0;
};

class AbstractNotificationService : public INotificationService {};

// Sends nothing: no channel exists, a send answers -1; a send with an id is not implemented.
class DummyNotificationService final : public AbstractNotificationService {
 public:
  async::Task<void> Initialize() override { return async::CompletedTask(); }
  bool HasChannel(const std::string&) override { return false; }
  // std::logic_error "Not implemented".
  int Send(int id, const std::string& channelID, const NotificationParams& params) override;
  int Send(const std::string&, const NotificationParams&) override { return -1; }
  int Resend(int, const std::string&, const NotificationParams&) override { return -1; }
  void Create(const std::string&, const NotificationChannelParams&) override {}
  void RemoveChannel(const std::string&) override {}
  void Remove(int) override {}
  void RemoveDisplayedOnly(int) override {}
  void CancelAll() override {}
};

class NotificationService final : public AbstractService {
 public:
  CAIRN_TYPE(NotificationService, "Services.Notifications.NotificationService", types::Base<AbstractService>);
  explicit NotificationService(std::shared_ptr<AbstractNotificationService> backEnd = nullptr)
      : notificationService_(std::move(backEnd)) {}

  bool IsNecessary() const override { return false; }
  void Inject(ServicesManager& servicesManager) override;
  // Failed without a back end or when its start fails; else Initialization, then Success.
  async::Task<bool> Initialize() override;

  // Each forwards to the back end; without one Send answers -1 and the others do nothing.
  bool HasChannel(const std::string& id);
  int Send(const std::string& channelId, const NotificationParams& params);
  int Resend(int id, const std::string& channelId, const NotificationParams& params);
  void Create(const std::string& id, const NotificationChannelParams& channelParams);
  void RemoveChannel(const std::string& id);
  void Remove(int i);
  void RemoveDisplayed(int i);
  void CancelAll();

  const std::shared_ptr<AbstractNotificationService>& BackEnd() const { return notificationService_; }

 protected:
  bool IsEnoughSettingsHandler(const ServiceSettings* serviceSettings, std::vector<std::exception_ptr>& exceptions) override;

 private:
  std::shared_ptr<AbstractNotificationService> notificationService_;
  engine::World* world_ = nullptr;
};

class NotificationServiceSettings final : public IServiceSettings<NotificationService> {
 public:
  CAIRN_TYPE(NotificationServiceSettings, "Services.Notifications.NotificationServiceSettings",
             types::Interfaces<IServiceSettings<NotificationService>>);
};

}  // namespace cairn
