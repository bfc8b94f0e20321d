#pragma once
// The root of the client framework as the framework's components see it: the scene component
// that holds the managers (resources, framework events, models, controllers, views, stored data,
// balance) and that the world knows as its Instance. Framework components reach the managers
// through Instance from their own creation hooks, so the engine runs the architecture manager's
// hooks before theirs: the execution orders below, lowest first within each engine moment.
//
// The managers are shared objects the architecture manager owns; the framework's objects refer
// to them weakly (std::weak_ptr), so none of them outlives its manager by holding on to it, and a
// component torn down after the architecture manager finds its managers gone instead of freed.
//
// When the engine creates it, it keeps its object across scene loads, becomes the world's
// Instance (a later one replaces it) and builds, in order: the resources manager, the framework
// event manager, the model manager, the controllers manager and the UI manager; then a subclass's
// three hooks: CreateEnvironment (the serializer and balance managers), CreateServices (the
// platform services; work it starts is not waited for) and CreateManagers.

#include <functional>
#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "framework/types/type_declaration.h"

namespace cairn::engine {
class World;
}  // namespace cairn::engine

namespace cairn::architecture {

class ResourcesManager;
class EventManager;
class ModelManager;
class ControllersManager;
class UIManager;
class SerializerManager;
class BalanceManager;

// The engine's order of the framework's components within each moment (creation, enabling,
// first frame, disabling), lower first; every other component has 0.
struct ExecutionOrderConstants {
  static constexpr int ArchitectureManager = -206;
  static constexpr int ComponentAssetsCollection = -110;
  static constexpr int ModelComponent = -109;
  static constexpr int ControllerComponent = -108;
  static constexpr int ControllerInitHelper = -107;
  static constexpr int UIComponentAssetsCollection = -101;
  static constexpr int UIView = -100;
  static constexpr int ViewComponent = -50;
};

class AbstractArchitectureManager : public engine::Behaviour {
 public:
  CAIRN_TYPE(AbstractArchitectureManager, "Architecture.AbstractArchitectureManager");
  static constexpr int ExecutionOrder = ExecutionOrderConstants::ArchitectureManager;

  // The architecture manager most recently published in the world; null before one is, and once
  // it is destroyed.
  static AbstractArchitectureManager* Instance(engine::World& world);

  const std::shared_ptr<ModelManager>& GetModelManager() const noexcept { return modelManager_; }
  const std::shared_ptr<ControllersManager>& GetControllersManager() const noexcept { return controllersManager_; }
  const std::shared_ptr<UIManager>& GetUIManager() const noexcept { return uiManager_; }
  const std::shared_ptr<EventManager>& GetEventManager() const noexcept { return eventManager_; }
  // Starts a routine on this component now when it is live (awake, enabled, active), else as
  // soon as it becomes live: the managers it builds while the engine creates it may start
  // routines before it is enabled.
  void StartRoutineWhenLive(std::function<async::Task<void>()> routine);

  // None until the environment is built.
  const std::shared_ptr<SerializerManager>& GetSerializerManager() const noexcept { return serializerManager_; }
  const std::shared_ptr<ResourcesManager>& GetResourcesManager() const noexcept { return resourcesManager_; }

 protected:
  AbstractArchitectureManager() = default;
  // A copy builds managers of its own.
  AbstractArchitectureManager(const AbstractArchitectureManager& original) : engine::Behaviour(original) {}

  // Makes this manager the world's Instance, in place of any earlier one.
  void PublishInstance();
  // The creation hook: kept across scene loads, published, Initialize (an override calls this
  // one first).
  void Awake() override;
  // CreateCore, CreateEnvironment, CreateServices, CreateManagers, each done before the next.
  virtual void Initialize();
  virtual void CreateServices() = 0;
  virtual void CreateEnvironment() {}
  virtual void CreateManagers() = 0;
  // Starts the routines that waited for it (an override calls this one).
  void OnEnable() override;

  void SetModelManager(std::shared_ptr<ModelManager> manager) { modelManager_ = std::move(manager); }
  void SetControllersManager(std::shared_ptr<ControllersManager> manager) { controllersManager_ = std::move(manager); }
  void SetUIManager(std::shared_ptr<UIManager> manager) { uiManager_ = std::move(manager); }
  void SetEventManager(std::shared_ptr<EventManager> manager) { eventManager_ = std::move(manager); }
  void SetSerializerManager(std::shared_ptr<SerializerManager> manager) { serializerManager_ = std::move(manager); }
  void SetResourcesManager(std::shared_ptr<ResourcesManager> manager) { resourcesManager_ = std::move(manager); }
  const std::shared_ptr<BalanceManager>& GetBalanceManager() const noexcept { return balanceManager_; }
  void SetBalanceManager(std::shared_ptr<BalanceManager> manager) { balanceManager_ = std::move(manager); }

 private:
  void CreateCore();

  // Let go in the reverse order: the views first, the resources last.
  std::shared_ptr<ResourcesManager> resourcesManager_;
  std::shared_ptr<EventManager> eventManager_;
  std::shared_ptr<ModelManager> modelManager_;
  std::shared_ptr<ControllersManager> controllersManager_;
  std::shared_ptr<UIManager> uiManager_;
  std::shared_ptr<SerializerManager> serializerManager_;
  std::shared_ptr<BalanceManager> balanceManager_;
  std::vector<std::function<async::Task<void>()>> waitingRoutines_;
};

// A sample: the JSON preferences serializer and the balance collection from the resources.
class ArchitectureManagerExample final : public AbstractArchitectureManager {
 public:
  CAIRN_TYPE(ArchitectureManagerExample, "Architecture.ArchitectureManagerExample",
             types::Base<AbstractArchitectureManager>);
  ArchitectureManagerExample() = default;
  ArchitectureManagerExample(const ArchitectureManagerExample&) = default;

 protected:
  void CreateEnvironment() override;
  void CreateServices() override {}
  void CreateManagers() override {}
};

}  // namespace cairn::architecture
