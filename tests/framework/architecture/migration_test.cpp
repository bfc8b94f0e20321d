// The migration pass: when it runs, which fields it offers, and what a refusal or a failure of
// the migrator does to the recorded version.

#include "framework/architecture/migration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/event_errors.h"
#include "tests/support/engine/engine_harness.h"

namespace cairn::architecture::migration {
namespace {

// A mark with the whole migration data.
class PrefsField final : public MigratedField, public IMigrationData {
 public:
  // The type declaration names IMigrationData as an interface. That sets this mark apart from a
  // plain MigratedField, whose offer reaches the migrator with a null data pointer.
  CAIRN_TYPE(PrefsField, "Tests.Migration.PrefsField", types::Base<MigratedField>, types::Interfaces<IMigrationData>);
  using MigratedField::MigratedField;
  MigrationFormat GetMigrationFormat() const override { return MigrationFormat::JSON; }
  MigrationSource GetMigrationSource() const override { return MigrationSource::PlayerPref; }
  const std::string& Key() const override { return key; }
  std::int32_t Version() const override { return version; }
};

class SaveBase : public IDynamicData {
 public:
  // Concrete and carrying dynamic data, so the base is offered as a class of its own as well as
  // through Journal and Ledger. Shared therefore turns up three times in a pass over the marked
  // assembly.
  CAIRN_TYPE(SaveBase, "Tests.Migration.SaveBase", types::Interfaces<IDynamicData>);
  CAIRN_DESCRIBE(type) { type.Field("Shared", &SaveBase::Shared, MigratedField("shared", 1)); }
  std::int32_t Shared = 0;
};
class Journal final : public SaveBase {
 public:
  CAIRN_TYPE(Journal, "Tests.Migration.Journal", types::Base<SaveBase>);
  CAIRN_DESCRIBE(type) {
    // Three cases in one class: Pages is public and its mark has data, Plain has no mark, and
    // Hidden is marked but private. Only Pages may show up among the offers.
    type.Field("Pages", &Journal::Pages, PrefsField("pages", 2))
        .Field("Plain", &Journal::Plain)
        .Field(types::Access::Private, "Hidden", &Journal::Hidden, MigratedField("hidden", 2));
  }
  std::int32_t Pages = 0;
  std::int32_t Plain = 0;
  std::int32_t Hidden = 0;
};
class Ledger final : public SaveBase {
 public:
  // Describes no field itself, so its single offer is the Shared it inherits.
  CAIRN_TYPE(Ledger, "Tests.Migration.Ledger", types::Base<SaveBase>);
};
// Not offered: abstract, or no dynamic data.
class AbstractSave : public IDynamicData {
 public:
  CAIRN_TYPE(AbstractSave, "Tests.Migration.AbstractSave", types::Interfaces<IDynamicData>);
  CAIRN_DESCRIBE(type) { type.Field("Gone", &AbstractSave::Gone, MigratedField("gone", 1)); }
  virtual void Load() = 0;
  std::int32_t Gone = 0;
};
class Settings final {
 public:
  CAIRN_TYPE(Settings, "Tests.Migration.Settings");
  CAIRN_DESCRIBE(type) { type.Field("Volume", &Settings::Volume, MigratedField("volume", 1)); }
  std::int32_t Volume = 0;
};
class Unmarked final : public IDynamicData {
 public:
  CAIRN_TYPE(Unmarked, "Tests.Migration.Unmarked", types::Interfaces<IDynamicData>);
};

void DeclareMarked(types::AssemblyBuilder& assembly) {
  // The offers expected in the first test follow this order of classes: SaveBase, Journal, Ledger.
  assembly.Add<PrefsField>().Add<SaveBase>().Add<Journal>().Add<Ledger>().Add<AbstractSave>().Add<Settings>();
}
void DeclareUnmarked(types::AssemblyBuilder& assembly) { assembly.Add<Unmarked>(); }

// Writes down what it is offered; refuses the keys it is told to.
class RecordingMigrator final : public IMigrator {
 public:
  std::vector<std::string> offered;
  std::vector<std::string> refuse;
  bool CanMigrate(const IMigrationData* data) override {
    // A null pointer is written down as "(none)", so an offer without data still counts in the
    // list. The key is recorded before the decision, so refused keys are listed too.
    const std::string key = data != nullptr ? data->Key() : "(none)";
    offered.push_back(key);
    // With refuse left empty the search ends at end(), and every offer is accepted.
    return std::find(refuse.begin(), refuse.end(), key) == refuse.end();
  }
  void Migrate(const IMigrationData*) override {}
};

class MigrationTest : public engine::test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    // Each assembly is installed once for the suite and kept in a static pointer, so a test can
    // choose which set of classes its manager goes through.
    marked = &types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Migration", &DeclareMarked);
    unmarked = &types::ApplicationTypes().Install(types::AssemblySlot::Tests, "Cairn.Tests.Unmarked", &DeclareUnmarked);
  }
  static inline const types::AssemblyInfo* marked = nullptr;
  static inline const types::AssemblyInfo* unmarked = nullptr;
  // The default of -1 tells a key that was never written from a recorded version 0.
  std::int32_t Stored() { return app.Prefs().GetInt("migrator_version_key", -1); }
};

TEST_F(MigrationTest, APassRunsOnlyBelowTheVersionAndRecordsItAfterwards) {
  auto migrator = std::make_shared<RecordingMigrator>();
  MigrationManager manager(world, *marked, migrator);
  EXPECT_EQ(manager.MigratedVersion(), 0);
  // The recorded version 0 is not below 0, so nothing is offered and the key is not even created.
  manager.Migrate(0);
  EXPECT_TRUE(migrator->offered.empty());
  EXPECT_FALSE(app.Prefs().HasKey("migrator_version_key"));

  manager.Migrate(1);
  // Each dynamic-data class's public marked fields, its own then its base's; the shared one once
  // per class; a plain mark carries no data.
  EXPECT_EQ(migrator->offered, (std::vector<std::string>{"(none)", "pages", "(none)", "(none)"}));
  EXPECT_EQ(Stored(), 1);

  MigrationManager empty(world, *unmarked, std::make_shared<AbstractMigrator>());
  // Overwrites the 1 recorded above. As 2 is below 5, the pass runs and records 5 although
  // Unmarked has no field to offer; asking for 5 again leaves it there.
  app.Prefs().SetInt("migrator_version_key", 2);
  empty.Migrate(5);
  EXPECT_EQ(Stored(), 5);
  empty.Migrate(5);
  EXPECT_EQ(Stored(), 5);
}

TEST_F(MigrationTest, ARefusedFieldIsReportedAndAFailingMigratorLeavesTheVersion) {
  auto migrator = std::make_shared<RecordingMigrator>();
  migrator->refuse = {"pages"};
  MigrationManager(world, *marked, migrator).Migrate(3);
  // The refusal goes by the key "pages", but the report names the field, Pages. It is logged and
  // not thrown, so the pass reaches its end and records 3.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"std::runtime_error: Cant migrate field: Pages"}));
  EXPECT_EQ(Stored(), 3);

  auto storage = std::make_shared<PlayerPrefsDataStorage>(app.Prefs());
  const std::vector<std::shared_ptr<IMigrator>> migrators = {
      std::make_shared<PrefsMigrator>(storage), std::make_shared<FileMigrator>(storage, "saves"),
      std::make_shared<CompositeMigrator>(std::make_shared<PrefsMigrator>(storage), std::vector<std::shared_ptr<IMigrator>>{})};
  for (const auto& each : migrators) {
    EXPECT_THROW(MigrationManager(world, *marked, each).Migrate(4), NotImplementedError);
    // The version has to stay at 3 for the next turn of the loop as well: had a failing migrator
    // recorded 4, the following Migrate(4) would have nothing to do and would not throw.
    EXPECT_EQ(Stored(), 3);
  }
}

}  // namespace
}  // namespace cairn::architecture::migration
