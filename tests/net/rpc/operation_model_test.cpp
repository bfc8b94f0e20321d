// The operation table built from declarations, the handler lifetimes, and the handler factory
// over the container.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/rpc/handlers.h"
#include "net/rpc/operation_model.h"
#include "tests/net/rpc/rpc_test_support.h"

namespace cairn::rpc {
namespace {

using test::TestOperations;
using test::TestRequest;

struct DupA {
  using Result = int32_t;
  static constexpr OperationAttribute Operation{.Code = 5};
  CAIRN_RECORD(DupA, "Tests.Dup.A", Struct);
};
struct DupB {
  using Result = int32_t;
  static constexpr OperationAttribute Operation{.Code = 5};
  CAIRN_RECORD(DupB, "Tests.Dup.B", Struct);
};
struct Lone {
  using Result = Empty;
  static constexpr OperationAttribute Operation{.Code = 2};
  CAIRN_RECORD(Lone, "Tests.Dup.Lone", Struct);
};
struct AbstractOperation {
  using Result = int32_t;
  static constexpr OperationAttribute Operation{.Code = 9};
  virtual ~AbstractOperation() = default;
  virtual void Run() = 0;
};
struct Undeclared {
  using Result = int32_t;
  CAIRN_RECORD(Undeclared, "Tests.Undeclared", Struct);
};
struct PlainRecord {
  int32_t Value = 0;
  CAIRN_RECORD(PlainRecord, "Tests.PlainRecord", Struct, (0, Value));
};
struct WithoutResult {
  static constexpr OperationAttribute Operation{.Code = 11};
  CAIRN_RECORD(WithoutResult, "Tests.WithoutResult", Struct);
};

std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

OperationRuntimeModel TestModel() { return OperationRuntimeModel::CreateFromAttribute(TestOperations::Candidates()); }

TEST(OperationTable, IsIndexedByCodeWithEmptySlotsAndByType) {
  const OperationRuntimeModel model = TestModel();
  EXPECT_EQ(model.Counts(), 8u) << "the highest code + 1";
  std::vector<uint32_t> codes;
  for (const OperationDescription* d : model.Descriptions()) codes.push_back(d->Code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(model.Slots().size(), 8u);
  EXPECT_FALSE(model.Slots()[0].has_value());

  EXPECT_EQ(model.GetDescriptionBy(6u), nullptr);
  EXPECT_THROW(model.GetDescriptionBy(8u), IndexOutOfRangeError);
  EXPECT_EQ(model.FindDescription(8u), nullptr);
  EXPECT_EQ(model.FindDescription(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(model.FindDescription(4u)->OperationType, &RuntimeTypeOf<test::Slow>());
  EXPECT_EQ(model.GetDescriptionBy<test::Echo>().Code, 5u);
  EXPECT_THROW(model.GetDescriptionBy<DupA>(), KeyNotFoundError);
}

TEST(OperationTable, TakesEachDeclarationWithItsDefaults) {
  const OperationRuntimeModel model = TestModel();
  const OperationDescription& ping = model.GetDescriptionBy<test::Ping>();
  EXPECT_EQ(ping.Handle, Side::All);
  EXPECT_EQ(ping.ForRequest, MinRequiredDeliveryMode::ReliableWithOrdered);
  EXPECT_EQ(ping.ForResponse, MinRequiredDeliveryMode::ReliableWithOrdered);
  EXPECT_TRUE(ping.WaitResponse);
  EXPECT_FALSE(ping.UseAsyncSerialize);
  EXPECT_TRUE(ping.ResultIsEmpty());

  const OperationDescription& echo = model.GetDescriptionBy<test::Echo>();
  EXPECT_EQ(echo.Handle, Side::Server);
  EXPECT_TRUE(echo.UseAsyncSerialize);
  EXPECT_EQ(echo.ForResponse, DeliveryMode::Unreliable);
  EXPECT_EQ(echo.ResultType, &RuntimeTypeOf<std::string>());
  EXPECT_FALSE(model.GetDescriptionBy<test::Notify>().WaitResponse);
}

TEST(OperationTable, KeepsOnlyDeclaredConcreteOperations) {
  const std::vector<OperationCandidate> candidates{
      OperationCandidate::Of<AbstractOperation>(), OperationCandidate::Of<Undeclared>(),
      OperationCandidate::Of<PlainRecord>(), OperationCandidate::Of<Lone>()};
  const OperationRuntimeModel model = OperationRuntimeModel::CreateFromAttribute(candidates);
  EXPECT_EQ(model.Counts(), 3u);
  EXPECT_EQ(model.Descriptions().size(), 1u);
}

TEST(OperationTable, RefusesWhatCannotBeATable) {
  EXPECT_EQ(FailureOf([] { OperationRuntimeModel::CreateFromAttribute(std::vector<OperationCandidate>{}); }),
            "Not found operations");
  EXPECT_EQ(FailureOf([] {
              OperationRuntimeModel::CreateFromAttribute(OperationList<Lone, DupA, test::Ping, DupB>::Candidates());
            }),
            "Find duplicates for:\nOperation code = 2, operations:Tests.Dup.Lone,Tests.Rpc.Ping\n,"
            "Operation code = 5, operations:Tests.Dup.A,Tests.Dup.B\n");
  EXPECT_THROW(OperationRuntimeModel::CreateFromAttribute(OperationList<WithoutResult>::Candidates()), ArgumentError);

  // A table prepared by hand must hold each description in its code's slot.
  std::vector<std::optional<OperationDescription>> slots(3);
  slots[1] = TestModel().GetDescriptionBy<test::Ping>();  // code 2 in slot 1
  EXPECT_EQ(FailureOf([&] { OperationRuntimeModel{slots}; }), "Description array must be ordered by code.");
  slots[2] = slots[1];
  slots[1].reset();
  EXPECT_EQ(OperationRuntimeModel(slots).GetDescriptionBy<test::Ping>().Code, 2u);
}

TEST(HandlerLifetimes, DefaultToSingleAndFreezeAtTheFirstLookup) {
  DescriptionRuntimeModel lifetimes;
  lifetimes.Register<test::Echo>({Scope::Request});
  EXPECT_THROW(lifetimes.Register<test::Echo>({Scope::Session}), ArgumentError);
  EXPECT_EQ(lifetimes.GetByOperation(RuntimeTypeOf<test::Echo>()).LifeTime, Scope::Request);
  EXPECT_EQ(lifetimes.GetByOperation(RuntimeTypeOf<test::Ping>()).LifeTime, Scope::Single);
  EXPECT_EQ(FailureOf([&] { lifetimes.Register<test::Ping>({Scope::Session}); }),
            "Parley.Core.Models.DescriptionRuntimeModel is freeze. Use Register before first user GetByOperation");
}

TEST(Segments, SliceChecksIndexAndCountAsUnsignedNumbers) {
  const Bytes ten(10, std::byte{7});
  struct Row {
    size_t Index, Count;
    bool Fits;
  };
  for (const Row& row : {Row{10, 0, true}, Row{4, 6, true}, Row{0, 10, true}, Row{11, 0, false}, Row{4, 7, false},
                         Row{static_cast<size_t>(-1), 1, false}, Row{2, static_cast<size_t>(-1), false}}) {
    if (row.Fits) {
      EXPECT_EQ(Slice(ten, row.Index, row.Count).size(), row.Count) << row.Index << "+" << row.Count;
    } else {
      EXPECT_THROW(Slice(ten, row.Index, row.Count), ArgumentError) << row.Index << "+" << row.Count;
    }
  }
}

TEST(HandlerResults, CarryTheirStatus) {
  StatusCode::UnregisterAll();
  EXPECT_EQ(Return(7).Status, BuiltInOperationState::Success);
  EXPECT_EQ(ReturnEmpty().Status, BuiltInOperationState::Success);
  EXPECT_EQ(ReturnCode(BuiltInOperationState::NoWaiting, 1).Status, BuiltInOperationState::NoWaiting);
}

class ScopedFactory : public ::testing::Test {
 protected:
  test::Loop loop;
  test::LogRecorder logs;
  test::Peer peer{loop, logs, Side::Server};

  RequestContext<TestRequest> ContextFor(const std::shared_ptr<Session>& session, Scope lifetime) const {
    return RequestContext<TestRequest>{TestRequest{}, session, &peer.Model->GetDescriptionBy<test::CountMine>(),
                                       HandlerDescription{lifetime}};
  }
  std::shared_ptr<IHandler<test::CountMine, int32_t, TestRequest>> Make(const std::shared_ptr<Session>& session,
                                                                         Scope lifetime = Scope::Session) const {
    return peer.Handlers->Create<test::CountMine, int32_t, TestRequest>(ContextFor(session, lifetime));
  }
};

TEST_F(ScopedFactory, GivesOneSessionOneScopeAndMakesAFreshOneAfterTheSessionClosed) {
  auto [a, b] = InMemorySession::CreatePair(loop.Main);
  const auto first = Make(a);
  EXPECT_EQ(Make(a), first) << "the same scope for every request of a session";
  EXPECT_NE(Make(b), first) << "another session, another scope";
  EXPECT_TRUE(a->Get(ServiceProviderFactoryHandler::ScopeProvider).HasValue());
  EXPECT_EQ(peer.World->ScopedHandlersMade, 2);

  a->OnClosingSession();
  EXPECT_FALSE(a->Get(ServiceProviderFactoryHandler::ScopeProvider).HasValue());
  EXPECT_NE(Make(a), first);
  EXPECT_EQ(peer.World->ScopedHandlersMade, 3);
}

TEST_F(ScopedFactory, RefusesAForeignScopeValueAndAMissingRegistration) {
  auto [a, b] = InMemorySession::CreatePair(loop.Main);
  a->Set(ServiceProviderFactoryHandler::ScopeProvider, PropertyValue::Of(std::string("not a scope")));
  EXPECT_THROW(Make(a), InvalidCastError);
  const RequestContext<TestRequest> context = ContextFor(b, Scope::Single);
  EXPECT_THROW((peer.Handlers->Create<DupA, int32_t, TestRequest>(context)), di::ServiceNotRegisteredError);
}

}  // namespace
}  // namespace cairn::rpc
