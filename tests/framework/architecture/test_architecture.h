#pragma once
// A stand-in for the client's architecture manager in the framework's tests: when the engine
// creates it, it publishes itself as the world's Instance and builds the framework's managers in
// their order (resources, events). Put it on the first object of a scene, or make it with
// MakeArchitecture before anything that looks for it.

#include <memory>

#include "engine/scene/world.h"
#include "framework/architecture/architecture_manager.h"
#include "framework/architecture/assets_collections.h"
#include "framework/architecture/event_manager.h"

namespace cairn::architecture::test {

class TestArchitecture final : public AbstractArchitectureManager {
 protected:
  void Awake() override {
    PublishInstance();
    engine::World& world = GetWorld();
    SetResourcesManager(std::make_shared<ResourcesManager>(world));
    SetEventManager(std::make_shared<EventManager>(world));
  }
};

inline TestArchitecture& MakeArchitecture(engine::World& world) {
  return world.CreateObject("Architecture").AddComponent<TestArchitecture>();
}

}  // namespace cairn::architecture::test
