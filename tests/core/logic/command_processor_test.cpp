/*
 * Drives a whole shared logic core through its command processor and checks which commands it
 * admits, what each leaves behind and how it fails. An admitted command runs between a start and
 * an end event, with the clock and the random generator set from its own time, and then updates
 * the history that the next command is checked against. Ordinary refusals leave the core usable,
 * while an exception during a command makes it refuse later ones. The later tests nest commands
 * and purchases inside each other, then run batches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/lifetime.h"
#include "core/events/logic_events.h"
#include "core/logic/command_processor.h"
#include "core/logic/commands_history_module.h"
#include "core/logic/shared_logic_core.h"
#include "core/random/subtractive_random.h"
#include "tests/support/logic_core/core_kit.h"

namespace cairn {
namespace {

using namespace testsupport;
using VoidResult = CommandResult<TVoid>;

const int32_t kAdd = CommandId("Tests.Fakes.CounterModule", "Add");
const int32_t kAddAndGet = CommandId("Tests.Fakes.CounterModule", "AddAndGet");
const int32_t kAddTwo = CommandId("Tests.Fakes.CounterModule", "AddTwo");
const int32_t kFail = CommandId("Tests.Fakes.CounterModule", "Fail");
const int32_t kClock = CommandId("Tests.Fakes.CounterModule", "Clock");
const int32_t kLabel = CommandId("Tests.Fakes.CounterModule", "Label");

// Records the start and end events in the order they arrive. The handlers are bound to this
// object's address, so it must stay where it is for as long as the manager may call it.
struct EventProbe {
  explicit EventProbe(EventManager& events) {
    events.SubscribeTo(BindEventHandler<&EventProbe::OnStart>(this));
    events.SubscribeTo(BindEventHandler<&EventProbe::OnEnd>(this));
  }
  void OnStart(const OnProcessCommandStart&) { Seen.push_back("start"); }
  void OnEnd(const OnProcessCommandEnd&) {
    Seen.push_back("end");
    // The event is recorded before the throw, so Seen still shows that the handler ran.
    if (ThrowOnEnd) throw std::runtime_error("end handler failure");
  }
  const Lifetime& GetLifetime() const { return lifetime_; }
  std::vector<std::string> Seen;
  bool ThrowOnEnd = false;
  Lifetime lifetime_;
};

// One core with its fakes and an event probe. The core is made from the kit and the probe from the
// core, so the order of the members matters. They are destroyed in reverse, which takes the probe
// away first, then the core, then the kit.
struct Fixture {
  explicit Fixture(std::optional<ModuleStateList> save = std::nullopt)
      : core(kit.NewCore(std::move(save))), probe(*core->Get<EventManager>()) {}
  // Runs a command whose method returns nothing. Commands with a return value call ProcessCommand
  // directly, naming both the result type and the value type.
  VoidResult Run(const CommandData& c) { return core->ProcessCommand<VoidResult, TVoid>(c); }
  CounterModule& Counter() { return *core->Get<CounterModule>(); }
  IReadOnlyCommandHistoryData& History() { return core->Get<CommandsHistoryModule>()->Data(); }
  int32_t ModulesHash() { return core->Get<IModulesChangesTracker>()->ModulesHash(); }
  // Gives an empty text when nothing has been logged, since back() on an empty container is
  // undefined.
  std::string LastLog() { return kit.Log->empty() ? "" : kit.Log->back(); }

  CoreKit kit;
  std::unique_ptr<SharedLogicCore> core;
  EventProbe probe;
};

// A saved history that makes the core believe command `number` ran last at `time`, so a test can
// start next to a limit without running the commands before it.
std::shared_ptr<CommandsHistoryData> HistoryAt(int8_t number, int64_t time) {
  auto h = std::make_shared<CommandsHistoryData>();
  h->LastCommandId = number;
  h->LastCommandTimeStamp = time;
  return h;
}

TEST(CommandProcessor, OrderChecksWithWrapAround) {
  Fixture f;
  // A fresh history stands at 0, so the first number accepted is 1. The refusal does not use a
  // number up: the next call succeeds with 1.
  auto r = f.Run(Cmd(0, 10, kAdd, int32_t{1}));
  EXPECT_EQ(r.ResultCode, CommandResultCode::WrongCommandOrder);
  EXPECT_EQ(f.LastLog(), "Error Bad command number 0 needed 1");
  EXPECT_EQ(f.Run(Cmd(1, 10, kAdd, int32_t{1})).ResultCode, CommandResultCode::Success);

  // Numbers are signed 8-bit and wrap, so the one after 127 is -128. Repeating 127 is refused like
  // any other wrong number.
  Fixture wrap(ModuleStateList{HistoryAt(127, 0)});
  EXPECT_EQ(wrap.Run(Cmd(127, 10, kAdd, int32_t{1})).ResultCode, CommandResultCode::WrongCommandOrder);
  EXPECT_EQ(wrap.LastLog(), "Error Bad command number 127 needed -128");
  EXPECT_EQ(wrap.Run(Cmd(-128, 10, kAdd, int32_t{1})).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(wrap.History().LastCommandId, -128);
}

TEST(CommandProcessor, TimeMustLieBetweenTheLastCommandAndTheRealClock) {
  Fixture f(ModuleStateList{HistoryAt(0, 500)});
  // With the last command at 500 and the clock at 2000, the accepted times run from 500 to 2000,
  // both ends included. 499 and 2001 fall just outside.
  f.kit.Timer->Now = 2000;
  EXPECT_EQ(f.Run(Cmd(1, 499, kAdd, int32_t{1})).ResultCode, CommandResultCode::WrongCommandTime);
  EXPECT_EQ(f.LastLog(), "Error Wrong time in command 499, logic 500 , server 2000");
  EXPECT_EQ(f.Run(Cmd(1, 2001, kAdd, int32_t{1})).ResultCode, CommandResultCode::WrongCommandTime);
  EXPECT_EQ(f.Run(Cmd(1, 500, kAdd, int32_t{1})).ResultCode, CommandResultCode::Success) << "equal to the last";
  EXPECT_EQ(f.Run(Cmd(2, 2000, kAdd, int32_t{1})).ResultCode, CommandResultCode::Success) << "equal to now";
  // Both the number and the time are wrong here, and the result reports the number.
  EXPECT_EQ(f.Run(Cmd(4, 99999, kAdd, int32_t{1})).ResultCode, CommandResultCode::WrongCommandOrder)
      << "the number is checked first";
  EXPECT_EQ(f.probe.Seen, (std::vector<std::string>{"start", "end", "start", "end"}))
      << "refused commands push no events";
}

TEST(CommandProcessor, ReseedsFromTheLowBitsOfTheTimeAndLocksTheClock) {
  Fixture f;
  // The real clock has to lie at or beyond both command times used below, or they would be refused
  // as being in the future.
  f.kit.Timer->Now = (int64_t{1} << 33);
  // The low 32 bits of this time are 5, so the generator is expected to start from seed 5.
  const int64_t t = (int64_t{1} << 32) + 5;
  ASSERT_EQ(f.Run(Cmd(1, t, kClock)).ResultCode, CommandResultCode::Success);
  auto* log = f.core->Get<FakeLog>().get();
  EXPECT_EQ(log->LastClock, t) << "the clock reads the command's time while it runs";
  SubtractiveRandom five(5);
  // The command's draw equals the first draw of a new generator with the same seed, so nothing
  // carries over from earlier draws.
  EXPECT_EQ(log->LastDraw, five.Next());
  EXPECT_EQ(f.core->Get<SharedLogicTime>()->GetTimeStamp().Value, f.kit.Timer->Now) << "unlocked afterwards";

  // All low 32 bits are set, which read as a signed 32-bit seed gives -1. The whole value is 2^33
  // - 1, just below the clock.
  const int64_t ones = (int64_t{1} << 32) + 0xFFFFFFFF;
  ASSERT_EQ(f.Run(Cmd(2, ones, kClock)).ResultCode, CommandResultCode::Success);
  SubtractiveRandom minusOne(-1);
  EXPECT_EQ(log->LastDraw, minusOne.Next());
  EXPECT_EQ(SeedOfTime(ones), -1);
}

TEST(CommandProcessor, HashCheckAndMismatch) {
  Fixture f;
  auto ok = f.Run(Cmd(1, 10, kAdd, int32_t{2}));
  EXPECT_EQ(ok.ResultCode, CommandResultCode::Success);
  EXPECT_EQ(ok.Hash, f.ModulesHash());
  EXPECT_NE(ok.Hash, 0);

  auto wrong = Cmd(2, 11, kAdd, int32_t{3});
  wrong.ResultHash = 12345;
  auto mismatch = f.Run(wrong);
  EXPECT_EQ(mismatch.ResultCode, CommandResultCode::HashMismatch);
  // A mismatch reports 0 as the hash, not the value that the core computed.
  EXPECT_EQ(mismatch.Hash, 0);
  EXPECT_EQ(f.LastLog(), "Error Hash mismatch in command " + std::to_string(kAdd));
  // The counter starts at 5, so 5 + 2 + 3 = 10. The mismatch is found after the command has run,
  // and both its change and its number 2 are kept, which is why the next command must be 3.
  EXPECT_EQ(f.Counter().Counter().Value, 10) << "no rollback";
  EXPECT_EQ(f.History().LastCommandId, 2);
  EXPECT_EQ(f.Run(Cmd(3, 12, kAdd, int32_t{1})).ResultCode, CommandResultCode::Success) << "the core goes on";

  auto right = Cmd(4, 13, kAdd, int32_t{1});
  // The expected hash comes from running the same command on a clone. The clone's run must leave
  // this core untouched: had it advanced the history here, number 4 would be refused below.
  right.ResultHash = [&] {
    auto clone = f.core->Clone();
    return clone->ProcessCommand<VoidResult, TVoid>(right).Hash;
  }();
  EXPECT_EQ(f.Run(right).ResultCode, CommandResultCode::Success) << "an expected hash that agrees";
}

TEST(CommandProcessor, ReturnValuesArgumentsAndTypedResultOfAVoidMethod) {
  Fixture f;
  auto got = f.core->ProcessCommand<CommandResult<int32_t>, int32_t>(Cmd(1, 10, kAddAndGet, int32_t{4}));
  EXPECT_EQ(got.ResultCode, CommandResultCode::Success);
  // The counter starts at 5, and adding 4 returns 9.
  EXPECT_EQ(got.Result, 9);
  auto label = f.core->ProcessCommand<CommandResult<std::string>, std::string>(
      Cmd(2, 10, kLabel, std::string("v"), true));
  EXPECT_EQ(label.Result, "v!9");
  EXPECT_EQ(f.Run(Cmd(3, 10, kAddTwo, int32_t{1}, int32_t{2})).ResultCode, CommandResultCode::Success);
  EXPECT_EQ(f.Counter().Counter().Value, 21);

  // Asking for an int32_t from a method that returns nothing counts as a logic exception. It
  // stands last because such a failure makes the core refuse further commands.
  auto typedOfVoid = f.core->ProcessCommand<CommandResult<int32_t>, int32_t>(Cmd(4, 10, kAdd, int32_t{1}));
  EXPECT_EQ(typedOfVoid.ResultCode, CommandResultCode::FatalInLogicException);
}

TEST(CommandProcessor, ExceptionFailsTheCoreForGoodAndUnlocksTheClock) {
  Fixture f;
  // Differs from the command's time of 4000, so the later check can tell a released clock from one
  // still locked to the command.
  f.kit.Timer->Now = 5000;
  auto r = f.Run(Cmd(1, 4000, kFail));
  EXPECT_EQ(r.ResultCode, CommandResultCode::FatalInLogicException);
  EXPECT_EQ(r.Hash, 0);
  EXPECT_EQ(f.LastLog(), "Error Exception in command execution! std::runtime_error: counter failure");
  EXPECT_EQ(f.Counter().Counter().Calls, 1) << "changes before the exception stay";
  EXPECT_EQ(f.History().LastCommandId, 0) << "the history keeps the previous command";
  EXPECT_EQ(f.core->Get<SharedLogicTime>()->GetTimeStamp().Value, 5000) << "the clock is not left locked";
  // The end event is sent even though the command threw, so listeners see a complete pair.
  EXPECT_EQ(f.probe.Seen, (std::vector<std::string>{"start", "end"}));

  // Number 1 is still the one due, since the failed command was not stored; the refusal comes from
  // the failed state alone. No further events are sent.
  EXPECT_EQ(f.Run(Cmd(1, 4000, kAdd, int32_t{1})).ResultCode, CommandResultCode::FatalExceptionUseAfterCrash);
  EXPECT_EQ(f.LastLog(), "Error Try to using crashed Logic");
  EXPECT_EQ(f.probe.Seen.size(), 2u);
}

TEST(CommandProcessor, UnknownCommandAndUnreadableArgumentsAreLogicExceptions) {
  Fixture f;
  EXPECT_EQ(f.Run(Cmd(1, 10, 12345)).ResultCode, CommandResultCode::FatalInLogicException);
  // Each case gets its own core, because the failure before it would otherwise be reported as use
  // after a crash.
  Fixture g;
  CommandData broken = Cmd(1, 10, kAdd);  // Add takes one argument; none sent
  EXPECT_EQ(g.Run(broken).ResultCode, CommandResultCode::FatalInLogicException);
  // No calls means that the method was never entered: the arguments are checked before it runs.
  EXPECT_EQ(g.Counter().Counter().Calls, 0);
  Fixture h;
  CommandData nilArgument = Cmd(1, 10, kAdd);
  // One argument is present but nil, unlike the case above where no argument list was sent. The
  // message counts arguments from 1.
  nilArgument.Params = CommandParams::value_type{std::nullopt};  // as read from 91 c0
  EXPECT_EQ(h.Run(nilArgument).ResultCode, CommandResultCode::FatalInLogicException);
  EXPECT_NE(h.LastLog().find("The command's argument 1 is absent."), std::string::npos) << h.LastLog();
  EXPECT_EQ(h.Counter().Counter().Calls, 0);
}

TEST(CommandProcessor, EndHandlerExceptionIsCaughtAsALogicFailure) {
  Fixture f;
  f.probe.ThrowOnEnd = true;
  auto r = f.Run(Cmd(1, 10, kAdd, int32_t{2}));
  EXPECT_EQ(r.ResultCode, CommandResultCode::FatalInLogicException);
  EXPECT_EQ(r.Hash, 0);
  // 5 + 2 = 7: the change stays although the caller receives a fatal result and a hash of 0.
  EXPECT_EQ(f.Counter().Counter().Value, 7) << "the command was applied before its end event";
  // Takes the cause away, to show that the core stays failed even when nothing would throw any
  // more.
  f.probe.ThrowOnEnd = false;
  EXPECT_EQ(f.Run(Cmd(2, 10, kAdd, int32_t{2})).ResultCode, CommandResultCode::FatalExceptionUseAfterCrash);
}

// A module one of whose commands issues another command of its own core.
class ReentrantModule final : public ISharedModule {
 public:
  CAIRN_MODULE(ReentrantModule, "Tests.Processor.ReentrantModule");
  using CairnInject = di::Inject<di::LazyDependency<ICommandProcessor>, di::LazyDependency<IPurchaseProcessor>>;
  CAIRN_COMMANDS(CAIRN_COMMAND(Nest), CAIRN_COMMAND(BuyInside));
  // Only stores the two lazy dependencies; the processors are first used when a command runs.
  ReentrantModule(di::LazyDependency<ICommandProcessor> commands, di::LazyDependency<IPurchaseProcessor> purchases)
      : commands_(std::move(commands)), purchases_(std::move(purchases)) {}
  // Keeps the inner result code instead of throwing, so the outer command can finish normally and
  // the test can read the code afterwards.
  void Nest() {
    Inner = commands_->ProcessCommand<CommandResult<TVoid>, TVoid>(
                         Cmd(2, 10, CommandId("Tests.Fakes.CounterModule", "Add"), int32_t{1}))
                .ResultCode;
  }
  void BuyInside() { Bought = purchases_->ProcessPurchase("gems", 777); }
  // Both fields start at the opposite of the expected outcome, so the tests cannot pass unless the
  // nested call really took place.
  CommandResultCode Inner = CommandResultCode::Success;
  bool Bought = true;

 private:
  di::LazyDependency<ICommandProcessor> commands_;
  di::LazyDependency<IPurchaseProcessor> purchases_;
};

// Built once on the first call and then shared by reference. It holds the counter and purchase
// modules too, as the nested calls are aimed at them.
const CodeLibrary& ReentrantLibrary() {
  static const CodeLibrary library = [] {
    CodeLibrary lib("Tests.Processor");
    lib.AddModule<ReentrantModule>();
    lib.AddModule<CounterModule>();
    lib.AddModule<FakePurchaseModule>();
    lib.AddServiceInstaller<FakeServiceInstaller>();
    return lib;
  }();
  return library;
}

TEST(CommandProcessor, ACommandFromInsideACommandIsRefusedAndTheOuterCompletes) {
  CoreKit kit(ReentrantLibrary());
  auto core = kit.NewCore();
  auto r = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 10, CommandId("Tests.Processor.ReentrantModule", "Nest")));
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  EXPECT_EQ(core->Get<ReentrantModule>()->Inner, CommandResultCode::FatalExceptionRecursiveCommand);
  // The number 2, which the refused inner command carried, is still free for this one.
  auto next = core->ProcessCommand<VoidResult, TVoid>(Cmd(2, 10, CommandId("Tests.Fakes.CounterModule", "Add"), int32_t{1}));
  EXPECT_EQ(next.ResultCode, CommandResultCode::Success) << "the core is not failed";
}

TEST(CommandProcessor, APurchaseDuringACommandIsRefused) {
  CoreKit kit(ReentrantLibrary());
  auto core = kit.NewCore();
  // Puts the clock past 777, the time of the nested purchase, so that time does not lie in the
  // future.
  kit.Timer->Now = 9000;
  auto r = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 10, CommandId("Tests.Processor.ReentrantModule", "BuyInside")));
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  EXPECT_FALSE(core->Get<ReentrantModule>()->Bought);
  EXPECT_EQ(core->Get<FakePurchaseModule>()->Purchases().Granted, 0);
  // The history keeps the command's time of 10, not the purchase's 777, so the refused purchase
  // left no mark there.
  EXPECT_EQ(core->Get<CommandsHistoryModule>()->Data().LastCommandTimeStamp.Value, 10);
  EXPECT_NE(std::find(kit.Log->begin(), kit.Log->end(), "Error Try to process purchase while command not ended"),
            kit.Log->end());
}

// A purchase module whose grant issues a command of its own core, or another purchase.
class NestingPurchaseModule final : public ISharedModule, public IPurchaseModule {
 public:
  CAIRN_MODULE(NestingPurchaseModule, "Tests.Processor.NestingPurchaseModule");
  using CairnInterfaces = di::Interfaces<IPurchaseModule>;
  using CairnInject = di::Inject<di::LazyDependency<ICommandProcessor>, di::LazyDependency<IPurchaseProcessor>>;
  NestingPurchaseModule(di::LazyDependency<ICommandProcessor> commands, di::LazyDependency<IPurchaseProcessor> purchases)
      : commands_(std::move(commands)), purchases_(std::move(purchases)) {}
  // The id selects what is tried inside the grant: "command" issues a command and "purchase"
  // starts another purchase. It returns true whatever the inner call gave, so the outer purchase
  // succeeds and the inner outcome is read from the fields.
  bool Purchase(const std::string& iapId) override {
    if (iapId == "command") {
      Inner = commands_->ProcessCommand<CommandResult<TVoid>, TVoid>(
                           Cmd(1, 10, CommandId("Tests.Fakes.CounterModule", "Add"), int32_t{1}))
                  .ResultCode;
    } else if (iapId == "purchase") {
      // Asks for "command" rather than "purchase", so the nesting would end one level down even if
      // this call were admitted.
      InnerBought = purchases_->ProcessPurchase("command", 20);
    }
    return true;
  }
  CommandResultCode Inner = CommandResultCode::Success;
  bool InnerBought = true;

 private:
  di::LazyDependency<ICommandProcessor> commands_;
  di::LazyDependency<IPurchaseProcessor> purchases_;
};

// Mended: a command issued inside a grant was admitted, unlocking the clock and reseeding the
// generator in the middle of the grant, and a grant could start another one.
TEST(CommandProcessor, ACommandOrAPurchaseFromInsideAGrantIsRefused) {
  static const CodeLibrary library = CounterLibraryWith<NestingPurchaseModule>("Tests.NestingPurchases");
  CoreKit kit(library);
  auto core = kit.NewCore();
  kit.Timer->Now = 9000;
  auto& module = *core->Get<NestingPurchaseModule>();
  EXPECT_TRUE(core->ProcessPurchase("command", 40));
  EXPECT_EQ(module.Inner, CommandResultCode::FatalExceptionRecursiveCommand);
  EXPECT_EQ(core->Get<CommandsHistoryModule>()->Data().LastCommandId, 0) << "the inner command was not stored";
  // Still the starting value of 5, so the refused command did not reach the counter.
  EXPECT_EQ(core->Get<CounterModule>()->Counter().Value, 5);
  EXPECT_TRUE(core->ProcessPurchase("purchase", 50));
  EXPECT_FALSE(module.InnerBought);
  for (const char* entry : {"Error Try to process command while purchase not ended",
                            "Error Try to process purchase while other purchase not ended"}) {
    // Searches the whole log, since both messages were written during earlier calls and need not
    // be the last entry.
    EXPECT_NE(std::find(kit.Log->begin(), kit.Log->end(), entry), kit.Log->end()) << entry;
  }
  // Once the grants are over, commands run again.
  const auto after = core->ProcessCommand<VoidResult, TVoid>(Cmd(1, 60, CommandId("Tests.Fakes.CounterModule", "Add"), int32_t{1}));
  EXPECT_EQ(after.ResultCode, CommandResultCode::Success);
}

TEST(CommandProcessor, Batches) {
  {
    Fixture f;
    auto middle = Cmd(2, 11, kAdd, int32_t{1});
    middle.ResultHash = 999;  // ignored: only the last is compared
    // Commands with and without a return value can share a batch, which gives back one code and
    // one hash for the whole. Three additions of 1 take the counter from 5 to 8.
    std::vector<CommandData> batch{Cmd(1, 10, kAdd, int32_t{1}), middle, Cmd(3, 12, kAddAndGet, int32_t{1})};
    auto r = f.core->ProcessCommands(batch);
    EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
    EXPECT_EQ(r.Hash, f.ModulesHash());
    EXPECT_EQ(f.Counter().Counter().Value, 8);
  }
  {
    Fixture f;
    // The second command carries 5 where 2 is due, so the batch stops there with that command's
    // code. Only the first addition counts: 5 + 1 = 6.
    std::vector<CommandData> batch{Cmd(1, 10, kAdd, int32_t{1}), Cmd(5, 11, kAdd, int32_t{1}), Cmd(3, 12, kAdd, int32_t{1})};
    auto r = f.core->ProcessCommands(batch);
    EXPECT_EQ(r.ResultCode, CommandResultCode::WrongCommandOrder);
    EXPECT_EQ(f.Counter().Counter().Value, 6) << "the first stays applied, the third does not run";
  }
  {
    Fixture f;
    // An empty batch succeeds without running anything, so its hash is 0 rather than the current
    // hash of the modules.
    auto r = f.core->ProcessCommands({});
    EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
    EXPECT_EQ(r.Hash, 0);
    EXPECT_TRUE(f.probe.Seen.empty());
  }
}

TEST(CommandResultTypes, TextFormsAndDefaults) {
  EXPECT_EQ(ExecutionFailReason(CommandResultCode::HashMismatch).ToString(),
            "Command execution fail, reason : HashMismatch");
  // The value 2 has no name among the codes, so its number is printed in place of a name.
  EXPECT_EQ(ExecutionFailReason(static_cast<CommandResultCode>(2)).ToString(), "Command execution fail, reason : 2");
  CommandResult<int32_t> r;
  EXPECT_EQ(r.ResultCode, CommandResultCode::Success);
  EXPECT_EQ(r.Hash, 0);
  // The result value starts at zero rather than undefined, so reading it from a result that was
  // never filled in is well defined.
  EXPECT_EQ(r.Result, 0);
  auto c = CommandData::Create(SharedLogicTimeStamp(7), -3, 42);
  // A command created without arguments has no argument list at all, which is not the same as a
  // list holding a nil.
  EXPECT_FALSE(c.Params.has_value());
  EXPECT_EQ(c.ResultHash, 0);
}

}  // namespace
}  // namespace cairn
