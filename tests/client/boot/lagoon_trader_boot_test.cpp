// The lagoon's quest trader as the shipped game brings a player to it: the game's content as
// cairn installs it, the real start-up chain to home, the walk there through the travel
// commands and the scene loader's road onto the island. The trader stands on the trader spot
// nearest the player and calls; the player, through the real interaction controller, takes its
// quest, kills the eel, and is led back by the way line to hand it in. Both cores agree after
// every command; build/<preset>/scene_pictures/lagoon_trader_walk.png shows the lagoon from above
// with the player's way from the trader to the eel and back. The HUD's minimap keeps the player at
// its centre with the trader and the eel placed and turned (ui_pictures/lagoon_minimap.png). The
// lagoon's fisher stands on its spot and each talk queues its remark; its advertiser dozes without
// an advert, and its use says so. At home, where a new game has nothing to buy back, the revival
// trader stays hidden, and the beach trader's use refreshes its trader and opens its window; a
// death on an island gives the ferryman's pop-up what to buy back.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/ui/phrases/phrase_elements.h"
#include "client/ui/phrases/phrases_shower.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/character_interaction_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/components/way_notifier.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/window_keys.h"
#include "client/world/minimap/mini_map.h"
#include "client/world/mobs/island_mob.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/objects/advertiser.h"
#include "client/world/objects/bubble_npc.h"
#include "client/world/objects/trader_npcs.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/resources_trader_window.h"
#include "client/ui/items/revival_trader_window.h"
#include "client/ui/items/trader_goods_views.h"
#include "client/ui/items/ui_game_item_touch_handler.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scene_picture.h"
#include "engine/ui/ui_picture.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commands/members/revival_trader_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/survival/damage_calculator.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/source_paths.h"

namespace cairn {
namespace {

using engine::Vector3;
using TraderState = QuestTraderModule::CheckQuestTraderResult;

constexpr const char* kIsland = "lagoon_isle";
constexpr const char* kQuest = "trader_lagoon_pearl";

class LagoonTraderBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToHome());
    ASSERT_TRUE(game.WalkTo(kIsland));
    // The map announces new islands by a pop-up that a later part of the game builds.
    EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
    StepFrames(2);
    interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
  }

  TraderState State() { return MemberOf<QuestTraderModuleCmd>(*game.cmd)->GetQuestTraderState(); }
  QuestTraderNpc* Trader() {
    const std::vector<QuestTraderNpc*> traders = world.FindObjectsOfType<QuestTraderNpc>();
    return traders.size() == 1 ? traders.front() : nullptr;
  }
  // One use of the trader through the player's interaction controller, from beside it.
  bool UseTrader(QuestTraderNpc& trader) {
    game.Player()->GetTransform().SetPosition(trader.GetTransform().Position() + Vector3(1.0f, 0.0f, 0.0f));
    StepFrames(2);
    AimingTarget* target = trader.GetComponent<AimingTarget>();
    if (target == nullptr || !target->Enabled()) return false;
    GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
    if (!RunUntil([&] { return interaction->IsUse(); }, 30)) return false;
    return RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600);
  }

  testsupport::ShippedGame game{engine};
  CharacterInteractionController* interaction = nullptr;
};

TEST_F(LagoonTraderBootTest, TheTraderCallsGivesItsQuestAndLeadsThePlayerBackToHandItIn) {
  ASSERT_NE(interaction, nullptr);
  QuestTraderNpc* trader = Trader();
  ASSERT_NE(trader, nullptr) << "the lagoon's trader stands on the island";
  // On the spot nearest the player as it came ashore.
  const Vector3 at = trader->GetTransform().Position();
  float nearest = -1.0f;
  const Vector3 player = game.Player()->GetTransform().Position();
  for (const LocationMapPointDef* spot : MemberOf<QuestTraderModuleCmd>(*game.cmd)->GetAvailableTraderSpawnPoints()) {
    const Vector3 p{spot->SpawnPosition.X, spot->SpawnPosition.Y, spot->SpawnPosition.Z};
    const float d = Vector3::Distance(p, player);
    if (nearest < 0.0f || d < nearest) nearest = d;
  }
  EXPECT_NEAR(Vector3::Distance(at, player), nearest, 0.01f);

  // A quest to take: it calls, the player can aim at it, no way line.
  ASSERT_EQ(State(), TraderState::CanTakeQuest);
  EXPECT_TRUE(trader->GetComponent<engine::Animator>()->GetBool(kQuestTraderCallParam));
  EXPECT_TRUE(trader->GetComponent<AimingTarget>()->Enabled());
  ASSERT_NE(trader->WayNotifier(), nullptr);
  EXPECT_FALSE(trader->WayNotifier()->IsDrawing());

  // The HUD's minimap over the island's picture: the player in the middle, the trader and the
  // eel at their offsets times the picture's scale, turned by the camera's yaw less theirs.
  StepFrames(5);
  MiniMapMain* minimap = MiniMapMain::Instance(world);
  ASSERT_NE(minimap, nullptr) << "the HUD carries the minimap";
  ASSERT_NE(minimap->GetOriginUnit(), nullptr);
  EXPECT_EQ(&minimap->GetOriginUnit()->GetGameObject(), game.Player());
  ASSERT_NE(minimap->GetOriginUnit()->Marker(), nullptr);
  const engine::Rect window = minimap->Rect().WorldRect();
  const engine::Rect centre = minimap->GetOriginUnit()->Marker()->WorldRect();
  EXPECT_NEAR(centre.x + centre.width * 0.5f, window.x + window.width * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y + centre.height * 0.5f, window.y + window.height * 0.5f, 1e-2f);
  const engine::Vector2 middle = minimap->GetOriginUnit()->Marker()->GetAnchoredPosition();
  EXPECT_FLOAT_EQ(minimap->CurrentScale(), 10.0f) << "the location picture's scale";
  // The island has no main camera yet: seen from the north.
  const engine::Camera* camera = engine::Camera::Main(world);
  const float yaw = camera != nullptr ? camera->GetTransform().EulerAngles().y : 0.0f;
  IslandMob* eelMob = nullptr;
  for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
    if (mob->GetConfigId() == "eel") eelMob = mob;
  }
  ASSERT_NE(eelMob, nullptr);
  const Vector3 me = game.Player()->GetTransform().Position();
  for (engine::GameObject* marked : {&trader->GetGameObject(), &eelMob->GetGameObject()}) {
    MiniMapReceiver* receiver = marked->GetComponent<MiniMapReceiver>();
    ASSERT_NE(receiver, nullptr) << marked->Name();
    ASSERT_NE(receiver->Marker(), nullptr) << marked->Name();
    const Vector3 at = marked->GetTransform().Position();
    const engine::Vector2 placed = receiver->Marker()->GetAnchoredPosition();
    EXPECT_NEAR(placed.x - middle.x, (at.x - me.x) * 10.0f, 1e-2f) << marked->Name();
    EXPECT_NEAR(placed.y - middle.y, (at.z - me.z) * 10.0f, 1e-2f) << marked->Name();
    // The node keeps its angle in 0..360.
    EXPECT_NEAR(MiniMapRotation(receiver->Marker()->GetTransform().LocalEulerAngles().z, 0.0f),
                MiniMapRotation(yaw, marked->GetTransform().EulerAngles().y), 1e-2f)
        << marked->Name();
  }
  engine::RectTransform& map = minimap->Rect();
  engine::ui::PictureOptions region;
  region.Region = map.WorldRect();
  engine::ui::SaveUiPicture(world, testsupport::BuildDir() / "ui_pictures" / "lagoon_minimap.png", region);

  // The take: the quest is the player's, the trader's place is kept, it says the quest's remark.
  ASSERT_TRUE(UseTrader(*trader));
  ASSERT_EQ(State(), TraderState::QuestTaken);
  EXPECT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->IsQuestActive(kQuest));
  const auto& kept = MemberOf<QuestTraderModuleCmd>(*game.cmd)->GetTraderPosition();
  ASSERT_TRUE(kept.has_value());
  EXPECT_NEAR(kept->X, trader->GetTransform().Position().x, 1e-4f);
  EXPECT_EQ(trader->Remarks()->Pools(), (std::vector<std::string>{std::string(kQuest) + "_trader_phrase_pool"}));
  EXPECT_FALSE(trader->GetComponent<engine::Animator>()->GetBool(kQuestTraderCallParam));
  EXPECT_TRUE(trader->GetComponent<AimingTarget>()->Enabled());
  EXPECT_FALSE(trader->WayNotifier()->IsDrawing());

  // The eel killed: the quest is done, the way line leads back to the trader.
  IslandMob* eel = nullptr;
  for (IslandMob* mob : world.FindObjectsOfType<IslandMob>()) {
    if (mob->GetConfigId() == "eel") eel = mob;
  }
  ASSERT_NE(eel, nullptr);
  const Vector3 eelAt = eel->Position();
  BotController* body = eel->GetComponent<BotController>();
  ASSERT_NE(body, nullptr);
  cairn::Damage blow;
  blow.PhysicalDamage = body->MaxHealth() * 10.0f;
  body->Damage(blow, &game.Player()->GetTransform());
  StepFrames(2);
  ASSERT_EQ(State(), TraderState::CanPassQuest);
  EXPECT_TRUE(trader->WayNotifier()->IsDrawing());
  EXPECT_TRUE(trader->GetComponent<AimingTarget>()->Enabled());

  // From the trader to the eel and back, as the way line leads.
  const std::vector<Vector3> walk{at, eelAt, trader->GetTransform().Position()};
  engine::ui::ScenePicture::TopDown(world, engine::Rect{-15, -15, 30, 30}, 16.0f)
      .Everything()
      .Path(walk, engine::Color{1.0f, 0.8f, 0.2f, 1.0f})
      .SavePng(testsupport::BuildDir() / "scene_pictures" / "lagoon_trader_walk.png");

  // The hand-in: the talk counted, its reward waits in the quest window.
  const std::string talk = MemberOf<QuestTraderModuleCmd>(*game.cmd)->GetTalkToQuestTraderQuestId();
  ASSERT_FALSE(MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(QuestParameterType::IsCompleted, talk));
  ASSERT_TRUE(UseTrader(*trader));
  EXPECT_TRUE(MemberOf<QuestModuleCmd>(*game.cmd)->GetQuestState(QuestParameterType::IsCompleted, talk));
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_GT(game.commands, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

TEST_F(LagoonTraderBootTest, TheFisherStandsOnItsSpotAndATalkQueuesItsRemark) {
  ASSERT_NE(interaction, nullptr);
  const std::vector<BubbleNpc*> fishers = world.FindObjectsOfType<BubbleNpc>();
  ASSERT_EQ(fishers.size(), 1u) << "the lagoon's talking fisher is placed by the island";
  BubbleNpc& fisher = *fishers.front();
  EXPECT_EQ(fisher.GetUsableID(), "lagoon_fisher");
  EXPECT_NEAR(Vector3::Distance(fisher.Position(), Vector3(-5.0f, 0.0f, -3.0f)), 0.0f, 0.5f);
  game.Player()->GetTransform().SetPosition(fisher.Position() + Vector3(1.0f, 0.0f, 0.0f));
  StepFrames(2);
  GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(fisher.GetComponent<AimingTarget>()));
  ASSERT_TRUE(RunUntil([&] { return interaction->IsUse(); }, 30));
  ASSERT_TRUE(RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600));
  EXPECT_EQ(fisher.Remarks()->Pools(), (std::vector<std::string>{"lagoon_fisher_phrase_pool"}));
  // Said in a speech bubble over the fisher.
  const ui::PhrasesShower* bubbles = fisher.Remarks()->GetComponent<ui::PhrasesShower>();
  ASSERT_NE(bubbles, nullptr);
  StepFrames(2);
  EXPECT_TRUE(bubbles->Elements().front().Get()->IsBusy());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

// The advertiser drinks beside the lagoon; the shipped game has no advert loaded yet, so at its
// first look the pair is asleep, and the player's use says so in a one-button dialog.
TEST_F(LagoonTraderBootTest, TheAdvertiserDozesWithoutAnAdvertAndItsUseSaysSo) {
  ASSERT_NE(interaction, nullptr);
  const std::vector<AdvertiserPetAndDrinkerManager*> pairs = world.FindObjectsOfType<AdvertiserPetAndDrinkerManager>();
  ASSERT_EQ(pairs.size(), 1u) << "the lagoon's scene holds the advertiser";
  AdvertiserPetAndDrinkerManager& pair = *pairs.front();
  EXPECT_FALSE(CanWatchAdvertiser(world));
  EXPECT_EQ(pair.CurrentState(), AdvertiserPetAndDrinkerManager::State::Sleep);
  EXPECT_EQ(pair._man->GetComponent<engine::Animator>()->GetInteger("State"), 1);
  AimingTarget* target = pair._man->GetComponent<AimingTarget>();
  ASSERT_NE(target, nullptr);
  game.Player()->GetTransform().SetPosition(target->GetTransform().Position() + Vector3(1.0f, 0.0f, 0.0f));
  StepFrames(2);
  GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
  ASSERT_TRUE(RunUntil([&] { return ui::YesNoDialog::IsActive(world); }, 60));
  EXPECT_EQ(ui::YesNoDialog::Instance(world)->GetParts().TitleText->GetText(), "Fast asleep");
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {"NewLocationPopUp"}), std::vector<std::string>{});
}

class HomeTradersBootTest : public engine::test::EngineTest {
 protected:
  testsupport::ShippedGame game{engine};
};

TEST_F(HomeTradersBootTest, TheRevivalTraderHidesWithNothingToBuyBackAndTheBeachTradersWindowTrades) {
  ASSERT_TRUE(game.BootToHome());
  StepFrames(2);
  const std::vector<RevivalTraderInteraction*> revival = world.FindObjectsOfType<RevivalTraderInteraction>(true);
  ASSERT_EQ(revival.size(), 1u) << "the home has its revival trader";
  EXPECT_FALSE(revival.front()->GetGameObject().ActiveSelf());
  const std::vector<ResourcesTraderNpc*> beach = world.FindObjectsOfType<ResourcesTraderNpc>();
  ASSERT_EQ(beach.size(), 1u);
  EXPECT_EQ(beach.front()->GetUsableID(), kBeachTraderType);
  AimingTarget* target = beach.front()->GetComponent<AimingTarget>();
  ASSERT_NE(target, nullptr);
  game.Player()->GetTransform().SetPosition(beach.front()->GetTransform().Position() + Vector3(1.0f, 0.0f, 0.0f));
  StepFrames(2);
  CharacterInteractionController* interaction = game.Player()->GetComponentInChildren<CharacterInteractionController>();
  ASSERT_NE(interaction, nullptr);
  TakeErrors();
  GameCore::Instance(world)->GameEvents().PushEvent(StartUsingUsableObject(target));
  ASSERT_TRUE(RunUntil([&] { return interaction->IsUse(); }, 30));
  ASSERT_TRUE(RunUntil([&] { return !interaction->IsUse() && !interaction->IsUsing(); }, 600));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  ui::UiWindowsManager& windows = ui::UiWindowsManager::Instance(world);
  ASSERT_TRUE(windows.IsActive<ResourcesTraderUI>()) << "the game's own installers registered the trader's window";
  auto* window = dynamic_cast<ui::ResourcesTraderWindow*>(windows.Get<ResourcesTraderUI>());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->_traderSide->TraderType()->Id, kBeachTraderType);

  // A scripted trade through the window: the tutorial passed, a resource the trader refuses, wood
  // it takes, the first goods bought, reputation earned.
  const auto centre = [](engine::Component& c) {
    const engine::Rect r = c.GetComponent<engine::RectTransform>()->WorldRect();
    return engine::Vector2(r.x + r.width / 2, r.y + r.height / 2);
  };
  auto& traders = MemberOf<ResourcesTraderModuleCmd>(*game.cmd);
  for (int i = 0; i < 3; ++i) {
    engine::test::Tap(world, engine.driver, centre(*window->_tutorial));
    StepFrames(2);
  }
  ASSERT_TRUE(traders->IsTutorialComplete());
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "rope", 2, 0, 1.0f);
  MemberOf<StoragesModuleCmd>(*game.cmd).Add(0, "wood", 20, 0, 1.0f);
  StepFrames(2);
  engine.driver.RunFor(0.5f);  // a new cell counts its making as a press
  const auto pocket = [&](const char* item) -> ui::InventoryElement* {
    const List<GameItemsStack>& slots = MemberOf<StoragesModuleCmd>(*game.cmd)->GetAllElements(0);
    auto cells = window->CharacterInventory()->BagViews().at(0)->inventoryElementsController->PooledCells();
    for (std::size_t i = 0; i < 10 && i < cells.size(); ++i) {
      const auto id = slots[i].ItemId();
      if (id && *id == item) return dynamic_cast<ui::InventoryElement*>(cells[i]);
    }
    return nullptr;
  };
  ui::ResourcesTraderSideUI& side = *window->_traderSide;
  ui::ResourcesTraderInventoryElement& pay = *side._tradeStorage->_inventoryElements[0];
  const GameItemsStack& paid = traders->GetTraderTypeState(kBeachTraderType).Inventory.Stacks[0];
  ASSERT_NE(pocket("rope"), nullptr);
  engine::test::Drag(world, engine.driver, centre(*pocket("rope")), centre(pay), 10);
  StepFrames(2);
  EXPECT_TRUE(paid.IsEmpty()) << "the trader takes no rope";
  EXPECT_EQ(side._traderMessage->CurrentTrigger(), ui::ResourcesTraderPurchaseTrigger::InvalidCurrency);
  ASSERT_NE(pocket("wood"), nullptr);
  engine::test::Drag(world, engine.driver, centre(*pocket("wood")), centre(pay), 10);
  StepFrames(2);
  ASSERT_FALSE(traders->GetTraderTypeState(kBeachTraderType).Inventory.Stacks[0].IsEmpty()) << "wood is taken";
  ASSERT_TRUE(side._purchaseButtons->_purchaseBtn->GetGameObject().ActiveSelf());
  engine::test::Tap(world, engine.driver, centre(*side._purchaseButtons->_purchaseBtn));
  StepFrames(2);
  EXPECT_TRUE(traders->GetTraderTypeState(kBeachTraderType).Inventory.Stacks[0].IsEmpty()) << "the pile paid";
  EXPECT_EQ(traders->GetCurrentReputationPoints(kBeachTraderType), 5u);
  EXPECT_EQ(side._traderMessage->CurrentTrigger(), ui::ResourcesTraderPurchaseTrigger::ItemPurchased);
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_EQ(game.disagreements, 0);
}

TEST_F(HomeTradersBootTest, TheFerrymansPopUpBuysBackWhatADeathOnAnIslandLostForFree) {
  ASSERT_TRUE(game.BootToHome());
  Commands& cmd = *game.cmd;
  MemberOf<StoragesModuleCmd>(cmd).Add(0, "wood", 3, 0, 1.0f);
  MemberOf<LocationsGeneratorModuleCmd>(cmd).SetCurrentLocation(std::string("reef_isle"));
  MemberOf<DeathModuleCmd>(cmd).RegisterDeath("crab_key", SharedVector3{4, 0, 1});
  MemberOf<LocationsGeneratorModuleCmd>(cmd).SetCurrentLocation(std::string("home_location"));
  ASSERT_FALSE(MemberOf<RevivalTraderModuleCmd>(cmd)->GetItems().empty());
  TakeErrors();
  // As the ferryman's talk asks for it when its dialogue ends.
  ASSERT_NE(ui::ShowWindowByKey(world, ui::window_keys::kRevivalTraderUI, "the revival trader"), nullptr);
  StepFrames(2);
  engine.driver.RunFor(0.6f);
  auto* popUp = dynamic_cast<ui::RevivalTraderWindow*>(ui::UiWindowsManager::Instance(world).Get<RevivalTraderUI>());
  ASSERT_NE(popUp, nullptr) << "the game's own installers registered the pop-up";
  ASSERT_TRUE(popUp->_freeButton->GetGameObject().ActiveSelf());
  const engine::Rect free = popUp->_freeButton->GetComponent<engine::RectTransform>()->WorldRect();
  engine::test::Tap(world, engine.driver, {free.x + free.width / 2, free.y + free.height / 2});
  StepFrames(2);
  engine.driver.RunFor(0.6f);
  EXPECT_TRUE(MemberOf<RevivalTraderModuleCmd>(cmd)->GetItems().empty()) << "bought back for free";
  EXPECT_FALSE(ui::UiWindowsManager::Instance(world).IsActive<RevivalTraderUI>());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
  EXPECT_EQ(game.disagreements, 0);
}

}  // namespace
}  // namespace cairn
