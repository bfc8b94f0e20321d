// The HUD's notifications through the real event system: the controllers' pools (busy views,
// the reused toast, an inactive root, taps without an action), and the manager's queue over the
// HUD's own controller: one accepted show a second, a cooldown that holds the head and what is
// behind it, the queue limit, a type on screen refused, mail announced item by item with a tap
// that opens the mail window, a window brought to the front cancelling what is shown, and the
// pets', diary's and daily quests' triggers.

#include <gtest/gtest.h>

#include "client/play/reward_for_online_time_manager.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_core.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "client/ui/hud/hud_notifications.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/notification_controllers.h"
#include "client/ui/hud/notifications_manager.h"
#include "client/ui/items/mail_storage_ui.h"
#include "client/ui/items/mail_windows_install.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/building/building_events.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commands/members/session_start_system_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/pets/pets_module.h"
#include "logic/pets/pets_state.h"
#include "logic/progression/action_types.h"
#include "logic/progression/diary_state.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/quest_defs.h"
#include "logic/progression/quest_items_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "tests/engine/ui/widget_builders.h"
#include "tests/support/client/item_ui_fixture.h"
#include "tests/support/client/ui_fixture.h"

namespace cairn::ui {
namespace {

// A stand-in, under its key, for the daily quest window, which this test does not build. It is
// this file's own class: the game's window of that name lives in the client library.
class DailyQuestUI final : public UiWindow<DailyQuestUI> {
 public:
  DailyQuestUI() = default;
  // The class has no fields of its own, so a copy takes over just what the base copies.
  DailyQuestUI(const DailyQuestUI& original) : UiWindow(original) {}
};

// Only the location's id is set; the other fields keep their defaults.
OnEnterLocationEvent Entered(const std::string& id) {
  OnEnterLocationEvent e;
  e.ID = id;
  return e;
}

// A sprite without a texture, 64 by 64; the tests tell pictures apart by name and do not draw this
// one from an image.
std::shared_ptr<const engine::Sprite> Picture(const std::string& name) {
  return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{0, 0, 64, 64});
}

// Settings with a fixed picture of their own. An empty tap stands for a notification without an
// action, and a null type sprite for a type without an icon.
NotificationSettings Note(NotificationType type, const std::string& text, std::function<void()> tap = {},
                          std::shared_ptr<const engine::Sprite> typeSprite = nullptr) {
  return NotificationSettings(type, NotificationRootType::Default, text, Picture("own"), std::move(typeSprite),
                              engine::TextAnchor::MiddleCenter, std::move(tap));
}

// ---- the controllers on their own ----

class NotificationControllersTest : public testsupport::UiTest {
 protected:
  // Stretches the HUD over the whole safe area, so the views lie where TapOn can reach them. The
  // controller is looked up with inactive objects included.
  NotificationControllersTest() {
    engine::GameObject& hud = world.CreateObject("Hud", &Windows().SafeTransform().GetTransform());
    auto& rect = hud.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    AddHudNotifications(hud);
    log = hud.GetComponentInChildren<LogNotificationsController>(true);
  }

  // A small-log controller over toasts made here, under a content root of its own.
  SmallLogNotificationsController& SmallLog(int toasts, bool withTiming = true) {
    // Builds the holder, a content root under it and a toast template, then wires them to the
    // controller. With 0 toasts or without timing the result is a controller whose set-up is
    // incomplete, which the last test of this group needs.
    engine::GameObject& holder = world.CreateObject("SmallLog", &Windows().SafeTransform().GetTransform());
    holder.AddComponent<engine::RectTransform>();
    engine::GameObject& content = world.CreateObject("Content", &holder.GetTransform());
    content.AddComponent<engine::RectTransform>();
    engine::GameObject& pattern = world.CreateTemplate("Toast");
    engine::RectTransform& body = pattern.AddComponent<engine::RectTransform>();
    engine::RichText& label = engine::test::Placed(body, "Label", {0, 0}, {600, 100}).GetGameObject().AddComponent<engine::RichText>();
    auto& toast = pattern.AddComponent<NotificationView>();
    toast._label = &label;
    // The holder is inactive while the controller is added and its fields are filled, so the
    // controller first becomes active with its count, template, root and timing in place. Adding
    // it to an active holder would let it start with an empty set-up.
    holder.SetActive(false);
    auto& controller = holder.AddComponent<SmallLogNotificationsController>();
    controller._notificationsCacheCount = toasts;
    controller._notificationViewPrefab = &toast;
    controller._notificationContentRoot = &content.GetTransform();
    // Left out, the settings stay null, and Show is expected to throw.
    if (withTiming) controller._notificationSettings = std::make_shared<NotificationViewData>(NotificationViewData{0.2f, 2.0f, 0.3f, 0.2f, {}, true});
    holder.SetActive(true);
    return controller;
  }

  LogNotificationsController* log = nullptr;
};

// The controller has a fixed pool and no queue: a show beyond the pool is refused and forgotten.
TEST_F(NotificationControllersTest, TheLogControllerRefusesWhileEveryViewIsBusyAndTakesTheNextWhenOneFinishes) {
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(log->Views().size(), 3u);
  // Three of the same type are accepted. The rule against a type already on screen belongs to the
  // manager, not to this controller.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(log->Show(Note(NotificationType::QuestItemFound, "n" + std::to_string(i))));
  EXPECT_FALSE(log->Show(Note(NotificationType::MailStorageAdd, "fourth")));
  EXPECT_TRUE(log->ShowsAny());
  EXPECT_TRUE(log->ShowsType(NotificationType::QuestItemFound));
  EXPECT_FALSE(log->ShowsType(NotificationType::MailStorageAdd));
  RunFor(4.0f);  // show, stay and fade out
  // Nothing shows now although a fourth was offered, so the refused one was not kept. It has to be
  // offered again to appear.
  EXPECT_FALSE(log->ShowsAny());
  EXPECT_TRUE(log->Show(Note(NotificationType::MailStorageAdd, "fourth")));
  log->CancelAll();
  // No frame passes between the cancel and these checks, so CancelAll has to clear the views at
  // once, with no fade.
  EXPECT_FALSE(log->ShowsAny());
  for (const auto& view : log->Views()) EXPECT_FALSE(view->GetGameObject().ActiveSelf());
}

TEST_F(NotificationControllersTest, ALogViewTakesOnlyItsOwnTapAndHidesTheIconOfATypeWithout) {
  int taps = 0;
  ASSERT_TRUE(log->Show(Note(NotificationType::MailStorageAdd, "tap me", [&] { ++taps; }, Picture("mail"))));
  // The first show takes the first view. The reference is kept because the second show must land
  // in the same one.
  NotificationElement& view = *log->Views().front();
  EXPECT_TRUE(view._icon->GetGameObject().ActiveSelf());
  // Half a second of frames, so the view has come in before the tap is aimed at its button.
  StepFrames(30);
  TapOn(*view._redirectBtn->GetGameObject().GetComponent<engine::RectTransform>());
  EXPECT_EQ(taps, 1);
  // Frees the view, so that the next show takes it again with all that the first one left in it.
  log->CancelAll();
  // The same view again, now without an action and without a type icon.
  ASSERT_TRUE(log->Show(Note(NotificationType::NotEnoughPlaceInInventory, "no tap")));
  // The first notification's action must be gone. Were it still bound, the tap below would raise
  // the count to 2.
  EXPECT_EQ(view._redirectBtn->OnClick().ListenerCount(), 0u);
  EXPECT_FALSE(view._icon->GetGameObject().ActiveSelf());
  EXPECT_EQ(view._label->GetText(), "no tap");
  StepFrames(30);
  TapOn(*view._redirectBtn->GetGameObject().GetComponent<engine::RectTransform>());
  EXPECT_EQ(taps, 1);
}

TEST_F(NotificationControllersTest, TheSmallLogReusesItsFirstToastFailsUnderAnInactiveRootAndNeedsItsSetUp) {
  SmallLogNotificationsController& small = SmallLog(2);
  ASSERT_EQ(small.Views().size(), 2u);
  EXPECT_TRUE(small.Show(Note(NotificationType::QuestItemFound, "one")));
  EXPECT_TRUE(small.Show(Note(NotificationType::QuestItemFound, "two")));
  // Both busy: the first restarts with the third message, and the show succeeds.
  EXPECT_TRUE(small.Show(Note(NotificationType::MailStorageAdd, "three")));
  // With two toasts busy, "three" replaces "one" in the first, where the log controller would have
  // refused it.
  EXPECT_EQ(small.Views()[0]->_label->GetText(), "three");
  EXPECT_TRUE(small.ShowsType(NotificationType::MailStorageAdd));
  small.CancelAll();
  EXPECT_FALSE(small.ShowsAny());

  // The toasts' parent is the content root made by SmallLog. With it inactive nothing could be
  // seen, so Show reports false and marks no toast as busy.
  small.Views()[0]->GetTransform().Parent()->GetGameObject().SetActive(false);
  EXPECT_FALSE(small.Show(Note(NotificationType::QuestItemFound, "hidden")));
  EXPECT_FALSE(small.ShowsAny());

  // An incomplete set-up throws, while a show that merely cannot happen now returns false.
  SmallLogNotificationsController& unset = SmallLog(0);
  EXPECT_THROW(unset.Show(Note(NotificationType::QuestItemFound, "x")), std::logic_error);
  SmallLogNotificationsController& untimed = SmallLog(1, false);
  EXPECT_THROW(untimed.Show(Note(NotificationType::QuestItemFound, "x")), std::logic_error);
}

// ---- the manager over the HUD's controller ----

class NotificationsManagerTest : public testsupport::UiTest {
 protected:
  NotificationsManagerTest() {
    testsupport::AddItemIcons(world, *game.Root().GetDefinitions());
    testsupport::UseEnglishTextsWith(world, "\"t_mail\": \"Mail:\", \"t_place\": \"No room\", \"t_quest\": \"Found\"");
    // An empty scene under the name of a location, since the manager shows nothing on the loading
    // scene.
    world.RegisterScene("Location_Home", [](engine::World&) {});
    world.LoadScene("Location_Home");
    StepFrames(1);
    engine::GameObject& hud = world.CreateObject("Hud", &Windows().SafeTransform().GetTransform());
    auto& rect = hud.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    AddHudNotifications(hud);
    log = hud.GetComponentInChildren<LogNotificationsController>(true);
    // Created after the HUD, whose controller it shows through.
    manager = &SingletonComponents::Create<NotificationsManager>(world);
    // The queue's rules are the definitions': the test's own, in place of the bundled ones.
    Define(NotificationType::MailStorageAdd, "t_mail", -1, 0, true);
    // The three types cover the rules: mail has no limit and no cooldown and carries a tap, the
    // inventory notice has a limit of 1, and the quest item has a cooldown of 5 s.
    Define(NotificationType::NotEnoughPlaceInInventory, "t_place", 1, 0, false);
    Define(NotificationType::QuestItemFound, "t_quest", -1, 5, false);
    // The manager subscribes some frames after it starts, and an event pushed before that would be
    // missed. The extra frame takes the tests past that point.
    StepFrames(NotificationsManager::kSubscribeAfterFrames + 1);
  }

  // Replaces the rule of one type in this world. A limit of -1 also sets the Unlimited flag, so
  // the two always agree.
  void Define(NotificationType type, const std::string& key, int limit, int coolDown, bool redirect) {
    auto def = std::make_shared<HudNotification>();
    def->Id = std::string(NotificationTypeName(type));
    def->TextKey = key;
    def->QueueLimit = limit;
    def->Unlimited = limit == -1;
    def->CoolDown = coolDown;
    def->NeedRedirect = redirect;
    defs.push_back(def);
    // The map holds a bare pointer, so the list above has to keep each definition alive. One that
    // is replaced later stays in the list too.
    NotificationsManager::Statics(world).HudNotifications[type] = def.get();
  }
  // The live queue and not a copy, so a test can clear it between cases.
  std::deque<NotificationSettings>& Queue() { return NotificationsManager::Statics(world).Queue; }
  // The tests read the queue right after this call with no frame between, so they rely on the
  // handlers running inside it.
  void Push(const auto& event) { game.Root().GameEvents().PushEvent(event); }
  // Frames until a view shows; the seconds it took.
  float SecondsUntilShown() {
    // Returns at once if something already shows. After 30 s it gives up, so a notification that
    // does not come fails the caller's next check and does not hang the test.
    float seconds = 0;
    while (!log->ShowsAny() && seconds < 30.0f) {
      Step();
      seconds += engine::test::kFrameSeconds;
    }
    return seconds;
  }
  // The texts come in the order of the views, which is the order of showing as long as the first
  // views are free.
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& view : log->Views())
      if (view->IsShowing()) texts.push_back(view->_label->GetText());
    return texts;
  }

  std::vector<std::shared_ptr<HudNotification>> defs;
  LogNotificationsController* log = nullptr;
  NotificationsManager* manager = nullptr;
};

// The queue is served strictly from its head: an entry still in its cooldown blocks those behind
// it, even of types that have none.
TEST_F(NotificationsManagerTest, ShowsComeASecondApartAndACooldownHoldsTheHeadAndWhatIsBehindIt) {
  // Fatal, because without the subscription the pushed events would queue nothing and every check
  // below would fail for that one reason.
  ASSERT_TRUE(manager->IsSubscribed());
  ASSERT_EQ(manager->Controllers().size(), 1u);
  // Right after start, the type with a 5 s cooldown waits until the game clock passes 5 s, and
  // the entry behind it waits too.
  Push(quest_item_events::QuestItemFound{"wood"});
  // This type has no cooldown and could show at once, yet it has to wait behind the quest item.
  Push(NotEnoughPlaceInInventoryEvent{});
  ASSERT_EQ(Queue().size(), 2u);
  SecondsUntilShown();
  // The moment of the first show; both the one-second gap and the second cooldown are measured
  // from it.
  const double first = world.Time().TimeAsDouble();
  EXPECT_GE(first, 5.0);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Found"});
  while (ShownTexts().size() < 2 && world.Time().TimeAsDouble() - first < 3.0) Step();
  // Both were waiting with their cooldowns passed, so the gap between them comes from the
  // manager's own delay.
  EXPECT_GT(world.Time().TimeAsDouble() - first, NotificationsManager::kLogShowDelay);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Found", "No room"}));

  // Queued again (directly) within its cooldown: it holds the head, and the mail behind it
  // waits as well, until 5 s after the first show.
  NotificationsManager::AddNotification(world, "Found again", nullptr, NotificationType::QuestItemFound,
                                        NotificationRootType::Default, engine::TextAnchor::MiddleCenter, {});
  // Mail has no cooldown either, so only the entry in front can hold it back.
  Push(MailStorageAddEvent{{{"wood", 2}}, "test"});
  ASSERT_EQ(Queue().size(), 2u);
  while (world.Time().TimeAsDouble() - first < 4.8) Step();
  // By 4.8 s the first two messages have faded and the one-second gap is long over, so the empty
  // screen is due to the cooldown.
  EXPECT_FALSE(log->ShowsAny());
  SecondsUntilShown();
  // Together with the check at 4.8 s this sets the second show at the end of the 5 s, counted from
  // the first show and not from the time of queuing.
  EXPECT_GE(world.Time().TimeAsDouble() - first, 5.0);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Found again"});
  EXPECT_TRUE(game.Failures().empty());
}

// A reward for time online reached is announced unless its own window is showing it.
TEST_F(NotificationsManagerTest, AnOnlineRewardReachedIsAnnouncedOnlyOutsideItsWindow) {
  // Defined here because the fixture leaves this type out. Its key has no text among the
  // fixture's, so the test checks the type and not the words.
  Define(NotificationType::RewardForOnlineAvailable, "t_online", -1, 0, true);
  // The flag tells that the reward's own window is showing it; with true, the queue must stay
  // empty.
  Push(RewardForOnlineUnlockedByTimeEvent{true});
  EXPECT_TRUE(Queue().empty());
  Push(RewardForOnlineUnlockedByTimeEvent{false});
  ASSERT_EQ(Queue().size(), 1u);
  EXPECT_EQ(Queue().front().Type, NotificationType::RewardForOnlineAvailable);
}

// The limit is compared with what already waits before the new entry is added. With a limit of 1
// the first finds 0 waiting, the second finds 1 and still goes in, and the third finds 2 and is
// refused.
TEST_F(NotificationsManagerTest, TheQueueLimitLetsOneMoreWaitAndATypeOnScreenIsRefused) {
  struct Case {
    NotificationType Type;
    int Offered;
    int Kept;
  };
  // Limit 1: up to two wait; -1: none refused.
  for (const Case c : {Case{NotificationType::NotEnoughPlaceInInventory, 3, 2}, Case{NotificationType::MailStorageAdd, 5, 5}}) {
    // The queue is per world, so what the case before left would count against this one's limit.
    Queue().clear();
    for (int i = 0; i < c.Offered; ++i) manager->EnqueueByType(c.Type, nullptr, NotificationRootType::Default, {});
    EXPECT_EQ(manager->GetNumberInQueue(c.Type), c.Kept) << NotificationTypeName(c.Type);
  }
  Queue().clear();
  EXPECT_FALSE(manager->CanAddToQueue(NotificationType::CraftCompleted)) << "no definition";
  // A type without a definition gives an empty text and does not throw.
  EXPECT_EQ(manager->GetLocalizedText(NotificationType::CraftCompleted), "");
  Push(NotEnoughPlaceInInventoryEvent{});
  SecondsUntilShown();
  // Once shown, the entry has left the queue, so the limit alone would admit another. The refusals
  // below come from the type being on screen.
  ASSERT_TRUE(log->ShowsType(NotificationType::NotEnoughPlaceInInventory));
  EXPECT_FALSE(manager->CanAddToQueue(NotificationType::NotEnoughPlaceInInventory));
  Push(NotEnoughPlaceInInventoryEvent{});
  EXPECT_EQ(Queue().size(), 0u);
}

// Follows mail from the command to the window: three adds, three queue entries, one show, and a
// tap that opens the mail.
TEST_F(NotificationsManagerTest, MailOfThreeItemsQueuesThreeWithTheirIconsAndATapOpensTheMailWindow) {
  InstallMailWindows(world);
  for (const char* item : {"wood", "stone", "rope"}) {
    // Added one by one through the real command, so the notifications come from the game's own
    // mail events and not from pushed ones.
    MemberOf<MailStorageModuleCmd>(game.Facade()).AddItem(MailItemRequest{item, 2}, "test", false, MailStorageModule::Unlimited, false);
  }
  ASSERT_TRUE(game.CoresAgree());
  ASSERT_EQ(Queue().size(), 3u);
  // The type's text "Mail:" is followed by the count and the item's localised name, so 2 of wood
  // read "Mail: +2 Wood".
  const std::vector<std::string> texts = {"Mail: +2 Wood", "Mail: +2 Stone", "Mail: +2 Rope"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Queue()[i].Text, texts[i]);
    ASSERT_NE(Queue()[i].Sprite, nullptr);
    EXPECT_EQ(Queue()[i].Sprite->Name(), texts[i] == texts[0] ? "wood_icon" : texts[i] == texts[1] ? "stone_icon" : "rope_icon");
    // The callback is there because the fixture defined mail with a redirect.
    EXPECT_TRUE(Queue()[i].ClickCallback);
  }
  SecondsUntilShown();
  ASSERT_EQ(ShownTexts(), std::vector<std::string>{texts[0]});
  StepFrames(20);
  std::cout << "a mail notification on the HUD: " << SavePicture("hud_log_notification") << "\n";
  // The check above found exactly one text on screen, so the loop finds exactly one view and the
  // pointer is set when it is tapped.
  const NotificationElement* shown = nullptr;
  for (const auto& view : log->Views())
    if (view->IsShowing()) shown = view.Get();
  TapOn(*shown->_redirectBtn->GetGameObject().GetComponent<engine::RectTransform>());
  EXPECT_TRUE(Windows().IsActive<MailStorageUI>());
  // The mail window came to the front: what was shown is cancelled, the queue is kept.
  EXPECT_FALSE(log->ShowsAny());
  // Of the three, one was shown and two still wait; cancelling clears the views and leaves the
  // queue alone.
  EXPECT_EQ(Queue().size(), 2u);
}

TEST_F(NotificationsManagerTest, AWindowBroughtToTheFrontCancelsButTheHudDoesNot) {
  Push(NotEnoughPlaceInInventoryEvent{});
  SecondsUntilShown();
  ASSERT_TRUE(log->ShowsAny());
  // The signal is raised by hand with a window type, so neither window has to exist for this test.
  UiWindowsManager::Instance(world).OnSetAsLastSibling().Raise(WindowType::Of<HUDView>());
  EXPECT_TRUE(log->ShowsAny()) << "the HUD in front off the global map";
  UiWindowsManager::Instance(world).OnSetAsLastSibling().Raise(WindowType::Of<MailStorageUI>());
  EXPECT_FALSE(log->ShowsAny());

  // Nothing shows on the loading scene; what was raised shows after it.
  world.RegisterScene("SceneLoader", [](engine::World&) {});
  // The controller is read again after this load, so the fixture's HUD, which hangs under the
  // windows' transform, has to outlive the scene change.
  world.LoadScene("SceneLoader");
  Step();
  // Longer than the one-second gap between shows, so the gap cannot be what holds back the mail
  // pushed next.
  RunFor(2.0f);
  Push(MailStorageAddEvent{{{"wood", 1}}, "test"});
  RunFor(2.0f);
  EXPECT_FALSE(log->ShowsAny());
  // The entry is held and not dropped, so it can still show on a later scene.
  EXPECT_EQ(Queue().size(), 1u);
}

TEST_F(NotificationsManagerTest, BuildingRefusalsAreAnnouncedByTheKindOfTheItemAndTheReason) {
  const IDefinitions& defs = *game.Root().GetDefinitions();
  // Looks up a buildable by id in the bundled definitions. A missing id fails with its name, and
  // the pointer then stays null.
  auto item = [&](std::string_view id) {
    const BuildableObject* found = nullptr;
    EXPECT_TRUE(defs.TryGetValue(id, found)) << id;
    return found;
  };
  const BuildableObject* wall = item("building_tier2_wall");   // a building part on a wall anchor
  const BuildableObject* floor = item("building_tier2_base");  // a building part on the foundation
  const BuildableObject* box = item("furniture_crate");        // a box, on the floor
  const BuildableObject* bench = item("workbench_2");          // a factory on the foundation, level 2
  auto text = [&](std::string_view key) { return GameLocalization::Of(world).Localize(key); };
  struct Case {
    std::function<void()> Raise;
    NotificationType Type;
    std::string Text;
  };
  using N = NotificationType;
  // Each row raises one refusal and names the type and text it must queue. The type does not
  // always match the event: a volume that is not free is queued as WrongAnchorClickEvent with a
  // text of its own. The same reason can also split by item: for lack of resources the box gives
  // ItemNotCrafted and the wall NotEnoughResourcesBuild. The second argument of
  // CantRemoveBuildEvent picks the broken factory's text for the bench.
  const std::vector<Case> cases = {
      {[&] { Push(CantRemoveBuildEvent{wall, false}); }, N::CantRemoveBuildEvent, text("cant_remove_wall_notif_key")},
      {[&] { Push(CantRemoveBuildEvent{floor, false}); }, N::CantRemoveBuildEvent, text("cant_remove_floor_notif_key")},
      {[&] { Push(CantRemoveBuildEvent{box, false}); }, N::CantRemoveBuildEvent, text("cant_remove_box_notif_key")},
      {[&] { Push(CantRemoveBuildEvent{bench, true}); }, N::CantRemoveBuildEvent, text("cant_remove_broken_factory_notif_key")},
      {[&] { Push(CantRemoveBuildEvent{bench, false}); }, N::CantRemoveBuildEvent, text("cant_remove_factory_notif_key")},
      {[&] { Push(CanNotOnMoveBuildModeEvent{wall}); }, N::CanNotOnMoveBuildMode, text("can_not_on_move_build_mode_wall_notif_key")},
      {[&] { Push(CanNotOnMoveBuildModeEvent{box}); }, N::CanNotOnMoveBuildMode, text("can_not_on_move_build_mode_box_notif_key")},
      {[&] { Push(CanNotOnMoveBuildModeEvent{bench}); }, N::CanNotOnMoveBuildMode, text("can_not_on_move_build_mode_factory_notif_key")},
      {[&] { Push(WrongAnchorClickEvent{box}); }, N::WrongAnchorClickEvent, text("wrong_anchor_click_need_floor_notif_key")},
      {[&] { Push(WrongAnchorClickEvent{wall}); }, N::WrongAnchorClickEvent, text("wrong_anchor_click_need_floor_notif_key")},
      // The foundation's text takes no level, even for a level-2 bench.
      {[&] { Push(WrongAnchorClickEvent{bench}); }, N::WrongAnchorClickEvent, text("wrong_anchor_click_need_foundation_notif_key")},
      {[&] { Push(CanNotBuildOnCurrentAnchorEvent{box, CanBuildResult::NotFreeVolume}); }, N::WrongAnchorClickEvent,
       text("can_not_build_not_free_volume_notif_key")},
      {[&] { Push(CanNotBuildOnCurrentAnchorEvent{box, CanBuildResult::NotEnoughResources}); }, N::ItemNotCrafted,
       manager->GetLocalizedText(N::ItemNotCrafted)},
      {[&] { Push(CanNotBuildOnCurrentAnchorEvent{wall, CanBuildResult::NotEnoughResources}); }, N::NotEnoughResourcesBuild,
       manager->GetLocalizedText(N::NotEnoughResourcesBuild)},
      {[&] { Push(CanNotUpgradeBuildEvent{BuildObjectUpgradeState::FullUpgrade}); }, N::FullUpgrade,
       manager->GetLocalizedText(N::FullUpgrade)},
      {[&] { Push(CanNotUpgradeBuildEvent{BuildObjectUpgradeState::RequiresHigherPlayerLevel}); },
       N::RequiresHigherLevelForUpgradeBuild, manager->GetLocalizedText(N::RequiresHigherLevelForUpgradeBuild)},
      {[&] { Push(CanNotUpgradeBuildEvent{BuildObjectUpgradeState::NeedHigherParentContainerLvl}); },
       N::RequiresHigherParentContainerLevelForUpgradeBuild,
       manager->GetLocalizedText(N::RequiresHigherParentContainerLevelForUpgradeBuild)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Several rows share a type, so entries left from earlier rows would count against its limit
    // and spoil the check for exactly one.
    Queue().clear();
    cases[i].Raise();
    // Fatal, because the checks below read the front entry, which an empty queue does not have.
    ASSERT_EQ(Queue().size(), 1u) << "case " << i;
    EXPECT_EQ(Queue().front().Type, cases[i].Type) << "case " << i;
    EXPECT_EQ(Queue().front().Text, cases[i].Text) << "case " << i;
    // GetLocalizedText gives "" for a type without a definition, so the expected and the queued
    // text could both be empty and still be equal.
    EXPECT_FALSE(Queue().front().Text.empty()) << "case " << i;
  }
  Queue().clear();
  // An upgrade that is possible and a closed region are not announced, so neither may leave an
  // entry.
  Push(CanNotUpgradeBuildEvent{BuildObjectUpgradeState::CanUpgrade});
  Push(CanNotBuildOnCurrentAnchorEvent{box, CanBuildResult::RegionClosed});
  EXPECT_TRUE(Queue().empty());
}

// The pets', the diary's and the daily quests' triggers, over the bundled notification
// definitions: each raises its type with its text (a type's text is its definition's key,
// localised), or nothing where its condition fails.
TEST_F(NotificationsManagerTest, PetsDiaryAndDailyQuestTriggersRaiseTheirTypeAndTextOrNothing) {
  world.App().Resources().AddTemplate("UI/DailyQuestUI", [](engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    root.AddComponent<DailyQuestUI>();
  });
  WindowTypes::Of(world).Register<DailyQuestUI>();
  const IDefinitions& defs = *game.Root().GetDefinitions();
  const QuestConfig* daily = nullptr;
  const QuestConfig* diaryQuest = nullptr;
  // Both are needed: a completed quest is announced as a daily one by its kind, and the diary's
  // quest serves as the counterexample.
  ASSERT_TRUE(defs.TryGetValue("daily_stone", daily));
  ASSERT_TRUE(defs.TryGetValue("quest_diary_driftwood", diaryQuest));
  auto text = [&](std::string_view key) { return GameLocalization::Of(world).Localize(key); };
  // As the game does once the core is up: the diary takes the quests of its open chapters.
  MemberOf<SessionStartSystemModuleCmd>(game.Facade()).RegisterSessionStart();
  Step();
  // Drops whatever the start of the session queued, so that the cases begin from nothing.
  Queue().clear();

  using N = NotificationType;
  using Move = FailedPetTransferReason;
  using Take = FailedPetTakingReason;
  struct Case {
    std::string Name;
    std::function<void()> Raise;
    N Type;
    std::string Text;  // empty: nothing is queued
  };
  // The order matters, since the rows share one game. Home is entered before an enclosure stands,
  // and the diary quest's progress is pushed while the chapter is still open. The last row really
  // completes the chapter, so rows that need it open must come before it.
  const std::vector<Case> cases = {
      {"a baby moved", [&] { Push(TransferPetToStorageFailEvent{0, PetStorageType::Main, Move::NotAdult}); },
       N::CantMovePetInStorage, text("cant_move_pet_stage_key")},
      {"an exhausted pet moved", [&] { Push(TransferPetToStorageFailEvent{0, PetStorageType::Main, Move::IsExhausted}); },
       N::CantMovePetInStorage, text("cant_move_pet_exhausted_notif_key")},
      {"a pet moved to a full storage", [&] { Push(TransferPetToStorageFailEvent{0, PetStorageType::Main, Move::StorageIsFilled}); },
       N::CantMovePetInStorage, text("cant_move_pet_space_notif_key")},
      {"a pet taken into a full storage", [&] { Push(TakePetFailEvent{Take::StorageIsFilled}); }, N::CantTakePetFromInventory,
       text("cant_take_pet_space_notif_key")},
      {"a pet taken away from home", [&] { Push(TakePetFailEvent{Take::WrongLocation}); }, N::CantTakePetFromInventory,
       text("cant_take_pet_loc_notif_key")},
      {"a pet taken without an enclosure", [&] { Push(TakePetFailEvent{Take::NoEnclosure}); }, N::CantTakePetFromInventory,
       text("cant_take_pet_enclosure_notif_key")},
      {"home without an enclosure", [&] { Push(Entered("home_location")); }, N::NoPetsProvision, ""},
      {"a daily quest taken", [&] { Push(DailyQuestTakenEvent{}); }, N::DailyQuestTaken, text("notif_daily_quest_taken_key")},
      {"a daily quest completed", [&] { Push(QuestCompletedEvent{daily}); }, N::DailyQuestCompleted,
       text("notif_daily_quest_completed_key")},
      {"a quest of another kind completed", [&] { Push(QuestCompletedEvent{diaryQuest}); }, N::DailyQuestCompleted, ""},
      // The first chapter holds one quest, not yet done.
      {"a diary quest's progress", [&] { Push(UpdateDiaryElementProgressEvent{"diary_driftwood_gather"}); },
       N::DiaryQuestCompleted, text("notif_diary_quest_completed_key")},
      {"a diary progress of no diary quest", [&] { Push(UpdateDiaryElementProgressEvent{"daily_stone"}); },
       N::DiaryQuestCompleted, ""},
      // Its one quest done: the chapter is complete.
      {"the chapter's last quest done",
       [&] {
         // Goes through the statistics command and not a pushed event: 10 wood gathered finish the
         // chapter's one quest, and the diary itself raises the completion.
         MemberOf<StatisticModuleCmd>(game.Facade()).StoreStatitic(ActionType::Get, Nullable<std::string>("wood"), 10);
       },
       N::DiaryChapterCompleted, text("notif_diary_chapter_completed_key")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Queue().clear();
    c.Raise();
    if (c.Text.empty()) {
      // A row without a text expects an empty queue, so an entry of a different type fails it too.
      EXPECT_TRUE(Queue().empty());
      continue;
    }
    // The case's one entry (the wood that completes the diary's quest may complete a daily one too).
    std::vector<std::string> ofType;
    for (const NotificationSettings& entry : Queue())
      if (entry.Type == c.Type) ofType.push_back(entry.Text);
    // Comparing the whole list also catches the same type queued twice.
    EXPECT_EQ(ofType, std::vector<std::string>{c.Text});
  }

  // With the daily quest window in front, neither daily trigger raises anything.
  ASSERT_NE(ShowWindowByKey(world, window_keys::kDailyQuestUI, "the test"), nullptr);
  Step();
  Queue().clear();
  Push(DailyQuestTakenEvent{});
  Push(QuestCompletedEvent{daily});
  EXPECT_TRUE(Queue().empty());
  // Once the window is hidden the same event is announced again, which shows that the window held
  // it back and not the quest.
  Windows().Hide<DailyQuestUI>();
  Step();
  Push(QuestCompletedEvent{daily});
  ASSERT_EQ(Queue().size(), 1u);
  EXPECT_TRUE(Queue().front().ClickCallback) << "its tap opens the daily quest window";
  Queue().clear();

  // The pets' provision, checked on entering home once the enclosure stands: none, then food only.
  MemberOf<StoragesModuleCmd>(game.Facade()).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  // Uses the enclosure item just put into the inventory. A negative result means it was not built,
  // and the provision checks below would then have nothing to look at.
  ASSERT_GE(MemberOf<BuildingModuleCmd>(game.Facade())
                .SpendAndApplyOnFoundationBuild("location_home_opened_region", "pet_enclosure_lvl_1", 0, 10, 8),
            0);
  Push(Entered("reef_isle"));
  EXPECT_TRUE(Queue().empty()) << "away from home";
  // The same event queued nothing in the table above, where no enclosure stood; now it must raise
  // the notice.
  Push(Entered("home_location"));
  ASSERT_EQ(Queue().size(), 1u);
  EXPECT_EQ(Queue().front().Type, N::NoPetsProvision);
  EXPECT_EQ(Queue().front().Text, text("no_pets_provision_notif_key"));
  // The commands of this test changed real state, so the game's cores are compared once more at
  // the end.
  EXPECT_TRUE(game.CoresAgree());
}

}  // namespace
}  // namespace cairn::ui
