#pragma once
// A stand-in for the client's architecture manager in the framework's tests: the framework's
// creation hook builds the managers; the test may add the environment's. Put it on the first
// object of a scene, or make it with MakeArchitecture before anything that looks for it.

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
  // Runs as the environment is built: the place to set the serializer and balance managers.
  std::function<void(TestArchitecture&)> OnEnvironment;
  // Runs at the end of its creation, after the managers are built.
  std::function<void(TestArchitecture&)> OnBuilt;

  using AbstractArchitectureManager::GetBalanceManager;
  using AbstractArchitectureManager::SetBalanceManager;
  using AbstractArchitectureManager::SetSerializerManager;

 protected:
  void CreateEnvironment() override {
    if (OnEnvironment) OnEnvironment(*this);
  }
  void CreateServices() override {}
  void CreateManagers() override {
    if (OnBuilt) OnBuilt(*this);
  }
};

inline TestArchitecture& MakeArchitecture(engine::World& world) {
  return world.CreateObject("Architecture").AddComponent<TestArchitecture>();
}

}  // namespace cairn::architecture::test
