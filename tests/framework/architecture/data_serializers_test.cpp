// The models' stored data: keys, the JSON and binary texts in the player preferences, what a
// missing or damaged entry reads as, the composite's choice, the serializer manager's loading
// and saving order, and the controller's save once a minute.

#include "framework/architecture/data_serializers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "framework/architecture/data_format_of.h"
#include "tests/framework/architecture/test_architecture.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture::data_serializers {
namespace {

// Stores small records through JSON and binary serializers into the harness's player preferences,
// then checks the stored text and what models receive back. Where order matters, CampModel writes
// each call into a journal that the fixture points at its own notes; DiaryModel counts its state
// injections instead. Most tests build an architecture and attach a SerializerManager to its
// ModelManager, and whether a model is added before or after that manager decides which calls it
// gets. Types are registered once for the suite, before any of this runs.
struct Progress {
  std::int32_t Level = 1;
  std::string Title = "castaway";
  CAIRN_RECORD(Progress, "Tests.Data.Progress", Class, (0, Level), (1, Title));
  CAIRN_DATA(Progress, Class);
};

struct Supplies {
  std::int32_t Planks = 0;
  CAIRN_RECORD(Supplies, "Tests.Data.Supplies", Class, (0, Planks));
  CAIRN_DATA(Supplies, Class);
  // This key applies to the JSON entry; the binary form of the same record goes under the full
  // type name, so the two do not overwrite each other. Progress has no such attribute, and both of
  // its forms share one entry.
  CAIRN_DESCRIBE_DATA(type) { type.Attribute(SerializationKeyAttribute("supplies_key")); }
};

// Derived without a key of its own: the base's does not pass on.
struct RaftSupplies : Supplies {
  std::int32_t Sails = 0;
  CAIRN_RECORD_DERIVED(RaftSupplies, Supplies, "Tests.Data.RaftSupplies", Class, (1, Sails));
  CAIRN_DATA(RaftSupplies, Class);
};

// Writes nothing but its braces.
struct Flag {
  CAIRN_RECORD(Flag, "Tests.Data.Flag", Class);
  CAIRN_DATA(Flag, Class);
};

// Not owned. It points at the running fixture's notes between SetUp and TearDown and is null
// otherwise, so the models check it before writing.
std::vector<std::string>* journal = nullptr;

// Two data types; writes down what it is told.
class CampModel final : public Model, public IDataHandler<Progress>, public IDataHandler<Supplies> {
 public:
  CAIRN_TYPE(CampModel, "Tests.Data.CampModel", types::Base<Model>,
             types::Interfaces<IDataHandler<Progress>, IDataHandler<Supplies>>);
  // Prefixes each note, since all the models in a test write to the same journal.
  std::string Name = "camp";
  Progress progress;
  Supplies supplies;

  Progress Data(types::Tag<Progress>) const override { return progress; }
  Supplies Data(types::Tag<Supplies>) const override { return supplies; }
  void InjectData(Progress value) override {
    progress = value;
    if (journal) journal->push_back(Name + ":progress");
  }
  void InjectData(Supplies value) override {
    supplies = value;
    if (journal) journal->push_back(Name + ":supplies");
  }
  // Noted separately from the injections, so a test can tell a model that was loaded and told from
  // one that was only loaded.
  void StateUpdated() override {
    if (journal) journal->push_back(Name + ":updated");
  }
  void SaveNow() { Serialize(); }
};

// A text, a number and a state handler's record.
class DiaryModel final : public Model,
                         public IDataHandler<std::string>,
                         public IDataHandler<std::int32_t>,
                         public IStateHandler<RaftSupplies> {
 public:
  CAIRN_TYPE(DiaryModel, "Tests.Data.DiaryModel", types::Base<Model>,
             types::Interfaces<IDataHandler<std::string>, IDataHandler<std::int32_t>, IStateHandler<RaftSupplies>>);
  // These starting values differ from what a missing entry reads as (an empty text and 0), so a
  // test can tell an injected default from no injection at all.
  std::string text = "unset";
  std::int32_t days = -1;
  RaftSupplies raft;
  // Shows whether the record arrives once or is delivered again because its handler is a state
  // handler.
  int raftInjections = 0;

  std::string Data(types::Tag<std::string>) const override { return text; }
  std::int32_t Data(types::Tag<std::int32_t>) const override { return days; }
  RaftSupplies Data(types::Tag<RaftSupplies>) const override { return raft; }
  void InjectData(std::string value) override { text = value; }
  void InjectData(std::int32_t value) override { days = value; }
  void InjectData(RaftSupplies value) override {
    raft = value;
    ++raftInjections;
  }
  void StateUpdated() override {}
};

// A record or model added to these tests belongs in this chain as well.
void DeclareDataTypes(types::AssemblyBuilder& assembly) {
  assembly.Add<Flag>().Add<Progress>().Add<Supplies>().Add<RaftSupplies>().Add<CampModel>().Add<DiaryModel>();
}

class DataSerializersTest : public engine::test::EngineTest {
 protected:
  // GoogleTest calls this once, before the suite's first test, so the types are in place before
  // any SetUp.
  static void SetUpTestSuite() {
    types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Data", &DeclareDataTypes);
  }
  void SetUp() override { journal = &notes; }
  // The base tears down first, while notes can still be written to; the pointer is cleared
  // afterwards because notes dies with this fixture.
  void TearDown() override {
    EngineTest::TearDown();
    journal = nullptr;
  }

  engine::PlayerPrefs& prefs() { return app.Prefs(); }

  std::vector<std::string> notes;
};

TEST_F(DataSerializersTest, KeysAreTheTypesOwnAttributeElseItsFullName) {
  EXPECT_EQ(SerializationKeyOf(types::TypeOf<Progress>()), "Tests.Data.Progress");
  EXPECT_EQ(SerializationKeyOf(types::TypeOf<Supplies>()), "supplies_key");
  EXPECT_EQ(SerializationKeyOf(types::TypeOf<RaftSupplies>()), "Tests.Data.RaftSupplies");

  JsonPrefsDataSerializer json(world);
  BinaryDataSerializer binary(world);
  json.Serialize(Supplies{7});
  binary.Serialize(Supplies{7});
  EXPECT_EQ(prefs().GetString("supplies_key"), R"({"Planks":7})");
  EXPECT_EQ(binary.Deserialize<Supplies>().Planks, 7);
  EXPECT_TRUE(prefs().HasKey("Tests.Data.Supplies"));  // the binary form, under the full name
  EXPECT_NE(prefs().GetString("Tests.Data.Supplies"), prefs().GetString("supplies_key"));
}

TEST_F(DataSerializersTest, AManagerLoadsModelsPresentThenTellsThemAndLoadsLaterOnesWithoutTelling) {
  prefs().SetString("Tests.Data.Progress", R"({"Level":4,"Title":"raft builder"})");
  prefs().SetString("supplies_key", R"({"Planks":12})");
  auto& architecture = test::MakeArchitecture(world);
  ModelManager& models = *architecture.GetModelManager();
  auto first = std::make_shared<CampModel>();
  first->Name = "first";
  auto second = std::make_shared<CampModel>();
  second->Name = "second";
  models.AddModel(first);
  models.AddModel(second);
  // Drops anything noted while the models were added, so the next check sees only what building
  // the manager causes.
  notes.clear();

  // The constructor does the loading itself: one model gets both its values and its StateUpdated
  // before the next model is touched.
  SerializerManager manager(models, std::make_shared<JsonPrefsDataSerializer>(world));
  EXPECT_EQ(notes, (std::vector<std::string>{"first:progress", "first:supplies", "first:updated", "second:progress",
                                             "second:supplies", "second:updated"}));
  EXPECT_EQ(first->progress.Level, 4);
  EXPECT_EQ(first->progress.Title, "raft builder");
  EXPECT_EQ(second->supplies.Planks, 12);

  notes.clear();
  auto later = std::make_shared<CampModel>();
  later->Name = "later";
  models.AddModel(later);
  EXPECT_EQ(notes, (std::vector<std::string>{"later:progress", "later:supplies"}));

  // Saved as two entries, each under its type's key; each value is announced.
  std::vector<std::string> announced;
  manager.OnSerialized().Add(Handler<const types::Object&, types::Type>::Of(
      [&](const types::Object&, types::Type type) { announced.push_back(type->Name()); }));
  later->progress = {9, "captain"};
  later->supplies.Planks = 30;
  models.DestroyModel(*first);  // gone with its memory: passed over
  // This shared_ptr would otherwise keep the model alive after DestroyModel.
  first.reset();
  // Both remaining models write to the same two keys, so the last one saved wins: second stores
  // Level 4 and 12 planks, then later replaces them with 9 and 30.
  manager.SerializeAll();
  EXPECT_EQ(prefs().GetString("Tests.Data.Progress"), R"({"Level":9,"Title":"captain"})");
  EXPECT_EQ(prefs().GetString("supplies_key"), R"({"Planks":30})");
  // Two surviving models with two data types each give four announcements; the destroyed one adds
  // none.
  EXPECT_EQ(announced, (std::vector<std::string>{"Progress", "Supplies", "Progress", "Supplies"}));
}

TEST_F(DataSerializersTest, MissingEntriesGiveDefaultsAndAStateHandlerTakesPartOnce) {
  auto& architecture = test::MakeArchitecture(world);
  ModelManager& models = *architecture.GetModelManager();
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "json");
    // Keeps the binary round from reading what the JSON round stored.
    prefs().DeleteAll();
    std::shared_ptr<IDataSerializer> serializer;
    if (binary) {
      serializer = std::make_shared<BinaryDataSerializer>(world);
    } else {
      serializer = std::make_shared<JsonPrefsDataSerializer>(world);
    }
    SerializerManager manager(models, serializer);
    auto diary = std::make_shared<DiaryModel>();
    models.AddModel(diary);
    // A missing entry is still injected, as a default value: "unset" and -1 are overwritten, not
    // left standing.
    EXPECT_EQ(diary->text, "");
    EXPECT_EQ(diary->days, 0);
    EXPECT_EQ(diary->raft.Sails, 0);
    EXPECT_EQ(diary->raftInjections, 1);

    diary->text = "day one: wreck";
    diary->days = 3;
    diary->raft.Sails = 2;
    manager.Serialize(*diary);
    // A fresh model starts at "unset" and -1, so the values checked below can only have come from
    // storage.
    auto again = std::make_shared<DiaryModel>();
    models.AddModel(again);
    EXPECT_EQ(again->text, "day one: wreck");
    EXPECT_EQ(again->days, 3);
    EXPECT_EQ(again->raft.Sails, 2);
    // The ModelManager outlives the loop body, so without this the next round's manager would find
    // these models present and load them.
    models.DestroyModel(*diary);
    models.DestroyModel(*again);
  }
}

TEST_F(DataSerializersTest, ADamagedEntryIsKeptAsideAndTheModelLoadsTheRest) {
  auto& architecture = test::MakeArchitecture(world);
  ModelManager& models = *architecture.GetModelManager();
  prefs().SetString("Tests.Data.Progress", R"({"Level":"four"})");
  prefs().SetString("supplies_key", R"({"Planks":5})");
  SerializerManager manager(models, std::make_shared<JsonPrefsDataSerializer>(world));
  auto camp = std::make_shared<CampModel>();
  models.AddModel(camp);

  // CampModel also starts at Level 1, so this shows that nothing damaged got in, not whether a
  // default was injected.
  EXPECT_EQ(camp->progress.Level, 1);  // the default
  EXPECT_EQ(camp->supplies.Planks, 5);
  EXPECT_EQ(prefs().GetString("Tests.Data.Progress.damaged"), R"({"Level":"four"})");
  // Taking the errors also empties the list, which is why each later check counts from zero.
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Tests.Data.Progress\""), std::string::npos) << errors[0];

  // The binary form: text that is no Base64, and Base64 of bytes that are no record.
  BinaryDataSerializer binary(world);
  for (const char* stored : {"not base64!", "AAAA"}) {
    prefs().SetString("Tests.Data.Progress", stored);
    EXPECT_FALSE(binary.Deserialize(types::TypeOf<Progress>()));
    EXPECT_EQ(prefs().GetString("Tests.Data.Progress.damaged"), stored);
    EXPECT_EQ(TakeErrors().size(), 1u);
  }
}

TEST_F(DataSerializersTest, AnEmptyObjectTextIsReportedAndStoredAllTheSame) {
  JsonPrefsDataSerializer json(world);
  json.Serialize(Flag{});
  EXPECT_EQ(prefs().GetString("Tests.Data.Flag"), "{}");
  // The report's message is the stored text itself.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"std::runtime_error: {}"}));
}

TEST_F(DataSerializersTest, ACompositeUsesItsFirstProviderAndOneWithNoneLeavesTheModelUnloaded) {
  auto& architecture = test::MakeArchitecture(world);
  ModelManager& models = *architecture.GetModelManager();
  auto json = std::make_shared<JsonPrefsDataSerializer>(world);
  auto binary = std::make_shared<BinaryDataSerializer>(world);
  // Order decides the form: with json first, the entry below is readable JSON text.
  CompositeDataSerializer both({json, binary});
  both.Serialize(Progress{6, "x"});
  EXPECT_EQ(prefs().GetString("Tests.Data.Progress"), R"({"Level":6,"Title":"x"})");
  EXPECT_EQ(both.Deserialize<Progress>().Level, 6);

  auto nothing = std::make_shared<CompositeDataSerializer>(std::vector<std::shared_ptr<IDataSerializer>>{});
  EXPECT_FALSE(nothing->CanProvide(types::TypeOf<Progress>()));
  // Called directly, the empty composite throws; through the manager below, the same lack is only
  // logged, once per data type.
  EXPECT_THROW(nothing->Deserialize(types::TypeOf<Progress>()), std::invalid_argument);
  SerializerManager manager(models, nothing);
  auto camp = std::make_shared<CampModel>();
  models.AddModel(camp);
  manager.Serialize(*camp);
  // Neither an injection nor StateUpdated reached the model.
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Cant Deserialize Progress", "Cant Deserialize Supplies",
                                                    "Cant Serialize Progress", "Cant Serialize Supplies"}));
}

TEST_F(DataSerializersTest, StoragesShareThePreferences) {
  FileDataStorage file(prefs(), "dir", "folder", ".txt");
  PlayerPrefsDataStorage plain(prefs());
  file.SetString("migrated", "yes");
  // The file storage's directory, folder and extension do not set its entry apart: the plain
  // storage reads it under the bare key.
  EXPECT_EQ(plain.GetString("migrated", "no"), "yes");
  EXPECT_EQ(plain.GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(file.GetName(types::TypeOf<Progress>()), "Tests.Data.Progress");
  BalanceFileDataStorage balance(prefs(), ".bin");
  EXPECT_EQ(balance.DirectoryPath(), "Resources");
  EXPECT_EQ(balance.Folder(), "Settings");
  EXPECT_EQ(balance.Extension(), ".json");
}

TEST_F(DataSerializersTest, TheControllerSavesOneFramePlusAMinuteAfterInjectionThenEveryMinute) {
  auto& architecture = test::MakeArchitecture(world);
  ModelManager& models = *architecture.GetModelManager();
  auto manager = std::make_shared<SerializerManager>(models, std::make_shared<JsonPrefsDataSerializer>(world));
  architecture.SetSerializerManager(manager);
  int saves = 0;
  auto camp = std::make_shared<CampModel>();
  models.AddModel(camp);
  manager->OnSerialized().Add(Handler<const types::Object&, types::Type>::Of([&](const types::Object&, types::Type type) {
    // Counting one of the two data types makes each saved model count once.
    if (type == types::TypeOf<Progress>()) ++saves;
  }));
  models.GetOrCreateModel<CoroutineManager>();
  auto* controller = models.GetOrCreateModel<SerializerController>();
  ASSERT_NE(controller, nullptr);
  auto later = std::make_shared<CampModel>();
  models.AddModel(later);
  later->SaveNow();  // a model's own save
  EXPECT_EQ(saves, 1);

  Step(0.25f);  // the first frame
  // Now at 0.25 + 59.5 = 59.75 seconds, short of the 60.25 at which the first save is due; the
  // next second passes it, and two models take the count from 1 to 3.
  RunFor(59.5f, 0.25f);
  EXPECT_EQ(saves, 1);
  RunFor(1.0f, 0.25f);
  EXPECT_EQ(saves, 3);  // both models
  RunFor(30.0f, 0.25f);
  controller->StartSaving();  // the wait starts again
  // The earlier wait had about 30 seconds left and would have ended within these 59, so an
  // unchanged count shows it was dropped. The new one ends during the next two seconds, giving 3 +
  // 2 = 5.
  RunFor(59.0f, 0.25f);
  EXPECT_EQ(saves, 3);
  RunFor(2.0f, 0.25f);
  EXPECT_EQ(saves, 5);
}

}  // namespace
}  // namespace cairn::architecture::data_serializers
