#pragma once
// Push messages from a server, as far as the game takes them: a raw payload ("key=value" pairs
// separated by commas) read into a RemoteData, collected per batch by GCMRemote and handed to a
// callback; the updater component polls a source every 10 s and fans the records out through a
// static event the listener component hears. No push-messaging service is attached, so nothing
// delivers payloads yet. Also the quiet-hours rule of this layer's local pushes (SetSilent).
// How a payload reads: remote_push_payload.h.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/time/wall_time.h"
#include "services/notifications/remote_push_payload.h"

namespace cairn::engine {
class TimeZone;
class World;
}  // namespace cairn::engine

namespace cairn {

using OnMessageReceivedDelegate = std::function<void(const std::vector<RemoteData>&)>;

class IRemotePushService {
 public:
  virtual ~IRemotePushService() = default;
  virtual void LoadMessage() = 0;
};

class ILocalPushService {
 public:
  virtual ~ILocalPushService() = default;
  virtual void CreatePush(const std::string& title, const std::string& message, engine::WallTime fireTime) = 0;
  virtual void CancelAllNotifications() = 0;
};

class INotificationHandler {
 public:
  virtual ~INotificationHandler() = default;
  virtual bool HandleNotification(const RemoteData& data) = 0;
};

class GCMRemote final : public IRemotePushService {
 public:
  static constexpr std::string_view GCM_DEBUG_TITLE = "GCM_REMOTE::";
  // A log for the received pushes' lines; none: they go nowhere.
  explicit GCMRemote(OnMessageReceivedDelegate callback, std::function<void(const std::string&)> log = {})
      : receivedCallback_(std::move(callback)), log_(std::move(log)) {}

  void LoadMessage() override {}
  // A non-empty text is one message of the batch; an empty one ends the batch, handing the
  // messages collected (if any) to the callback.
  void OnMessageLoaded(std::string_view lastMessage);
  void OnPushReceived(const std::string& text, const std::map<std::string, std::string>& data);

  static RemoteData HandleMessage(std::string_view msg);
  std::size_t PendingCount() const { return receivedMessages_.size(); }

 private:
  OnMessageReceivedDelegate receivedCallback_;
  std::function<void(const std::string&)> log_;
  std::vector<RemoteData> receivedMessages_;
};

class FirebaseRemoteBehavior final : public IRemotePushService {
 public:
  explicit FirebaseRemoteBehavior(const OnMessageReceivedDelegate&) {}
  void Initialize(OnMessageReceivedDelegate callback) { receivedCallback_ = std::move(callback); }
  void LoadMessage() override {}

 private:
  OnMessageReceivedDelegate receivedCallback_;
};

class RemoteDummy final : public IRemotePushService {
 public:
  void LoadMessage() override {}
};

class LocalDummy final : public ILocalPushService {
 public:
  void CreatePush(const std::string&, const std::string&, engine::WallTime) override {}
  void CancelAllNotifications() override {}
};

// Creates nothing: only moves its own copy of a future fire time out of the quiet hours.
class AndroidPushService final : public ILocalPushService {
 public:
  AndroidPushService(std::function<engine::WallTime()> utcNow, std::function<engine::TimeZone()> zone)
      : utcNow_(std::move(utcNow)), zone_(std::move(zone)) {}
  void CreatePush(const std::string& title, const std::string& message, engine::WallTime fireTime) override;
  void CancelAllNotifications() override {}

 private:
  std::function<engine::WallTime()> utcNow_;
  std::function<engine::TimeZone()> zone_;
};

struct PushUtility {
  // In the zone's local time: after today 23:00 and before tomorrow 10:00 goes to tomorrow
  // 10:00; then before today 10:00 goes to today 10:00 ("today" is now's date).
  static void SetSilent(engine::WallTime& fireTime, engine::WallTime now, const engine::TimeZone& zone);
};

class FirebasePushUpdater final : public engine::Behaviour {
 public:
  // Safe from any thread: adding and removing swap the subscriber list in atomically.
  // The world's event (a world static, so a reload starts without subscribers).
  static void AddOnRemoteMessageReceived(engine::World& world, std::shared_ptr<const OnMessageReceivedDelegate> callback);
  static void RemoveOnRemoteMessageReceived(engine::World& world, const std::shared_ptr<const OnMessageReceivedDelegate>& callback);

  void SetRemoteBehavior(std::shared_ptr<IRemotePushService> remote) { remoteBehavior_ = std::move(remote); }
  const std::shared_ptr<IRemotePushService>& RemoteBehavior() const { return remoteBehavior_; }
  // The callback to hand to a remote source.
  void OnRemoteMsgReceived(const std::vector<RemoteData>& messages);

 protected:
  void Start() override;

 private:
  async::Task<void> Poll();
  std::shared_ptr<IRemotePushService> remoteBehavior_;
};

class FirebasePushListener final : public engine::Behaviour {
 public:
  std::size_t HandlerCount() const { return handlers_.size(); }

 protected:
  void Start() override { handlers_.clear(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessReceivedRemoteMessage(const std::vector<RemoteData>& messages);
  std::vector<std::shared_ptr<INotificationHandler>> handlers_;
  std::shared_ptr<const OnMessageReceivedDelegate> subscription_;
};

class FirebasePushController final : public engine::Behaviour {};

}  // namespace cairn
