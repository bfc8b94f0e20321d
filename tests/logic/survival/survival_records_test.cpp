// The array forms of the energy, hunger-and-thirst, stamina, stat-tick, buff, death, death-offer
// and looks states, byte for byte, and what reading does with members that are in no form.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/formats/formats.h"
#include "logic/items/items_test_defs.h"  // Hex, in tests/
#include "logic/survival/customization_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/death_trade_invitation_module.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/stamina_and_stat_ticks.h"

namespace cairn::items_test {
namespace {

template <class T>
void ExpectRoundTrip(const T& state, const Bytes& golden) {
  // Bytes are compared in both directions, so a state type needs no equality operator. A member
  // that isn't written escapes this check and needs its own expectation, as the dirty flags have
  // below.
  EXPECT_EQ(formats::Write(state), golden);
  EXPECT_EQ(formats::Write(formats::Read<T>(golden)), golden);
}

TEST(SurvivalRecords, EnergyWritesAnUnsignedEnergyAboveTheSignedRangeAndTimesInTheirShortestForm) {
  Energy energy;
  energy.CurrentEnergy = 3'000'000'000u;
  energy.StartEnergyRefreshTime = 1'700'000'000'000;
  energy.AvailableAdRecoveryPoints = -1;
  energy.LastAddAdRecoveryPoint = 0;
  // The bytes are MessagePack: 0x94 opens an array of four, 0xce and 0xcf announce unsigned
  // numbers of four and eight bytes with the high byte first, and small values such as -1 (0xff)
  // and 0 take a single byte. Members have no names, so their order is the format.
  const Bytes golden = Hex({0x94, 0xce, 0xb2, 0xd0, 0x5e, 0x00,                         // 3000000000
                            0xcf, 0x00, 0x00, 0x01, 0x8b, 0xcf, 0xe5, 0x68, 0x00,       // 1700000000000
                            0xff, 0x00});
  ExpectRoundTrip(energy, golden);
  // Read as a signed 32-bit number, these bytes would give -1294967296.
  EXPECT_EQ(formats::Read<Energy>(golden).CurrentEnergy, 3'000'000'000u);
}

TEST(SurvivalRecords, NeedsAndStaminaLeaveTheirDirtyFlagOut) {
  HungerAndThirstState needs;
  needs.Hunger = -1;
  needs.LastThirstTick = 1000;
  needs.LastDamageTick = 70'000;
  // The flag is set before writing, so if it were part of the format the array would have six
  // elements instead of five. Reading then has to give the default, false.
  needs.IsDirty = true;
  // The second element, 0x64, is the 100 that a new state holds in a member this test leaves
  // alone. The last one is 70000, which needs four bytes because it is above 65535.
  const Bytes golden = Hex({0x95, 0xff, 0x64, 0xcd, 0x03, 0xe8, 0x00, 0xce, 0x00, 0x01, 0x11, 0x70});
  ExpectRoundTrip(needs, golden);
  EXPECT_FALSE(formats::Read<HungerAndThirstState>(golden).IsDirty);

  PlayerStaminaState stamina;
  stamina.Stamina = 42.5f;
  stamina.IsDirty = true;
  const Bytes staminaGolden = Hex({0x91, 0xca, 0x42, 0x2a, 0x00, 0x00});
  ExpectRoundTrip(stamina, staminaGolden);
  EXPECT_FALSE(formats::Read<PlayerStaminaState>(staminaGolden).IsDirty);
}

TEST(SurvivalRecords, StatTicksAreAMapOfStatsToTheirQueuedTicks) {
  StatTickModuleState ticks;
  ticks.Ticks.Add(Stats::Health, {StatValueTick{5, 11.0f}});
  // A stat with an empty queue keeps its place in the map: it is written as its key 0x15 followed
  // by the empty array 0x90.
  ticks.Ticks.Add(Stats::Stamina, {});
  ExpectRoundTrip(ticks, Hex({0x91, 0x82, 0x02, 0x91, 0x92, 0x05, 0xca, 0x41, 0x30, 0x00, 0x00, 0x15, 0x90}));
}

TEST(SurvivalRecords, BuffStatesMapIdsToStacks) {
  PeriodBuffContainerModuleState period;
  // The value is an array of two: the list of stacks [3, -1] first, then the 1000. The id is
  // written as a bare number, 0x07.
  period.Buffs.Add(WithIdItemHashName(7), PeriodBuffData{{3, -1}, 1000});
  ExpectRoundTrip(period, Hex({0x91, 0x81, 0x07, 0x92, 0x92, 0x03, 0xff, 0xcd, 0x03, 0xe8}));

  PermanentBuffsContainerState permanent;
  // Here the list stands directly under the id, with no record around it as the period buffs have.
  // The negative id -2 takes the single byte 0xfe.
  permanent.Buffs.Add(WithIdItemHashName(-2), {1'000'000'000, 5});
  ExpectRoundTrip(permanent, Hex({0x91, 0x81, 0xfe, 0x92, 0xce, 0x3b, 0x9a, 0xca, 0x00, 0x05}));

  // An absent data record reads back as nothing.
  const auto read = formats::Read<PeriodBuffContainerModuleState>(Hex({0x91, 0x80}));
  EXPECT_TRUE(read.Buffs.Empty());
}

TEST(DeathRecords, NoPendingDeathWritesNilForThePositionTheArmourAndTheLooks) {
  DeathModuleState none;
  none.LastDeathTimeStamp = 1000;
  // All seven members are written even without a death. The optional ones become nil (0xc0), which
  // differs from an empty list (0x90) or map (0x80), so reading can tell "none" from "empty".
  const Bytes golden = Hex({0x97, 0x00, 0xcd, 0x03, 0xe8, 0x00, 0xc0, 0x00, 0xc0, 0xc0});
  ExpectRoundTrip(none, golden);
  const DeathModuleState read = formats::Read<DeathModuleState>(golden);
  EXPECT_FALSE(read.Position);
  EXPECT_FALSE(read.EquippedItems);
  EXPECT_FALSE(read.Customization);
}

TEST(DeathRecords, ACorpseWritesItsPlaceStorageArmourAndLooks) {
  DeathModuleState corpse;
  corpse.DeathPlace = LocationItemHashName(7);
  corpse.LastDeathTimeStamp = 5;
  corpse.Storage = 2;
  corpse.Position = SharedVector3{1.0f, 0.0f, -2.0f};
  corpse.LastGameDuration = 60'000;
  corpse.EquippedItems = List<GameItemHashName>{GameItemHashName(-1)};
  corpse.Customization = Dictionary<CustomizationType, std::string>{{CustomizationType::Hair, "hx"}};
  // Integers shrink to their shortest form, but each coordinate keeps five bytes, 0xca and four of
  // the float, even for 0. The position is an array of its own inside the outer one.
  ExpectRoundTrip(corpse, Hex({0x97, 0x07, 0x05, 0x02,
                               0x93, 0xca, 0x3f, 0x80, 0x00, 0x00, 0xca, 0x00, 0x00, 0x00, 0x00,
                               0xca, 0xc0, 0x00, 0x00, 0x00,                 // (1, 0, -2)
                               0xcd, 0xea, 0x60,                             // 60000
                               0x91, 0xff,                                   // [-1]
                               0x81, 0x03, 0xa2, 0x68, 0x78}));              // {Hair: "hx"}
}

TEST(DeathRecords, TheOffersCountDeathsPerReason) {
  DeathTradeInvitationModuleState offers;
  offers.DeathAmounts = Dictionary<DeathReason, int32_t>{
      {DeathReason::Unknown, 0}, {DeathReason::ThirstAndHunger, 1}, {DeathReason::Mobs, 3}};
  offers.LastInvitationDeathCount = 4;
  offers.LastDeathReason = DeathReason::Mobs;
  // A count of 0 is written too: the map holds the three pairs 0:0, 1:1 and 2:3. After it come the
  // 4 and the last reason, Mobs, as 0x02.
  ExpectRoundTrip(offers, Hex({0x93, 0x83, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x04, 0x02}));
}

TEST(DeathRecords, TheLooksWriteTheSlotsAndTheGenderFlags) {
  CustomizationModuleState looks;
  looks.CustomizationStates =
      Dictionary<CustomizationType, std::string>{{CustomizationType::SkinColor, "s"}, {CustomizationType::Beard, ""}};
  looks.NeedShowOnStart = true;
  looks.Gender = 2;
  looks.CanNotSetupGenderLater = true;
  // An empty look is the empty string 0xa0, not nil, so its slot stays in the map. The flags are
  // 0xc3 for true and 0xc2 for false.
  ExpectRoundTrip(looks, Hex({0x95, 0x82, 0x00, 0xa1, 0x73, 0x05, 0xa0, 0xc3, 0x02, 0xc3, 0xc2}));
  // A save from before the gender flags reads them as false: the gender can be set later.
  const CustomizationModuleState old = formats::Read<CustomizationModuleState>(Hex({0x93, 0x80, 0xc2, 0x00}));
  EXPECT_FALSE(old.CanNotSetupGenderLater);
  EXPECT_FALSE(old.NotNeedShowGenderSelectForOld);
}

}  // namespace
}  // namespace cairn::items_test
