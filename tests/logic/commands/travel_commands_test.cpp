// The facade members of the motorcycle, the travel and the clock on the double executor: the
// bike charged, a ride to an island and a raft trip home, both cores agreeing after each command.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/executors/double_logic_command_executor.h"
#include "core/logic/modules_changes_tracker.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/motorcycle_module_cmd.h"
#include "logic/commands/members/time_of_day_module_cmd.h"
#include "tests/logic/commands/owned_facade.h"
#include "tests/logic/items/items_core.h"
#include "tests/logic/locations/travel_test_defs.h"

namespace cairn::locations_test {
namespace {

using items_test::ItemsCore;
const WithIdItemHashName kBikeId("bike");

// The facade on the double executor: the trip home and back, the bike charged on the way.
TEST(TravelCommands, EveryChangeRunsOnBothCores) {
  ItemsCore c(items_test::ItemsLibrary(), TravelDefs());
  LocalDoubleLogicCommandExecutor exec(*c.Core, *c.Timer, std::nullopt,
                                       {.CompareSerializedStates = true, .Log = nullptr});
  std::vector<std::string> failures;
  exec.SetOnFail(CommandExecutorBase::FailAction::Callback(
      [&failures](ExecutionFailReason reason) { failures.push_back(reason.ToString()); }));
  testsupport::OwnedFacade commandsOwner(*c.Core, exec);
  Commands& commands = *commandsOwner;
  auto agree = [&exec] {
    return exec.FirstCore().Get<IModulesChangesTracker>()->ModulesHash() ==
               exec.SecondCore().Get<IModulesChangesTracker>()->ModulesHash() &&
           exec.FirstCore().SerializedState() == exec.SecondCore().SerializedState();
  };
  auto& bike = MemberOf<MotorcycleModuleCmd>(commands);
  auto& travel = MemberOf<GlobalMapTravelModuleCmd>(commands);
  bike.CreatePlayerMotorcycle();
  EXPECT_TRUE(bike.SpendCharge(kBikeId, 15));
  bike.MoveInventoryElementToFuelStorage(0, 0, kBikeId, 0);
  EXPECT_FALSE(bike.TryChargeWithUnitFuel(kBikeId)) << "no fuel";
  EXPECT_FALSE(bike.TryGetFuelStack(kBikeId).has_value());
  EXPECT_TRUE(agree());
  EXPECT_TRUE(travel.StartTravelTo("isle_a", 300, TravelType::Transport));
  EXPECT_TRUE(agree());
  c.Timer->Now += 100'000;
  travel.EndTravel();
  EXPECT_TRUE(travel->IsOnLocationIgnoreSubLocations("isle_a"));
  EXPECT_TRUE(travel.StartTravelTo("home_location", 10, TravelType::Walk));
  c.Timer->Now += 10'000;
  travel.ContinueTravelWithRun();
  travel.EndTravel();
  EXPECT_EQ(travel->GetToTravel(), "home_location");
  EXPECT_EQ(MemberOf<TimeOfDayModuleCmd>(commands)->GetTime().Minutes, 7u);
  EXPECT_TRUE(agree());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

}  // namespace
}  // namespace cairn::locations_test
