// The player's survival values: energy that refills by logic time, hunger and thirst that drop
// on islands and starve the player, stamina with its regeneration while the game was closed, and
// the stat ticks of consumables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/random/argument_errors.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/survival/consumables.h"
#include "logic/survival/driver_modules.h"
#include "logic/survival/energy_module.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/hunger_and_thirst_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/stamina_and_stat_ticks.h"
#include "survival_core.h"

namespace cairn::survival_test {
namespace {

using Names = std::vector<std::string>;

std::string F(float v) {
  char text[32];
  // %g rounds to six significant digits and drops trailing zeros, so the float nearest 0.95 prints
  // as "0.95" and 5.0 as "5". The expected names can then be written by hand.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// The survival events by name with their values.
class ValueEvents {
 public:
  // All handlers append to one list, so the tests compare the order of different events as well as
  // their values.
  explicit ValueEvents(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&ValueEvents::Hunger>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Thirst>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Starve>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Stamina>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::StaminaAdd>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Reset>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Energy>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Spend>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Bought>(this));
    events.SubscribeTo(BindEventHandler<&ValueEvents::Ad>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  // Hands out what was recorded and leaves the list empty, so the next call covers only the events
  // since this one. Tests also call it just to discard the events of their setup.
  Names Take() { return std::exchange(names, {}); }
  Names names;

 private:
  void Hunger(const HungerAndThirstModule::HungerChangeEvent& e) {
    names.push_back("Hunger " + F(e.OldNormalizedHunger) + ">" + F(e.NormalizedHunger));
  }
  void Thirst(const HungerAndThirstModule::ThirstChangeEvent& e) {
    names.push_back("Thirst " + F(e.OldNormalizedThirst) + ">" + F(e.NormalizedThirst));
  }
  void Starve(const HungerAndThirstModule::DamageReceiveByThirstOrHunger& e) { names.push_back("Starve " + F(e.DamageAmount)); }
  void Stamina(const PlayerStatsStaminaChangedEvent& e) {
    names.push_back("Stamina " + F(e.OldNormalizedStamina) + ">" + F(e.NormalizedStamina));
  }
  void StaminaAdd(const PlayerStaminaAddEvent& e) { names.push_back("StaminaAdd " + F(e.Value)); }
  void Reset(const ResetPlayerStatsEvent&) { names.push_back("Reset"); }
  void Energy(const ChangeCurrentEnergyEvent&) { names.push_back("Energy"); }
  void Spend(const SpendEnergyEvent& e) { names.push_back("Spend " + F(e.Amount)); }
  void Bought(const EnergyRecoveryByImperialsEvent& e) { names.push_back("Bought " + std::to_string(e.Cost)); }
  void Ad(const AddEnergyByAd&) { names.push_back("Ad"); }
  Lifetime lifetime_;
};

struct Values : SurvivalCore {
  using SurvivalCore::SurvivalCore;
  // Built after the base class, whose events it subscribes to; what is raised while the base is
  // being constructed isn't recorded.
  ValueEvents events{c.Events()};

  EnergyModule& Energy() const { return Get<EnergyModule>(); }
  HungerAndThirstModule& Needs() const { return Get<HungerAndThirstModule>(); }
  PlayerStaminaModule& Stamina() const { return Get<PlayerStaminaModule>(); }
  StatsTickModule& StatTicks() const { return Get<StatsTickModule>(); }
  // A reference to the module's own state, for the raw numbers behind the normalized values. It
  // shows later changes without being fetched again.
  HungerAndThirstState& NeedsState() const { return static_cast<HungerAndThirstState&>(Needs().ModuleState()); }
  float StaminaValue() const { return Stamina().Value(Stats::Stamina); }

  // With a method name this runs a command; without arguments, the function of the same name above
  // gives the module to read from. A command that returns something needs its type named, as in
  // Energy<bool>("SpendEnergy", 5u).
  template <class R = TVoid, class... A>
  CommandResult<R> Energy(std::string_view method, const A&... args) {
    return Run<R>("CommonModules.EnergyModule", method, args...);
  }
  CommandResultCode Change(Stats stat, float amount) {
    return Run("CommonModules.TemporaryStatsResolver", "ChangeTemporaryStat", stat, amount).ResultCode;
  }
  // The tick command of the one tickable.
  CommandResultCode TickOf(std::string_view name) {
    // The tick command takes positions in the list of tickables, so the position is looked up by
    // type name at each call and doesn't depend on the order of registration. An unknown name
    // gives the size of the list, one past the last position.
    const auto& tickables = Get<TickModulesAggregator>().Tickables();
    const auto it = std::find_if(tickables.begin(), tickables.end(), [&](const auto& t) { return t.TypeName == name; });
    const List<int32_t> index{static_cast<int32_t>(it - tickables.begin())};
    return Run("CommonModules.TickModulesAggregator", "Tick", index).ResultCode;
  }
  CommandResultCode TickNeeds() { return TickOf("CommonModules.HungerAndThirstModule"); }
  CommandResultCode StartSession() { return Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode; }
};

std::shared_ptr<Definitions> With(const std::vector<std::pair<std::string, std::string>>& changes) {
  // Each pair is a text of the document and its replacement. The changed definitions belong to the
  // caller alone, so other tests don't see them.
  return SurvivalDefs(SurvivalDocument(changes));
}

// --- energy ------------------------------------------------------------------------------------

TEST(Energy, RefillsAPointPerPeriodSinceTheLastWriteWhichDropsThePartialPeriod) {
  Values v;
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 10u) << "a new game starts full";
  ASSERT_TRUE(v.Energy<bool>("SpendEnergy", 5u).Result);
  EXPECT_EQ(v.events.Take(), (Names{"Energy", "Spend 5", "Energy"}));
  const int64_t t0 = v.c.time;
  struct Case {
    int64_t At;
    uint32_t Energy;
  } cases[] = {{0, 5}, {59'999, 5}, {60'000, 6}, {119'999, 6}, {120'000, 7}, {10 * 3'600'000, 10}};
  for (const Case& c : cases) {
    // Only the reading clock moves and no command runs, so each case is computed from the same
    // stored energy and start. At 119'999 one whole period has passed, 5 + 1 = 6; ten hours hold
    // 600 periods, and the result stops at the maximum of 10.
    v.c.Timer->Now = t0 + c.At;
    EXPECT_EQ(v.Energy().GetCurrentEnergy(), c.Energy) << c.At;
  }
  // Spending 3 at t0 + 80 s: 6 - 3, and the next point a whole period later.
  v.c.time = t0 + 80'000 - 1000;
  // A command runs 1000 ms after the time set in the kit, which is why that much is taken off
  // above. One whole period of the 80 s counts and the other 20 s are lost.
  ASSERT_TRUE(v.Energy<bool>("SpendEnergy", 3u).Result);
  // The reading is placed relative to the last command, so 59'999 is one millisecond short of a
  // whole period after the spend.
  v.ReadAt(59'999);
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 3u);
  v.ReadAt(60'000);
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 4u);
  // Too much: refused, but the current energy was written with a new start.
  EXPECT_FALSE(v.Energy<bool>("SpendEnergy", 8u).Result);
  const auto& state = static_cast<const cairn::Energy&>(v.Energy().ModuleState());
  EXPECT_EQ(state.CurrentEnergy, 3u);
  // The refused spend moved the start to its own time, so it too costs the player the part of a
  // period gathered so far.
  EXPECT_EQ(state.StartEnergyRefreshTime.Value, v.c.time);
  EXPECT_TRUE(v.Energy<bool>("SpendEnergy", 0u).Result);

  // Premium shortens the period at once, for time already passed too.
  v.ReadAt(30'000);
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 3u);
  // Nothing is written between the two readings. The period is therefore chosen when the energy is
  // read, and 30 s hold one premium period but no normal one.
  v.W().Premium = true;
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 4u);
}

TEST(Energy, AddingAHugeAmountSaturatesInsteadOfWrapping) {
  Values v;
  v.Energy<bool>("SpendEnergy", 9u);
  // The energy is 1 here. In 32 bits 1 + 4294967295 would wrap to 0 and empty the player's energy;
  // the sum has to be limited before it is stored.
  ASSERT_EQ(v.Energy("AddEnergy", std::numeric_limits<uint32_t>::max()).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 10u);
  v.Energy<bool>("SpendEnergy", 9u);
  // An ordinary amount for comparison: 10 - 9 + 4 = 5, with too little time between the commands
  // for a refill.
  v.Energy("AddEnergy", 4u);
  EXPECT_EQ(v.Energy().GetCurrentEnergy(), 5u);
}

TEST(Energy, TimeQueries) {
  Values v;
  v.Energy<bool>("SpendEnergy", 3u);
  // Three points are missing. Half a period has passed, so the next point is 30 s away and the
  // full energy 180 - 30 = 150 s.
  v.ReadAt(30'000);
  EXPECT_EQ(v.Energy().GetTimeTillNextEnergy().Value, 30'000);
  EXPECT_EQ(v.Energy().GetTimeToRefreshAllEnergy().Value, 3 * 60'000 - 30'000);
  EXPECT_FALSE(v.Energy().IsMaxEnergy());

  Values zero(With({{"\"energyRefreshTimer\":\"60000\"", "\"energyRefreshTimer\":\"0\""}}));
  zero.Energy<bool>("SpendEnergy", 3u);
  EXPECT_EQ(zero.Energy().GetCurrentEnergy(), 10u) << "a period of 0 reads as the maximum";
  EXPECT_EQ(zero.Energy().GetTimeTillNextEnergy().Value, 0) << "no modulo by zero";
  EXPECT_EQ(zero.Energy().GetTimeToRefreshAllEnergy().Value, 0);
}

TEST(Energy, AdvertPointsAndTheFullRefillForCoins) {
  Values v;
  v.Energy<bool>("SpendEnergy", 10u);
  v.events.Take();
  // The time at which the first advert command will run, one command step after the spend.
  const int64_t first = v.c.time + 1000;
  for (int i = 0; i < 4; ++i) v.Energy("AddEnergyByAd");  // the fourth finds no point
  EXPECT_EQ(v.events.Take(), (Names{"Energy", "Ad", "Energy", "Ad", "Energy", "Ad"}));
  EXPECT_EQ(v.Energy().GetAdRecoveryPoints(), 0);
  // The second and third adverts come later but don't move this time.
  EXPECT_EQ(v.Energy().GetRefreshTimeForAdRecoveryPoint().Value, first + 3'600'000) << "the first advert starts it";
  v.c.time = first + 2 * 3'600'000 - 1000;
  // Runs exactly two hours after the first advert, and a period that has just ended counts, so two
  // of the three points are back.
  v.Energy("CheckAndRefreshAdRecoveryPoints");
  EXPECT_EQ(v.Energy().GetAdRecoveryPoints(), 2);

  v.Energy<bool>("SpendEnergy", 10u);
  v.Run<bool>("CommonModules.MoneyModule", "SpendMoney", 130u);  // 150 - 130: the price exactly
  v.events.Take();
  // The balance equals the price of 20, so the comparison has to admit equality.
  EXPECT_TRUE(v.Energy().CanSpendForFullRecovery());
  EXPECT_TRUE(v.Energy<bool>("TryRecoverToMaximum").Result);
  EXPECT_EQ(v.events.Take(), (Names{"Energy", "Bought 20"}));
  EXPECT_TRUE(v.Energy().IsMaxEnergy());
  // The energy is full and the coins are spent by now. The refusal raises no event, so listeners
  // don't see a purchase that didn't happen.
  EXPECT_FALSE(v.Energy<bool>("TryRecoverToMaximum").Result);
  EXPECT_TRUE(v.events.Take().empty());
}

// --- hunger and thirst -------------------------------------------------------------------------

TEST(HungerAndThirst, DropOnceTheTimerHasPassedAndHitWhileEmpty) {
  Values v;
  ASSERT_TRUE(v.Needs().NeedTick()) << "a new game's times are 0";
  v.TickNeeds();
  // One tick takes 5 of 100 from both needs.
  EXPECT_EQ(v.events.Take(), (Names{"Hunger 1>0.95", "Thirst 1>0.95"}));
  const int64_t dropped = v.c.time;
  // The two timers differ at the edge: a drop needs more than its 60 s, while the hit tested
  // further down is due at exactly 10 s.
  v.c.Timer->Now = dropped + 60'000;
  EXPECT_FALSE(v.Needs().NeedTick()) << "exactly the timer is not enough";
  v.c.Timer->Now = dropped + 60'001;
  EXPECT_TRUE(v.Needs().NeedTick());

  // Empty hunger: a hit of the whole part of the damage, then one every 10 s (exactly 10 s is
  // enough); the thirst still drops in the same ticks.
  Values h(With({{"\"hungerDamage\":\"2.0\"", "\"hungerDamage\":\"2.7\""}}));
  // The change stops at 0, which is already empty enough for a hit.
  h.Change(Stats::Hunger, -100);
  h.events.Take();
  h.TickNeeds();
  // Hunger that is already empty raises no change event, only the hit. The event carries the
  // damage as configured, 2.7, while the hit below takes its whole part, 2.
  EXPECT_EQ(h.events.Take(), (Names{"Starve 2.7", "Thirst 1>0.95"}));
  EXPECT_EQ(h.W().Hits, (Names{"HUNGER 2"}));
  EXPECT_EQ(h.NeedsState().LastDamageTick.Value, h.c.time);
  // The thirst drop isn't due for another 50 s, so NeedTick answers for the damage alone here.
  h.c.Timer->Now = h.c.time + 9'999;
  EXPECT_FALSE(h.Needs().NeedTick());
  h.c.Timer->Now = h.c.time + 10'000;
  EXPECT_TRUE(h.Needs().NeedTick());

  // Both empty: two hits in one tick, one damage time.
  h.Change(Stats::Thirst, -100);
  h.c.time += 10'000;
  h.events.Take();
  h.TickNeeds();
  // Both hits have to be judged against the damage time from before the tick. If the hunger hit
  // stored the new time first, the thirst hit would find its 10 s not yet over and be lost.
  EXPECT_EQ(h.events.Take(), (Names{"Starve 2.7", "Starve 2"}));
  // The hits are kept over the whole test, unlike the events; the first one comes from the earlier
  // tick.
  EXPECT_EQ(h.W().Hits, (Names{"HUNGER 2", "HUNGER 2", "THIRST 2"}));
}

TEST(HungerAndThirst, AValueMayGoBelowZeroAndTheNextGainStartsThere) {
  Values v(With({{"\"hungerReducePerTick\":\"5\"", "\"hungerReducePerTick\":\"60\""}}));
  v.TickNeeds();
  v.c.time += 61'000;
  v.TickNeeds();
  // Drops aren't limited at 0: 100 - 60 = 40, then 40 - 60 = -20. Code that reads the stored value
  // or its normalized form has to expect a negative number.
  EXPECT_EQ(v.NeedsState().Hunger, -20);
  EXPECT_FLOAT_EQ(v.Needs().GetNormalizedHunger(), -0.2f);
  v.Change(Stats::Hunger, 30);
  // The gain starts from the stored -20 and not from 0, so 30 gives 10.
  EXPECT_EQ(v.NeedsState().Hunger, 10);
}

TEST(HungerAndThirst, GainsAreClampedAndTruncatedAndAlertsFollowTheThresholds) {
  struct Case {
    int32_t From;
    float Amount;
    int32_t To;
  } cases[] = {{50, 10.9f, 60}, {-1, 30, 29}, {50, 120, 100}, {5, -10, 0}, {50, 0, 50}};
  for (const Case& c : cases) {
    HungerAndThirstState saved;
    saved.Hunger = c.From;
    // The starting value comes in as a saved state, so it can be one that a change wouldn't
    // produce, such as -1.
    Values v(SharedSurvivalDefs(), ModuleStateList{std::make_shared<HungerAndThirstState>(saved)});
    ASSERT_EQ(v.Change(Stats::Hunger, c.Amount), CommandResultCode::Success);
    // The sum is limited to 0..100 and loses its fraction: 50 + 10.9 gives 60, 50 + 120 gives 100
    // and 5 - 10 gives 0. So a change can't push the value below zero, while a tick can.
    EXPECT_EQ(v.NeedsState().Hunger, c.To) << c.From << " + " << c.Amount;
    EXPECT_EQ(v.events.Take().size(), 1u) << "the event comes even without a change";
  }
  Values v;
  using S = HungerAndThirstModule::StatState;
  struct Alert {
    float Value;
    S State;
  } alerts[] = {{0.30f, S::Critical}, {0.15f, S::VeryCritical}, {0.05f, S::OverCritical}, {0.31f, S::Normal}, {-1, S::OverCritical}};
  // A value equal to a threshold already has the worse state: 0.30 is Critical and 0.31 is Normal.
  // Negative values, which ticks can produce, count as OverCritical.
  for (const Alert& a : alerts) EXPECT_EQ(v.Needs().GetState(a.Value), a.State) << a.Value;
  // A stat the module doesn't hold is an error of the caller and throws, for reading as for
  // changing, instead of giving a 0 that would look like an empty need.
  EXPECT_THROW(v.Needs().Value(Stats::Health), ArgumentOutOfRangeError);
  EXPECT_THROW(v.Needs().ChangeStat(Stats::Stamina, 1), ArgumentOutOfRangeError);
  v.Change(Stats::Hunger, -40);
  v.events.Take();
  v.Needs().Reset();
  EXPECT_EQ(v.NeedsState().Hunger, 100);
  // A reset raises its own event and no Hunger change, so a display that listens only for changes
  // would keep the old value.
  EXPECT_EQ(v.events.Take(), (Names{"Reset"}));
}

// --- stamina -----------------------------------------------------------------------------------

TEST(Stamina, ChangesWithinTheMaximumAndSaysWhatWasAsked) {
  Values v;
  v.Change(Stats::Stamina, -50);
  v.events.Take();
  v.Change(Stats::Stamina, 80);
  // The change event shows the limited result, 50 + 80 cut to 100, while the add event repeats the
  // 80 that was asked for.
  EXPECT_EQ(v.events.Take(), (Names{"Stamina 0.5>1", "StaminaAdd 80"}));
  EXPECT_FLOAT_EQ(v.StaminaValue(), 100);
  v.Change(Stats::Stamina, -80);
  v.Change(Stats::Stamina, -30);
  EXPECT_EQ(v.StaminaValue(), 0);
  // Losses raise no add event. The second one asks for 30 with 20 left and stops at 0.
  EXPECT_EQ(v.events.Take(), (Names{"Stamina 1>0.2", "Stamina 0.2>0"}));
  EXPECT_THROW(v.Stamina().Value(Stats::Health), ArgumentOutOfRangeError);
  EXPECT_FLOAT_EQ(v.Get<PlayerStatModule>().GetStatValue(Stats::Stamina), 0);
}

TEST(Stamina, AMaximumOfZeroGivesANormalizedStaminaOfZero) {
  Values v(With({{"\"maxStamina\":\"100\"", "\"maxStamina\":\"0\""}}));
  EXPECT_EQ(v.StaminaValue(), 0);
  // 0 divided by a maximum of 0 would be NaN, which compares unequal to everything and would
  // spread into displays and events.
  EXPECT_EQ(v.Stamina().GetNormalizedStamina(), 0.0f);
  v.Change(Stats::Stamina, 5);
  EXPECT_EQ(v.StaminaValue(), 0);
  EXPECT_EQ(v.events.Take(), (Names{"Stamina 0>0", "StaminaAdd 5"}));
}

TEST(Stamina, ASessionStartAddsWhatWasRegainedWhileClosedAtHomeTwiceAsFast) {
  struct Case {
    bool AtHome;
    float Stamina;
  } cases[] = {{false, 65}, {true, 90}};
  for (const Case& c : cases) {
    Values v;
    // A new game rests at home; a trip's destination elsewhere counts as away.
    if (!c.AtHome) dynamic_cast<GlobalMapTravelModuleState&>(v.c.Get<GlobalMapTravelModule>()->ModuleState()).To = "isle";
    // Leaves 40 of 100. In 50 minutes 25 come back while away and 50 at home, which gives the 65
    // and 90 of the cases.
    v.Change(Stats::Stamina, -60);
    v.c.time += 50 * 60'000 - 1000;  // the session starts 50 minutes after that command
    // Emptied so that only lines of the session start are counted below.
    v.c.Log->clear();
    v.events.Take();
    ASSERT_EQ(v.StartSession(), CommandResultCode::Success);
    EXPECT_FLOAT_EQ(v.StaminaValue(), c.Stamina) << c.AtHome;
    const std::string line = std::string("Debug Regen stamina after offline ") + (c.AtHome ? "True" : "False") + " 50 ";
    // rfind with position 0 tests for a prefix; what follows the minutes in the line isn't
    // compared.
    EXPECT_EQ(std::count_if(v.c.Log->begin(), v.c.Log->end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; }), 1)
        << line;
    EXPECT_TRUE(v.events.Take().empty()) << "no event";
  }
  // Regained past the maximum: the maximum. Dead: a reset instead.
  Values v;
  v.Change(Stats::Stamina, -10);
  // A billion milliseconds, more than eleven days, regains far more than the 10 that are missing.
  v.c.time += 1'000'000'000;
  v.StartSession();
  EXPECT_FLOAT_EQ(v.StaminaValue(), 100);
  v.Change(Stats::Stamina, -10);
  v.W().Health = 0;
  v.events.Take();
  v.StartSession();
  EXPECT_FLOAT_EQ(v.StaminaValue(), 100);
  // The reset announces its change of stamina, while regaining offline changes it silently.
  // Listeners can rely on events only in the first case.
  EXPECT_EQ(v.events.Take(), (Names{"Reset", "Stamina 0.9>1"}));
}

// --- consumable stat ticks ---------------------------------------------------------------------

TEST(StatTicks, AConsumableQueuesItsStatsAndEachPassAppliesOneStepOfEveryTick) {
  Values v;
  v.W().HealthValues = {{{"herbal"}, {3, 0.1f}}, {{"meat"}, {100, 0}}};
  const Consumables& herb = *SharedSurvivalDefs()->Get<Consumables>("herb");
  const StatValueTick health = v.StatTicks().GetHealthTick(herb);
  EXPECT_EQ(health.Ticks, 5);
  // The sum is 58 and a fifth of it 11.6; the floor makes each step 11. Five steps give 55, and
  // the rest is dropped, not added to the last step.
  EXPECT_EQ(health.ValueDelta, 11.0f) << "floor((3 + 1.1 * 50) / 5)";

  // The values are lowered first so that the steps have room; at the maximum the limits would hide
  // them.
  v.Change(Stats::Health, -50);
  v.Change(Stats::Stamina, -50);
  v.Change(Stats::Hunger, -50);
  v.StatTicks().ProcessConsumableUse(herb);
  // The second herb adds its own ticks to the queues and doesn't replace or extend those of the
  // first.
  v.StatTicks().ProcessConsumableUse(herb);
  // A reference into the live state, so the check after the second pass sees what that pass left.
  const auto& ticks = static_cast<const StatTickModuleState&>(v.StatTicks().ModuleState()).Ticks;
  std::vector<Stats> order;
  for (const auto& entry : ticks) order.push_back(entry.Key);
  EXPECT_EQ(order, (std::vector<Stats>{Stats::Health, Stats::Stamina, Stats::Thirst, Stats::Hunger}));
  ASSERT_TRUE(v.StatTicks().NeedTick());
  v.W().Hits.clear();
  ASSERT_EQ(v.Run("CommonModules.StatsTickModule", "ProcessTicks").ResultCode, CommandResultCode::Success);
  EXPECT_FLOAT_EQ(v.Get<TemporaryStatsResolver>().GetTemporaryStatValue(Stats::Health), 50 + 11 + 11)
      << "two consumables side by side";
  // Each herb gives 4 stamina and 3 hunger a step, so one pass takes stamina from 50 to 58 and
  // hunger from 50 to 56, and the next pass adds the same again.
  EXPECT_FLOAT_EQ(v.StaminaValue(), 58);
  EXPECT_EQ(v.NeedsState().Hunger, 56);
  v.Run("CommonModules.StatsTickModule", "ProcessTicks");
  // A finished tick leaves the queue, but the stat keeps its entry, so looking it up still works.
  EXPECT_TRUE(ticks.At(Stats::Thirst).empty()) << "the thirst tick of one step is done";
  EXPECT_FLOAT_EQ(v.StaminaValue(), 66);
  EXPECT_EQ(v.NeedsState().Hunger, 62);
}

TEST(StatTicks, EveryResetOfATemporaryStatAndADeathDropThePendingTicks) {
  const Consumables& herb = *SharedSurvivalDefs()->Get<Consumables>("herb");
  {
    // A level-up refills health and stamina, each resetting, which drops the health still ticking.
    Values v;
    v.StatTicks().ProcessConsumableUse(herb);
    // Stamina starts below its maximum so that the refill shows up as a change, 0.7 to 1.
    v.Change(Stats::Stamina, -30);
    v.events.Take();
    // The event is pushed directly, without a command: the modules react to the event itself,
    // whatever raised it.
    v.c.Events().PushEvent(LevelUpEvent{2});
    EXPECT_EQ(v.events.Take(), (Names{"Reset", "Reset", "Stamina 0.7>1"}));
    EXPECT_FALSE(v.StatTicks().NeedTick());
  }
  {
    Values v;
    v.StatTicks().ProcessConsumableUse(herb);
    v.c.Events().PushEvent(PlayerStatsDieEvent{"HUNGER"});
    // Ticks that outlived the death would go on changing the stats of the next life.
    EXPECT_FALSE(v.StatTicks().NeedTick());
  }
}

}  // namespace
}  // namespace cairn::survival_test
