/*
 * Runs a migration pass over the marked fields of one assembly. Migrate compares the stored
 * version with the wanted one, collects the fields through the type registry, offers them to the
 * migrator one by one and stores the new version last. That order makes an exception from the
 * migrator leave the stored version untouched.
 */
#include "framework/architecture/migration.h"

#include <exception>
#include <stdexcept>

#include "core/events/event_errors.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "framework/architecture/framework_log.h"

namespace cairn::architecture {

bool AbstractMigrator::CanMigrate(const IMigrationData* /*data*/) {
  throw NotImplementedError("The migrator's check is not implemented.");
}

void AbstractMigrator::Migrate(const IMigrationData* /*data*/) {
  throw NotImplementedError("The migrator's migration is not implemented.");
}

std::int32_t MigrationManager::MigratedVersion() const {
  return world_.App().Prefs().GetInt(migratorVersionKey, 0);
}

void MigrationManager::SetMigratedVersion(std::int32_t version) { world_.App().Prefs().SetInt(migratorVersionKey, version); }

void MigrationManager::Migrate(std::int32_t version) {
  // With 3 stored, a call for 2 or 3 returns here and a call for 4 runs. With nothing stored the
  // version reads 0, so Migrate(0) does nothing.
  if (MigratedVersion() >= version) return;
  MigrateFields(GetFields(targetAssembly_));
  SetMigratedVersion(version);
}

std::vector<MigrationManager::Field> MigrationManager::GetFields(const types::AssemblyInfo& assembly) const {
  std::vector<Field> fields;
  const types::Type dynamicData = types::ApplicationTypes().Of<IDynamicData>();
  for (const types::Type type : assembly.Types()) {
    if (!type->IsClass() || type->IsAbstract() || !dynamicData->IsAssignableFrom(type)) continue;
    // Its own public fields, then the public ones it inherits.
    for (types::Type owner = type; owner != nullptr; owner = owner->BaseType()) {
      for (const types::FieldInfo& field : owner->DeclaredFields()) {
        if (field.GetAccess() != types::Access::Public) continue;
        if (const auto* mark = field.GetAttribute<MigratedField>()) fields.push_back({&field, mark});
      }
    }
  }
  return fields;
}

void MigrationManager::MigrateFields(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    // MigratedField and IMigrationData are unrelated, so this casts across the mark's real object.
    // A plain mark gives null, which is still passed to the migrator.
    const auto* data = dynamic_cast<const IMigrationData*>(field.Mark);
    if (migrator_->CanMigrate(data)) {
      migrator_->Migrate(data);
    } else {
      // A refusal is only logged: the remaining fields are still offered and the version is
      // recorded afterwards.
      LogException(world_, std::make_exception_ptr(std::runtime_error("Cant migrate field: " + field.Info->Name())));
    }
  }
}

}  // namespace cairn::architecture
