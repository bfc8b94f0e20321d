/*
 * Moves a model's data between memory and the player preferences: a value goes through its type's
 * DataFormat to JSON or Base64 text, and back again on load. SerializerManager finds a model's
 * IDataHandler interfaces through the type registry and reaches each one by its DataHandlerAccess
 * attribute. Loading happens when the manager is made and when a model arrives; saving happens on
 * SerializeAll, which a routine of SerializerController repeats. A missing or unreadable entry
 * reaches the model as a default value, while a type without a data format throws.
 */
#include "framework/architecture/data_serializers.h"

#include <exception>
#include <stdexcept>

#include "core/records/value_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "framework/architecture/framework_log.h"
#include "serialization/json/json_value_reader.h"
#include "serialization/json/json_value_writer.h"

namespace cairn::architecture {

namespace {

const DataFormat& FormatOf(types::Type type) {
  const DataFormat* format = DataFormat::Of(type);
  if (format == nullptr) {
    throw std::invalid_argument("The data type " + (type != nullptr ? type->FullName() : std::string("(none)")) +
                                " has no data format; declare it with CAIRN_DATA.");
  }
  return *format;
}

// What a missing entry reads as: the empty collection, the object with its default members, or
// the type's default value (a number or a text has no object form to read "{}" into).
types::Object Missing(types::Type type, const DataFormat& format) {
  std::shared_ptr<void> made;
  if (format.Object) {
    made = format.FromJson(JsonPrefsDataSerializer::jsonClassValue);
  } else if (format.IsList) {
    made = format.FromJson(JsonPrefsDataSerializer::jsonArrayValue);
  } else {
    made = format.MakeDefault();
  }
  return types::Object(std::move(made), type);
}

// Keeps a stored text that cannot be read beside its entry, so nothing of it is lost, and says so.
void KeepDamaged(engine::World& world, std::string_view key, std::string_view text, const std::exception& error) {
  // A type keyed "Client.Score" is set aside under "Client.Score.damaged". That key is the same
  // each time, so a later damaged text takes the place of an earlier one. The entry itself stays
  // until the next save writes over it.
  const std::string aside = std::string(key) + std::string(JsonPrefsDataSerializer::kDamagedSuffix);
  world.App().Prefs().SetString(aside, text);
  LogError(world, "The stored data under \"" + std::string(key) + "\" cannot be read (" + error.what() +
                      "); it is kept under \"" + aside + "\" and the default is used.");
}

}  // namespace

std::string SerializationKeyOf(types::Type type) {
  if (type == nullptr) throw std::invalid_argument("A data type to key is missing.");
  if (const auto* key = type->GetCustomAttribute<SerializationKeyAttribute>(false)) return key->Key;
  // Here the key follows the full name, so changing that name leaves the stored entry behind under
  // the old key; an attribute giving the old key keeps it reachable.
  return type->FullName();
}

// ---- JsonPrefsDataSerializer ----

JsonPrefsDataSerializer::JsonPrefsDataSerializer(engine::World& world) : world_(world) {}

void JsonPrefsDataSerializer::Serialize(const types::Object& data, types::Type type) {
  if (!data) throw std::invalid_argument("A value to store is missing.");
  // ToJson casts the bare address to the class the format was made for, so type has to be the
  // class the value really holds.
  const std::string text = FormatOf(type).ToJson(data.Address());
  const std::string key = GetSerializationKey(type);
  if (text.empty() || text == jsonClassValue) {
    LogException(world_, std::make_exception_ptr(std::runtime_error(text)));
  }
  world_.App().Prefs().SetString(key, text);
}

types::Object JsonPrefsDataSerializer::Deserialize(types::Type type) {
  const DataFormat& format = FormatOf(type);
  const std::string key = GetSerializationKey(type);
  const std::string text = world_.App().Prefs().GetString(key, "");
  if (text.empty()) return Missing(type, format);
  try {
    return types::Object(format.FromJson(text), type);
  } catch (const std::exception& error) {
    KeepDamaged(world_, key, text, error);
    return Missing(type, format);
  }
}

// ---- BinaryDataSerializer ----

BinaryDataSerializer::BinaryDataSerializer(engine::World& world) : world_(world) {}

void BinaryDataSerializer::Serialize(const types::Object& data, types::Type type) {
  if (!data) throw std::invalid_argument("A value to store is missing.");
  // The key is the full name even when the type has a SerializationKeyAttribute, which the JSON
  // serializer follows instead. Base64 is needed because the preferences hold text and the bytes
  // can take any value.
  world_.App().Prefs().SetString(type->FullName(), json::EncodeBase64(FormatOf(type).ToBytes(data.Address())));
}

types::Object BinaryDataSerializer::Deserialize(types::Type type) {
  const DataFormat& format = FormatOf(type);
  const std::string key = type->FullName();
  const std::string text = world_.App().Prefs().GetString(key, defaultValue);
  if (text.empty()) return {};
  try {
    const Bytes bytes = json::DecodeBase64(text);
    return types::Object(format.FromBytes(bytes), type);
  } catch (const std::exception& error) {
    KeepDamaged(world_, key, text, error);
    return {};
  }
}

types::Object BinaryDataSerializer::DeserializeAs(types::Type declared) {
  if (types::Object value = Deserialize(declared)) return value;
  return types::Object(FormatOf(declared).MakeDefault(), declared);
}

// ---- CompositeDataSerializer ----

bool CompositeDataSerializer::CanProvide(types::Type type) const {
  for (const auto& serializer : serializers_) {
    if (serializer && serializer->CanProvide(type)) return true;
  }
  return false;
}

IDataSerializer& CompositeDataSerializer::Choose(types::Type type) const {
  // Order decides: both serializers above accept any type, so either one placed ahead of others
  // hides everything after it. Null members are passed over.
  for (const auto& serializer : serializers_) {
    if (serializer && serializer->CanProvide(type)) return *serializer;
  }
  throw std::invalid_argument("No serializer provides " + (type != nullptr ? type->FullName() : std::string("(none)")) + ".");
}

// ---- storages ----

void PlayerPrefsDataStorage::SetString(std::string_view key, std::string_view value) { prefs_.SetString(key, value); }

std::string PlayerPrefsDataStorage::GetString(std::string_view key, std::string_view defaultValue) const {
  // Asks HasKey instead of testing for empty text, so a stored empty text comes back as it is and
  // only an absent key gives defaultValue.
  return prefs_.HasKey(key) ? prefs_.GetString(key) : std::string(defaultValue);
}

// ---- SerializerManager ----

SerializerManager::SerializerManager(ModelManager& modelManager, std::shared_ptr<IDataSerializer> serializer)
    : modelManager_(modelManager), world_(modelManager.World()), stateSerializer_(std::move(serializer)) {
  for (IModel* model : modelManager_.Models()) {
    if (auto* serializable = dynamic_cast<ISerializable*>(model)) serializables_.emplace_back(serializable);
  }
  const std::vector<Weak<ISerializable>> present = serializables_;
  for (const Weak<ISerializable>& each : present) {
    if (ISerializable* model = each.Get()) {
      Deserialize(*model);
      // Runs right after this model's own load, while models later in the list are still unloaded,
      // so a StateUpdated cannot count on their data.
      model->StateUpdated();
    }
  }
  modelManager_.OnModelCreated().Add(Handler<IModel&>::Bind<&SerializerManager::ProcessModelAdded>(this));
}

SerializerManager::~SerializerManager() {
  // Binds the same method and object as the constructor did, so that Remove can find the handler,
  // which would otherwise still point at this. The model manager has to outlive this object.
  modelManager_.OnModelCreated().Remove(Handler<IModel&>::Bind<&SerializerManager::ProcessModelAdded>(this));
}

void SerializerManager::ProcessModelAdded(IModel& model) {
  auto* serializable = dynamic_cast<ISerializable*>(&model);
  if (serializable == nullptr) return;
  serializables_.emplace_back(serializable);
  Deserialize(*serializable);
}

IDataSerializer* SerializerManager::GetSerializer(types::Type type) const {
  return stateSerializer_ && stateSerializer_->CanProvide(type) ? stateSerializer_.get() : nullptr;
}

std::vector<SerializerManager::DataInterface> SerializerManager::DataInterfacesOf(ISerializable& model) const {
  std::vector<DataInterface> found;
  const types::TypeRegistry& registry = types::ApplicationTypes();
  const types::Type runtime = registry.RuntimeTypeOf(model);
  const types::Type definition = registry.GenericDefinition<IDataHandler>();
  if (runtime == nullptr || definition == nullptr) return found;
  // The cast to each interface starts from the whole object, while model is only its ISerializable
  // part, which can lie at another address; dynamic_cast to void* gives the start.
  void* whole = dynamic_cast<void*>(&model);
  for (const types::Type each : runtime->Interfaces()) {
    if (each->GenericTypeDefinition() != definition || each->GenericTypeArguments().size() != 1) continue;
    const auto* access = each->GetCustomAttribute<DataHandlerAccess>(false);
    // The DataHandlerAccess functions static_cast this pointer straight to IDataHandler<TData>, so
    // it must be the address of that exact part. A model with two data types yields two entries,
    // each with its own handler.
    void* handler = runtime->CastTo(whole, each);
    if (access == nullptr || handler == nullptr) continue;
    found.push_back({each->GenericTypeArguments()[0], access, handler});
  }
  return found;
}

void SerializerManager::Serialize(ISerializable& model) {
  for (const DataInterface& each : DataInterfacesOf(model)) {
    IDataSerializer* serializer = GetSerializer(each.DataType);
    if (serializer == nullptr) {
      LogError(world_, "Cant Serialize " + each.DataType->Name());
      continue;
    }
    const types::Object value(each.Access->Get(each.Handler), each.DataType);
    serializer->Serialize(value, each.DataType);
    if (!onSerialized_.IsEmpty()) onSerialized_.Raise(value, each.DataType);
  }
}

void SerializerManager::Deserialize(ISerializable& model) {
  for (const DataInterface& each : DataInterfacesOf(model)) {
    IDataSerializer* serializer = GetSerializer(each.DataType);
    if (serializer == nullptr) {
      LogError(world_, "Cant Deserialize " + each.DataType->Name());
      continue;
    }
    types::Object value = serializer->Deserialize(each.DataType);
    // Inject copies from the pointer it is given, so none has to become a real value first. The
    // JSON serializer supplies defaults itself; the binary one returns none for a missing or
    // damaged entry.
    if (!value) value = types::Object(FormatOf(each.DataType).MakeDefault(), each.DataType);
    each.Access->Inject(each.Handler, value.Shared());
  }
}

void SerializerManager::SerializeAll() {
  // Walks a copy, because a model's Data or an OnSerialized handler may create a model;
  // ProcessModelAdded then appends to serializables_, which could move its elements in mid-walk.
  const std::vector<Weak<ISerializable>> registered = serializables_;
  for (const Weak<ISerializable>& each : registered) {
    if (ISerializable* model = each.Get()) Serialize(*model);
  }
}

void SerializerManager::DeserializeAll() {
  const std::vector<Weak<ISerializable>> registered = serializables_;
  for (const Weak<ISerializable>& each : registered) {
    if (ISerializable* model = each.Get()) Deserialize(*model);
  }
}

// ---- SerializerController ----

void SerializerController::Inject(AbstractArchitectureManager& core) {
  host_ = &core;
  coroutineManager_ = core.GetModelManager() ? core.GetModelManager()->GetModel<CoroutineManager>() : nullptr;
  if (coroutineManager_ == nullptr) {
    throw std::logic_error("The serializer controller needs the CoroutineManager model, which does not exist yet.");
  }
  serializerManager_ = core.GetSerializerManager();
  StartSaving();
}

void SerializerController::StartSaving() {
  if (coroutineManager_ == nullptr) throw std::logic_error("The serializer controller is not injected.");
  // Without this, a second call would leave two loops running, each saving every 60 seconds.
  if (saveEnumerator_.IsRunning()) coroutineManager_->Break(saveEnumerator_);
  saveEnumerator_ = coroutineManager_->Begin(
      [host = host_, manager = serializerManager_](async::CancellationToken stop) {
        return SaveEnumerator(host, SAVE_RATE, manager, std::move(stop));
      });
}

// Parameters are taken by value, since a coroutine outlives the call that starts it. Nothing in
// the loop leaves it, so its end depends on stop, which the waits receive.
async::Task<void> SerializerController::SaveEnumerator(engine::Ref<AbstractArchitectureManager> host, double waitTime,
                                                       std::weak_ptr<SerializerManager> manager,
                                                       async::CancellationToken stop) {
  co_await host->WaitNextFrame(stop);
  while (true) {
    co_await host->WaitSeconds(static_cast<float>(waitTime), stop);
    // Locked anew each round and released after the save, so the routine does not keep the manager
    // alive; once the manager is gone, the round does nothing. The first save comes one frame and
    // 60 seconds after the start.
    if (const auto serializer = manager.lock()) serializer->SerializeAll();
  }
}

}  // namespace cairn::architecture
