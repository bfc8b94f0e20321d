/*
 * Holds the registry of models and takes each one through its arrival. Both AddModel overloads end
 * in Arrive, which lists the model, injects it, answers a request waiting for its class, announces
 * it and initialises it. Subscribing is split off into a coroutine on the architecture manager,
 * which works on its own copy of the request tasks and a weak reference to the model. Plain models
 * are owned by their list entry, while component models are only observed and remove themselves in
 * OnDestroy.
 */
#include "framework/architecture/models.h"

#include <algorithm>
#include <exception>

#include "core/events/event_errors.h"
#include "core/hashing/comparer_not_found_error.h"
#include "engine/scene/world.h"
#include "framework/architecture/data_serializers.h"
#include "framework/architecture/framework_log.h"

namespace cairn::architecture {

namespace {
types::Type ClassOf(const IModel& model) { return types::ApplicationTypes().RuntimeTypeOf(model); }
}  // namespace

// ---- Model, ModelComponent ----

void Model::InjectCoreInternal(AbstractArchitectureManager& core) {
  // The managers are stored before Inject runs, so an override can already use the getters. They
  // are held weakly because the model manager owns its plain models, and a strong pointer back
  // would keep both alive.
  modelManager_ = core.GetModelManager();
  resourcesManager_ = core.GetResourcesManager();
  serializerManager_ = core.GetSerializerManager();
  Inject(core);
}

void ModelComponent::InjectCoreInternal(AbstractArchitectureManager& core) {
  modelManager_ = core.GetModelManager();
  resourcesManager_ = core.GetResourcesManager();
  serializerManager_ = core.GetSerializerManager();
  Inject();
}

namespace {
void SerializeModel(IModel& model, const std::shared_ptr<SerializerManager>& manager) {
  auto* serializable = dynamic_cast<ISerializable*>(&model);
  if (serializable != nullptr && manager) manager->Serialize(*serializable);
}
}  // namespace

void Model::Serialize() { SerializeModel(*this, GetSerializerManager()); }
void ModelComponent::Serialize() { SerializeModel(*this, GetSerializerManager()); }

void ModelComponent::StateUpdated() { throw NotImplementedError("ModelComponent.StateUpdated is not implemented."); }

void ModelComponent::Awake() {
  AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
  if (architecture == nullptr) throw std::logic_error("A component model was created before the architecture manager.");
  modelManager_ = architecture->GetModelManager();
  // Adding the model runs its InjectCoreInternal, which fills in the other two managers, so they
  // are set before Start calls Initialize.
  if (const auto models = modelManager_.lock()) models->AddModel(*this);
}

void ModelComponent::OnDestroy() {
  if (const auto models = modelManager_.lock()) models->DestroyModel(*this);
  Unsubscribe();
}

// ---- ModelManager ----

ModelManager::ModelManager(AbstractArchitectureManager& architecture, std::vector<std::shared_ptr<IModel>> models)
    : architecture_(&architecture), world_(architecture.GetWorld()) {
  for (std::shared_ptr<IModel>& model : models) {
    if (!model) continue;
    IModel* raw = model.get();
    modelsList_.push_back({raw, std::move(model), {}});
  }
}

ModelManager::~ModelManager() {
  // Moving the list out leaves the member empty, while the local copy keeps every plain model
  // alive until all of them have unsubscribed. Component entries own nothing, so the cast gives
  // null and they are passed over.
  const std::vector<Entry> ending = std::move(modelsList_);
  for (const Entry& entry : ending) {
    if (auto* model = dynamic_cast<Model*>(entry.Owned.get())) model->EndOfLife();
  }
}

std::vector<IModel*> ModelManager::Models() const {
  std::vector<IModel*> live;
  for (const Entry& entry : modelsList_) {
    // Get gives null for a component entry whose object is gone, so such an entry may stay in the
    // list without being handed out.
    if (IModel* model = entry.Get()) live.push_back(model);
  }
  return live;
}

IModel* ModelManager::GetModel(types::Type type) const {
  if (type == nullptr) return nullptr;
  for (const Entry& entry : modelsList_) {
    IModel* model = entry.Get();
    // The test runs from the asked type to the model's runtime class, so asking for a base class
    // or interface finds a derived model. With several matches the earliest arrival wins.
    if (model != nullptr && type->IsAssignableFrom(ClassOf(*model))) return model;
  }
  return nullptr;
}

IModel* ModelManager::GetOrCreateModel(types::Type type) {
  if (IModel* found = GetModel(type)) return found;
  if (type == nullptr || !types::TypeOf<Model>()->IsAssignableFrom(type)) return nullptr;
  return Create(type);
}

IModel* ModelManager::Create(types::Type type) {
  if (type == nullptr) return nullptr;
  std::shared_ptr<IModel> made = type->CreateInstance().As<IModel>();
  if (!made) throw std::invalid_argument("The class " + type->FullName() + " is no model.");
  IModel* model = made.get();
  AddModel(std::move(made));
  return model;
}

types::Type ModelManager::Declared(types::Type type, const std::type_info& cppType) {
  if (type == nullptr) {
    throw std::logic_error("The model class " + TypeDisplayName(cppType) +
                           " is not declared to the type registry; declare it and list it in its assembly.");
  }
  return type;
}

void ModelManager::AddModel(std::shared_ptr<IModel> model) {
  if (!model) throw std::invalid_argument("A model to add is missing.");
  IModel* raw = model.get();
  Arrive({raw, std::move(model), {}});
}

void ModelManager::AddModel(ModelComponent& model) { Arrive({&model, nullptr, engine::Ref<engine::EngineObject>(&model)}); }

void ModelManager::DestroyModel(IModel& model) {
  std::erase_if(modelsList_, [&](const Entry& entry) { return entry.Model == &model; });
  onModelDestroyed_.Raise(model);
}

void ModelManager::Arrive(Entry entry) {
  IModel& model = *entry.Model;
  // Comparing through Get ignores dead component entries, so a new component at the address of a
  // destroyed one still counts as new.
  const bool listed = std::any_of(modelsList_.begin(), modelsList_.end(),
                                  [&](const Entry& each) { return each.Get() == &model; });
  if (!listed) {
    // Listed before injection, so a lookup made from the model's own Inject already finds it.
    modelsList_.push_back(std::move(entry));
    InitializeModel(model);
  }
  onModelCreated_.Raise(model);
  try {
    model.InitializeInternal();
  } catch (...) {
    LogException(world_, std::current_exception());
  }
}

void ModelManager::InitializeModel(IModel& model) {
  if (!architecture_) throw std::logic_error("The model manager's architecture manager is gone.");
  model.InjectCoreInternal(*architecture_);
  // This comes after the injection, so requests the model made in its own Inject are among the
  // copied tasks and hold back its Subscribe too.
  WaitCurrentTasksComplete(model);
  BroadcastModel(model, nullptr);
}

ModelManager::Request* ModelManager::GetReferencedTask(types::Type type) {
  for (Request& request : bufferTypeTaskCompletionSource_) {
    if (request.Type == type) return &request;
  }
  return nullptr;
}

void ModelManager::BroadcastModel(IModel& instance, Request* task) {
  const types::Type concrete = ClassOf(instance);
  if (task == nullptr) {
    // The lookup uses the arriving model's own class: a Derived arriving does not answer a request
    // waiting for Base.
    task = GetReferencedTask(concrete);
    if (task == nullptr) return;
  }
  // Completion has to come before the removal, which may destroy the request that task points to.
  task->Complete(instance);
  bufferTypeTaskCompletionSource_.remove_if([&](const Request& request) { return request.Type == concrete; });
}

void ModelManager::WaitCurrentTasksComplete(IModel& model) {
  AbstractArchitectureManager& host = *architecture_;
  // The tasks are copied here, so neither later requests nor FlashBuffer change what this model
  // waits for.
  host.StartRoutineWhenLive([&host, tasks = modelsTasks_, model = Weak<IModel>(&model)] { return WaitTask(host, tasks, model); });
}

async::Task<void> ModelManager::WaitTask(AbstractArchitectureManager& host, std::vector<TaskState> tasks,
                                         Weak<IModel> model) {
  // Checked at the frame's check points only, never before the arrival is over.
  bool arriving = true;
  co_await host.WaitUntil([&] {
    // The first check always fails. With no tasks all_of is true straight away, so without this
    // flag the wait could end on its first check.
    if (std::exchange(arriving, false)) return false;
    return std::all_of(tasks.begin(), tasks.end(), [](const TaskState& task) { return task->IsCompleted(); });
  });
  // The model may have been destroyed during the wait; the weak reference then gives null and
  // Subscribe is skipped.
  if (IModel* arrived = model.Get()) arrived->Injected();
  co_await host.WaitNextFrame();
}

}  // namespace cairn::architecture
