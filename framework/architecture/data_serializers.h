#pragma once
// The models' stored data: each data type a model owns is kept as one text in the player
// preferences, under a key made from the type. A model takes part by implementing
// IDataHandler<TData> once per data type (the type a CAIRN_DATA record, data_format.h):
//
//   class JournalModel final : public Model, public IDataHandler<JournalPages> {
//    public:
//     CAIRN_TYPE(JournalModel, "Client.Journal.JournalModel", types::Base<Model>,
//                types::Interfaces<IDataHandler<JournalPages>>);
//     JournalPages Data(types::Tag<JournalPages>) const override { return pages_; }
//     void InjectData(JournalPages pages) override { pages_ = std::move(pages); }
//     void StateUpdated() override {}
//   };
//
// (Data takes a tag because a model with two data types has two getters that differ only in
// what they return.) The SerializerManager loads a model's data when it arrives and saves every
// model on SerializeAll; the SerializerController model calls that once a minute of game time.
// The string storages are plain keyed texts for the migration tool. Main thread only.

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "framework/architecture/data_format.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/models.h"
#include "framework/architecture/weak_reference.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class PlayerPrefs;
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

// The player-preference key a data type is kept under by the JSON serializer; it counts only on
// the type that declares it.
class SerializationKeyAttribute {
 public:
  CAIRN_TYPE(SerializationKeyAttribute, "Architecture.Data.SerializationKeyAttribute");
  static constexpr types::AttributeUsage CairnAttributeUsage{
      types::AttributeTargets::Class | types::AttributeTargets::Struct, false, false};
  explicit SerializationKeyAttribute(std::string key) : Key(std::move(key)) {}
  std::string Key;
};

// A member marker; nothing reads it.
class InjectDataAttribute {
 public:
  CAIRN_TYPE(InjectDataAttribute, "Architecture.Data.InjectDataAttribute");
};

class IDataProvider {
 public:
  CAIRN_INTERFACE(IDataProvider, "Architecture.Data.IDataProvider");
  virtual ~IDataProvider() = default;
  virtual bool CanProvide(types::Type type) const = 0;
};

// A value to stored text and back, by data type. The typed forms key by the value's own class
// and read by the declared one.
class IDataSerializer : public IDataProvider {
 public:
  CAIRN_INTERFACE(IDataSerializer, "Architecture.Data.IDataSerializer", types::Interfaces<IDataProvider>);

  virtual void Serialize(const types::Object& data, types::Type type) = 0;
  // None when the serializer has nothing for the type.
  virtual types::Object Deserialize(types::Type type) = 0;

  template <class TData>
  void Serialize(const TData& data) {
    SerializeAs(types::ObjectOf(std::make_shared<TData>(data)), types::TypeOf<TData>());
  }
  template <class TData>
  TData Deserialize() {
    const types::Object value = DeserializeAs(types::TypeOf<TData>());
    const std::shared_ptr<TData> typed = value.As<TData>();
    return typed ? *typed : TData{};
  }

  // The typed forms' steps.
  virtual void SerializeAs(const types::Object& data, types::Type declared) = 0;
  virtual types::Object DeserializeAs(types::Type declared) = 0;
};

// Told to a model after its data was loaded when the serializer manager was made.
class ISerializable {
 public:
  CAIRN_INTERFACE(ISerializable, "Architecture.Data.ISerializable");
  virtual ~ISerializable() = default;
  virtual void StateUpdated() = 0;
};

// How the serializer manager reaches one IDataHandler<TData> of a model: made by the interface.
class DataHandlerAccess {
 public:
  CAIRN_TYPE(DataHandlerAccess, "Architecture.Data.DataHandlerAccess");
  static constexpr types::AttributeUsage CairnAttributeUsage{types::AttributeTargets::Interface, false, false};
  // The handler is the IDataHandler<TData> part of the model.
  std::shared_ptr<void> (*Get)(const void* handler) = nullptr;
  void (*Inject)(void* handler, const std::shared_ptr<void>& value) = nullptr;
};

// IDataHandler<> is a balance entry (balance.h): its records' type and their table.
template <class TData = void>
class IDataHandler;

template <>
class IDataHandler<void> {
 public:
  CAIRN_INTERFACE(IDataHandler, "Architecture.Balance.IDataHandler");
  virtual ~IDataHandler() = default;
  // The table as a List of dataType's records; empty when there is none.
  virtual std::any GetData(types::Type dataType) = 0;
  virtual types::Type DataType() = 0;
};

template <class TData>
class IDataHandler : public virtual ISerializable {
 public:
  CAIRN_GENERIC_INTERFACE(IDataHandler, "Architecture.Data.IDataHandler", types::Arguments<TData>,
                          types::Interfaces<ISerializable>);
  CAIRN_DESCRIBE(type) {
    DataHandlerAccess access;
    access.Get = [](const void* handler) -> std::shared_ptr<void> {
      return std::make_shared<TData>(static_cast<const IDataHandler*>(handler)->Data(types::Tag<TData>{}));
    };
    access.Inject = [](void* handler, const std::shared_ptr<void>& value) {
      static_cast<IDataHandler*>(handler)->InjectData(*static_cast<const TData*>(value.get()));
    };
    type.Attribute(access);
  }
  // The value to save.
  virtual TData Data(types::Tag<TData>) const = 0;
  // A loaded value.
  virtual void InjectData(TData data) = 0;
};

template <class TData>
class IStateHandler : public IDataHandler<TData> {
 public:
  CAIRN_GENERIC_INTERFACE(IStateHandler, "Architecture.Data.IStateHandler", types::Arguments<TData>,
                          types::Interfaces<IDataHandler<TData>>);
};

// A model's mutable collection; it takes no part in saving or loading.
template <class TData>
class ICollectionDataHandler {
 public:
  virtual ~ICollectionDataHandler() = default;
  virtual std::vector<TData>& Collection() = 0;
};

class IFileDataHandler {
 public:
  virtual ~IFileDataHandler() = default;
  virtual const std::string& DirectoryPath() const = 0;
  virtual const std::string& Folder() const = 0;
  virtual const std::string& Extension() const = 0;
  virtual std::string GetName(types::Type type) const = 0;
};

// Provides T and every type whose values can be held as a T.
template <class T>
class AbstractDataProvider : public virtual IDataProvider {
 public:
  const types::Type Type = types::TypeOf<T>();
  bool CanProvide(types::Type type) const override { return Type != nullptr && Type->IsAssignableFrom(type); }
};

// The full name of the type, or the key its SerializationKeyAttribute gives.
std::string SerializationKeyOf(types::Type type);

// The JSON text of each value in the player preferences. A stored text that cannot be read as
// its type is logged with its key, kept aside under the key followed by kDamagedSuffix, and read
// as a missing entry would be, so a damaged entry never stops the model from loading.
class JsonPrefsDataSerializer final : public IDataSerializer {
 public:
  using IDataSerializer::Deserialize;
  using IDataSerializer::Serialize;
  static constexpr std::string_view jsonClassValue = "{}";
  static constexpr std::string_view jsonArrayValue = "[]";
  static constexpr std::string_view kDamagedSuffix = ".damaged";

  explicit JsonPrefsDataSerializer(engine::World& world);

  bool CanProvide(types::Type) const override { return true; }
  // Text empty or "{}" is logged as an exception with that text, and stored all the same.
  void Serialize(const types::Object& data, types::Type type) override;
  // A missing entry: the empty collection, the object with default members, or the type's
  // default value.
  types::Object Deserialize(types::Type type) override;
  void SerializeAs(const types::Object& data, types::Type) override { Serialize(data, data.GetType()); }
  types::Object DeserializeAs(types::Type declared) override { return Deserialize(declared); }

  std::string GetSerializationKey(types::Type type) const { return SerializationKeyOf(type); }

 private:
  engine::World& world_;
};

// Each value's MessagePack array form as Base64 text in the player preferences, under the type's
// full name. Damaged text is handled as by the JSON serializer.
class BinaryDataSerializer final : public IDataSerializer {
 public:
  using IDataSerializer::Deserialize;
  using IDataSerializer::Serialize;
  static constexpr std::string_view defaultValue = "";

  explicit BinaryDataSerializer(engine::World& world);

  bool CanProvide(types::Type) const override { return true; }
  void Serialize(const types::Object& data, types::Type type) override;
  // None for a missing or empty entry.
  types::Object Deserialize(types::Type type) override;
  void SerializeAs(const types::Object& data, types::Type) override { Serialize(data, data.GetType()); }
  // A missing entry gives the type's default value.
  types::Object DeserializeAs(types::Type declared) override;

 private:
  engine::World& world_;
};

// The first member that provides a type serves it.
class CompositeDataSerializer final : public IDataSerializer {
 public:
  using IDataSerializer::Deserialize;
  using IDataSerializer::Serialize;
  explicit CompositeDataSerializer(std::vector<std::shared_ptr<IDataSerializer>> serializers)
      : serializers_(std::move(serializers)) {}

  bool CanProvide(types::Type type) const override;
  // With no member for the type these throw std::invalid_argument.
  void Serialize(const types::Object& data, types::Type type) override { Choose(type).Serialize(data, type); }
  types::Object Deserialize(types::Type type) override { return Choose(type).Deserialize(type); }
  void SerializeAs(const types::Object& data, types::Type declared) override {
    Choose(declared).SerializeAs(data, declared);
  }
  types::Object DeserializeAs(types::Type declared) override { return Choose(declared).DeserializeAs(declared); }

 private:
  IDataSerializer& Choose(types::Type type) const;
  std::vector<std::shared_ptr<IDataSerializer>> serializers_;
};

// Keyed texts.
class AbstractDataStorage {
 public:
  virtual ~AbstractDataStorage() = default;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

class PlayerPrefsDataStorage : public AbstractDataStorage {
 public:
  explicit PlayerPrefsDataStorage(engine::PlayerPrefs& prefs) : prefs_(prefs) {}
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;

 private:
  engine::PlayerPrefs& prefs_;
};

// Kept in the player preferences too: the folder names only describe it.
class FileDataStorage : public PlayerPrefsDataStorage, public IFileDataHandler {
 public:
  FileDataStorage(engine::PlayerPrefs& prefs, std::string directoryPath, std::string folder, std::string extension)
      : PlayerPrefsDataStorage(prefs),
        directoryPath_(std::move(directoryPath)),
        folder_(std::move(folder)),
        extension_(std::move(extension)) {}
  const std::string& DirectoryPath() const override { return directoryPath_; }
  const std::string& Folder() const override { return folder_; }
  const std::string& Extension() const override { return extension_; }
  std::string GetName(types::Type type) const override { return type != nullptr ? type->FullName() : std::string(); }

 private:
  std::string directoryPath_;
  std::string folder_;
  std::string extension_;
};

// "Resources", "Settings", ".json" whatever extension it is given.
class BalanceFileDataStorage final : public FileDataStorage {
 public:
  BalanceFileDataStorage(engine::PlayerPrefs& prefs, std::string_view /*extension*/)
      : FileDataStorage(prefs, "Resources", "Settings", ".json") {}
};

class SerializerManager {
 public:
  // Loads the models listed now and tells each StateUpdated, then loads every model that
  // arrives later (without StateUpdated).
  SerializerManager(ModelManager& modelManager, std::shared_ptr<IDataSerializer> serializer);
  ~SerializerManager();
  SerializerManager(const SerializerManager&) = delete;
  SerializerManager& operator=(const SerializerManager&) = delete;

  // Every registered model in registration order. A model that has gone since is passed over:
  // its memory is gone with it.
  void SerializeAll();
  void DeserializeAll();
  void Serialize(ISerializable& model);
  void Deserialize(ISerializable& model);

  IDataSerializer* GetSerializer(types::Type type) const;
  template <class T>
  IDataSerializer* GetSerializer() const {
    return GetSerializer(types::TypeOf<T>());
  }

  // After each saved value: the value and its data type.
  HandlerList<const types::Object&, types::Type>& OnSerialized() { return onSerialized_; }

 private:
  struct DataInterface {
    types::Type DataType;
    const DataHandlerAccess* Access;
    void* Handler;
  };
  void ProcessModelAdded(IModel& model);
  std::vector<DataInterface> DataInterfacesOf(ISerializable& model) const;

  ModelManager& modelManager_;
  engine::World& world_;
  std::shared_ptr<IDataSerializer> stateSerializer_;
  std::vector<Weak<ISerializable>> serializables_;
  HandlerList<const types::Object&, types::Type> onSerialized_;
};

// Saves every model once a minute of game time, from one frame after it is injected.
class SerializerController final : public Model {
 public:
  CAIRN_TYPE(SerializerController, "Architecture.Data.SerializerController", types::Base<Model>);
  static constexpr double SAVE_RATE = 60.0;

  // Stops the running save routine, if any, and starts a new one.
  void StartSaving();

 protected:
  // Needs the CoroutineManager model to exist already.
  void Inject(AbstractArchitectureManager& core) override;

 private:
  static async::Task<void> SaveEnumerator(engine::Ref<AbstractArchitectureManager> host, double waitTime,
                                          std::weak_ptr<SerializerManager> manager, async::CancellationToken stop);

  engine::Ref<AbstractArchitectureManager> host_;
  CoroutineManager* coroutineManager_ = nullptr;
  std::weak_ptr<SerializerManager> serializerManager_;
  engine::Routine saveEnumerator_;
};

}  // namespace cairn::architecture
