/*
 * Finds tables of balance records by record type, parses them from JSON and puts them into models
 * as they are created. A table comes from a file named after the type or from an asset that
 * carries its type name and JSON text; both go through ParseTable and travel as std::any.
 * BalanceManager listens for new models and asks its provider for the tables each one wants, first
 * through its handler interfaces, then through its marked fields. It works on one provider for its
 * whole life and must be destroyed before the model manager it listens to.
 */
#include "framework/architecture/balance.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/scene/world.h"
#include "framework/architecture/data_format.h"
#include "framework/architecture/framework_log.h"

namespace cairn::architecture {

namespace {

// A format without a list reader counts as none, so callers need only one null check.
const DataFormat* ListFormatOf(types::Type type) {
  const DataFormat* format = DataFormat::Of(type);
  return format != nullptr && format->ListFromJson != nullptr ? format : nullptr;
}

std::any ParseTable(types::Type type, std::string_view text) {
  const DataFormat* format = ListFormatOf(type);
  if (format == nullptr) {
    throw std::invalid_argument("The record type " + type->FullName() + " has no table format; declare it with CAIRN_DATA.");
  }
  return format->ListFromJson(text);
}

}  // namespace

// ---- JsonBalanceProvider ----

JsonBalanceProvider::JsonBalanceProvider(engine::World& world, std::optional<std::string> directoryPath,
                                         std::optional<std::string> folderName, std::optional<std::string> extension)
    : directoryPath_(directoryPath ? std::move(*directoryPath) : world.App().DataPath().string()),
      folder_(folderName ? std::move(*folderName) : std::string(kDefaultFolder)),
      extension_(extension ? std::move(*extension) : std::string(kDefaultExtension)) {}

// The extension is appended as it stands and must bring its own dot: directory "data", folder
// "tables", extension ".json" and a type named Unit give data/tables/Unit.json.
std::filesystem::path JsonBalanceProvider::ConstructFinalPath(types::Type type) const {
  return std::filesystem::path(directoryPath_) / folder_ / (type->Name() + extension_);
}

std::any JsonBalanceProvider::GetBalance(types::Type type) {
  if (type == nullptr) return {};
  const std::filesystem::path path = ConstructFinalPath(type);
  std::error_code error;
  // A missing file, or a status check that fails, gives an empty value rather than an exception;
  // only a file that exists but cannot be opened throws below.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("The balance table " + path.string() + " cannot be opened.");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseTable(type, text.str());
}

// ---- ScriptableBalance ----

ScriptableBalance::ScriptableBalance(std::string name, std::string typeName, std::string json,
                                     std::shared_ptr<EngineLog> log)
    : Asset(std::move(name)), typeName_(std::move(typeName)), json_(std::move(json)) {
  SetLog(std::move(log));
}

types::Type ScriptableBalance::Type() {
  if (type_ == nullptr && !typeName_.empty()) {
    // Resolved directly: an assembly-qualified name, or a full name of the framework's own or
    // the system's classes.
    try {
      const types::Type direct = types::ApplicationTypes().Resolve(typeName_);
      // A comma marks an assembly-qualified name. A plain name that resolves to a class outside
      // the system and framework assemblies is not accepted here and goes through FindType
      // instead.
      const bool qualified = typeName_.find(',') != std::string::npos;
      if (direct != nullptr && (qualified || direct->Assembly().Slot() == types::AssemblySlot::System ||
                                direct->Assembly().Slot() == types::AssemblySlot::Framework)) {
        type_ = direct;
      }
    } catch (const std::invalid_argument&) {
    }
  }
  // Only a type that was found is kept. After a failed search type_ stays null, so the next call
  // searches, and may log, again.
  if (type_ == nullptr) type_ = FindType(kTargetAssembly);
  return type_;
}

// Matches the simple class name, in two passes: first the target assembly, then all assemblies if
// no assembly name contains the target.
types::Type ScriptableBalance::FindType(std::string_view targetAssemblyName) {
  const std::vector<const types::AssemblyInfo*> assemblies = types::ApplicationTypes().Assemblies();
  auto named = [&](const types::AssemblyInfo& assembly) {
    std::vector<types::Type> found;
    for (const types::Type each : assembly.Types()) {
      if (each->Name() == typeName_) found.push_back(each);
    }
    return found;
  };
  for (const types::AssemblyInfo* assembly : assemblies) {
    if (assembly->Name().find(targetAssemblyName) == std::string::npos) continue;
    const std::vector<types::Type> found = named(*assembly);
    if (found.size() > 1) throw std::invalid_argument("More than one class named " + typeName_ + " in " + assembly->Name() + ".");
    // The first assembly whose name contains the target settles the answer: with no match in it
    // the result is null, without a log line and without trying the others.
    return found.empty() ? nullptr : found.front();
  }
  for (const types::AssemblyInfo* assembly : assemblies) {
    const std::vector<types::Type> found = named(*assembly);
    // Unlike in the target assembly, duplicates here are logged and the first one is still used.
    // The same name in a later assembly goes unnoticed, since the search stops at the first
    // assembly with a match.
    if (found.size() > 1) {
      log_->LogError("[BalanceService] Multiple types In Project [" + typeName_ + "]");
      for (const types::Type each : found) log_->LogError(each->FullName());
    }
    if (!found.empty()) return found.front();
  }
  log_->LogError("[BalanceService] Config Type Missed In Project [" + typeName_ + "]");
  return nullptr;
}

std::any ScriptableBalance::GetData(types::Type dataType) {
  if (dataType == nullptr) {
    log_->LogError("Cant parse " + typeName_ + " To Type");
    return {};
  }
  return ParseTable(dataType, json_);
}

// Returns true when the stored name or text changed and was parsed again, false when both were the
// same already. A simple name is stored as the assembly-qualified name of the first class that
// bears it; an unknown name is logged and stored as given.
bool ScriptableBalance::Initialize(std::string_view dataTypeName, const engine::TextAsset& textAsset) {
  std::string resolved(dataTypeName);
  bool found = false;
  for (const types::AssemblyInfo* assembly : types::ApplicationTypes().Assemblies()) {
    for (const types::Type each : assembly->Types()) {
      if (each->AssemblyQualifiedName() == dataTypeName || each->Name() == dataTypeName) {
        resolved = each->AssemblyQualifiedName();
        found = true;
        break;
      }
    }
    if (found) break;
  }
  if (!found) {
    log_->LogError("std::invalid_argument: No class is named " + std::string(dataTypeName) + ".");
    log_->LogError("std::invalid_argument: Invalid type name " + std::string(dataTypeName));
  }
  if (json_ == textAsset.Text() && typeName_ == resolved) return false;
  // The cached type depends on the name alone, so new text under the same name keeps it. The
  // comparison has to come before the name is replaced.
  if (typeName_ != resolved) type_ = nullptr;
  typeName_ = std::move(resolved);
  json_ = textAsset.Text();
  Parse();
  return true;
}

// ---- BalanceCollection ----

BalanceCollection::BalanceCollection(std::vector<Slot> balance, std::shared_ptr<EngineLog> log)
    : ScriptableAssetsCollection(std::move(balance), log) {
  // The base was given a copy of the log, not the moved pointer, because the entries need it here
  // too.
  for (const Slot& entry : AssetsList()) {
    if (entry) entry->SetLog(log);
  }
}

bool BalanceCollection::CanProvide(types::Type type) const {
  if (type == nullptr) return false;
  for (const Slot& entry : AssetsList()) {
    // Types are compared for identity, so a table of a base or derived record type does not count.
    if (entry && entry->Type() == type) return true;
  }
  return false;
}

// Throws when no entry holds the type, so callers ask CanProvide first, as BalanceManager does.
std::any BalanceCollection::GetBalance(types::Type type) {
  for (const Slot& entry : AssetsList()) {
    if (entry && type != nullptr && entry->Type() == type) return entry->GetData(type);
  }
  throw std::invalid_argument("The balance collection has no table of " +
                              (type != nullptr ? type->FullName() : std::string("(none)")) + ".");
}

// ---- BalanceManager ----

BalanceManager::BalanceManager(ModelManager& modelManager, std::shared_ptr<IBalanceProvider> balanceProvider)
    : modelManager_(modelManager), world_(modelManager.World()), balanceProvider_(std::move(balanceProvider)) {
  if (!balanceProvider_) LogException(world_, std::make_exception_ptr(std::runtime_error("Null IBalanceProvider")));
  // Added even when the provider is null; each new model then logs an error in InitializeModel and
  // gets nothing.
  modelManager_.OnModelCreated().Add(Handler<IModel&>::Bind<&BalanceManager::InitializeModel>(this));
}

BalanceManager::~BalanceManager() {
  // The handler is bound to a raw this, so it has to be gone before this object is. The
  // architecture manager declares its balance manager after its model manager, so the balance
  // manager is let go first.
  modelManager_.OnModelCreated().Remove(Handler<IModel&>::Bind<&BalanceManager::InitializeModel>(this));
}

void BalanceManager::InitializeModel(IModel& model) {
  if (!balanceProvider_) {
    LogException(world_, std::make_exception_ptr(std::runtime_error("Wrong Initialized exception")));
    return;
  }
  const types::TypeRegistry& registry = types::ApplicationTypes();
  const types::Type runtime = registry.RuntimeTypeOf(model);
  if (runtime == nullptr) return;
  // Casting to void* gives the address of the complete object, which may differ from that of its
  // IModel part. CastTo and the field access below start from the runtime type and need this
  // address.
  void* whole = dynamic_cast<void*>(&model);
  const types::Type handlerDefinition = registry.GenericDefinition<IBalanceHandler>();
  for (const types::Type each : runtime->Interfaces()) {
    // Keeps only interfaces made from the generic IBalanceHandler; the single type argument is the
    // record type whose table is wanted.
    if (handlerDefinition == nullptr || each->GenericTypeDefinition() != handlerDefinition) continue;
    const types::Type recordType = each->GenericTypeArguments().at(0);
    if (!balanceProvider_->CanProvide(recordType)) continue;
    const auto* access = each->GetCustomAttribute<BalanceHandlerAccess>(false);
    void* handler = runtime->CastTo(whole, each);
    if (access == nullptr || handler == nullptr) continue;
    access->Inject(handler, balanceProvider_->GetBalance(recordType));
  }
  // An aliasing pointer over an empty shared_ptr: it holds the model's address but owns nothing,
  // so dropping target does not delete the model.
  const types::Object target(std::shared_ptr<void>(std::shared_ptr<void>(), whole), runtime);
  const types::Type marker = registry.Of<InjectBalanceAttribute>();
  // The class's own fields, then the non-private ones of its bases.
  for (types::Type owner = runtime; owner != nullptr; owner = owner->BaseType()) {
    for (const types::FieldInfo& field : owner->DeclaredFields()) {
      if (owner != runtime && field.GetAccess() == types::Access::Private) continue;
      bool marked = false;
      for (const types::AttributeValue& attribute : field.Attributes()) marked = marked || attribute.AttributeType() == marker;
      if (!marked) continue;
      // The field's own type is asked first. If a Unit[] field has no table under the array type,
      // the second try asks for Unit, the element type.
      if (!TryToConvert(target, field, field.FieldType()) && field.IsArray()) {
        TryToConvert(target, field, field.ElementType());
      }
    }
  }
}

// True means the field is dealt with, even if it kept its value; false means no table could be
// asked for, which lets the caller try the element type.
bool BalanceManager::TryToConvert(const types::Object& model, const types::FieldInfo& field, types::Type dataType) {
  // A type the registry does not know (a list's own type) has no table to ask for.
  if (dataType == nullptr || !balanceProvider_->CanProvide(dataType)) return false;
  std::any value = balanceProvider_->GetBalance(dataType);
  if (field.IsArray() && !value.has_value()) {
    // No table: an empty array rather than none, which a list member cannot hold.
    const DataFormat* format = ListFormatOf(dataType);
    if (format == nullptr) return false;
    value = format->ListFromJson("[]");
  }
  if (!value.has_value()) return true;  // none: a record member cannot hold it and keeps its value
  field.SetValue(model, value);
  return true;
}

}  // namespace cairn::architecture
