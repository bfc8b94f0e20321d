#pragma once
// Balance tables: read-only lists of game records of one type, prepared outside the program. A
// provider says whether it has the table of a record type and gives it as a List of records;
// the BalanceManager fills every new model from one provider, through the model's
// IBalanceHandler<T> interfaces and its fields marked InjectBalanceAttribute:
//
//   class RaftModel final : public Model, public IBalanceHandler<RaftPlank> {
//    public:
//     CAIRN_TYPE(RaftModel, "Client.Raft.RaftModel", types::Base<Model>,
//                types::Interfaces<IBalanceHandler<RaftPlank>>);
//     CAIRN_DESCRIBE(type) { type.Field("_sails", &RaftModel::sails_, InjectBalanceAttribute()); }
//     void InjectBalance(const List<RaftPlank>* planks) override;   // null: the provider has none
//    private:
//     std::vector<RaftSail> sails_;                                   // a copy of the RaftSail table
//   };
//
// Record types are CAIRN_DATA records (data_format.h). Two providers: BalanceCollection, a
// settings asset of ScriptableBalance entries (a type name and the JSON text of its table), and
// JsonBalanceProvider, one JSON file per record type in the app's read-only data folder. Tables
// are parsed anew on every request; each model owns the list it receives. Main thread only.

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/value_types.h"
#include "engine/engine_log.h"
#include "engine/resources/asset.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/data_serializers.h"
#include "framework/architecture/models.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

class IBalanceProvider {
 public:
  CAIRN_INTERFACE(IBalanceProvider, "Architecture.Balance.IBalanceProvider");
  virtual ~IBalanceProvider() = default;
  // The table as a List of type's records; empty when there is none.
  virtual std::any GetBalance(types::Type type) = 0;
  virtual bool CanProvide(types::Type type) const = 0;
};

// A marker of balance record types; nothing requires it.
class IBalance {
 public:
  CAIRN_INTERFACE(IBalance, "Architecture.Balance.IBalance");
  virtual ~IBalance() = default;
};

// A field the balance manager fills.
class InjectBalanceAttribute {
 public:
  CAIRN_TYPE(InjectBalanceAttribute, "Architecture.Balance.InjectBalanceAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Field, false, false};
};

// How the balance manager reaches one IBalanceHandler<T> of a model: made by the interface.
class BalanceHandlerAccess {
 public:
  CAIRN_TYPE(BalanceHandlerAccess, "Architecture.Balance.BalanceHandlerAccess");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Interface, false, false};
  // table is empty or holds a List<T>.
  void (*Inject)(void* handler, const std::any& table) = nullptr;
};

template <class T>
class IBalanceHandler {
 public:
  CAIRN_GENERIC_INTERFACE(IBalanceHandler, "Architecture.Balance.IBalanceHandler", types::Arguments<T>);
  CAIRN_DESCRIBE(type) {
    BalanceHandlerAccess access;
    access.Inject = [](void* handler, const std::any& table) {
      static_cast<IBalanceHandler*>(handler)->InjectBalance(table.has_value() ? &std::any_cast<const List<T>&>(table)
                                                                              : nullptr);
    };
    type.Attribute(access);
  }
  virtual ~IBalanceHandler() = default;
  // The table of T; null when the provider gave none.
  virtual void InjectBalance(const List<T>* collection) = 0;
};

template <class TData>
class AbstractBalanceProvider : public AbstractDataProvider<TData>, public IBalanceProvider {
 public:
  bool CanProvide(types::Type type) const override { return AbstractDataProvider<TData>::CanProvide(type); }
};

// Every record type's table from the file named after its simple name: by default
// <data folder>/GoogleImporter/<Name>.json. No file: no table.
class JsonBalanceProvider final : public AbstractBalanceProvider<void> {
 public:
  static constexpr std::string_view kDefaultFolder = "GoogleImporter";
  static constexpr std::string_view kDefaultExtension = ".json";

  // Each given text replaces its default, an empty one too.
  explicit JsonBalanceProvider(engine::World& world, std::optional<std::string> directoryPath = std::nullopt,
                               std::optional<std::string> folderName = std::nullopt,
                               std::optional<std::string> extension = std::nullopt);

  bool CanProvide(types::Type) const override { return true; }
  std::any GetBalance(types::Type type) override;

  std::filesystem::path ConstructFinalPath(types::Type type) const;

 private:
  std::string directoryPath_;
  std::string folder_;
  std::string extension_;
};

// One table: the record type's name (its assembly-qualified name as a rule) and the table as a
// JSON array of records.
class ScriptableBalance final : public engine::Asset, public IDataHandler<> {
 public:
  CAIRN_TYPE(ScriptableBalance, "Architecture.Balance.ScriptableBalance", types::Interfaces<IDataHandler<>>);
  static constexpr std::string_view kTargetAssembly = "ApplicationAssembly";

  explicit ScriptableBalance(std::string name = {}, std::string typeName = {}, std::string json = {},
                             std::shared_ptr<EngineLog> log = nullptr);

  const std::string& TypeName() const noexcept { return typeName_; }
  const std::string& JsonData() const noexcept { return json_; }
  // The last parsed table.
  const std::any& Data() const noexcept { return data_; }
  // The record type, resolved on first ask and kept; none (asked again next time) when no
  // class has the name.
  types::Type Type();
  types::Type DataType() override { return Type(); }
  // The stored text parsed anew as a List of dataType; "Cant parse " for no type.
  std::any GetData(types::Type dataType) override;
  // Binds the entry to a record type and the asset's text; false when both are as they were.
  bool Initialize(std::string_view dataTypeName, const engine::TextAsset& textAsset);

  void SetLog(std::shared_ptr<EngineLog> log) { log_ = log ? std::move(log) : StderrEngineLog::Shared(); }

 private:
  types::Type FindType(std::string_view targetAssemblyName);
  void Parse() { data_ = GetData(Type()); }

  std::string typeName_;
  std::string json_;
  types::Type type_ = nullptr;
  std::any data_;
  std::shared_ptr<EngineLog> log_;
};

class BalanceCollection final : public ScriptableAssetsCollection<ScriptableBalance>, public IBalanceProvider {
 public:
  CAIRN_TYPE(BalanceCollection, "Architecture.Balance.BalanceCollection",
             types::Interfaces<IAssetsCollection<>, IBalanceProvider>);
  // The entries write to the collection's log.
  explicit BalanceCollection(std::vector<Slot> balance = {}, std::shared_ptr<EngineLog> log = nullptr);

  const std::vector<Slot>& Balance() const noexcept { return AssetsList(); }
  // An entry of exactly the type, entries examined in order up to the first match.
  bool CanProvide(types::Type type) const override;
  // The first such entry's table; std::invalid_argument when there is none.
  std::any GetBalance(types::Type type) override;
};

class BalanceManager {
 public:
  // Fills every model that arrives from now on (not those there already). Without a provider
  // it says so now ("Null IBalanceProvider") and at every model.
  BalanceManager(ModelManager& modelManager, std::shared_ptr<IBalanceProvider> balanceProvider);
  ~BalanceManager();
  BalanceManager(const BalanceManager&) = delete;
  BalanceManager& operator=(const BalanceManager&) = delete;

 private:
  void InitializeModel(IModel& model);
  bool TryToConvert(const types::Object& model, const types::FieldInfo& field, types::Type dataType);

  ModelManager& modelManager_;
  engine::World& world_;
  std::shared_ptr<IBalanceProvider> balanceProvider_;
};

}  // namespace cairn::architecture
