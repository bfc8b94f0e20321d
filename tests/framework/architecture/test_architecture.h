#pragma once
// A stand-in for the client's architecture manager in the framework's tests: when the engine
// creates it, it publishes itself as the world's Instance and builds the framework's managers in
// their order (resources, events, models, controllers, views). Put it on the first object of a scene, or make it with
// MakeArchitecture before anything that looks for it.

#include <functional>
#include <memory>

#include "engine/scene/world.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/controllers.h"
#include "framework/architecture/event_manager.h"
#include "framework/architecture/models.h"
#include "framework/architecture/views.h"

namespace cairn::architecture::test {

class TestArchitecture final : public AbstractArchitectureManager {
 public:
  // Runs at the end of its creation, after the managers are built.
  std::function<void(TestArchitecture&)> OnBuilt;

 protected:
  void Awake() override {
    PublishInstance();
    engine::World& world = GetWorld();
    SetResourcesManager(std::make_shared<ResourcesManager>(world));
    SetEventManager(std::make_shared<EventManager>(world));
    SetModelManager(std::make_shared<ModelManager>(*this));
    SetControllersManager(std::make_shared<ControllersManager>(world, GetModelManager(), GetEventManager()));
    SetUIManager(std::make_shared<UIManager>(world, GetControllersManager(), GetEventManager()));
    if (OnBuilt) OnBuilt(*this);
  }
};

inline TestArchitecture& MakeArchitecture(engine::World& world) {
  return world.CreateObject("Architecture").AddComponent<TestArchitecture>();
}

}  // namespace cairn::architecture::test
