#pragma once
// Turns game events into short HUD notifications: mail received, a quest item found, a building
// refused, pets that cannot be moved, a completed daily quest or achievement, premium run out and
// a few travel hints. One first-in-first-out queue, at most one accepted show a second (game
// time), a cooldown per type that holds the head (and so everything behind it), a limit on how
// many of a type may wait; each due entry goes to the HUD's controller of its root type
// (notification_controllers.h). What a type says and does comes from its HudNotification
// definition.
//
//   SingletonComponent<ui::NotificationsManager>::Instance(world);   // the start-up's
//   // the HUD's controllers announce themselves: NotificationsManager::AttachControllers(world, root)
//
// Nothing shows on the start, sign-in and loading scenes nor while the session's start windows
// play; what is raised meanwhile shows afterwards. The queue, the show times and the definitions
// are the world's, so they outlive a re-made manager. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/boot/singleton_component.h"
#include "client/ui/hud/notification_controllers.h"
#include "core/events/lifetime.h"
#include "engine/scene/signal.h"

namespace cairn {

class BuildableObject;
class HudNotification;
struct AchievementCompleteEvent;
struct RewardForOnlineUnlockedByTimeEvent;
struct CanMoveOnTransportOnGlobalMapEvent;
struct CanNotBuildOnCurrentAnchorEvent;
struct CanNotOnMoveBuildModeEvent;
struct CanNotShowRevivalTraderAdsEvent;
struct CanNotUpgradeBuildEvent;
struct CantRemoveBuildEvent;
struct DailyQuestTakenEvent;
struct MailStorageAddEvent;
struct NotEnoughPlaceInInventoryEvent;
struct OnEnterLocationEvent;
struct PremiumDeactivateEvent;
struct QuestCompletedEvent;
struct ReturnPlayerMotorcycleOnHomeEvent;
struct TakePetFailEvent;
struct TapOnRegionCellEvent;
struct TransferPetToStorageFailEvent;
struct UpdateDiaryElementProgressEvent;
struct WrongAnchorClickEvent;
namespace quest_item_events {
struct QuestItemFound;
}

namespace ui {

class WindowType;

// The world's queue, show times and definitions of the notifications.
struct NotificationsStatics {
  std::deque<NotificationSettings> Queue;
  std::map<NotificationType, const HudNotification*> HudNotifications;
  std::map<NotificationType, double> ShowTimers;  // game time of each type's last show
  engine::Ref<engine::GameObject> ControllersRoot;
};

class NotificationsManager final : public SingletonComponent<NotificationsManager> {
 public:
  static constexpr float kLogShowDelay = 1.0f;
  static constexpr int kSubscribeAfterFrames = 4;

  NotificationsManager() = default;
  NotificationsManager(const NotificationsManager& original) : SingletonComponent<NotificationsManager>(original) {}
  ~NotificationsManager() override;

  static NotificationsStatics& Statics(engine::World& world);
  // The HUD's object under which its controllers are (when the HUD is made).
  static void AttachControllers(engine::World& world, engine::GameObject& root);

  // Appends without any check (the pets' direct path). The type's icon and, unless the type's
  // definition says no redirect, the action go with it.
  static void AddNotification(engine::World& world, std::string text, std::shared_ptr<const engine::Sprite> sprite,
                              NotificationType type, NotificationRootType rootType, engine::TextAnchor alignment,
                              std::function<void()> clickCallback);
  // Queues the type's text when the queue check lets it.
  void EnqueueByType(NotificationType type, std::shared_ptr<const engine::Sprite> icon, NotificationRootType rootType,
                     std::function<void()> callback);
  bool CanAddToQueue(NotificationType type) const;
  std::string GetLocalizedText(NotificationType type) const;
  int GetNumberInQueue(NotificationType type) const;
  bool ShowsType(NotificationType type) const;
  bool CanShow(const INotifController* controller) const;
  void CancelAllActiveNotifications();
  bool IsOnWorldMap() const;
  bool IsOnIntermediateScene() const;
  bool IsSubscribed() const { return subscribed_; }
  // The controllers found under the HUD's root, by root type; one that is gone reads as null.
  const std::map<NotificationRootType, engine::Ref<NotifControllerBehaviour>>& Controllers() const { return _controllers; }

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnAwake() override;
  void OnReleaseResource() override;
  void Update() override;

 private:
  void BuildDefinitions();
  void FindControllers();
  void Subscribe();
  void TryShow();
  void OnSetAsLastSibling(const WindowType& type);
  void Raise(NotificationType type, const std::string& text, std::shared_ptr<const engine::Sprite> icon = nullptr,
             std::function<void()> action = {});
  void RaiseTyped(NotificationType type, std::shared_ptr<const engine::Sprite> icon = nullptr,
                  std::function<void()> action = {});
  void WrongAnchor(const BuildableObject* item);
  void CheckPets(const std::string& locationId);
  std::function<void()> OpenByKey(std::string_view key) const;
  bool IsDailyQuestWindowInFront() const;

  void OnMailAdd(const MailStorageAddEvent& e);
  void OnNotEnoughPlace(const NotEnoughPlaceInInventoryEvent&);
  void OnQuestItemFound(const quest_item_events::QuestItemFound& e);
  void OnCanNotBuild(const CanNotBuildOnCurrentAnchorEvent& e);
  void OnTapOnRegionCell(const TapOnRegionCellEvent&);
  void OnCantRemove(const CantRemoveBuildEvent& e);
  void OnWrongAnchorClick(const WrongAnchorClickEvent& e);
  void OnCanNotMove(const CanNotOnMoveBuildModeEvent& e);
  void OnCanNotUpgrade(const CanNotUpgradeBuildEvent& e);
  void OnDailyQuestTaken(const DailyQuestTakenEvent&);
  void OnAchievementComplete(const AchievementCompleteEvent&);
  void OnRewardForOnline(const RewardForOnlineUnlockedByTimeEvent& e);
  void OnRevivalAds(const CanNotShowRevivalTraderAdsEvent&);
  void OnMotorcycleReturned(const ReturnPlayerMotorcycleOnHomeEvent&);
  void OnCanMoveOnTransport(const CanMoveOnTransportOnGlobalMapEvent&);
  void OnPremiumDeactivate(const PremiumDeactivateEvent&);
  void OnDiaryProgress(const UpdateDiaryElementProgressEvent& e);
  void OnTransferPetFail(const TransferPetToStorageFailEvent& e);
  void OnTakePetFail(const TakePetFailEvent& e);
  void OnEnterLocation(const OnEnterLocationEvent& e);
  void OnQuestCompleted(const QuestCompletedEvent& e);

  std::map<NotificationRootType, engine::Ref<NotifControllerBehaviour>> _controllers;
  const engine::GameObject* controllersFrom_ = nullptr;
  float _lastLogShowTimer = 0.0f;
  INotifController* _currentController = nullptr;
  std::optional<NotificationSettings> _toShow;
  int framesToSubscribe_ = kSubscribeAfterFrames;
  bool subscribed_ = false;
  engine::Signal<WindowType>::Connection frontWindow_ = 0;
  Lifetime lifetime_;  // last: the bus sees the manager gone before its parts
};

// Marks the HUD's object under which its controllers are, and hands it to the manager when made.
class NotificationControllersRoot final : public engine::Behaviour {
 public:
  NotificationControllersRoot() = default;
  NotificationControllersRoot(const NotificationControllersRoot&) = default;

 protected:
  void Awake() override;
};

}  // namespace ui
}  // namespace cairn
