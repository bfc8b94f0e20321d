#pragma once
// The migration tool: once per data version, the marked fields of the dynamic-data classes of
// one assembly are offered to a migrator, and the version migrated is recorded in the player
// preferences ("migrator_version_key"). The migrators here do not migrate anything yet: their
// check and migration fail as not implemented, so a pass that meets a marked field stops there
// and the version stays where it was. Main thread only.
//
//   class Journal : public IDynamicData {
//    public:
//     CAIRN_TYPE(Journal, "Client.Journal", types::Interfaces<IDynamicData>);
//     CAIRN_DESCRIBE(type) { type.Field("Pages", &Journal::Pages, MigratedField("pages", 2)); }
//     std::int32_t Pages = 0;
//   };

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture/data_serializers.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

class IDynamicData {
 public:
  CAIRN_INTERFACE(IDynamicData, "Architecture.Migration.IDynamicData");
  virtual ~IDynamicData() = default;
};

enum class MigrationFormat : std::int32_t { JSON = 0, DATABASE = 1, BINARY = 2, HASHTABLE = 3 };
enum class MigrationSource : std::int32_t { StreamingAssets = 0, PersistentDataPath = 1, PlayerPref = 2 };

class IMigrationData {
 public:
  CAIRN_INTERFACE(IMigrationData, "Architecture.Migration.IMigrationData");
  virtual ~IMigrationData() = default;
  virtual MigrationFormat GetMigrationFormat() const = 0;
  virtual MigrationSource GetMigrationSource() const = 0;
  virtual const std::string& Key() const = 0;
  virtual std::int32_t Version() const = 0;
};

// A field's mark. A mark class derived from it that is also IMigrationData carries the field's
// whole migration data; this one carries none.
class MigratedField {
 public:
  CAIRN_TYPE(MigratedField, "Architecture.Migration.MigratedField");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Field, false, true};
  MigratedField(std::string key, std::int32_t version) : key(std::move(key)), version(version) {}
  virtual ~MigratedField() = default;
  std::string key;
  std::int32_t version = 0;
};

class IMigrator {
 public:
  CAIRN_INTERFACE(IMigrator, "Architecture.Migration.IMigrator");
  virtual ~IMigrator() = default;
  // data is none for a mark without migration data.
  virtual bool CanMigrate(const IMigrationData* data) = 0;
  virtual void Migrate(const IMigrationData* data) = 0;
};

// Both fail with NotImplementedError, whatever the data.
class AbstractMigrator : public IMigrator {
 public:
  bool CanMigrate(const IMigrationData* data) final;
  void Migrate(const IMigrationData* data) final;
};

class Migrator : public AbstractMigrator {
 public:
  explicit Migrator(std::shared_ptr<AbstractDataStorage> dataStorage) : dataStorage(std::move(dataStorage)) {}
  std::shared_ptr<AbstractDataStorage> dataStorage;
};

class FileMigrator final : public Migrator {
 public:
  FileMigrator(std::shared_ptr<AbstractDataStorage> dataStorage, std::string path)
      : Migrator(std::move(dataStorage)), path(std::move(path)) {}
  std::string path;
};

class PrefsMigrator final : public Migrator {
 public:
  explicit PrefsMigrator(std::shared_ptr<AbstractDataStorage> dataStorage) : Migrator(std::move(dataStorage)) {}
};

// Keeps neither argument.
class CompositeMigrator final : public AbstractMigrator {
 public:
  CompositeMigrator(const std::shared_ptr<IMigrator>& /*first*/, const std::vector<std::shared_ptr<IMigrator>>& /*other*/) {}
};

class MigrationManager final {
 public:
  static constexpr std::string_view migratorVersionKey = "migrator_version_key";

  MigrationManager(engine::World& world, const types::AssemblyInfo& targetAssembly, std::shared_ptr<IMigrator> migrator)
      : world_(world), targetAssembly_(targetAssembly), migrator_(std::move(migrator)) {}

  // The last version migrated; 0 when none is recorded.
  std::int32_t MigratedVersion() const;
  // Below version: every marked field is offered, then version is recorded. A failure of the
  // migrator passes to the caller and records nothing, so the pass runs again next time.
  void Migrate(std::int32_t version);

 private:
  struct Field {
    const types::FieldInfo* Info;
    const MigratedField* Mark;
  };
  std::vector<Field> GetFields(const types::AssemblyInfo& assembly) const;
  void MigrateFields(const std::vector<Field>& fields);
  void SetMigratedVersion(std::int32_t version);

  engine::World& world_;
  const types::AssemblyInfo& targetAssembly_;
  std::shared_ptr<IMigrator> migrator_;
};

}  // namespace cairn::architecture
