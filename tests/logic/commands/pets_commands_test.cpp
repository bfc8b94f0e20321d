/*
 * Drives the pets of a whole game through the facade's commands and checks events, storages, guard
 * experience, provision, growth and abilities. A typical test builds an enclosure, creates pets,
 * moves the game's clock and then ticks; the order counts, because what is due is worked out from
 * the clock at the tick. Commands run on two cores, and CoresAgree shows that both came to the
 * same state. A few tests use a storage, a controller or the definitions alone, and small edits to
 * the bundled document set up the edge values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/events/logic_events.h"
#include "core/random/argument_errors.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/game_library.h"
#include "logic/pets/pets_abilities_modifiers_module.h"
#include "logic/pets/pets_module.h"
#include "serialization/json/json_save_file_utility.h"
#include "tests/logic/commands/building_defs.h"
#include "tests/logic/commands/pets_core.h"

namespace cairn::pets_test {
namespace {

using building_test::BuildingDocument;

// Changes only the first match, so the pattern must be long enough to name the intended row. A
// missing pattern fails the test, with its text shown, and gives the document back unchanged.
std::string Replaced(std::string doc, const std::string& from, const std::string& to) {
  const size_t at = doc.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) doc.replace(at, from.size(), to);
  return doc;
}

TEST(PetsCommands, CreatingPetsNeedsHomeAnEnclosureAndRoomInTheMainStorage) {
  PetsGame g;
  EXPECT_FALSE(g.Create("lion_cub"));
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"TakeFail 2"}) << "no enclosure";
  // The kind of item is checked before the enclosure: with no enclosure built, a cub reports a
  // failure, but wood, which is no pet, is refused with no event at all.
  EXPECT_FALSE(g.Create("wood")) << "no pet item";
  EXPECT_TRUE(g.Events.Take().empty());

  ASSERT_GE(g.BuildEnclosure(), 0);
  EXPECT_TRUE(g.Pets().EnclosureIsActive());
  EXPECT_EQ(g.Pets().GetCurrentEnclosureLevel(), 1);
  // Slots hold pet ids, and 0 stands for an empty slot; the first pet gets id 1.
  EXPECT_EQ(g.Slots(PetStorageType::Main), (List<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{0, 0}));
  EXPECT_EQ(g.Slots(PetStorageType::Rest), (List<int32_t>{0, 0}));
  EXPECT_TRUE(g.Slots(PetStorageType::Companion).empty());
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"StorageChanged"});

  EXPECT_TRUE(g.Create("lion_adult"));
  // A new game has no provision: the pet is exhausted at once, and the module knew the lack
  // from the start, so no exhaustion event follows.
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Level 1", "NewAbility 1", "StorageChanged", "NewPet 1"}));
  // The number in the recorded Level and NewAbility events is the pet's id, not its level: Level 1
  // above belongs to pet 1, which the adult item creates at level 3.
  EXPECT_EQ(g.Pet(1).Level, 3);
  EXPECT_EQ(g.Pet(1).ExhaustionStartTime, g.Now());
  EXPECT_EQ(g.State().Provision->LastFoodUpdateTime, g.Now()) << "consumption counts from the first pet";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.Create("lion_cub"));
  EXPECT_EQ(g.Slots(PetStorageType::Main), (List<int32_t>{1, 2, 3, 4}));
  // Take hands over the events recorded since the last Take and empties the record, so a bare call
  // drops those of the setup and the next check sees only what follows.
  g.Events.Take();
  EXPECT_FALSE(g.Create("lion_cub"));
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"TakeFail 0"});

  MemberOf<LocationsGeneratorModuleCmd>(g.Facade).SetCurrentLocation(std::string("driftwood_isle"));
  EXPECT_FALSE(g.Create("lion_cub"));
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"TakeFail 1"}) << "away from home, even when full";
  EXPECT_FALSE(g.Pets().CanRemove()) << "the enclosure stays while pets exist";
  EXPECT_TRUE(g.CoresAgree());
}

TEST(PetsCommands, TransfersFollowThePlacementRules) {
  PetsGame g;
  // Leaves adults 1 and 2 and baby 3 in main slots 0 to 2, with slot 3 free.
  g.ThreePets();
  // A baby may not guard: the checked move names the reason, the swap itself refuses silently.
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 2, kGuard);
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"TransferFail 2 1 0"});
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 2, kGuard, 0);
  EXPECT_TRUE(g.Events.Take().empty());

  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 0, kGuard);
  // Move gives the pet's id, then the numbers of the source and target storage: 0 is main, 1 guard
  // and, further down, 3 rest. This command picks the target slot itself, while SwapPetsElements
  // names both slots.
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Move 1 0>1", "StorageChanged", "AbilitiesChanged"}));
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{1, 0}));
  // The guard entry starts at the time of the move; -1, checked further down, means the pet has no
  // entry.
  EXPECT_EQ(g.GuardLast(1), g.Now());
  EXPECT_TRUE(g.Pets().IsGettingExperience(1));

  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 1, kCompanion);
  EXPECT_TRUE(g.Events.Take().empty()) << "the companion storage has no slot";

  // Inside one storage a swap is always allowed and moves nobody between storages.
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kGuard, 0, kGuard, 1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"StorageChanged", "AbilitiesChanged"}));
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{0, 1}));

  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 1, kGuard, 0);
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{2, 1}));
  // Into a full guard storage: a swap with its slot 0; the displaced pet takes the source slot.
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kGuard, 0, kMain, 1);
  // The swap before put pet 2 back, so main is 0, 2, 3, 0 and slot 0 has nothing to send. The two
  // swaps that follow bring pet 2 to main slot 0 and from there to guard slot 0.
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 0, kRest);
  EXPECT_EQ(g.Slots(PetStorageType::Rest), (List<int32_t>{0, 0})) << "main slot 0 is empty";
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 1, kMain, 0);
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 0, kGuard, 0);  // guard is 2, 1 again
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{2, 1}));
  g.Events.Take();
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 2, kGuard);
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"TransferFail 2 1 0"}) << "the baby still may not";

  // Leaving the guard ends the entry; the experience earned stays.
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kGuard, 1, kRest, 0);
  EXPECT_EQ(g.GuardLast(1), -1);
  EXPECT_EQ(g.Slots(PetStorageType::Rest), (List<int32_t>{1, 0}));

  // Without provision only the main storage takes pets: the rest rule is no reason the check
  // reports, but the swap refuses.
  g.SetSupplies(0);
  g.Tick();
  g.Events.Take();
  EXPECT_TRUE(g.Pets().CheckMovePetElement(PetStorageType::Guard, 0, PetStorageType::Rest, true));
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kGuard, 0, kRest, 1);
  EXPECT_EQ(g.Slots(PetStorageType::Rest), (List<int32_t>{1, 0}));
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kRest, 0, kMain);
  EXPECT_EQ(g.Slots(PetStorageType::Main), (List<int32_t>{1, 0, 3, 0}));
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Move 1 3>0", "StorageChanged"})) << "back to main is allowed";

  // A negative index, an index one past the four main slots, an unknown source, an unknown target
  // and a storage without slots. Both commands have to turn each down without an event or an
  // exception.
  for (const auto& [from, index, to] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
           {kMain, -1, kGuard}, {kMain, 4, kGuard}, {7, 0, kMain}, {kMain, 0, 7}, {kCompanion, 0, kMain}}) {
    MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(from, index, to);
    MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(from, index, to, 0);
  }
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{}) << "no such slot or storage";
  EXPECT_TRUE(g.CoresAgree());
}

TEST(PetsCommands, GuardsEarnPerWholePeriodAndPauseWithoutProvision) {
  PetsGame g;
  g.ThreePets();
  const int64_t t0 = g.Now();
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 1, kGuard);  // pet 2, level 3
  struct Step {
    int64_t At;
    bool Need;
    int32_t Exp;
    int64_t Last;
  };
  // A period is 60,000 ms and pays 10. The last time moves by whole periods only: at 185,000 three
  // are paid and it stands at 180,000, so the 5,000 ms left over count for the next. The steps
  // build on each other, as the clock and the pet carry on.
  for (const Step& s : {Step{59'999, false, 0, 0}, Step{60'000, true, 10, 60'000}, Step{185'000, true, 30, 180'000}}) {
    g.Now() = t0 + s.At;
    EXPECT_EQ(g.NeedTick(), s.Need) << s.At;
    if (s.Need) g.Tick();
    EXPECT_EQ(g.Pet(2).CurrentExp, s.Exp) << s.At;
    if (s.Need) {
      EXPECT_EQ(g.GuardLast(2), t0 + s.Last);
    }
  }
  // Provision runs out at 200,000: the 20,000 ms since the last period pay nothing; it comes
  // back at 500,000 and the exhausted span is skipped.
  g.Now() = t0 + 200'000;
  g.SetSupplies(0);
  g.Tick();
  EXPECT_EQ(g.Pet(2).CurrentExp, 30);
  EXPECT_EQ(g.GuardLast(2), t0 + 180'000);
  g.Now() = t0 + 500'000;
  EXPECT_FALSE(g.NeedTick()) << "exhausted pets earn nothing";
  g.SetSupplies(10);
  g.Tick();
  // The last time comes to stand 300,000 ms after the 180,000 it had, 20,000 ms before the
  // supplies returned, so the next period is full at 540,000 and not at 560,000.
  EXPECT_EQ(g.GuardLast(2), t0 + 480'000);
  g.Now() = t0 + 539'999;
  EXPECT_FALSE(g.NeedTick());
  g.Now() = t0 + 540'000;
  EXPECT_TRUE(g.NeedTick());

  // 250 at once from level 3: level 4 with 150 left, then level 5 (the rarity's top) with 30.
  g.Now() = t0 + 480'000 + 22 * kPeriod;
  g.Events.Take();
  g.Tick();
  // Level 4 allows a second ability, which the guard activates; the provision is charged too.
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"StateChanged 2", "Level 2", "NewAbility 2", "AbilitiesChanged",
                                                       "Level 2", "Food", "Water"}));
  EXPECT_EQ(g.Pet(2).Level, 5);
  EXPECT_EQ(g.Pet(2).CurrentExp, 30);
  EXPECT_EQ(g.Pets().GetProgressInfoProvider().GetLevelProgress(g.Pet(2)), 1.0f) << "at the top";

  // A stint of 30 days: the periods and the new last time are counted in 64 bits.
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 0, kGuard);  // pet 1
  const int64_t start = g.Now();
  // 2,592,000,000 ms is more than a signed 32-bit integer holds. It makes 43,200 periods and
  // 432,000 experience; the climb from level 3 to 5 takes 100 and 120 of it, which leaves 431,780.
  g.Now() = start + 2'592'000'000;
  g.Tick();
  EXPECT_EQ(g.GuardLast(1), start + 2'592'000'000);
  EXPECT_EQ(g.Pet(1).Level, 5);
  EXPECT_EQ(g.Pet(1).CurrentExp, 432'000 - 100 - 120);
  EXPECT_TRUE(g.CoresAgree());

  // A save of guarding pets loads back to the same states, in both forms.
  const auto hash = [](const items_test::ItemsCore& c) { return c.Core->Get<IModulesChangesTracker>()->ModulesHash(); };
  const std::string text = json::JsonSaveFileUtility::WriteModuleStates(g.core.Core->ModulesStates());
  items_test::ItemsCore fromText(PetsLibrary(), Defs(BuildingDocument()), json::JsonSaveFileUtility::ReadModuleStates(text));
  // One hash over the module states compares two whole games, so the state read back from the JSON
  // text, and below from the bytes, needs no field-by-field check.
  EXPECT_EQ(hash(fromText), hash(g.core));
  items_test::ItemsCore fromBytes(PetsLibrary(), Defs(BuildingDocument()),
                                  g.core.Serializer->Deserialize<ModuleStateList>(g.core.Core->SerializedState()));
  EXPECT_EQ(hash(fromBytes), hash(g.core));
}

TEST(PetsCommands, AGuardPeriodOfNothingGrantsNothingAndHugeExperienceSaturates) {
  PetsGame none([](std::string doc) {
    return Replaced(doc, "\"guardStaminaReductionTimer\": \"60.0\"", "\"guardStaminaReductionTimer\": \"0.0\"");
  });
  none.ThreePets();
  MemberOf<PetsModuleCmd>(none.Facade).TryTransferPetElement(kMain, 0, kGuard);
  none.Now() += 10 * kPeriod;
  EXPECT_FALSE(none.NeedTick());
  EXPECT_FALSE(none.NeedTick());
  none.Tick();
  EXPECT_EQ(none.Pet(1).CurrentExp, 0);
  // Two questions and a tick leave just two lines in the log, so the message is written once for a
  // core and not once a call.
  EXPECT_EQ(std::count_if(none.core.Log->begin(), none.core.Log->end(),
                          [](const std::string& line) { return line.find("guard period of 0 ms") != std::string::npos; }),
            2)
      << "once on each core";

  PetsGame huge([](std::string doc) {
    return Replaced(doc, "\"expPerOneStamina\": \"10\"", "\"expPerOneStamina\": \"2000000000\"");
  });
  huge.ThreePets();
  MemberOf<PetsModuleCmd>(huge.Facade).TryTransferPetElement(kMain, 0, kGuard);
  // Two periods at 2,000,000,000 would be 4,000,000,000. The sum is held to 2,147,483,647 first,
  // and only then do the levels take their 100 and 120 from it.
  huge.Now() += 2 * kPeriod;
  huge.Tick();
  EXPECT_EQ(huge.Pet(1).Level, 5);
  EXPECT_EQ(huge.Pet(1).CurrentExp, std::numeric_limits<int32_t>::max() - 100 - 120);
  // With level 5 reached nothing more is taken off, so 2,147,483,427 plus one more period stays at
  // the limit.
  huge.Now() += kPeriod;
  huge.Tick();
  EXPECT_EQ(huge.Pet(1).CurrentExp, std::numeric_limits<int32_t>::max()) << "held at the top, never wrapped";
  EXPECT_TRUE(huge.CoresAgree());
}

TEST(PetsCommands, GradesResizeTheStoragesAndASmallerGradeLosesNoPet) {
  PetsGame g([](std::string doc) {
    // A second grade smaller than the first, to show what shrinking does.
    return Replaced(doc, "{\"gradeLvl\": \"2\", \"mainCapacity\": \"6\", \"guardCapacity\": \"3\", \"restCapacity\": \"3\"",
                    "{\"gradeLvl\": \"2\", \"mainCapacity\": \"1\", \"guardCapacity\": \"1\", \"restCapacity\": \"0\"");
  });
  const int32_t tile = g.BuildEnclosure();
  ASSERT_GE(tile, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.Create("lion_adult"));
  g.SetSupplies(10);
  g.Tick();
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 0, kGuard, 1);  // pet 1 in guard slot 1
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 1, kRest, 1);   // pet 2 in rest slot 1
  g.Events.Take();
  auto& building = MemberOf<BuildingModuleCmd>(g.Facade);
  ASSERT_TRUE(building.SpendForUpgrade(tile));
  building.Upgrade(tile);
  EXPECT_EQ(g.Pets().GetCurrentEnclosureLevel(), 2);
  // Each storage keeps its pets in the slots that stay; the rest pet finds no slot there and
  // stays in the main storage, which grows past its capacity for it.
  EXPECT_EQ(g.Slots(PetStorageType::Main), (List<int32_t>{3, 2}));
  // Before the upgrade main is 0, 0, 3, 0, guard 0, 1 and rest 0, 2. Guard closes up to its one
  // slot, so pet 1 moves from slot 1 to 0. Main keeps pet 3 in its one slot, and pet 2 from the
  // lost rest storage is added behind it.
  EXPECT_EQ(g.Slots(PetStorageType::Guard), (List<int32_t>{1}));
  EXPECT_TRUE(g.Slots(PetStorageType::Rest).empty());
  EXPECT_EQ(g.GuardLast(1), g.Now()) << "still guarding";
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"StorageChanged"}));
  EXPECT_FALSE(building->CanRemove(tile)) << "pets live there";
  EXPECT_TRUE(g.CoresAgree());
}

TEST(PetsCommands, TheEnclosureFollowsItsBuildingEvents) {
  PetsGame g;
  const int32_t tile = g.BuildEnclosure();
  ASSERT_GE(tile, 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  g.Events.Take();
  ASSERT_TRUE(MemberOf<BuildingModuleCmd>(g.Facade).SpendForUpgrade(tile));
  MemberOf<BuildingModuleCmd>(g.Facade).Upgrade(tile);
  EXPECT_EQ(g.Pets().GetCurrentEnclosureLevel(), 2);
  EXPECT_EQ(g.Slots(PetStorageType::Main), (List<int32_t>{1, 0, 0, 0, 0, 0})) << "new slots at the end";
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"StorageChanged"});

  // The same level again while it stands changes nothing.
  g.core.Events().PushEvent(UpgradeBuildEvent{tile, "pet_enclosure_lvl_2"});
  g.core.Events().PushEvent(ApplyBuildEvent{tile, "stone"});
  EXPECT_TRUE(g.Events.Take().empty());
  // Removed, the grade stays; built again at that level, the grade applies again.
  g.core.Events().PushEvent(RemoveBuildEvent{tile, "pet_enclosure_lvl_2"});
  EXPECT_FALSE(g.Pets().EnclosureIsActive());
  EXPECT_EQ(g.Pets().GetCurrentEnclosureLevel(), 2);
  g.core.Events().PushEvent(ApplyBuildEvent{tile, "pet_enclosure_lvl_2"});
  EXPECT_TRUE(g.Pets().EnclosureIsActive());
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"StorageChanged"});
}

TEST(PetsCommands, TheEnclosureParametersTakeTheAbilitiesModifiers) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  const EnclosureParametersProvider& p = g.Pets().GetParametersProvider();
  EXPECT_EQ(p.GetFoodCapacity(), 10) << "no modifier";
  EXPECT_EQ(p.GetFoodConsumeTime(), 600);
  EXPECT_EQ(p.GetGrowthSpeed(), 1.0f);
  // The provider was fetched before and reads the modifiers at each call, so a write through this
  // reference shows in the next getter without a tick or an event.
  PetModifiers& m = *g.core.Core->Get<PetModifiers>();
  struct Case {
    PetsEnclosureParam Param;
    AbsPctModificator Mod;
    int32_t Expected;
  };
  // The percentage works on the base before the absolute part is added: water capacity 10 with {1,
  // 1} is 10 * 2 + 1 = 21, where adding first would give 22. A food capacity of 11.5 comes out as
  // 12, while the guard's 12.5 below is cut to 12.
  for (const Case& c : {Case{PetsEnclosureParam::FoodCapacity, {0, 0.15f}, 12},
                        Case{PetsEnclosureParam::FoodCapacity, {0, 0.2f}, 12},
                        Case{PetsEnclosureParam::FoodConsumeTime, {0, -0.1f}, 540},
                        Case{PetsEnclosureParam::FoodConsumeTime, {2, 0}, 602},
                        Case{PetsEnclosureParam::WaterCapacity, {1, 1}, 21}}) {
    m.Enclosure = {{c.Param, c.Mod}};
    const int32_t got = c.Param == PetsEnclosureParam::FoodCapacity      ? p.GetFoodCapacity()
                        : c.Param == PetsEnclosureParam::FoodConsumeTime ? p.GetFoodConsumeTime()
                                                                         : p.GetWaterCapacity();
    EXPECT_EQ(got, c.Expected) << static_cast<int>(c.Param);
  }
  m.Guard = {0, 0.25f};
  EXPECT_EQ(g.Pets().GetGuardController().GetExperienceForGuardTick(), 12) << "floor of 12.5";
}

TEST(PetsCommands, StorageLocksStatsAndLevelsReadTheirRows) {
  PetsGame g;
  const PetsStoragesController& s = g.Pets().GetPetsStoragesInfoProvider();
  // The lock is the enclosure level that opens a slot: level 1 has four main slots and level 2 has
  // six, so slot 0 gives 1, slot 4 gives 2, and slot 6, which no level has, gives -1. The answers
  // need no enclosure, as none is built yet.
  for (const auto& [type, index, lock] : std::vector<std::tuple<PetStorageType, int32_t, int32_t>>{
           {PetStorageType::Main, 0, 1}, {PetStorageType::Main, 4, 2}, {PetStorageType::Main, 6, -1},
           {PetStorageType::Guard, 2, 2}, {PetStorageType::Companion, 0, -1}})
    EXPECT_EQ(s.GetStorageElementLock(type, index), lock) << static_cast<int>(type) << " " << index;
  EXPECT_EQ(s.GetMaxCapacity(PetStorageType::Main), 6);
  EXPECT_EQ(s.GetMaxCapacity(PetStorageType::Companion), 1);
  EXPECT_EQ(s.GetMaxCapacity(static_cast<PetStorageType>(9)), -1);

  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  ASSERT_TRUE(g.Create("lion_cub"));
  EXPECT_EQ(g.Pets().GetPetStats(1), (PetStats{7.0f, 0.05f, 1.5f, 1.0f, 30}));
  EXPECT_EQ(g.Pets().GetPetStats(9), PetStats{});
  const PetsLevelExperienceController& levels = g.Pets().GetProgressInfoProvider();
  EXPECT_EQ(levels.GetLevelProgress(g.Pet(1)), 0.0f);
  // The pet holds one ability at level 3; two are allowed from level 4, and no level allows it
  // three, hence -1.
  EXPECT_EQ(levels.GetFutureLevelWithAbilities(g.Pet(1), 2), 4);
  EXPECT_EQ(levels.GetFutureLevelWithAbilities(g.Pet(1), 3), -1);
  // A baby earns nothing, whatever the source.
  const int32_t before = g.Pet(2).CurrentExp;
  MemberOf<PetsModuleCmd>(g.Facade).SwapPetsElements(kMain, 1, kGuard, 0);
  EXPECT_EQ(g.Pet(2).CurrentExp, before);
}

TEST(PetsDefinitions, ThePetItemsAndTheLoadCheck) {
  const auto defs = building_test::BuildingDefs();
  const PetTemplate* cub = nullptr;
  ASSERT_TRUE(defs->TryGetValue("lion_cub", cub));
  EXPECT_EQ(cub->GetIconName(), "lion_cub_icon");
  EXPECT_EQ(cub->StackSize, 1);
  EXPECT_EQ(cub->Rarity, RarityType::norarity);
  EXPECT_NO_THROW(CheckGameDefinitions(*defs));

  struct Case {
    const char* name;
    std::string from, to;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"the epic settings made common: epic has none", "\"rarityType\": \"3\"", "\"rarityType\": \"0\"",
       "definitions document: no PetsRaritySettings record for pet rarity Epic"},
      {"a rarity id naming no config", "\"raiseRarityChance\": \"0.1\", \"rarityId\": \"\\\"common\\\"\"",
       "\"raiseRarityChance\": \"0.1\", \"rarityId\": \"\\\"mythic\\\"\"",
       "definitions document: PetsRaritySettings of rarity 0: rarityId 'mythic' names no RarityConfig record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The changed document is built outside the try, so it must still parse; only the check is
    // expected to throw, and a document that gets through it fails the test.
    const auto broken = Defs(Replaced(BuildingDocument(), c.from, c.to));
    try {
      CheckGameDefinitions(*broken);
      ADD_FAILURE() << "loaded";
    } catch (const DefinitionsError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(PetsStorage, ShrinkingKeepsThePetsInTheSlotsThatStay) {
  struct Case {
    List<int32_t> Slots;
    int32_t Size;
    List<int32_t> After;
    List<int32_t> Displaced;
  };
  // Pets beyond the new size move into free slots that stay, in their order: {1, 0, 2, 0} cut to 2
  // gives {1, 2}. Those that find none are returned for the caller to house, as {2, 3} from {1, 2,
  // 3} cut to 1. Growing adds empty slots at the end, and a size of -1 counts as 0.
  for (const Case& c : {Case{{1, 0, 2, 0}, 2, {1, 2}, {}}, Case{{0, 0, 0, 5}, 1, {5}, {}},
                        Case{{1, 2, 3}, 1, {1}, {2, 3}}, Case{{1}, 3, {1, 0, 0}, {}}, Case{{4, 0}, -1, {}, {4}}}) {
    PetsStorage storage;
    for (int32_t id : c.Slots) storage.Elements->push_back({id});
    storage.Capacity = static_cast<int32_t>(c.Slots.size());
    EXPECT_EQ(storage.Resize(c.Size), c.Displaced);
    List<int32_t> after;
    for (const PetStorageElement& e : *storage.Elements) after.push_back(e.PetId);
    EXPECT_EQ(after, c.After);
    EXPECT_EQ(storage.Capacity, static_cast<int32_t>(c.After.size()));
  }
}

// ---- provision ----

TEST(PetsProvision, SuppliesAreChargedInWholePeriodsFromTheLastUpdate) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  ASSERT_TRUE(g.Create("lion_adult"));
  const int64_t t0 = g.Now();
  // Food 5 and water 10, both counted from t0. Each of the two pets eats one unit in 600,000 ms,
  // so 5 food reaches into a third period, which ends at 1,800,000.
  g.SetProvision(5, 10, t0, t0);
  const PetsProvisionController& p = g.Pets().GetProvisionInfoProvider();
  EXPECT_EQ(p.GetSupplyEndTime(PetsProvisionType::Food), t0 + 1'800'000) << "ceil(5 / 2) periods";
  EXPECT_EQ(p.GetConsumersCount(), 2);
  EXPECT_THROW(p.GetSupply(PetsProvisionType::OnLocation), ArgumentError);
  struct Step {
    int64_t At;
    bool Need;
    int32_t Food;
    int64_t Last;
  };
  // Exactly one period is not yet due, one millisecond more is. The tick at 1,200,000 charges two
  // periods at once, 5 - 2 * 2 = 1, and the last one wants 2 with only 1 left, so the food stops
  // at 0. The last time moves by whole periods.
  for (const Step& s : {Step{600'000, false, 5, 0}, Step{600'001, true, 5, 0}, Step{1'200'000, true, 1, 1'200'000},
                        Step{1'500'000, false, 1, 1'200'000}, Step{1'800'001, true, 0, 1'800'000}}) {
    g.Now() = t0 + s.At;
    EXPECT_EQ(g.NeedTick(), s.Need) << s.At;
    if (s.At != 600'001 && s.Need) g.Tick();  // one period and a millisecond: needed, left for later
    EXPECT_EQ(g.Provision().FoodSupply, s.Food) << s.At;
    EXPECT_EQ(g.Provision().LastFoodUpdateTime, t0 + s.Last) << s.At;
  }
  EXPECT_TRUE(g.Pets().HasLackOfProvision());
  // Exhaustion starts at the time of the tick that noticed the lack, one millisecond after the
  // supply's calculated end.
  EXPECT_EQ(g.Pet(1).ExhaustionStartTime, t0 + 1'800'001);
  EXPECT_EQ(p.GetSupplyRemainsTime(PetsProvisionType::Food), 0);
  EXPECT_TRUE(g.CoresAgree());
}

// Long spans and a period of nothing: the periods, the eaten units and the new period start
// are counted in 64 bits and held to range, so nothing is charged twice or wraps.
TEST(PetsProvision, LongAbsencesAndAPeriodOfNothingStayInRange) {
  struct Case {
    const char* Period;  // food period, seconds
    int64_t At;          // ms after the last update
    int32_t Food;
    int64_t Last;        // the new period start, after the last update
    int64_t NextAt;      // a later time that must not charge again
  };
  // 600 s over 30 days are 4,320 periods, far more than the food lasts, and the last time still
  // moves by all of them. 2,200,000 s is a period too long for signed 32-bit milliseconds: one has
  // passed, 10 - 2 = 8 is left, and the second ends at 4,400,000,000, after the later time. A
  // period of 0 uses up all the food at once and leaves the last time where it was.
  for (const Case& c : {Case{"600.0", 2'592'000'000, 0, 2'592'000'000, 2'592'000'001},
                        Case{"2200000.0", 2'300'000'000, 8, 2'200'000'000, 4'380'000'000},
                        Case{"0.0", 1, 0, 0, 2}}) {
    PetsGame g([&](std::string doc) {
      return Replaced(doc, "\"foodScaleReductionTimer\": \"600.0\"",
                      std::string("\"foodScaleReductionTimer\": \"") + c.Period + "\"");
    });
    ASSERT_GE(g.BuildEnclosure(), 0);
    ASSERT_TRUE(g.Create("lion_adult"));
    ASSERT_TRUE(g.Create("lion_adult"));
    const int64_t t0 = g.Now();
    g.SetProvision(10, 0, t0, t0);
    g.Now() = t0 + c.At;
    g.Tick();
    EXPECT_EQ(g.Provision().FoodSupply, c.Food) << c.Period;
    EXPECT_EQ(g.Provision().LastFoodUpdateTime, t0 + c.Last) << c.Period;
    g.Now() = t0 + c.NextAt;
    EXPECT_FALSE(g.NeedTick()) << c.Period;
    EXPECT_TRUE(g.CoresAgree());
  }
}

TEST(PetsProvision, FeedingAndWateringFromTheProvisionStorage) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  g.Stock("food_water", 2, 0);
  EXPECT_EQ(g.ProvisionSlot(0), (std::pair<std::string, int32_t>{"", 0})) << "water is no food";
  g.Stock("food_meat_fried", 3, 0);
  g.Stock("food_water", 2, 1);  // with the two refused before
  EXPECT_EQ(g.ProvisionSlot(0), (std::pair<std::string, int32_t>{"food_meat_fried", 3}));
  EXPECT_EQ(g.ProvisionSlot(1), (std::pair<std::string, int32_t>{"food_water", 4}));

  // Slots that would take the other type's item, or are no slots, refuse the swap.
  for (const auto& [from, to] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {0, 2}, {-1, 0}}) {
    MemberOf<PetsModuleCmd>(g.Facade).SwapProvision(from, to);
    EXPECT_EQ(g.ProvisionSlot(0).second, 3) << from << ">" << to;
    EXPECT_EQ(g.ProvisionSlot(1).second, 4) << from << ">" << to;
  }

  const int64_t t0 = g.Now();
  g.SetProvision(8, 0, t0, t0);
  g.Events.Take();
  MemberOf<PetsModuleCmd>(g.Facade).FeedPets();  // one item: 13, held to the capacity of 10
  EXPECT_EQ(g.Provision().FoodSupply, 10);
  EXPECT_EQ(g.ProvisionSlot(0).second, 2);
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"Food"});
  MemberOf<PetsModuleCmd>(g.Facade).FeedPets();
  EXPECT_EQ(g.ProvisionSlot(0).second, 2) << "a full supply takes no item";
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"Food"}) << "but still reports";

  g.Now() = t0 + 5'000;
  MemberOf<PetsModuleCmd>(g.Facade).WaterPets();  // from 0: two items, and a new period
  EXPECT_EQ(g.Provision().WaterSupply, 10);
  EXPECT_EQ(g.Provision().LastWaterUpdateTime, t0 + 5'000);
  // Each water adds 5, so an empty supply with a capacity of 10 takes two, and 4 - 2 = 2 stay in
  // the slot.
  EXPECT_EQ(g.ProvisionSlot(1).second, 2);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Water", "Exhaustion", "AbilitiesChanged"}));
  // Water was the only supply at nothing, so the command ends the exhaustion by itself; no tick
  // runs in between.
  EXPECT_EQ(g.Pet(1).ExhaustionStartTime, NO_EXHAUSTION);

  // An empty inventory slot may always be sent: it takes the provision back.
  MemberOf<PetsModuleCmd>(g.Facade).SetItemForProvision(1, 0, g.ItemStorages().GetFreeStackIndex(0));
  EXPECT_EQ(g.ProvisionSlot(1), (std::pair<std::string, int32_t>{"", 0}));
  MemberOf<PetsModuleCmd>(g.Facade).WaterPets();
  EXPECT_TRUE(g.Events.Take().empty()) << "an empty slot waters nothing";
  MemberOf<PetsModuleCmd>(g.Facade).SwapProvision(0, 1);  // the water slot is empty, but food may not go there
  EXPECT_EQ(g.ProvisionSlot(0).second, 2);
  EXPECT_TRUE(g.CoresAgree());
}

// ---- growth ----

TEST(PetsGrowth, ABabyGrowsPausesWithoutProvisionAndMayBeBoughtOut) {
  PetsGame g([](std::string doc) {
    return Replaced(doc, "\"puppySpeedupCost\": \"20.0\"", "\"puppySpeedupCost\": \"10.0\"");
  });
  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_cub"));  // created in a pause (no provision yet)
  const PetsGrowthController& growth = g.Pets().GetGrowthInfoProvider();
  EXPECT_TRUE(growth.GrowthIsPaused());
  g.Now() += 10'000;
  const int64_t t1 = g.Now();
  g.SetProvision(10, 10, t1, t1);
  g.Tick();
  EXPECT_FALSE(growth.GrowthIsPaused());
  EXPECT_EQ(g.State().PetsGrowth->front().ExpectedFinishTime, t1 + 3'600'000) << "the whole time from the pause's end";

  // The cost is the 10 from the definitions times the share of the 3,600,000 ms still to grow: 5
  // at half time, 2.5 at 2,700,000, which rounds to 2, and 7.5 at 900,000, which rounds to 8. The
  // last step turns the clock back, which is possible because nothing ticks in this loop.
  for (const auto& [at, cost] : std::vector<std::pair<int64_t, int32_t>>{{1'800'000, 5}, {2'700'000, 2}, {900'000, 8}}) {
    g.Now() = t1 + at;
    EXPECT_EQ(growth.GetGrowthSpeedUpCost(1), cost) << at << " (halves to even)";
  }

  g.Now() = t1 + 100'000;
  g.SetProvision(0, 10, g.Now(), g.Now());
  g.Tick();
  g.Now() = t1 + 700'000;
  // The pause began at 100,000 with 3,600,000 - 100,000 = 3,500,000 left. That rest counts on from
  // the time the supplies return, 700,000, which gives the finish at 4,200,000 below.
  EXPECT_EQ(growth.GetTimeToGrowthFinish(1), 3'500'000) << "constant during the pause";
  g.SetProvision(10, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_EQ(g.State().PetsGrowth->front().ExpectedFinishTime, t1 + 4'200'000);

  g.Events.Take();
  g.Now() = t1 + 4'199'999;
  auto& pets = MemberOf<PetsModuleCmd>(g.Facade);
  pets.RaisePetStage(1);
  EXPECT_TRUE(g.Events.Take().empty()) << "still growing";
  g.Now() = t1 + 4'200'000;
  g.SetProvision(10, 10, g.Now(), g.Now());
  pets.RaisePetStage(1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Level 1", "Stage 1", "StateChanged 1"}));
  EXPECT_TRUE(g.Pet(1).IsAdult());
  // A baby that grows up starts at level 1 and without an ability, unlike the pet of an adult
  // item, which starts at level 3 with one.
  EXPECT_EQ(g.Pet(1).Level, 1);
  EXPECT_TRUE(g.State().PetsGrowth->empty());

  ASSERT_TRUE(g.Create("lion_cub"));
  MoneyModule& money = *g.Exec.FirstCore().Get<MoneyModule>();
  MemberOf<MoneyModuleCmd>(g.Facade).SpendMoney(static_cast<uint32_t>(money.GetMoneyAmount()));
  g.Events.Take();
  pets.SpeedUpPetGrowth(2);
  pets.SpeedUpPetGrowth(1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"SpeedUp 2 refused", "SpeedUp 1 refused"}))
      << "no coins; an adult has no growth";
  MemberOf<MoneyModuleCmd>(g.Facade).AddMoney(100u);
  pets.SpeedUpPetGrowth(2);
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"SpeedUp 2 paid"});
  // The clock has not moved since the cub was created, so the full 10 is charged. The payment only
  // ends the growth time; the pet is raised by a separate command, for which it is now ready.
  EXPECT_EQ(money.GetMoneyAmount(), 90);
  EXPECT_TRUE(growth.CanRaisePetStage(2));
  EXPECT_TRUE(g.CoresAgree());
}

// Abilities that take the whole growth speed away would put the finish beyond any time: it is
// held to the last one instead of wrapping into the past.
TEST(PetsGrowth, AGrowthSpeedOfNothingNeverFinishes) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  // Written past the commands, so both cores need it; on one alone they would come apart. It has
  // to happen before the cub is created, because its finish time is calculated then. A percentage
  // of -1 takes all of the speed.
  for (SharedLogicCore* c : {&g.Exec.FirstCore(), &g.Exec.SecondCore()})
    c->Get<PetModifiers>()->Enclosure = {{PetsEnclosureParam::GrowthSpeed, {0, -1}}};
  ASSERT_TRUE(g.Create("lion_cub"));
  EXPECT_EQ(g.State().CurrentGrowthSpeed, 0.0f);
  EXPECT_EQ(g.State().PetsGrowth->front().ExpectedFinishTime, std::numeric_limits<int64_t>::max());
  g.Now() += 100'000'000;
  EXPECT_TRUE(g.Pets().GetGrowthInfoProvider().IsGrowing(1));
  EXPECT_TRUE(g.CoresAgree());
}

// ---- abilities and the other commands ----

TEST(PetsAbilities, LevelsRollAbilitiesThatTheActiveStoragesTurnIntoModifiers) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  g.Events.Take();
  ASSERT_TRUE(g.Create("lion_adult"));  // level 3 allows one ability
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Level 1", "NewAbility 1", "StorageChanged", "NewPet 1"}));
  ASSERT_EQ(g.Pet(1).Abilities->size(), 1u);
  const PetsAbilitiesController& abilities = g.Pets().GetAbilitiesInfoProvider();
  // Compares addresses: the controller returns a pointer to the pet in the game's state, not to a
  // copy, and null once no pet has unseen abilities.
  EXPECT_EQ(abilities.GetPetWithUnseenAbilities(), &g.Pet(1));
  EXPECT_EQ(abilities.GetMaxAbilities(g.Pet(1)), 2);
  // The index counts from 0: the second ability comes at level 4, and there is no third.
  EXPECT_EQ(abilities.GetPetLevelForAbility(g.Pet(1), 1), 4);
  EXPECT_EQ(abilities.GetPetLevelForAbility(g.Pet(1), 2), -1);
  MemberOf<PetsModuleCmd>(g.Facade).MarkPetAbilitiesAsSeen(1);
  EXPECT_EQ(abilities.GetPetWithUnseenAbilities(), nullptr);

  const auto& modifiers = *g.Exec.FirstCore().Get<PetsAbilitiesModifiersModule>();
  // Which of the two abilities the pet rolls is not fixed here, so both effects are added up: the
  // one it lacks gives 0, and the total is the rolled power in either case.
  const auto effect = [&] {  // the two bundled abilities change the health bonus and the pet spawn
    return modifiers.Bonuses().At(Stats::MaxHealth).Abs + modifiers.SpawnModifier().Pct;
  };
  g.SetProvision(10, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_EQ(effect(), 0.0f) << "a pet in the main storage gives nothing";
  g.Events.Take();
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 0, kGuard);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Move 1 0>1", "StorageChanged", "AbilitiesChanged"}));
  const float first = g.Pet(1).Abilities->front().Power;
  EXPECT_EQ(effect(), first);
  EXPECT_EQ(abilities.GetActivePetsAbilities().size(), 1u);
  EXPECT_TRUE(abilities.GetActivePetsAbilities().front().IsSeen) << "seen before it went on guard";

  g.Now() += 10 * kPeriod;  // 100 experience: level 4, which allows the second
  g.Tick();
  ASSERT_EQ(g.Pet(1).Level, 4);
  ASSERT_EQ(g.Pet(1).Abilities->size(), 2u);
  EXPECT_NE(g.Pet(1).Abilities->at(0).AbilityId, g.Pet(1).Abilities->at(1).AbilityId);
  // The same ability is not rolled twice for a pet, so each of the two effects holds one power,
  // and the sum is exact whichever came first.
  EXPECT_EQ(effect(), first + g.Pet(1).Abilities->back().Power);
  // The new one acts unseen; marked seen, its active copy is seen as well.
  ASSERT_EQ(abilities.GetActivePetsAbilities().size(), 2u);
  EXPECT_FALSE(abilities.GetActivePetsAbilities().back().IsSeen);
  MemberOf<PetsModuleCmd>(g.Facade).MarkPetAbilitiesAsSeen(1);
  for (const PetAbility& active : abilities.GetActivePetsAbilities()) EXPECT_TRUE(active.IsSeen);

  g.SetProvision(0, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_EQ(effect(), 0.0f) << "exhausted pets give nothing";
  g.SetProvision(10, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_GT(effect(), 0.0f);
  EXPECT_TRUE(g.CoresAgree());
}

TEST(PetsAbilities, ACheckWithoutCandidatesDrawsNothing) {
  // The controller stands alone here, with its own state and no game around it, so that nothing
  // else draws from its random.
  const std::shared_ptr<Definitions> defs = Defs(BuildingDocument());
  EventManager events;
  PetsModuleState state;
  PetsLevelExperienceController levels(state, events, *defs);
  SharedLogicRandom random;
  PetsAbilitiesController controller(events, *defs, random, state, levels);
  SharedLogicRandom reference;
  PetState pet;
  pet.Type = PetType::Lion;
  pet.Stage = PetStage::Adult;
  pet.Abilities = List<PetAbility>{PetAbility{WithIdItemHashName("pet_ability_lion_heart"), 5, true}};

  // The second random, with the same seed, repeats the expected draws in their order: one for the
  // choice, made even with a single candidate, then one for the power. A draw more, fewer or in
  // another order would change the power.
  random.ResetBySeed(7);
  reference.ResetBySeed(7);
  const std::optional<PetAbility> last = controller.CreateAbility(pet);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->AbilityId, WithIdItemHashName("pet_ability_keen_nose")) << "the one left";
  reference.NextFloat(0, 10);  // the table's draw
  EXPECT_EQ(last->Power, reference.NextFloat(0.05f, 0.1f));

  pet.Abilities->push_back(*last);
  EXPECT_FALSE(controller.CreateAbility(pet).has_value());
  // Equal next values show both randoms at the same place, so the refused call took nothing from
  // its own.
  EXPECT_EQ(random.Next(), reference.Next()) << "no candidate, no draw";
}

TEST(PetsCommands, NamingReleasingAndNicknames) {
  PetsGame g;
  g.ThreePets();
  EXPECT_EQ(g.Pets().GenerateRandomName(1), "pet_name_rex");
  EXPECT_EQ(g.Pets().GenerateRandomName(9), "");
  auto& pets = MemberOf<PetsModuleCmd>(g.Facade);
  pets.ChangePetName(1, "Rex");
  pets.ChangePetName(1, "Rex");
  pets.ChangePetName(9, "Rex");
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"StateChanged 1"}) << "the same name again pushes nothing";
  EXPECT_EQ(*g.Pet(1).Name, "Rex");

  pets.TryTransferPetElement(kMain, 0, kGuard);
  g.Events.Take();
  // The second release of the same pet finds nothing and adds no event. The guard entry goes with
  // the pet, and since it stood in an active storage, the abilities change too.
  pets.RemovePet(1);
  pets.RemovePet(1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Release 1 level 3", "StorageChanged", "AbilitiesChanged"}));
  EXPECT_EQ(g.GuardLast(1), -1);
  pets.RemovePet(3);  // the baby: its growth goes too
  EXPECT_TRUE(g.State().PetsGrowth->empty());
  EXPECT_FALSE(g.Pets().CanRemove());
  pets.RemovePet(2);
  EXPECT_TRUE(g.Pets().CanRemove()) << "no pet left";
  EXPECT_TRUE(g.CoresAgree());
}

}  // namespace
}  // namespace cairn::pets_test
