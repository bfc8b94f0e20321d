// The layout check over the shipped game at the reference screen (1080 x 1920, which the desktop
// window shows scaled to the same aspect): every registered window opened by its key with the
// bundled content of a new game at home, each alone, the HUD in each of its modes and in the states
// the road brings it to (a notification, a new level, a full tracker, a fight), and the tutorial's
// first hint. No text is cut or runs outside its box, no tap target is covered by an element that
// is not its own, none lies off the screen, and placed siblings do not intersect
// (client/ui/layout_rules.h). A fault names the screen, both elements and their rectangles, and
// the picture it saved.
//
// The language is the test's parameter, so the same check reads every document's texts: every
// case runs in all sixteen. A case boots its own game (a third of a second), so a screen starts
// from what it needs (a first landing's offer, a new game's tutorial) and a case's scene changes
// leave the others alone; the registered windows are opened one after another in one game.
//
// testsupport::KnownLayoutFaults() lists the faults not mended yet, each by its screen and its
// elements. A listed fault that no longer occurs fails the test too, so the list can only shrink.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "client/ai/body/bot_controller.h"
#include "client/core/game_core.h"
#include "client/play/rate_us_pop_up.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/tutorial/animated_hand_tutorial_ui.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/hud/enemy_target_panels.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/hud/level_up_notification.h"
#include "client/ui/hud/notification_controllers.h"
#include "client/ui/hud/player_damage_light.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/other_storage_ui.h"
#include "client/ui/items/player_inventory_ui.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/items/trade_complete_view.h"
#include "client/ui/layout_rules.h"
#include "client/ui/pets/new_pet_pop_ups.h"
#include "client/ui/pets/pet_abilities_views.h"
#include "client/ui/pets/pets_enclosure_view.h"
#include "client/ui/pets/pets_main_ui.h"
#include "client/ui/quests/daily_marathon_bar.h"
#include "client/ui/quests/daily_quest_ui.h"
#include "client/ui/shell/customization_views.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/settings_controller.h"
#include "client/ui/shell/waiting_pop_up.h"
#include "client/ui/shell/settings_ui.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shell/start_scene_ui.h"
#include "client/ui/shop/death_trade_invitation_pop_up.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/first_purchase_reward_view.h"
#include "client/ui/shop/lootbox_open_window.h"
#include "client/ui/shop/pack_window.h"
#include "client/ui/shop/premium_rewards_pop_up.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_pop_ups.h"
#include "client/ui/shop/shop_ui.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/shop/special_offer_controller.h"
#include "client/ui/shop/special_offer_pop_up.h"
#include "client/ui/ui_window.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_travel.h"
#include "client/world/mobs/island_mob.h"
#include "client/world/objects/usable_interactions.h"
#include "engine/app/application.h"
#include "engine/app/device.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/sdk/main_loop_answers.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/broken_factories_module_cmd.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/customization_module_cmd.h"
#include "logic/commands/members/daily_quests_module_cmd.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/player_damage_receive_module_cmd.h"
#include "logic/commands/members/player_health_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/premium_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/statistic_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commerce/shop_defs.h"
#include "logic/items/mail_item_request.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/progression/daily_quests_module.h"
#include "logic/progression/hud_notification.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/statistic_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"
#include "platform/sdk/fake_games_platform.h"
#include "tests/support/client/layout_known_faults.h"
#include "tests/support/client/layout_survey.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/drawn_pixels.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/platform/sdk_fakes.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using Language = ui::GameLocalization::LanguageType;
using ui::layout::Fault;
using ui::layout::FaultKind;

// Windows that show a thing given to them (a location, a pet, an item, an offer): opened alone
// they have nothing to show, so they are checked where the road gives them one.
const std::set<std::string, std::less<>> kOpenedWithWhatTheyShow = {
    "LocationPopUp", "LootboxWindow", "PackOrLootboxWindow", "PackOrLootboxBigWindow", "SpecialOfferPopUp",
    "AnimatedHandTutorialUI", "DeadPopUp", "NewPetPopUp", "NewPetAbilitiesPopUp", "RateUsPopUp", "ConfirmBuyForInternalUi",
    "DeathTradeInvitationPopUp", "PetsAbilitiesPopUp", "PlayerDamageLight", "RenameStorageView", "WaitingPopUp",
    "BuyPetPopUp", "BuySingleShopResourceWindow", "ConfirmBuyForInternalUiWithoutIcon", "LootboxOpenWindow", "PremiumRewardsPopUp",
};

class LayoutBootTest : public engine::test::EngineTest, public ::testing::WithParamInterface<Language> {
 protected:
  // The screen's faults less the known ones, which are struck off `stillKnown` as they are seen.
  std::vector<Fault> NewFaults(const std::string& screen, const std::vector<Fault>& faults) {
    std::vector<Fault> fresh;
    for (const Fault& f : faults) {
      const std::size_t known = testsupport::FindKnownLayoutFault(screen, f, LanguageName());
      if (known == testsupport::kUnknownLayoutFault) {
        if (!testsupport::OnAKnownFaultsText(screen, f, LanguageName())) fresh.push_back(f);
      } else {
        seenKnown.insert(known);
      }
    }
    return fresh;
  }
  // `ignore` drops the faults that are none of this check's business.
  void Check(const std::string& screen, const engine::GameObject& root, const std::function<bool(const Fault&)>& ignore = {}) {
    checked.insert(screen);
    std::vector<Fault> faults = testsupport::CheckScreen(world, root, Prefix() + screen);
    if (ignore) std::erase_if(faults, ignore);
    const std::vector<Fault> fresh = NewFaults(screen, faults);
    if (!fresh.empty()) report += testsupport::DescribeFaults(Prefix() + screen, fresh);
  }
  // No new fault on the screens checked, and every known one of them still there.
  void ExpectReadsCleanly() {
    EXPECT_TRUE(report.empty()) << report;
    ExpectKnownFaultsStill();
  }
  // Every known fault of the screens checked must still occur.
  void ExpectKnownFaultsStill() {
    const std::vector<testsupport::KnownLayoutFault>& known = testsupport::KnownLayoutFaults();
    for (std::size_t i = 0; i < known.size(); ++i) {
      const testsupport::KnownLayoutFault& k = known[i];
      if (!testsupport::KnownInLanguage(k, LanguageName()) || checked.count(std::string(k.Screen)) == 0 || seenKnown.count(i) != 0) continue;
      ADD_FAILURE() << "the known fault of " << k.Screen << " in " << LanguageName() << " (" << ui::layout::KindName(k.Kind) << " \"" << k.First << "\" / \""
                    << k.Second << "\") no longer occurs: strike it off KnownLayoutFaults()";
    }
  }
  // Whether anything but a full-screen backdrop lies on the screen: a pop-up given nothing to
  // show slides away (or never in), which says nothing of its layout.
  bool ShowsAnything(const engine::GameObject& root) {
    const engine::Rect screen{0, 0, static_cast<float>(world.App().Screen().Width()), static_cast<float>(world.App().Screen().Height())};
    for (const ui::layout::Element& e : testsupport::SurveyScreen(world, root)) {
      const engine::Rect box = ui::layout::VisibleBox(e);
      if (e.Modal || box.width <= 0 || box.height <= 0) continue;
      if (box.Overlaps(screen) && !(box.width >= screen.width && box.height >= screen.height)) return true;
    }
    return false;
  }
  // A finger's tap on the element's centre, through the real event system.
  template <class C>
  void TapOn(const C& element) {
    engine::test::Tap(world, engine.driver, element.template GetComponent<engine::RectTransform>()->WorldRect().Center());
  }
  std::string Prefix() const {
    return GetParam() == Language::en ? std::string() : std::to_string(static_cast<int>(GetParam())) + "_";
  }
  std::string_view LanguageName() const { return ui::GameLocalization::LanguageName(GetParam()); }
  void InLanguage() {
    if (GetParam() != Language::en) ui::GameLocalization::Of(world).ChangeLanguage(GetParam());
  }

  std::set<std::string> checked;
  std::set<std::size_t> seenKnown;
  std::string report;
};

// The windows that show what they are given (a pet, an entry, a box, a reward) and the daily
// quests' window, whose texts come from the bundled content: checked in every language, since a
// long name, or a script whose lines stand taller, is what overruns a box.
class ShownContentLayoutTest : public LayoutBootTest {
 protected:
  void HideAllWindows() {
    ui::UiWindowsManager::Instance(world).HideAll();
    RunFor(0.3f);
  }
  // The window, opened with what it shows, checked.
  void CheckShown(const std::string& screen, const engine::GameObject& window) {
    EXPECT_TRUE(ShowsAnything(window)) << screen << " shows what it was given";
    Check(screen, window);
  }
  // The window with the drop-down's list opened by a tap, as a player opens it. While it is open
  // its blocker takes every tap beside it: what lies under the list is covered by design.
  void CheckWithTheListOpen(const std::string& screen, const engine::GameObject& window, engine::Dropdown& dropdown) {
    TapOn(dropdown);
    RunFor(0.3f);
    ASSERT_TRUE(dropdown.IsExpanded() && dropdown.List() != nullptr) << screen << ": the tap opens the list";
    const std::string list = dropdown.List()->Name();
    const auto inTheList = [&](const std::string& name) { return (name + "/").find("/" + list + "/") != std::string::npos; };
    Check(screen, window, [&](const Fault& f) { return !inTheList(f.First) && inTheList(f.Second); });
    dropdown.Hide();
  }
  // Every window closed: both cores agreed throughout, and what was checked reads cleanly.
  void ExpectAgreedAndClean(const testsupport::ShippedGame& game) {
    HideAllWindows();
    EXPECT_EQ(game.disagreements, 0);
    ExpectReadsCleanly();
    TakeErrors();
  }
};

TEST_P(LayoutBootTest, EveryRegisteredWindowOpenedAloneReadsCleanly) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  const std::vector<std::string> names = ui::WindowTypes::Of(world).Names();
  ASSERT_FALSE(names.empty());
  std::vector<std::string> unopened;
  for (const std::string& name : names) {
    if (kOpenedWithWhatTheyShow.count(name) != 0) continue;
    std::cout << "layout check: " << name << std::endl;
    windows.HideAll();
    RunFor(0.3f);
    bool opened = false;
    try {
      opened = ui::OpenWindowByKey(world, name, "the layout check");
    } catch (const std::exception& e) {
      unopened.push_back(name + " (threw " + e.what() + ")");
      continue;
    }
    // Pop-ups slide in over 0.2 s; a frame later the layout has settled.
    RunFor(0.5f);
    ui::IUiWindow* window = ui::WindowByKey(world, name, "the layout check");
    if (!opened || window == nullptr || !window->WindowObject().ActiveInHierarchy()) {
      unopened.push_back(name);
      continue;
    }
    if (!ShowsAnything(window->WindowObject())) {
      unopened.push_back(name + " (shows nothing alone)");
      continue;
    }
    Check(name, window->WindowObject());
  }
  windows.HideAll();
  RunFor(0.3f);
  ExpectReadsCleanly();
  // What opens only with what it shows given (a parameter window) is checked where that is given.
  std::cout << "windows not opened alone: " << ::testing::PrintToString(unopened) << "\n";
  TakeErrors();
}

// The island panel, given each bundled island the first trips reach.
TEST_P(LayoutBootTest, TheIslandPanelReadsCleanlyForABundledIsland) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  for (const char* island : {"driftwood_isle", "reef_isle"}) {
    windows.HideAll();
    RunFor(0.3f);
    ASSERT_TRUE(ui::ShowWindowByKey(world, ui::LocationPopUpData{island}, true, "the layout check"));
    RunFor(0.5f);
    ui::LocationPopUp* panel = windows.Get<ui::LocationPopUp>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(ShowsAnything(panel->GetGameObject())) << island;
    Check("LocationPopUp", panel->GetGameObject());
  }
  windows.HideAll();
  RunFor(0.3f);
  ExpectReadsCleanly();
  TakeErrors();
}

// The build mode as a player enters it, by the HUD's button, then each mode as the HUD shows it.
// The road enters the others through the game (the motorcycle's ride, the ferryman's talk) and
// its milestones check them there.
TEST_P(LayoutBootTest, TheHudReadsCleanlyInEachOfItsModes) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  RunFor(0.5f);
  auto& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);

  engine::Transform* build = hud->GetTransform().Find("HudButtons/OpenBuildButton/Button");
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(build->GetGameObject().ActiveInHierarchy()) << "the build button stands at home";
  TapOn(build->GetGameObject());
  ASSERT_TRUE(RunUntil([&] { return hud->CurrentState() == ui::HUDViewState::Building; }, 120)) << "the button enters the build mode";
  RunFor(0.5f);
  ui::IUiWindow* building = ui::WindowByKey(world, "BuildingUI", "the layout check");
  ASSERT_TRUE(building != nullptr && building->WindowObject().ActiveInHierarchy());
  // The build screen leaves the HUD showing beside it: both read together, as the player sees them.
  Check("hud_building_entered", windows.SafeTransform().GetGameObject());
  windows.HideAll();
  RunFor(0.3f);

  const std::vector<std::pair<ui::HUDViewState, std::string>> modes = {
      {ui::HUDViewState::Default, "hud_default"},
      {ui::HUDViewState::Building, "hud_building"},
      {ui::HUDViewState::OnDialogue, "hud_dialogue"},
      {ui::HUDViewState::OnMotorcycle, "hud_motorcycle"},
      {ui::HUDViewState::HideInputControls, "hud_no_controls"},
  };
  for (const auto& [mode, name] : modes) {
    hud->SetState(mode);
    RunFor(0.3f);
    Check(name, hud->GetGameObject());
  }
  hud->SetState(ui::HUDViewState::Default);
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The HUD in the states the player's road brings it to at home: notifications in their column,
// a new level (its banner and the new-level button) while three notifications still stand, and
// the quest tracker with every entry taken and quests left over.
TEST_P(LayoutBootTest, TheHudReadsCleanlyWithNotificationsANewLevelAndAFullTracker) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  RunFor(0.5f);

  ui::LogNotificationsController* log = hud->GetComponentInChildren<ui::LogNotificationsController>(true);
  ASSERT_NE(log, nullptr);
  MemberOf<MailStorageModuleCmd>(*game.cmd).AddItem(MailItemRequest{"wood", 3}, "the layout check", false,
                                                      MailStorageModule::Unlimited, false);
  ASSERT_TRUE(RunUntil([&] { return log->ShowsAny(); }, 300)) << "the mail is announced";
  RunFor(0.5f);  // faded in
  Check("hud_notification", hud->GetGameObject());
  // Two more while the first still shows: each stands in its own place of the column.
  std::vector<ui::NotificationElement*> showing;
  const auto countShowing = [&] {
    showing.clear();
    for (ui::NotificationElement* view : hud->GetComponentsInChildren<ui::NotificationElement>(true)) {
      if (view->IsShowing()) showing.push_back(view);
    }
    return showing.size();
  };
  for (const char* text : {"Quest item found", "Not enough room in the bag"}) {
    ASSERT_TRUE(log->Show({ui::NotificationType::QuestItemFound, ui::NotificationRootType::Default, text, nullptr, nullptr,
                           engine::TextAnchor::MiddleCenter, {}}));
  }
  ASSERT_TRUE(RunUntil([&] { return countShowing() == 3; }, 120)) << "three notifications show at once";

  // A new level while they stand: the banner plays its steps for 1.5 s before it holds, and the
  // notifications hold for 2.5 s, so both are whole on the screen together.
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(5, ExperienceModule::XPReason::Quest);
  ui::LevelUpUINotification* banner = hud->GetComponentInChildren<ui::LevelUpUINotification>(true);
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(RunUntil([&] { return banner->IsShow(); }, 30)) << "the new level shows its banner";
  RunFor(1.6f);
  ASSERT_EQ(countShowing(), 3u) << "the notifications still stand under the banner's play";
  ASSERT_TRUE(banner->IsShow());
  Check("hud_new_level_with_notifications", hud->GetGameObject());
  // Each of them drawn whole beside the others: none is hidden by the banner or another.
  const engine::ui::UiPicture picture = engine::ui::DrawUiPicture(world);
  picture.SavePng(testsupport::BuildDir() / "layout_pictures" / (Prefix() + "hud_new_level_with_notifications.png"));
  for (ui::NotificationElement* view : showing) {
    EXPECT_GT(engine::test::PixelsDrawnBy(world, view->GetGameObject()), 20000) << view->GetGameObject().Name();
  }
  EXPECT_GT(engine::test::PixelsDrawnBy(world, banner->GetGameObject()), 50000) << "the banner";
  ASSERT_TRUE(RunUntil([&] { return !log->ShowsAny() && !banner->IsShow(); }, 600)) << "both go";
  Check("hud_new_level", hud->GetGameObject());

  // More quests taken than the tracker has entries: each entry holds one, the rest are counted.
  for (const char* quest : {"quest_gather_wood", "quest_crab_hunt", "quest_first_trip", "Quest_Story_2", "Quest_Story_37"}) {
    MemberOf<QuestModuleCmd>(*game.cmd).TakeQuest(quest);
  }
  RunFor(3.0f);  // the entries slide in one by one
  Check("hud_tracker_full", hud->GetGameObject());

  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The HUD in a fight: the player beside an enemy of the first island, the target panels open.
TEST_P(LayoutBootTest, TheHudReadsCleanlyInAFightWithTheTargetPanelShowing) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  ASSERT_TRUE(game.WalkTo("driftwood_isle"));
  ui::HUDView* hud = ui::UiWindowsManager::Instance(world).Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  engine::Transform* damagePanel = hud->GetTransform().Find("TargetPanels/EnemyPanels/EnemyDamagePanel");
  ASSERT_NE(damagePanel, nullptr);
  ui::hud::DamageShower* shower = damagePanel->GetGameObject().GetComponent<ui::hud::DamageShower>();
  ASSERT_NE(shower, nullptr);
  BotController* enemy = nullptr;
  for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
    if (mob->GetConfigId() == "crab" && !mob->IsDead()) enemy = mob->GetComponent<BotController>();
  }
  ASSERT_TRUE(enemy != nullptr && enemy->GetAimingTarget() != nullptr) << "the island has a crab";
  const engine::Vector3 at = enemy->GetTransform().Position();
  game.Player()->GetTransform().SetPosition({at.x - 1.0f, at.y, at.z});
  ASSERT_TRUE(RunUntil([&] { return shower->_container.Get() != nullptr && shower->_container->ActiveInHierarchy(); }, 300))
      << "the enemy's panel opens";
  RunFor(0.3f);
  Check("hud_fight", hud->GetGameObject());

  // The crab killed as the third, in a second session: the bundled trigger asks for a rating.
  auto& windows = ui::UiWindowsManager::Instance(world);
  auto& statistics = MemberOf<StatisticModuleCmd>(*game.cmd);
  statistics.StoreStatitic(ActionType::Kill, Nullable<std::string>("crab"), 2);
  statistics.StoreStatitic(ActionType::SessionCount, Nullable<std::string>("sessions"), 1);
  cairn::Damage blow;
  blow.PhysicalDamage = enemy->MaxHealth() * 10.0f;
  enemy->Damage(blow, &game.Player()->GetTransform());
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::RateUsPopUp>(); }, 300)) << "the kill asks for a rating";
  RunFor(0.5f);  // slid in
  Check("RateUsPopUp", windows.Get<ui::RateUsPopUp>()->GetGameObject());
  windows.Hide<ui::RateUsPopUp>();

  // Killed in the fight: the death pop-up, as the logic's death opens it.
  MemberOf<PlayerDamageReceiveModuleCmd>(*game.cmd).ProceedCrystalDamage(MemberOf<PlayerHealthModuleCmd>(*game.cmd)->GetHealth() + 1.0f,
                                                                         "crab_key");
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::DeadPopUp>(); }, 300)) << "the death opens its pop-up";
  RunFor(0.5f);  // slid in
  Check("DeadPopUp", windows.Get<ui::DeadPopUp>()->GetGameObject());
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The HUD's three notifications beside the level-up banner in each language, then every message
// a notification can carry in the column: the types' texts of the bundled notifications and the
// texts the manager raises itself (the wrong anchor, the building that cannot be removed or moved,
// the pet that cannot be moved or taken, the pets' provision).
TEST_P(ShownContentLayoutTest, TheHudsNotificationsBesideTheNewLevelsBannerReadCleanlyWithEachMessage) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  ui::HUDView* hud = ui::UiWindowsManager::Instance(world).Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  RunFor(0.5f);
  ui::LogNotificationsController* log = hud->GetComponentInChildren<ui::LogNotificationsController>(true);
  ASSERT_NE(log, nullptr);
  auto& texts = ui::GameLocalization::Of(world);
  std::vector<std::string> messages;
  for (const HudNotification* type : GameCore::Instance(world)->GetDefinitions()->GetAll<HudNotification>()) {
    messages.push_back(texts.Localize(type->TextKey));
  }
  ASSERT_GE(messages.size(), 3u) << "the bundled notifications";
  for (const char* key : {"can_not_build_not_free_volume_notif_key", "cant_remove_wall_notif_key", "cant_remove_floor_notif_key",
                          "cant_remove_box_notif_key", "cant_remove_broken_factory_notif_key", "cant_remove_factory_notif_key",
                          "can_not_on_move_build_mode_wall_notif_key", "can_not_on_move_build_mode_floor_notif_key",
                          "can_not_on_move_build_mode_box_notif_key", "can_not_on_move_build_mode_factory_notif_key",
                          "wrong_anchor_click_need_floor_notif_key", "wrong_anchor_click_need_foundation_notif_key",
                          "wrong_anchor_click_need_wall_notif_key", "cant_move_pet_stage_key", "cant_move_pet_exhausted_notif_key",
                          "cant_move_pet_space_notif_key", "cant_take_pet_space_notif_key", "cant_take_pet_loc_notif_key",
                          "cant_take_pet_enclosure_notif_key", "no_pets_provision_notif_key", "no_pets_food_notif_key",
                          "no_pets_water_notif_key"}) {
    messages.push_back(texts.Localize(key));
  }
  // The wall's text with the level its parent needs, as the manager writes it out.
  messages.push_back(texts.Localize("wrong_anchor_click_need_wall_notif_key") + " 2 " + texts.Localize("lvl_short_notif_key"));

  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(log->Show({ui::NotificationType::QuestItemFound, ui::NotificationRootType::Default, messages[i], nullptr, nullptr,
                           engine::TextAnchor::MiddleCenter, {}}));
  }
  std::vector<ui::NotificationElement*> views;
  ASSERT_TRUE(RunUntil(
      [&] {
        views.clear();
        for (ui::NotificationElement* view : hud->GetComponentsInChildren<ui::NotificationElement>(true)) {
          if (view->IsShowing()) views.push_back(view);
        }
        return views.size() == 3;
      },
      120));
  MemberOf<ExperienceModuleCmd>(*game.cmd).AddExp(5, ExperienceModule::XPReason::Quest);
  ui::LevelUpUINotification* banner = hud->GetComponentInChildren<ui::LevelUpUINotification>(true);
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(RunUntil([&] { return banner->IsShow(); }, 30));
  RunFor(1.6f);  // the banner's caption, level and recipes in; the notifications still hold
  Check("hud_new_level_with_notifications", hud->GetGameObject());
  // The caption in upper case, each letter as its language writes it (scripts without case as
  // they are).
  const std::map<Language, std::string> caption = {
      {Language::en, "LEVEL UP"},        {Language::es, "SUBIDA DE NIVEL"}, {Language::pt, "SUBIU DE NÍVEL"},
      {Language::ru, "НОВЫЙ УРОВЕНЬ"},   {Language::it, "LIVELLO SUPERIORE"}, {Language::fr, "NIVEAU SUPÉRIEUR"},
      {Language::pl, "AWANS"},           {Language::ja, "レベルアップ"},     {Language::ko, "레벨 업"},
      {Language::zh_CN, "升级"},         {Language::zh_TW, "升級"},          {Language::th, "เลเวลอัป"},
      {Language::vi, "LÊN CẤP"},         {Language::hi, "लेवल बढ़ा"},          {Language::id, "NAIK LEVEL"},
      {Language::tr, "SEVIYE ATLADIN"},
  };
  ASSERT_TRUE(caption.contains(GetParam()));
  EXPECT_EQ(banner->_newLvlText->GetText(), caption.at(GetParam()));
  // The rest of the messages, three at a time, in the views standing.
  for (std::size_t from = 3; from < messages.size(); from += views.size()) {
    for (std::size_t v = 0; v < views.size(); ++v) views[v]->_label->SetText(messages[std::min(from + v, messages.size() - 1)]);
    Check("hud_notifications_" + std::to_string(from), hud->GetGameObject());
  }
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The new pet's pop-ups, for a grown pet used from the inventory with an enclosure built, as the
// enclosure's controller and the HUD's queue open them; then the catalogue of the pet's abilities,
// from the pets window's button.
TEST_P(ShownContentLayoutTest, TheNewPetsPopUpsReadCleanlyForAPetFromTheInventory) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  Commands& cmd = *game.cmd;
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "pet_enclosure_lvl_1", 1, 0, 1.0f);
  ASSERT_GE(MemberOf<BuildingModuleCmd>(cmd).SpendAndApplyOnFoundationBuild("location_home_opened_region", "pet_enclosure_lvl_1", 0,
                                                                            10, 8),
            0);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "lion_adult", 1, 0, 1.0f);
  const int32_t slot = MemberOf<PlayerInventoryModuleCmd>(cmd).Get().GetIndexOf("lion_adult");
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(MemberOf<ItemsUsingModuleCmd>(cmd).UseItem(0, slot));
  RunFor(0.5f);
  ui::NewPetPopUp* pet = windows.Get<ui::NewPetPopUp>();
  ASSERT_TRUE(pet != nullptr && pet->GetGameObject().ActiveInHierarchy()) << "the enclosure's controller opens it";
  Check("NewPetPopUp", pet->GetGameObject());
  pet->_sendToEnclosureBtn->OnClick().Invoke();
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::NewPetAbilitiesPopUp>(); }, 300)) << "the pet's abilities follow";
  RunFor(0.5f);
  Check("NewPetAbilitiesPopUp", windows.Get<ui::NewPetAbilitiesPopUp>()->GetGameObject());

  // The pet in the enclosure, picked in the pets window, its every ability asked for.
  windows.HideAll();
  RunFor(0.3f);
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kPetsMainUI, "the layout check"));
  RunFor(0.5f);
  ui::PetStorageElement* penned = nullptr;
  for (ui::PetStorageElement* slot : windows.Get<ui::PetsMainUI>()->GetGameObject().GetComponentsInChildren<ui::PetStorageElement>()) {
    if (slot->GetGameObject().ActiveInHierarchy() && slot->StorageType == PetStorageType::Main && slot->HasItem()) penned = slot;
  }
  ASSERT_NE(penned, nullptr) << "the pet stands in the enclosure";
  TapOn(*penned);
  RunFor(0.3f);
  engine::Button* everyAbility = windows.Get<ui::PetsMainUI>()->_petView->_showAllAbilitiesBtn.Get();
  ASSERT_TRUE(everyAbility != nullptr && everyAbility->GetGameObject().ActiveInHierarchy()) << "a grown pet shows its abilities' button";
  TapOn(*everyAbility);
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::PetsAbilitiesPopUp>(); }, 300)) << "the button opens the abilities";
  RunFor(0.5f);  // slid in
  Check("PetsAbilitiesPopUp", windows.Get<ui::PetsAbilitiesPopUp>()->GetGameObject());
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The shop's purchase windows, from their cells tapped as a player taps them: the coin entry's
// confirmation and the pack's window.
TEST_P(LayoutBootTest, TheShopsPurchaseWindowsReadCleanlyFromTheirCells) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(200);
  const auto tapCell = [&](ui::Shop::ShopType tab, const std::string& id) {
    windows.HideAll();
    RunFor(0.3f);
    ASSERT_TRUE(ui::OpenShopWithType(world, tab));
    RunFor(0.3f);
    ui::DropShopElement* cell = nullptr;
    for (const auto& ref : windows.Get<ui::ShopUI>()->ContentObjects()) {
      if (ref->Resource != nullptr && ref->Resource->Id == id) cell = dynamic_cast<ui::DropShopElement*>(ref.Get());
    }
    ASSERT_NE(cell, nullptr) << id;
    TapOn(*cell->_elemBtn.Get());
    RunFor(0.5f);  // slid in
  };
  tapCell(ui::Shop::ShopType::Equip, "shop_stone_axe");
  ASSERT_TRUE(windows.IsActive<ui::ConfirmBuyForInternalUi>());
  Check("ConfirmBuyForInternalUi", windows.Get<ui::ConfirmBuyForInternalUi>()->GetGameObject());
  tapCell(ui::Shop::ShopType::Resources, "shop_builder_pack");
  ASSERT_TRUE(windows.IsActive<ui::PackOrLootboxWindow>());
  Check("PackOrLootboxWindow", windows.Get<ui::PackOrLootboxWindow>()->GetGameObject());
  windows.HideAll();
  RunFor(0.3f);
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The tutorial's first hint, as a new game at home shows it beside the stick.
TEST_P(LayoutBootTest, TheTutorialsFirstHintReadsCleanly) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto* hand = ui::UiWindowsManager::Instance(world).Get<client::AnimatedHandTutorialUI>();
  ASSERT_TRUE(hand != nullptr && hand->IsShowing()) << "a new game starts the movement step";
  RunFor(1.0f);  // faded in
  Check("tutorial_first_hint", hand->GetGameObject());
  ExpectReadsCleanly();
  TakeErrors();
}

// The shop's detail windows, each given the bundled entry a player opens it with.
TEST_P(LayoutBootTest, TheShopsDetailWindowsReadCleanlyForTheirBundledEntries) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  const IDefinitions* defs = ui::hud::Definitions(world);
  ASSERT_NE(defs, nullptr);
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"shop_castaway_chest", "LootboxWindow"},
      {"shop_builder_pack", "PackOrLootboxWindow"},
      {"shop_beach_lootbox", "PackOrLootboxBigWindow"},
  };
  for (const auto& [id, key] : entries) {
    windows.HideAll();
    RunFor(0.3f);
    const auto* entry = ui::FindDefinition<ShopResource>(*defs, id);
    ASSERT_NE(entry, nullptr) << id;
    ui::ShopUiExtensions::ShowDetails(world, *entry, false, nullptr);
    RunFor(0.5f);
    ui::IUiWindow* window = ui::WindowByKey(world, key, "the layout check");
    ASSERT_TRUE(window != nullptr && window->WindowObject().ActiveInHierarchy()) << key << " for " << id;
    ASSERT_TRUE(ShowsAnything(window->WindowObject())) << key;
    Check(key, window->WindowObject());
  }
  windows.HideAll();
  RunFor(0.3f);
  EXPECT_TRUE(report.empty()) << report;
  ExpectKnownFaultsStill();
  TakeErrors();
}

// The storage windows with the player's pockets and bag shown: the home box's storage (the box
// holding something to take; then with the player's item selected, its description up) and its
// rename pop-up from the box's name, the hand-in of the home's broken bench, and the inventory
// with an item selected.
TEST_P(LayoutBootTest, TheStorageWindowsReadCleanlyWithTheBagsShown) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  Commands& cmd = *game.cmd;
  auto& windows = ui::UiWindowsManager::Instance(world);
  windows.HideAll();
  RunFor(0.3f);
  BoxInteraction* box = nullptr;
  for (BoxInteraction* found : world.FindObjectsOfType<BoxInteraction>()) box = found;
  ASSERT_NE(box, nullptr) << "home has a box";
  MemberOf<StoragesModuleCmd>(cmd).Add(box->InventoryID(), "wood", 6, 0, 1.0f);
  // A bag picked up with the bag's place empty goes on at once: the list shows pockets and bag.
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "leather_bag", 1, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "stone", 3, 0, 1.0f);
  const auto bagsShown = [&](const ui::StorageViewCommon& side) {
    const auto& bags = side.BagViews();
    return bags.size() >= 2 && bags[0]->GetGameObject().ActiveInHierarchy() && bags[1]->GetGameObject().ActiveInHierarchy();
  };

  // A tap on the player's stone selects it and puts its description up.
  const auto selectTheStone = [&](ui::StorageViewCommon& side) {
    ui::InventoryElement* stone = nullptr;
    for (ui::InventoryElement* cell : side.GetGameObject().GetComponentsInChildren<ui::InventoryElement>()) {
      if (cell->GetGameObject().ActiveInHierarchy() && cell->Item() != nullptr && cell->Item()->Id == "stone") stone = cell;
    }
    ASSERT_NE(stone, nullptr) << "the stone's cell";
    TapOn(*stone);
    RunFor(0.3f);
    ASSERT_TRUE(side._descriptionPanel->GetGameObject().ActiveInHierarchy()) << "the tap selects the stone";
  };

  StartItems startItems;
  windows.GetOrCreate<OtherStorageUI>().ShowForStorage(box->InventoryID(), nullptr, startItems, "");
  RunFor(0.5f);
  auto* storage = dynamic_cast<ui::OtherStorageWindow*>(windows.Get<OtherStorageUI>());
  ASSERT_TRUE(storage != nullptr && storage->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(bagsShown(*storage->_playerSide)) << "the pockets and the bag";
  Check("OtherStorageUI", storage->GetGameObject());
  selectTheStone(*storage->_playerSide);
  ASSERT_FALSE(HasFatalFailure());
  Check("OtherStorageUI_selected", storage->GetGameObject());
  engine::Button* name = storage->_otherStorage->Bag()->BagNameBtn();
  ASSERT_NE(name, nullptr);
  TapOn(*name);
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::RenameStorageView>(); }, 300)) << "the box's name opens its rename";
  RunFor(0.5f);  // slid in
  Check("RenameStorageView", windows.Get<ui::RenameStorageView>()->GetGameObject());

  windows.HideAll();
  RunFor(0.3f);
  int trade = -1;
  for (FabriqueInteraction* found : world.FindObjectsOfType<FabriqueInteraction>()) {
    if (MemberOf<BrokenFactoriesModuleCmd>(cmd)->IsFabriqueBroken(found->FabriqueID()))
      trade = MemberOf<BrokenFactoriesModuleCmd>(cmd)->GetTradeIdByFabrique(found->FabriqueID());
  }
  ASSERT_GE(trade, 0) << "the home has a broken bench";
  ui::WindowByKey<TradeCompleteView>(world, ui::window_keys::kTradeCompleteView, "the layout check")->ShowForTrade(trade, "");
  RunFor(0.5f);
  auto* handIn = dynamic_cast<ui::TradeCompleteWindow*>(windows.Get<TradeCompleteView>());
  ASSERT_TRUE(handIn != nullptr && handIn->GetGameObject().ActiveInHierarchy());
  ASSERT_TRUE(bagsShown(*handIn->_storageSide)) << "the pockets and the bag";
  Check("TradeCompleteView", handIn->GetGameObject());

  windows.HideAll();
  RunFor(0.3f);
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kPlayerInventoryUI, "the layout check"));
  RunFor(0.5f);
  ui::PlayerInventoryUI* inventory = windows.Get<ui::PlayerInventoryUI>();
  ASSERT_TRUE(inventory != nullptr && bagsShown(*inventory)) << "the pockets and the bag";
  selectTheStone(*inventory);
  ASSERT_FALSE(HasFatalFailure());
  Check("PlayerInventoryUI_selected", inventory->GetGameObject());
  windows.HideAll();
  RunFor(0.3f);
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// What a hit and a death bring up: the damage light blinking over a window that covers the HUD,
// and after a death the invitation the next scene's load shows, of either kind (a shop tab, the
// stash's gift).
TEST_P(LayoutBootTest, TheDamageLightAndTheDeathInvitationsReadCleanly) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  Commands& cmd = *game.cmd;
  auto& windows = ui::UiWindowsManager::Instance(world);
  ui::PlayerDamageLight* light = windows.Get<ui::PlayerDamageLight>();
  ASSERT_TRUE(light != nullptr && light->GetGameObject().ActiveInHierarchy()) << "the light stands with the HUD";
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kPlayerInventoryUI, "the layout check"));
  RunFor(0.5f);
  cairn::Damage hit;
  hit.PhysicalDamage = 1.0f;
  MemberOf<PlayerDamageReceiveModuleCmd>(cmd).ProceedDamage(hit, false);
  ASSERT_TRUE(RunUntil([&] { return light->IsBlinking(); }, 30)) << "a hit over a window blinks the light";
  RunFor(0.2f);  // half way through its blink
  Check("PlayerDamageLight", light->GetGameObject());
  windows.HideAll();
  RunFor(0.3f);

  const auto invitationAfterALoad = [&](const std::string& screen) {
    SceneLoader::LoadScene(world, std::string(SceneNames::HomeScene), false);
    ASSERT_TRUE(engine.driver.RunUntilServed([&] { return windows.IsActive<ui::DeathTradeInvitationPopUp>(); },
                                             std::chrono::seconds(60)))
        << SceneLoader::LoadingStatusText(world);
    RunFor(0.5f);  // slid in
    Check(screen, windows.Get<ui::DeathTradeInvitationPopUp>()->GetGameObject());
    windows.Hide<ui::DeathTradeInvitationPopUp>();
    RunFor(0.3f);
  };
  // Two deaths to the same enemy: a rematch through the shop.
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("crab_key", SharedVector3{});
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("crab_key", SharedVector3{});
  invitationAfterALoad("DeathTradeInvitationPopUp");
  // Starved: a gift into the stash.
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("HUNGER", SharedVector3{});
  invitationAfterALoad("DeathTradeInvitationPopUp_stash");
  EXPECT_EQ(game.disagreements, 0);
  ExpectReadsCleanly();
  TakeErrors();
}

// The waiting pop-up while it waits and with either result. No screen of the game asks for it
// yet; it is checked as a caller would show it.
TEST_P(LayoutBootTest, TheWaitingPopUpReadsCleanlyWaitingAndWithItsResults) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  ui::WaitingPopUp& wait = windows.GetOrCreate<ui::WaitingPopUp>();
  wait.ShowAndWait();
  RunFor(0.5f);  // slid in
  Check("WaitingPopUp", wait.GetGameObject());
  wait.PositiveReslut("success_key");
  RunFor(0.5f);
  Check("WaitingPopUp_done", wait.GetGameObject());
  wait.NegativeResult("action_needs_internet_connection_title_key");
  RunFor(0.5f);
  Check("WaitingPopUp_failed", wait.GetGameObject());
  windows.HideAll();
  RunFor(0.3f);
  ExpectReadsCleanly();
  TakeErrors();
}

// The shop and the mail with a bought chest waiting in the mail: the badges stand.
TEST_P(LayoutBootTest, TheShopAndTheMailReadCleanlyWithMailWaiting) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(100);
  ASSERT_TRUE(MemberOf<ShopModuleCmd>(*game.cmd).PurchaseForInternal("shop_castaway_chest"));
  ASSERT_FALSE(MemberOf<MailStorageModuleCmd>(*game.cmd)->GetAllItems().empty()) << "the chest waits in the mail";
  auto& windows = ui::UiWindowsManager::Instance(world);
  for (const char* key : {"ShopUI", "MailStorageView"}) {
    windows.HideAll();
    RunFor(0.3f);
    ASSERT_TRUE(ui::OpenWindowByKey(world, key, "the layout check")) << key;
    RunFor(0.5f);
    ui::IUiWindow* window = ui::WindowByKey(world, key, "the layout check");
    ASSERT_TRUE(window != nullptr && window->WindowObject().ActiveInHierarchy()) << key;
    Check(std::string(key) + "_with_mail", window->WindowObject());
  }
  windows.HideAll();
  RunFor(0.3f);
  EXPECT_TRUE(report.empty()) << report;
  ExpectKnownFaultsStill();
  TakeErrors();
}

// The special offer a first landing on the reef starts, as its pop-up shows it.
TEST_P(LayoutBootTest, TheSpecialOfferReadsCleanlyWhileItRuns) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  client::SpecialOfferController::Instance(world).Check(SpecialOfferTriggers::EnterToLocation, "reef_isle");
  // The start of play's first-purchase splash, when it comes first, closed as a player would.
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        if (windows.IsActive<ui::FirstPurchaseRewardView>()) windows.Get<ui::FirstPurchaseRewardView>()->HandleBackButton();
        return windows.IsActive<ui::SpecialOfferPopUp>();
      },
      std::chrono::seconds(30)));
  RunFor(0.5f);
  Check("SpecialOfferPopUp", windows.Get<ui::SpecialOfferPopUp>()->GetGameObject());
  EXPECT_TRUE(report.empty()) << report;
  ExpectKnownFaultsStill();
  TakeErrors();
}

// The global map's screen at rest with the energy short of its maximum, and with a trip under way.
TEST_P(LayoutBootTest, TheGlobalMapReadsCleanlyAtRestAndUnderWay) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
  ASSERT_TRUE(engine.driver.RunUntilServed(
      [&] {
        return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene &&
               global_map::RaftMover::Instance(world) != nullptr;
      },
      std::chrono::seconds(60)))
      << SceneLoader::LoadingStatusText(world);
  ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  auto& energy = MemberOf<EnergyModuleCmd>(*game.cmd);
  energy.SpendEnergy(energy->GetCurrentEnergy() / 2);
  RunFor(0.5f);
  ui::GlobalMapUI* screen = ui::UiWindowsManager::Instance(world).Get<ui::GlobalMapUI>();
  ASSERT_NE(screen, nullptr);
  // The islands' markers and the pointers toward them follow the world under the screen's
  // widgets: where one falls (past the edge, under the energy bar) is the camera's doing, not the
  // layout's. A marker's own layout is checked apart, over its island.
  const auto followsTheWorld = [](const Fault& f) {
    const auto moving = [](const std::string& name) {
      return name.rfind("GlobalMapUI/Locations/", 0) == 0 || name.rfind("GlobalMapUI/Pointers/", 0) == 0;
    };
    return moving(f.First) || moving(f.Second);
  };
  global_map::TravelManager& travel = *global_map::TravelManager::Instance(world);
  const auto checkMarker = [&](const std::string& island, const std::string& name) {
    global_map::CameraMover::Of(world)->SetPositionToMove(travel.GetIslandByName(island).GetTransform().Position(), true);
    RunFor(0.3f);
    ui::LocationUi* marker = screen->GetUi(island);
    ASSERT_NE(marker, nullptr) << island;
    Check(name, marker->GetGameObject());
  };
  Check("GlobalMapUI", screen->GetGameObject(), followsTheWorld);
  checkMarker("home_location", "LocationUi_at_rest");

  std::string destination;
  for (const char* island : {"driftwood_isle", "lagoon_isle", "reef_isle", "cannibal_isle"}) {
    if (ui::LocationTravelHelper::CanTravel(world, island) && travel.StartNewTrip(island, TravelType::Walk)) {
      travel.GetIslandByName(island).SelectLocation();
      destination = island;
      break;
    }
  }
  ASSERT_FALSE(destination.empty()) << "no island the raft can sail to";
  RunFor(1.0f);
  Check("GlobalMapUI_under_way", screen->GetGameObject(), followsTheWorld);
  checkMarker(destination, "LocationUi_under_way");
  EXPECT_TRUE(report.empty()) << report;
  ExpectKnownFaultsStill();
  TakeErrors();
}

// The shop's pet pop-up from the pet's cell tapped as a player taps it, and the single-entry
// window, which no screen opens, shown for the bundled entry sold in several quantities.
TEST_P(ShownContentLayoutTest, TheShopsPetAndSingleEntryPopUpsReadCleanlyForTheirBundledEntries) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(200);
  ASSERT_TRUE(ui::OpenShopWithType(world, ui::Shop::ShopType::Pets));
  RunFor(0.3f);
  ui::DropShopElement* cell = nullptr;
  for (const auto& ref : windows.Get<ui::ShopUI>()->ContentObjects()) {
    if (ref->Resource != nullptr && ref->Resource->Id == "shop_lion_cub") cell = dynamic_cast<ui::DropShopElement*>(ref.Get());
  }
  ASSERT_NE(cell, nullptr) << "the pets' tab sells the lion cub";
  engine::test::Tap(world, engine.driver, cell->_elemBtn->GetComponent<engine::RectTransform>()->WorldRect().Center());
  RunFor(0.5f);  // slid in
  ASSERT_TRUE(windows.IsActive<ui::BuyPetPopUp>());
  CheckShown("BuyPetPopUp", windows.Get<ui::BuyPetPopUp>()->GetGameObject());

  HideAllWindows();
  const IDefinitions* defs = ui::hud::Definitions(world);
  ASSERT_NE(defs, nullptr);
  const auto* bundle = ui::FindDefinition<ShopResource>(*defs, "shop_wood_bundle");
  ASSERT_TRUE(bundle != nullptr && !bundle->MultiplierShopResources.Empty()) << "the wood is sold in several quantities";
  windows.GetOrCreate<ui::BuySingleShopResourceWindow>().Show(*bundle, false);
  RunFor(0.5f);
  ASSERT_TRUE(windows.IsActive<ui::BuySingleShopResourceWindow>());
  ui::BuySingleShopResourceWindow& single = *windows.Get<ui::BuySingleShopResourceWindow>();
  CheckShown("BuySingleShopResourceWindow", single.GetGameObject());

  // Its quantities' list, opened by a tap as a player opens it, over the window.
  engine::Dropdown* quantities = single._multiplyDropdown.Get();
  ASSERT_TRUE(quantities != nullptr && quantities->GetGameObject().ActiveInHierarchy()) << "several quantities, one list";
  ASSERT_GE(quantities->Options().size(), 2u);
  CheckWithTheListOpen("BuySingleShopResourceWindow_quantities_open", single.GetGameObject(), *quantities);
  ExpectAgreedAndClean(game);
}

// The settings with each of their lists open: the languages, a row for each of the sixteen, and
// the graphics' levels.
TEST_P(ShownContentLayoutTest, TheSettingsListsReadCleanlyOpen) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  HideAllWindows();
  ASSERT_TRUE(ui::OpenWindowByKey(world, "SettingsUI", "the layout check"));
  RunFor(0.5f);
  auto* settings = ui::UiWindowsManager::Instance(world).Get<ui::SettingsUI>();
  ASSERT_TRUE(settings != nullptr && settings->GetGameObject().ActiveInHierarchy());
  ASSERT_EQ(settings->_languageDropDown->Options().size(), 16u);
  CheckWithTheListOpen("SettingsUI_languages_open", settings->GetGameObject(), *settings->_languageDropDown);
  ASSERT_FALSE(HasFatalFailure());
  RunFor(0.3f);
  CheckWithTheListOpen("SettingsUI_graphics_open", settings->GetGameObject(), *settings->_graphicsDropDown);
  ASSERT_FALSE(HasFatalFailure());
  ExpectAgreedAndClean(game);
}

// The coin confirmation without a picture, as the gender window's paid change asks for it.
TEST_P(ShownContentLayoutTest, TheGenderChangesCoinConfirmationReadsCleanly) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(200);
  ASSERT_TRUE(MemberOf<CustomizationModuleCmd>(*game.cmd).ChangeGender(1)) << "the first, free choice";
  HideAllWindows();
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kChangeGenderView, "the layout check"));
  RunFor(0.5f);
  ui::ChangeGenderView* gender = windows.Get<ui::ChangeGenderView>();
  ASSERT_NE(gender, nullptr);
  const auto tap = [&](const engine::Component& on) {
    engine::test::Tap(world, engine.driver, on.GetComponent<engine::RectTransform>()->WorldRect().Center());
    RunFor(0.3f);
  };
  tap(*gender->_renderSetterFemale);
  ASSERT_TRUE(gender->_notFreeChange->GetGameObject().ActiveInHierarchy()) << "another gender is for coins";
  tap(*gender->_notFreeChange);
  RunFor(0.3f);  // slid in
  auto* confirm = windows.Get<ui::ConfirmBuyForInternalUiWithoutIcon>();
  ASSERT_TRUE(confirm != nullptr && windows.IsActive<ui::ConfirmBuyForInternalUiWithoutIcon>());
  CheckShown("ConfirmBuyForInternalUiWithoutIcon", confirm->GetGameObject());
  ExpectAgreedAndClean(game);
}

// The loot-box window over the bundled box in the pockets, before it is opened.
TEST_P(ShownContentLayoutTest, TheLootBoxWindowReadsCleanlyForABundledBoxInThePockets) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "driftwood_box", 1, 0, 1.0f);
  const int32_t stack = MemberOf<PlayerInventoryModuleCmd>(*game.cmd).Get().GetIndexOf("driftwood_box");
  ASSERT_GE(stack, 0);
  HideAllWindows();
  ui::LootboxOpenWindow::OpenFromInventory(world, 0, stack);
  RunFor(0.5f);  // slid in
  ui::LootboxOpenWindow* box = windows.Get<ui::LootboxOpenWindow>();
  ASSERT_TRUE(box != nullptr && windows.IsActive<ui::LootboxOpenWindow>());
  ASSERT_EQ(box->State(), ui::LootboxOpenWindow::LootboxStates::Start);
  CheckShown("LootboxOpenWindow", box->GetGameObject());
  ExpectAgreedAndClean(game);
}

// The premium rewards pop-up, as the premium controller shows it at home once a week of premium
// bought for coins pays its welcome reward.
TEST_P(ShownContentLayoutTest, ThePremiumRewardsPopUpReadsCleanlyAfterAWeekBoughtForCoins) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  MemberOf<MoneyModuleCmd>(*game.cmd).AddMoney(200);
  ASSERT_TRUE(MemberOf<PremiumModuleCmd>(*game.cmd).PurchaseInternal("premium_week_coins"));
  ASSERT_TRUE(RunUntil([&] { return windows.IsActive<ui::PremiumRewardsPopUp>(); }, 300)) << "the welcome reward is shown";
  RunFor(0.5f);  // slid in
  ui::PremiumRewardsPopUp* rewards = windows.Get<ui::PremiumRewardsPopUp>();
  CheckShown("PremiumRewardsPopUp", rewards->GetGameObject());
  ExpectAgreedAndClean(game);
}

// The daily marathon's chests along its bar, each where its threshold falls on the day's maximum
// (the last one kept inside the bar by half its notch), at the start of a day and again with
// points earned: the first chest reached with the take button under it, and then the next one
// reached while the first waits to be taken.
TEST_P(ShownContentLayoutTest, TheDailyMarathonsChestsStandAlongTheBarAtTheirThresholds) {
  testsupport::ShippedGame game{engine};
  ASSERT_TRUE(game.BootToHome());
  InLanguage();
  auto& windows = ui::UiWindowsManager::Instance(world);
  HideAllWindows();
  ASSERT_TRUE(ui::OpenWindowByKey(world, ui::window_keys::kDailyQuestUI, "the layout check"));
  RunFor(0.5f);
  ui::DailyQuestUI* daily = windows.Get<ui::DailyQuestUI>();
  ASSERT_TRUE(daily != nullptr && daily->GetGameObject().ActiveInHierarchy());
  ui::DailyMarathonProgressBar& bar = *daily->_rewardPanel->GetComponentInChildren<ui::DailyMarathonProgressBar>();
  const engine::Rect track = bar.GetComponent<engine::RectTransform>()->WorldRect();

  // The bundled thresholds on a day's maximum of 6 points: the three dailies' 1 + 2 + 3.
  struct Threshold {
    std::string Points;
    float AlongTheBar;  // of the bar's width
  };
  const std::vector<Threshold> thresholds = {{"1", 1.0f / 6}, {"3", 0.5f}, {"4", 4.0f / 6}, {"6", 1.0f}};
  const auto expectAlongTheBar = [&](const std::string& when) {
    std::vector<ui::DailyMarathonProgressBarThreshold*> shown;
    for (const auto& chest : bar.Elements()) {
      if (chest && chest->GetGameObject().ActiveSelf()) shown.push_back(chest.Get());
    }
    ASSERT_EQ(shown.size(), thresholds.size()) << when;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const engine::Rect notch = shown[i]->_sliderThresholdImage->GetComponent<engine::RectTransform>()->WorldRect();
      const float last = i + 1 == shown.size() ? notch.width / 2 : 0.0f;
      EXPECT_NEAR(notch.Center().x, track.XMin() + thresholds[i].AlongTheBar * track.width - last, 1.0f)
          << when << ": the chest of " << thresholds[i].Points;
      EXPECT_GT(engine::test::PixelsDrawnBy(world, shown[i]->_image->GetGameObject()), 1000)
          << when << ": the chest of " << thresholds[i].Points << " is drawn whole, over no other";
    }
  };
  expectAlongTheBar("a new day");
  Check("DailyQuestUI", daily->GetGameObject());

  // A daily done and claimed from its row, as the player taps it.
  const auto claim = [&](const std::string& quest, const char* item) {
    MemberOf<StatisticModuleCmd>(*game.cmd).StoreStatitic(ActionType::Get, Nullable<std::string>(item), 1);
    RunFor(0.3f);
    ui::DailyQuestElement* row = nullptr;
    for (const auto& element : daily->Elements()) {
      if (element && element->QuestId() == quest) row = element.Get();
    }
    ASSERT_NE(row, nullptr) << quest;
    ASSERT_TRUE(row->_completeBtn->GetGameObject().ActiveInHierarchy()) << quest;
    engine::test::Tap(world, engine.driver, row->_completeBtn->GetComponent<engine::RectTransform>()->WorldRect().Center());
    ASSERT_TRUE(RunUntil([&] { return MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(QuestParameterType::IsRewardTaken, quest); },
                         300))
        << quest;
    RunFor(0.5f);
  };
  claim("daily_stone", "stone");
  ASSERT_TRUE(bar._takeRewardBtn->GetGameObject().ActiveInHierarchy()) << "the first chest is reached";
  expectAlongTheBar("one point");
  Check("DailyQuestUI_one_point", daily->GetGameObject());
  claim("daily_wood", "wood");
  expectAlongTheBar("three points");
  Check("DailyQuestUI_three_points", daily->GetGameObject());
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "layout_pictures" / (Prefix() + "DailyQuestUI_marathon.png"));

  // The take button under the first chest takes its reward, then moves to the next.
  engine::test::Tap(world, engine.driver, bar._takeRewardBtn->GetComponent<engine::RectTransform>()->WorldRect().Center());
  RunFor(0.3f);
  EXPECT_EQ(MemberOf<DailyQuestsModuleCmd>(*game.cmd)->GetLastTakenRewardPoints(), 1u);
  ASSERT_TRUE(bar._takeRewardBtn->GetGameObject().ActiveInHierarchy()) << "the chest of 3 waits";
  EXPECT_NEAR(bar._takeRewardBtn->GetComponent<engine::RectTransform>()->WorldRect().Center().x,
              track.XMin() + thresholds[1].AlongTheBar * track.width, 1.0f)
      << "the take button stands under the chest of 3";
  Check("DailyQuestUI_one_taken", daily->GetGameObject());
  ExpectAgreedAndClean(game);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LayoutBootTest, ::testing::ValuesIn(ui::GameLocalization::AllLanguageTypes()),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(ui::GameLocalization::LanguageName(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShownContentLayoutTest, ::testing::ValuesIn(ui::GameLocalization::AllLanguageTypes()),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(ui::GameLocalization::LanguageName(info.param));
                         });


// The text-fit part in every language, over the screens every player meets, on a phone set to
// that language: the start screen (its terms panel, which a phone with the games platform holds
// the sign-in behind until a tap), the HUD, the settings, the shop and the inventory. A label
// that does not fit shrinks or wraps as its fitter says; what still runs out of its box or off
// the screen is a fault.
class TextFitBootTest : public ::testing::TestWithParam<Language> {
 protected:
  TextFitBootTest() {
    platform->ScriptAll(sdk::FakeAnswer::Success(sdk::Latency::Frames(2)));
    game.gamesPlatform = [platform = platform] { return platform; };
    game.whileBooting = [this] { LookAtTheStartScreen(); };
  }
  void TearDown() override {
    world.DestroyAllObjects();
    // The cloud watchers' last pushes, answered by the fake while it and its scheduler live.
    engine.driver.StepFrames(30);
  }

  // The phone's language that the game starts in as the one under test; none for a language that
  // no phone's language starts the game in (Hindi, say: such a phone starts in English).
  static std::optional<engine::SystemLanguage> PhoneLanguage(Language language) {
    for (int i = 0; i <= static_cast<int>(engine::SystemLanguage::Vietnamese); ++i) {
      const auto phone = static_cast<engine::SystemLanguage>(i);
      if (ui::GameLocalization::GetDefaultLanguage(phone) == language) return phone;
    }
    return std::nullopt;
  }

  // The terms panel checked once it stands, then accepted as the player would.
  void LookAtTheStartScreen() {
    auto* screen = world.FindObjectOfType<ui::StartSceneUI>();
    if (screen == nullptr || screen->CurrentStage() != ui::StartSceneUI::Stage::TermsPending) return;
    ui::TermsOfServiceAcceptWindow* terms = screen->termsOfServiceAcceptWindow.Get();
    if (terms == nullptr || !terms->GetGameObject().ActiveInHierarchy()) return;
    if (checked.count("StartScene") == 0) Check("StartScene", screen->GetGameObject());
    terms->_acceptButton->Press();
  }

  void Check(const std::string& screen, const engine::GameObject& root) {
    checked.insert(screen);
    const std::string name = std::string(ui::GameLocalization::LanguageName(GetParam())) + "_" + screen;
    for (const Fault& f : testsupport::CheckScreen(world, root, name)) {
      if (f.Kind != FaultKind::TextCut && f.Kind != FaultKind::TextOffScreen) continue;
      // A fault of the layout itself, in every language, is on KnownLayoutFaults() (held there by the
      // English check).
      if (testsupport::FindKnownLayoutFault(screen, f, ui::GameLocalization::LanguageName(GetParam())) != testsupport::kUnknownLayoutFault) continue;
      report += testsupport::DescribeFaults(name, {f});
    }
  }

  engine::test::EngineHarness engine{[language = GetParam()](engine::ApplicationSettings& s) {
    s.Info.Platform = engine::RuntimePlatform::Android;
    s.Info.Identifier = "com.cairn.survival";
    s.Device.Model = "Pixel 7";
    s.Device.Language = PhoneLanguage(language).value_or(engine::SystemLanguage::English);
  }};
  engine::World& world = engine.world;
  engine::MainLoopAnswers answers{engine.mainLoop};
  std::shared_ptr<sdk::FakeGamesCloud> cloud =
      std::make_shared<sdk::FakeGamesCloud>(engine::PlatformClockOf(world.App().WallClock()));
  std::shared_ptr<sdk::FakeGamesPlatform> platform =
      std::make_shared<sdk::FakeGamesPlatform>(cloud, answers, test::FailTheTest());
  testsupport::ShippedGame game{engine};
  std::set<std::string> checked;
  std::string report;
};

TEST_P(TextFitBootTest, TheScreensEveryPlayerMeetsFitTheirTexts) {
  if (!PhoneLanguage(GetParam()).has_value()) {
    // The player chose it in the settings on an earlier start, after that start's defaults.
    ui::SettingsController::SetDeafultOptions(world);
    ui::SettingsController::SetSettingsByType(world, ui::SettingsController::SettingsType::LanguageNumber,
                                              static_cast<float>(GetParam()), true);
  }
  ASSERT_TRUE(game.BootToHome());
  EXPECT_EQ(checked.count("StartScene"), 1u) << "the terms panel held the sign-in";
  EXPECT_EQ(ui::GameLocalization::Of(world).CurrentLanguage(), GetParam()) << "the phone's language";
  engine.driver.RunFor(0.5f);
  auto& windows = ui::UiWindowsManager::Instance(world);
  ui::HUDView* hud = windows.Get<ui::HUDView>();
  ASSERT_NE(hud, nullptr);
  Check("hud", hud->GetGameObject());
  for (const char* name : {"SettingsUI", "ShopUI", "PlayerInventoryUI"}) {
    windows.HideAll();
    engine.driver.RunFor(0.3f);
    ASSERT_TRUE(ui::OpenWindowByKey(world, name, "the text-fit check")) << name;
    engine.driver.RunFor(0.5f);
    ui::IUiWindow* window = ui::WindowByKey(world, name, "the text-fit check");
    ASSERT_NE(window, nullptr) << name;
    Check(name, window->WindowObject());
  }
  windows.HideAll();
  engine.driver.RunFor(0.3f);
  EXPECT_TRUE(report.empty()) << report;
  EXPECT_EQ(engine.TakeErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFitBootTest, ::testing::ValuesIn(ui::GameLocalization::AllLanguageTypes()),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(ui::GameLocalization::LanguageName(info.param));
                         });

}  // namespace
}  // namespace cairn
