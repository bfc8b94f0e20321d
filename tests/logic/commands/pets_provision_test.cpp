// The pets' provision, growth and abilities through the facade on the double executor, and the
// other pet commands: naming, releasing and nicknames.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/random/argument_errors.h"
#include "logic/commands/building_core.h"  // the home base tests' core, in tests/
#include "logic/commands/commands_member.h"
#include "logic/commands/members/money_module_cmd.h"
#include "logic/commands/members/pets_module_cmd.h"
#include "logic/commerce/money_module.h"
#include "logic/pets/pets_abilities_modifiers_module.h"
#include "logic/pets/pets_module.h"
#include "tests/logic/commands/pets_game.h"

namespace cairn::pets_test {
namespace {

using building_test::BuildingDocument;

// ---- provision ----

TEST(PetsProvision, SuppliesAreChargedInWholePeriodsFromTheLastUpdate) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  ASSERT_TRUE(g.Create("lion_adult"));
  // Every later time is an offset from t0, the start of the period for both supplies, so the steps
  // below don't depend on the clock the new game starts with.
  const int64_t t0 = g.Now();
  g.SetProvision(5, 10, t0, t0);
  const PetsProvisionController& p = g.Pets().GetProvisionInfoProvider();
  EXPECT_EQ(p.GetSupplyEndTime(PetsProvisionType::Food), t0 + 1'800'000) << "ceil(5 / 2) periods";
  EXPECT_EQ(p.GetConsumersCount(), 2);
  // OnLocation is a value of the same enum but has no supply to return, so the query throws
  // instead of answering 0, which would read as an empty supply.
  EXPECT_THROW(p.GetSupply(PetsProvisionType::OnLocation), ArgumentError);
  // At and Last are offsets in milliseconds from t0. Need is read before the tick, Food and Last
  // after it.
  struct Step {
    int64_t At;
    bool Need;
    int32_t Food;
    int64_t Last;
  };
  // With two pets and a period of 600'000 ms, a tick is needed only once more than a whole period
  // has passed. At 1'200'000 two periods are charged at once: 5 - 2 * 2 = 1. At 1'800'001 one more
  // period takes the last unit and is held at 0, and the period start moves to 1'800'000, not to
  // the time of the tick, so the extra millisecond still counts.
  for (const Step& s : {Step{600'000, false, 5, 0}, Step{600'001, true, 5, 0}, Step{1'200'000, true, 1, 1'200'000},
                        Step{1'500'000, false, 1, 1'200'000}, Step{1'800'001, true, 0, 1'800'000}}) {
    g.Now() = t0 + s.At;
    EXPECT_EQ(g.NeedTick(), s.Need) << s.At;
    if (s.At != 600'001 && s.Need) g.Tick();  // one period and a millisecond: needed, left for later
    EXPECT_EQ(g.Provision().FoodSupply, s.Food) << s.At;
    EXPECT_EQ(g.Provision().LastFoodUpdateTime, t0 + s.Last) << s.At;
  }
  EXPECT_TRUE(g.Pets().HasLackOfProvision());
  // Exhaustion starts at the time of the tick that found the supply empty, one millisecond after
  // the period boundary kept as the last update.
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
  // Thirty days hold 4320 periods of 600 s, so 8640 units are due and the 10 end at 0. The second
  // period, 2'200'000'000 ms, is above the 32-bit maximum: one period leaves 10 - 2 = 8, and at
  // NextAt 2'180'000'000 ms have passed since the new start, still less than a period though also
  // beyond 32 bits. With a period of 0 the food is gone at the first tick and the start stays at
  // t0.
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

// Items go from the inventory into a provision slot, and feeding or watering turns them into
// supply. Slot 0 takes only food and slot 1 only water, and each refusal must leave the counts as
// they were.
TEST(PetsProvision, FeedingAndWateringFromTheProvisionStorage) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
  ASSERT_TRUE(g.Create("lion_adult"));
  // The refused water stays in the inventory, which is why the later stocking of slot 1 with 2
  // units ends with 4 there.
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
  // Take empties the record, so dropping the setup's events here lets each comparison below see
  // only its own command.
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
  // The water had run out, so its period restarts at the time of watering. Keeping t0 would charge
  // the new water for 5 seconds in which there was none.
  EXPECT_EQ(g.Provision().LastWaterUpdateTime, t0 + 5'000);
  EXPECT_EQ(g.ProvisionSlot(1).second, 2);
  // With food already at 10, the water ends the last shortage, so the exhaustion is lifted and the
  // abilities change in the same command, after the supply's own event.
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Water", "Exhaustion", "AbilitiesChanged"}));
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
  // These ten seconds pass inside the pause and must not count as growth, so the finish is
  // measured from t1.
  g.Now() += 10'000;
  const int64_t t1 = g.Now();
  g.SetProvision(10, 10, t1, t1);
  g.Tick();
  EXPECT_FALSE(growth.GrowthIsPaused());
  EXPECT_EQ(g.State().PetsGrowth->front().ExpectedFinishTime, t1 + 3'600'000) << "the whole time from the pause's end";

  // The cost is the configured 10 times the share of the 3'600'000 ms still left. Half left costs
  // 5, a quarter gives 2.5 and rounds to 2, three quarters give 7.5 and round to 8. The times may
  // run backwards because the cost is only queried and no tick is made.
  for (const auto& [at, cost] : std::vector<std::pair<int64_t, int32_t>>{{1'800'000, 5}, {2'700'000, 2}, {900'000, 8}}) {
    g.Now() = t1 + at;
    EXPECT_EQ(growth.GetGrowthSpeedUpCost(1), cost) << at << " (halves to even)";
  }

  // The tick without food starts the pause with 3'600'000 - 100'000 = 3'500'000 ms left. That
  // remainder is kept until the tick at 700'000 resumes growth, which puts the finish at 700'000 +
  // 3'500'000 = 4'200'000.
  g.Now() = t1 + 100'000;
  g.SetProvision(0, 10, g.Now(), g.Now());
  g.Tick();
  g.Now() = t1 + 700'000;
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
  // Refilling at the current time leaves no elapsed supply period pending when the stage is
  // raised.
  g.SetProvision(10, 10, g.Now(), g.Now());
  pets.RaisePetStage(1);
  // The number in these events is the pet's id, not its level or stage.
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Level 1", "Stage 1", "StateChanged 1"}));
  EXPECT_TRUE(g.Pet(1).IsAdult());
  EXPECT_EQ(g.Pet(1).Level, 1);
  EXPECT_TRUE(g.State().PetsGrowth->empty());

  ASSERT_TRUE(g.Create("lion_cub"));
  MoneyModule& money = *g.Exec.FirstCore().Get<MoneyModule>();
  // The whole balance is spent through the facade, so both cores lose the same amount; changing
  // the first core's module directly would make them disagree.
  MemberOf<MoneyModuleCmd>(g.Facade).SpendMoney(static_cast<uint32_t>(money.GetMoneyAmount()));
  g.Events.Take();
  pets.SpeedUpPetGrowth(2);
  pets.SpeedUpPetGrowth(1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"SpeedUp 2 refused", "SpeedUp 1 refused"}))
      << "no coins; an adult has no growth";
  MemberOf<MoneyModuleCmd>(g.Facade).AddMoney(100u);
  pets.SpeedUpPetGrowth(2);
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"SpeedUp 2 paid"});
  // The clock has not moved since the cub was created, so the full cost of 10 is taken from the
  // 100. Paying only finishes the growth: no stage event came, and the stage still has to be
  // raised by its own command.
  EXPECT_EQ(money.GetMoneyAmount(), 90);
  EXPECT_TRUE(growth.CanRaisePetStage(2));
  EXPECT_TRUE(g.CoresAgree());
}

// Abilities that take the whole growth speed away would put the finish beyond any time: it is
// held to the last one instead of wrapping into the past.
TEST(PetsGrowth, AGrowthSpeedOfNothingNeverFinishes) {
  PetsGame g;
  ASSERT_GE(g.BuildEnclosure(), 0);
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
  EXPECT_EQ(abilities.GetPetWithUnseenAbilities(), &g.Pet(1));
  EXPECT_EQ(abilities.GetMaxAbilities(g.Pet(1)), 2);
  // Ability indexes start at 0, so 1 is the second ability, which opens at level 4. Index 2 is
  // past the maximum of 2 abilities and gives -1.
  EXPECT_EQ(abilities.GetPetLevelForAbility(g.Pet(1), 1), 4);
  EXPECT_EQ(abilities.GetPetLevelForAbility(g.Pet(1), 2), -1);
  MemberOf<PetsModuleCmd>(g.Facade).MarkPetAbilitiesAsSeen(1);
  EXPECT_EQ(abilities.GetPetWithUnseenAbilities(), nullptr);

  const auto& modifiers = *g.Exec.FirstCore().Get<PetsAbilitiesModifiersModule>();
  // Which ability is rolled depends on the random draw, so the two places an ability can show up
  // are added together, and the checks hold for either one.
  const auto effect = [&] {  // the two bundled abilities change the health bonus and the pet spawn
    return modifiers.Bonuses().At(Stats::MaxHealth).Abs + modifiers.SpawnModifier().Pct;
  };
  // Full supplies rule out exhaustion, so the 0 below can come only from the pet's storage.
  g.SetProvision(10, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_EQ(effect(), 0.0f) << "a pet in the main storage gives nothing";
  g.Events.Take();
  MemberOf<PetsModuleCmd>(g.Facade).TryTransferPetElement(kMain, 0, kGuard);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Move 1 0>1", "StorageChanged", "AbilitiesChanged"}));
  // The power is copied because the list gains a second ability further down, and a reference into
  // it might not survive that.
  const float first = g.Pet(1).Abilities->front().Power;
  EXPECT_EQ(effect(), first);
  EXPECT_EQ(abilities.GetActivePetsAbilities().size(), 1u);

  g.Now() += 10 * kPeriod;  // 100 experience: level 4, which allows the second
  g.Tick();
  ASSERT_EQ(g.Pet(1).Level, 4);
  ASSERT_EQ(g.Pet(1).Abilities->size(), 2u);
  EXPECT_NE(g.Pet(1).Abilities->at(0).AbilityId, g.Pet(1).Abilities->at(1).AbilityId);
  EXPECT_EQ(effect(), first + g.Pet(1).Abilities->back().Power);

  g.SetProvision(0, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_EQ(effect(), 0.0f) << "exhausted pets give nothing";
  g.SetProvision(10, 10, g.Now(), g.Now());
  g.Tick();
  EXPECT_GT(effect(), 0.0f);
  EXPECT_TRUE(g.CoresAgree());
}

// The controller is built without a game so that its random draws can be counted: a second
// generator with the same seed repeats the expected draws, and any extra or missing one pulls the
// two apart.
TEST(PetsAbilities, ACheckWithoutCandidatesDrawsNothing) {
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

  // Both generators are seeded only after the controllers are built, so nothing drawn during setup
  // could shift one against the other.
  random.ResetBySeed(7);
  reference.ResetBySeed(7);
  const std::optional<PetAbility> last = controller.CreateAbility(pet);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->AbilityId, WithIdItemHashName("pet_ability_keen_nose")) << "the one left";
  // The result is dropped; the call only advances the reference. Even with a single candidate left
  // the table is drawn from, and that draw comes before the one for the power.
  reference.NextFloat(0, 10);  // the table's draw
  EXPECT_EQ(last->Power, reference.NextFloat(0.05f, 0.1f));

  pet.Abilities->push_back(*last);
  EXPECT_FALSE(controller.CreateAbility(pet).has_value());
  // Equal next values show that the failed call consumed nothing, since both streams are still at
  // the same position.
  EXPECT_EQ(random.Next(), reference.Next()) << "no candidate, no draw";
}

TEST(PetsCommands, NamingReleasingAndNicknames) {
  PetsGame g;
  g.ThreePets();
  EXPECT_EQ(g.Pets().GenerateRandomName(1), "pet_name_rex");
  // No pet has id 9, and the query answers with an empty name instead of failing.
  EXPECT_EQ(g.Pets().GenerateRandomName(9), "");
  auto& pets = MemberOf<PetsModuleCmd>(g.Facade);
  // Only the first of the three calls changes anything: the second repeats the name and the third
  // names an unknown pet, so a single event is expected.
  pets.ChangePetName(1, "Rex");
  pets.ChangePetName(1, "Rex");
  pets.ChangePetName(9, "Rex");
  EXPECT_EQ(g.Events.Take(), std::vector<std::string>{"StateChanged 1"}) << "the same name again pushes nothing";
  EXPECT_EQ(*g.Pet(1).Name, "Rex");

  // The pet is moved to the guard storage first so that its removal also has to report changed
  // abilities and drop its guard time.
  pets.TryTransferPetElement(kMain, 0, kGuard);
  g.Events.Take();
  // The second removal finds no pet and must add no events to those of the first.
  pets.RemovePet(1);
  pets.RemovePet(1);
  EXPECT_EQ(g.Events.Take(), (std::vector<std::string>{"Release 1 level 3", "StorageChanged", "AbilitiesChanged"}));
  EXPECT_EQ(g.GuardLast(1), -1);
  pets.RemovePet(3);  // the baby: its growth goes too
  EXPECT_TRUE(g.State().PetsGrowth->empty());
  // Pet 2 is still there, so the module may not be removed yet; it may once the last pet is
  // released.
  EXPECT_FALSE(g.Pets().CanRemove());
  pets.RemovePet(2);
  EXPECT_TRUE(g.Pets().CanRemove()) << "no pet left";
  EXPECT_TRUE(g.CoresAgree());
}

}  // namespace
}  // namespace cairn::pets_test
