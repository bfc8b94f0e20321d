// Experience boosts: the chain of a running and queued boosts through activation, ticks and
// session starts, the reads of the boost icon, queued ids whose item is gone and the state's
// bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/event_handler.h"
#include "core/events/lifetime.h"
#include "core/formats/formats.h"
#include "boost_test_defs.h"
#include "logic/items/items_core.h"  // the items tests' core, in tests/
#include "logic/survival/exp_boost_module.h"

namespace cairn::items_test {
namespace {

constexpr std::string_view kBoosts = "CommonModules.ExpBoostModule";
constexpr int64_t kMinute = 60000;
constexpr int64_t t0 = 1'000'000'000;

struct BoostCore {
  explicit BoostCore(std::shared_ptr<Definitions> defs = BoostDefs(), std::optional<ModuleStateList> save = std::nullopt)
      : c(ItemsLibrary(), std::move(defs), std::move(save)) {
    EventManager& events = c.Events();
    events.SubscribeTo(BindEventHandler<&BoostCore::OnAdd>(this));
    events.SubscribeTo(BindEventHandler<&BoostCore::OnAddStack>(this));
    events.SubscribeTo(BindEventHandler<&BoostCore::OnRemoveStack>(this));
    events.SubscribeTo(BindEventHandler<&BoostCore::OnRemove>(this));
  }
  const Lifetime& GetLifetime() const { return lifetime_; }

  // Runs the command at the given logic time; direct reads then see that time too.
  CommandResultCode At(int64_t time, std::string_view method) {
    c.time = time - 1000;
    c.Timer->Now = time;
    return c.Run(kBoosts, method).ResultCode;
  }
  CommandResultCode Activate(int64_t time, const char* id) {
    c.time = time - 1000;
    c.Timer->Now = time;
    return c.Run(kBoosts, "Activate", ExpBoostItemRef(id)).ResultCode;
  }
  CommandResultCode SessionStart(int64_t time) {
    c.time = time - 1000;
    c.Timer->Now = time;
    return c.Run("CommonModules.SessionStartSystemModule", "RegisterSessionStart").ResultCode;
  }
  ExpBoostModule& Boosts() const { return *c.Get<ExpBoostModule>(); }
  ExpBoostModuleState& State() const { return static_cast<ExpBoostModuleState&>(Boosts().ModuleState()); }
  size_t LogLines(std::string_view line) const {
    return static_cast<size_t>(std::count(c.Log->begin(), c.Log->end(), std::string(line)));
  }

  ItemsCore c;
  std::vector<std::string> Heard;

 private:
  void OnAdd(const BoostExpAddEvent& e) { Heard.push_back("Add " + e.BoostItemId); }
  void OnAddStack(const BoostExpAddStackEvent& e) { Heard.push_back("AddStack " + e.BoostItemId); }
  void OnRemoveStack(const BoostExpRemoveStackEvent& e) { Heard.push_back("RemoveStack " + e.BoostItemId); }
  void OnRemove(const BoostExpRemoveEvent& e) { Heard.push_back("Remove " + e.BoostItemId); }
  Lifetime lifetime_;
};

using Heard = std::vector<std::string>;

// boost30 at t0, boost60 queued at t0 + 10 min.
void Chain(BoostCore& core) {
  ASSERT_EQ(core.SessionStart(t0 - kMinute), CommandResultCode::Success);
  ASSERT_EQ(core.Activate(t0, "boost30"), CommandResultCode::Success);
  ASSERT_EQ(core.Activate(t0 + 10 * kMinute, "boost60"), CommandResultCode::Success);
}

TEST(ExpBoosts, ABoostActivatedWhileAnotherRunsIsQueuedAndTicksHandOver) {
  BoostCore core;
  Chain(core);
  EXPECT_EQ(core.Heard, (Heard{"Add boost30", "AddStack boost60"}));
  EXPECT_EQ(core.State().EndTimeStamp, t0 + 90 * kMinute);
  EXPECT_EQ(core.State().CurrentBoostEndTimeStamp, t0 + 30 * kMinute);
  EXPECT_EQ(core.Boosts().GetStackCount(), 2);
  EXPECT_EQ(core.Boosts().GetCurrentBoostId(), "boost30");
  EXPECT_EQ(core.Boosts().ExpBoostKoeff(), 2.0f);
  core.c.Timer->Now = t0 + 15 * kMinute;
  EXPECT_EQ(core.Boosts().GetNormalizedTimeToEnd(), 0.5f);
  EXPECT_EQ(core.Boosts().TimeToEnd(), std::chrono::minutes(15));

  // The tick at the end hands over without an event; the new boost counts from the tick.
  core.Heard.clear();
  ASSERT_EQ(core.At(t0 + 30 * kMinute + 400, "TickLogic"), CommandResultCode::Success);
  EXPECT_EQ(core.Boosts().GetCurrentBoostId(), "boost60");
  EXPECT_EQ(core.State().StartTimeStamp, t0 + 30 * kMinute + 400);
  EXPECT_EQ(core.Boosts().Duration(), std::chrono::minutes(60));
  EXPECT_TRUE(core.Heard.empty());
  core.c.Timer->Now = t0 + 60 * kMinute + 400;
  EXPECT_EQ(core.Boosts().GetNormalizedTimeToEnd(), 0.5f) << "halfway through the 60 minutes";

  ASSERT_EQ(core.At(t0 + 90 * kMinute + 400, "TickLogic"), CommandResultCode::Success);
  EXPECT_EQ(core.Heard, (Heard{"Remove boost60"}));
  EXPECT_EQ(core.Boosts().GetStackCount(), 0);
  EXPECT_FALSE(core.Boosts().NeedTick());
  EXPECT_EQ(core.Boosts().ExpBoostKoeff(), 1.0f);
}

// The chain walked by its stored end times after the game was closed at t0 + 15 min.
TEST(ExpBoosts, ASessionStartSkipsExactlyWhatEndedWhileTheGameWasClosed) {
  struct Case {
    const char* Name;
    int64_t Opened;
    const char* Current;
    int64_t Start, End;
    int32_t Stack;
    Heard Events;
  };
  const Case cases[] = {
      {"still in the first", t0 + 20 * kMinute, "boost30", t0, t0 + 30 * kMinute, 2, {}},
      {"in the queued one", t0 + 50 * kMinute, "boost60", t0 + 30 * kMinute, t0 + 90 * kMinute, 1,
       {"RemoveStack boost60"}},
      {"after the chain", t0 + 91 * kMinute, "", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BoostCore core;
    Chain(core);
    core.Heard.clear();
    ASSERT_EQ(core.SessionStart(c.Opened), CommandResultCode::Success);
    EXPECT_EQ(core.Boosts().GetCurrentBoostId(), c.Current);
    EXPECT_EQ(core.Heard, c.Events);
    if (*c.Current != '\0') {
      EXPECT_EQ(core.State().StartTimeStamp, c.Start);
      EXPECT_EQ(core.State().CurrentBoostEndTimeStamp, c.End);
    } else {
      EXPECT_FALSE(core.Boosts().IsActive());
    }
    EXPECT_EQ(core.Boosts().GetStackCount(), c.Stack);
  }
}

TEST(ExpBoosts, ActiveUpToTheEndOfTheChainItself) {
  BoostCore core;
  ASSERT_EQ(core.SessionStart(t0 - kMinute), CommandResultCode::Success);
  ASSERT_EQ(core.Activate(t0, "boost30"), CommandResultCode::Success);
  core.c.Timer->Now = t0 + 30 * kMinute;
  EXPECT_TRUE(core.Boosts().IsActive());
  core.c.Timer->Now = t0 + 30 * kMinute + 1;
  EXPECT_FALSE(core.Boosts().IsActive());
  EXPECT_EQ(core.Boosts().GetNormalizedTimeToEnd(), 0.0f);
  EXPECT_EQ(core.Boosts().Duration(), std::chrono::milliseconds(0));
  EXPECT_EQ(core.Activate(t0 + 31 * kMinute, "nothing"), CommandResultCode::FatalInLogicException)
      << "an id that names no boost";
}

// A save whose queue names a boost the definitions no longer hold (the same definitions
// version, so no definitions change ran): the tick drops it with an error line instead of
// ticking every second for ever, and a session start no longer fails.
TEST(ExpBoosts, AQueuedBoostWhoseItemIsGoneIsDroppedWithAnErrorLine) {
  BoostCore first;
  ASSERT_EQ(first.SessionStart(t0 - kMinute), CommandResultCode::Success);
  ASSERT_EQ(first.Activate(t0, "boost30"), CommandResultCode::Success);
  ASSERT_EQ(first.Activate(t0 + kMinute, "boost90"), CommandResultCode::Success);
  const auto saved = first.c.Core->SerializedState();

  for (const bool tickFirst : {true, false}) {
    SCOPED_TRACE(tickFirst ? "tick" : "session start");
    BoostCore next(BoostDefs(false), first.c.Serializer->Deserialize<ModuleStateList>(saved));
    next.c.number = first.c.number;
    ASSERT_EQ(next.State().NextBoostsQueue->size(), 1u);
    const int64_t after = t0 + 40 * kMinute;
    ASSERT_EQ(tickFirst ? next.At(after, "TickLogic") : next.SessionStart(after), CommandResultCode::Success);
    EXPECT_TRUE(next.State().NextBoostsQueue->empty());
    EXPECT_EQ(next.LogLines("Error Undefined ExpBoost Item"), 1u);
    EXPECT_FALSE(next.Boosts().NeedTick()) << "nothing left to tick";
    EXPECT_EQ(next.Boosts().GetCurrentBoostId(), "");
  }

  // A definitions change drops such ids too, without playing anything.
  BoostCore changed(BoostDefs(false), first.c.Serializer->Deserialize<ModuleStateList>(saved));
  changed.c.number = first.c.number;
  changed.c.Timer->Now = t0 + 2 * kMinute;
  ASSERT_EQ(changed.At(t0 + 2 * kMinute, "OnDefsChanged"), CommandResultCode::Success);
  EXPECT_TRUE(changed.State().NextBoostsQueue->empty());
  EXPECT_EQ(changed.Boosts().GetCurrentBoostId(), "boost30");
}

// [End, Start, Current, CurrentEnd, Queue]: boost30 from t0 with boost60 queued.
TEST(ExpBoostRecords, TheStateIsWrittenAsLaidOutAndShortArraysKeepTheQueue) {
  ExpBoostModuleState state;
  state.EndTimeStamp = 5'400'000;
  state.StartTimeStamp = 0;
  state.CurrentBoostId = WithIdItemHashName("boost30");
  state.CurrentBoostEndTimeStamp = 1'800'000;
  state.NextBoostsQueue = List<WithIdItemHashName>{WithIdItemHashName("boost60")};
  // boost30 hashes to -796072418 (0xd08ce61e), boost60 to -1555587305 (0xa3479f17).
  Bytes expected;
  for (int b : {0x95, 0xce, 0x00, 0x52, 0x65, 0xc0, 0x00, 0xd2, 0xd0, 0x8c, 0xe6, 0x1e, 0xce, 0x00, 0x1b, 0x77, 0x40,
                0x91, 0xd2, 0xa3, 0x47, 0x9f, 0x17})
    expected.push_back(static_cast<std::byte>(b));
  EXPECT_EQ(formats::Write(state), expected);

  // An array of 4 keeps the constructor's empty queue; nil at position 4 leaves none.
  const auto four = formats::Read<ExpBoostModuleState>(Bytes{std::byte{0x94}, std::byte{0x01}, std::byte{0x00},
                                                             std::byte{0x00}, std::byte{0x02}});
  ASSERT_TRUE(four.NextBoostsQueue.has_value());
  EXPECT_TRUE(four.NextBoostsQueue->empty());
  EXPECT_EQ(four.CurrentBoostEndTimeStamp, 2);
  const auto nilQueue = formats::Read<ExpBoostModuleState>(
      Bytes{std::byte{0x95}, std::byte{0x01}, std::byte{0x00}, std::byte{0x00}, std::byte{0x02}, std::byte{0xc0}});
  EXPECT_FALSE(nilQueue.NextBoostsQueue.has_value());
}

}  // namespace
}  // namespace cairn::items_test
