#pragma once
// The model layer: the client framework's data objects and their registry.
//
// A model is a plain object derived from Model (the model manager creates it by type and owns it
// for its whole life) or a scene component derived from ModelComponent (it adds itself when the
// engine creates it and leaves when it is destroyed). Both implement IModel:
//
//   class InventoryModel final : public Model {
//    public:
//     CAIRN_TYPE(InventoryModel, "Client.Models.InventoryModel", types::Base<Model>);
//    protected:
//     void Inject(AbstractArchitectureManager& core) override;  // fetch other models, managers
//     void Subscribe() override;                                // once the requests are answered
//     void Initialize() override;
//   };
//   InventoryModel* model = models.GetOrCreateModel<InventoryModel>();
//
// A model's arrival (AddModel): it is listed, given the managers (Inject), answers a pending
// asynchronous request for its own class, is announced (OnModelCreated: stored data and balance
// go in there) and initialised. Its Subscribe comes later: a routine of the architecture
// manager's component waits, checking once per frame, until every asynchronous request made
// before the model arrived has been answered. A request for a class that never arrives therefore
// holds back the Subscribe of every model that comes after it.
//
// In C++ a class cannot carry both the interface's initialisation step and the Initialize hook
// under one name, so the interface's is InitializeInternal; subclasses override the hooks.
//
// Model classes are declared to the type registry (lookups and creation by class, requests). The
// manager hands out plain pointers: a plain model lives as long as its manager, a component model
// until it is destroyed. Main thread only.

#include <any>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/weak_reference.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_registry.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

class IModel {
 public:
  CAIRN_INTERFACE(IModel, "Architecture.Models.IModel");
  virtual ~IModel() = default;
  // The model takes what it needs from the architecture manager.
  virtual void InjectCoreInternal(AbstractArchitectureManager& core) = 0;
  // Injection is complete and the requests made before it arrived are answered: it subscribes.
  virtual void Injected() = 0;
  // The model starts its work.
  virtual void InitializeInternal() = 0;
};

class Model : public IModel, public LifetimeOwner {
 public:
  CAIRN_TYPE(Model, "Architecture.Models.Model", types::Interfaces<IModel>);

  void InjectCoreInternal(AbstractArchitectureManager& core) final;
  void Injected() final { Subscribe(); }
  void InitializeInternal() final { Initialize(); }

  std::shared_ptr<SerializerManager> GetSerializerManager() const { return serializerManager_.lock(); }
  void SetSerializerManager(std::shared_ptr<SerializerManager> manager) { serializerManager_ = std::move(manager); }
  void StateUpdated() {}

 protected:
  Model() = default;

  std::shared_ptr<ModelManager> GetModelManager() const { return modelManager_.lock(); }
  std::shared_ptr<ResourcesManager> GetResourcesManager() const { return resourcesManager_.lock(); }

  virtual void Inject(AbstractArchitectureManager& /*core*/) {}
  virtual void Subscribe() {}
  virtual void UnSubscribe() {}
  virtual void Initialize() {}
  // Saves the model's data now when it keeps any (ISerializable) and there is a serializer manager.
  void Serialize();

 private:
  friend class ModelManager;
  // The end of the model's life in its manager.
  void EndOfLife() { UnSubscribe(); }

  std::weak_ptr<ModelManager> modelManager_;
  std::weak_ptr<ResourcesManager> resourcesManager_;
  std::weak_ptr<SerializerManager> serializerManager_;
};

class ModelComponent : public engine::Behaviour, public IModel {
 public:
  CAIRN_TYPE(ModelComponent, "Architecture.Models.ModelComponent", types::Interfaces<IModel>);
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ModelComponent;

  void InjectCoreInternal(AbstractArchitectureManager& core) final;
  void Injected() final { Subscribe(); }
  // A component initialises when the engine starts it.
  void InitializeInternal() final {}
  // Throws NotImplementedError.
  void StateUpdated();

 protected:
  ModelComponent() = default;
  ModelComponent(const ModelComponent& original) : engine::Behaviour(original) {}

  std::shared_ptr<ModelManager> GetModelManager() const { return modelManager_.lock(); }
  std::shared_ptr<ResourcesManager> GetResourcesManager() const { return resourcesManager_.lock(); }
  void SetResourcesManager(std::shared_ptr<ResourcesManager> manager) { resourcesManager_ = std::move(manager); }
  std::shared_ptr<SerializerManager> GetSerializerManager() const { return serializerManager_.lock(); }

  // Added to the architecture manager's model manager.
  void Awake() override;
  void Start() override { Initialize(); }
  // Leaves the model manager, then unsubscribes.
  void OnDestroy() override;

  virtual void Inject() {}
  virtual void Initialize() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  // As Model's.
  void Serialize();

 private:
  std::weak_ptr<ModelManager> modelManager_;
  std::weak_ptr<ResourcesManager> resourcesManager_;
  std::weak_ptr<SerializerManager> serializerManager_;
};

// The model of controllers that have none of their own; a temporary aid.
class EmptyModel final : public Model {
 public:
  CAIRN_TYPE(EmptyModel, "Architecture.Models.EmptyModel", types::Base<Model>);
};

// A sample model: its data is handed in by InjectData.
class ModelExample final : public Model {
 public:
  CAIRN_TYPE(ModelExample, "Architecture.Models.ModelExample", types::Base<Model>);
  int Data = 0;
  void InjectData(int data) { Data = data; }
};

class ModelManager {
 public:
  // models are listed as they are, neither injected nor initialised.
  explicit ModelManager(AbstractArchitectureManager& architecture, std::vector<std::shared_ptr<IModel>> models = {});
  // Each plain model's life ends with it (its UnSubscribe).
  ~ModelManager();
  ModelManager(const ModelManager&) = delete;
  ModelManager& operator=(const ModelManager&) = delete;

  // The live models in order of arrival.
  std::vector<IModel*> Models() const;
  engine::World& World() const noexcept { return world_; }

  // The first listed model that is a T (its class, a base class or an interface of it); null.
  template <class T>
  T* GetModel() const {
    for (const Entry& entry : modelsList_) {
      if (IModel* model = entry.Get()) {
        if (T* found = dynamic_cast<T*>(model)) return found;
      }
    }
    return nullptr;
  }
  // The first listed model of the class or a class derived from it; null.
  IModel* GetModel(types::Type type) const;
  // The first listed T, else a new one (a plain model with a default constructor) added here.
  template <class T>
  T* GetOrCreateModel() {
    static_assert(std::is_base_of_v<Model, T> && std::is_default_constructible_v<T>,
                  "the model manager creates plain models with a default constructor");
    if (T* found = GetModel<T>()) return found;
    auto made = std::make_shared<T>();
    T* model = made.get();
    AddModel(std::move(made));
    return model;
  }
  // The first listed T, else a new object of type (T or a class derived from it).
  template <class T>
  T* GetOrCreateModel(types::Type type) {
    if (T* found = GetModel<T>()) return found;
    return dynamic_cast<T*>(Create(type));
  }
  // The first listed model of the class; else, for Model or a class derived from it, a new one
  // added here; for any other class (a component model's, say) none, and nothing is made. A
  // class that cannot be made throws types::MissingConstructorError.
  IModel* GetOrCreateModel(types::Type type);

  // Completes with the T: at once when one is listed, else when a model whose own class is
  // exactly T arrives. The task of every request stays referenced for the manager's life.
  template <class T>
  async::Task<T*> GetModelAsync() {
    Request& request = GetOrCreateTaskCompleted<T>();
    const auto source = std::any_cast<async::TaskCompletionSource<T*>>(request.Source);
    if (T* listed = GetModel<T>()) BroadcastModel(*dynamic_cast<IModel*>(listed), &request);
    return source.GetTask();
  }

  // The model's arrival (see above). One already listed is not injected again, but is announced
  // and initialised again. A failing initialisation is logged; the model stays listed.
  void AddModel(std::shared_ptr<IModel> model);
  void AddModel(ModelComponent& model);
  // Takes the model off the list when it is there, and raises OnModelDestroyed in any case.
  void DestroyModel(IModel& model);

  HandlerList<IModel&>& OnModelCreated() { return onModelCreated_; }
  // For the framework.
  HandlerList<IModel&>& OnModelDestroyed() { return onModelDestroyed_; }

  // Forgets the referenced tasks of the requests.
  void FlashBuffer() { modelsTasks_.clear(); }

 private:
  struct Entry {
    IModel* Model = nullptr;
    std::shared_ptr<IModel> Owned;                // a plain model
    engine::Ref<engine::EngineObject> Component;  // a component model
    IModel* Get() const { return Owned != nullptr || Component ? Model : nullptr; }
  };
  struct Request {
    types::Type Type = nullptr;
    std::any Source;                        // the TaskCompletionSource of the requested class
    std::function<void(IModel&)> Complete;  // completes it with a model
  };
  using TaskState = std::shared_ptr<async::detail::TaskStateBase>;

  template <class T>
  Request& GetOrCreateTaskCompleted() {
    const types::Type type = Declared(types::TypeOf<T>(), typeid(T));
    Request* request = GetReferencedTask(type);
    if (request == nullptr) {
      async::TaskCompletionSource<T*> source;
      bufferTypeTaskCompletionSource_.push_back(
          {type, source, [source](IModel& model) { source.TrySetResult(dynamic_cast<T*>(&model)); }});
      request = &bufferTypeTaskCompletionSource_.back();
    }
    modelsTasks_.push_back(std::any_cast<async::TaskCompletionSource<T*>>(request->Source).GetTask().State());
    return *request;
  }

  static types::Type Declared(types::Type type, const std::type_info& cppType);
  IModel* Create(types::Type type);
  void Arrive(Entry entry);
  void InitializeModel(IModel& model);
  Request* GetReferencedTask(types::Type type);
  void BroadcastModel(IModel& instance, Request* task);
  void WaitCurrentTasksComplete(IModel& model);
  static async::Task<void> WaitTask(AbstractArchitectureManager& host, std::vector<TaskState> tasks, Weak<IModel> model);

  engine::Ref<AbstractArchitectureManager> architecture_;
  engine::World& world_;
  std::vector<Entry> modelsList_;
  std::vector<TaskState> modelsTasks_;
  std::list<Request> bufferTypeTaskCompletionSource_;  // by requested class, in request order
  HandlerList<IModel&> onModelCreated_;
  HandlerList<IModel&> onModelDestroyed_;
};

}  // namespace cairn::architecture
