// Balance tables: what the balance manager puts into a new model through its handler interfaces
// and marked fields, the collection's entries and their type names, and the JSON file provider.

#include "framework/architecture/balance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/architecture/data_format_of.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"
#include "tests/support/temp_folder.h"

namespace cairn::architecture {
namespace {

// Drives a BalanceManager by adding models to a ModelManager and checking which balance tables
// reach them. A table travels either through the InjectBalance method of a handler interface or
// straight into a field marked with InjectBalanceAttribute; RaftModel takes both routes and
// records what it was given. The tables come from a BalanceCollection, whose entries pair a type
// name with a JSON array, or from a JsonBalanceProvider, which reads one file per type. Entry
// names are resolved against the two assemblies installed in SetUpTestSuite, so that must run
// before a test looks up an entry's type.
struct Plank {
  std::int32_t Length = 0;
  CAIRN_RECORD(Plank, "Tests.Balance.Plank", Class, (0, Length));
  CAIRN_DATA(Plank, Class);
};
struct Sail {
  std::string Cloth;
  CAIRN_RECORD(Sail, "Tests.Balance.Sail", Class, (0, Cloth));
  CAIRN_DATA(Sail, Class);
};
struct Rope {
  std::int32_t Knots = 0;
  CAIRN_RECORD(Rope, "Tests.Balance.Rope", Class, (0, Knots));
  CAIRN_DATA(Rope, Class);
};

// Plank and Rope arrive through interfaces, Sail only through a field, so one model shows both
// routes at once.
class RaftModel : public Model, public IBalanceHandler<Plank>, public IBalanceHandler<Rope> {
 public:
  CAIRN_TYPE(RaftModel, "Tests.Balance.RaftModel", types::Base<Model>,
             types::Interfaces<IBalanceHandler<Plank>, IBalanceHandler<Rope>>);
  CAIRN_DESCRIBE(type) {
    // Both fields hold Sail rows but only the first carries the attribute, so a Sail table must
    // fill _sails and leave _spare empty.
    type.Field(types::Access::Private, "_sails", &RaftModel::sails, InjectBalanceAttribute())
        .Field("_spare", &RaftModel::spare);
  }
  void InjectBalance(const List<Plank>* table) override {
    ++plankCalls;
    // A missing table becomes one plank of length -1. That tells a call with null apart from no
    // call at all, which leaves planks empty.
    planks = table != nullptr ? *table : List<Plank>{{-1}};
  }
  void InjectBalance(const List<Rope>*) override { ++ropeCalls; }

  int plankCalls = 0;
  int ropeCalls = 0;
  List<Plank> planks;
  // Starts with one "old" row, so an untouched field can be told from one that was filled or
  // emptied.
  std::vector<Sail> sails = {{"old"}};
  std::vector<Sail> spare;  // unmarked
};

// Its base's marked field is private, so not its own to fill.
class ShipModel final : public RaftModel {
 public:
  CAIRN_TYPE(ShipModel, "Tests.Balance.ShipModel", types::Base<RaftModel>);
};

// Two classes named "Float", one in this assembly and one in the next; two named "Oar" here.
namespace first {
struct Float {
  std::int32_t Size = 0;
  CAIRN_RECORD(Float, "Tests.Balance.First.Float", Class, (0, Size));
  CAIRN_DATA(Float, Class);
};
struct Oar {
  CAIRN_RECORD(Oar, "Tests.Balance.First.Oar", Class);
  CAIRN_DATA(Oar, Class);
};
}  // namespace first
namespace second {
struct Float {
  CAIRN_RECORD(Float, "Tests.Balance.Second.Float", Class);
  CAIRN_DATA(Float, Class);
};
struct Oar {
  CAIRN_RECORD(Oar, "Tests.Balance.Second.Oar", Class);
  CAIRN_DATA(Oar, Class);
};
}  // namespace second

// second::Float is absent because the other assembly declares it. Both Oar classes stay here,
// which makes "Oar" ambiguous inside one assembly.
void DeclareBalanceTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<Plank>()
      .Add<Sail>()
      .Add<Rope>()
      .Add<RaftModel>()
      .Add<ShipModel>()
      .Add<first::Float>()
      .Add<first::Oar>()
      .Add<second::Oar>();
}
void DeclareLaterBalanceTypes(types::AssemblyBuilder& assembly) { assembly.Add<second::Float>(); }

// The type name is kept as written and looked up later, so a test can still call SetLog before the
// lookup reports anything.
std::shared_ptr<ScriptableBalance> Entry(std::string typeName, std::string json) {
  return std::make_shared<ScriptableBalance>("entry", std::move(typeName), std::move(json));
}

class BalanceTest : public engine::test::EngineTest {
 protected:
  // The order counts: "Float" exists in both assemblies, and the entry test expects the one from
  // BalanceA, installed first.
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.BalanceA", &DeclareBalanceTypes);
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.BalanceB", &DeclareLaterBalanceTypes);
  }
  // The pointer is borrowed from the architecture of this test's world and must not be used after
  // it.
  void SetUp() override { models = test::MakeArchitecture(world).GetModelManager().get(); }

  // Handing the log to the collection is enough for messages from its lookups to land there; its
  // entries need no SetLog of their own.
  std::shared_ptr<BalanceCollection> Collection(std::vector<std::shared_ptr<ScriptableBalance>> entries) {
    return std::make_shared<BalanceCollection>(std::move(entries), log);
  }
  // Adding is the moment of injection: with a BalanceManager alive, the model is filled when this
  // returns, and a failure to read a table is thrown from here.
  template <class T>
  std::shared_ptr<T> Add() {
    auto model = std::make_shared<T>();
    models->AddModel(model);
    return model;
  }
  // Empties the log after reading, so each call gives only the lines since the one before.
  // Channels are dropped.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const auto& line : log->Lines()) lines.push_back(line.Text);
    log->Clear();
    return lines;
  }

  std::shared_ptr<CapturingEngineLog> log = std::make_shared<CapturingEngineLog>();
  ModelManager* models = nullptr;
};

TEST_F(BalanceTest, ANewModelGetsEachTableTheProviderHasThroughInterfacesAndMarkedFields) {
  auto before = Add<RaftModel>();
  // The two Plank entries have two rows and one row. A result of two rows shows that the first was
  // taken: a merge would give three, the last entry one.
  BalanceManager manager(*models, Collection({Entry("Tests.Balance.Plank, Cairn.Tests.BalanceA", R"([{"Length":3},{"Length":5}])"),
                                              Entry("Tests.Balance.Plank, Cairn.Tests.BalanceA", R"([{"Length":99}])"),
                                              Entry("Tests.Balance.Sail, Cairn.Tests.BalanceA", R"([{"Cloth":"linen"},{"Cloth":"palm"}])")}));
  auto raft = Add<RaftModel>();
  EXPECT_EQ(raft->plankCalls, 1);
  EXPECT_EQ(raft->ropeCalls, 0);  // no table: skipped
  ASSERT_EQ(raft->planks.size(), 2u);  // the first entry of the type
  EXPECT_EQ(raft->planks[1].Length, 5);
  ASSERT_EQ(raft->sails.size(), 2u);
  EXPECT_EQ(raft->sails[0].Cloth, "linen");
  EXPECT_EQ(raft->sails[1].Cloth, "palm");
  EXPECT_TRUE(raft->spare.empty());
  EXPECT_EQ(before->plankCalls, 0);  // there before the manager
  EXPECT_EQ(before->sails.size(), 1u);
  // The handler interfaces are inherited and still called, while the base's private field keeps
  // its "old" row.
  auto ship = Add<ShipModel>();
  EXPECT_EQ(ship->plankCalls, 1);
  ASSERT_EQ(ship->sails.size(), 1u);
  EXPECT_EQ(ship->sails[0].Cloth, "old");
}

TEST_F(BalanceTest, EntryTypeNamesResolveByQualifiedNameOrSimpleNameAndReportWhatTheyCannot) {
  struct Case {
    std::string typeName;
    types::Type expected;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Tests.Balance.Rope, Cairn.Tests.BalanceA", types::TypeOf<Rope>(), {}},
      {"System.Int32", types::TypeOf<std::int32_t>(), {}},
      // A test class's bare full name is not resolved directly; its simple name is searched.
      {"Rope", types::TypeOf<Rope>(), {}},
      {"Float", types::TypeOf<first::Float>(), {}},  // once in each of two assemblies: the first
      {"Oar",
       types::TypeOf<first::Oar>(),
       {"[BalanceService] Multiple types In Project [Oar]", "Tests.Balance.First.Oar", "Tests.Balance.Second.Oar"}},
      {"Anchor", nullptr, {"[BalanceService] Config Type Missed In Project [Anchor]"}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.typeName);
    auto entry = Entry(each.typeName, "[]");
    entry->SetLog(log);
    EXPECT_EQ(entry->Type(), each.expected);
    EXPECT_EQ(LogLines(), each.lines);
  }
  // An unknown type is searched for again, with its message, at every lookup; it never matches.
  auto collection = Collection({Entry("Anchor", "[]")});
  EXPECT_FALSE(collection->CanProvide(types::TypeOf<Rope>()));
  EXPECT_EQ(LogLines().size(), 1u);
  // With no table for the type this throws instead of returning an empty value, so CanProvide is
  // the question to ask first.
  EXPECT_THROW(collection->GetBalance(types::TypeOf<Rope>()), std::invalid_argument);
  EXPECT_EQ(LogLines().size(), 1u);
  auto entry = Entry("Anchor", "[]");
  entry->SetLog(log);
  // Given a null type, the entry returns an empty value and logs a different message, without
  // searching for the name again.
  EXPECT_FALSE(entry->GetData(nullptr).has_value());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Cant parse Anchor To Type"}));
}

TEST_F(BalanceTest, InitializeRebindsOnlyWhenTheNameOrTheTextChanges) {
  auto entry = Entry("", "");
  entry->SetLog(log);
  const engine::TextAsset planks("planks", R"([{"Length":2}])");
  // The simple name is stored in its qualified form. That is why the next call, with the qualified
  // name and the same text, finds nothing changed and returns false.
  EXPECT_TRUE(entry->Initialize("Plank", planks));
  EXPECT_EQ(entry->TypeName(), "Tests.Balance.Plank, Cairn.Tests.BalanceA");
  EXPECT_EQ(std::any_cast<const List<Plank>&>(entry->Data()).at(0).Length, 2);
  EXPECT_FALSE(entry->Initialize("Tests.Balance.Plank, Cairn.Tests.BalanceA", planks));
  // The type stays the same but the text grows from one row to two, so the data is parsed again.
  EXPECT_TRUE(entry->Initialize("Plank", engine::TextAsset("planks", R"([{"Length":2},{"Length":4}])")));
  EXPECT_EQ(std::any_cast<const List<Plank>&>(entry->Data()).size(), 2u);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(BalanceTest, TheFileProviderReadsATablePerTypeNameAndGivesNoneWithoutAFile) {
  cairn::test::TempFolder streaming("balance");
  // The file takes the simple name of the type, not its full name, and sits in "GoogleImporter"
  // under the data path by default.
  EXPECT_EQ(JsonBalanceProvider(world).ConstructFinalPath(types::TypeOf<Plank>()),
            app.DataPath() / "GoogleImporter" / "Plank.json");
  // An empty folder name adds no level below the given root.
  EXPECT_EQ(JsonBalanceProvider(world, streaming.Path().string(), "").ConstructFinalPath(types::TypeOf<Plank>()),
            streaming.Path() / "Plank.json");
  BalanceManager manager(*models, std::make_shared<JsonBalanceProvider>(world, streaming.Path().string()));
  EXPECT_TRUE(Add<RaftModel>()->sails.empty());  // no file: an empty list
  // The folder and file appear after the manager was made, so this works only because the provider
  // looks at the disk for each new model.
  std::filesystem::create_directories(streaming.Path() / "GoogleImporter");
  std::ofstream(streaming.Path() / "GoogleImporter" / "Sail.json") << R"([{"Cloth":"hide"}])";
  auto raft = Add<RaftModel>();
  // Unlike the collection, the file provider does not cause a handler without a table to be
  // skipped: it is called and receives null.
  EXPECT_EQ(raft->plankCalls, 1);
  EXPECT_EQ(raft->planks.at(0).Length, -1);  // handed none
  EXPECT_EQ(raft->ropeCalls, 1);
  ASSERT_EQ(raft->sails.size(), 1u);
  EXPECT_EQ(raft->sails[0].Cloth, "hide");

  // Damage in a table reaches whoever made the model.
  std::ofstream(streaming.Path() / "GoogleImporter" / "Sail.json") << R"({"Cloth":"hide"})";
  // The file now holds a JSON object where a list needs an array, which counts as damage and not
  // as a missing file.
  EXPECT_THROW(Add<RaftModel>(), json::JsonFormatError);
}

TEST_F(BalanceTest, WithoutAProviderTheManagerSaysSoAndFillsNothing) {
  BalanceManager manager(*models, nullptr);
  auto raft = Add<RaftModel>();
  Add<RaftModel>();
  EXPECT_EQ(raft->plankCalls, 0);
  // One error comes from constructing the manager and one from each of the two models added, three
  // in all. None of them is thrown.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"std::runtime_error: Null IBalanceProvider",
                                                    "std::runtime_error: Wrong Initialized exception",
                                                    "std::runtime_error: Wrong Initialized exception"}));
}

}  // namespace
}  // namespace cairn::architecture
