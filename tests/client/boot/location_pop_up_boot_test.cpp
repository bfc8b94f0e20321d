// The location pop-up on the global map of the game as it ships: the game's content and start-up
// chain to home, the scene loader's road onto the map, then the pop-up of an island the raft can
// reach, asked for by its key as the map asks. Its walk button closes it and starts the trip; with
// the energy spent, its run button opens the energy offer priced for the whole trip. A taken
// trader quest warns once before the trip, also when the player stays; by motorcycle, the
// player without one is told to get one and an empty tank brings the fuel offer. Both cores
// agree after every command.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/energy_dialog_events.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/resources/scene_names.h"
#include "client/ui/global_map/global_map_ui.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/hud/game_pop_ups.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/global_map/global_map_content.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "core/events/lifetime.h"
#include "core/executors/double_logic_command_executor.h"
#include "core/logic/shared_logic_core.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/progression/hashed_ids.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/survival/energy_module.h"
#include "tests/support/client/shipped_game.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/engine/ui_gestures.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn {
namespace {

using global_map::RaftMover;
using Travel = GlobalMapTravelModule::CanTravelCheckResult;

// Keeps each failed transport trip as one string, "from>to", in the order heard. BindEventHandler
// takes the address of this object, so a test keeps it as a local that stays in place while events
// can still reach it.
struct TransportFailsHeard {
  void On(const global_map_ui_helper_events::FailTravelWithTransportEvent& e) { Trips.push_back(e.FromLocationId + ">" + e.ToLocationId); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<std::string> Trips;
  Lifetime lifetime;
};

// Keeps every energy need announced, not just the last, so comparing the whole vector checks the
// amount and also that the offer was raised exactly once.
struct EnergyOffersHeard {
  void On(const ShowNotEnoughEnergyDialogueEvent& e) { Needs.push_back(e.EnergyNeed); }
  const Lifetime& GetLifetime() const { return lifetime; }
  std::vector<uint32_t> Needs;
  Lifetime lifetime;
};

// Every test starts on the loaded global map with no trip begun. Queries and commands go through
// the members of game.cmd: in these tests the arrow reads a module's state, as in
// energy->GetCurrentEnergy(), and the dot issues a command, as in energy.SpendEnergy(...).
class LocationPopUpBootTest : public engine::test::EngineTest {
 protected:
  void SetUp() override {
    // The clock gets its value and is handed to the game before the boot, so the start-up already
    // runs on this time.
    logicClock->Now = 1'750'000'000'000;
    game.timer = logicClock;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
    // half-started game.
    ASSERT_TRUE(game.BootToHome());
    SceneLoader::LoadScene(world, std::string(SceneNames::GlobalMapScene), false);
    // The scene's name alone is not enough: the map tool must exist and have finished loading, and
    // the raft mover must be there, because the tests dereference RaftMover::Instance without a
    // check. On a timeout the loader's status text shows how far it got.
    ASSERT_TRUE(engine.driver.RunUntilServed(
        [&] {
          const global_map::GlobalMapTool* tool = global_map::GlobalMapTool::Get(world);
          return SceneNames::Of(world).CurrentSceneName() == SceneNames::GlobalMapScene && tool != nullptr &&
                 tool->IsLoaded() && RaftMover::Instance(world) != nullptr;
        },
        std::chrono::seconds(60)))
        << SceneLoader::LoadingStatusText(world);
    StepFrames(2);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
    // The tests tap at screen positions, so an announcement left over the map could take a tap
    // meant for a pop-up's button.
    ASSERT_TRUE(testsupport::DismissNewIslandAnnouncements(world, engine.driver));
  }
  GlobalMapTravelModuleCmd& TravelCmd() { return MemberOf<GlobalMapTravelModuleCmd>(*game.cmd); }
  // Gives the first candidate, in list order, that the walk check allows at this moment, or an
  // empty string when none passes; callers assert that it is not empty. The answer depends on the
  // current state, so a call after the clock has moved may name another island than one before it.
  std::string SailableIsland() {
    for (const char* id : {"lagoon_isle", "reef_isle", "cannibal_isle", "driftwood_isle"}) {
      const uint32_t time = RaftMover::Instance(world)->GetTravelTime(id);
      if (TravelCmd()->CanTravelCheck(id, time, TravelType::Walk) == Travel::CanTravel) return id;
    }
    return {};
  }
  // Shows the pop-up through its key data and gives it twenty frames before handing it out. The
  // trader test uses the reference from its first call after a second one, so it relies on the
  // manager giving the same pop-up object again.
  ui::LocationPopUp& Open(const std::string& id) {
    EXPECT_TRUE(ui::ShowWindowByKey(world, ui::LocationPopUpData{id}, true, "the test"));
    StepFrames(20);
    return *ui::UiWindowsManager::Instance(world).Get<ui::LocationPopUp>();
  }
  // The pop-up holds its parts as a mixed list of elements, so the travel buttons are found by
  // their type; the first match wins.
  ui::LocationTravelButtons& Buttons(ui::LocationPopUp& popUp) {
    for (auto& element : popUp._elements)
      if (auto* buttons = dynamic_cast<ui::LocationTravelButtons*>(element.Get())) return *buttons;
    // The function must return a reference, so it cannot use a gtest assertion to stop; the
    // exception ends the test as a failure instead.
    throw std::logic_error("no travel buttons");
  }
  // The dialog's title, or "" while none is open.
  std::string DialogTitle() {
    // An instance may exist while the dialog is not active, so both are checked before the title
    // is read.
    ui::YesNoDialog* dialog = ui::YesNoDialog::Instance(world);
    return dialog == nullptr || !ui::YesNoDialog::IsActive(world) ? std::string() : dialog->GetParts().TitleText->GetText();
  }
  // A trader at home with its quest taken and the leave warning due, alike on both cores.
  void TraderQuestTakenAtHome() {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on to
    // assert the trader's state itself.
    ASSERT_NE(game.executor, nullptr);
    // The state is written straight into the modules, past the commands that would reach both
    // cores, so each core has to get the same four values. Writing just one would make CoresAgree
    // fail.
    for (SharedLogicCore* core : {&game.executor->FirstCore(), &game.executor->SecondCore()}) {
      auto& state = static_cast<QuestTraderModuleState&>(core->Get<QuestTraderModule>()->ModuleState());
      state.LocationId = LocationItemHashName("home_location");
      state.IsTraderOnLocation = true;
      state.TakenQuestId = QuestHashName("quest_gather_wood");
      // This flag makes the warning due; the test expects it cleared as soon as the dialog shows,
      // before any answer.
      state.NeedShowLeaveLocationNotification = true;
    }
  }
  const Location& LocationOf(const std::string& id) {
    const Location* location = GameCore::Instance(world)->GetDefinitions()->Get<Location>(std::string_view(id));
    EXPECT_NE(location, nullptr) << id;
    return *location;
  }
  // Sends a tap to the centre of the component's rectangle rather than calling its handler, so the
  // button has to be on screen and reachable for the test to pass.
  void TapOn(const engine::Component& c) {
    engine::test::Tap(world, engine.driver, c.GetComponent<engine::RectTransform>()->WorldRect().Center());
    StepFrames(2);
  }

  // Shared with the game, so a test can move the game's time through this handle after the boot.
  std::shared_ptr<testsupport::ManualTimer> logicClock = std::make_shared<testsupport::ManualTimer>();
  testsupport::ShippedGame game{engine};
};

TEST_F(LocationPopUpBootTest, TheWalkButtonClosesThePopUpAndStartsTheTrip) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  ui::LocationPopUp& popUp = Open(island);
  ASSERT_TRUE(popUp.GetGameObject().ActiveSelf());
  // ActiveInHierarchy also needs every parent to be active, which the pop-up's own ActiveSelf does
  // not tell about the button.
  ASSERT_TRUE(Buttons(popUp)._walkButton->GetGameObject().ActiveInHierarchy());
  TapOn(*Buttons(popUp)._walkButton);
  StepFrames(20);
  EXPECT_FALSE(popUp.GetGameObject().ActiveSelf());
  EXPECT_TRUE(TravelCmd()->GetIsTravel());
  EXPECT_EQ(TravelCmd()->GetToTravel(), island);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

TEST_F(LocationPopUpBootTest, WithoutEnergyTheRunButtonOpensTheEnergyOfferPricedForTheWholeTrip) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  auto& energy = MemberOf<EnergyModuleCmd>(*game.cmd);
  // Spends exactly what is there, leaving zero, and does it before the pop-up opens.
  energy.SpendEnergy(energy->GetCurrentEnergy());
  const uint32_t time = RaftMover::Instance(world)->GetTravelTime(island);
  ASSERT_EQ(TravelCmd()->CanTravelCheck(island, time, TravelType::Run), Travel::NotEnoughEnergy);
  EnergyOffersHeard heard;
  InGameEventManager* events = reach::Events(world);
  ASSERT_NE(events, nullptr);
  // Subscribed before the tap, since an event raised earlier would not be heard.
  events->SubscribeTo(BindEventHandler<&EnergyOffersHeard::On>(&heard));

  ui::LocationPopUp& popUp = Open(island);
  TapOn(*Buttons(popUp)._runButton);
  StepFrames(20);
  EXPECT_FALSE(TravelCmd()->GetIsTravel());
  EXPECT_EQ(world.FindObjectsOfType<ui::NotEnoughEnergyDialog>().size(), 1u);
  // The expected need is the price of the full travel time, from the same time the check above was
  // given. With the energy at zero, the whole price and the missing part are the same number.
  EXPECT_EQ(heard.Needs, std::vector<uint32_t>{TravelCmd()->GetEnergyPriceFromTime(time)});
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

TEST_F(LocationPopUpBootTest, ATakenTraderQuestWarnsOnceBeforeTheTripAlsoWhenThePlayerStays) {
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  TraderQuestTakenAtHome();
  auto& trader = MemberOf<QuestTraderModuleCmd>(*game.cmd);
  ASSERT_EQ(trader->GetQuestTraderState(), QuestTraderModule::CheckQuestTraderResult::QuestTaken);
  // Confirms that the direct writes left both cores alike, so a later disagreement comes from the
  // trip and not from the setup.
  ASSERT_TRUE(game.CoresAgree());

  ui::LocationPopUp& popUp = Open(island);
  TapOn(*Buttons(popUp)._walkButton);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "Leave the trader?");
  EXPECT_FALSE(TravelCmd()->GetIsTravel()) << "the trip waits for the answer";
  EXPECT_FALSE(trader->NeedShowLeaveLocationNotification()) << "marked seen as the dialog showed";
  ui::YesNoDialog& dialog = *ui::YesNoDialog::Instance(world);
  TapOn(*dialog.GetParts().NoButton);
  StepFrames(60);  // gone
  EXPECT_EQ(DialogTitle(), "");
  EXPECT_FALSE(TravelCmd()->GetIsTravel()) << "the player stayed";

  // The warning was given: the next tap starts the trip at once.
  Open(island);
  // No warning is due any more, although the quest is still taken: the flag was cleared when the
  // first dialog showed, and answering No did not set it again.
  TapOn(*Buttons(popUp)._walkButton);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "");
  EXPECT_TRUE(TravelCmd()->GetIsTravel());
  EXPECT_EQ(TravelCmd()->GetToTravel(), island);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

TEST_F(LocationPopUpBootTest, ByMotorcycleWithoutOneTheVehicleIsAskedForAndWithAnEmptyTankFuelIsOffered) {
  // The island passes the walk check, so the refusals below come from the transport and not from
  // the island or its distance.
  const std::string island = SailableIsland();
  ASSERT_FALSE(island.empty());
  const uint32_t time = RaftMover::Instance(world)->GetTravelTime(island);
  TransportFailsHeard heard;
  InGameEventManager* events = reach::Events(world);
  ASSERT_NE(events, nullptr);
  events->SubscribeTo(BindEventHandler<&TransportFailsHeard::On>(&heard));

  ASSERT_EQ(TravelCmd()->CanTravelCheck(island, time, TravelType::Transport), Travel::NeedTransport);
  // Calls the travel helper directly instead of tapping a button, so no pop-up is opened here.
  ui::LocationTravelHelper::TravelToLocation(world, LocationOf(island), TravelType::Transport);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "No transport");
  EXPECT_EQ(heard.Trips, std::vector<std::string>{TravelCmd()->GetFromTravel() + ">" + island});
  // Removed by hand so that the empty title expected after the second attempt speaks for that
  // attempt alone.
  ui::YesNoDialog::DestroyCurrent(world);
  StepFrames(2);

  auto& motorcycle = MemberOf<MotorcycleModuleCmd>(*game.cmd);
  motorcycle.CreatePlayerMotorcycle();
  // Parked where the player stands; parked elsewhere, the check would answer
  // MotorcycleOnHomeLocation before the empty tank could matter, as the last test shows.
  motorcycle.SetPlayerMotorcycleLocation(TravelCmd()->GetFromTravel());
  motorcycle.SetFullDischarge(motorcycle->GetPlayerMotorcycleID());
  ASSERT_EQ(TravelCmd()->CanTravelCheck(island, time, TravelType::Transport), Travel::NotEnoughFuel);
  ui::LocationTravelHelper::TravelToLocation(world, LocationOf(island), TravelType::Transport);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "");
  ASSERT_TRUE(ui::UiWindowsManager::Instance(world).IsActive<ui::MiniOfferUI>());
  EXPECT_FALSE(TravelCmd()->GetIsTravel());
  // Still the one entry from the first attempt: an empty tank brings the offer without raising the
  // failed-transport event.
  EXPECT_EQ(heard.Trips.size(), 1u);
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  EXPECT_EQ(testsupport::ErrorsBesidesAsksFor(TakeErrors(), {}), std::vector<std::string>{});
}

// Counts the events only; nothing they carry is read.
struct TransportOnHomeHeard {
  void On(const CanMoveOnTransportOnGlobalMapEvent&) { ++Heard; }
  const Lifetime& GetLifetime() const { return lifetime; }
  int Heard = 0;
  Lifetime lifetime;
};

// The sandbar closes two hours after it appears: with less time left than the walk takes but
// enough for a run, the walk is refused with the advice to run; with less than a run takes,
// refused as too far. A motorcycle parked elsewhere than the player's island is told of, and no
// trip starts in any case.
TEST_F(LocationPopUpBootTest, TooLittleTimeLeftOrAMotorcycleParkedElsewhereRefusesTheTrip) {
  const std::string island = "sandbar_isle";
  const uint32_t walk = RaftMover::Instance(world)->GetTravelTime(island);
  // The first clock move leaves one second less than the walk, so a walk above 2 keeps at least
  // two whole seconds for the run.
  ASSERT_GT(walk, 2u);
  const auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*game.cmd);
  const int64_t left = generator->GetLocationTimeLeft(LocationItemHashName(island)).Value;
  // Time left is in milliseconds and travel time in seconds, hence the factor of 1000. The island
  // must still be open long enough for the walk, or the refusal would not come from the clock move
  // below.
  ASSERT_GT(left, static_cast<int64_t>(walk) * 1000);
  // With 7,200,000 ms left and a walk of 600 s, the clock moves 6,601,000 ms and leaves 599,000
  // ms.
  logicClock->Now += left - static_cast<int64_t>(walk) * 1000 + 1000;  // a second short of the walk
  StepFrames(2);
  ASSERT_EQ(TravelCmd()->CanTravelCheck(island, walk, TravelType::Walk), Travel::EnoughTimeOnlyWithEnergy);
  ui::LocationTravelHelper::TravelToLocation(world, LocationOf(island), TravelType::Walk);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "Run to make it");
  ui::YesNoDialog::DestroyCurrent(world);
  StepFrames(2);
  // Short of the run as well.
  const int64_t stillLeft = generator->GetLocationTimeLeft(LocationItemHashName(island)).Value;
  // The time left is read again because the clock has moved since the first reading. This leaves
  // 500 ms, less than one whole second, so even the run no longer fits.
  logicClock->Now += stillLeft - 500;
  StepFrames(2);
  ASSERT_EQ(TravelCmd()->CanTravelCheck(island, walk, TravelType::Walk), Travel::NotEnoughTime);
  ui::LocationTravelHelper::TravelToLocation(world, LocationOf(island), TravelType::Walk);
  StepFrames(20);
  EXPECT_EQ(DialogTitle(), "Too far");
  ui::YesNoDialog::DestroyCurrent(world);
  StepFrames(2);
  EXPECT_FALSE(TravelCmd()->GetIsTravel());

  // The motorcycle stands on another island than the player's.
  const std::string other = SailableIsland();
  ASSERT_FALSE(other.empty());
  auto& motorcycle = MemberOf<MotorcycleModuleCmd>(*game.cmd);
  motorcycle.CreatePlayerMotorcycle();
  // The motorcycle is put on the destination itself, and the trip is still refused because the
  // player is not there to ride it.
  motorcycle.SetPlayerMotorcycleLocation(other);
  const uint32_t time = RaftMover::Instance(world)->GetTravelTime(other);
  ASSERT_EQ(TravelCmd()->CanTravelCheck(other, time, TravelType::Transport), Travel::MotorcycleOnHomeLocation);
  TransportOnHomeHeard heard;
  reach::Events(world)->SubscribeTo(BindEventHandler<&TransportOnHomeHeard::On>(&heard));
  ui::LocationTravelHelper::TravelToLocation(world, LocationOf(other), TravelType::Transport);
  StepFrames(2);
  EXPECT_EQ(heard.Heard, 1);
  // This refusal is told through the event alone; the earlier dialog was destroyed above, so a
  // title here could only come from this attempt.
  EXPECT_EQ(DialogTitle(), "");
  EXPECT_FALSE(TravelCmd()->GetIsTravel());
  EXPECT_EQ(game.disagreements, 0);
  EXPECT_TRUE(game.CoresAgree());
  TakeErrors();  // the notification's own windows
}

}  // namespace
}  // namespace cairn
