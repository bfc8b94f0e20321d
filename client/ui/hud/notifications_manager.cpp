/*
 * Turns game events into HUD notifications and hands them one at a time to the controller of their
 * root type. The event handlers pick a type, text, picture and tap action and append an entry to a
 * queue. The frame update takes the front entry out and holds it until a controller accepts it,
 * with a delay between shows and a cooldown for each type. The queue, the definitions, the last
 * show times and the controllers' root live in the world's statics, while the entry being held and
 * the controller map belong to the manager. Subscription waits a number of frames and then for the
 * event manager to exist.
 */
#include "client/ui/hud/notifications_manager.h"

#include "client/play/reward_for_online_time_manager.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/lock_mail_notifications.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/premium_controller.h"
#include "client/ui/special_views_shower.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/building_events.h"
#include "core/defs/definitions.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/engine_log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/diary_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_provision.h"
#include "logic/pets/pets_state.h"
#include "logic/progression/achievement_module.h"
#include "logic/progression/diary_module.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"

namespace cairn::ui {
namespace {

constexpr const char* kPlusDelimiter = "+";
constexpr const char* kSpaceDelimiter = " ";
// The windows that may announce the mail's new items themselves.
constexpr std::string_view kMailLockingWindows[] = {window_keys::kLootboxWindow, window_keys::kPackOrLootboxWindow,
                                                   window_keys::kPackOrLootboxBigWindow};

// Both the parsing of definition ids and the seeding of the show timers walk this table. A type
// left out of it can't be matched by a definition's id, so that definition would be filed under
// None.
constexpr NotificationType kAllNotificationTypes[] = {
    NotificationType::None,
    NotificationType::FullUpgrade,
    NotificationType::NotEnoughResourcesBuild,
    NotificationType::BuildLimitReached,
    NotificationType::NotEnoughPlaceInInventory,
    NotificationType::QuestItemFound,
    NotificationType::MailStorageAdd,
    NotificationType::CraftCompleted,
    NotificationType::CanNotBuildOnThisPlace,
    NotificationType::ItemNotCrafted,
    NotificationType::RequiresHigherLevelForUpgradeBuild,
    NotificationType::TapOnRegionCellEvent,
    NotificationType::CantRemoveBuildEvent,
    NotificationType::WrongAnchorClickEvent,
    NotificationType::CanNotOnMoveBuildMode,
    NotificationType::DailyQuestTaken,
    NotificationType::AchievementComplete,
    NotificationType::CanNotShowRevivalTraderAdsEvent,
    NotificationType::RewardForOnlineAvailable,
    NotificationType::PremiumTimeExpired,
    NotificationType::DiaryQuestCompleted,
    NotificationType::DiaryChapterCompleted,
    NotificationType::CantTakePetFromInventory,
    NotificationType::NoPetsProvision,
    NotificationType::CantMovePetInStorage,
    NotificationType::CanMoveOnTransportOnGlobalMap,
    NotificationType::PlayerMotorcycleReturned,
    NotificationType::RequiresHigherParentContainerLevelForUpgradeBuild,
    NotificationType::AdIsNotAvailable,
    NotificationType::DailyQuestCompleted,
};

// Ignores case. The sizes are compared first because std::equal takes only the start of b and
// would read past its end if b were shorter. The casts to unsigned char are needed because
// std::tolower is undefined for negative char values other than EOF.
bool NotifIdMatches(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An unknown id gives None, the same as the id of None itself, so two definitions with unknown ids
// collide in BuildDefinitions and the second is reported as a duplicate.
NotificationType ParseNotificationType(std::string_view id) {
  for (NotificationType type : kAllNotificationTypes) {
    if (NotifIdMatches(NotificationTypeName(type), id)) return type;
  }
  return NotificationType::None;
}

std::string NotifText(engine::World& world, std::string_view key) { return GameLocalization::Of(world).Localize(key); }

// False when the key names no window or the windows manager doesn't exist yet, so callers need no
// check of their own.
bool IsKeyedWindowActive(engine::World& world, std::string_view key) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  return type.IsWindow() && UiWindowsManager::HasInstance(world) && UiWindowsManager::Instance(world).IsActive(type);
}

// The text for a removal or a move refused, by the kind of the item; empty for other kinds.
std::string_view RefusedBuildKey(const BuildableObject& item, bool isFactoryPrebuild, bool removing) {
  // A build part counts as a wall if Wall is among its anchors, whatever the others are; every
  // other part gets the floor text. The returned views point at string literals, so they stay
  // valid after the call.
  if (const auto* part = dynamic_cast<const BuildItem*>(&item)) {
    const auto& anchors = part->BuildingAnchorTypes;
    if (std::find(anchors.begin(), anchors.end(), BuildingAnchorType::Wall) != anchors.end()) {
      return removing ? "cant_remove_wall_notif_key" : "can_not_on_move_build_mode_wall_notif_key";
    }
    return removing ? "cant_remove_floor_notif_key" : "can_not_on_move_build_mode_floor_notif_key";
  }
  if (dynamic_cast<const BoxDef*>(&item) != nullptr) {
    return removing ? "cant_remove_box_notif_key" : "can_not_on_move_build_mode_box_notif_key";
  }
  if (dynamic_cast<const FactoryDef*>(&item) != nullptr) {
    if (!removing) return "can_not_on_move_build_mode_factory_notif_key";
    return isFactoryPrebuild ? "cant_remove_broken_factory_notif_key" : "cant_remove_factory_notif_key";
  }
  return {};
}

// A quest item's picture, from the item atlas or the resources; none (silently) without one.
std::shared_ptr<const engine::Sprite> QuestItemIcon(engine::World& world, const std::string& itemId) {
  // The item id "bolt" looks for "bolt_icon", first in the atlas and only then through the loader.
  const std::string name = itemId + "_icon";
  const auto& atlas = GameItemExtensions::Sprites(world);
  if (auto it = atlas.find(name); it != atlas.end()) return it->second;
  return GameItemExtensions::TryLoadIcon(world, name);
}

}  // namespace

NotificationsManager::~NotificationsManager() = default;

NotificationsStatics& NotificationsManager::Statics(engine::World& world) {
  return world.Statics().Get<NotificationsStatics>();
}

// Only records the root. The manager compares it with the one it last searched on each update, so
// a new root is picked up on the next frame whichever of the two woke first.
void NotificationsManager::AttachControllers(engine::World& world, engine::GameObject& root) {
  Statics(world).ControllersRoot = &root;
}

void NotificationControllersRoot::Awake() { NotificationsManager::AttachControllers(GetWorld(), GetGameObject()); }

// The definitions may not be available this early; BuildDefinitions then does nothing and
// Subscribe calls it again. Because emplace leaves existing entries alone, a manager created later
// in the same world keeps the cooldowns that are already running.
void NotificationsManager::OnAwake() {
  BuildDefinitions();
  NotificationsStatics& statics = Statics(GetWorld());
  for (NotificationType type : kAllNotificationTypes) statics.ShowTimers.emplace(type, 0.0);
  FindControllers();
}

// The window handler captures this manager, so it has to be removed before the manager goes away.
// Zero stands for no handler, which makes a second call harmless.
void NotificationsManager::OnReleaseResource() {
  if (frontWindow_ != 0 && UiWindowsManager::HasInstance(GetWorld())) {
    UiWindowsManager::Instance(GetWorld()).OnSetAsLastSibling().Remove(frontWindow_);
  }
  frontWindow_ = 0;
}

// Fills the map once per world: it returns while there are no definitions, and also when the map
// already has entries. The map stores pointers to the definitions, not copies, so they must
// outlive it.
void NotificationsManager::BuildDefinitions() {
  NotificationsStatics& statics = Statics(GetWorld());
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (definitions == nullptr || !statics.HudNotifications.empty()) return;
  for (const HudNotification* def : definitions->GetAll<HudNotification>()) {
    const NotificationType type = ParseNotificationType(def->Id);
    // The first definition of a type wins. A later one is logged with both ids and otherwise
    // ignored.
    if (!statics.HudNotifications.emplace(type, def).second) {
      GetWorld().Log().LogError("[Notifications] configuration error: the notification definitions \"" +
                                statics.HudNotifications[type]->Id + "\" and \"" + def->Id + "\" are of one type");
    }
  }
}

// Searches the hierarchy only when the root differs from the last one, which keeps the call cheap
// enough for every frame. Controllers added under the same root afterwards are therefore not
// found.
void NotificationsManager::FindControllers() {
  const engine::GameObject* root = Statics(GetWorld()).ControllersRoot.Get();
  if (root == controllersFrom_) return;
  controllersFrom_ = root;
  _controllers.clear();
  // This raw pointer may refer to a controller of the former root, so it is cleared together with
  // the map. With no root the map stays empty and TryShow keeps its entry waiting.
  _currentController = nullptr;
  if (root == nullptr) return;
  for (NotifControllerBehaviour* controller : root->GetComponentsInChildren<NotifControllerBehaviour>(true)) {
    // One controller per root type: the first one found is kept and a second is only logged.
    if (!_controllers.emplace(controller->RootType(), engine::Ref<NotifControllerBehaviour>(controller)).second) {
      GetWorld().Log().LogError("[Notifications] configuration error: two notification controllers of root type " +
                                std::to_string(static_cast<int>(controller->RootType())));
    }
  }
}

void NotificationsManager::Subscribe() {
  InGameEventManager* events = hud::Events(GetWorld());
  // Leaves subscribed_ false, so Update tries again on the next frame; its countdown is already at
  // or below zero by then.
  if (events == nullptr) return;
  subscribed_ = true;
  BuildDefinitions();
  // The returned id is kept because OnReleaseResource needs it to remove this handler.
  frontWindow_ = UiWindowsManager::Instance(GetWorld()).OnSetAsLastSibling().Add(
      [this](const WindowType& type) { OnSetAsLastSibling(type); });
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnMailAdd>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnNotEnoughPlace>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnQuestItemFound>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnCanNotBuild>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnTapOnRegionCell>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnCantRemove>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnWrongAnchorClick>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnCanNotMove>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnCanNotUpgrade>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnDailyQuestTaken>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnAchievementComplete>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnRewardForOnline>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnRevivalAds>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnMotorcycleReturned>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnCanMoveOnTransport>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnPremiumDeactivate>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnDiaryProgress>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnTransferPetFail>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnTakePetFail>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnEnterLocation>(this));
  events->SubscribeTo(BindEventHandler<&NotificationsManager::OnQuestCompleted>(this));
  // The current location may have been entered before the handlers were bound, so its pets are
  // checked once here. Having no current location becomes an empty id, which CheckPets ignores.
  if (Commands* commands = hud::Facade(GetWorld())) {
    CheckPets(MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId().value_or(std::string()));
  }
}

// ---- the queue ----

void NotificationsManager::AddNotification(engine::World& world, std::string text,
                                           std::shared_ptr<const engine::Sprite> sprite, NotificationType type,
                                           NotificationRootType rootType, engine::TextAnchor alignment,
                                           std::function<void()> clickCallback) {
  // Appends without asking CanAddToQueue; limits are the caller's business. It is static and works
  // on the world's statics alone, so it needs no manager instance.
  NotificationsStatics& statics = Statics(world);
  std::shared_ptr<const engine::Sprite> typeSprite;
  auto def = statics.HudNotifications.find(type);
  if (def != statics.HudNotifications.end()) {
    typeSprite = GameItemExtensions::TryLoadIcon(world, def->second->Icon);
    // The definition decides whether a tap does anything: without NeedRedirect the action passed
    // in is dropped. A type that has no definition keeps its action but gets no type icon.
    if (!def->second->NeedRedirect) clickCallback = nullptr;
  }
  statics.Queue.emplace_back(type, rootType, std::move(text), std::move(sprite), std::move(typeSprite), alignment,
                             std::move(clickCallback));
}

// The checked way into the queue, with the text taken from the type's definition. A refused
// notification is dropped, not kept for later.
void NotificationsManager::EnqueueByType(NotificationType type, std::shared_ptr<const engine::Sprite> icon,
                                         NotificationRootType rootType, std::function<void()> callback) {
  if (!CanAddToQueue(type)) return;
  AddNotification(GetWorld(), GetLocalizedText(type), std::move(icon), type, rootType,
                  engine::TextAnchor::MiddleCenter, std::move(callback));
}

// A type without a definition is refused, and so is one that is on screen now, even if it is
// Unlimited, since that flag only skips the count. With a QueueLimit of 0 one may still wait: 0 >
// 0 is false, while 1 > 0 refuses the next.
bool NotificationsManager::CanAddToQueue(NotificationType type) const {
  const NotificationsStatics& statics = Statics(GetWorld());
  auto def = statics.HudNotifications.find(type);
  if (def == statics.HudNotifications.end()) return false;
  // With a limit of N, N + 1 of the type may wait: the check is "more than", not "as many".
  if (!def->second->Unlimited && GetNumberInQueue(type) > def->second->QueueLimit) return false;
  return !ShowsType(type);
}

std::string NotificationsManager::GetLocalizedText(NotificationType type) const {
  const NotificationsStatics& statics = Statics(GetWorld());
  auto def = statics.HudNotifications.find(type);
  return def == statics.HudNotifications.end() ? std::string() : NotifText(GetWorld(), def->second->TextKey);
}

// Counts waiting entries only. The one Update has moved into _toShow has left the queue and is not
// included.
int NotificationsManager::GetNumberInQueue(NotificationType type) const {
  const auto& queue = Statics(GetWorld()).Queue;
  return static_cast<int>(std::count_if(queue.begin(), queue.end(), [type](const NotificationSettings& s) { return s.Type == type; }));
}

bool NotificationsManager::ShowsType(NotificationType type) const {
  return std::any_of(_controllers.begin(), _controllers.end(), [type](const auto& c) { return c.second && c.second->ShowsType(type); });
}

// True when no controller other than the given one shows anything, so the roots don't overlap on
// screen. The controller's own views are left out of the test, because its Show decides whether
// one of them is free.
bool NotificationsManager::CanShow(const INotifController* controller) const {
  return std::none_of(_controllers.begin(), _controllers.end(),
                      [controller](const auto& c) { return c.second && c.second.Get() != controller && c.second->ShowsAny(); });
}

// Clears what is on screen only. The queue and the entry held in _toShow are untouched and appear
// later.
void NotificationsManager::CancelAllActiveNotifications() {
  for (auto& [root, controller] : _controllers) {
    if (controller) controller->CancelAll();
  }
}

bool NotificationsManager::IsOnWorldMap() const {
  return SceneNames::Of(GetWorld()).CurrentSceneName() == SceneNames::GlobalMapScene;
}

// An empty scene name counts as intermediate too, so nothing is shown until a scene is known.
bool NotificationsManager::IsOnIntermediateScene() const {
  const std::string& scene = SceneNames::Of(GetWorld()).CurrentSceneName();
  return scene.empty() || scene == SceneNames::LoadingScene || scene == SceneNames::StartScene;
}

void NotificationsManager::Update() {
  // The countdown stops once subscribed, as the && then skips the decrement.
  if (!subscribed_ && --framesToSubscribe_ <= 0) Subscribe();
  // Runs ahead of the early return below, so a change of root is noticed even while a scene loads
  // or a special view is showing.
  FindControllers();
  _lastLogShowTimer += GetWorld().Time().DeltaTime();
  // The timer goes on running during intermediate scenes and special views; when they end, an
  // entry can be shown at once if the delay has already passed.
  if (_lastLogShowTimer <= kLogShowDelay || IsOnIntermediateScene() || SpecialViewsShower::Of(GetWorld()).IsShowProcess()) {
    return;
  }
  NotificationsStatics& statics = Statics(GetWorld());
  // An entry taken out stays here over as many frames as it takes, and TryShow is repeated for it
  // each time. Those behind it wait as well, so order is kept even when the held type is still
  // cooling down.
  if (!_toShow) {
    if (statics.Queue.empty()) return;
    // The move must come before pop_front, which destroys the element that front refers to.
    _toShow.emplace(std::move(statics.Queue.front()));
    statics.Queue.pop_front();
  }
  TryShow();
}

// Needs _toShow to hold an entry, which Update makes sure of. Each early return leaves the entry
// in place to be tried again on the next frame.
void NotificationsManager::TryShow() {
  NotificationsStatics& statics = Statics(GetWorld());
  const double now = GetWorld().Time().TimeAsDouble();
  // A type without a definition (only the direct path queues one) has no cooldown.
  auto def = statics.HudNotifications.find(_toShow->Type);
  const double coolDown = def == statics.HudNotifications.end() ? 0.0 : def->second->CoolDown;
  // A type with a CoolDown of 5 shown at 100.0 is held until the time reaches 105.0. The timers
  // start at 0.0, so the first show also waits until the world's time has reached the type's
  // cooldown.
  if (now < statics.ShowTimers[_toShow->Type] + coolDown) return;
  auto controller = _controllers.find(_toShow->RootType);
  _currentController = controller == _controllers.end() ? nullptr : controller->second.Get();
  // The order matters: Show has effects on screen, so it is called only after the other
  // controllers are known to be idle. False from it means the entry could not be shown now and has
  // to stay.
  if (_currentController == nullptr || !CanShow(_currentController) || !_currentController->Show(*_toShow)) return;
  // The cooldown and the delay start only after a successful show, so failed attempts cost
  // nothing. The entry is reset last because its type is still read here.
  statics.ShowTimers[_toShow->Type] = now;
  _lastLogShowTimer = 0.0f;
  _toShow.reset();
}

// On the world map any window that comes to the front clears the notifications. Elsewhere the HUD
// itself may come forward without doing so, and every other window clears them.
void NotificationsManager::OnSetAsLastSibling(const WindowType& type) {
  if (IsOnIntermediateScene()) return;
  if (IsOnWorldMap() || !(type == WindowType::Of<HUDView>())) CancelAllActiveNotifications();
}

// ---- the triggers ----

void NotificationsManager::Raise(NotificationType type, const std::string& text,
                                 std::shared_ptr<const engine::Sprite> icon, std::function<void()> action) {
  // Goes straight to the queue without the limit check. Handlers that build their own text call
  // CanAddToQueue first where the limit should hold; the pet handlers don't, so their
  // notifications are added each time.
  AddNotification(GetWorld(), text, std::move(icon), type, NotificationRootType::Default,
                  engine::TextAnchor::MiddleCenter, std::move(action));
}

void NotificationsManager::RaiseTyped(NotificationType type, std::shared_ptr<const engine::Sprite> icon,
                                      std::function<void()> action) {
  // The text comes from the definition and the limit is checked, so callers need no check unless
  // they want to save work beforehand.
  EnqueueByType(type, std::move(icon), NotificationRootType::Default, std::move(action));
}

// The callback keeps the key as a view, so the key's characters must outlive the queued
// notification, as those of a constant do. It captures the world and not the manager, so a tap
// doesn't depend on this object.
std::function<void()> NotificationsManager::OpenByKey(std::string_view key) const {
  engine::World* world = &GetWorld();
  return [world, key] { OpenWindowByKey(*world, key, "a notification's tap"); };
}

void NotificationsManager::OnMailAdd(const MailStorageAddEvent& e) {
  // Asked once per event, not per item: an event that passes adds one notification for each of its
  // items, even if that takes the queue beyond the limit.
  if (!CanAddToQueue(NotificationType::MailStorageAdd)) return;
  for (std::string_view key : kMailLockingWindows) {
    // Only a window that is active now can hold back the notification, so the others are not
    // looked up at all.
    if (!IsKeyedWindowActive(GetWorld(), key)) continue;
    auto* lock = dynamic_cast<ILockMailNotifications*>(WindowByKey(GetWorld(), key, "the mail's notifications"));
    // One locking window drops the whole event. Nothing is stored here to be announced after it
    // closes.
    if (lock != nullptr && lock->LockMailNotifications()) return;
  }
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  const std::string typeText = GetLocalizedText(NotificationType::MailStorageAdd);
  for (const auto& added : e.ItemAdded) {
    const GameItemDef* item = nullptr;
    if (definitions != nullptr) definitions->TryGetValue(added.Key, item);
    // With the type text "Mail", the key "wood" and the value 2 this gives "Mail +2 " followed by
    // the localized text of "wood_key".
    const std::string text = typeText + kSpaceDelimiter + kPlusDelimiter + std::to_string(added.Value) +
                             kSpaceDelimiter + NotifText(GetWorld(), added.Key + "_key");
    Raise(NotificationType::MailStorageAdd, text, GameItemExtensions::LoadIcon(GetWorld(), item), OpenByKey(window_keys::kMailStorageUI));
  }
}

void NotificationsManager::OnNotEnoughPlace(const NotEnoughPlaceInInventoryEvent&) {
  RaiseTyped(NotificationType::NotEnoughPlaceInInventory);
}

void NotificationsManager::OnQuestItemFound(const quest_item_events::QuestItemFound& e) {
  // RaiseTyped checks this again; asking first avoids looking up or loading a picture for a
  // notification that would be refused.
  if (!CanAddToQueue(NotificationType::QuestItemFound)) return;
  RaiseTyped(NotificationType::QuestItemFound, QuestItemIcon(GetWorld(), e.ItemId));
}

void NotificationsManager::OnCanNotBuild(const CanNotBuildOnCurrentAnchorEvent& e) {
  switch (e.Reason) {
    case CanBuildResult::NotFreeVolume:
    case CanBuildResult::NotEmpty:
      // Occupied space has its own text but shares the type of a wrong anchor, and with it that
      // type's queue limit and cooldown.
      if (CanAddToQueue(NotificationType::WrongAnchorClickEvent)) {
        Raise(NotificationType::WrongAnchorClickEvent, NotifText(GetWorld(), "can_not_build_not_free_volume_notif_key"));
      }
      return;
    case CanBuildResult::BuildLimitReached:
      RaiseTyped(NotificationType::BuildLimitReached);
      return;
    case CanBuildResult::NotEnoughResources:
      // Furniture is reported as not crafted rather than as short of resources. A null item fails
      // the cast and gets the resources text.
      RaiseTyped(dynamic_cast<const FurnitureDef*>(e.Item) != nullptr ? NotificationType::ItemNotCrafted
                                                                      : NotificationType::NotEnoughResourcesBuild);
      return;
    case CanBuildResult::NotCorrectParentLvl:
      WrongAnchor(e.Item);
      return;
    default:
      return;
  }
}

void NotificationsManager::WrongAnchor(const BuildableObject* item) {
  if (item == nullptr) return;
  // The first anchor other than TableStuff decides: the loop always returns in that pass, with a
  // notification or without. An item that has only TableStuff, or no anchors, raises nothing.
  for (BuildingAnchorType anchor : item->BuildingAnchorTypes) {
    if (anchor == BuildingAnchorType::TableStuff) continue;
    std::string text;
    bool withLevel = true;
    switch (anchor) {
      case BuildingAnchorType::Wall:
      case BuildingAnchorType::FloorStuff:
        text = NotifText(GetWorld(), "wrong_anchor_click_need_floor_notif_key");
        break;
      case BuildingAnchorType::OnFoundation:
        text = NotifText(GetWorld(), "wrong_anchor_click_need_foundation_notif_key");
        withLevel = false;
        break;
      case BuildingAnchorType::WallStuff:
        text = NotifText(GetWorld(), "wrong_anchor_click_need_wall_notif_key");
        break;
      default:
        return;
    }
    // For a Wall anchor and a ParentContainerLvl of 2 the floor text is followed by " 2 " and the
    // short word for level. Foundation texts leave the level out, and 0 means there is none to
    // name.
    if (withLevel && item->ParentContainerLvl > 0) {
      text += " " + std::to_string(item->ParentContainerLvl) + " " + NotifText(GetWorld(), "lvl_short_notif_key");
    }
    if (CanAddToQueue(NotificationType::WrongAnchorClickEvent)) Raise(NotificationType::WrongAnchorClickEvent, text);
    return;
  }
}

void NotificationsManager::OnTapOnRegionCell(const TapOnRegionCellEvent&) {
  RaiseTyped(NotificationType::TapOnRegionCellEvent);
}

void NotificationsManager::OnCantRemove(const CantRemoveBuildEvent& e) {
  // The null test has to come before RefusedBuildKey, which takes the item by reference. Kinds
  // without a text of their own return an empty key and stay silent.
  if (!CanAddToQueue(NotificationType::CantRemoveBuildEvent) || e.Item == nullptr) return;
  const std::string_view key = RefusedBuildKey(*e.Item, e.IsFactoryPrebuild, true);
  if (!key.empty()) Raise(NotificationType::CantRemoveBuildEvent, NotifText(GetWorld(), key));
}

void NotificationsManager::OnWrongAnchorClick(const WrongAnchorClickEvent& e) { WrongAnchor(e.Item); }

void NotificationsManager::OnCanNotMove(const CanNotOnMoveBuildModeEvent& e) {
  if (!CanAddToQueue(NotificationType::CanNotOnMoveBuildMode) || e.Item == nullptr) return;
  // The prebuild flag is read only for removals, so its value has no effect on a move.
  const std::string_view key = RefusedBuildKey(*e.Item, false, false);
  if (!key.empty()) Raise(NotificationType::CanNotOnMoveBuildMode, NotifText(GetWorld(), key));
}

void NotificationsManager::OnCanNotUpgrade(const CanNotUpgradeBuildEvent& e) {
  switch (e.BuildObjectUpgradeState) {
    case BuildObjectUpgradeState::FullUpgrade:
      RaiseTyped(NotificationType::FullUpgrade);
      return;
    case BuildObjectUpgradeState::RequiresHigherPlayerLevel:
      RaiseTyped(NotificationType::RequiresHigherLevelForUpgradeBuild);
      return;
    case BuildObjectUpgradeState::NotEnoughResources:
      // Shares its type with a build refused for lack of resources, so the two also share one
      // queue limit and one cooldown.
      RaiseTyped(NotificationType::NotEnoughResourcesBuild);
      return;
    case BuildObjectUpgradeState::NeedHigherParentContainerLvl:
      RaiseTyped(NotificationType::RequiresHigherParentContainerLevelForUpgradeBuild);
      return;
    default:
      return;
  }
}

// Being open is not enough: the window must be the last active sibling. If another window covers
// it, the daily quest notifications are still raised.
bool NotificationsManager::IsDailyQuestWindowInFront() const {
  const WindowType daily = WindowTypes::Of(GetWorld()).Find(window_keys::kDailyQuestUI);
  return daily.IsWindow() && UiWindowsManager::HasInstance(GetWorld()) &&
         UiWindowsManager::Instance(GetWorld()).IsLastActiveSibling(daily);
}

void NotificationsManager::OnDailyQuestTaken(const DailyQuestTakenEvent&) {
  if (IsDailyQuestWindowInFront()) return;
  RaiseTyped(NotificationType::DailyQuestTaken);
}

void NotificationsManager::OnAchievementComplete(const AchievementCompleteEvent&) {
  RaiseTyped(NotificationType::AchievementComplete, nullptr, OpenByKey(window_keys::kAchievementsUI));
}

void NotificationsManager::OnRewardForOnline(const RewardForOnlineUnlockedByTimeEvent& e) {
  // Not while its own window shows it.
  if (e.IsInRewardForOnlineUi) return;
  RaiseTyped(NotificationType::RewardForOnlineAvailable, nullptr, OpenByKey(window_keys::kRewardForOnlineUI));
}

void NotificationsManager::OnRevivalAds(const CanNotShowRevivalTraderAdsEvent&) {
  RaiseTyped(NotificationType::CanNotShowRevivalTraderAdsEvent);
}

void NotificationsManager::OnMotorcycleReturned(const ReturnPlayerMotorcycleOnHomeEvent&) {
  RaiseTyped(NotificationType::PlayerMotorcycleReturned);
}

void NotificationsManager::OnCanMoveOnTransport(const CanMoveOnTransportOnGlobalMapEvent&) {
  RaiseTyped(NotificationType::CanMoveOnTransportOnGlobalMap);
}

void NotificationsManager::OnPremiumDeactivate(const PremiumDeactivateEvent&) {
  engine::World* world = &GetWorld();
  // The controller is looked up at the tap, not now, because the notification may wait in the
  // queue and the controller may be gone or newly created by then.
  RaiseTyped(NotificationType::PremiumTimeExpired, nullptr, [world] {
    if (client::PremiumController::HasInstance(*world)) client::PremiumController::Instance(*world).TryShowPremiumWindow("Notification");
  });
}

void NotificationsManager::OnDiaryProgress(const UpdateDiaryElementProgressEvent& e) {
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  Commands* commands = hud::Facade(GetWorld());
  const DiaryQuest* quest = nullptr;
  if (definitions == nullptr || commands == nullptr || !definitions->TryGetValue(e.Id, quest)) return;
  const auto [done, total] = MemberOf<DiaryModuleCmd>(*commands)->GetProgress(quest->ChapterId);
  // One notification is raised, not two: progress of 4 out of 5 in the chapter announces the
  // quest, and 5 out of 5 announces the chapter instead.
  const NotificationType type = done == total ? NotificationType::DiaryChapterCompleted : NotificationType::DiaryQuestCompleted;
  engine::World* world = &GetWorld();
  // The diary opens at the quest the diary quest follows (its chapter), not at the diary quest's own id.
  const std::string questId = quest->QuestId;
  RaiseTyped(type, nullptr, [world, questId] {
    auto* diary = WindowByKey<IStringParametrizedWindow>(*world, window_keys::kDiaryUI, "a diary notification's tap");
    if (diary == nullptr) return;
    // Setup comes before the window is shown, so that it already has its quest when it opens. If
    // the window can't be found, the tap does nothing.
    diary->Setup(questId);
    ShowWindowByKey(*world, window_keys::kDiaryUI, "a diary notification's tap");
  });
}

void NotificationsManager::OnTransferPetFail(const TransferPetToStorageFailEvent& e) {
  std::string_view key;
  switch (e.Reason) {
    case FailedPetTransferReason::NotAdult: key = "cant_move_pet_stage_key"; break;
    case FailedPetTransferReason::IsExhausted: key = "cant_move_pet_exhausted_notif_key"; break;
    case FailedPetTransferReason::StorageIsFilled: key = "cant_move_pet_space_notif_key"; break;
    // Reasons without a text end here, so the key is always set when Raise is reached.
    default: return;
  }
  Raise(NotificationType::CantMovePetInStorage, NotifText(GetWorld(), key));
}

void NotificationsManager::OnTakePetFail(const TakePetFailEvent& e) {
  std::string_view key;
  switch (e.Reason) {
    case FailedPetTakingReason::StorageIsFilled: key = "cant_take_pet_space_notif_key"; break;
    case FailedPetTakingReason::WrongLocation: key = "cant_take_pet_loc_notif_key"; break;
    case FailedPetTakingReason::NoEnclosure: key = "cant_take_pet_enclosure_notif_key"; break;
    default: return;
  }
  Raise(NotificationType::CantTakePetFromInventory, NotifText(GetWorld(), key));
}

void NotificationsManager::OnEnterLocation(const OnEnterLocationEvent& e) { CheckPets(e.ID); }

// Raises a notification only for the home location and only while the enclosure is active. It runs
// on every entry and once on subscribing, and an empty id is ignored.
void NotificationsManager::CheckPets(const std::string& locationId) {
  Commands* commands = hud::Facade(GetWorld());
  if (locationId.empty() || commands == nullptr) return;
  if (!MemberOf<PetsModuleCmd>(*commands)->EnclosureIsActive()) return;
  if (!MemberOf<LocationsGeneratorModuleCmd>(*commands)->IsHomeLocation(locationId)) return;
  const auto& provision = MemberOf<PetsModuleCmd>(*commands)->GetProvisionInfoProvider();
  const bool food = provision.HasSupply(PetsProvisionType::Food);
  const bool water = provision.HasSupply(PetsProvisionType::Water);
  if (food && water) return;
  // The case of both supplies present has already returned, so having water here means that food
  // is missing. With food but no water the first two tests fail and the water text is chosen.
  const std::string_view key = !food && !water ? "no_pets_provision_notif_key"
                               : water         ? "no_pets_food_notif_key"
                                               : "no_pets_water_notif_key";
  Raise(NotificationType::NoPetsProvision, NotifText(GetWorld(), key));
}

void NotificationsManager::OnQuestCompleted(const QuestCompletedEvent& e) {
  // Quests of other types are not announced here, and the null test guards the read of the type.
  if (e.Quest == nullptr || e.Quest->QuestType != QuestType::Daily) return;
  if (IsDailyQuestWindowInFront()) return;
  RaiseTyped(NotificationType::DailyQuestCompleted, nullptr, OpenByKey(window_keys::kDailyQuestUI));
}

}  // namespace cairn::ui
