#pragma once
// The controller layer: the client framework's logic objects, between the models and the views.
//
// A plain controller derives from Controller<TModel> and registers itself with the architecture
// manager's ControllersManager while it is constructed: it gets the framework's event manager,
// the controllers manager and its model (the model manager's first TModel, made on first ask)
// before its constructor returns. The manager makes plain controllers by class and keeps what it
// made; a controller made by other code with its world belongs to that code.
//
//   class ShopController final : public Controller<ShopModel> {
//    public:
//     CAIRN_TYPE(ShopController, "Client.Shop.ShopController", types::Interfaces<IController<>>);
//     void Subscribe() override;       // the lifecycle steps: Inject, Subscribe, Initialize,
//     void Unsubscribe() override;     // and Unsubscribe to undo Subscribe
//   };
//   auto shop = controllers.CreateController<ShopController>();
//   IController<>* batch[] = {shop.get(), other.get()};
//   controllers.InitializeControllers(batch);   // each step over the whole batch, then the next
//
// A scene controller derives from ControllerComponent<TModel> and does nothing by itself: a
// ControllerInitHelper on the scene lists such components, registers them and drives their steps
// at its own engine moments. Module components (Component<TController, TComponent>) find their
// controller when created and sit in its ComponentsAggregator while they are enabled.
//
// Lookups: GetController<T> wants exactly one registered controller that is a T (none is logged
// as "Controller Missing ", two or more fail). Controllers and their model classes are declared
// to the type registry. A controller leaves its manager's set when it is destroyed (a garbage-
// collected runtime would keep it there; here its memory goes). Main thread only.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/commands/command_errors.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/models.h"
#include "framework/architecture/object_text.h"
#include "framework/architecture/weak_reference.h"
#include "framework/services/handler_list.h"
#include "framework/types/type_registry.h"

namespace cairn::architecture {

class EventManager;
class ControllersManager;

// The mark of every controller (IController<>), with its steps; and a controller of a TModel.
template <class T = void>
class IController;

template <>
class IController<void> {
 public:
  CAIRN_INTERFACE(IController, "Architecture.Controllers.IController");
  virtual ~IController() = default;

  // The model class of the controller.
  virtual types::Type GetModelType() const = 0;
  virtual void SetEventManager(std::shared_ptr<EventManager> eventManager) = 0;
  virtual void SetControllersManager(std::shared_ptr<ControllersManager> controllersManager) = 0;
  // The controller's model; one that is not of its model class fails with InvalidCastError.
  virtual void InjectModel(IModel* model) = 0;
  // The lifecycle steps, each run over a whole batch of controllers before the next.
  virtual void Inject() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  virtual void Initialize() {}
};

template <class T>
class IController : public IController<> {
 public:
  virtual T* GetModel() const = 0;
};

namespace detail {
// The model step's cast: none stays none; another class is refused and changes nothing.
template <class T>
T* ModelAs(IModel* model) {
  if (model == nullptr) return nullptr;
  T* typed = dynamic_cast<T*>(model);
  if (typed == nullptr) throw InvalidCastError("The model is not a " + ClassText(typeid(T)) + ".");
  return typed;
}
// The controller's registration from its constructor, undone when the constructor fails.
void RegisterConstructed(ControllersManager& manager, IController<>& controller);
ControllersManager& CreatingManager();
ControllersManager& ManagerOf(engine::World& world);
void Unregister(const std::weak_ptr<ControllersManager>& manager, IController<>& controller);
}  // namespace detail

// Controller<> is the controller without a model of its own (over EmptyModel).
template <class T = EmptyModel>
class Controller : public IController<T>, public LifetimeOwner {
 public:
  types::Type GetModelType() const final { return modelType_; }
  T* GetModel() const final { return model_.Get(); }
  void SetEventManager(std::shared_ptr<EventManager> eventManager) final { eventManager_ = std::move(eventManager); }
  void SetControllersManager(std::shared_ptr<ControllersManager> manager) final { controllersManager_ = std::move(manager); }
  std::shared_ptr<ControllersManager> GetControllersManager() const { return controllersManager_.lock(); }
  void InjectModel(IModel* model) final { model_ = detail::ModelAs<T>(model); }

 protected:
  // Registers with the controllers manager that is making it (ControllersManager::CreateController).
  Controller() : Controller(detail::CreatingManager()) {}
  // Registers with the controllers manager of the world's architecture manager.
  explicit Controller(engine::World& world) : Controller(detail::ManagerOf(world)) {}
  ~Controller() override {
    EndLifetime();
    detail::Unregister(controllersManager_, *this);
  }
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  std::shared_ptr<EventManager> GetEventManager() const { return eventManager_.lock(); }
  // Nothing in the framework sets it.
  std::shared_ptr<UIManager> GetUIManager() const { return uiManager_.lock(); }

 private:
  explicit Controller(ControllersManager& manager) : modelType_(types::TypeOf<T>()) {
    detail::RegisterConstructed(manager, *this);
  }

  types::Type modelType_;
  Weak<T> model_;
  std::weak_ptr<ControllersManager> controllersManager_;
  std::weak_ptr<EventManager> eventManager_;
  std::weak_ptr<UIManager> uiManager_;
};

// ControllerComponent<> is the scene controller without a model of its own.
template <class T = EmptyModel>
class ControllerComponent : public engine::Behaviour, public IController<T> {
 public:
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ControllerComponent;

  types::Type GetModelType() const override { return types::TypeOf<T>(); }
  T* GetModel() const override { return model_.Get(); }
  void SetModel(T* model) { model_ = model; }
  void SetEventManager(std::shared_ptr<EventManager> eventManager) override { eventManager_ = std::move(eventManager); }
  void SetControllersManager(std::shared_ptr<ControllersManager> manager) override {
    controllersManager_ = std::move(manager);
  }
  void InjectModel(IModel* model) override { model_ = detail::ModelAs<T>(model); }

 protected:
  ControllerComponent() = default;
  // A copy is not registered until a helper registers it.
  ControllerComponent(const ControllerComponent& original) : engine::Behaviour(original), model_(original.model_) {}
  ~ControllerComponent() override { detail::Unregister(controllersManager_, *this); }

  std::shared_ptr<ControllersManager> GetControllersManager() const { return controllersManager_.lock(); }
  std::shared_ptr<EventManager> GetEventManager() const { return eventManager_.lock(); }

  // The enabling moment is fixed and empty: the helper drives the steps.
  void OnEnable() final {}

 private:
  Weak<T> model_;
  std::weak_ptr<ControllersManager> controllersManager_;
  std::weak_ptr<EventManager> eventManager_;
};

// Registers the scene controllers it lists and runs their steps at its own engine moments:
// created: registration and Inject; enabled: Subscribe; first frame: Initialize; disabled:
// Unsubscribe; destroyed: removal. An entry that is no controller is reported once and skipped.
class ControllerInitHelper final : public engine::Behaviour {
 public:
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ControllerInitHelper;

  ControllerInitHelper() = default;
  ControllerInitHelper(const ControllerInitHelper&) = default;

  const std::vector<engine::Ref<engine::Component>>& Controllers() const noexcept { return controllers_; }
  // The list as the editor keeps it: a repeated entry is left out after its first place.
  void SetControllers(std::vector<engine::Ref<engine::Component>> controllers);

 protected:
  void Awake() override;
  void OnEnable() override { DoSubscribe(); }
  void Start() override { DoInitialize(); }
  void OnDisable() override { DoUnsubscribe(); }
  void OnDestroy() override { RemoveControllers(); }

 private:
  template <class Step>
  void Each(Step step) {
    for (const engine::Ref<engine::Component>& entry : controllers_) {
      if (auto* controller = dynamic_cast<IController<>*>(entry.Get())) step(*controller);
    }
  }
  void AddControllers();
  void RemoveControllers();
  void DoInject() {
    Each([](IController<>& c) { c.Inject(); });
  }
  void DoSubscribe() {
    Each([](IController<>& c) { c.Subscribe(); });
  }
  void DoInitialize() {
    Each([](IController<>& c) { c.Initialize(); });
  }
  void DoUnsubscribe() {
    Each([](IController<>& c) { c.Unsubscribe(); });
  }

  std::weak_ptr<ControllersManager> controllersManager_;
  std::vector<engine::Ref<engine::Component>> controllers_;
};

// The controller type test: is the controller a T? Made once per T and kept.
template <class T>
const std::function<bool(const IController<>*)>& ControllerTypeTest() {
  static const std::function<bool(const IController<>*)> test = [](const IController<>* controller) {
    return controller != nullptr && dynamic_cast<const T*>(controller) != nullptr;
  };
  return test;
}

class ControllersManager : public std::enable_shared_from_this<ControllersManager> {
 public:
  // Made as a shared object (std::make_shared): it hands itself to its controllers.
  ControllersManager(engine::World& world, std::shared_ptr<ModelManager> modelManager,
                     std::shared_ptr<EventManager> eventManager);
  ControllersManager(const ControllersManager&) = delete;
  ControllersManager& operator=(const ControllersManager&) = delete;
  ~ControllersManager();

  engine::World& World() const noexcept { return world_; }

  // Registers the controller and gives it the event manager, this manager and its model (which
  // fails with "Error: model == null : " and the model class's full name when there is none; the
  // controller stays registered). Nothing for one registered already.
  void AddController(IController<>& controller);
  // Takes it out of the set; nothing else happens to it.
  void RemoveController(IController<>& controller);

  // A new controller of the class, by its default constructor; the manager keeps it. A class
  // that is no controller fails with InvalidCastError, one that cannot be made with
  // types::MissingConstructorError.
  std::shared_ptr<IController<>> CreateController(types::Type type);
  template <class T>
  std::shared_ptr<T> CreateController() {
    return std::dynamic_pointer_cast<T>(CreateController(types::TypeOf<T>()));
  }
  // One for each class, in order.
  std::vector<std::shared_ptr<IController<>>> CreateControllers(std::span<const types::Type> types);

  // Over the whole batch, each pass before the next: managers and model again, Inject,
  // Subscribe, Initialize. The controllers are not registered by it.
  void InitializeControllers(std::span<IController<>* const> controllers);
  // Unsubscribe for each; they stay registered.
  void DisposeControllers(std::span<IController<>* const> controllers);

  // The one registered controller that is a T; none, with the error "Controller Missing " and
  // T's simple name, when there is none; rpc::InvalidOperationError when there are more.
  template <class T>
  T* GetController() const {
    IController<>* found = Single(ControllerTypeTest<T>());
    if (found == nullptr) LogMissing(SimpleName(types::TypeOf<T>(), typeid(T)));
    return dynamic_cast<T*>(found);
  }
  // The same by class, without the log.
  IController<>* GetController(types::Type type) const;
  // Every registered controller that is a T, in registration order.
  template <class T>
  std::vector<T*> GetControllers() const {
    std::vector<T*> found;
    for (const Entry& entry : controllers_) {
      if (ControllerTypeTest<T>()(entry.Controller)) found.push_back(dynamic_cast<T*>(entry.Controller));
    }
    return found;
  }

 private:
  friend void detail::RegisterConstructed(ControllersManager&, IController<>&);
  friend ControllersManager& detail::CreatingManager();
  struct Entry {
    IController<>* Controller = nullptr;
    std::shared_ptr<IController<>> Owned;  // made here
  };

  IController<>* Single(const std::function<bool(const IController<>*)>& test) const;
  void LogMissing(const std::string& simpleName) const;
  static std::string SimpleName(types::Type type, const std::type_info& cppType);
  void InitializeController(IController<>& controller);
  void InjectModel(IController<>& controller);
  bool Contains(const IController<>& controller) const;

  engine::World& world_;
  std::weak_ptr<ModelManager> modelManager_;
  std::weak_ptr<EventManager> eventManager_;
  std::vector<Entry> controllers_;
};

// ---- module components ----

template <class TController = void>
class IComponent;
template <>
class IComponent<void> {
 public:
  virtual ~IComponent() = default;
};
template <class TController>
class IComponent : public IComponent<> {
 public:
  virtual TController* GetController() const = 0;
};

template <class TComponent = void>
class IComponentsAggregator;
template <>
class IComponentsAggregator<void> {
 public:
  virtual ~IComponentsAggregator() = default;
};
template <class TComponent>
class IComponentsAggregator : public IComponentsAggregator<> {
 public:
  virtual const std::vector<TComponent*>& Modules() const = 0;
  virtual void AddModule(TComponent& item) = 0;
  virtual void RemoveModule(TComponent& item) = 0;
};

template <class TAggregator>
class IComponentsController {
 public:
  virtual ~IComponentsController() = default;
  virtual TAggregator& Components() = 0;
};

// The modules of a controller, in order of addition; a module may be listed more than once.
// Handlers of the two events may be added and removed from any thread.
template <class TComponent>
class ComponentsAggregator final : public IComponentsAggregator<TComponent> {
 public:
  using Callback = std::function<void(TComponent&)>;

  // Each callback, when given, is the first handler of its event.
  explicit ComponentsAggregator(Callback onAddCallback = {}, Callback onRemoveCallback = {}) {
    if (onAddCallback) onAdd_.Add(HandlerList<TComponent&>::HandlerType::Of(std::move(onAddCallback)));
    if (onRemoveCallback) onRemove_.Add(HandlerList<TComponent&>::HandlerType::Of(std::move(onRemoveCallback)));
  }

  HandlerList<TComponent&>& OnAddCallback() { return onAdd_; }
  HandlerList<TComponent&>& OnRemoveCallback() { return onRemove_; }

  const std::vector<TComponent*>& Modules() const override { return modules_; }
  // Replaces the whole list; raises nothing.
  void InitializeModules(std::vector<TComponent*> states) { modules_ = std::move(states); }
  void AddModule(TComponent& item) override {
    modules_.push_back(&item);
    onAdd_.Raise(item);
  }
  // Takes out the first entry of the item, and raises OnRemoveCallback also when there was none.
  void RemoveModule(TComponent& item) override {
    if (auto it = std::find(modules_.begin(), modules_.end(), &item); it != modules_.end()) modules_.erase(it);
    onRemove_.Raise(item);
  }

 private:
  HandlerList<TComponent&> onAdd_;
  HandlerList<TComponent&> onRemove_;
  std::vector<TComponent*> modules_;
};

// A scene component that is a module of its controller: it finds the controller when created
// and is in the controller's aggregator while it is enabled. Without a controller (logged once,
// when it is created) it takes part in nothing.
template <class TController, class TComponent>
class Component : public engine::Behaviour, public IComponent<TController> {
 public:
  TController* GetController() const override { return controller_.Get(); }

 protected:
  Component() = default;
  Component(const Component&) = default;

  void Awake() override {
    AbstractArchitectureManager* architecture = AbstractArchitectureManager::Instance(GetWorld());
    if (architecture == nullptr) throw std::logic_error("A module component was created before the architecture manager.");
    if (const auto& controllers = architecture->GetControllersManager()) {
      controller_ = controllers->template GetController<TController>();
    }
  }
  void OnEnable() override {
    if (TController* controller = controller_.Get()) controller->Components().AddModule(Self());
  }
  void OnDisable() override {
    if (TController* controller = controller_.Get()) controller->Components().RemoveModule(Self());
  }

 private:
  TComponent& Self() { return static_cast<TComponent&>(*this); }
  Weak<TController> controller_;
};

// Starts and stops per-frame routines on the architecture manager's component.
class CoroutineManager final : public Model {
 public:
  CAIRN_TYPE(CoroutineManager, "Architecture.Controllers.CoroutineManager", types::Base<Model>);
  using Body = std::function<async::Task<void>(async::CancellationToken)>;

  // The routine's body passes the token to its waits; Break stops it.
  engine::Routine Begin(const Body& routine);
  // Nothing for an empty handle.
  void Break(const engine::Routine& routine) { routine.Stop(); }

 protected:
  void Inject(AbstractArchitectureManager& core) override { modelManager_ = &core; }

 private:
  engine::Ref<AbstractArchitectureManager> modelManager_;
};

// Scans of the application's classes: those a class is assignable from (the class itself left
// out; abstract classes, interfaces and generic definitions kept), and those of a simple name.
struct AppDomainExtension {
  template <class T>
  static std::vector<types::Type> GetBasedTypes(const types::TypeRegistry& registry) {
    return GetBasedTypes(registry, registry.Of<T>());
  }
  static std::vector<types::Type> GetBasedTypes(const types::TypeRegistry& registry, types::Type targetType);
  static std::vector<types::Type> GetBasedTypes(const types::AssemblyInfo& module, types::Type targetType);
  // Every class whose simple name is exactly typeName, assemblies in order.
  static std::vector<types::Type> TypeByName(const types::TypeRegistry& registry, std::string_view typeName);
};

// ---- the examples: how the pieces fit ----

class ComponentExample;

class ControllerExample final : public Controller<ModelExample>,
                                public IComponentsController<ComponentsAggregator<ComponentExample>> {
 public:
  CAIRN_TYPE(ControllerExample, "Architecture.Controllers.ControllerExample", types::Interfaces<IController<>>);
  ComponentsAggregator<ComponentExample>& Components() override { return components_; }

 private:
  ComponentsAggregator<ComponentExample> components_;
};

class ComponentExample final : public Component<ControllerExample, ComponentExample> {};

}  // namespace cairn::architecture
