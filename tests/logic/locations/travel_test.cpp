// The motorcycle, the global-map travel and the clock: their rules through commands on a test
// core, and the records' bytes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definition_catalogue.h"
#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/formats/formats.h"
#include "core/hash_helper.h"
#include "logic/game_library.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/locations/time_of_day_module.h"
#include "tests/logic/items/items_test_defs.h"
#include "logic/survival/energy_module.h"
#include "travel_test_defs.h"
#include "tests/logic/items/items_core.h"
#include "tests/support/hex_bytes.h"

namespace cairn::locations_test::travel {
namespace {

using items_test::ItemsCore;
using Names = std::vector<std::string>;

constexpr const char* kBike = "CommonModules.MotorcycleModule";
constexpr const char* kTravel = "CommonModules.GlobalMapTravelModule";
const WithIdItemHashName kBikeId("bike");

// The default argument is evaluated on each call, so a test that calls this twice gets two cores
// with separately loaded definitions and shares no state between them.
ItemsCore MakeCore(std::shared_ptr<Definitions> defs = TravelDefs()) {
  return ItemsCore(items_test::ItemsLibrary(), std::move(defs));
}

// Writes the events down as short strings in the order they arrive, so one comparison checks which
// events came, what they carried and their order. The handlers are bound to this object's address,
// so it must stay in place while its core can push events; the tests declare it after the core,
// which destroys it first.
struct Heard {
  explicit Heard(EventManager& e) {
    Sub<CharacterChangeTransportStateEvent>(e);
    Sub<MotorcycleChargeChangedEvent>(e);
    Sub<ReturnPlayerMotorcycleOnHomeEvent>(e);
    Sub<StartTravelEvent>(e);
    Sub<FastTravelStarted>(e);
    Sub<RaftTravelStateUpdateEvent>(e);
    Sub<IslandReachedEvent>(e);
    Sub<SpendEnergyEvent>(e);
  }
  template <class T>
  void Sub(EventManager& e) {
    // The cast picks the On overload for T, as the bare name &Heard::On is ambiguous. Subscribing
    // to an event type that has no overload here fails to compile.
    e.SubscribeTo(BindEventHandler<static_cast<void (Heard::*)(const T&)>(&Heard::On)>(this));
  }
  // A repeated notice is recorded even if the flag did not change, which is why one trip below can
  // list "Ride off" twice.
  void On(const CharacterChangeTransportStateEvent& e) { Add(std::string("Ride ") + (e.OnTransport ? "on" : "off")); }
  void On(const MotorcycleChargeChangedEvent&) { Add("Charge"); }
  void On(const ReturnPlayerMotorcycleOnHomeEvent&) { Add("BikeHome"); }
  // TotalTime is the base time in seconds, before a run or a motorcycle shortens it: a run over 40
  // s reads 40 here although it takes 20 s.
  void On(const StartTravelEvent& e) {
    Add("Start " + e.From + ">" + e.To + " " + std::to_string(e.TotalTime) + (e.IsRun() ? " run" : ""));
  }
  void On(const FastTravelStarted& e) { Add("Fast " + e.TravelToLocationId); }
  // The number is the TravelType value; the trips below show 0 for Walk, 1 for Run and 2 for
  // Transport.
  void On(const RaftTravelStateUpdateEvent& e) { Add("Raft " + std::to_string(static_cast<int>(e.TravelType))); }
  void On(const IslandReachedEvent& e) { Add("Reached " + e.IslandName); }
  void On(const SpendEnergyEvent& e) { Add("Energy " + std::to_string(static_cast<int>(e.Amount))); }
  void Add(std::string s) { Names_.push_back(std::move(s)); }
  // Empties the list as it returns it, so each check sees just the events since the one before. A
  // call whose result is dropped discards the events of the set-up steps.
  Names Take() { return std::exchange(Names_, {}); }
  const Lifetime& GetLifetime() const { return lifetime_; }
  Names Names_;
  Lifetime lifetime_;
};

// The timer reads as the next command's time, so commands are never ahead of it.
ItemsCore& Sync(ItemsCore& c) {
  // A command runs one second after c.time, and c.time then stands at that command's time. Tests
  // that need an exact moment subtract this second when they move c.time by hand.
  c.Timer->Now = c.time + 1000;
  return c;
}

// Success means that the command ran to its end, not that the rule said yes: a refused move or
// trip is a Success whose result is false. Tests that expect a failing command call Sync and Run
// themselves.
template <class R = TVoid, class... A>
R Ok(ItemsCore& c, const char* module, const char* method, const A&... args) {
  auto result = Sync(c).Run<R>(module, method, args...);
  // A failed expectation does not stop the test, so the result is still returned and the caller's
  // own checks run on it.
  EXPECT_EQ(result.ResultCode, CommandResultCode::Success) << method;
  if constexpr (std::is_same_v<R, TVoid>) {
    return {};
  } else {
    return result.Result;
  }
}

// The live state, not a copy: tests write through it to set up situations without a command, and
// no event is sent for such writes. The cast to a reference throws std::bad_cast if the module
// holds another state type.
MotorcycleModuleState& BikeState(ItemsCore& c) {
  return dynamic_cast<MotorcycleModuleState&>(c.Get<MotorcycleModule>()->ModuleState());
}
GlobalMapTravelModuleState& TravelState(ItemsCore& c) {
  return dynamic_cast<GlobalMapTravelModuleState&>(c.Get<GlobalMapTravelModule>()->ModuleState());
}

// The id is a hash of the module and method names together, so renaming either one changes it and
// breaks this table.
TEST(TravelCommandIds, FollowTheModuleAndMethodNames) {
  struct Case {
    const char* Module;
    const char* Method;
    int32_t Id;
  };
  for (const Case& k : std::vector<Case>{{kBike, "SpendCharge", 1627576903},
                                         {kTravel, "StartTravelTo", -635844966},
                                         {kBike, "TryChargeWithUnitFuel", 1985881958},
                                         {kBike, "TryGetFuelStack", -2102153416}}) {
    EXPECT_EQ(HashHelper::ComputeMethodHash(k.Module, k.Method), k.Id) << k.Method;
  }
}

TEST(Motorcycle, ANewGameHasEveryModelButNoBikeOfItsOwn) {
  ItemsCore c = MakeCore();
  auto& bike = *c.Get<MotorcycleModule>();
  EXPECT_FALSE(bike.PlayerHasMotorcycle());
  // The location answers home even while the player has no motorcycle.
  EXPECT_TRUE(bike.IsPlayerMotorcycleOnLocation("home_location"));
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 95);
  EXPECT_EQ(bike.GetHealth(WithIdItemHashName("bike_99")), 50);
  // The bag takes its size from unlockedSlots, 3, and not from maxSlots, 6.
  EXPECT_EQ(bike.GetBagInventoryStorage(kBikeId).GetMaxCapacity(), 3);
  EXPECT_EQ(bike.GetFuelInventoryStorage(kBikeId).GetMaxCapacity(), 1);
  // A direct read lets the exception through; the same unknown id inside a command comes back as a
  // result code, as the last check shows.
  EXPECT_THROW(bike.GetChargeValue(WithIdItemHashName("scooter")), KeyNotFoundError);
  Ok(c, kBike, "CreatePlayerMotorcycle");
  // The id comes from playerMotorcycleID in the constants, since the command takes no argument.
  EXPECT_EQ(bike.GetPlayerMotorcycleID(), kBikeId);
  // An unknown id fails the command.
  EXPECT_EQ(Sync(c).Run<bool>(kBike, "SpendCharge", WithIdItemHashName("scooter"), 1).ResultCode, CommandResultCode::FatalInLogicException);
}

// The charge and health show as shares of their maximum: a model without a positive one is
// refused by the load, which names the record, instead of dividing by zero in every view.
TEST(Motorcycle, TheLoadRefusesAModelWithoutAPositiveMaximum) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  struct Case {
    std::string From, To, Error;
  };
  const std::string second = "bike_99_model";  // the second model's prefab, just before its maximums
  for (const Case& k : std::vector<Case>{{"\"maxCharge\":99", "\"maxCharge\":0", "maxCharge 0 is not positive"},
                                         {"\"maxCharge\":99", "\"maxCharge\":-5", "maxCharge -5 is not positive"},
                                         {"\"maxHealth\":50,\"maxCharge\":99", "\"maxHealth\":0,\"maxCharge\":99",
                                          "maxHealth 0 is not positive"}}) {
    SCOPED_TRACE(k.To);
    std::string doc = TravelDocument();
    // Searching from the second model's prefab name keeps the edit inside that record, the one the
    // error has to name. If the prefab name is missing, the search starts at npos and finds
    // nothing, so the assertion below stops the test before replace could throw.
    const size_t at = doc.find(k.From, doc.find(second));
    ASSERT_NE(at, std::string::npos);
    doc.replace(at, k.From.size(), k.To);
    try {
      Definitions::FromDocument(doc, catalogue, 1);
      // Reached when the load did not throw. ADD_FAILURE records it and lets the remaining cases
      // run, where FAIL would leave the test.
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      const std::string what = e.what();
      // The message has to give the cause, the collection and the quoted id of the record, so that
      // a bad document can be corrected from the text alone.
      EXPECT_NE(what.find(k.Error), std::string::npos) << what;
      EXPECT_NE(what.find("MotorcycleSettings"), std::string::npos) << what;
      EXPECT_NE(what.find("\"bike_99\""), std::string::npos) << what;
    }
  }
  // The unedited document loads, so the refusals above come from the edited numbers and nothing
  // else in it.
  EXPECT_NO_THROW(Definitions::FromDocument(TravelDocument(), catalogue, 1));
}

TEST(Motorcycle, FuelBurnsIntoChargeAndChargeTurnsBackIntoFuel) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& bike = *c.Get<MotorcycleModule>();
  // A reference to the module's own storage, so the counts below follow what the commands do to
  // it.
  GameItemStorage& fuel = bike.GetFuelInventoryStorage(kBikeId);
  ASSERT_EQ(fuel.Add("rope", 2, 0, 1.0f), 2);
  // 95 + 10 stops at 100 and uses a unit; at 100 nothing more burns and the fuel stays.
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryChargeWithUnitFuel", kBikeId));
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 100);
  EXPECT_EQ(fuel.Count("rope"), 1);
  EXPECT_FALSE(Ok<bool>(c, kBike, "TryChargeWithUnitFuel", kBikeId));
  EXPECT_EQ(fuel.Count("rope"), 1);
  // One event for two calls: the burn that was refused at full charge announces nothing.
  EXPECT_EQ(heard.Take(), (Names{"Charge"}));

  // Back into fuel until the stack of 3 is full.
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryDischargeWithUnitFuel", kBikeId));
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryDischargeWithUnitFuel", kBikeId));
  EXPECT_EQ(fuel.Count("rope"), 3);
  EXPECT_FALSE(Ok<bool>(c, kBike, "TryDischargeWithUnitFuel", kBikeId)) << "the stack is full";
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 80);

  // The stack read is a copy of the storage's own stack; it records a command like any other.
  const auto stack = Ok<Nullable<GameItemsStack>>(c, kBike, "TryGetFuelStack", kBikeId);
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(stack->Count, 3);

  // Spending: exactly the charge leaves 0; one more point is refused without an event.
  heard.Take();
  // The charge has to cover the whole amount. 80 of 80 passes and leaves 0; after that even 1 is
  // refused, and the charge does not go below 0.
  EXPECT_TRUE(Ok<bool>(c, kBike, "SpendCharge", kBikeId, 80));
  EXPECT_FALSE(Ok<bool>(c, kBike, "SpendCharge", kBikeId, 1));
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 0);
  EXPECT_EQ(heard.Take(), (Names{"Charge"}));
  EXPECT_FALSE(Ok<bool>(c, kBike, "TryDischargeWithUnitFuel", kBikeId)) << "5 < 10 and 0 < 10";

  // The set charges: full, a twentieth of the maximum, none.
  struct Case {
    const char* Method;
    WithIdItemHashName Id;
    int32_t Charge;
  };
  // The low charge is a whole-number division: 99 / 20 gives 4, not 5. The second model is used
  // because its maximum does not divide evenly.
  for (const Case& k : std::vector<Case>{{"SetFullCharge", kBikeId, 100},
                                         {"SetLowCharge", WithIdItemHashName("bike_99"), 4},
                                         {"SetFullDischarge", kBikeId, 0}}) {
    Ok(c, kBike, k.Method, k.Id);
    EXPECT_EQ(bike.GetChargeValue(k.Id), k.Charge) << k.Method;
  }
  // Health starts at 50, so 60 damage gives -10; code that reads health must expect negative
  // values.
  Ok(c, kBike, "ApplyDamage", kBikeId, 60);
  EXPECT_EQ(bike.GetHealth(kBikeId), -10) << "no floor";
}

TEST(Motorcycle, ADischargeIntoASlotHoldingAnotherItemIsRefusedAndKeepsTheCharge) {
  ItemsCore c = MakeCore();
  auto& bike = *c.Get<MotorcycleModule>();
  ASSERT_EQ(bike.GetFuelInventoryStorage(kBikeId).Add("shell", 1, 0, 1.0f), 1);
  // The fuel unit has to find its place before the charge is taken. In the other order the 10
  // charge would be lost here, as the one slot holds a shell.
  EXPECT_FALSE(Ok<bool>(c, kBike, "TryDischargeWithUnitFuel", kBikeId));
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 95);
  EXPECT_EQ(bike.GetFuelInventoryStorage(kBikeId).Count("shell"), 1);
}

TEST(Motorcycle, StorageMovesSwapWithThePlayersStoragesAndGuardTheFuel) {
  ItemsCore c = MakeCore();
  auto& bike = *c.Get<MotorcycleModule>();
  GameItemStorage& bag = bike.GetBagInventoryStorage(kBikeId);
  GameItemStorage& fuel = bike.GetFuelInventoryStorage(kBikeId);
  // The rope lands in slot 0 of the player's storage 0 and the shells in slot 1; the moves below
  // name them by these positions.
  ASSERT_EQ(c.Storages().Add(0, "rope", 2, 0, 1.0f), 2);
  ASSERT_EQ(c.Storages().Add(0, "shell", 4, 0, 1.0f), 4);
  // Drops the notices recorded while the storages were filled, so that the count below covers the
  // moves alone.
  c.Recorder->Names.clear();
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryMoveInventoryElementToFuelStorageFirstFreeSlot", 0, 0, kBikeId));
  EXPECT_FALSE(Ok<bool>(c, kBike, "TryMoveInventoryElementToFuelStorageFirstFreeSlot", 0, 1, kBikeId))
      << "the one fuel slot is taken";
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryMoveInventoryElementToBagStorageFirstFreeSlot", 0, 1, kBikeId));
  EXPECT_EQ(fuel.Count("rope"), 2);
  EXPECT_EQ(bag.Count("shell"), 4);
  // Two moves succeeded, with two notices each. The refused one in between adds none.
  EXPECT_EQ(std::count(c.Recorder->Names.begin(), c.Recorder->Names.end(), "StorageChange 0"), 4)
      << "each move: the inventory's own notice and the move's";

  // The fuel goes only into an empty bag slot or one of fuel.
  Ok(c, kBike, "MoveFuelStorageElementToBagStorage", kBikeId, 0, 0);
  EXPECT_EQ(fuel.Count("rope"), 2) << "slot 0 holds shells";
  Ok(c, kBike, "MoveFuelStorageElementToBagStorage", kBikeId, 0, 1);
  EXPECT_EQ(bag.Count("rope"), 2);
  // The split leaves 2 shells in slot 0 and puts 2 in slot 2, with the rope in slot 1. That fills
  // the three slots, so a second split has nowhere to put its half.
  EXPECT_TRUE(Ok<bool>(c, kBike, "TrySeparateBagElementStack", kBikeId, 0));
  EXPECT_FALSE(Ok<bool>(c, kBike, "TrySeparateBagElementStack", kBikeId, 0)) << "the bag is full";
  // The slots are 0 to 2. An index past the end is answered with false and does not fail the
  // command.
  EXPECT_FALSE(Ok<bool>(c, kBike, "TrySeparateBagElementStack", kBikeId, 3)) << "outside the bag";
  Ok(c, kBike, "MoveBagStorageElementToFuelStorage", kBikeId, 1, 0);
  EXPECT_EQ(fuel.Count("rope"), 2);
  // Deletes the half split off into slot 2, so the 2 shells that reach the inventory at the end
  // are those left in slot 0.
  Ok(c, kBike, "DeleteBagElement", kBikeId, 2);
  EXPECT_TRUE(Ok<bool>(c, kBike, "TryMoveBagStorageElementToInventoryFirstFreeSlot", kBikeId, 0));
  EXPECT_EQ(bag.Count("shell"), 0);
  EXPECT_EQ(c.Inventory().Count("shell"), 2);
}

TEST(Motorcycle, GoingHomeAnnouncesOnlyWhenTheBikeWasAway) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& bike = *c.Get<MotorcycleModule>();
  Ok(c, kBike, "SetPlayerOnMotorcycleState", true);
  Ok(c, kBike, "ResetTransportPositionOnGlobalMap");
  EXPECT_TRUE(bike.IsPlayerOnMotorcycle()) << "home already: the riding flag stays";
  Ok(c, kBike, "SetPlayerMotorcycleLocation", std::string("isle_a"));
  Ok(c, kBike, "ResetTransportPositionOnGlobalMap");
  EXPECT_TRUE(bike.IsPlayerMotorcycleOnLocation("home_location"));
  EXPECT_FALSE(bike.IsPlayerOnMotorcycle());
  // The first reset adds nothing to this list, and neither does setting the location. The second
  // reset clears the riding flag before it announces the return.
  EXPECT_EQ(heard.Take(), (Names{"Ride on", "Ride off", "BikeHome"}));
}

TEST(Motorcycle, ADefinitionsChangeAddsNewModelsAndDropsRemovedOnes) {
  ItemsCore first = MakeCore();
  // 95 - 15 = 80, which differs from the starting charge, so a state that was kept can be told
  // from one made anew.
  Ok(first, kBike, "SpendCharge", kBikeId, 15);
  // Makes the save look as if it came from other definitions: one model that is now defined is
  // missing, and one that is not defined is present.
  BikeState(first).MotorcycleStates->Remove(WithIdItemHashName("bike_99"));
  BikeState(first).MotorcycleStates->Add(WithIdItemHashName("old_model"), MotorcycleState{});
  // A new definitions version makes the next core adapt the saved states.
  auto defs = TravelDefs("4", "2", 2);
  // The second core starts from the first one's serialized state, so the test covers the same path
  // as loading a save.
  ItemsCore second(items_test::ItemsLibrary(), defs, first.Serializer->Deserialize<ModuleStateList>(first.Core->SerializedState()));
  auto& states = *BikeState(second).MotorcycleStates;
  EXPECT_EQ(states.At(kBikeId).Charge, 80) << "an existing model keeps its state";
  EXPECT_EQ(states.At(WithIdItemHashName("bike_99")).Charge, 95);
  EXPECT_FALSE(states.ContainsKey(WithIdItemHashName("old_model")));
}

TEST(TravelPrices, FollowTheCoefficientsInWholeNumbers) {
  ItemsCore c = MakeCore(TravelDefs("60", "3"));
  auto& travel = *c.Get<GlobalMapTravelModule>();
  struct Case {
    uint32_t Seconds, Energy;
  };
  // The division drops the remainder, so 119 / 60 is still 1, and a result of 0 is raised to 1:
  // even a trip of 0 s costs one energy.
  for (const Case& k : std::vector<Case>{{0, 1}, {59, 1}, {60, 1}, {119, 1}, {120, 2}}) {
    EXPECT_EQ(travel.GetEnergyPriceFromTime(k.Seconds), k.Energy) << k.Seconds;
  }
  // The division is done in whole seconds before the change to milliseconds: 100 / 3 = 33 s gives
  // 33'000, not 33'333.
  EXPECT_EQ(travel.GetExpectedFastTravelTime(100), 33'000);
  EXPECT_EQ(travel.GetFuelPriceFromTime(12), 2) << "fuel koeff 5";
  EXPECT_EQ(travel.GetExpectedTransportTravelTime(100), 33'000) << "transport koeff 3";
  // A coefficient of 0 turns the price or the time off. It is not divided by, and the minimum of 1
  // energy does not apply either.
  ItemsCore free = MakeCore(TravelDefs("0", "0"));
  EXPECT_EQ(free.Get<GlobalMapTravelModule>()->GetEnergyPriceFromTime(500), 0u);
  EXPECT_EQ(free.Get<GlobalMapTravelModule>()->GetExpectedFastTravelTime(500), 0);
}

TEST(TravelPrices, OverridesAnswerBothWaysAndTheAskedStartWins) {
  ItemsCore c = MakeCore();
  auto& travel = *c.Get<GlobalMapTravelModule>();
  EXPECT_EQ(travel.GetOverridenTravelTime("home_location", "isle_a"), 600u);
  // Both directions have a row of their own here, and the one that starts at the asked place wins:
  // 700, not the 600 of the way out.
  EXPECT_EQ(travel.GetOverridenTravelTime("isle_a", "home_location"), 700u);
  EXPECT_EQ(travel.GetOverridenTravelTime("home_location", "isle_b"), 300u) << "the row from isle_b";
  // No row joins the two islands in either direction, and 0 stands for no override.
  EXPECT_EQ(travel.GetOverridenTravelTime("isle_a", "isle_b"), 0u);
  EXPECT_EQ(travel.GetOverridenTravelTime("isle_a"), 600u) << "from where the player rests";
  // The override feeds the price: 300 s / 4 = 75 energy.
  EXPECT_EQ(travel.GetEstimatedEnergyPrice("isle_b", "home_location"), 75u);
}

TEST(TravelPrices, TheLoadRefusesTwoRowsOfOnePair) {
  std::string doc = TravelDocument();
  const std::string row = "{\"fromId\":" + Quoted("isle_a") + ",\"toId\":" + Quoted("home_location");
  // The text in row stops before the travel time, so it matches the existing row, and a second one
  // for the same pair goes in just before it. The times differ, so the pair alone makes the clash.
  doc.insert(doc.find(row), row + ",\"travelTime\":1},");
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  // Reading the document accepts both rows; CheckGameDefinitions is what refuses them. This line
  // stands outside the try, so an error thrown here fails the test.
  const auto defs = Definitions::FromDocument(doc, catalogue, 1);
  try {
    CheckGameDefinitions(defs);
    FAIL() << "two rows were accepted";
  } catch (const DefinitionsError& e) {
    EXPECT_NE(std::string(e.what()).find("RaftTravelTime: two rows go from isle_a to home_location"), std::string::npos)
        << e.what();
  }
}

// Mended: the prices divide by the coefficients as unsigned numbers, so a negative one was taken
// as some four billion.
TEST(TravelPrices, TheLoadRefusesANegativePriceCoefficient) {
  static const DefinitionCatalogue catalogue = items_test::MakeCatalogue();
  std::string fuel = TravelDocument();
  // 21 is the length of the text being replaced, quotes, colon and digit included.
  fuel.replace(fuel.find("\"fuelFromTimeKoeff\":5"), 21, "\"fuelFromTimeKoeff\":-5");
  struct Case {
    std::string Doc;
    const char* Says;
  };
  for (const Case& c : {Case{TravelDocument("-4"), "GlobalMapConstantsDef, member 'energyFromTimeKoeff': -4 is negative"},
                        Case{fuel, "GlobalMapConstantsDef, member 'fuelFromTimeKoeff': -5 is negative"}}) {
    SCOPED_TRACE(c.Says);
    try {
      CheckGameDefinitions(Definitions::FromDocument(c.Doc, catalogue, 1));
      ADD_FAILURE() << "accepted";
    } catch (const DefinitionsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
  }
}

TEST(Travel, ARaftTripStartsRunsAndEnds) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& travel = *c.Get<GlobalMapTravelModule>();
  auto& clock = *c.Get<TimeOfDayModule>();
  // The player owns no motorcycle yet, but the stored location can still be away from home. That
  // makes the raft trip send it back, which gives the first "Ride off" and "BikeHome" below.
  Ok(c, kBike, "SetPlayerMotorcycleLocation", std::string("isle_b"));
  EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_a"), 600u, TravelType::Walk));
  EXPECT_EQ(heard.Take(), (Names{"Raft 0", "Ride off", "BikeHome", "Start home_location>isle_a 600", "Ride off"}));
  EXPECT_EQ(clock.GetTime().Hours, 12u);
  // The clock moves by the whole trip when it starts, not as it goes on: 12:00 becomes 12:15 at
  // once.
  EXPECT_EQ(clock.GetTime().Minutes, 15u) << "600 s at 1.5 in-game minutes a minute";

  c.Timer->Now = c.time;
  EXPECT_TRUE(travel.GetIsTravel());
  EXPECT_EQ(travel.GetTotalTimeOfTravelMs(), 600'000);
  EXPECT_EQ(travel.GetTimeLeftMs().Value, 600'000);
  // The energy is priced on the time left, 600 / 4 = 150, so waiting makes the switch to a run
  // cheaper.
  EXPECT_EQ(travel.GetCurrentEnergyNeeded(), 150u);
  EXPECT_FALSE(travel.CanSetFastTravel()) << "10 energy";
  EXPECT_EQ(travel.CanTravelCheck("isle_b", 10, TravelType::Walk),
            GlobalMapTravelModule::CanTravelCheckResult::InTravel);
  EXPECT_FALSE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_b"), 10u, TravelType::Walk));

  // With 40 s left the run costs 10 energy and takes 20 s.
  c.time += 560'000 - 2000;
  Ok(c, kTravel, "ContinueTravelWithRun");
  EXPECT_EQ(travel.GetTravelType(), TravelType::Run);
  // The new end is counted from the moment of the switch: 40 s / 2 = 20 s from now. The time
  // already travelled is not shortened.
  EXPECT_EQ(TravelState(c).EndTime.Value, c.time + 20'000);
  EXPECT_EQ(heard.Take(), (Names{"Energy 10", "Fast isle_a", "Raft 1"}));

  // Up to a second early is accepted (the refusal beyond has its own test).
  c.time += 19'000 - 1000;
  // The run lasts 20 s; 18 s are added here and the command adds one more, which leaves the 1000
  // ms that are just accepted.
  Ok(c, kTravel, "EndTravel");  // exactly 1000 ms left
  EXPECT_EQ(TravelState(c).From, "isle_a");
  EXPECT_EQ(heard.Take(), (Names{"Reached isle_a", "Raft 1"}));
  // Ending a trip when there is none succeeds and does nothing, so a repeated command does no
  // harm.
  Ok(c, kTravel, "EndTravel");
  EXPECT_TRUE(heard.Take().empty()) << "resting: nothing";
  c.Timer->Now = c.time;
  EXPECT_TRUE(travel.IsOnLocationIgnoreSubLocations("isle_a"));
  EXPECT_EQ(travel.CurrentSceneName(), "isle_a_scene");
}

TEST(Travel, EndingMoreThanASecondEarlyFailsTheCommand) {
  struct Case {
    int64_t Left;
    CommandResultCode Code;
  };
  for (const Case& k : std::vector<Case>{{1001, CommandResultCode::FatalInLogicException},
                                         {1000, CommandResultCode::Success}}) {
    ItemsCore c = MakeCore();
    EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_a"), 10u, TravelType::Walk));
    // The command adds its own second, so it runs exactly Left before the end. For 1001 that is
    // 7999 + 1000 = 8999 ms into a trip of 10'000.
    c.time += 10'000 - k.Left - 1000;
    EXPECT_EQ(Sync(c).Run(kTravel, "EndTravel").ResultCode, k.Code) << k.Left;
    // The failed command leaves the player where the trip began; the accepted one makes the
    // destination the new From.
    EXPECT_EQ(TravelState(c).From, k.Left > 1000 ? "home_location" : "isle_a");
  }
}

TEST(Travel, ARefusedStartPaysNothing) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& gen = *c.Get<LocationsGeneratorModule>();
  ASSERT_EQ(c.Storages().Add(0, "shell", 2, 0, 1.0f), 2);
  // A run of 100 s costs 25 energy of the 10 there are; a motorcycle trip needs the bike.
  EXPECT_FALSE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_paid"), 100u, TravelType::Run));
  EXPECT_FALSE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_paid"), 100u, TravelType::Transport));
  EXPECT_EQ(c.Inventory().Count("shell"), 2) << "the open cost stays";
  EXPECT_FALSE(gen.IsLocationOpened("isle_paid"));
  // The flag is set before the checks that refuse the trip, off for the run and on for the
  // motorcycle, and it is not put back. No other event of the list is sent.
  EXPECT_EQ(heard.Take(), (Names{"Ride off", "Ride on"})) << "the riding flag is set as the trip would have it";
  EXPECT_FALSE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("nowhere"), 1u, TravelType::Walk));

  // A run the energy covers pays both, the open cost first.
  EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_paid"), 40u, TravelType::Run));
  EXPECT_EQ(c.Inventory().Count("shell"), 0);
  EXPECT_TRUE(gen.IsLocationOpened("isle_paid"));
  EXPECT_EQ(heard.Take(), (Names{"Energy 10", "Raft 1", "Fast isle_paid", "Start home_location>isle_paid 40 run",
                                 "Ride off"}));
  // The road takes half of the 40 s, while the start event above still gives the full base time.
  EXPECT_EQ(TravelState(c).EndTime.Value - TravelState(c).StartTime.Value, 20'000);

  // An unknown travel type fails the command before anything is paid.
  ItemsCore other = MakeCore();
  ASSERT_EQ(other.Storages().Add(0, "shell", 2, 0, 1.0f), 2);
  EXPECT_EQ(
      Sync(other).Run<bool>(kTravel, "StartTravelTo", std::string("isle_paid"), 1u, static_cast<TravelType>(7)).ResultCode,
      CommandResultCode::FatalInLogicException);
  EXPECT_EQ(other.Inventory().Count("shell"), 2);
}

TEST(Travel, AMotorcycleTripSpendsChargeAndTakesTheBikeAlong) {
  ItemsCore c = MakeCore();
  Heard heard(c.Events());
  auto& bike = *c.Get<MotorcycleModule>();
  Ok(c, kBike, "CreatePlayerMotorcycle");
  heard.Take();
  // 300 s: 60 charge, 100 s on the road.
  EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_a"), 300u, TravelType::Transport));
  // The fuel coefficient 5 prices 300 s at 60 charge, and 95 - 60 leaves 35. The transport
  // coefficient 3 makes the 100 s checked below.
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 35);
  // The bike counts as being at the destination from the start of the trip, not from the arrival.
  EXPECT_TRUE(bike.IsPlayerMotorcycleOnLocation("isle_a"));
  EXPECT_TRUE(bike.IsPlayerOnMotorcycle());
  EXPECT_EQ(heard.Take(), (Names{"Charge", "Raft 2", "Start home_location>isle_a 300", "Ride on"}));
  EXPECT_EQ(TravelState(c).EndTime.Value - TravelState(c).StartTime.Value, 100'000);
  // Arrived but not ended: a new start goes from the destination; the bike stands on the old
  // start's place no longer, so a motorcycle trip is refused.
  c.time += 100'000;
  // 100 s would cost 20 charge and 35 are left, so it is the bike's place and not its charge that
  // refuses the trip.
  EXPECT_FALSE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_b"), 100u, TravelType::Transport));
  EXPECT_EQ(bike.GetChargeValue(kBikeId), 35);
  EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_b"), 100u, TravelType::Walk));
  // The start itself settled the trip that had run out: From moved to isle_a although EndTravel
  // was not called.
  EXPECT_EQ(TravelState(c).From, "isle_a");
  EXPECT_TRUE(bike.IsPlayerMotorcycleOnLocation("home_location")) << "a raft trip sends the bike home";
}

TEST(Travel, LongTripsKeepTheirMillisecondsWhole) {
  ItemsCore c = MakeCore();
  auto& travel = *c.Get<GlobalMapTravelModule>();
  // Multiplied by 1000 in 32 bits this would wrap to 705'032'704 ms, some eight days in place of
  // 58, so the seconds must be widened before the multiplication.
  const uint32_t seconds = 5'000'000;  // 5e9 ms: past 32 bits
  EXPECT_TRUE(Ok<bool>(c, kTravel, "StartTravelTo", std::string("isle_a"), seconds, TravelType::Walk));
  c.Timer->Now = c.time + 1000;
  EXPECT_EQ(TravelState(c).EndTime.Value - TravelState(c).StartTime.Value, 5'000'000'000LL);
  EXPECT_TRUE(travel.GetIsTravel());
  EXPECT_EQ(travel.GetTotalTimeOfTravelMs(), 5'000'000'000LL);
  EXPECT_EQ(travel.GetTimeLeftMs().Value, 5'000'000'000LL - 1000);
  // One second has passed, and 4'999'999 / 4 drops its remainder to give 1'249'999.
  EXPECT_EQ(travel.GetCurrentEnergyNeeded(), (5'000'000u - 1u) / 4u);
}

TEST(Travel, ChecksAnswerTheFirstMatchingCase) {
  ItemsCore c = MakeCore();
  using R = GlobalMapTravelModule::CanTravelCheckResult;
  auto& travel = *c.Get<GlobalMapTravelModule>();
  auto& gen = dynamic_cast<LocationsGeneratorModuleState&>(c.Get<LocationsGeneratorModule>()->ModuleState());
  // Sets the flag straight in the state. With isle_a alone activated here, the other rows show
  // which reasons are given before the inactive one.
  auto activate = [&gen](const char* id) { gen.LocationStates->At(LocationItemHashName(id)).IsActive = true; };
  activate("isle_a");
  struct Case {
    std::string Id;
    TravelType Type;
    R Answer;
  };
  // The order of the checks is part of the rule, as a place can fail several at once and the
  // player is told one reason. A run of 100 s needs 25 energy of the 10 there are, and a
  // motorcycle trip needs a bike the player does not have yet.
  const std::vector<Case> cases = {
      {"home_location", TravelType::Walk, R::AlreadyOnLocation},  // inactive, but the player rests there
      {"nowhere", TravelType::Walk, R::LocationNotExists},
      {"isle_high", TravelType::Walk, R::InsufficientPlayerLvl},
      {"isle_paid", TravelType::Walk, R::NotEnoughResources},
      {"isle_b", TravelType::Walk, R::LocationInactive},
      {"isle_a", TravelType::Walk, R::CanTravel},  // no life time: never too late
      {"isle_a", TravelType::Run, R::NotEnoughEnergy},
      {"isle_a", TravelType::Transport, R::NeedTransport},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(travel.CanTravelCheck(k.Id, 100, k.Type), k.Answer) << k.Id << " " << static_cast<int>(k.Type);
  }
  Ok(c, kBike, "CreatePlayerMotorcycle");
  EXPECT_EQ(travel.CanTravelCheck("isle_a", 100, TravelType::Transport), R::CanTravel);
  // 1000 s cost 200 charge of the 95 there are; the 100 s above cost 20.
  EXPECT_EQ(travel.CanTravelCheck("isle_a", 1000, TravelType::Transport), R::NotEnoughFuel);
  Ok(c, kBike, "SetPlayerMotorcycleLocation", std::string("isle_b"));
  // The bike is now on isle_b while the player rests at home, and that alone turns the CanTravel
  // above into this answer.
  EXPECT_EQ(travel.CanTravelCheck("isle_a", 100, TravelType::Transport), R::MotorcycleOnHomeLocation);
}

TEST(Travel, APlayerOnAnIslandIsOnItsSubLocationsAndItsParent) {
  ItemsCore c = MakeCore();
  auto& travel = *c.Get<GlobalMapTravelModule>();
  // From and To being equal means that the player rests there, so both have to be set together;
  // different values mean a trip.
  auto stand = [&c](const char* id) { TravelState(c).From = TravelState(c).To = id; };
  stand("isle_d");
  EXPECT_TRUE(travel.IsOnLocation(LocationItemHashName("isle_d_cave")));
  EXPECT_FALSE(travel.IsOnLocation(LocationItemHashName("isle_d_deep"))) << "direct sub-locations only";
  stand("isle_d_cave");
  // From a sub-location the check reaches one step each way, to the parent isle_d and to its own
  // child isle_d_deep.
  EXPECT_TRUE(travel.IsOnLocation(LocationItemHashName("isle_d")));
  EXPECT_TRUE(travel.IsOnLocation(LocationItemHashName("isle_d_deep")));
  EXPECT_FALSE(travel.IsOnLocation(LocationItemHashName("isle_a")));
  stand("unknown_place");
  // The definitions do not know this place, so no parent or child can be looked up and the match
  // rests on the id itself.
  EXPECT_TRUE(travel.IsOnLocation(LocationItemHashName("unknown_place"))) << "by the hash of From";
  TravelState(c).To = "isle_a";
  EXPECT_FALSE(travel.IsOnLocation(LocationItemHashName("unknown_place"))) << "not while travelling";
}

TEST(Travel, ADefinitionsChangeThatRemovedThePlayersLocationBringsThemHome) {
  ItemsCore first = MakeCore();
  TravelState(first).From = TravelState(first).To = "isle_gone";
  // An end time other than zero, so that the last check can tell a cleared trip from one that was
  // never set.
  TravelState(first).EndTime = SharedLogicTimeStamp{5};
  auto defs = TravelDefs("4", "2", 2);
  ItemsCore second(items_test::ItemsLibrary(), defs, first.Serializer->Deserialize<ModuleStateList>(first.Core->SerializedState()));
  EXPECT_EQ(TravelState(second).From, "home_location");
  EXPECT_EQ(TravelState(second).To, "home_location");
  EXPECT_EQ(TravelState(second).EndTime.Value, 0);
}

TEST(TimeOfDay, TheClockMovesWithTheTripsBaseMinutes) {
  TimeOfDayModuleState clock;
  clock.Hours = 23;
  clock.Minutes = 30;
  // 23:30 and 50 minutes pass midnight: the minutes carry into the hour and the hour wraps to 0.
  clock.AddMinutes(50);
  EXPECT_EQ(clock.Hours, 0u);
  EXPECT_EQ(clock.Minutes, 20u);
  // Three whole days drop out and 61 minutes remain, so 0:20 becomes 1:21. The sum is far over one
  // day, which a single subtraction of 24 hours would not handle.
  clock.AddMinutes(3 * 24 * 60 + 61);
  EXPECT_EQ(clock.Hours, 1u);
  EXPECT_EQ(clock.Minutes, 21u);

  ItemsCore c = MakeCore();
  auto& module = *c.Get<TimeOfDayModule>();
  // The event is pushed by hand, without a trip, as the clock module listens for it. 30 s at 1.5
  // in-game minutes a minute make 0.75, and the part below a whole minute is dropped.
  c.Events().PushEvent(StartTravelEvent{.TotalTime = 30});  // 0.75 minutes: none
  EXPECT_EQ(module.GetTime().Minutes, 0u);
  struct Case {
    uint32_t Hours;
    TimeOfDay Part;
  };
  auto& state = dynamic_cast<TimeOfDayModuleState&>(module.ModuleState());
  // The first and last hour of each part are listed, so a bound that is off by one shows. Night
  // lies on both sides of midnight, 22 to 5, and cannot be tested as one plain range.
  for (const Case& k : std::vector<Case>{{0, TimeOfDay::Night}, {5, TimeOfDay::Night}, {6, TimeOfDay::Morning},
                                         {9, TimeOfDay::Morning}, {10, TimeOfDay::Afternoon},
                                         {17, TimeOfDay::Afternoon}, {18, TimeOfDay::Evening},
                                         {21, TimeOfDay::Evening}, {22, TimeOfDay::Night}, {23, TimeOfDay::Night}}) {
    state.Hours = k.Hours;
    EXPECT_EQ(module.GetTimeOfDay(), k.Part) << k.Hours;
  }
}

using testsupport::Hex;

TEST(TravelRecords, TheStatesKeepTheirLayouts) {
  TimeOfDayModuleState clock;
  clock.Hours = 23;
  clock.Minutes = 59;
  // Saved states depend on this layout: changing the order or the number of the fields changes the
  // bytes, and this check then fails.
  EXPECT_EQ(formats::Write(clock), Hex({0x92, 0x17, 0x3b}));
  // Fields missing from a short record read as zero or absent. They do not take the model's
  // starting charge or its maximum health.
  const auto bike = formats::Read<MotorcycleState>(Hex({0x90}));
  EXPECT_EQ(bike.Health, 0);
  EXPECT_EQ(bike.Charge, 0);
  EXPECT_FALSE(bike.BagInventory.has_value());
  GlobalMapTravelModuleState travel;
  travel.From = "a";
  travel.To = "b";
  travel.StartTime = SharedLogicTimeStamp{1};
  travel.EndTime = SharedLogicTimeStamp{2};
  travel.TravelType = TravelType::Transport;
  EXPECT_EQ(formats::Write(travel), Hex({0x96, 0xa1, 'a', 0xa1, 'b', 0x01, 0x02, 0xc2, 0x02}));
  // Reading back what was written checks that both directions agree on the positions, which the
  // byte comparison alone does not show.
  const auto back = formats::Read<GlobalMapTravelModuleState>(formats::Write(travel));
  EXPECT_EQ(back.To, "b");
  EXPECT_EQ(back.TravelType, TravelType::Transport);
}

}  // namespace
}  // namespace cairn::locations_test::travel
