/*
 * Follows a purchase through ProcessPurchase: the clock is set to the purchase time, the module
 * grants, PurchaseProcessComplete is sent, the tracker recomputes its hash and the clock is
 * released. The fake purchase module reacts to product names such as gems, clock and broken, and
 * CompleteProbe counts the events. The result false covers several outcomes, so the tests also
 * look at the log, the granted count and the next command to tell a refusal from a failed core.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/purchase_processor.h"
#include "core/logic/shared_logic_core.h"
#include "core/random/subtractive_random.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn {
namespace {

using namespace testsupport;
using VoidResult = CommandResult<TVoid>;

// Subscribes in its constructor, tied to its own Lifetime. The tests declare it after the core, so
// it is destroyed first and the event manager is still there at that moment.
struct CompleteProbe {
  explicit CompleteProbe(EventManager& events) { events.SubscribeTo(BindEventHandler<&CompleteProbe::On>(this)); }
  void On(const PurchaseProcessComplete&) {
    // Counts before throwing, so a call is recorded even when the handler then fails.
    ++Count;
    if (Throw) throw std::runtime_error("complete handler failure");
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  int Count = 0;
  bool Throw = false;
  Lifetime lifetime_;
};

bool Logged(const CoreKit& kit, const std::string& prefix) {
  // rfind with position 0 can match only at the very start, which makes this a prefix test; text
  // after the prefix is ignored.
  return std::any_of(kit.Log->begin(), kit.Log->end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

TEST(PurchaseProcessor, AGrantRecomputesTheHashAndReleasesTheClock) {
  CoreKit kit;
  auto core = kit.NewCore();
  CompleteProbe probe(*core->Get<EventManager>());
  const int32_t before = core->Get<IModulesChangesTracker>()->ModulesHash();
  // The timer is set apart from the purchase time, so reading 50000 afterwards, not 40000, proves
  // that the clock follows the timer again.
  kit.Timer->Now = 50'000;
  EXPECT_TRUE(core->ProcessPurchase("gems", 40'000));
  EXPECT_EQ(probe.Count, 1);
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 1);
  const int32_t after = core->Get<IModulesChangesTracker>()->ModulesHash();
  EXPECT_NE(after, before) << "the tracker recomputed on PurchaseProcessComplete";
  EXPECT_EQ(core->Get<SharedLogicTime>()->GetTimeStamp().Value, 50'000);

  // The next command starts from a hash that includes the purchase.
  auto r = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 45'000, CommandId("Tests.Fakes.PingModule", "Ping")));
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  // The expected value is built from the states' current hashes in module order, so a tracker that
  // missed the grant would give a different result.
  EXPECT_EQ(r.Hash, FoldHashes([&] {
              std::vector<int32_t> hashes;
              for (const auto& m : kit.HashMaps->ModulesInfo)
                for (const auto& s : core->ModulesStates())
                  if (&s->StateType() == m.ModuleDataType) hashes.push_back(s->Hash());
              return hashes;
            }()));
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 1);
}

TEST(PurchaseProcessor, UnknownProductIsNotAppliedWithoutAnEntryOfItsOwn) {
  CoreKit kit;
  auto core = kit.NewCore();
  CompleteProbe probe(*core->Get<EventManager>());
  EXPECT_FALSE(core->ProcessPurchase("nothing", 10));
  EXPECT_EQ(probe.Count, 0);
  // An unknown product is an ordinary refusal: false, no event, and no log entry, unlike the
  // failures further down.
  EXPECT_TRUE(kit.Log->empty());
}

TEST(PurchaseProcessor, SeedsFromThePurchaseTimeLikeACommand) {
  CoreKit kit;
  auto core = kit.NewCore();
  // The time is 4294967301, one step past 32 bits plus 5. The clock must show it in full, while
  // the random seed takes the low 32 bits, which are 5.
  const int64_t t = (int64_t{1} << 32) + 5;
  EXPECT_TRUE(core->ProcessPurchase("clock", t));
  auto log = core->Get<FakeLog>();
  EXPECT_EQ(log->LastClock, t);
  SubtractiveRandom five(5);
  // Equality with the first draw of a generator seeded with 5 also shows that nothing was drawn
  // before the grant.
  EXPECT_EQ(log->LastDraw, five.Next());
}

TEST(PurchaseProcessor, WithoutAPurchaseModule) {
  static const CodeLibrary library = CounterLibraryWith<>("Tests.NoPurchases");
  CoreKit kit(library);
  auto core = kit.NewCore();
  EXPECT_FALSE(core->ProcessPurchase("gems", 10));
  EXPECT_TRUE(Logged(kit, "Error Purchase module is null"));
}

TEST(PurchaseProcessor, AFailedGrantFailsTheCoreInsteadOfPassingForNotApplied) {
  CoreKit kit;
  auto core = kit.NewCore();
  kit.Timer->Now = 70'000;
  EXPECT_FALSE(core->ProcessPurchase("broken", 60'000));
  EXPECT_TRUE(Logged(kit, "Error Fatal exception in purchasing std::runtime_error: grant failure"));
  // There is no rollback, so the state can no longer be relied on, and the core refuses commands
  // from here on.
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 1) << "the half-made grant stays";
  EXPECT_EQ(core->Get<SharedLogicTime>()->GetTimeStamp().Value, 70'000) << "clock unlocked";
  auto r = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 65'000, CommandId("Tests.Fakes.PingModule", "Ping")));
  // The Ping command itself would succeed; this code comes from the earlier failure, which the
  // core remembers.
  EXPECT_EQ(r.ResultCode, CommandResultCode::FatalExceptionUseAfterCrash);
}

// Mended: a failed core granted purchases, and the executor then saved the half-applied state
// of the failed command with the grant on top.
TEST(PurchaseProcessor, AFailedCoreRefusesPurchases) {
  CoreKit kit;
  auto core = kit.NewCore();
  auto failed = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 10, CommandId("Tests.Fakes.CounterModule", "Fail")));
  ASSERT_EQ(failed.ResultCode, CommandResultCode::FatalInLogicException);
  // Attached after the failed command, so a count above 0 could come only from the purchase.
  CompleteProbe probe(*core->Get<EventManager>());
  EXPECT_FALSE(core->ProcessPurchase("gems", 20));
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 0);
  EXPECT_EQ(probe.Count, 0);
  EXPECT_TRUE(Logged(kit, "Error Try to process purchase on crashed Logic"));
}

TEST(PurchaseProcessor, AThrowingCompletionHandlerFailsTheCoreToo) {
  CoreKit kit;
  auto core = kit.NewCore();
  CompleteProbe probe(*core->Get<EventManager>());
  probe.Throw = true;
  EXPECT_FALSE(core->ProcessPurchase("gems", 10));
  // The event follows the grant, so the item is already given when the handler throws. A false
  // result therefore does not mean that nothing changed.
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 1);
  auto r = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 20, CommandId("Tests.Fakes.PingModule", "Ping")));
  EXPECT_EQ(r.ResultCode, CommandResultCode::FatalExceptionUseAfterCrash);
}

}  // namespace
}  // namespace cairn
