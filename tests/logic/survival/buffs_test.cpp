// The buff containers and the buffs module: stacking, ticks and expiry of period and permanent
// buffs, crowding-out, consumables, bots, death, session start and the stat bonuses of
// permanent buffs, with the events in the order the containers push them.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/defs/hashed_id.h"
#include "core/events/event_handler.h"
#include "core/events/event_manager.h"
#include "core/events/logic_events.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/survival/buff_defs.h"
#include "logic/survival/buffs_module.h"
#include "logic/survival/death_events.h"
#include "logic/survival/heard_events.h"
#include "logic/survival/period_buff_container.h"
#include "logic/survival/permanent_buffs.h"
#include "logic/survival/player_stats.h"
#include "logic/survival/stats.h"
#include "survival_core.h"

namespace cairn::survival_test {
namespace {

using Names = std::vector<std::string>;

// Turns a hashed id back into readable text. An id the definitions don't know, or one whose text
// is null, falls back to ToString, so an event about it can still be recorded.
std::string IdName(const IDefinitions& defs, WithIdItemHashName id) {
  std::optional<std::string_view> text;
  return defs.TryGetStringFromHash(id.Value, text) && text ? std::string(*text) : id.ToString();
}

// The buff events by name, with the buff id and the container id.
class BuffEvents {
 public:
  // The handlers are bound to this object's address, so the recorder has to stay where it was
  // built. They all append to one list, which keeps the order across different event types.
  BuffEvents(EventManager& events, const IDefinitions& defs) : defs_(&defs) {
    events.SubscribeTo(BindEventHandler<&BuffEvents::Add>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::AddStack>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::RemoveStack>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::Remove>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::CanNotAdd>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::Crowding>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::RemovedByConsumable>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::PeriodTick>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::PlayerChanged>(this));
    events.SubscribeTo(BindEventHandler<&BuffEvents::BotChanged>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  // Hands over the recorded names and leaves the list empty, so the next check sees just what
  // happened since this one.
  Names Take() { return std::exchange(names, {}); }

  Names names;
  // The views from the player's change events are kept unread, so that a test can read them after
  // the state has moved on.
  std::vector<PermanentBuffsCurrent> views;

 private:
  // Gives texts like "poison 1". Container 1 is the player's; those of bots start at 2.
  std::string Of(WithIdItemHashName id, int32_t container) const {
    return IdName(*defs_, id) + " " + std::to_string(container);
  }
  void Add(const BuffAddEvent& e) { names.push_back("Add " + Of(e.BuffId, e.ContainerID)); }
  void AddStack(const BuffAddStackEvent& e) { names.push_back("AddStack " + Of(e.BuffId, e.ContainerID)); }
  void RemoveStack(const BuffRemoveStackEvent& e) { names.push_back("RemoveStack " + Of(e.BuffId, e.ContainerID)); }
  void Remove(const BuffRemoveEvent& e) { names.push_back("Remove " + Of(e.BuffId, e.ContainerID)); }
  void CanNotAdd(const BuffCanNotAddEvent& e) { names.push_back("CanNotAdd " + Of(e.BuffId, e.ContainerID)); }
  void Crowding(const CrowdingOutBuffEvent&) { names.push_back("CrowdingOut"); }
  void RemovedByConsumable(const RemoveBuffWithConsumableEvent&) { names.push_back("RemovedByConsumable"); }
  void PeriodTick(const PeriodBuffTick& e) {
    names.push_back("Tick " + e.Buff->Id + " " + std::to_string(e.ContainerId) + " x" + std::to_string(e.Count));
  }
  void PlayerChanged(const PermanentBuffsPlayerChangedEvent& e) {
    names.push_back("PlayerChanged");
    views.push_back(e.Current);
  }
  void BotChanged(const PermanentBuffsBotChangedEvent& e) { names.push_back("BotChanged " + std::to_string(e.ContainerId)); }

  const IDefinitions* defs_;
  Lifetime lifetime_;
};

// The recorder is a member, so it is built after the base has made the core: events pushed while
// the core was being set up are not in the list.
struct Buffs : SurvivalCore {
  using SurvivalCore::SurvivalCore;
  BuffEvents events{c.Events(), *SharedSurvivalDefs()};

  // Two results in one: the command must succeed, while the returned bool tells whether the buff
  // was taken. A crowded-out buff is a successful command that returns false.
  bool Add(const std::string& id) {
    auto r = Run<bool>("CommonModules.BuffsModule", "AddBuffForPlayer", WithIdItemHashName(id));
    EXPECT_EQ(r.ResultCode, CommandResultCode::Success) << id;
    return r.Result;
  }
  // Returns false for a buff that isn't active. The result code is not checked here, unlike in
  // Add.
  bool Remove(const std::string& id) {
    return Run<bool>("CommonModules.BuffsModule", "RemoveBuffForPlayer", WithIdItemHashName(id)).Result;
  }
  CommandResultCode Tick() { return Run("CommonModules.BuffsModule", "Tick").ResultCode; }
  BuffsModule& Module() const { return Get<BuffsModule>(); }
  PeriodBuffContainerModuleState& Period() const {
    return static_cast<PeriodBuffContainerModuleState&>(Get<PeriodBuffContainer>().ModuleState());
  }
  PermanentBuffsContainerState& Permanent() const {
    return static_cast<PermanentBuffsContainerState&>(Get<PermanentBuffsContainer>().ModuleState());
  }
  // One entry for each stack, holding the ticks it has left; -1 marks an endless stack.
  List<int64_t> Stacks(const std::string& id) const { return Period().Buffs.At(WithIdItemHashName(id)).Ticks; }
  // Writes "id xCount Value". For a period buff the value is ticks left, as in "regen x1 -1"; for
  // a permanent one it is a start time.
  Names Active() const {
    Names out;
    for (const ActiveBuff& a : Module().GetActiveBuffs().Read())
      out.push_back(a.Buff->Id + " x" + std::to_string(a.Count) + " " + std::to_string(a.Value));
    return out;
  }
};

// Poison has a limit of two stacks and gives three ticks to each.
TEST(PeriodBuffs, StacksUpToTheLimitDroppingTheOldestThenTickDownAndRunOut) {
  Buffs b;
  ASSERT_TRUE(b.Add("poison"));
  EXPECT_EQ(b.events.Take(), (Names{"Add poison 1"}));
  // The third add goes over the limit: the oldest stack is removed first and the new one added
  // after it, so the count stays at two.
  b.Add("poison");
  b.Add("poison");
  EXPECT_EQ(b.events.Take(), (Names{"AddStack poison 1", "RemoveStack poison 1", "AddStack poison 1"}));
  EXPECT_EQ(b.Stacks("poison"), (List<int64_t>{3, 3}));

  // Never ticked: due at once. Each tick counts the stacks before its removals.
  ASSERT_EQ(b.Tick(), CommandResultCode::Success);
  ASSERT_EQ(b.Tick(), CommandResultCode::Success);
  EXPECT_EQ(b.events.Take(), (Names{"Tick poison 1 x2", "Tick poison 1 x2"}));
  // Both stacks count down together, so two ticks take each from 3 to 1.
  EXPECT_EQ(b.Stacks("poison"), (List<int64_t>{1, 1}));
  // The third tick uses up both stacks. It still reports x2, because the count is taken before the
  // removals, and the buff itself is removed after its tick event.
  ASSERT_EQ(b.Tick(), CommandResultCode::Success);
  EXPECT_EQ(b.events.Take(),
            (Names{"RemoveStack poison 1", "RemoveStack poison 1", "Tick poison 1 x2", "Remove poison 1"}));
  EXPECT_TRUE(b.Period().Buffs.Empty());
  EXPECT_FALSE(b.Module().NeedTick());
}

TEST(PeriodBuffs, TicksOncePerIntervalAndThenFromNow) {
  Buffs b;
  b.Add("regen");  // 2 s a tick
  // The first tick is due at once and sets the time from which the 2000 ms interval is measured.
  b.Tick();
  // The edge is inclusive: not due after 1999 ms, due after exactly 2000.
  b.ReadAt(1999);
  EXPECT_FALSE(b.Module().NeedTick());
  b.ReadAt(2000);
  EXPECT_TRUE(b.Module().NeedTick());
  b.c.time += 60'000;  // a long pause: one tick, then the rhythm starts again
  b.Tick();
  // The last tick time becomes the present, not the old time plus 2000, so the intervals missed
  // during the pause are not made up for.
  EXPECT_EQ(b.Period().Buffs.At(WithIdItemHashName("regen")).LastTickedTime.Value, b.c.time);
  b.ReadAt(1999);
  EXPECT_FALSE(b.Module().NeedTick());
}

TEST(PeriodBuffs, TickCountsOfNewStacks) {
  const auto& defs = *SharedSurvivalDefs();
  const PeriodBuff& poison = *defs.Get<PeriodBuff>("poison");
  const PeriodBuff& regen = *defs.Get<PeriodBuff>("regen");
  const PeriodBuff& bleed = *defs.Get<PeriodBuff>("bleed");
  struct Case {
    const PeriodBuff* Buff;
    AbsPctModificator Modifier;
    // Expected ticks: the duration scaled by 1 + Pct, plus Abs, divided by the seconds per tick
    // and floored. A negative result becomes 0, since -1 is kept for endless stacks: for poison
    // with -10, -10 + 3 = -7 gives 0.
    int64_t Ticks;
  } cases[] = {
      {&poison, {}, 3},
      {&poison, {2, 0.5f}, 6},     // floor((2 + 1.5 * 3) / 1)
      {&poison, {-10, 0}, 0},      // used up by the modifier: runs out at the first tick
      {&poison, {0, -2}, 0},       // would be -1 ticks, which is no endless stack
      {&regen, {}, -1},            // endless stays endless,
      {&regen, {2, 0.5f}, -1},     // whatever the modifier
      {&regen, {0, -3}, -1},
      {&bleed, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeriodBuffContainer::GetModifiedTicksCount(*c.Buff, c.Modifier), c.Ticks)
        << c.Buff->Id << " " << c.Modifier.Abs << " " << c.Modifier.Pct;

  // Works on a copy, as the shared definitions are const and used by other tests. With a duration
  // of 4 the count is (2 + 1.5 * 4) / 1 = 8.
  PeriodBuff example = poison;
  example.Duration = 4;
  EXPECT_EQ(PeriodBuffContainer::GetModifiedTicksCount(example, {2, 0.5f}), 8);
  // The interval is rounded to whole milliseconds: 1000.6 becomes 1001, and 0.4 below becomes 0,
  // so an interval of zero is possible.
  example.SecondsPerTick = 1.0006f;
  EXPECT_EQ(PeriodBuffContainer::TickInterval(example), 1001);
  example.SecondsPerTick = 0.0004f;
  EXPECT_EQ(PeriodBuffContainer::TickInterval(example), 0);
}

TEST(PeriodBuffs, AStackOfNoTicksRunsOutAtTheFirstTickAndAnEndlessOneNever) {
  Buffs b;
  b.Add("bleed");
  b.Add("regen");
  // A stack may be stored with 0 ticks. Adding it is accepted, and it is the next tick that
  // removes it.
  EXPECT_EQ(b.Stacks("bleed"), (List<int64_t>{0}));
  b.events.Take();
  b.Tick();
  // The emptied buff is removed after the tick events of all due buffs, so bleed's first and last
  // tick is still announced before its Remove.
  EXPECT_EQ(b.events.Take(), (Names{"RemoveStack bleed 1", "Tick bleed 1 x1", "Tick regen 1 x1", "Remove bleed 1"}));
  // At least 2000 ms pass before each round, so regen is due each time, and its -1 must not be
  // counted down.
  for (int i = 0; i < 5; ++i) {
    b.c.time += 2000;
    b.Tick();
  }
  EXPECT_EQ(b.Stacks("regen"), (List<int64_t>{-1}));
  EXPECT_EQ(b.Active(), (Names{"regen x1 -1"}));
}

TEST(PeriodBuffs, AStoredCountOfZeroOrLessOtherThanEndlessRunsOutAtTheFirstTick) {
  PeriodBuffContainerModuleState saved;
  // A saved state with three stacks and a last tick time of 0. The 0 and the -5 are spent, while
  // -1 is endless and must survive.
  saved.Buffs.Add(WithIdItemHashName("poison"), PeriodBuffData{{0, -1, -5}, 0});
  Buffs b(SharedSurvivalDefs(), ModuleStateList{std::make_shared<PeriodBuffContainerModuleState>(saved)});
  b.Tick();
  EXPECT_EQ(b.Stacks("poison"), (List<int64_t>{-1}));
  // The tick counts all three stacks as loaded. No Remove follows, because the endless stack keeps
  // the buff active.
  EXPECT_EQ(b.events.Take(), (Names{"RemoveStack poison 1", "RemoveStack poison 1", "Tick poison 1 x3"}));
}

TEST(PermanentBuffs, LastTheirDurationWithTheModifierAndTickOutInOrder) {
  EXPECT_EQ(SharedSurvivalDefs()->Get<PermanentBuff>("evasion")->Duration, 30'000);
  // The state keeps start times, not end times, so a longer life is stored as a later start: the
  // modified length less the plain one. Without a modifier the shift is 0.
  EXPECT_EQ(PermanentBuffsContainer::GetStartOffsetTime(30'000, {1000, 0.5f}), 16'000);
  EXPECT_EQ(PermanentBuffsContainer::GetStartOffsetTime(30'000, {}), 0);

  Buffs b;
  b.Add("evasion");
  b.Add("evasion");
  // The clock as the second add left it. The first stack started 1000 ms before, and the times
  // below are worked out from here.
  const int64_t secondStart = b.c.time;
  EXPECT_EQ(b.events.Take(), (Names{"Add evasion 1", "PlayerChanged", "AddStack evasion 1", "PlayerChanged"}));
  // Two stacks are listed as one entry, whose value is the start of the newer one.
  EXPECT_EQ(b.Active(), (Names{"evasion x2 " + std::to_string(secondStart)}));
  // The reference is kept for the whole test: the tracker must update this same map as stacks come
  // and go, here 0.1 for each evasion stack.
  const StatBonusMap& bonuses = b.Get<PlayerPermanentBuffsStatsTrackerModule>().Bonuses();
  EXPECT_FLOAT_EQ(bonuses.At(Stats::Evasion).Pct, 0.2f);

  // One millisecond before the first stack's end, which lies 29000 ms after the second add.
  b.ReadAt(30'000 - 1000 - 1);
  EXPECT_FALSE(b.Module().NeedTick());
  // The command moves the clock on by 1000 ms itself, so setting secondStart + 28000 makes the
  // tick run at secondStart + 29000, exactly the first stack's end. The edge is inclusive here
  // too.
  b.c.time = secondStart + 30'000 - 2000;  // the next command at the first stack's end
  b.Tick();
  EXPECT_EQ(b.events.Take(), (Names{"RemoveStack evasion 1", "PlayerChanged"}));
  EXPECT_FLOAT_EQ(bonuses.At(Stats::Evasion).Pct, 0.1f);
  b.c.time += 1000;
  b.Tick();
  // Losing the last stack announces both the stack and the buff as removed, and the two change
  // events come after both.
  EXPECT_EQ(b.events.Take(), (Names{"RemoveStack evasion 1", "Remove evasion 1", "PlayerChanged", "PlayerChanged"}));
  EXPECT_FLOAT_EQ(bonuses.At(Stats::Evasion).Pct, 0.0f);

  // The views are live: each reads the state as it is now.
  ASSERT_FALSE(b.events.views.empty());
  // This view was recorded when evasion had just been added, yet it reads as empty now that the
  // buff has run out.
  EXPECT_TRUE(b.events.views.front().Read().empty());
}

TEST(PermanentBuffs, TheTrackerTurnsEachKindIntoItsStat) {
  Buffs b;
  b.Add("shield");
  b.Add("slow");
  const StatBonusMap& bonuses = b.Get<PlayerPermanentBuffsStatsTrackerModule>().Bonuses();
  // Shield changes a flat amount and slow a percentage, so the two land in different fields of
  // their stats.
  EXPECT_FLOAT_EQ(bonuses.At(Stats::PhysicalResist).Abs, -0.2f);
  EXPECT_FLOAT_EQ(bonuses.At(Stats::PhysicalDefence).Abs, 0.0f);
  EXPECT_FLOAT_EQ(bonuses.At(Stats::Movespeed).Pct, -0.3f);
  // The map has an entry for each stat, touched or not, which is why reading PhysicalDefence above
  // gives 0.
  EXPECT_EQ(bonuses.Count(), static_cast<int32_t>(StatUtil::AllStats().size()));
}

TEST(BuffsModule, CrowdingOutRefusesABlockedBuffAndPushesOutTheListedOnes) {
  Buffs b;
  b.Add("poison");
  b.Add("bleed");
  b.events.Take();
  // The shield pushes both out, in its list's order, then comes in.
  EXPECT_TRUE(b.Add("shield"));
  // CrowdingOut comes after the removals and before the add, so a listener hears it while neither
  // the old buffs nor the new one are active.
  EXPECT_EQ(b.events.Take(), (Names{"Remove poison 1", "Remove bleed 1", "CrowdingOut", "Add shield 1", "PlayerChanged"}));
  // While it is active, poison is refused.
  EXPECT_FALSE(b.Add("poison"));
  // A refusal announces CanNotAdd as well as CrowdingOut, and leaves the shield in place.
  EXPECT_EQ(b.events.Take(), (Names{"CanNotAdd poison 1", "CrowdingOut"}));
  // A list of buffs none of which is active pushes nothing out.
  EXPECT_TRUE(b.Remove("shield"));
  b.events.Take();
  b.Add("shield");
  // No CrowdingOut this time: the event belongs to an actual removal or refusal, not to the buff
  // having a list.
  EXPECT_EQ(b.events.Take(), (Names{"Add shield 1", "PlayerChanged"}));
  EXPECT_FALSE(b.Remove("poison"));

  // An id that is no buff fails the command.
  EXPECT_EQ(b.Run<bool>("CommonModules.BuffsModule", "AddBuffForPlayer", WithIdItemHashName("wood")).ResultCode,
            CommandResultCode::FatalInLogicException);
}

TEST(BuffsModule, AConsumableRemovesThenAddsWithTheDurationModifiersByTag) {
  Buffs b;
  // Herb must pick up the "herbal" entry and the one without tags, which applies to any
  // consumable. If "meat" applied too, the shift checked at the end would be 25000 instead of
  // 16000.
  b.W().BuffDurations = {{{"herbal"}, {1000, 0}}, {{"meat"}, {9000, 0}}, {{}, {0, 0.5f}}};
  b.Add("poison");
  b.events.Take();
  // The item-use module's event inside its command; here inside a stat change command.
  b.c.Events().PushEvent(ConsumableUseEvent{"herb"});
  // Poison goes before evasion comes in, and RemovedByConsumable closes the sequence.
  EXPECT_EQ(b.events.Take(), (Names{"Remove poison 1", "Add evasion 1", "PlayerChanged", "RemovedByConsumable"}));
  // (1000 + 1.5 * 30000) - 30000 later than the add.
  EXPECT_EQ(b.Permanent().Buffs.At(WithIdItemHashName("evasion")).front(), b.c.Timer->Now + 16'000);
}

TEST(BuffsModule, BotsGetTheirOwnStatesAndIdsThatStartAgainAfterAClear) {
  Buffs b;
  BuffsModule& m = b.Module();
  // Bot ids start at 2, because 1 is the player's container.
  EXPECT_EQ(m.CreateContainerForBot(), 2);
  EXPECT_EQ(m.CreateContainerForBot(), 3);
  EXPECT_TRUE(m.AddBuffForBot(WithIdItemHashName("poison"), 2));
  EXPECT_TRUE(m.AddBuffForBot(WithIdItemHashName("evasion"), 3));
  // Only the permanent buff pushes a change event for the bot; the period buff on container 2
  // pushes just its Add.
  EXPECT_EQ(b.events.Take(), (Names{"Add poison 2", "Add evasion 3", "BotChanged 3"}));
  // Adding to an unknown container returns false, while removing from it or reading it throws. The
  // player's id 1 is refused with a different exception in both bot calls.
  EXPECT_FALSE(m.AddBuffForBot(WithIdItemHashName("poison"), 9));
  EXPECT_THROW(m.AddBuffForBot(WithIdItemHashName("poison"), 1), std::invalid_argument);
  EXPECT_THROW(m.RemoveBuffForBot(WithIdItemHashName("poison"), 1), std::invalid_argument);
  EXPECT_THROW(m.RemoveBuffForBot(WithIdItemHashName("poison"), 9), KeyNotFoundError);
  EXPECT_THROW(m.GetActiveBuffsBot(9).Read(), KeyNotFoundError);

  ASSERT_TRUE(m.NeedTickBot());
  // Bots are ticked by a call of their own. Evasion on container 3 has no period tick, so one
  // event is all that comes.
  m.TickBot();
  EXPECT_EQ(b.events.Take(), (Names{"Tick poison 2 x1"}));
  EXPECT_TRUE(b.Active().empty()) << "the player's buffs are untouched";
  ASSERT_EQ(m.GetActiveBuffsBot(3).Read().size(), 1u);
  EXPECT_EQ(m.GetActiveBuffsBot(3).Read().front().Buff->Id, "evasion");

  // A crowded-out bot buff names the bot's container.
  m.AddBuffForBot(WithIdItemHashName("shield"), 2);
  b.events.Take();
  EXPECT_FALSE(m.AddBuffForBot(WithIdItemHashName("poison"), 2));
  EXPECT_EQ(b.events.Take(), (Names{"CanNotAdd poison 2", "CrowdingOut"}));

  b.c.Events().PushEvent(OnEnterLocationEvent{"isle", "", "", 0});
  // Entering a location clears the bot containers, and with them the numbering, so the next bot
  // gets 2 again with no buffs left over from the old container 2.
  EXPECT_EQ(b.Get<PeriodBuffContainer>().BotContainerCount(), 0);
  EXPECT_EQ(m.CreateContainerForBot(), 2);
  EXPECT_TRUE(m.GetActiveBuffsBot(2).Read().empty());
  // Unlike a clear through the period container, removing a bot's container twice is an error.
  m.RemoveContainerForBot(2);
  EXPECT_THROW(m.RemoveContainerForBot(2), KeyNotFoundError);
}

TEST(BuffContainers, AWrapperKeptAfterItsBotWasClearedWorksOnItsOwnDetachedState) {
  Buffs b;
  auto& period = b.Get<PeriodBuffContainer>();
  // The wrapper is held by a shared pointer, so it outlives the container's entry for bot 5.
  std::shared_ptr<IBuffContainerModule> wrapper = period.CreateWrapperForContainer(5);
  const PeriodBuff& poison = *SharedSurvivalDefs()->Get<PeriodBuff>("poison");
  wrapper->Handle(poison, {});
  period.ClearAllBotContainers();
  // Clearing an id without a container does nothing and does not throw.
  period.ClearBotContainer(77);  // never created: nothing
  EXPECT_EQ(period.BotContainerCount(), 0);
  // Still the bot's state, no longer the container's: ticks run on it, the player sees nothing.
  ASSERT_TRUE(wrapper->NeedTick());
  // One tick leaves the first stack two of its three, so it is still there when the next Handle
  // adds the second.
  wrapper->Tick();
  wrapper->Handle(poison, {});
  ASSERT_EQ(wrapper->ActiveBuffs().size(), 1u);
  EXPECT_EQ(wrapper->ActiveBuffs().front().Count, 2);
  // Container 1 must stay empty: the detached work may not spill into the player's state.
  EXPECT_TRUE(period.ActiveBuffs().empty());
  EXPECT_THROW(wrapper->RemoveUnExist(), NotImplementedError);
  // The first call takes id 6, which is free, and the second has to fail on it. Both stand in one
  // statement, so the check passes on the throw of either.
  EXPECT_THROW(period.CreateWrapperForContainer(6); period.CreateWrapperForContainer(6), DuplicateKeyError);
}

TEST(BuffsModule, DeathRemovesEveryPlayerBuffAndTheBonusesWithThem) {
  Buffs b;
  b.Add("poison");
  b.Add("evasion");
  // Made so that the last check can show that death clears the bots' containers too.
  b.Module().CreateContainerForBot();
  b.events.Take();
  b.c.Events().PushEvent(OnDeathRegistrationEvent{"HUNGER", "home_location"});
  // The permanent buffs go first, with their change event, and the period buffs after them.
  EXPECT_EQ(b.events.Take(), (Names{"Remove evasion 1", "PlayerChanged", "Remove poison 1"}));
  EXPECT_TRUE(b.Active().empty());
  EXPECT_FLOAT_EQ(b.Get<PlayerPermanentBuffsStatsTrackerModule>().Bonuses().At(Stats::Evasion).Pct, 0.0f);
  // The id is 2 again rather than 3, so the container made above is gone and the numbering has
  // started over.
  EXPECT_EQ(b.Module().CreateContainerForBot(), 2);
}

TEST(BuffsModule, SessionStartDropsGoneAndDeleteOnExitBuffsAndRebuildsTheBonuses) {
  PermanentBuffsContainerState permanent;
  permanent.Buffs.Add(WithIdItemHashName("evasion"), {1'000'000'000});
  permanent.Buffs.Add(WithIdItemHashName("shield"), {1'000'000'000});
  // This id is not among the definitions, so it has to be dropped without an event: no Remove for
  // it is expected below.
  permanent.Buffs.Add(WithIdItemHashName("gone_buff"), {5});
  PeriodBuffContainerModuleState period;
  // Stored in the wrong container: evasion is a permanent buff, so the period state must let it go
  // silently while the permanent entry stays.
  period.Buffs.Add(WithIdItemHashName("evasion"), PeriodBuffData{{2}, 0});  // a permanent buff's id
  Buffs b(SharedSurvivalDefs(), ModuleStateList{std::make_shared<PermanentBuffsContainerState>(permanent),
                                                std::make_shared<PeriodBuffContainerModuleState>(period)});
  ASSERT_EQ(b.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode,
            CommandResultCode::Success);
  // Shield is a known buff removed at session start, so it alone is announced.
  EXPECT_EQ(b.events.Take(), (Names{"Remove shield 1", "PlayerChanged"}));
  EXPECT_EQ(b.Active(), (Names{"evasion x1 1000000000"}));
  // The loaded stack caused no add event, so its bonus of 0.1 must come from rebuilding the map
  // out of the state.
  EXPECT_FLOAT_EQ(b.Get<PlayerPermanentBuffsStatsTrackerModule>().Bonuses().At(Stats::Evasion).Pct, 0.1f);
}

TEST(BuffsModule, AnActiveBuffSequenceReadsTheContainersWhenItIsRead) {
  Buffs b;
  // Taken once, before any buff exists. The same object must follow an add and a removal, so it
  // can't hold a copy of the list.
  const ActiveBuffsSequence sequence = b.Module().GetActiveBuffs();
  EXPECT_TRUE(sequence.Read().empty());
  b.Add("poison");
  EXPECT_EQ(sequence.Read().size(), 1u);
  b.Remove("poison");
  EXPECT_TRUE(sequence.Read().empty());
}

}  // namespace
}  // namespace cairn::survival_test
