// The command facade's mechanics over a facade of fake modules: ids, argument encoding,
// results, failures and hooks, direct reads, and finding members.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/executors/local_command_executor.h"
#include "core/modules/shared_logic_hash_maps.h"
#include "logic/commands/command_facade.h"
#include "logic/commands/members/building_module_cmd.h"
#include "tests/core/executors/executor_fakes.h"

namespace cairn::exectest {
namespace {

// Checks what a facade member does between a typed call and the executor: it turns the method into
// an id, encodes the arguments, sends both and hands back the result or the error. FakeCommands
// declares members over fake modules, and RecordingExecutor runs each command on the same core
// while keeping what it was sent, so a test can compare the message with its effect. Reads through
// a member's arrow skip the executor. The executor must exist before the facade, which takes a
// reference to it and puts its own relay in the executor's failure handler.
class FakeCommands final : public CommandFacadeBase {
 public:
  using CommandFacadeBase::CommandFacadeBase;
  CAIRN_FACADE_MEMBER(TallyModule, Add, Set, Bump, Fail, Poke, Describe, IsOdd, Note);
  CAIRN_FACADE_MEMBER(MarkModule, Mark);
  CAIRN_FACADE_MEMBER(WalletModule);
};

// Runs commands on one core like the local executor and keeps what reached it.
class RecordingExecutor final : public CommandExecutorBase, private PlainExecutorFlags {
 public:
  // Numbering continues from the last command in the core's history, so an executor made over a
  // core that has already run commands does not start again.
  explicit RecordingExecutor(SharedLogicCore& core, SystemTimer& timer)
      : core_(&core), timer_(&timer), sequence_(core.Get<CommandsHistoryModule>()->Data().LastCommandId) {}

  struct Sent {
    int32_t Id;
    CommandParams Params;
  };
  std::vector<Sent> sent;

  bool Locked() const override { return locked_; }
  void SetLocked(bool locked) override { locked_ = locked; }
  bool ProcessPurchaseHandler(const std::string&, int64_t) override { return false; }
  bool AnyCommandInSendQueue() const override { return false; }
  const FailAction& OnFail() const override { return onFail_; }
  void SetOnFail(FailAction onFail) override { onFail_ = std::move(onFail); }

 protected:
  void ProcessCommandHandler(int32_t commandId, CommandParams&& params, CommandInvocation& invocation) override {
    // The parameters are copied here because the next statement moves them into the command;
    // recording afterwards would keep an emptied value.
    sent.push_back({commandId, params});
    const CommandData data = MakeCommand(timer_->GetTimeStamp().Value, sequence_.Next(), commandId, std::move(params));
    const CommandRun run = invocation.Run(*core_->Get<CommandProcessor>(), data, true);
    sequence_.ConfirmStored(*core_->Get<CommandsHistoryModule>(), data);
    // Reported last, after the sequence has been settled with the history, since reporting a
    // refusal ends in an exception for the caller.
    if (run.ResultCode != CommandResultCode::Success) ReportRefusal(FailedPrefix, run.ResultCode);
  }

 private:
  // The core and the timer are borrowed and must outlive the executor.
  SharedLogicCore* core_;
  SystemTimer* timer_;
  CommandSequence sequence_;
};

class FacadeTest : public ::testing::Test {
 protected:
  // The hooks are static and so shared by all tests in the process. SetUp runs after the fixture's
  // members are constructed, so it also clears whatever their construction left there.
  void SetUp() override { Hooks::Reset(); }
  testsupport::CoreKit kit{ExecutorLibrary()};
  // The members are constructed in the order written: the kit makes the core, the executor needs
  // the core and the kit's timer, and the facade needs the core and the executor. Reordering them
  // would hand out references to objects not yet made.
  std::unique_ptr<SharedLogicCore> core = kit.NewCore();
  RecordingExecutor exec{*core, *kit.Timer};
  FakeCommands commands{*core, exec};
  SerializerBase serializer;
};

TEST_F(FacadeTest, CommandIdsAreTheCoresIds) {
  using Cmd = FakeCommands::TallyModuleCmd;
  EXPECT_EQ(Cmd::CommandId<&TallyModule::Add>(), HashHelper::ComputeMethodHash("Tests.Executors.TallyModule", "Add"));
  // Every id the facade computes is one the core registered for the same method.
  auto maps = core->Get<SharedLogicHashMaps>();
  for (int32_t id : {Cmd::CommandId<&TallyModule::Add>(), Cmd::CommandId<&TallyModule::Note>(),
                     FakeCommands::MarkModuleCmd::CommandId<&MarkModule::Mark>()}) {
    // The lookup throws for an unknown id, so not throwing means the core registered the same id
    // on its own.
    EXPECT_NO_THROW(maps->GetCommandInfoByHash(id)) << id;
  }
  // The rule over the game's own names: "CommonModules.BuildingModule.OpenRegion".
  EXPECT_EQ(HashHelper::ComputeMethodHash("CommonModules.BuildingModule", "OpenRegion"), 1901044996);
}

using testsupport::ExplicitIdModule;
// A facade over a module that declares its command ids itself, so they are not derived from the
// method names.
class ExplicitCommands final : public CommandFacadeBase {
 public:
  using CommandFacadeBase::CommandFacadeBase;
  CAIRN_FACADE_MEMBER(ExplicitIdModule, Set, Reset, Zero);
};

TEST(FacadeIds, ExplicitIdsAreTheDeclaredOnes) {
  testsupport::CoreKit kit;
  auto core = kit.NewCore();
  LocalCommandExecutor exec(*core, *kit.Timer, std::nullopt);
  ExplicitCommands commands(*core, exec);
  EXPECT_EQ(ExplicitCommands::ExplicitIdModuleCmd::CommandId<&ExplicitIdModule::Set>(), ExplicitIdModule::SetId);
  commands.ExplicitIdModuleCommands.Set(41);
  EXPECT_EQ(commands.ExplicitIdModuleCommands->Value, 41);
}

TEST_F(FacadeTest, ArgumentsAreSerialisedOneElementPerParameterUnderTheDeclaredTypes) {
  commands.TallyModuleCommands.Bump();
  ASSERT_EQ(exec.sent.size(), 1u);
  // A method without parameters sends an absent value, which is not the same as an array of no
  // elements.
  EXPECT_FALSE(exec.sent[0].Params.has_value()) << "no parameters: no array at all";

  commands.TallyModuleCommands.Add(5);
  commands.TallyModuleCommands.Describe("n=", 1, int32_t{3});  // an int as bool, an int32 as int64
  commands.TallyModuleCommands.Note(std::nullopt);
  commands.TallyModuleCommands.Note(std::string("four"));
  ASSERT_EQ(exec.sent.size(), 5u);
  // Each argument is serialised on its own into one element, so the recorded list can be compared
  // with separately serialised values.
  EXPECT_EQ(exec.sent[1].Params, (CommandParams::value_type{serializer.Serialize<int32_t>(5)}));
  EXPECT_EQ(exec.sent[2].Params,
            (CommandParams::value_type{serializer.Serialize<std::string>("n="), serializer.Serialize<bool>(true),
                                       serializer.Serialize<int64_t>(3)}));
  EXPECT_NE((*exec.sent[2].Params)[1], serializer.Serialize<int32_t>(1)) << "the declared bool, not the int given";
  ASSERT_TRUE(exec.sent[3].Params.has_value());
  // One null argument gives an array of one nil, which keeps it apart from the call without
  // parameters above.
  ASSERT_EQ(exec.sent[3].Params->size(), 1u) << "a null argument is an element too";
  EXPECT_EQ((*exec.sent[3].Params)[0], Bytes{std::byte{0xC0}}) << "nil";
  EXPECT_EQ(core->Get<TallyModule>()->Tally().Y, 4);
  EXPECT_EQ(exec.sent[1].Id, FakeCommands::TallyModuleCmd::CommandId<&TallyModule::Add>());
}

TEST_F(FacadeTest, ResultsPassThroughUnchanged) {
  // The calls inside decltype are not evaluated, so no command runs here and the Add(3) below
  // still starts from zero.
  static_assert(std::is_void_v<decltype(commands.TallyModuleCommands.Bump())>);
  static_assert(std::is_same_v<decltype(commands.TallyModuleCommands.Add(1)), int32_t>);
  EXPECT_EQ(commands.TallyModuleCommands.Add(3), 3);
  EXPECT_TRUE(commands.TallyModuleCommands.IsOdd());
  EXPECT_EQ(commands.TallyModuleCommands.Describe("x", true, int64_t{2}), "x!6");
}

TEST_F(FacadeTest, FailureReachesOnFailThenTheEndHookThenTheCaller) {
  std::vector<std::string> order;
  // Both handlers and the catch block write to one list, which is what proves their order. The
  // handler's text comes from the fail reason and the last one from the exception, so the two
  // differ in wording.
  commands.OnFail += Action<ExecutionFailReason>([&](ExecutionFailReason r) { order.push_back(r.ToString()); });
  // The end hook has to run for a failed command too, and before the exception reaches the caller.
  commands.OnCommandEnd() += Action<>([&] { order.push_back("end"); });
  try {
    commands.TallyModuleCommands.Fail();
    FAIL();
  } catch (const CommandExecutionError& e) {
    order.push_back(e.what());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Command execution fail, reason : FatalInLogicException", "end",
                                             "Command execution failed FatalInLogicException"}));
}

TEST_F(FacadeTest, WithoutOnFailOnlyTheExceptionIsSeen) {
  // With nothing attached to the facade's OnFail the relay must do nothing, and must not replace
  // the command's exception with one of its own.
  EXPECT_THROW(commands.TallyModuleCommands.Fail(), CommandExecutionError);
}

TEST_F(FacadeTest, HooksAreTheExecutorsOwnAndOnFailIsRelayed) {
  // Comparing addresses shows that the facade hands out the executor's own hook and not a copy.
  EXPECT_EQ(&commands.OnCommandStart(), &exec.OnStartExecute);
  int starts = 0;
  commands.OnCommandStart() += Action<>([&] { ++starts; });
  EXPECT_EQ(commands.OnCommandStart(), exec.OnStartExecute);
  // This assigns the hook on the executor after the facade was made. One Bump then adds 1 at the
  // start and 10 at the end, giving 11.
  exec.OnEndExecute = Action<>([&] { starts += 10; });
  commands.TallyModuleCommands.Bump();
  EXPECT_EQ(starts, 11) << "a hook set on the executor is the facade's too";

  // The facade's relay replaced whatever the executor had.
  EXPECT_FALSE(exec.OnFail().IsEmpty());
  // Calls the relay directly while the facade's OnFail is empty, which a test without a handler
  // would otherwise reach only through a failing command.
  EXPECT_NO_THROW(exec.OnFail()(ExecutionFailReason(CommandResultCode::HashMismatch))) << "empty OnFail: nothing";
}

TEST_F(FacadeTest, DirectReadsGoStraightToTheCoresModule) {
  EXPECT_EQ(&commands.TallyModuleCommands.Get(), core->Get<TallyModule>().get());
  commands.TallyModuleCommands.Add(4);
  // Taken after the Add, so the comparison below covers the two reads alone.
  const size_t sent = exec.sent.size();
  EXPECT_EQ(commands.TallyModuleCommands->Peek(), 4);
  EXPECT_EQ(commands.TallyModuleCommands->PeekSum(1), 5);
  EXPECT_EQ(exec.sent.size(), sent) << "no command";
  // The Add is the one command in the history; a read sent as a command would have raised the id.
  EXPECT_EQ(core->Get<CommandsHistoryModule>()->Data().LastCommandId, 1);
}

TEST_F(FacadeTest, EachMembersWrapperIsListedUnderItsOwnClassInDeclarationOrder) {
  const auto& wrappers = commands.Wrappers();
  // The wallet member declares no commands and is listed all the same, since it still serves
  // reads.
  ASSERT_EQ(wrappers.size(), 3u);
  EXPECT_EQ(*wrappers[0].Type, typeid(FakeCommands::TallyModuleCmd));
  // The stored pointer must be the member's own address, because the lookup by class hands that
  // object back to the caller.
  EXPECT_EQ(wrappers[0].Object, &commands.TallyModuleCommands);
  EXPECT_EQ(*wrappers[1].Type, typeid(FakeCommands::MarkModuleCmd));
  EXPECT_EQ(wrappers[1].Object, &commands.MarkModuleCommands);
  EXPECT_EQ(*wrappers[2].Type, typeid(FakeCommands::WalletModuleCmd));
  EXPECT_EQ(wrappers[2].Object, &commands.WalletModuleCommands);
}

TEST_F(FacadeTest, AMemberIsFoundByItsClassAndAClassTheFacadeLacksFails) {
  EXPECT_EQ(&commands.Member<FakeCommands::TallyModuleCmd>(), &commands.TallyModuleCommands);
  EXPECT_EQ(&commands.Member<FakeCommands::WalletModuleCmd>(), &commands.WalletModuleCommands);
  const FakeCommands& readOnly = commands;
  // The lookup works on a const facade as well and finds the same object.
  EXPECT_EQ(&readOnly.Member<FakeCommands::MarkModuleCmd>(), &commands.MarkModuleCommands);
  commands.Member<FakeCommands::TallyModuleCmd>().Add(3);
  EXPECT_EQ(commands.TallyModuleCommands->Peek(), 3) << "the found member runs commands";

  // A second facade finds its own members, not the first one's.
  FakeCommands other{*core, exec};
  // Members belong to one facade object, so a lookup remembered per class and not per facade would
  // return the first one's member here.
  EXPECT_EQ(&other.Member<FakeCommands::TallyModuleCmd>(), &other.TallyModuleCommands);

  // The game's facade has members this one lacks.
  EXPECT_THROW(commands.Member<BuildingModuleCmd>(), std::logic_error);
}

}  // namespace
}  // namespace cairn::exectest
